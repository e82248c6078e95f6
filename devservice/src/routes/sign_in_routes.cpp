/*
 * Implements the public sign-in endpoints: a password sign-in by e-mail, and a two-step WhatsApp
 * sign-in. The WhatsApp steps first issue a one-time code for a registered phone and then check
 * it. Both successful paths hand the account and device identity to DeviceSignIn, which opens a
 * session and returns its token. The password check runs through the password worker, and the
 * account is read again afterwards because it can change while the hash runs. Refusals use 422 or
 * 404 with fixed messages.
 */
#include "routes/sign_in_routes.h"

#include "accounts/account_json.h"
#include "accounts/account_store.h"
#include "accounts/password_hashing.h"
#include "core/iso_time.h"
#include "core/service_context.h"
#include "http/api_error.h"
#include "http/json_fields.h"
#include "http/router.h"
#include "otp/otp_store.h"

#include <QJsonObject>

namespace velora::dev {

namespace {

// Never 401 here: the client treats every 401 as a rejected session.
constexpr int kRefused = 422;

// Used both for an unknown address and for a wrong password, so the reply does not tell which one
// failed.
ApiError wrongCredentials() {
    return ApiError(kRefused, QStringLiteral("Invalid user credentials"));
}

ApiError unknownPhone() {
    return ApiError(404, QStringLiteral("Nomor WhatsApp tidak terdaftar."));
}

} // namespace

SignInRoutes::SignInRoutes(ServiceContext& context)
    : m_context(context)
    , m_signIn(context.sessions, context.config) {}

void SignInRoutes::registerRoutes(Router& router) {
    using Method = Router::Method;
    router.addPublic(Method::Post, QStringLiteral("/auth/login/email"),
                     [this](const ApiRequest& request) { return loginWithEmail(request); });
    router.addPublic(Method::Post, QStringLiteral("/auth/login/whatsapp"),
                     [this](const ApiRequest& request) { return sendWhatsappCode(request); });
    router.addPublic(Method::Post, QStringLiteral("/auth/login/verify-otp"),
                     [this](const ApiRequest& request) { return verifyWhatsappCode(request); });
}

Answer SignInRoutes::loginWithEmail(const ApiRequest& request) const {
    const JsonFields body(request.jsonObject());
    const QString email = body.requireString(QStringLiteral("email"));
    const QString password = body.requireString(QStringLiteral("password"));
    // Read before the account lookup, so malformed device fields are refused even for an unknown
    // address.
    const DeviceIdentity device = DeviceSignIn::identityFrom(body);

    const std::optional<Account> account = m_context.accounts.findByEmail(email);
    if (!account) {
        throw wrongCredentials();
    }
    const QString userId = account->userId;
    // The hash is captured so the reply step can tell whether the password was replaced while
    // verify ran.
    const QString checkedHash = account->passwordHash;
    return m_context.passwords.later<bool>(
        [password, checkedHash](const PasswordFunctions& functions) {
            return functions.verify(password, checkedHash);
        },
        [this, userId, checkedHash, device](const bool& matches) {
            // The account may have gone, or its password changed, while the hash ran.
            const std::optional<Account> current = m_context.accounts.findById(userId);
            if (!matches || !current || current->passwordHash != checkedHash) {
                throw wrongCredentials();
            }
            const OpenedSession opened = m_signIn.signIn(*current, device);
            return Reply::ok(
                QJsonObject{{QStringLiteral("token"), opened.token},
                            {QStringLiteral("user"), AccountJson::userRecord(*current)}},
                QStringLiteral("Login berhasil."));
        });
}

Reply SignInRoutes::sendWhatsappCode(const ApiRequest& request) const {
    const JsonFields body(request.jsonObject());
    const QString phone = body.requireString(QStringLiteral("phone_number"));
    DeviceSignIn::identityFrom(body); // refuses device fields of the wrong type
    if (!m_context.accounts.findByPhone(phone)) {
        throw unknownPhone();
    }
    // The purpose key ties the code to this phone's sign-in, so a later verify for the same phone
    // finds it. The reply carries only the phone and expiry, not the code.
    const OtpStore::Issued issued = m_context.otps.issue(OtpStore::signInPurpose(phone), phone);
    return Reply::ok(QJsonObject{{QStringLiteral("phone_number"), phone},
                                 {QStringLiteral("expires_at"), toIsoUtc(issued.expiresAt)}},
                     QStringLiteral("OTP sent."));
}

Reply SignInRoutes::verifyWhatsappCode(const ApiRequest& request) const {
    const JsonFields body(request.jsonObject());
    const QString phone = body.requireString(QStringLiteral("phone_number"));
    const QString passcode = body.requireString(QStringLiteral("passcode"));
    const DeviceIdentity device = DeviceSignIn::identityFrom(body);

    const QString purpose = OtpStore::signInPurpose(phone);
    // An expired code is removed from the store, while a wrong code stays stored for another try
    // within its lifetime.
    switch (m_context.otps.check(purpose, passcode)) {
    case OtpCheck::Expired:
        m_context.otps.consume(purpose);
        throw ApiError(kRefused, QStringLiteral("OTP expired"));
    case OtpCheck::Wrong:
        throw ApiError(kRefused, QStringLiteral("Validation failure: kode OTP tidak cocok."));
    case OtpCheck::Accepted:
        break;
    }
    const std::optional<Account> account = m_context.accounts.findByPhone(phone);
    // The phone had an account when the code was sent, but the account may have gone since; the
    // code is then spent.
    if (!account) {
        m_context.otps.consume(purpose);
        throw unknownPhone();
    }
    // A device-limit refusal keeps the code, so the user can free a slot and try again.
    const OpenedSession opened = m_signIn.signIn(*account, device);
    m_context.otps.consume(purpose);
    // Here the token is nested as token.token and firebase_custom_token carries a fixed "-",
    // unlike the flat token of the e-mail reply.
    return Reply::ok(
        QJsonObject{
            {QStringLiteral("user"), AccountJson::userRecord(*account)},
            {QStringLiteral("token"), QJsonObject{{QStringLiteral("token"), opened.token}}},
            {QStringLiteral("firebase_custom_token"),
             QJsonObject{{QStringLiteral("customToken"), QStringLiteral("-")}}},
        },
        QStringLiteral("Login berhasil."));
}

} // namespace velora::dev
