/*
 * Turns a decoded reply body into log text. Keys that look personal or secret have their plain
 * values replaced by a mask, and the result is written as compact JSON and cut to a byte limit.
 * write() builds this text only when the body category has debug output on, so redaction costs
 * nothing otherwise.
 */
#include "core/network/reply_log.h"
#include "core/network/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace velora {

#ifdef QT_DEBUG
Q_LOGGING_CATEGORY(lcHttpBody, "velora.http.body", QtDebugMsg)
#else
Q_LOGGING_CATEGORY(lcHttpBody, "velora.http.body", QtWarningMsg)
#endif

namespace {

const QString kMask = QStringLiteral("***");

// A key is private when, lower-cased, it equals one of the names exactly or contains any of the
// parts anywhere. For example, "userEmail" becomes "useremail" and matches "email", while
// "nickname" matches neither list, because name words count only when they are the whole key.
bool isPrivateKey(const QString& key) {
    static const QStringList parts{QStringLiteral("email"),    QStringLiteral("phone"),
                                   QStringLiteral("birth"),    QStringLiteral("token"),
                                   QStringLiteral("password"), QStringLiteral("passcode"),
                                   QStringLiteral("otp"),      QStringLiteral("address")};
    static const QStringList names{QStringLiteral("name"), QStringLiteral("full_name"),
                                   QStringLiteral("fullname"), QStringLiteral("username")};
    const QString lower = key.toLower();
    return names.contains(lower) ||
           std::any_of(parts.begin(), parts.end(),
                       [&lower](const QString& part) { return lower.contains(part); });
}

QJsonValue masked(const QJsonValue& value) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Only scalar values are masked. An object or array under a private key is walked
            // instead, so its own keys decide, and null is kept as null.
            const bool hidden = isPrivateKey(it.key()) && !it.value().isObject() &&
                                !it.value().isArray() && !it.value().isNull();
            it.value() = hidden ? QJsonValue(kMask) : masked(it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const auto& element : value.toArray()) {
            array.append(masked(element));
        }
        return array;
    }
    return value;
}

} // namespace

QString ReplyLog::redacted(const QJsonValue& body) {
    const QByteArray text = compactJsonText(masked(body));
    if (text.size() <= kMaxBodyBytes) {
        return QString::fromUtf8(text);
    }
    // Cut on a character boundary, and say how much was left out.
    QString cut = QString::fromUtf8(text.left(kMaxBodyBytes));
    if (!cut.isEmpty() && cut.back() == QChar::ReplacementCharacter) {
        cut.chop(1);
    }
    return cut + QStringLiteral("… (%1 bytes in all)").arg(text.size());
}

void ReplyLog::write(const QString& label, const QJsonValue& body) {
    if (lcHttpBody().isDebugEnabled()) {
        qCDebug(lcHttpBody).noquote() << label + QStringLiteral(": ") + redacted(body);
    }
}

} // namespace velora
