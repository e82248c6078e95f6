/*
 * Carries out the authentication and account calls of the learning service through the shared
 * ApiClient. Each method builds a body, either ordered JSON text or form fields, awaits the client
 * and catches TransportFailure. It turns the failure into an AppException or a more specific
 * exception, often by matching parts of the service's message. A successful reply is taken from
 * "data" and read into a model. For logins, the token and custom token are added to the user
 * object before UserModel::fromJson reads it, so one model holds both.
 */
#include "data/repositories/auth_repository_impl.h"

#include "core/errors/api_key_refused_exception.h"
#include "core/errors/app_exception.h"
#include "core/errors/service_refusal_exception.h"
#include "core/network/reply_log.h"
#include "core/network/response_envelope.h"
#include "core/network/transport_failure.h"
#include "data/models/auth_exceptions.h"
#include "data/models/json_reader.h"
#include "data/models/ordered_json_object.h"
#include "data/models/record_read_error.h"
#include "data/repositories/path_segment.h"
#include "data/repositories/reply_texts.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velora {

namespace {

// Matched as part of the service message by both login paths, before any other message check.
const QString deviceLimitMessage = QStringLiteral("Device limit exceeded");

// QJsonObject::value gives Undefined for a missing key, so a missing key and an explicit null both
// count as absent.
bool isPresent(const QJsonValue& value) {
    return !value.isUndefined() && !value.isNull();
}

// Shared by verifyLoginWhatsapp and verifyOtp whenever the service message mentions "OTP expired".
const QString kExpiredCodeText =
    QStringLiteral("Kode OTP Anda telah kedaluwarsa. Silakan minta kode baru.");

// Written as text so the keys go out in the order the service documents.
JsonText jsonBody(const OrderedJsonObject& body) {
    return JsonText(body.toJson());
}

// The failure as a message-carrying exception that keeps whether the service refused the
// request (a 4xx answer) or could not be reached.
[[noreturn]] void throwWithMessage(const TransportFailure& failure, const QString& message) {
    // A 404 or 422 becomes ServiceRefusalException; any other code, such as 500, becomes a plain
    // AppException with the same message.
    if (failure.statusCode() >= 400 && failure.statusCode() < 500) {
        throw ServiceRefusalException(message);
    }
    throw AppException(message);
}

// "data"."deviceLists" of a device-limit refusal.
[[noreturn]] void throwDeviceLimit(const TransportFailure& failure) {
    // Without a reply body, an empty object reaches the reader, so the requireObject call on
    // "data" fails instead of the device-limit exception being thrown.
    const QJsonValue body = failure.reply() ? failure.reply()->body : QJsonValue();
    const JsonReader envelope(body.toObject(), QStringLiteral("penolakan batas perangkat"));
    const JsonReader data(envelope.requireObject("data"),
                          QStringLiteral("penolakan batas perangkat"));
    QList<DeviceModel> devices;
    for (const QJsonObject& device :
         JsonReader::objectsOf(data.requireArray("deviceLists"), QStringLiteral("perangkat"))) {
        // Every listed device must read; one bad device record ends the call with the reader's
        // error instead of DeviceLimitExceededException.
        devices.append(DeviceModel::fromJson(device));
    }
    throw DeviceLimitExceededException(std::move(devices));
}

// "data" read as a list of records: a single record is a list of one.
QList<QJsonObject> dataRecords(const QJsonValue& body, const QString& recordName) {
    // For example, {"data":{...}} gives a list of one, {"data":[]} gives an empty list, and a
    // missing, null or text "data" fails below.
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (data.isObject()) {
        return {data.toObject()};
    }
    if (!data.isArray()) {
        throw RecordReadError(
            QStringLiteral("Data %1 tidak valid: \"data\" bukan daftar").arg(recordName));
    }
    return JsonReader::objectsOf(data.toArray(), recordName);
}

} // namespace

QCoro::Task<UserModel> AuthRepositoryImpl::loginWithEmail(QString email, QString password,
                                                          QString deviceName, QString deviceType,
                                                          QString ipAddress) {
    // "with_token" is sent here as the text "true" (the WhatsApp request sends a JSON boolean).
    // The app-check and messaging tokens are sent as the literal "-".
    const OrderedJsonObject body{
        {QStringLiteral("email"), email},
        {QStringLiteral("password"), password},
        {QStringLiteral("with_token"), QStringLiteral("true")},
        {QStringLiteral("device_name"), deviceName},
        {QStringLiteral("device_type"), deviceType},
        {QStringLiteral("ip_address"), ipAddress},
        {QStringLiteral("app_check_token"), QStringLiteral("-")},
        {QStringLiteral("firebase_cloud_messaging_token"), QStringLiteral("-")},
    };
    ApiReply reply;
    try {
        reply = co_await m_client.post(QStringLiteral("/auth/login/email"), jsonBody(body));
    } catch (const TransportFailure& failure) {
        // With no service message the text is empty, so none of the matches below hit and the
        // generic login message or refusal text is used.
        const QString message = ReplyTexts::serviceMessage(failure).value_or(QString());
        if (message.contains(deviceLimitMessage)) {
            throwDeviceLimit(failure);
        }
        // The credentials match ignores case; the "Validation failure" match is case-sensitive.
        // Both give the same wrong-credentials message.
        if (message.toLower().contains(QLatin1String("invalid user credentials")) ||
            message.contains(QLatin1String("Validation failure"))) {
            throw AppException(QStringLiteral("Email atau kata sandi salah. Silakan coba lagi."));
        }
        throw AppException(ReplyTexts::refusalMessageOr(
            failure, QStringLiteral("Terjadi kesalahan saat mencoba masuk.")));
    }

    // The whole body is logged before any of the checks below, so replies that are later rejected
    // are logged too.
    ReplyLog::write(QStringLiteral("Login response"), reply.body);

    // The two checks give separate messages for a missing "data" and a missing "user"; null counts
    // as missing in both.
    const QJsonValue data = reply.body.toObject().value(QLatin1String("data"));
    if (!isPresent(data)) {
        throw AppException(QStringLiteral("Respons masuk dari server tidak valid."));
    }
    const QJsonValue userValue = data.toObject().value(QLatin1String("user"));
    if (!isPresent(userValue)) {
        throw AppException(QStringLiteral("Data pengguna tidak ada dalam respons server."));
    }
    // isPresent has ruled out only a missing or null user; requireObject rejects a user that is
    // present but is not an object.
    QJsonObject user =
        JsonReader(data.toObject(), QStringLiteral("respons masuk")).requireObject("user");
    // The token is copied whatever its JSON type, null included; only a missing key leaves the
    // user without one.
    const QJsonValue token = data.toObject().value(QLatin1String("token"));
    if (!token.isUndefined()) {
        user.insert(QLatin1String("token"), token);
    }
    co_return UserModel::fromJson(user);
}

QCoro::Task<> AuthRepositoryImpl::sendOtpLoginWithWhatsApp(QString phoneNumber, QString deviceName,
                                                           QString deviceType, QString ipAddress) {
    const OrderedJsonObject body{
        {QStringLiteral("phone_number"), phoneNumber}, {QStringLiteral("device_name"), deviceName},
        {QStringLiteral("device_type"), deviceType},   {QStringLiteral("ip_address"), ipAddress},
        {QStringLiteral("with_token"), true},
    };
    try {
        // The reply body is not used: the call succeeds when the client does not throw.
        co_await m_client.post(QStringLiteral("/auth/login/whatsapp"), jsonBody(body));
    } catch (const TransportFailure& failure) {
        // Keeps the split between a 4xx refusal and other failures, with the service's refusal
        // text when there is one.
        throwWithMessage(
            failure, ReplyTexts::refusalMessageOr(failure, QStringLiteral("Gagal mengirim OTP.")));
    }
}

QCoro::Task<UserModel> AuthRepositoryImpl::verifyLoginWhatsapp(QString phoneNumber,
                                                               QString passcode, QString deviceName,
                                                               QString deviceType,
                                                               QString ipAddress) {
    const OrderedJsonObject body{
        {QStringLiteral("phone_number"), phoneNumber},
        {QStringLiteral("passcode"), passcode},
        {QStringLiteral("device_name"), deviceName},
        {QStringLiteral("device_type"), deviceType},
        {QStringLiteral("ip_address"), ipAddress},
        {QStringLiteral("firebase_cloud_messaging_token"), QStringLiteral("-")},
    };
    // The app-check header is sent with the same "-" placeholder as the body's messaging token.
    HttpHeaders appCheck;
    appCheck.append({QByteArrayLiteral("X-Firebase-AppCheck"), QByteArrayLiteral("-")});
    ApiReply reply;
    try {
        reply = co_await m_client.post(QStringLiteral("/auth/login/verify-otp"), jsonBody(body),
                                       appCheck);
    } catch (const TransportFailure& failure) {
        // The fallback "Terjadi kesalahan." also becomes the refusal fallback in the last throw
        // below.
        const QString message =
            ReplyTexts::serviceMessage(failure).value_or(QStringLiteral("Terjadi kesalahan."));
        if (message.contains(deviceLimitMessage)) {
            throwDeviceLimit(failure);
        }
        if (message.contains(QLatin1String("Validation failure"))) {
            // Sends the invalid-OTP text as a plain AppException, while verifyOtp throws
            // InvalidOtpException itself.
            throw AppException(InvalidOtpException::text());
        }
        if (message.contains(QLatin1String("OTP expired"))) {
            throw AppException(kExpiredCodeText);
        }
        throw AppException(ReplyTexts::refusalMessageOr(failure, message));
    }

    const QJsonObject data = reply.body.toObject().value(QLatin1String("data")).toObject();
    // Both "user" and "token" must be present and not null; if "data" is not an object, both reads
    // come out missing.
    if (!isPresent(data.value(QLatin1String("user"))) ||
        !isPresent(data.value(QLatin1String("token")))) {
        throw AppException(QStringLiteral("Respons verifikasi OTP tidak valid."));
    }
    const JsonReader reader(data, QStringLiteral("respons verifikasi OTP"));
    QJsonObject user = reader.requireObject("user");
    // "token" holds an object whose own "token" key is the value. If that inner key is missing,
    // inserting Undefined removes the key in Qt, and the user ends up with no token.
    user.insert(QLatin1String("token"),
                reader.requireObject("token").value(QLatin1String("token")));
    // A reply without a custom token gives an empty one: the system never uses it.
    if (reader.has("firebase_custom_token")) {
        // The custom token is taken from the "customToken" key of the "firebase_custom_token"
        // object.
        user.insert(
            QLatin1String("firebase_custom_token"),
            reader.requireObject("firebase_custom_token").value(QLatin1String("customToken")));
    }
    co_return UserModel::fromJson(user);
}

// Gives none when the reply succeeds but carries no user, so the caller must handle a registration
// without a returned record.
QCoro::Task<std::optional<UserModel>>
AuthRepositoryImpl::registerUser(QString email, QString password, QString passwordConfirmation,
                                 QString fullName, QString majorId, QString dateOfBirth,
                                 QString institutionName) {
    const OrderedJsonObject body{
        {QStringLiteral("email"), email},
        {QStringLiteral("password"), password},
        {QStringLiteral("password_confirmation"), passwordConfirmation},
        {QStringLiteral("full_name"), fullName},
        {QStringLiteral("major_id"), majorId},
        {QStringLiteral("date_of_birth"), dateOfBirth},
        {QStringLiteral("institution_name"), institutionName},
    };
    ApiReply reply;
    try {
        reply = co_await m_client.post(QStringLiteral("/auth/register"), jsonBody(body));
    } catch (const TransportFailure& failure) {
        const std::optional<QString> message = ReplyTexts::serviceMessage(failure);
        // Any "Validation failure" is reported as an email that is already registered, whatever
        // field the service objected to.
        if (message.value_or(QStringLiteral("Terjadi kesalahan."))
                .contains(QLatin1String("Validation failure"))) {
            throw AppException(
                QStringLiteral("Email sudah terdaftar. Silakan gunakan email lain."));
        }
        // All other failures get the "Gagal mendaftar: " prefix in front of the refusal text or
        // the generic fallback.
        throw AppException(QStringLiteral("Gagal mendaftar: ") +
                           ReplyTexts::refusalMessageOr(
                               failure, QStringLiteral("Terjadi kesalahan tidak diketahui.")));
    }

    // A "data" that is missing or not an object reads as an empty object, which leads to none
    // rather than to an error.
    const QJsonObject data = reply.body.toObject().value(QLatin1String("data")).toObject();
    if (!isPresent(data.value(QLatin1String("user")))) {
        co_return std::nullopt;
    }
    co_return UserModel::fromJson(
        JsonReader(data, QStringLiteral("respons pendaftaran")).requireObject("user"));
}

QCoro::Task<> AuthRepositoryImpl::logout() {
    try {
        // Posts without a body; every failure, 4xx or not, becomes an AppException.
        co_await m_client.post(QStringLiteral("/auth/logout"));
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal keluar: ") + ReplyTexts::failureSentence(failure));
    }
}

QCoro::Task<> AuthRepositoryImpl::deleteToken(QString userSessionId) {
    const QString path = QStringLiteral("/auth/delete-token/") + pathSegment(userSessionId);
    try {
        co_await m_client.post(path);
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal mengakhiri sesi perangkat: ") +
                           ReplyTexts::failureSentence(failure));
    }
}

QCoro::Task<> AuthRepositoryImpl::sendOtp(QString phoneNumber, QString userUuid) {
    // The phone number goes in the body, while the user's uuid goes in the path.
    const QString path = QStringLiteral("/whatsapp-gateway/send-otp/") + pathSegment(userUuid);
    const OrderedJsonObject body{{QStringLiteral("phone_number"), phoneNumber}};
    try {
        co_await m_client.post(path, jsonBody(body));
    } catch (const TransportFailure& failure) {
        // This check comes first, so that refusal gives its own exception instead of the generic
        // message.
        if (ReplyTexts::serviceMessage(failure).value_or(QString()).contains(
                QLatin1String("phone number already exists"))) {
            throw PhoneNumberAlreadyExistsException();
        }
        // The failure sentence is the fallback when the service gives no refusal text, and the 4xx
        // split is kept.
        throwWithMessage(
            failure, ReplyTexts::refusalMessageOr(failure, ReplyTexts::failureSentence(failure)));
    }
}

QCoro::Task<> AuthRepositoryImpl::verifyOtp(QString passcode, QString phoneNumber,
                                            QString userUuid) {
    const QString path = QStringLiteral("/whatsapp-gateway/verify-otp/") + pathSegment(userUuid);
    const OrderedJsonObject body{
        {QStringLiteral("passcode"), passcode},
        {QStringLiteral("phone_number"), phoneNumber},
    };
    try {
        co_await m_client.post(path, jsonBody(body));
    } catch (const TransportFailure& failure) {
        // A 401 alone is enough to mean a wrong code, whatever the message says.
        if (failure.statusCode() == 401 ||
            ReplyTexts::serviceMessage(failure).value_or(QString()).contains(
                QLatin1String("otp did not match"))) {
            throw InvalidOtpException();
        }
        // For example, a 410 with "OTP expired" becomes ServiceRefusalException with "Gagal
        // verifikasi OTP: " followed by the expired-code text.
        const bool expired = ReplyTexts::serviceMessage(failure).value_or(QString()).contains(
            QLatin1String("OTP expired"));
        throwWithMessage(failure,
                         QStringLiteral("Gagal verifikasi OTP: ") +
                             (expired ? kExpiredCodeText : ReplyTexts::failureSentence(failure)));
    }
}

QCoro::Task<QList<MajorModel>> AuthRepositoryImpl::getMajors() {
    ApiReply reply;
    try {
        reply = co_await m_client.get(QStringLiteral("/major/list"));
    } catch (const TransportFailure& failure) {
        // The list is public: a 403 refuses the application's key, not a person.
        if (failure.statusCode() == 403) {
            throw ApiKeyRefusedException(QStringLiteral("Gagal memuat daftar jurusan: ") +
                                         ReplyTexts::failureSentence(failure));
        }
        throw AppException(QStringLiteral("Gagal memuat daftar jurusan: ") +
                           ReplyTexts::failureSentence(failure));
    }
    QList<MajorModel> majors;
    // dataRecords also accepts a single major object as a list of one.
    for (const QJsonObject& major : dataRecords(reply.body, QStringLiteral("jurusan"))) {
        majors.append(MajorModel::fromJson(major));
    }
    co_return majors;
}

QCoro::Task<UserModel> AuthRepositoryImpl::updateUser(UserRequestModel request, QString userUuid) {
    const QString path = QStringLiteral("/user/update/") + pathSegment(userUuid);
    ApiReply reply;
    try {
        reply = co_await m_client.putForm(path, request.toFormData());
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal memperbarui pengguna: ") +
                           ReplyTexts::failureSentence(failure));
    }
    // The records are read before the log is written, so a bad "data" fails without being logged.
    const QList<QJsonObject> users = dataRecords(reply.body, QStringLiteral("pengguna"));
    ReplyLog::write(QStringLiteral("Update user response"), reply.body);
    // An empty list fails; when there are several records, only the first is used.
    if (users.isEmpty()) {
        throw RecordReadError(QStringLiteral("Data pengguna tidak valid: \"data\" kosong"));
    }
    co_return UserModel::fromJson(users.first());
}

} // namespace velora
