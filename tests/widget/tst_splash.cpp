/*
 * Drives the app's start through an AppHarness against a local TestHttpServer, which serves every
 * endpoint that config() builds. initTestCase registers canned replies for the major list and the
 * IP echo once. init clears the recorded requests and builds a fresh harness for each test, and
 * cleanup destroys it. Tests seed secure storage and the onboarding preference before start().
 * They then check the route the navigator settles on and the requests the server recorded, which
 * pathsRequested() flattens into "METHOD path" strings for counting.
 */
#include "core/assets/asset_images.h"
#include "core/storage/preferences.h"
#include "data/models/user_model.h"
#include "splash/splash_view.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/shell_stack.h"
#include "support/test_http_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <qcorotask.h>

using namespace velora;
using velora::test::AppHarness;

namespace {

// The single major returned by the stubbed list endpoint; its major_name is the value the first
// test compares against.
QJsonObject major() {
    return {{"major_id", "7"},      {"major_uuid", "m-7"},
            {"department_id", "1"}, {"major_name", "Informatika"},
            {"is_active", true},    {"department_name", "Teknik"}};
}

// Builds the user record written into secure storage. The routing rows vary only verified and
// majorId, and the fixed timestamps keep the serialised JSON the same across rows.
UserModel storedUser(bool verified, std::optional<QString> majorId) {
    UserModel user;
    user.userId = "42";
    user.userUuid = "uuid-42";
    user.email = "mahasiswa@velora.id";
    user.verifiedStatus = verified;
    user.createdAt = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    user.updatedAt = user.createdAt;
    user.majorId = std::move(majorId);
    return user;
}

} // namespace

class SplashTest : public QObject {
    Q_OBJECT

    TestHttpServer service;
    std::unique_ptr<AppHarness> harness;

    // Points the API, storage and IP echo URLs at the same loopback server, so every request the
    // app makes lands in service.requests(). It is called from init, after listen() in
    // initTestCase has bound the server.
    AppConfig config() const {
        AppConfig c;
        c.baseUrl = service.baseUrl() + "/api/";
        c.apiKey = "velora-test-key";
        c.storageUrl = service.baseUrl() + "/";
        c.ipEchoUrl = service.baseUrl() + "/ip";
        return c;
    }

    // Writes the token first and then the serialised user, awaiting each write so both values are
    // in storage before the test calls start().
    void storeSession(const UserModel& user) {
        awaitTask(harness->secureStore().write("auth_token", "token-abc"));
        awaitTask(
            harness->secureStore().write("user_data", QString::fromUtf8(user.toJson().toJson())));
    }

    // Joins method and path, so a GET of /ip becomes "GET /ip", the exact form that
    // QStringList::count matches in the tests below.
    QStringList pathsRequested() const {
        QStringList paths;
        for (const RecordedRequest& request : service.requests()) {
            paths << request.method + " " + request.path;
        }
        return paths;
    }

private Q_SLOTS:
    // listen() must succeed before on() and baseUrl() are used. The replies registered here stay
    // for every test; only the recorded requests are cleared per test.
    void initTestCase() {
        QVERIFY(service.listen());
        service.on("GET", "/api/major/list",
                   TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{major()}}}));
        service.on("GET", "/ip", TestHttpReply::raw(200, "127.0.0.1", "text/plain"));
    }

    // Clearing the requests before the harness is built keeps requests from earlier tests out of
    // the counts.
    void init() {
        service.clearRequests();
        harness = std::make_unique<AppHarness>(config());
    }

    void cleanup() { harness.reset(); }

    void everyStartLoadsTheMajorsAndTheAddress() {
        harness->start();
        QTRY_VERIFY(harness->auth().majors().size() == 1);
        QTRY_VERIFY(harness->auth().ipAddress().has_value());
        QCOMPARE(harness->auth().majors().first().majorName, QString("Informatika"));
        QCOMPARE(*harness->auth().ipAddress(), QString("127.0.0.1"));

        // Each flag takes its value from the last matching request, so it is true only if that
        // request carried, or lacked, the headers.
        bool majorsWithKey = false;
        bool echoWithoutKey = false;
        for (const RecordedRequest& request : service.requests()) {
            if (request.path == "/api/major/list") {
                majorsWithKey = request.header("x-api-key") == "velora-test-key";
            }
            if (request.path == "/ip") {
                echoWithoutKey =
                    !request.hasHeader("x-api-key") && !request.hasHeader("authorization");
            }
        }
        QVERIFY(majorsWithKey);
        QVERIFY(echoWithoutKey);

        // The log is cleared only in init, so after the restart each path must appear twice: once
        // for each start.
        harness->restart();
        QTRY_COMPARE(pathsRequested().count("GET /api/major/list"), 2);
        QTRY_COMPARE(pathsRequested().count("GET /ip"), 2);
    }

    // The session values 1 to 3 store a full user record that differs in verified and majorId, and
    // 4 stores only the token. Only onboarded rows set the preference, so the first row expects
    // onboarding even with a complete session.
    void routesOnceLoadsAndStoredSessionAreDone_data() {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<int>(
            "session"); // 0 none, 1 complete, 2 unverified, 3 no major, 4 token only
        QTest::addColumn<QString>("route");
        QTest::newRow("first start with a stored session") << false << 1 << "/onboarding";
        QTest::newRow("signed out") << true << 0 << "/auth";
        QTest::newRow("stored complete session") << true << 1 << "/main";
        QTest::newRow("stored unverified user") << true << 2 << "/auth";
        QTest::newRow("stored user without major") << true << 3 << "/auth";
        QTest::newRow("token without user record") << true << 4 << "/auth";
    }
    void routesOnceLoadsAndStoredSessionAreDone() {
        QFETCH(bool, onboarded);
        QFETCH(int, session);
        QFETCH(QString, route);
        if (onboarded) {
            Preferences::instance().setBool("isOnboarding", true);
        }
        // A token without a user record is expected to leave secure storage empty by the end, as
        // the check below verifies.
        if (session == 4) {
            awaitTask(harness->secureStore().write("auth_token", "token-abc"));
        } else if (session) {
            // Session 2 stores an unverified user with major "7", session 3 a verified user with
            // no major, and session 1 a verified user with major "7".
            storeSession(storedUser(session != 2,
                                    session == 3 ? std::nullopt : std::optional<QString>("7")));
        }
        harness->start();
        QTRY_COMPARE(harness->navigator().routeNames(), QStringList({route}));
        // Only the splash's own loads went out (and the tab shell's and home tab's): the stored
        // session is trusted as it is.
        for (const QString& path : pathsRequested()) {
            QVERIFY2(path == "GET /api/major/list" || path == "GET /ip" ||
                         test::isTabShellLoad(path),
                     qPrintable(path));
        }
        if (session == 4) {
            QVERIFY(harness->secureStore().values().isEmpty());
        }
    }

    // The timer starts before start(600), so the elapsed check proves the route changed no sooner
    // than 600 ms after the splash was shown.
    void theSplashStaysForItsWaitAfterTheLoads() {
        Preferences::instance().setBool("isOnboarding", true);
        QElapsedTimer shown;
        shown.start();
        harness->start(600);
        // The splash must already be the top page right after start(), before any route change.
        auto* splash = qobject_cast<SplashView*>(harness->top());
        QVERIFY(splash);
        QTRY_COMPARE(splash->logoOpacity(), 1.0);
        // Every image named by SplashView::precachedImages() must be in the AssetImages cache by
        // the time the logo is fully opaque.
        QVERIFY(splash->imagesPrecached());
        for (const QString& image : SplashView::precachedImages()) {
            QVERIFY2(AssetImages::isCached(image), qPrintable(image));
        }
        QTRY_COMPARE(harness->navigator().routeNames(), QStringList({"/auth"}));
        QVERIFY(shown.elapsed() >= 600);
    }

    void aSplashThatIsGoneOpensNothing() {
        Preferences::instance().setBool("isOnboarding", true);
        // No wait after the loads: once they have ended the splash decides on the next turn.
        harness->start(0);
        QTRY_VERIFY(qobject_cast<SplashView*>(harness->top()));
        // Replacing the top page before the splash has decided must leave that page as the only
        // route. waitClientQuiet lets pending work finish before the comparison.
        harness->navigator().pushReplacementNamed("/profile/term");
        QVERIFY(test::waitClientQuiet());
        QCOMPARE(harness->navigator().routeNames(), QStringList({"/profile/term"}));
    }
};

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"
