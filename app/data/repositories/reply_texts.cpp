/*
 * Turns failed requests into the Indonesian sentences shown to students. failureSentence sorts any
 * exception by its dynamic type, while sentenceOf sorts a TransportFailure by kind and, for a bad
 * response, by HTTP status. refusalMessageOr and refusalOrOutageText separate a 4xx refusal, where
 * the service's words or the caller's text may be shown, from every other failure.
 * failureSentenceAfter re-leads a sentence already led by "Gagal ...: ".
 */
#include "data/repositories/reply_texts.h"

#include "core/errors/app_exception.h"
#include "core/errors/service_refusal_exception.h"
#include "core/network/response_envelope.h"
#include "data/models/auth_exceptions.h"
#include "data/models/json_reader.h"
#include "data/models/record_read_error.h"

namespace velora::ReplyTexts {

namespace {

// Fixed sentences for an unreadable reply, an unforeseen exception and a device-limit refusal.
const QString kUnreadable =
    QStringLiteral("Data dari layanan tidak dapat dibaca. Coba lagi beberapa saat lagi.");
const QString kUnforeseen = QStringLiteral("Terjadi kesalahan. Coba lagi beberapa saat lagi.");
const QString kDeviceLimit = QStringLiteral("Batas perangkat terlampaui.");

QString sentenceOf(const TransportFailure& failure) {
    switch (failure.kind()) {
    case TransportFailureKind::ConnectionTimeout:
    case TransportFailureKind::SendTimeout:
    case TransportFailureKind::ReceiveTimeout:
        return QStringLiteral("Layanan tidak menjawab tepat waktu. Periksa koneksi internet Anda "
                              "lalu coba lagi.");
    case TransportFailureKind::ConnectionError:
        return QStringLiteral("Tidak dapat terhubung ke layanan. Periksa koneksi internet Anda "
                              "lalu coba lagi.");
    case TransportFailureKind::BadCertificate:
        return QStringLiteral("Sambungan ke layanan tidak aman dan dihentikan.");
    case TransportFailureKind::Cancelled:
        return QStringLiteral("Permintaan dibatalkan.");
    // Only a bad response falls through to the status checks below; every other kind returns
    // above.
    case TransportFailureKind::BadResponse:
        break;
    case TransportFailureKind::Unknown:
        return QStringLiteral("Terjadi gangguan jaringan. Coba lagi beberapa saat lagi.");
    }
    // Checked in this order: 401 first, then the 5xx range, then 403, 404, and 408 or 429. Any
    // other status, for example 400, gets the generic refusal.
    const int status = failure.statusCode();
    if (status == 401) {
        return QStringLiteral("Sesi Anda telah berakhir. Silakan login kembali.");
    }
    if (status >= 500) {
        return QStringLiteral("Layanan sedang bermasalah. Coba lagi beberapa saat lagi.");
    }
    // The service's own "message" is not shown: its wording and language are not ours.
    if (status == 403) {
        return QStringLiteral("Akses ditolak oleh layanan.");
    }
    if (status == 404) {
        return QStringLiteral("Data yang diminta tidak ditemukan.");
    }
    if (status == 408 || status == 429) {
        return QStringLiteral("Layanan sedang sibuk. Coba lagi beberapa saat lagi.");
    }
    return QStringLiteral("Permintaan ditolak oleh layanan.");
}

} // namespace

std::optional<QString> serviceMessage(const TransportFailure& failure) {
    if (!failure.reply()) {
        return std::nullopt;
    }
    return ResponseEnvelope::message(failure.reply()->body);
}

QString refusalMessageOr(const TransportFailure& failure, const QString& fallback) {
    // Anything that is not a 4xx, such as a timeout or a 503, gets its fixed sentence and never
    // the service's message.
    if (!isServiceRefusal(failure)) {
        return sentenceOf(failure);
    }
    return serviceMessage(failure).value_or(fallback);
}

QList<QJsonObject> dataRecords(const QJsonValue& body, const QString& recordName) {
    return JsonReader::objectsOf(ResponseEnvelope::asList(ResponseEnvelope::data(body)),
                                 recordName);
}

QString failureSentence(const std::exception& error) {
    if (const auto* failure = dynamic_cast<const TransportFailure*>(&error)) {
        return sentenceOf(*failure);
    }
    // A record read error names keys and JSON types: the student only learns that the reply
    // was unreadable.
    if (dynamic_cast<const RecordReadError*>(&error)) {
        return kUnreadable;
    }
    // An AppException's message is returned as it stands, so the sentences the repositories build
    // around a transport failure reach the screen unchanged.
    if (const auto* app = dynamic_cast<const AppException*>(&error)) {
        return app->message();
    }
    if (dynamic_cast<const DeviceLimitExceededException*>(&error)) {
        return kDeviceLimit;
    }
    // Anything else we did not foresee.
    return kUnforeseen;
}

QString failureSentenceAfter(const QString& lead, const std::exception& error) {
    QString sentence = failureSentence(error);
    static const QString kFailedLead = QStringLiteral("Gagal ");
    static const QString kLeadEnd = QStringLiteral(": ");
    // For example, "Gagal memuat notifikasi: Permintaan dibatalkan." loses everything up to and
    // including the first ": ", leaving "Permintaan dibatalkan." after `lead`. A sentence not
    // starting with "Gagal " is kept whole.
    const qsizetype leadEnd = sentence.indexOf(kLeadEnd);
    if (sentence.startsWith(kFailedLead) && leadEnd > 0) {
        sentence.remove(0, leadEnd + kLeadEnd.size());
    }
    return lead + sentence;
}

bool isServiceRefusal(const std::exception& error) {
    if (dynamic_cast<const ServiceRefusalException*>(&error)) {
        return true;
    }
    if (const auto* failure = dynamic_cast<const TransportFailure*>(&error)) {
        // Only statuses 400 to 499 count, so 401 is a refusal here even though sentenceOf gives it
        // its own session-ended sentence.
        return failure->statusCode() >= 400 && failure->statusCode() < 500;
    }
    return false;
}

QString refusalOrOutageText(const std::exception& error, const QString& refusalText) {
    return isServiceRefusal(error) ? refusalText : kServerUnreachableText;
}

} // namespace velora::ReplyTexts
