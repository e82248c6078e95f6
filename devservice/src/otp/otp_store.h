#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace velora::dev {

class Clock;
struct ServiceConfig;

enum class OtpCheck { Accepted, Wrong, Expired };

// One-time codes: six random digits with an expiry, one pending code per purpose. Nothing is
// sent anywhere; each code is written to the development log as it is issued.
class OtpStore {
public:
    struct Issued {
        QString code;
        QDateTime expiresAt;
    };

    OtpStore(const Clock& clock, const ServiceConfig& config);

    // A sign-in (or forgotten-password) code for a phone number.
    static QString signInPurpose(const QString& phoneNumber);
    // A code that verifies a phone number for one account.
    static QString verificationPurpose(const QString& userUuid, const QString& phoneNumber);

    // Replaces any code pending for the purpose.
    Issued issue(const QString& purpose, const QString& phoneNumber);
    // An expired code is reported as expired whatever was typed. No pending code counts as wrong.
    OtpCheck check(const QString& purpose, const QString& code) const;
    void consume(const QString& purpose);

    QString lastCodeFor(const QString& phoneNumber) const;

private:
    struct Pending {
        QString code;
        QDateTime expiresAt;
    };

    const Clock& m_clock;
    const ServiceConfig& m_config;
    QHash<QString, Pending> m_pending;
    QHash<QString, QString> m_lastCodeByPhone;
};

} // namespace velora::dev
