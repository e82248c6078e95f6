/*
 * Serves two public routes that bind a WhatsApp number to an account with a one-time code. sendOtp
 * and verifyOtp both resolve the account through accountFor and both refuse a number that another
 * account already holds. The code is issued and checked under a purpose built from the account
 * uuid and the phone, so each pair has its own entry in the code store. Only a successful
 * verifyOtp writes the account: it consumes the code, stores the number and sets verified.
 */
#include "routes/whatsapp_gateway_routes.h"

#include "accounts/account_json.h"
#include "accounts/account_store.h"
#include "core/iso_time.h"
#include "core/service_context.h"
#include "http/api_error.h"
#include "http/json_fields.h"
#include "http/router.h"
#include "otp/otp_store.h"

#include <QJsonObject>

namespace velora::dev {

namespace {

// Not 401: the client would also sign out and drop the sign-up in progress.
constexpr int kWrongCode = 400;

QString requirePhone(const JsonFields& body) {
    const QString phone = body.requireString(QStringLiteral("phone_number"));
    // A phone_number that is present but empty is refused here with 422.
    if (phone.isEmpty()) {
        throw ApiError(422, QStringLiteral("The field \"phone_number\" is required."));
    }
    return phone;
}

} // namespace

WhatsappGatewayRoutes::WhatsappGatewayRoutes(ServiceContext& context)
    : m_context(context) {}

void WhatsappGatewayRoutes::registerRoutes(Router& router) {
    using Method = Router::Method;
    // Both routes are public because a fresh sign-up has no session yet. accountFor decides per
    // account whether a session is needed.
    router.addPublic(Method::Post, QStringLiteral("/whatsapp-gateway/send-otp/{userUuid}"),
                     [this](const ApiRequest& request) { return sendOtp(request); });
    router.addPublic(Method::Post, QStringLiteral("/whatsapp-gateway/verify-otp/{userUuid}"),
                     [this](const ApiRequest& request) { return verifyOtp(request); });
}

// The sign-up flow verifies a fresh account without a session. A verified account's number
// is changed only from a session of that account, or anyone who knew its uuid could move it
// to their own phone.
Account WhatsappGatewayRoutes::accountFor(const ApiRequest& request) const {
    const std::optional<Account> account =
        m_context.accounts.findByUuid(request.parameter(QStringLiteral("userUuid")));
    if (!account) {
        throw ApiError(404, QStringLiteral("Pengguna tidak ditemukan."));
    }
    // Public routes may arrive with no session. A session of a different user counts the same as
    // no session.
    const bool ownSession = request.session() && request.session()->userId == account->userId;
    if (account->verified && !ownSession) {
        throw ApiError(403, QStringLiteral("Silakan login untuk mengganti nomor akun ini."));
    }
    return *account;
}

void WhatsappGatewayRoutes::refuseNumberOfAnotherAccount(const Account& account,
                                                         const QString& phone) const {
    const std::optional<Account> owner = m_context.accounts.findByPhone(phone);
    // The account that already holds the number passes, so sending a code again for its current
    // number is allowed.
    if (owner && owner->userId != account.userId) {
        throw ApiError(422, QStringLiteral("phone number already exists"));
    }
}

Reply WhatsappGatewayRoutes::sendOtp(const ApiRequest& request) const {
    const Account account = accountFor(request);
    const QString phone = requirePhone(JsonFields(request.jsonObject()));
    // Checked before issuing, so no code is sent for a number that another account holds.
    refuseNumberOfAnotherAccount(account, phone);
    const OtpStore::Issued issued =
        m_context.otps.issue(OtpStore::verificationPurpose(account.userUuid, phone), phone);
    // The reply carries the expiry from the store as an ISO UTC time, so the client can show how
    // long the code lasts.
    return Reply::ok(QJsonObject{{QStringLiteral("phone_number"), phone},
                                 {QStringLiteral("expires_at"), toIsoUtc(issued.expiresAt)}},
                     QStringLiteral("OTP sent."));
}

Reply WhatsappGatewayRoutes::verifyOtp(const ApiRequest& request) const {
    Account account = accountFor(request);
    const JsonFields body(request.jsonObject());
    const QString passcode = body.requireString(QStringLiteral("passcode"));
    const QString phone = requirePhone(body);

    // Built exactly as in sendOtp, so the phone in this body must equal the one the code was sent
    // for to refer to the same stored code.
    const QString purpose = OtpStore::verificationPurpose(account.userUuid, phone);
    // An expired code is consumed so it cannot be tried again. A wrong code is left in place so
    // the user can retry until it expires.
    switch (m_context.otps.check(purpose, passcode)) {
    case OtpCheck::Expired:
        m_context.otps.consume(purpose);
        throw ApiError(kWrongCode, QStringLiteral("OTP expired"));
    case OtpCheck::Wrong:
        throw ApiError(kWrongCode, QStringLiteral("otp did not match"));
    case OtpCheck::Accepted:
        break;
    }
    // Another account may have taken the number since the code was sent.
    refuseNumberOfAnotherAccount(account, phone);
    // The code is consumed only after every check has passed, so a refusal above leaves it
    // unconsumed.
    m_context.otps.consume(purpose);
    account.phoneNumber = phone;
    account.verified = true;
    // Saves the account with the new number and the verified flag, and replies with the record the
    // store returns.
    const Account updated = m_context.accounts.update(account);
    return Reply::ok(AccountJson::userRecord(updated),
                     QStringLiteral("Nomor WhatsApp berhasil diverifikasi."));
}

} // namespace velora::dev
