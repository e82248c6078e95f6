#include "core/config/env_file.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace velora {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The value after "=", read as a POSIX shell reads one word: single quotes keep everything
// literally, double quotes keep everything but \" \\ \$ \`, a backslash outside quotes keeps
// the next character, and a "#" after a blank begins a comment ("KEY=#x" keeps "#x").
// The word ends at the first blank outside quotes; an unclosed quote runs to the line's end.
QString readValue(QStringView text) {
    QString value;
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i))) {
        ++i;
    }
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (isBlank(c)) {
            break;
        }
        if (c == QLatin1Char('#') && i > 0 && isBlank(text.at(i - 1))) {
            break;
        }
        if (c == QLatin1Char('\'')) {
            const qsizetype close = text.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype end = close < 0 ? text.size() : close;
            value += text.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('"')) {
            ++i;
            while (i < text.size() && text.at(i) != QLatin1Char('"')) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size() &&
                    QStringView(u"\"\\$`").contains(text.at(i + 1))) {
                    ++i;
                }
                value += text.at(i);
                ++i;
            }
            ++i; // the closing quote
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            value += text.at(i + 1);
            i += 2;
            continue;
        }
        value += c;
        ++i;
    }
    return value;
}

} // namespace

EnvFile EnvFile::parse(const QString& text) {
    EnvFile file;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        QStringView line = QStringView(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        // "export KEY=..." with a space or a tab after the word.
        if (line.startsWith(QLatin1String("export")) && line.size() > 6 && isBlank(line.at(6))) {
            line = line.mid(7).trimmed();
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty() || std::any_of(key.begin(), key.end(), isBlank)) {
            continue;
        }
        file.m_values.insert(key, readValue(line.mid(eq + 1)));
    }
    return file;
}

std::optional<EnvFile> EnvFile::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    return parse(QString::fromUtf8(f.readAll()));
}

} // namespace velora
