/*
 * Loads banners, contributors and contributor details from three demo JSON files, checks each
 * record's keys and types, and serves the kept objects on authorised routes, along with the two
 * picture folders on outside-API routes. load runs in a fixed order. The picture folders come
 * first because the banner and contributor checks look pictures up in them, and contributors come
 * before details because each detail must name a loaded contributor. Any failure stops load and
 * leaves its message in error.
 */
#include "routes/media_contributor_routes.h"

#include "core/identifier_rules.h"
#include "core/iso_time.h"
#include "core/json_data_file.h"
#include "core/service_config.h"
#include "core/service_context.h"
#include "http/api_request.h"
#include "http/reply.h"
#include "http/router.h"

#include <cmath>
#include <initializer_list>

namespace velora::dev {

namespace {

const QString kMediaFile = QStringLiteral("media.json");
const QString kContributorsFile = QStringLiteral("contributors.json");
const QString kDetailsFile = QStringLiteral("contributor_details.json");
const QString kContributorId = QStringLiteral("book_contributor_id");

// A missing key fails too, because its value is undefined rather than a string.
bool allStrings(const QJsonObject& record, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (!record.value(QLatin1String(key)).isString()) {
            return false;
        }
    }
    return true;
}

QString text(const QJsonObject& record, const char* key) {
    return record.value(QLatin1String(key)).toString();
}

bool isWholeNumber(const QJsonValue& value) {
    // 3 and 3.0 pass and 3.5 fails, while the string "3" already fails isDouble.
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
}

bool isTime(const QJsonValue& value) {
    return value.isString() && fromIso(value.toString()).has_value();
}

// Reads one demo file; every record must pass `valid`, else `error` names the file and record.
template <typename Check>
bool readRecords(const QString& dataDir, const QString& fileName, const char* idKey, Check valid,
                 QList<QJsonObject>* into, QString* error) {
    // into is written only after every record has passed, so a failed load keeps what it held
    // before.
    const auto list = JsonDataFile::readList(dataDir, fileName, error);
    if (!list) {
        return false;
    }
    QList<QJsonObject> records;
    for (const QJsonValue& item : *list) {
        const QJsonObject record = item.toObject();
        // isObject is checked on its own because toObject turns any other value into an empty
        // object.
        if (!item.isObject() || !valid(record)) {
            *error = QStringLiteral("%1: record \"%2\" lacks a key or has a wrong type")
                         .arg(fileName, text(record, idKey));
            return false;
        }
        records.append(record);
    }
    *into = records;
    return true;
}

} // namespace

MediaContributorRoutes::MediaContributorRoutes(ServiceContext& context)
    : m_context(context) {}

bool MediaContributorRoutes::load(QString* error) {
    const QString& dataDir = m_context.config.dataDir;
    return m_bannerPictures.load(dataDir, kBannerFolder, error) &&
           m_contributorPictures.load(dataDir, kContributorPictureFolder, error) &&
           loadMedia(error) && loadContributors(error) && loadContributorDetails(error);
}

// Every banner needs a picture the client can reach: an "http" source address or one of the
// banner pictures served here.
bool MediaContributorRoutes::loadMedia(QString* error) {
    auto valid = [this](const QJsonObject& record) {
        if (!allStrings(record, {"media_id", "created_by_id", "media_uuid", "media_title",
                                 "media_description", "media_thumbnail", "media_source_url",
                                 "media_type", "media_format", "direct_url"})) {
            return false;
        }
        // deleted_at must be present: a missing key is neither null nor a time, so only null or an
        // ISO time passes.
        const QJsonValue deletedAt = record.value(QStringLiteral("deleted_at"));
        // startsWith("http") lets https sources through as well. Otherwise the thumbnail must be a
        // picture the banner folder loaded, which is why load reads the folders first.
        const bool pictureReachable =
            text(record, "media_source_url").startsWith(QLatin1String("http")) ||
            m_bannerPictures.contains(text(record, "media_thumbnail"));
        return isCanonicalDecimal(text(record, "media_id")) &&
               isCanonicalDecimal(text(record, "created_by_id")) &&
               isUrlSafe(text(record, "media_uuid")) &&
               isWholeNumber(record.value(QStringLiteral("index_number"))) &&
               record.value(QStringLiteral("is_active")).isBool() &&
               isTime(record.value(QStringLiteral("created_at"))) &&
               isTime(record.value(QStringLiteral("updated_at"))) &&
               (deletedAt.isNull() || isTime(deletedAt)) && pictureReachable;
    };
    return readRecords(m_context.config.dataDir, kMediaFile, "media_id", valid, &m_media, error);
}

bool MediaContributorRoutes::loadContributors(QString* error) {
    auto valid = [this](const QJsonObject& record) {
        if (!allStrings(record,
                        {"book_contributor_id", "major_id", "book_id", "book_contributor_type",
                         "book_contributor_role", "full_name", "biography", "profile_picture"})) {
            return false;
        }
        // An empty profile picture passes without a lookup, and any other name must be in the
        // contributor folder; major_id and book_id only have to be strings.
        const QString picture = text(record, "profile_picture");
        return isCanonicalDecimal(text(record, "book_contributor_id")) &&
               record.value(QStringLiteral("is_active")).isBool() &&
               (picture.isEmpty() || m_contributorPictures.contains(picture));
    };
    return readRecords(m_context.config.dataDir, kContributorsFile, "book_contributor_id", valid,
                       &m_contributors, error);
}

bool MediaContributorRoutes::loadContributorDetails(QString* error) {
    auto valid = [this](const QJsonObject& record) {
        if (!allStrings(record, {"book_contributor_detail_id", "book_contributor_id", "detail_type",
                                 "detail_title", "detail_description"})) {
            return false;
        }
        // Scans the contributors loaded before this, which is why load runs loadContributors
        // first; a detail that names an unknown contributor refuses the whole file.
        bool contributorKnown = false;
        for (const QJsonObject& contributor : m_contributors) {
            contributorKnown = contributorKnown ||
                               contributor.value(kContributorId) == record.value(kContributorId);
        }
        return isCanonicalDecimal(text(record, "book_contributor_detail_id")) &&
               record.value(QStringLiteral("is_active")).isBool() && contributorKnown;
    };
    return readRecords(m_context.config.dataDir, kDetailsFile, "book_contributor_detail_id", valid,
                       &m_contributorDetails, error);
}

// The data routes are authorised. The picture routes sit outside the API, with paths built from
// the folder constants, for example /storage/images/banners/{fileName}.
void MediaContributorRoutes::registerRoutes(Router& router) {
    router.addAuthorised(Router::Method::Get, QStringLiteral("/media/findByMediaType/{mediaType}"),
                         [this](const ApiRequest& request) { return mediaOfType(request); });
    router.addAuthorised(Router::Method::Get, QStringLiteral("/book-contributor/getAll"),
                         [this](const ApiRequest&) {
                             // Every contributor is returned as loaded, inactive ones included.
                             QJsonArray all;
                             for (const QJsonObject& contributor : m_contributors) {
                                 all.append(contributor);
                             }
                             return Reply::ok(all);
                         });
    router.addAuthorised(
        Router::Method::Get,
        QStringLiteral("/book-contributor-detail/findByBookContributorId/{bookContributorId}"),
        [this](const ApiRequest& request) { return contributorDetails(request); });
    router.addOutsideApi(
        Router::Method::Get, QLatin1Char('/') + kBannerFolder + QStringLiteral("/{fileName}"),
        [this](const ApiRequest& request) { return servePicture(m_bannerPictures, request); });
    router.addOutsideApi(
        Router::Method::Get,
        QLatin1Char('/') + kContributorPictureFolder + QStringLiteral("/{fileName}"),
        [this](const ApiRequest& request) { return servePicture(m_contributorPictures, request); });
}

// Exact, case-sensitive match on media_type. Active and deleted banners are returned alike, and no
// match still gives an empty list through Reply::ok.
Reply MediaContributorRoutes::mediaOfType(const ApiRequest& request) const {
    const QString type = request.parameter(QStringLiteral("mediaType"));
    QJsonArray found;
    for (const QJsonObject& media : m_media) {
        if (text(media, "media_type") == type) {
            found.append(media);
        }
    }
    return Reply::ok(found);
}

Reply MediaContributorRoutes::contributorDetails(const ApiRequest& request) const {
    const QString contributorId = request.parameter(QStringLiteral("bookContributorId"));
    QJsonArray found;
    for (const QJsonObject& detail : m_contributorDetails) {
        // Compared as text with the path parameter; the details of inactive contributors are
        // returned too.
        if (detail.value(kContributorId).toString() == contributorId) {
            found.append(detail);
        }
    }
    return Reply::ok(found);
}

Reply MediaContributorRoutes::servePicture(const PictureFolder& folder, const ApiRequest& request) {
    const std::optional<QByteArray> picture =
        folder.picture(request.parameter(QStringLiteral("fileName")));
    // A name the folder does not hold gets a 404 failure, and every file that is found goes out as
    // image/png.
    if (!picture) {
        return Reply::failure(404, QStringLiteral("Berkas tidak ditemukan."));
    }
    return Reply::content(QByteArrayLiteral("image/png"), *picture);
}

} // namespace velora::dev
