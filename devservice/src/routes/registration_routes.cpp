/*
 * Handles the public sign-up request: it reads and checks the JSON body, hashes the password
 * through the password worker, then creates the account and answers with its user record. The
 * checks run in a fixed order, so the first rule that fails decides the 422 message. Whether the
 * address is taken is tested both before and after hashing, because another request may register
 * it in between.
 */
#include "routes/registration_routes.h"

#include "accounts/account_json.h"
#include "accounts/account_store.h"
#include "accounts/password_hashing.h"
#include "core/service_context.h"
#include "http/api_error.h"
#include "http/json_fields.h"
#include "http/router.h"
#include "majors/major_catalogue.h"

#include <QJsonObject>

namespace velora::dev {

namespace {

// Compared with QString::size(), which counts UTF-16 code units, so five plain letters fail and
// six pass.
constexpr int kMinPasswordLength = 6;

// The client shows every "Validation failure" of this request as "e-mail already taken", so
// only that case may use the phrase.
ApiError invalid(const QString& message) {
    return ApiError(422, message);
}

ApiError emailTaken() {
    return invalid(QStringLiteral("Validation failure: email sudah terdaftar."));
}

// An empty text gives no date; any other text must parse as yyyy-MM-dd. For example, 2001-02-30 is
// not a valid date and throws a 422, while 2001-02-28 yields that date.
std::optional<QDate> dateOfBirthFrom(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        throw invalid(QStringLiteral("Tanggal lahir harus ditulis dengan format yyyy-MM-dd."));
    }
    return date;
}

} // namespace

RegistrationRoutes::RegistrationRoutes(ServiceContext& context)
    : m_context(context) {}

void RegistrationRoutes::registerRoutes(Router& router) {
    router.addPublic(Router::Method::Post, QStringLiteral("/auth/register"),
                     [this](const ApiRequest& request) { return registerUser(request); });
}

Answer RegistrationRoutes::registerUser(const ApiRequest& request) const {
    const JsonFields body(request.jsonObject());
    const QString email = body.requireString(QStringLiteral("email"));
    const QString password = body.requireString(QStringLiteral("password"));
    const QString confirmation = body.requireString(QStringLiteral("password_confirmation"));
    const QString fullName = body.requireString(QStringLiteral("full_name"));
    const QString majorId = body.requireString(QStringLiteral("major_id"));
    const QString dateOfBirth = body.optionalString(QStringLiteral("date_of_birth"));
    const QString institution = body.optionalString(QStringLiteral("institution_name"));

    if (!email.contains(u'@')) {
        throw invalid(QStringLiteral("Email harus berupa alamat email yang valid."));
    }
    // Tested before the password rules, so a taken address gets the e-mail-taken phrase even when
    // the password is also bad.
    if (m_context.accounts.findByEmail(email)) {
        throw emailTaken();
    }
    if (password.size() < kMinPasswordLength) {
        throw invalid(QStringLiteral("Password minimal 6 karakter."));
    }
    if (confirmation != password) {
        throw invalid(QStringLiteral("Konfirmasi password tidak cocok."));
    }
    if (fullName.isEmpty()) {
        throw invalid(QStringLiteral("Nama lengkap wajib diisi."));
    }
    if (!m_context.majors.isActiveMajor(majorId)) {
        throw invalid(QStringLiteral("Jurusan yang dipilih tidak tersedia."));
    }

    AccountStore::Registration registration;
    registration.email = email;
    registration.fullName = fullName;
    registration.majorId = majorId;
    // Parsed here, before hashing, so a malformed date fails the request without spending a hash.
    registration.dateOfBirth = dateOfBirthFrom(dateOfBirth);
    registration.institutionName = institution;
    // The first callable turns the password into a hash; the second receives that hash and builds
    // the reply that becomes the route's Answer.
    return m_context.passwords.later<QString>(
        [password](const PasswordFunctions& functions) { return functions.hash(password); },
        [this, registration](const QString& passwordHash) {
            // Another sign-up may have taken the address while the hash ran.
            if (m_context.accounts.findByEmail(registration.email)) {
                throw emailTaken();
            }
            AccountStore::Registration hashed = registration;
            hashed.passwordHash = passwordHash;
            const Account account = m_context.accounts.create(hashed);
            return Reply::ok(
                QJsonObject{{QStringLiteral("user"), AccountJson::userRecord(account)}},
                QStringLiteral("Pendaftaran berhasil."));
        });
}

} // namespace velora::dev
