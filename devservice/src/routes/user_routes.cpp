/*
 * Serves the signed-in user's account pages: their user detail, a password-presence check,
 * password change, bug reports, and the published notifications, privacy and terms texts. Every
 * route needs a session. ownAccount is the shared guard that loads the bearer's account and
 * refuses any request naming another user id. load must succeed before these routes serve: it
 * reads the account texts and registers the bug-report store with the state file. A password
 * change is hashed on the password worker, and the session and account are checked again
 * afterwards.
 */
#include "routes/user_routes.h"

#include "accounts/account_json.h"
#include "accounts/account_store.h"
#include "accounts/password_hashing.h"
#include "accounts/user_detail_json.h"
#include "core/service_config.h"
#include "core/service_context.h"
#include "core/state_file.h"
#include "http/api_error.h"
#include "http/json_fields.h"
#include "http/multipart_form.h"
#include "http/router.h"
#include "sessions/session_store.h"

#include <QJsonObject>

#include <algorithm>

namespace velora::dev {

namespace {

// Same minimum as sign-up, counted by QString::size().
constexpr int kMinPasswordLength = 6;
// What the password check shows instead of the stored hash: only its emptiness matters.
const QString kPasswordPlaceholder = QStringLiteral("********");
// The only status a new bug report may carry. It is compared exactly, so "pending" is refused.
const QString kPendingStatus = QStringLiteral("PENDING");

ApiError invalid(const QString& message) {
    return ApiError(422, message);
}

ApiError notOwnPassword() {
    return ApiError(403, QStringLiteral("Anda hanya dapat mengganti password Anda sendiri."));
}

ApiError wrongCurrentPassword() {
    return invalid(QStringLiteral("Password lama salah."));
}

// What the worker thread found: whether the current password was right, and the new hash.
struct PasswordChange {
    // Stays false when the current password was checked and did not match; newHash is then empty.
    bool currentAccepted = false;
    QString newHash;
};

} // namespace

UserRoutes::UserRoutes(ServiceContext& context)
    : m_context(context)
    , m_bugReports(context.clock) {}

bool UserRoutes::load(QString* error) {
    if (!m_content.load(m_context.config.dataDir, error)) {
        return false;
    }
    // Registered only after the texts loaded, so a failed load adds no store to the state file.
    m_context.state.addStore(&m_bugReports);
    return true;
}

void UserRoutes::registerRoutes(Router& router) {
    using Method = Router::Method;
    router.addAuthorised(Method::Get, QStringLiteral("/user-detail/findByUserId/{userId}"),
                         [this](const ApiRequest& request) { return userDetail(request); });
    router.addAuthorised(Method::Get, QStringLiteral("/notification/getAll"),
                         [this](const ApiRequest&) { return notifications(); });
    router.addAuthorised(Method::Get, QStringLiteral("/user/findById/{userId}"),
                         [this](const ApiRequest& request) { return passwordCheck(request); });
    router.addAuthorised(Method::Get, QStringLiteral("/privacy/getAll"),
                         [this](const ApiRequest&) { return privacyPolicies(); });
    router.addAuthorised(Method::Get, QStringLiteral("/term-condition/getAll"),
                         [this](const ApiRequest&) { return termsAndConditions(); });
    router.addAuthorised(Method::Put, QStringLiteral("/user/updatePassword/{userUuid}"),
                         [this](const ApiRequest& request) { return updatePassword(request); });
    router.addAuthorised(Method::Post, QStringLiteral("/bug-report/create"),
                         [this](const ApiRequest& request) { return createBugReport(request); });
}

// A missing account and a foreign id give the same 403, so the reply does not tell them apart.
Account UserRoutes::ownAccount(const ApiRequest& request, const QString& userId) const {
    const DeviceSession& session = request.requireSession();
    const std::optional<Account> account = m_context.accounts.findById(session.userId);
    if (!account || userId != session.userId) {
        throw ApiError(403, QStringLiteral("Anda hanya dapat mengakses akun Anda sendiri."));
    }
    return *account;
}

Reply UserRoutes::userDetail(const ApiRequest& request) const {
    const Account account = ownAccount(request, request.parameter(QStringLiteral("userId")));
    // A missing detail gives 404 even though the account itself was found.
    const std::optional<UserDetail> detail = m_context.accounts.detailOf(account.userId);
    if (!detail) {
        throw ApiError(404, QStringLiteral("Detail pengguna tidak ditemukan."));
    }
    return Reply::ok(UserDetailJson::record(*detail));
}

Reply UserRoutes::notifications() const {
    return Reply::ok(m_content.publishedNotifications());
}

// The user record with "password" standing for the password: a placeholder when the account
// has one, "" when it has none. The stored hash never leaves the service.
Reply UserRoutes::passwordCheck(const ApiRequest& request) const {
    const Account account = ownAccount(request, request.parameter(QStringLiteral("userId")));
    QJsonObject record = AccountJson::userRecord(account);
    record.insert(QStringLiteral("password"),
                  account.passwordHash.isEmpty() ? QString() : kPasswordPlaceholder);
    return Reply::ok(record);
}

Reply UserRoutes::privacyPolicies() const {
    return Reply::ok(m_content.privacyPolicies());
}

Reply UserRoutes::termsAndConditions() const {
    return Reply::ok(m_content.termsAndConditions());
}

// With "reset_password" true the bearer's own password is set without the current one (the
// forgotten-password road signs in with a WhatsApp code first); otherwise an account that has a
// password must send it as "current_password".
Answer UserRoutes::updatePassword(const ApiRequest& request) const {
    const DeviceSession& session = request.requireSession();
    // This route names the user by uuid rather than by user id, so it is matched against the
    // session's user id here instead of through ownAccount.
    const std::optional<Account> target =
        m_context.accounts.findByUuid(request.parameter(QStringLiteral("userUuid")));
    if (!target || target->userId != session.userId) {
        throw notOwnPassword();
    }

    const QJsonObject object = request.jsonObject();
    const JsonFields body(object);
    const QString password = body.requireString(QStringLiteral("password"));
    const QString confirmation = body.requireString(QStringLiteral("password_confirmation"));
    const QString current = body.optionalString(QStringLiteral("current_password"));
    const QJsonValue reset = object.value(QStringLiteral("reset_password"));
    // A missing reset_password is refused too, since an absent key is not a boolean.
    if (!reset.isBool()) {
        throw invalid(QStringLiteral("The field \"reset_password\" must be a boolean."));
    }
    if (password.size() < kMinPasswordLength) {
        throw invalid(QStringLiteral("Password minimal 6 karakter."));
    }
    if (confirmation != password) {
        throw invalid(QStringLiteral("Konfirmasi password tidak cocok."));
    }
    // The current password is checked only outside a reset and only for an account that has a
    // hash. For example, reset false with a stored hash requires current_password, reset true
    // never does, and an account with no password sets one without it.
    const bool checksCurrent = !reset.toBool() && !target->passwordHash.isEmpty();
    if (checksCurrent && current.isEmpty()) {
        throw invalid(QStringLiteral("Password lama wajib diisi."));
    }
    // Kept so the reply step can detect a password set by another request while the hash ran.
    const QString checkedHash = target->passwordHash;
    // The worker returns an empty PasswordChange for a wrong current password, skipping the new
    // hash.
    return m_context.passwords.later<PasswordChange>(
        [checksCurrent, current, checkedHash, password](const PasswordFunctions& functions) {
            if (checksCurrent && !functions.verify(current, checkedHash)) {
                return PasswordChange{};
            }
            return PasswordChange{true, functions.hash(password)};
        },
        [this, userId = target->userId, sessionId = session.sessionId, checksCurrent,
         checkedHash](const PasswordChange& change) {
            // The session may have ended, the account gone or its password changed while the
            // hash ran.
            const QList<DeviceSession> sessions = m_context.sessions.activeOf(userId);
            const bool stillSignedIn =
                std::any_of(sessions.cbegin(), sessions.cend(),
                            [&sessionId](const auto& open) { return open.sessionId == sessionId; });
            if (!stillSignedIn) {
                throw ApiError(401, QStringLiteral("Sesi tidak valid. Silakan login kembali."));
            }
            std::optional<Account> account = m_context.accounts.findById(userId);
            if (!account) {
                throw notOwnPassword();
            }
            // A wrong current password and a hash that changed while checking both answer as a
            // wrong current password. Outside that check the stored hash is not compared.
            if (!change.currentAccepted ||
                (checksCurrent && account->passwordHash != checkedHash)) {
                throw wrongCurrentPassword();
            }
            account->passwordHash = change.newHash;
            // Only the hash is replaced; the rest of the account is the freshly read copy, not the
            // one from before hashing.
            m_context.accounts.update(*account);
            return Reply::ok(QJsonValue::Null, QStringLiteral("Password berhasil diperbarui."));
        });
}

Reply UserRoutes::createBugReport(const ApiRequest& request) {
    const MultipartForm form = request.form();
    // The form's user_id must be the bearer's own, so a report can only be filed for oneself.
    const Account account = ownAccount(request, form.requireValue(QStringLiteral("user_id")));
    // Trimmed before the empty check and stored trimmed, so text of only whitespace is refused.
    const QString text = form.requireValue(QStringLiteral("report_text")).trimmed();
    if (text.isEmpty()) {
        throw invalid(QStringLiteral("Isi laporan tidak boleh kosong."));
    }
    const QString status = form.value(QStringLiteral("feedback_status"));
    if (status != kPendingStatus) {
        throw invalid(QStringLiteral("A new report has the status PENDING."));
    }
    const BugReportStore::Report report = m_bugReports.add(account.userId, text, status);
    return Reply::ok(BugReportStore::record(report),
                     QStringLiteral("Laporan bug berhasil dikirim."));
}

} // namespace velora::dev
