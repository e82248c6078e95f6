#include "core/config/env_file.h"

#include <QFile>
#include <QStringList>

namespace velora {

EnvFile EnvFile::parse(const QString& text) {
    EnvFile file;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1String("export "))) {
            line = line.mid(7).trimmed();
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        } else {
            // An unquoted value ends at a comment that follows a blank.
            const qsizetype hash = value.indexOf(QLatin1String(" #"));
            if (hash >= 0) {
                value = value.left(hash).trimmed();
            }
        }
        file.m_values.insert(key, value);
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
