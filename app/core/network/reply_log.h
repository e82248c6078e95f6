#pragma once

#include <QJsonValue>
#include <QLoggingCategory>
#include <QString>

namespace velora {

// Reply bodies in the developer log. Off unless asked for: on in debug builds, elsewhere with
// QT_LOGGING_RULES="velora.http.body.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcHttpBody)

class ReplyLog {
public:
    static constexpr qsizetype kMaxBodyBytes = 2048;

    // `body` as the log shows it: personal fields (e-mail, phone, name, date of birth) and
    // secrets masked, cut to kMaxBodyBytes.
    static QString redacted(const QJsonValue& body);
    // Writes "<label>: <redacted body>" to the body category.
    static void write(const QString& label, const QJsonValue& body);
};

} // namespace velora
