// Banner and contributor repositories against a scripted server on loopback.
#include "core/errors/app_exception.h"
#include "core/network/api_client.h"
#include "core/network/transport_failure.h"
#include "data/models/record_read_error.h"
#include "data/repositories/contributor_repository_impl.h"
#include "data/repositories/media_repository_impl.h"
#include "support/await_task.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velora;

namespace {

// Runs the banner and contributor repositories against a TestHttpServer on loopback and checks
// what they send and how they fail. Each test gets a fresh server from init, plus an ApiClient
// that carries an API key and a bearer token. It scripts replies by method and path, awaits a
// repository task, then inspects the recorded requests. Replies use the service envelope of data
// and message. Record-reading errors reach the caller as RecordReadError, media passes client
// failures through as TransportFailure, and contributor load failures arrive as AppException with
// a prefix for each call.
const QString kMediaPath = QStringLiteral("/api/media/findByMediaType/BANNER");
const QString kContributorsPath = QStringLiteral("/api/book-contributor/getAll");
// Detail requests append the contributor id as the last path segment, after this trailing slash.
const QString kDetailsPath =
    QStringLiteral("/api/book-contributor-detail/findByBookContributorId/");

QJsonObject bannerJson(const QString& id) {
    return QJsonObject{{"media_id", id},
                       {"media_title", "Banner " + id},
                       {"is_active", true},
                       {"created_at", "2025-01-01T00:00:00.000Z"},
                       {"updated_at", "2025-01-01T00:00:00.000Z"}};
}

QJsonObject contributorJson(const QString& id) {
    return QJsonObject{{"book_contributor_id", id}, {"full_name", "Nama " + id}};
}

QJsonObject detailJson(const QString& id) {
    return QJsonObject{{"book_contributor_detail_id", id}, {"book_contributor_id", "3"}};
}

// Wraps data the way the service does; the status defaults to 200, so only failure tests pass
// another code.
TestHttpReply envelope(const QJsonValue& data, int status = 200) {
    return TestHttpReply::json(status, QJsonObject{{"data", data}, {"message", "OK"}});
}

} // namespace

class MediaContributorRepositoriesTest : public QObject {
    Q_OBJECT

    TestHttpServer* m_server = nullptr;
    // Recreated by init for each test, and released by cleanup before the server it points at is
    // deleted.
    std::unique_ptr<ApiClient> m_client;

    QStringList mediaIds(const QList<MediaModel>& media) {
        QStringList ids;
        for (const MediaModel& banner : media) {
            ids << banner.mediaId;
        }
        return ids;
    }

private slots:
    // Every test uses a new server on its own port, so recorded requests and scripted replies
    // never carry over between tests.
    void init() {
        m_server = new TestHttpServer(this);
        QVERIFY(m_server->listen());
        m_client = std::make_unique<ApiClient>(
            ApiClientOptions{m_server->baseUrl() + "/api/", QStringLiteral("key-1")});
        m_client->setToken(QStringLiteral("token-1"));
    }
    void cleanup() {
        // The client is released first, while the server it targets still exists.
        m_client.reset();
        delete m_server;
        m_server = nullptr;
    }

    void mediaReadsData_data() {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("list in reply order")
            << QJsonValue(QJsonArray{bannerJson("3"), bannerJson("1"), bannerJson("2")})
            << QStringList{"3", "1", "2"};
        // A data object instead of an array is read as a list of one.
        QTest::newRow("single object is one banner")
            << QJsonValue(bannerJson("5")) << QStringList{"5"};
        QTest::newRow("empty list") << QJsonValue(QJsonArray()) << QStringList();
    }
    void mediaReadsData() {
        QFETCH(QJsonValue, data);
        QFETCH(QStringList, ids);
        m_server->on("GET", kMediaPath, envelope(data));
        MediaRepositoryImpl repository(*m_client);
        // Ids come back in reply order, with no sorting by id or index_number.
        QCOMPARE(mediaIds(awaitTask(repository.getMedia())), ids);

        QCOMPARE(m_server->requests().size(), 1);
        const RecordedRequest& request = m_server->requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, kMediaPath);
        // The banner type travels in the path, so neither a query string nor a body is sent.
        QVERIFY(request.query.isEmpty());
        QVERIFY(request.body.isEmpty());
        QCOMPARE(request.header("x-api-key"), QByteArray("key-1"));
        // Both the API key from the options and the token set on the client reach the server as
        // headers.
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer token-1"));
    }

    void unreadableRepliesFail_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("data");
        const QJsonObject noCreatedAt = [] {
            QJsonObject banner = bannerJson("1");
            banner.remove("created_at");
            return banner;
        }();
        // One bad banner fails the whole load rather than being skipped.
        QTest::newRow("banner without created_at fails the list")
            << kMediaPath << QJsonValue(QJsonArray{bannerJson("1"), noCreatedAt});
        QTest::newRow("banner data null") << kMediaPath << QJsonValue(QJsonValue::Null);
        QTest::newRow("banner data text") << kMediaPath << QJsonValue("none");
        QTest::newRow("banner list of numbers") << kMediaPath << QJsonValue(QJsonArray{1});
        QTest::newRow("contributor id as number")
            << kContributorsPath << QJsonValue(QJsonArray{QJsonObject{{"book_contributor_id", 3}}});
        QTest::newRow("contributor is_active as text")
            << kContributorsPath << QJsonValue(QJsonObject{{"is_active", "true"}});
        QTest::newRow("contributor data missing")
            << kContributorsPath << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("detail title as number")
            << kDetailsPath + "3" << QJsonValue(QJsonArray{QJsonObject{{"detail_title", 1}}});
    }
    void unreadableRepliesFail() {
        QFETCH(QString, path);
        QFETCH(QJsonValue, data);
        QJsonObject body{{"message", "OK"}};
        // An Undefined row means the reply carries no data key at all.
        if (!data.isUndefined()) {
            body.insert("data", data);
        }
        m_server->on("GET", path, TestHttpReply::json(200, body));
        // Both repositories are built every time; the path column chooses which call runs.
        MediaRepositoryImpl media(*m_client);
        ContributorRepositoryImpl contributors(*m_client);
        // Reading failures reach the caller as they are, without the contributor prefix.
        try {
            if (path == kMediaPath) {
                awaitTask(media.getMedia());
            } else if (path == kContributorsPath) {
                awaitTask(contributors.getContributors());
            } else {
                awaitTask(contributors.getContributorDetails("3"));
            }
            QFAIL("the reply was accepted");
        } catch (const RecordReadError& error) {
            // Any exception other than RecordReadError escapes this catch and fails the test, so a
            // wrapped error would not pass.
            QVERIFY(!error.message().startsWith("Failed to load"));
        }
    }

    void mediaPassesClientFailuresUnchanged() {
        // A 500 status makes the client fail with BadResponse, and the repository rethrows that
        // failure as it is.
        m_server->on("GET", kMediaPath, envelope(QJsonValue::Null, 500));
        MediaRepositoryImpl repository(*m_client);
        try {
            awaitTask(repository.getMedia());
            QFAIL("a 500 reply was accepted");
        } catch (const TransportFailure& failure) {
            QCOMPARE(failure.kind(), TransportFailureKind::BadResponse);
            QCOMPARE(failure.statusCode(), 500);
        }
    }

    void contributorsReadData() {
        m_server->on("GET", kContributorsPath,
                     envelope(QJsonArray{contributorJson("2"), contributorJson("1")}));
        // Detail data arrives here as a single object and is still read as a list of one.
        m_server->on("GET", kDetailsPath + "2", envelope(detailJson("9")));
        ContributorRepositoryImpl repository(*m_client);

        const QList<ContributorModel> contributors = awaitTask(repository.getContributors());
        QCOMPARE(contributors.size(), 2);
        QCOMPARE(contributors.at(0).bookContributorId, QStringLiteral("2"));
        QCOMPARE(contributors.at(1).fullName, QStringLiteral("Nama 1"));

        const QList<ContributorDetailModel> details =
            awaitTask(repository.getContributorDetails("2"));
        QCOMPARE(details.size(), 1);
        QCOMPARE(details.first().bookContributorDetailId, QStringLiteral("9"));
        // The second recorded request is the detail call; it carries the same token as the list
        // call.
        QCOMPARE(m_server->requests().at(1).header("Authorization"), QByteArray("Bearer token-1"));
    }

    void contributorFailuresCarryTheirPrefix_data() {
        QTest::addColumn<bool>("details");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("list") << false << "Gagal memuat kontributor: ";
        QTest::newRow("details") << true << "Gagal memuat detail kontributor: ";
    }
    void contributorFailuresCarryTheirPrefix() {
        QFETCH(bool, details);
        QFETCH(QString, prefix);
        // The fallback answers every path with 503, so list and detail calls fail the same way.
        m_server->setFallback(
            [](const RecordedRequest&) { return envelope(QJsonValue::Null, 503); });
        ContributorRepositoryImpl repository(*m_client);
        try {
            if (details) {
                awaitTask(repository.getContributorDetails("3"));
            } else {
                awaitTask(repository.getContributors());
            }
            QFAIL("a 503 reply was accepted");
        } catch (const AppException& error) {
            const QString text =
                prefix + QStringLiteral("Layanan sedang bermasalah. Coba lagi beberapa saat lagi.");
            // The message is the call's prefix followed by the text for a 503 status; textForm
            // puts Exception: in front of that message.
            QCOMPARE(error.message(), text);
            QCOMPARE(error.textForm(), "Exception: " + text);
        }
    }

    void connectionFailureCarriesClientMessage() {
        // Deleting the server closes its port, so the new client's request finds nothing
        // listening; cleanup then deletes a null pointer, which does nothing.
        const QString deadBase = m_server->baseUrl();
        delete m_server;
        m_server = nullptr;
        ApiClient client(ApiClientOptions{deadBase + "/api/", QStringLiteral("key-1")});
        ContributorRepositoryImpl repository(client);
        try {
            awaitTask(repository.getContributors());
            QFAIL("no server, yet the load succeeded");
        } catch (const AppException& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Gagal memuat kontributor: Tidak dapat terhubung ke layanan. "
                                    "Periksa koneksi internet Anda lalu coba lagi."));
        }
    }

    // The id must land in the path as one segment: characters that would start a new segment or a
    // query are percent-encoded.
    void detailIdIsOnePathSegment_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sentPath");
        QTest::newRow("plain id") << "42" << kDetailsPath + "42";
        QTest::newRow("uuid unchanged") << "a1b2-c3d4" << kDetailsPath + "a1b2-c3d4";
        // Worked case: 1/../x is sent as 1%2F..%2Fx, so the server sees one segment and no step up
        // a directory.
        QTest::newRow("slash stays inside the segment") << "1/../x" << kDetailsPath + "1%2F..%2Fx";
        QTest::newRow("query mark encoded") << "3?all=1" << kDetailsPath + "3%3Fall%3D1";
        // An empty id still sends a request, to the details path ending in its slash.
        QTest::newRow("empty id ends in a slash") << "" << kDetailsPath;
    }
    void detailIdIsOnePathSegment() {
        QFETCH(QString, id);
        QFETCH(QString, sentPath);
        // The fallback catches whatever path the encoded id produces; an empty data list reads as
        // no details.
        m_server->setFallback([](const RecordedRequest&) { return envelope(QJsonArray()); });
        ContributorRepositoryImpl repository(*m_client);
        QVERIFY(awaitTask(repository.getContributorDetails(id)).isEmpty());
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().path, sentPath);
        QVERIFY(m_server->requests().first().query.isEmpty());
    }

    void dotSegmentsAreRefusedBeforeSending() {
        ContributorRepositoryImpl repository(*m_client);
        // A bare .. id throws before any request is made, as the empty request log shows.
        QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(repository.getContributorDetails("..")));
        QVERIFY(m_server->requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(MediaContributorRepositoriesTest)
#include "tst_media_contributor_repositories.moc"
