#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <utility>

namespace velora::test {

// The keys of a flat JSON object in the order the text holds them.
inline QStringList jsonKeysInTextOrder(const QByteArray& text) {
    QStringList keys;
    static const QRegularExpression key(QStringLiteral(R"re("((?:[^"\\]|\\.)*)"\s*:)re"));
    auto matches = key.globalMatch(QString::fromUtf8(text));
    while (matches.hasNext()) {
        keys.append(matches.next().captured(1));
    }
    return keys;
}

// The (name, value) text fields of a multipart body, in the order they were sent.
inline QList<std::pair<QString, QString>> multipartFieldsOf(const QByteArray& body) {
    QList<std::pair<QString, QString>> fields;
    static const QRegularExpression part(
        QStringLiteral("name=\"([^\"]*)\"[^\\r]*\\r\\n(?:[^\\r]+\\r\\n)*\\r\\n([^\\r]*)\\r\\n"));
    auto matches = part.globalMatch(QString::fromUtf8(body));
    while (matches.hasNext()) {
        const auto match = matches.next();
        fields.append({match.captured(1), match.captured(2)});
    }
    return fields;
}

} // namespace velora::test
