// Banner and contributor records, and the picture-address rules of banners and stored images.
#include "core/assets/storage_image_url.h"
#include "core/config/app_config.h"
#include "data/models/banner_image_url.h"
#include "data/models/contributor_detail_model.h"
#include "data/models/contributor_model.h"
#include "data/models/media_model.h"
#include "data/models/record_read_error.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velora;

namespace {

// Checks how banner, contributor and contributor-detail records are read from service JSON and
// written back, and how picture addresses are built. Each record test starts from a full service
// record made by the helpers here, then changes one key with withValue. This shows which gaps fall
// back to a default and which make fromJson throw RecordReadError. The write tests compare the key
// order from toJson with an expected list and read the result back to an equal record. The address
// tests pass names and storage addresses to storageImageUrl directly, and reach bannerImageUrl
// through an AppConfig installed for each row.
QJsonObject parse(const char* json) {
    // Input that is not valid JSON, or is not an object, yields an empty object. A typo in the
    // fixtures below therefore shows up as failing field checks rather than as a parse error.
    return QJsonDocument::fromJson(json).object();
}

QJsonObject serviceBanner() {
    // The escaped slashes in direct_url are plain JSON escapes, so the value read has ordinary
    // slashes. deleted_at is null here, so the unedited record has no deletion time.
    return parse(R"({"media_id":"2","created_by_id":"1","media_uuid":"b-uuid",
        "media_title":"FLASH_BANNER","media_description":"Promo","media_thumbnail":"flash.png",
        "media_source_url":"","media_type":"BANNER","media_format":"image/png",
        "direct_url":"https:\/\/example.com\/promo","index_number":2,"is_active":true,
        "created_at":"2025-01-10T08:00:00.000Z","updated_at":"2025-02-01T08:00:00.000Z",
        "deleted_at":null})");
}

QJsonObject serviceContributor() {
    // Ids are strings and is_active is a bool; the refusal rows below replace exactly one of these
    // with another JSON type.
    return parse(R"({"book_contributor_id":"3","major_id":"1","book_id":"7",
        "book_contributor_type":"Lecturer","book_contributor_role":"Dosen Basis Data",
        "full_name":"Siti Aminah","biography":"Bio","profile_picture":"siti.png",
        "is_active":true})");
}

QJsonObject serviceDetail() {
    // detail_description holds markup, which the detail test expects back character for character.
    return parse(R"({"book_contributor_detail_id":"5","book_contributor_id":"3",
        "detail_type":"Dosen tetap","detail_title":"S2 Ilmu Komputer",
        "detail_description":"<p>Ringkas</p>","is_active":false})");
}

// The object with `key` set to `value`, or removed when `value` is undefined.
QJsonObject withValue(QJsonObject object, const QString& key, const QJsonValue& value) {
    // Rows pass QJsonValue::Undefined to mean the key is absent from the record, as opposed to
    // Null, which keeps the key with a JSON null.
    if (value.isUndefined()) {
        object.remove(key);
    } else {
        object.insert(key, value);
    }
    return object;
}

QStringList keysOf(const OrderedJsonObject& object) {
    QStringList keys;
    // entries() keeps write order, unlike QJsonObject, whose keys come back sorted; the key-order
    // checks compare these lists.
    for (const auto& entry : object.entries()) {
        keys << entry.first;
    }
    return keys;
}

// Only the two fields that bannerImageUrl is tested on are set; everything else keeps Media's
// defaults.
Media bannerWith(const QString& sourceUrl, const QString& thumbnail) {
    Media banner;
    banner.mediaSourceUrl = sourceUrl;
    banner.mediaThumbnail = thumbnail;
    return banner;
}

} // namespace

class MediaContributorRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // The created_at text ends in Z and the expected value is in UTC, so the reader must honour
    // the zone rather than read local time.
    void bannerReadsServiceRecord() {
        const MediaModel banner = MediaModel::fromJson(serviceBanner());
        QCOMPARE(banner.mediaId, QStringLiteral("2"));
        QCOMPARE(banner.mediaTitle, QStringLiteral("FLASH_BANNER"));
        QCOMPARE(banner.mediaThumbnail, QStringLiteral("flash.png"));
        QCOMPARE(banner.directUrl, QStringLiteral("https://example.com/promo"));
        QCOMPARE(banner.indexNumber, 2);
        QVERIFY(banner.isActive);
        QCOMPARE(banner.createdAt, QDateTime(QDate(2025, 1, 10), QTime(8, 0), Qt::UTC));
        QVERIFY(!banner.deletedAt.has_value());
    }

    // Each row changes one key, and the test expects only that key to fall to its default while
    // the rest still match the fixture.
    void bannerDefaultsForMissingOrNull_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("title missing") << "media_title" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("title null") << "media_title" << QJsonValue(QJsonValue::Null);
        QTest::newRow("is_active missing") << "is_active" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("index_number null") << "index_number" << QJsonValue(QJsonValue::Null);
        // A deleted_at text that does not parse as a time is dropped to no value. The
        // broken-record rows show that a bad created_at or updated_at, or a numeric deleted_at,
        // throws instead.
        QTest::newRow("deleted_at not a time") << "deleted_at" << QJsonValue("kemarin");
    }
    void bannerDefaultsForMissingOrNull() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        const MediaModel banner = MediaModel::fromJson(withValue(serviceBanner(), key, value));
        // Worked rows: with the title missing, mediaTitle is an empty QString and indexNumber
        // stays 2. With index_number null, the title stays FLASH_BANNER and indexNumber reads 0.
        QCOMPARE(banner.mediaTitle, key == "media_title" ? QString() : QString("FLASH_BANNER"));
        // A missing is_active reads false; every other row keeps the fixture's true.
        QCOMPARE(banner.isActive, key != "is_active");
        QCOMPARE(banner.indexNumber, key == "index_number" ? 0 : 2);
        QVERIFY(!banner.deletedAt.has_value());
    }

    // Leading and trailing spaces and lower case survive reading, so no trimming or case folding
    // is applied to text fields.
    void bannerTextIsKeptAsSent() {
        const MediaModel banner = MediaModel::fromJson(
            withValue(serviceBanner(), "media_title", QJsonValue("  flash_banner ")));
        QCOMPARE(banner.mediaTitle, QStringLiteral("  flash_banner "));
    }

    // Wrong JSON types throw even where a missing or null value would default: a numeric id or
    // thumbnail, a text or fractional index_number, or a non-bool is_active. created_at and
    // updated_at must be present, non-null and parsable.
    void bannerRefusesBrokenRecords_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("numeric media_id") << "media_id" << QJsonValue(2);
        QTest::newRow("numeric thumbnail") << "media_thumbnail" << QJsonValue(1);
        QTest::newRow("index_number as text") << "index_number" << QJsonValue("2");
        // 2.5 is a JSON number just as 2 is, yet it is refused, so index_number must be whole, not
        // merely numeric.
        QTest::newRow("index_number with a fraction") << "index_number" << QJsonValue(2.5);
        QTest::newRow("is_active as text") << "is_active" << QJsonValue("true");
        QTest::newRow("is_active as number") << "is_active" << QJsonValue(1);
        QTest::newRow("created_at missing") << "created_at" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("created_at null") << "created_at" << QJsonValue(QJsonValue::Null);
        QTest::newRow("updated_at not a time") << "updated_at" << QJsonValue("gestern");
        QTest::newRow("deleted_at as number") << "deleted_at" << QJsonValue(5);
    }
    void bannerRefusesBrokenRecords() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QVERIFY_THROWS_EXCEPTION(RecordReadError,
                                 MediaModel::fromJson(withValue(serviceBanner(), key, value)));
    }

    // deleted_at is given a time first, so that the key-order check covers a written deletion
    // time; the reset at the end covers the null case.
    void bannerWritesItsKeysInOrderAndReadsBack() {
        MediaModel banner = MediaModel::fromJson(
            withValue(serviceBanner(), "deleted_at", QJsonValue("2025-03-01T00:00:00.000Z")));
        const OrderedJsonObject json = banner.toJson();
        QCOMPARE(keysOf(json),
                 QStringList({"media_id", "created_by_id", "media_uuid", "media_title",
                              "media_description", "media_thumbnail", "media_source_url",
                              "media_type", "media_format", "direct_url", "index_number",
                              "is_active", "created_at", "updated_at", "deleted_at"}));
        // The written object, read back, must equal the original, which needs the model's equality
        // operator and a written time format that fromJson accepts.
        QCOMPARE(MediaModel::fromJson(json.toObject()), banner);
        // index_number is written as a JSON number, since a text value would be refused when read
        // back.
        QCOMPARE(json.toObject().value("index_number"), QJsonValue(2));

        banner.deletedAt.reset();
        // With no deletion time, the key is still written and holds null; a missing key would give
        // Undefined, which is not null.
        QVERIFY(banner.toJson().toObject().value("deleted_at").isNull());
    }

    void contributorReadsServiceRecord() {
        const ContributorModel contributor = ContributorModel::fromJson(serviceContributor());
        QCOMPARE(contributor.bookContributorId, QStringLiteral("3"));
        QCOMPARE(contributor.bookContributorType, QStringLiteral("Lecturer"));
        QCOMPARE(contributor.fullName, QStringLiteral("Siti Aminah"));
        QCOMPARE(contributor.profilePicture, QStringLiteral("siti.png"));
        QVERIFY(contributor.isActive);
        // The round trip is checked first, then the written key order, which follows the service
        // layout rather than alphabetical order.
        QCOMPARE(ContributorModel::fromJson(contributor.toJson().toObject()), contributor);
        QCOMPARE(keysOf(contributor.toJson()),
                 QStringList({"book_contributor_id", "major_id", "book_id", "book_contributor_type",
                              "book_contributor_role", "full_name", "biography", "profile_picture",
                              "is_active"}));
    }

    // The fails column splits the rows into refusals, which must throw, and defaults, which must
    // read.
    void contributorDefaultsAndRefusals_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("fails");
        QTest::newRow("full_name missing gives empty name")
            << "full_name" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("full_name null gives empty name")
            << "full_name" << QJsonValue(QJsonValue::Null) << false;
        // A contributor with no is_active reads false, the same default that banners use.
        QTest::newRow("is_active missing reads false")
            << "is_active" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("numeric id fails") << "book_contributor_id" << QJsonValue(3) << true;
        QTest::newRow("is_active as text fails") << "is_active" << QJsonValue("true") << true;
        QTest::newRow("picture as object fails")
            << "profile_picture" << QJsonValue(QJsonObject()) << true;
    }
    void contributorDefaultsAndRefusals() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, fails);
        const QJsonObject json = withValue(serviceContributor(), key, value);
        // Refusing rows return straight after the throw check, so the field checks below run only
        // for rows that read.
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(RecordReadError, ContributorModel::fromJson(json));
            return;
        }
        const ContributorModel contributor = ContributorModel::fromJson(json);
        // A missing or null full_name gives an empty string, not an error.
        QCOMPARE(contributor.fullName, key == "full_name" ? QString() : QString("Siti Aminah"));
        QCOMPARE(contributor.isActive, key != "is_active");
    }

    void detailReadsAndRefuses() {
        const ContributorDetailModel detail = ContributorDetailModel::fromJson(serviceDetail());
        QCOMPARE(detail.bookContributorDetailId, QStringLiteral("5"));
        QCOMPARE(detail.detailDescription, QStringLiteral("<p>Ringkas</p>"));
        QVERIFY(!detail.isActive);
        QCOMPARE(ContributorDetailModel::fromJson(detail.toJson().toObject()), detail);
        QCOMPARE(keysOf(detail.toJson()),
                 QStringList({"book_contributor_detail_id", "book_contributor_id", "detail_type",
                              "detail_title", "detail_description", "is_active"}));
        // An empty object reads as a default-constructed detail, so every detail field is
        // optional; only a wrong type, such as a numeric title, throws.
        QCOMPARE(ContributorDetailModel::fromJson({}), ContributorDetailModel());
        QVERIFY_THROWS_EXCEPTION(RecordReadError, ContributorDetailModel::fromJson(withValue(
                                                      serviceDetail(), "detail_title", 7)));
    }

    // Rows cover each rule of storageImageUrl. A name is appended to the storage address and the
    // banner folder, unless it contains the cloud-storage address anywhere, in which case it is
    // returned as is. An empty name, or an ordinary name with no storage address, gives no value.
    void storageImageAddress_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("storageUrl");
        QTest::addColumn<QString>("expected"); // "<none>": no address
        const QString storage = QStringLiteral("http://127.0.0.1:8787/");
        QTest::newRow("stored name")
            << "a.png" << storage << "http://127.0.0.1:8787/storage/images/banners/a.png";
        // No slash is inserted between the storage address and the folder, so a base without a
        // trailing slash runs straight into the folder text.
        QTest::newRow("joined without a separator") << "a.png"
                                                    << "http://h"
                                                    << "http://hstorage/images/banners/a.png";
        QTest::newRow("cloud-storage address unchanged")
            << kCloudStorageAddress + "v0/b/x.png" << storage
            << kCloudStorageAddress + "v0/b/x.png";
        // The cloud-storage check tests for containment, not a prefix: text before and after it
        // does not stop the name from being returned unchanged.
        QTest::newRow("cloud-storage address inside the name")
            << "x" + kCloudStorageAddress + "y" << storage << "x" + kCloudStorageAddress + "y";
        // A full address on another host is not recognised and is joined like a file name, so it
        // ends up after the folder path.
        QTest::newRow("other full address still joined")
            << "https://example.com/a.png" << storage
            << "http://127.0.0.1:8787/storage/images/banners/https://example.com/a.png";
        QTest::newRow("empty name requests nothing") << "" << storage << "<none>";
        QTest::newRow("no storage address configured") << "a.png"
                                                       << ""
                                                       << "<none>";
        // A cloud name needs no storage address: it is returned even when the configured address
        // is empty.
        QTest::newRow("cloud name without storage address") << kCloudStorageAddress + "x.png"
                                                            << "" << kCloudStorageAddress + "x.png";
    }
    void storageImageAddress() {
        QFETCH(QString, name);
        QFETCH(QString, storageUrl);
        QFETCH(QString, expected);
        const std::optional<QString> address =
            storageImageUrl(name, kBannerImageFolder, storageUrl);
        QCOMPARE(address.value_or(QStringLiteral("<none>")), expected);
    }

    // bannerImageUrl uses mediaSourceUrl when it starts with lower-case http or https. Otherwise
    // it builds the address from mediaThumbnail through the configured storage address and the
    // banner folder.
    void bannerImageAddress_data() {
        QTest::addColumn<QString>("sourceUrl");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QString>("expected");
        QTest::newRow("http source used unchanged") << "http://cdn.example.com/b.png"
                                                    << "t.png"
                                                    << "http://cdn.example.com/b.png";
        // With a usable source, the thumbnail is not consulted, even when it is empty.
        QTest::newRow("https source used unchanged") << "https://cdn.example.com/b.png"
                                                     << ""
                                                     << "https://cdn.example.com/b.png";
        // The scheme check is case-sensitive: an upper-case scheme makes the source count as no
        // address, so the thumbnail is used instead.
        QTest::newRow("capital HTTP is no address") << "HTTPS://cdn.example.com/b.png"
                                                    << "t.png"
                                                    << "http://store/storage/images/banners/t.png";
        QTest::newRow("empty source uses the thumbnail")
            << ""
            << "t.png"
            << "http://store/storage/images/banners/t.png";
        QTest::newRow("neither gives no address") << ""
                                                  << ""
                                                  << "<none>";
        QTest::newRow("cloud thumbnail unchanged")
            << "" << kCloudStorageAddress + "t.png" << kCloudStorageAddress + "t.png";
    }
    void bannerImageAddress() {
        QFETCH(QString, sourceUrl);
        QFETCH(QString, thumbnail);
        QFETCH(QString, expected);
        AppConfig config;
        config.storageUrl = QStringLiteral("http://store/");
        // bannerImageUrl takes its storage address from the installed AppConfig, so one is
        // installed for each row, and a default config is installed after the check.
        AppConfig::install(config);
        QCOMPARE(bannerImageUrl(bannerWith(sourceUrl, thumbnail)).value_or("<none>"), expected);
        AppConfig::install(AppConfig());
    }

    void contributorPictureFolder() {
        // Contributor pictures use their own folder with the same joining rule as banners.
        QCOMPARE(storageImageUrl("p.png", kContributorPictureFolder, "http://s/").value_or(""),
                 QStringLiteral("http://s/storage/Contributors/ProfilePictures/p.png"));
    }
};

QTEST_GUILESS_MAIN(MediaContributorRecordsTest)
#include "tst_media_contributor_records.moc"
