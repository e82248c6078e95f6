// The development service's account endpoints, spoken to by the client's own repositories over
// loopback HTTP: what they answer, whom they let in, and how they refuse bad input.
#include "core/errors/app_exception.h"
#include "core/network/api_client.h"
#include "core/network/transport_failure.h"
#include "data/repositories/auth_repository_impl.h"
#include "data/repositories/user_repository_impl.h"
#include "dev_service.h"
#include "support/await_task.h"
#include "support/reply_body_log.h"

#include "accounts/account_store.h"
#include "core/service_context.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;

namespace {

const QString kPassword = QStringLiteral("rahasia123");
const QString kStudent = QStringLiteral("mahasiswa@velora.id");
const QString kStudentPhone = QStringLiteral("6281234567890");
const QString kNoMajor = QStringLiteral("tanpajurusan@velora.id");
const QString kUnverified = QStringLiteral("belumverifikasi@velora.id");

// The status and "message" of a refused request.
struct Refusal {
    int status = 0;
    QString message;
};

} // namespace

class DevServiceUserTest : public QObject {
    Q_OBJECT

    std::unique_ptr<dev::DevService> m_service;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<AuthRepositoryImpl> m_auth;
    std::unique_ptr<UserRepositoryImpl> m_users;

    // Rebuilds the service and the objects that talk to it. The default empty path is passed to
    // setStateFile as it stands. Tests call this again to restart over the same state file.
    void startService(const QString& stateFile = {}) {
        // Teardown goes from the repositories to the client, the reverse of construction. Both
        // repositories were built over *m_client, so they must go before the client does.
        m_users.reset();
        m_auth.reset();
        m_client.reset();
        // Assigning the new service destroys the old one, which by now has no client left pointing
        // at it.
        m_service = std::make_unique<dev::DevService>();
        m_service->setStateFile(stateFile);
        // On failure, QVERIFY2 records the service's error text and returns from this helper only,
        // not from the calling test.
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        // The client needs the base URL and key of a service that is already running, so it is
        // built only after start() has succeeded.
        m_client = std::make_unique<ApiClient>(
            ApiClientOptions{m_service->baseUrl(), m_service->apiKey()});
        m_auth = std::make_unique<AuthRepositoryImpl>(*m_client);
        m_users = std::make_unique<UserRepositoryImpl>(*m_client);
    }

    // Signs in by e-mail and makes the session the client's bearer.
    UserModel signIn(const QString& email, const QString& password = kPassword) {
        // The device, platform and address arguments are fixed strings. Only the e-mail and
        // password vary between calls.
        UserModel user =
            awaitTask(m_auth->loginWithEmail(email, password, "PC-TEST", "Linux", "127.0.0.1"));
        // A login without a token sets an empty token. Later calls then go out with no usable
        // bearer, and the service refuses them.
        m_client->setToken(user.token.value_or(QString()));
        return user;
    }

    // Gives only whether a login succeeds. The client's token stays as it is, so a test can check
    // a password without changing the session it is using. Any AppException counts as refused.
    bool canSignIn(const QString& email, const QString& password) {
        try {
            awaitTask(m_auth->loginWithEmail(email, password, "PC-2", "Linux", "127.0.0.1"));
            return true;
        } catch (const AppException&) {
            return false;
        }
    }

    // Sends one request as the client would and gives the refusal; a success fails the test.
    Refusal refusalOf(ApiRequest request) {
        // Only TransportFailure is caught. Any other exception passes through to the test.
        try {
            awaitTask(m_client->send(std::move(request)));
        } catch (const TransportFailure& failure) {
            // A failure can carry no reply at all. The body is then a null value, and the message
            // reads as empty.
            const QJsonValue body = failure.reply() ? failure.reply()->body : QJsonValue();
            return {failure.statusCode(), body.toObject().value("message").toString()};
        }
        // A success reports status 200 and a placeholder message. It therefore fails every check
        // that expects a 4xx status.
        return {200, QStringLiteral("(accepted)")};
    }

    // Goes past the repositories' mapping, so a test sees exactly what the service sends,
    // including items the client would filter out.
    QJsonObject rawReply(const QString& path) {
        return awaitTask(m_client->get(path)).body.toObject();
    }

private slots:
    void initTestCase() { showReplyBodiesInLog(); }
    // Each test function gets a fresh service. Changed passwords, cleared hashes and stored
    // reports do not carry over into the next test.
    void init() { startService(); }
    // Same teardown order as startService, with the service itself going last.
    void cleanup() {
        m_users.reset();
        m_auth.reset();
        m_client.reset();
        m_service.reset();
    }

    // Seven routes, each tried once with no token and once with an unknown token, give fourteen
    // rows.
    void everyRouteNeedsAValidToken_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("token"); // "" = none
        const QList<std::pair<QByteArray, QString>> routes{{"GET", "/user-detail/findByUserId/1"},
                                                           {"GET", "/notification/getAll"},
                                                           {"GET", "/user/findById/1"},
                                                           {"GET", "/privacy/getAll"},
                                                           {"GET", "/term-condition/getAll"},
                                                           {"PUT", "/user/updatePassword/x"},
                                                           {"POST", "/bug-report/create"}};
        for (const auto& [method, path] : routes) {
            QTest::addRow("%s %s without token", method.constData(), qPrintable(path))
                << method << path << "";
            QTest::addRow("%s %s with unknown token", method.constData(), qPrintable(path))
                << method << path << "not-a-token";
        }
    }
    void everyRouteNeedsAValidToken() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, token);
        // An empty token leaves the client without one. init() built this client a moment ago and
        // never signed it in.
        if (!token.isEmpty()) {
            m_client->setToken(token);
        }
        // No query and no body: the token must be refused before the service looks at any input.
        ApiRequest request{method, path, {}, {}};
        // Both cases, no bearer and an unknown bearer, must give 401.
        QCOMPARE(refusalOf(request).status, 401);
    }

    void profileOfEachDemoUser_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("birthDate"); // "" = none
        QTest::newRow("student") << kStudent << "Siti Rahmawati"
                                 << "2003-04-17";
        QTest::newRow("without major") << kNoMajor << "Budi Santoso"
                                       << "2002-11-02";
        QTest::newRow("unverified") << kUnverified << "Dewi Lestari"
                                    << "";
    }
    void profileOfEachDemoUser() {
        QFETCH(QString, email);
        QFETCH(QString, fullName);
        QFETCH(QString, birthDate);
        const UserModel user = signIn(email);
        // ignoreMessage both hides the repository's debug line and makes the test fail if that
        // line is never logged.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("getUserDetail response"));
        const UserDetailModel detail = awaitTask(m_users->fetchUserDetail(user.userId));
        QCOMPARE(detail.userId, user.userId);
        QCOMPARE(detail.fullName, fullName);
        QVERIFY(!detail.userDetailUuid.isEmpty());
        // An absent birth date is compared as an empty string. This matches the "" used in the
        // data rows.
        QCOMPARE(detail.dateOfBirth ? detail.dateOfBirth->toString("yyyy-MM-dd") : QString(),
                 birthDate);
    }

    void registeredUserHasAProfile() {
        // The birth date falls on a leap day, so it only parses if the day is checked against its
        // year.
        awaitTask(m_auth->registerUser("baru@velora.id", kPassword, kPassword, "Rina Kusuma", "1",
                                       "2004-02-29", "Kampus Baru"));
        // Registration is not taken to sign the user in. The new account logs in with the same
        // password it was registered with.
        const UserModel user = signIn("baru@velora.id");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("getUserDetail response"));
        const UserDetailModel detail = awaitTask(m_users->fetchUserDetail(user.userId));
        QCOMPARE(detail.fullName, QStringLiteral("Rina Kusuma"));
        QCOMPARE(detail.institutionName, QStringLiteral("Kampus Baru"));
    }

    // A user reaches only its own account, whatever id or uuid the path names.
    void otherAccountsAreRefused_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        // Each row names an id or uuid that is not the signed-in user's, or no id at all.
        QTest::newRow("profile") << QByteArray("GET") << "/user-detail/findByUserId/2";
        QTest::newRow("password check") << QByteArray("GET") << "/user/findById/2";
        // An id no account holds gets the same 403 as another user's id, so the status does not
        // show whether the account exists.
        QTest::newRow("unknown user") << QByteArray("GET") << "/user/findById/999";
        QTest::newRow("empty id") << QByteArray("GET") << "/user-detail/findByUserId/";
    }
    void otherAccountsAreRefused() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        signIn(kStudent);
        const Refusal refusal = refusalOf(ApiRequest{method, path, {}, {}});
        QCOMPARE(refusal.status, 403);
        // A refusal must carry a message as well as its status.
        QVERIFY(!refusal.message.isEmpty());
    }

    void otherUsersPasswordAndReportsAreRefused() {
        signIn(kStudent);
        // Reads the other account straight from the service's store, with no HTTP involved, to
        // learn its uuid and id.
        const std::optional<dev::Account> other =
            m_service->context().accounts.findByEmail(kNoMajor);
        QVERIFY(other);
        try {
            // Asks for a reset, with no current password, on the other account's uuid.
            awaitTask(m_users->updatePasswordUser(other->userUuid, "baru12345", true, "baru12345",
                                                  std::nullopt));
            QFAIL("changing another user's password should fail");
        } catch (const AppException& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Anda hanya dapat mengganti password Anda sendiri."));
        }
        // The other account still signs in with its old password, so the refused change wrote
        // nothing.
        QVERIFY(canSignIn(kNoMajor, kPassword));

        UserBugReportModel report;
        report.userId = other->userId;
        report.reportText = QStringLiteral("Atas nama orang lain");
        report.feedbackStatus = UserBugReport::kPendingStatus;
        // A report in another user's name is refused even though the form is otherwise valid.
        QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(m_users->sendBugReport(report)));
    }

    void notificationsArePublishedOnesInOrder() {
        signIn(kStudent);
        const QList<NotificationModel> list = awaitTask(m_users->getNotifications());
        QStringList ids;
        for (const NotificationModel& n : list) {
            ids << n.notificationId;
            QVERIFY(n.isActive);
            QVERIFY(!n.deletedAt);
        }
        // Only ids 1 to 3 come back, in this order. Every one has passed the active and
        // not-deleted checks above.
        QCOMPARE(ids, (QStringList{"1", "2", "3"}));
        QVERIFY(list.first().isAnnouncement());
        QVERIFY(!list.at(1).isAnnouncement());
        QVERIFY(list.first().notificationBody.contains("<p>"));
        // The first body holds markup as it is, while the third holds it escaped. The client
        // passes both through unchanged.
        QVERIFY(list.at(2).notificationBody.contains("&lt;p&gt;"));
        // The timestamp is read as UTC.
        QCOMPARE(list.first().createdAt, QDateTime(QDate(2025, 3, 5), QTime(20, 0), Qt::UTC));
    }

    void privacyAndTermsKeepTheirInactiveVersions() {
        signIn(kStudent);
        const QList<PrivacyPolicyModel> privacy = awaitTask(m_users->getPrivacyText());
        // Of the two versions the service sends, the repository keeps one.
        QCOMPARE(privacy.size(), 1);
        QVERIFY(privacy.first().privacyText.startsWith("<p>"));
        const QList<TermAndConditionModel> terms = awaitTask(m_users->getTermAndConditionText());
        QCOMPARE(terms.size(), 1);
        QVERIFY(!terms.first().termText.isEmpty());
        QVERIFY(!terms.first().conditionText.isEmpty());
        // The client filters; the service sends every version.
        QCOMPARE(rawReply("/privacy/getAll").value("data").toArray().size(), 2);
        QCOMPARE(rawReply("/term-condition/getAll").value("data").toArray().size(), 2);
    }

    void passwordCheckNeverShowsTheHash() {
        const UserModel user = signIn(kStudent);
        const UserCheckPassModel check = awaitTask(m_users->getUserPass(user.userId));
        QCOMPARE(check.password, QStringLiteral("********"));
        const QByteArray raw = QJsonDocument(rawReply("/user/findById/" + user.userId)).toJson();
        // The raw reply must show neither a hash prefix nor the hash field name. On failure the
        // reply is printed.
        QVERIFY2(!raw.contains("pbkdf2"), raw.constData());
        QVERIFY(!raw.contains("password_hash"));

        // An account without a password answers an empty one.
        dev::Account account = *m_service->context().accounts.findById(user.userId);
        account.passwordHash.clear();
        m_service->context().accounts.update(account);
        // The same masked check now reports no password.
        QVERIFY(!awaitTask(m_users->getUserPass(user.userId)).hasPassword());
    }

    void passwordChangeChecksTheCurrentPassword_data() {
        // A reset skips the current-password check, so a wrong current password is ignored (the
        // last row).
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("current"); // "-" = none sent
        QTest::addColumn<QString>("failure"); // "" = accepted
        QTest::newRow("current password") << false << kPassword << "";
        QTest::newRow("wrong current password") << false << "salah123"
                                                << "Password lama salah.";
        QTest::newRow("no current password") << false << "-"
                                             << "Password lama wajib diisi.";
        QTest::newRow("reset without current password") << true << "-"
                                                        << "";
        QTest::newRow("reset ignores a wrong current password") << true << "salah123"
                                                                << "";
    }
    void passwordChangeChecksTheCurrentPassword() {
        QFETCH(bool, reset);
        QFETCH(QString, current);
        QFETCH(QString, failure);
        const UserModel user = signIn(kStudent);
        const QString newPassword = QStringLiteral("baru-rahasia");
        try {
            // Only an accepted change logs the success line. ignoreMessage would fail a refused
            // row if it were set there too.
            if (failure.isEmpty()) {
                QTest::ignoreMessage(QtDebugMsg, "✅ Password berhasil diupdate");
            }
            awaitTask(m_users->updatePasswordUser(
                user.userUuid, newPassword, reset, newPassword,
                current == "-" ? std::nullopt : std::optional<QString>(current)));
            // Reached on a refused row only if the service accepted the change, which fails the
            // test.
            QVERIFY2(failure.isEmpty(), "the change should be refused");
        } catch (const AppException& error) {
            QCOMPARE(error.message(), failure);
        }
        // Exactly one of the two passwords works afterwards: the new one if the change was
        // accepted, the old one if it was refused.
        QCOMPARE(canSignIn(kStudent, newPassword), failure.isEmpty());
        QCOMPARE(canSignIn(kStudent, kPassword), !failure.isEmpty());
    }

    // The forgotten-password road: a WhatsApp code signs in, and its token resets the password.
    void forgottenPasswordResetsWithTheCodeSession() {
        // lastOtpCode reads the code the service recorded for this number. The test therefore
        // needs no real message delivery.
        awaitTask(m_auth->sendOtpLoginWithWhatsApp(kStudentPhone, "PC-TEST", "Linux", "127.0.0.1"));
        const UserModel user = awaitTask(m_auth->verifyLoginWhatsapp(
            kStudentPhone, m_service->lastOtpCode(kStudentPhone), "PC-TEST", "Linux", "127.0.0.1"));
        // The session comes from the code login, not a password login.
        m_client->setToken(user.token.value_or(QString()));
        QTest::ignoreMessage(QtDebugMsg, "✅ Password berhasil diupdate");
        // A reset with no current password, which is allowed here because the reset flag is set.
        awaitTask(m_users->updatePasswordUser(user.userUuid, "lupa-lagi", true, "lupa-lagi",
                                              std::nullopt));
        QVERIFY(canSignIn(kStudent, "lupa-lagi"));
        QVERIFY(!canSignIn(kStudent, kPassword));
    }

    // Each row gives the HTTP method, how the body is sent, the body and the expected status.
    // Password rows use PUT and report rows use POST.
    void badInputIsRefusedWithAMessage_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("kind"); // "json", "form" or "text"
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");

        const QByteArray put = "PUT";
        const QByteArray post = "POST";
        QTest::newRow("password too short")
            << put << "json"
            << QByteArray(
                   R"({"password":"abc","password_confirmation":"abc","reset_password":true})")
            << 422;
        QTest::newRow("confirmation differs")
            << put << "json"
            << QByteArray(
                   R"({"password":"abcdef","password_confirmation":"abcdeg","reset_password":true})")
            << 422;
        QTest::newRow("reset flag as text")
            << put << "json"
            << QByteArray(
                   R"({"password":"abcdef","password_confirmation":"abcdef","reset_password":"true"})")
            << 422;
        QTest::newRow("no reset flag")
            << put << "json"
            << QByteArray(R"({"password":"abcdef","password_confirmation":"abcdef"})") << 422;
        QTest::newRow("numeric password")
            << put << "json"
            << QByteArray(
                   R"({"password":123456,"password_confirmation":"123456","reset_password":true})")
            << 422;
        // "text" rows still go out as JsonText. This body is not valid JSON, so it gets 400, not
        // 422.
        QTest::newRow("password body not JSON") << put << "text" << QByteArray("password=x") << 400;
        QTest::newRow("password body a list") << put << "json" << QByteArray("[1,2]") << 400;
        QTest::newRow("blank report") << post << "form" << QByteArray("   ") << 422;
        QTest::newRow("report status other than pending")
            << post << "form" << QByteArray("DONE") << 422;
        // A report sent as JSON instead of a form gets 415.
        QTest::newRow("report as JSON")
            << post << "json" << QByteArray(R"({"user_id":"1"})") << 415;
    }
    void badInputIsRefusedWithAMessage() {
        QFETCH(QByteArray, method);
        QFETCH(QString, kind);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const UserModel user = signIn(kStudent);
        ApiRequest request;
        request.method = method;
        // The PUT targets the user's own uuid. Any refusal therefore comes from the body, not from
        // ownership.
        if (method == "PUT") {
            request.path = "/user/updatePassword/" + user.userUuid;
        } else {
            request.path = QStringLiteral("/bug-report/create");
        }
        if (kind == "form") {
            // The body column is the report text, or the status when it is no blank text.
            const bool blank = body.trimmed().isEmpty();
            request.body = FormFields{
                {"user_id", user.userId},
                {"report_text", blank ? QString::fromUtf8(body) : QStringLiteral("Layar kosong")},
                {"feedback_status", blank ? QStringLiteral("PENDING") : QString::fromUtf8(body)}};
        } else {
            // Every non-form row goes out as raw JSON text, including the "text" kind.
            request.body = JsonText(body);
        }
        const Refusal refusal = refusalOf(request);
        QCOMPARE(refusal.status, status);
        QVERIFY(!refusal.message.isEmpty());
        // The old password still signs in, so no refused request changed it.
        QVERIFY(canSignIn(kStudent, kPassword));
    }

    void bugReportsAreStoredAndKept() {
        // The directory and its state file are removed when the test function returns.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString stateFile = folder.filePath("state.json");
        // Replaces the service init() started with one that keeps its state in the file.
        startService(stateFile);
        const UserModel user = signIn(kStudent);

        UserBugReportModel report;
        report.userId = user.userId;
        // The blanks around the text are dropped by the time the report is stored, as the next
        // comparisons show.
        report.reportText = QStringLiteral("  Halaman buku tidak bergeser  ");
        report.feedbackStatus = UserBugReport::kPendingStatus;
        const UserBugReportModel stored = awaitTask(m_users->sendBugReport(report));
        QCOMPARE(stored.userId, user.userId);
        QCOMPARE(stored.reportText, QStringLiteral("Halaman buku tidak bergeser"));
        QCOMPARE(stored.feedbackStatus, QStringLiteral("PENDING"));
        // No duplicate guard: a second press sends a second report.
        awaitTask(m_users->sendBugReport(report));

        // A restart over the same state file keeps both reports.
        startService(stateFile);
        QFile file(stateFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray reports =
            QJsonDocument::fromJson(file.readAll()).object().value("bug_reports").toArray();
        QCOMPARE(reports.size(), 2);
        // The second report gets id "2", and the first keeps the trimmed text.
        QCOMPARE(reports.at(1).toObject().value("bug_report_id").toString(), QStringLiteral("2"));
        QCOMPARE(reports.at(0).toObject().value("report_text").toString(),
                 QStringLiteral("Halaman buku tidak bergeser"));
    }
};

QTEST_MAIN(DevServiceUserTest)
#include "tst_devservice_user.moc"
