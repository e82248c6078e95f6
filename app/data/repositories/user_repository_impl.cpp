/*
 * Loads and sends user data through the learning service: detail, notifications, password check
 * and update, privacy and terms texts, and bug reports. Most calls catch TransportFailure and
 * rethrow AppException with a "Gagal ...: " lead and the failure's plain sentence. getUserPass
 * lets transport errors pass and checks the status itself. Three helpers read a reply's "data": as
 * one object, as the first object of a possible list, or as the active records of a list.
 */
#include "data/repositories/user_repository_impl.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/network/reply_log.h"
#include "core/network/response_envelope.h"
#include "core/network/transport_failure.h"
#include "data/models/json_reader.h"
#include "data/models/password_update_model.h"
#include "data/models/record_read_error.h"
#include "data/repositories/path_segment.h"
#include "data/repositories/reply_texts.h"

#include <QDebug>

namespace velora {

namespace {

// The object in "data" of a reply.
QJsonObject dataObject(const QJsonValue& body, const QString& recordName) {
    // Unlike firstDataObject, this does not unwrap a list in "data"; "data" is taken only through
    // JsonReader::requireObject, with the record name.
    return JsonReader(body.toObject(), recordName).requireObject("data");
}

// The object in "data", or the first element of a list there.
QJsonObject firstDataObject(const QJsonValue& body, const QString& recordName) {
    const QJsonValue data = ResponseEnvelope::data(body);
    // An empty list gives an undefined value from at(0), which then fails the object check below
    // with RecordReadError.
    const QJsonValue first = data.isArray() ? data.toArray().at(0) : data; // at() is bounds-safe
    if (!first.isObject()) {
        throw RecordReadError(
            QStringLiteral("Data %1 tidak valid: \"data\" bukan object").arg(recordName));
    }
    return first.toObject();
}

template <typename Model> QList<Model> activeRecords(const QJsonValue& body, const QString& name) {
    QList<Model> active;
    for (const QJsonObject& record : ReplyTexts::dataRecords(body, name)) {
        Model model = Model::fromJson(record);
        // Records whose isActive is false are dropped only after being read, so an inactive record
        // that cannot be read still fails the whole reply.
        if (model.isActive) {
            active.append(std::move(model));
        }
    }
    return active;
}

} // namespace

QCoro::Task<UserDetailModel> UserRepositoryImpl::fetchUserDetail(QString userId) {
    const QString path = QStringLiteral("/user-detail/findByUserId/") + pathSegment(userId);
    ApiReply reply;
    try {
        reply = co_await m_client.get(path);
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal memuat data pengguna: ") +
                           ReplyTexts::failureSentence(failure));
    }
    // The raw body is logged before it is read, so an unreadable detail reply still appears in the
    // log.
    ReplyLog::write(QStringLiteral("[UserRepository] getUserDetail response"), reply.body);
    co_return UserDetailModel::fromJson(dataObject(reply.body, QStringLiteral("detail pengguna")));
}

QCoro::Task<QList<NotificationModel>> UserRepositoryImpl::getNotifications() {
    ApiReply reply;
    try {
        reply = co_await m_client.get(QStringLiteral("/notification/getAll"));
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal memuat daftar notifikasi: ") +
                           ReplyTexts::failureSentence(failure));
    }
    QList<NotificationModel> notifications;
    for (const QJsonObject& record :
         ReplyTexts::dataRecords(reply.body, QStringLiteral("notifikasi"))) {
        notifications.append(NotificationModel::fromJson(record));
    }
    co_return notifications;
}

QCoro::Task<UserCheckPassModel> UserRepositoryImpl::getUserPass(QString userId) {
    const QString path = QStringLiteral("/user/findById/") + pathSegment(userId);
    const ApiReply reply = co_await m_client.get(path);
    // Any status other than 200 fails with a fixed message and the body is not read; transport
    // failures are not caught here.
    if (reply.statusCode != 200) {
        throw AppException(QStringLiteral("Gagal mengambil user password"));
    }
    co_return UserCheckPassModel::fromJson(dataObject(reply.body, QStringLiteral("cek password")));
}

QCoro::Task<QList<PrivacyPolicyModel>> UserRepositoryImpl::getPrivacyText() {
    ApiReply reply;
    try {
        reply = co_await m_client.get(QStringLiteral("/privacy/getAll"));
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal memuat kebijakan privasi: ") +
                           ReplyTexts::failureSentence(failure));
    }
    co_return activeRecords<PrivacyPolicyModel>(reply.body, QStringLiteral("kebijakan privasi"));
}

QCoro::Task<QList<TermAndConditionModel>> UserRepositoryImpl::getTermAndConditionText() {
    ApiReply reply;
    try {
        reply = co_await m_client.get(QStringLiteral("/term-condition/getAll"));
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal memuat syarat dan ketentuan: ") +
                           ReplyTexts::failureSentence(failure));
    }
    co_return activeRecords<TermAndConditionModel>(reply.body,
                                                   QStringLiteral("syarat dan ketentuan"));
}

QCoro::Task<> UserRepositoryImpl::updatePasswordUser(QString userUuid, QString passwordConfirmation,
                                                     bool resetPassword, QString newPassword,
                                                     std::optional<QString> currentPassword) {
    // Checked before any request is made, so a mismatch never reaches the service.
    if (newPassword != passwordConfirmation) {
        throw AppException(QStringLiteral("Password baru dan konfirmasi tidak cocok"));
    }
    const QString path = QStringLiteral("/user/updatePassword/") + pathSegment(userUuid);
    PasswordUpdateModel update;
    update.currentPassword = std::move(currentPassword);
    update.password = newPassword;
    update.passwordConfirmation = passwordConfirmation;
    update.resetPassword = resetPassword;
    // Sent as a JSON body, unlike the bug report, which goes as form fields.
    const JsonText body(update.toJson().toJson());
    ApiReply reply;
    try {
        reply = co_await m_client.put(path, body);
    } catch (const TransportFailure& failure) {
        // A 4xx refusal shows the service's own message, or the plain sentence when the service
        // sent none; any other failure shows the plain sentence.
        throw AppException(
            ReplyTexts::refusalMessageOr(failure, ReplyTexts::failureSentence(failure)));
    }
    // A reply that arrives with a status other than 200 fails with the body's "message", falling
    // back to a fixed text.
    if (reply.statusCode != 200) {
        throw AppException(ResponseEnvelope::message(reply.body)
                               .value_or(QStringLiteral("Gagal update password")));
    }
    qCDebug(lcUser).noquote() << QStringLiteral("✅ Password berhasil diupdate");
}

QCoro::Task<UserBugReportModel> UserRepositoryImpl::sendBugReport(UserBugReportModel report) {
    const FormFields fields = report.toFormData();
    ApiReply reply;
    try {
        reply = co_await m_client.postForm(QStringLiteral("/bug-report/create"), fields);
    } catch (const TransportFailure& failure) {
        throw AppException(QStringLiteral("Gagal mengirim laporan: ") +
                           ReplyTexts::failureSentence(failure));
    }
    // The created report is read from the reply's first "data" object, so the caller gets the
    // service's record rather than the one it sent.
    co_return UserBugReportModel::fromJson(
        firstDataObject(reply.body, QStringLiteral("laporan bug")));
}

} // namespace velora
