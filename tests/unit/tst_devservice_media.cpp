// The development service's banners, contributors and their pictures, read by the client's own
// repositories over loopback HTTP.
#include "core/assets/storage_image_url.h"
#include "core/config/app_config.h"
#include "core/network/api_client.h"
#include "core/network/transport_failure.h"
#include "data/models/banner_image_url.h"
#include "data/repositories/auth_repository_impl.h"
#include "data/repositories/contributor_repository_impl.h"
#include "data/repositories/media_repository_impl.h"
#include "dev_service.h"
#include "presentation/providers/media_provider.h"
#include "support/await_task.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;

namespace {

// Status stays 0 and the other fields empty when the request fails or times out.
struct Fetched {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// A plain GET, as the image loader sends it (no API key, no token) unless headers are given.
Fetched fetch(const QString& url, const QList<std::pair<QByteArray, QByteArray>>& headers = {}) {
    // A new manager for each call, with no proxy, so loopback requests go straight to the service
    // and share no state between fetches.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request{QUrl(url)};
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    QNetworkReply* reply = manager.get(request);
    // On timeout the reply is aborted, so it finishes with an error and the result carries status
    // 0.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000)) {
        reply->abort();
    }
    Fetched result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.body = reply->readAll();
    delete reply;
    return result;
}

// Walks every file below from, recreating its relative path under to. Stops at the first failed
// mkpath or copy; QFile::copy will not overwrite an existing file, so to should start empty.
bool copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// Rewrites one record of a demo-data list.
bool editRecord(const QString& path, int index, const QString& key, const QJsonValue& value) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // A file that is not a JSON array yields an empty array here.
    QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    QJsonObject record = list.at(index).toObject();
    record.insert(key, value);
    list.replace(index, record);
    // Written back in the default indented form, replacing the old content; false if the reopen
    // fails or nothing is written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(list).toJson()) > 0;
}

} // namespace

// One service and one signed-in client are shared by every test, made once in initTestCase, unlike
// the HTTP tests.
class DevServiceMediaTest : public QObject {
    Q_OBJECT

    std::unique_ptr<dev::DevService> m_service;
    std::unique_ptr<ApiClient> m_client;

private slots:
    void initTestCase() {
        m_service = std::make_unique<dev::DevService>();
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        m_client = std::make_unique<ApiClient>(
            ApiClientOptions{m_service->baseUrl(), m_service->apiKey()});
        AuthRepositoryImpl auth(*m_client);
        // Signing in through AuthRepositoryImpl yields the token that setToken then attaches to
        // every later request made by the client.
        const UserModel user = awaitTask(auth.loginWithEmail("mahasiswa@velora.id", "rahasia123",
                                                             "PC-MEDIA", "Linux", "127.0.0.1"));
        QVERIFY(user.token.has_value());
        m_client->setToken(*user.token);
        AppConfig config;
        // The installed AppConfig points storageUrl at this service's storage; cleanupTestCase
        // installs a default AppConfig again.
        config.storageUrl = m_service->storageUrl();
        AppConfig::install(config);
    }
    void cleanupTestCase() {
        AppConfig::install(AppConfig());
        m_client.reset();
        m_service.reset();
    }

    void bannersHaveAFlashBannerAndReachablePictures() {
        MediaRepositoryImpl repository(*m_client);
        const QList<MediaModel> media = awaitTask(repository.getMedia());
        QVERIFY(media.size() >= 3);
        // Fewer active banners than banners means at least one is inactive.
        QVERIFY(MediaProvider::activeBanners(media).size() < media.size()); // one inactive
        const std::optional<MediaModel> flash = MediaProvider::flashBanner(media);
        QVERIFY(flash.has_value());

        for (const MediaModel& banner : media) {
            QCOMPARE(banner.mediaType, QStringLiteral("BANNER"));
            QVERIFY(banner.directUrl.startsWith("https://"));
            // Each banner's picture address must resolve and serve a PNG that decodes, not merely
            // exist.
            const std::optional<QString> address = bannerImageUrl(banner);
            QVERIFY(address.has_value());
            const Fetched picture = fetch(*address);
            QCOMPARE(picture.status, 200);
            QCOMPARE(picture.contentType, QByteArray("image/png"));
            QVERIFY2(!QImage::fromData(picture.body, "PNG").isNull(), qPrintable(*address));
        }
    }

    void otherMediaTypesAreEmptyLists() {
        const Fetched reply = fetch(m_service->baseUrl() + "media/findByMediaType/VIDEO",
                                    {{"x-api-key", m_service->apiKey().toUtf8()}});
        // With the key but no token the service answers 401.
        QCOMPARE(reply.status, 401); // without a token
        // With a token, through the client: an unknown type answers "data": [].
        ApiReply listed = awaitTask(m_client->get("/media/findByMediaType/VIDEO"));
        QCOMPARE(listed.body.toObject().value("data"), QJsonValue(QJsonArray()));
    }

    void contributorsFormBothTeamsWithDetailsAndPictures() {
        ContributorRepositoryImpl repository(*m_client);
        const QList<ContributorModel> contributors = awaitTask(repository.getContributors());
        QStringList teams;
        for (const ContributorModel& contributor : contributors) {
            // Lower-cased so the case of the type in the data does not matter; both teams must
            // appear among all contributors.
            teams << contributor.bookContributorType.toLower();
            const QList<ContributorDetailModel> details =
                awaitTask(repository.getContributorDetails(contributor.bookContributorId));
            QVERIFY2(!details.isEmpty(), qPrintable(contributor.fullName));
            for (const ContributorDetailModel& detail : details) {
                // Every detail must belong to the contributor it was requested for.
                QCOMPARE(detail.bookContributorId, contributor.bookContributorId);
            }
            const std::optional<QString> address =
                storageImageUrl(contributor.profilePicture, kContributorPictureFolder);
            QVERIFY(address.has_value());
            const Fetched picture = fetch(*address);
            QCOMPARE(picture.status, 200);
            QVERIFY(!QImage::fromData(picture.body, "PNG").isNull());
        }
        QVERIFY(teams.contains("lecturer"));
        QVERIFY(teams.contains("velora"));
    }

    void unknownContributorHasNoDetails() {
        ContributorRepositoryImpl repository(*m_client);
        QVERIFY(awaitTask(repository.getContributorDetails("999")).isEmpty());
        // A path-like id yields an empty list rather than the details of another contributor.
        QVERIFY(awaitTask(repository.getContributorDetails("1/../2")).isEmpty());
    }

    void readsNeedASignedInCaller_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("banners") << "media/findByMediaType/BANNER";
        QTest::newRow("contributors") << "book-contributor/getAll";
        QTest::newRow("details") << "book-contributor-detail/findByBookContributorId/1";
    }
    // Without a token and with an invalid one both give 401; a wrong key gives 403 even without a
    // token.
    void readsNeedASignedInCaller() {
        QFETCH(QString, path);
        const QByteArray key = m_service->apiKey().toUtf8();
        QCOMPARE(fetch(m_service->baseUrl() + path, {{"x-api-key", key}}).status, 401);
        QCOMPARE(fetch(m_service->baseUrl() + path,
                       {{"x-api-key", key}, {"Authorization", "Bearer not-a-token"}})
                     .status,
                 401);
        QCOMPARE(fetch(m_service->baseUrl() + path, {{"x-api-key", "wrong"}}).status, 403);
    }

    void picturesServeOnlyTheirOwnFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown picture") << "storage/images/banners/none.png";
        QTest::newRow("encoded parent folder") << "storage/images/banners/..%2F..%2Fmedia.json";
        QTest::newRow("encoded dots") << "storage/images/banners/%2e%2e";
        // The file may exist in the other picture folder, but each folder serves only its own
        // files.
        QTest::newRow("picture of the other folder") << "storage/images/banners/dosen_1.png";
        QTest::newRow("folder itself") << "storage/Contributors/ProfilePictures/";
        QTest::newRow("data file") << "storage/media.json";
    }
    void picturesServeOnlyTheirOwnFiles() {
        QFETCH(QString, path);
        // Every row must give 404, whether the file is missing, the path steps outside its folder,
        // names the folder itself or names a data file.
        QCOMPARE(fetch(m_service->storageUrl() + path).status, 404);
    }

    // Each row breaks one field of one record in a copy of the demo data.
    void brokenDemoDataStopsTheStart_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("banner picture missing")
            << "media.json" << 0 << "media_thumbnail" << QJsonValue("missing.png");
        QTest::newRow("banner id as number") << "media.json" << 1 << "media_id" << QJsonValue(2);
        QTest::newRow("banner without a time")
            << "media.json" << 0 << "created_at" << QJsonValue("soon");
        QTest::newRow("contributor id not canonical")
            << "contributors.json" << 0 << "book_contributor_id" << QJsonValue("007");
        QTest::newRow("contributor is_active as text")
            << "contributors.json" << 2 << "is_active" << QJsonValue("true");
        QTest::newRow("detail of nobody")
            << "contributor_details.json" << 0 << "book_contributor_id" << QJsonValue("77");
    }
    void brokenDemoDataStopsTheStart() {
        QFETCH(QString, file);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        // The copy lives in a temporary folder, so the shared service's data stays untouched.
        QTemporaryDir data;
        QVERIFY(copyFolder(m_service->dataDir(), data.path()));
        QVERIFY(editRecord(QDir(data.path()).filePath(file), index, key, value));
        // Declared after data, so it is destroyed before the temporary folder is removed.
        dev::DevService broken;
        broken.setDataDir(data.path());
        QVERIFY(!broken.start());
        // The error must name the broken file.
        QVERIFY2(broken.errorString().contains(file), qPrintable(broken.errorString()));
    }
};

QTEST_GUILESS_MAIN(DevServiceMediaTest)
#include "tst_devservice_media.moc"
