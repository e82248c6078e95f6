/*
 * Handles one authorised PUT that lets a signed-in user change its own major through a multipart
 * form. The route set up in registerRoutes calls updateUser. updateUser finds the account from the
 * path uuid and checks that it belongs to the session. It then checks the major against the
 * catalogue and compares the echoed role and verified status with the stored ones. Only after that
 * does it save through the account store. Each check throws before update is called, so a refused
 * request leaves the stored account as it was.
 */
#include "routes/user_update_routes.h"

#include "accounts/account_json.h"
#include "accounts/account_store.h"
#include "core/service_context.h"
#include "http/api_error.h"
#include "http/multipart_form.h"
#include "http/router.h"
#include "majors/major_catalogue.h"

namespace velora::dev {

UserUpdateRoutes::UserUpdateRoutes(ServiceContext& context)
    : m_context(context) {}

void UserUpdateRoutes::registerRoutes(Router& router) {
    router.addAuthorised(Router::Method::Put, QStringLiteral("/user/update/{userUuid}"),
                         [this](const ApiRequest& request) { return updateUser(request); });
}

// The client sends back the role and verified status it holds. Both are accepted as long as
// they change nothing a user may not change: a user cannot pick its own role, nor mark itself
// verified without the WhatsApp code.
Reply UserUpdateRoutes::updateUser(const ApiRequest& request) const {
    const DeviceSession& session = request.requireSession();
    std::optional<Account> account =
        m_context.accounts.findByUuid(request.parameter(QStringLiteral("userUuid")));
    // An unknown uuid is answered with 404 before the ownership test, so a missing account and
    // another user's account get different codes.
    if (!account) {
        throw ApiError(404, QStringLiteral("Pengguna tidak ditemukan."));
    }
    if (account->userId != session.userId) {
        throw ApiError(403, QStringLiteral("Anda hanya dapat mengubah akun Anda sendiri."));
    }

    const MultipartForm form = request.form();
    const QString majorId = form.requireValue(QStringLiteral("major_id"));
    if (!m_context.majors.isActiveMajor(majorId)) {
        throw ApiError(422, QStringLiteral("Jurusan yang dipilih tidak tersedia."));
    }

    const QString roleId = form.value(QStringLiteral("role_id"));
    // An empty field and the literal text "null" both count as no role sent.
    const bool roleGiven = !roleId.isEmpty() && roleId != QLatin1String("null");
    // An account without a role is compared with an empty string, so any role sent for it is
    // refused. With a stored role "2", sending "2" passes and sending "3" gets 403.
    if (roleGiven && roleId != account->roleId.value_or(QString())) {
        throw ApiError(403, QStringLiteral("Peran akun tidak dapat diubah di sini."));
    }

    if (form.contains(QStringLiteral("verified_status"))) {
        const QString verified = form.value(QStringLiteral("verified_status"));
        if (verified != QLatin1String("1") && verified != QLatin1String("0")) {
            throw ApiError(422, QStringLiteral("The field \"verified_status\" must be 1 or 0."));
        }
        // "1" passes only when the account is already verified, so it just restates the flag. "0"
        // is accepted in either state and clears it.
        if (verified == QLatin1String("1") && !account->verified) {
            throw ApiError(403, QStringLiteral("Verifikasi nomor WhatsApp terlebih dahulu."));
        }
        account->verified = verified == QLatin1String("1");
    }

    // Apart from clearing verified, the major is the only field this route ever changes.
    account->majorId = majorId;
    // The reply is built from the record the store returns, not from the local copy.
    const Account updated = m_context.accounts.update(*account);
    return Reply::ok(AccountJson::userRecord(updated),
                     QStringLiteral("Data pengguna berhasil diperbarui."));
}

} // namespace velora::dev
