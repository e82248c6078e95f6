/*
 * Keeps one pending six-digit code per purpose string, with an expiry taken from the injected
 * clock plus the configured lifetime, and remembers the last code issued to each phone number.
 * signInPurpose and verificationPurpose build distinct keys, so a sign-in code and a verification
 * code for the same phone never replace each other. check leaves codes in place; only consume
 * removes one.
 */
#include "otp/otp_store.h"

#include "core/clock.h"
#include "core/constant_time.h"
#include "core/iso_time.h"
#include "core/random_text.h"
#include "core/service_config.h"
#include "core/service_log.h"

namespace velora::dev {

namespace {
constexpr int kCodeDigits = 6;
}

OtpStore::OtpStore(const Clock& clock, const ServiceConfig& config)
    : m_clock(clock)
    , m_config(config) {}

QString OtpStore::signInPurpose(const QString& phoneNumber) {
    return QStringLiteral("sign-in|") + phoneNumber;
}

QString OtpStore::verificationPurpose(const QString& userUuid, const QString& phoneNumber) {
    return QStringLiteral("verify|") + userUuid + u'|' + phoneNumber;
}

OtpStore::Issued OtpStore::issue(const QString& purpose, const QString& phoneNumber) {
    const QString code = RandomText::numericCode(kCodeDigits);
    // Issue time plus the lifetime in seconds; e.g. with 300 s, a code issued at 10:00:00 expires
    // at 10:05:00.
    const QDateTime expiresAt = m_clock.now().addSecs(m_config.otpLifetime.count());
    m_pending.insert(purpose, Pending{code, expiresAt});
    // Kept per phone across all purposes and not touched by consume, so lastCodeFor still returns
    // a code that has been used.
    m_lastCodeByPhone.insert(phoneNumber, code);
    qCInfo(lcOtp).noquote() << "Development OTP for +" + phoneNumber + ":" << code << "(valid until"
                            << toIsoUtc(expiresAt) + ")";
    return Issued{code, expiresAt};
}

OtpCheck OtpStore::check(const QString& purpose, const QString& code) const {
    const auto pending = m_pending.constFind(purpose);
    if (pending == m_pending.constEnd()) {
        return OtpCheck::Wrong;
    }
    // At the expiry instant itself the code already counts as expired.
    if (m_clock.now() >= pending->expiresAt) {
        return OtpCheck::Expired;
    }
    return constantTimeEquals(code.toUtf8(), pending->code.toUtf8()) ? OtpCheck::Accepted
                                                                     : OtpCheck::Wrong;
}

void OtpStore::consume(const QString& purpose) {
    m_pending.remove(purpose);
}

QString OtpStore::lastCodeFor(const QString& phoneNumber) const {
    return m_lastCodeByPhone.value(phoneNumber);
}

} // namespace velora::dev
