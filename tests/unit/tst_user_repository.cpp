// The user repository against a scripted HTTP server on loopback: paths, bodies, status rules,
// reading of the replies and the failure texts.
#include "core/network/api_client.h"
#include "core/network/transport_failure.h"
#include "data/models/record_read_error.h"
#include "data/repositories/user_repository_impl.h"
#include "support/await_task.h"
#include "support/reply_body_log.h"
#include "support/request_body_parts.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace velora;
using velora::test::jsonKeysInTextOrder;
using velora::test::multipartFieldsOf;

namespace {

using Call = std::function<QCoro::Task<>(UserRepository&)>;

// Yields an empty object when the bytes are not a JSON object, so two unreadable bodies compare
// equal; the tests below compare only bodies they expect to hold an object.
QJsonObject parse(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// Wraps a payload the way every scripted reply here is shaped: the payload under "data" and a
// fixed "message" of "OK".
QJsonObject envelope(const QJsonValue& data) {
    return QJsonObject{{"data", data}, {"message", "OK"}};
}

// Ids are JSON strings, not numbers, and there is no profile picture member, which
// userDetailLogsReplyAndReadsObject relies on when it expects an empty profilePicture.
QJsonObject detailJson() {
    return QJsonObject{{"user_detail_id", "5"},
                       {"user_id", "42"},
                       {"user_detail_uuid", "d-uuid"},
                       {"full_name", "Siti"},
                       {"created_at", "2025-01-06T08:00:00.000Z"},
                       {"updated_at", "2025-01-06T08:00:00.000Z"}};
}

// The id is the only part that varies, so the order of ids in a read list shows the order of the
// records, e.g. "3,1,2".
QJsonObject notificationJson(const QString& id) {
    return QJsonObject{{"notification_id", id},
                       {"notification_title", "News"},
                       {"created_at", "2025-03-05T10:00:00.000Z"},
                       {"updated_at", "2025-03-05T10:00:00.000Z"}};
}

// `active` is any JSON value, so rows can feed true, 1, "1" or false and check which ones the
// repository counts as active.
QJsonObject privacyJson(const QString& text, const QJsonValue& active) {
    return QJsonObject{{"privacy_text", text}, {"is_active", active}};
}

QJsonObject termsJson(const QString& text, const QJsonValue& active) {
    // The condition text is the term text plus "!", so the two fields can be told apart.
    return QJsonObject{{"term_text", text}, {"condition_text", text + "!"}, {"is_active", active}};
}

// Matches bugReport(): the same user id, text and status that the repository sends.
QJsonObject bugJson(const QString& text) {
    return QJsonObject{{"user_id", "42"}, {"report_text", text}, {"feedback_status", "PENDING"}};
}

// The report sent by U7; its three fields are the multipart fields that `requests` expects, in the
// same order.
UserBugReportModel bugReport() {
    UserBugReportModel report;
    report.userId = QStringLiteral("42");
    report.reportText = QStringLiteral("Tombol hilang");
    report.feedbackStatus = UserBugReport::kPendingStatus;
    return report;
}

// Each operation with fixed arguments, as a task without result.
Call operation(const QString& name) {
    // Every name other than U1 to U6 falls through to the bug report, so "U7", or any typo, runs
    // sendBugReport; the result of each call is discarded.
    if (name == "U1") {
        return [](UserRepository& r) -> QCoro::Task<> { co_await r.fetchUserDetail("42"); };
    }
    if (name == "U2") {
        return [](UserRepository& r) -> QCoro::Task<> { co_await r.getNotifications(); };
    }
    if (name == "U3") {
        return [](UserRepository& r) -> QCoro::Task<> { co_await r.getUserPass("42"); };
    }
    if (name == "U4") {
        return [](UserRepository& r) -> QCoro::Task<> { co_await r.getPrivacyText(); };
    }
    if (name == "U5") {
        return [](UserRepository& r) -> QCoro::Task<> { co_await r.getTermAndConditionText(); };
    }
    if (name == "U6") {
        return [](UserRepository& r) -> QCoro::Task<> {
            // An empty optional for the current password, and matching new and confirmation
            // passwords, so the call passes the local check and reaches the server.
            co_await r.updatePasswordUser("u-uuid", "baru123", true, "baru123", std::nullopt);
        };
    }
    return [](UserRepository& r) -> QCoro::Task<> { co_await r.sendBugReport(bugReport()); };
}

// The method and path each operation must use; answer() registers replies under it and `requests`
// checks the recorded request against the same pair, so a route changed here changes both sides.
const QHash<QString, std::pair<QByteArray, QString>> routes{
    {"U1", {"GET", "/api/user-detail/findByUserId/42"}},
    {"U2", {"GET", "/api/notification/getAll"}},
    {"U3", {"GET", "/api/user/findById/42"}},
    {"U4", {"GET", "/api/privacy/getAll"}},
    {"U5", {"GET", "/api/term-condition/getAll"}},
    {"U6", {"PUT", "/api/user/updatePassword/u-uuid"}},
    {"U7", {"POST", "/api/bug-report/create"}},
};

// A reply each operation can read.
QJsonObject successFor(const QString& op) {
    // A 200 reply body that each operation reads without error; U6 gets a null payload because the
    // test only looks at its status.
    if (op == "U1") {
        return envelope(detailJson());
    }
    if (op == "U2") {
        return envelope(QJsonArray{notificationJson("1")});
    }
    if (op == "U3") {
        return envelope(QJsonObject{{"user_id", "42"}, {"password", "********"}});
    }
    if (op == "U4") {
        return envelope(QJsonArray{privacyJson("P", true)});
    }
    if (op == "U5") {
        return envelope(QJsonArray{termsJson("T", true)});
    }
    if (op == "U6") {
        return envelope(QJsonValue::Null);
    }
    return envelope(bugJson("Tombol hilang"));
}

} // namespace

// Each test function gets a fresh server, client and repository from init(), and cleanup() tears
// them down, so no request or route carries over between rows.
class UserRepositoryTest : public QObject {
    Q_OBJECT

    TestHttpServer* m_server = nullptr;
    // The repository holds a reference to this client, so the client must outlive it; cleanup()
    // resets them in that order.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<UserRepositoryImpl> m_repository;

    // Registers the reply at the route listed for `op`; an unknown op would get an empty method
    // and path from QHash::value.
    void answer(const QString& op, TestHttpReply reply) {
        const auto& [method, path] = routes.value(op);
        m_server->on(method, path, std::move(reply));
    }

    // Checks that exactly one request reached the server and returns it.
    const RecordedRequest& onlyRequest() {
        // QCOMPARE returns from the enclosing function on failure, which a function returning a
        // reference cannot do, so it runs inside a lambda that returns void; the failure is still
        // recorded.
        [&] { QCOMPARE(m_server->requests().size(), 1); }();
        return m_server->requests().first();
    }

private slots:
    // Runs once, before the first test function.
    void initTestCase() { showReplyBodiesInLog(); }
    void init() {
        // Parented to the test object, but deleted explicitly in cleanup() so each test function
        // starts with an empty request log and a new port.
        m_server = new TestHttpServer(this);
        QVERIFY(m_server->listen());
        // The base URL ends in "/api/", so every route in `routes` starts with "/api/"; "key-1" is
        // checked as the x-api-key header.
        m_client = std::make_unique<ApiClient>(
            ApiClientOptions{m_server->baseUrl() + "/api/", QStringLiteral("key-1")});
        m_repository = std::make_unique<UserRepositoryImpl>(*m_client);
    }
    void cleanup() {
        // The repository goes first, then the client it refers to, then the server; cleanup() may
        // run twice for one test, so pointers are nulled and reset.
        m_repository.reset();
        m_client.reset();
        delete m_server;
        m_server = nullptr;
    }

    void requests_data() {
        QTest::addColumn<QString>("op");
        QTest::newRow("U1") << "U1";
        QTest::newRow("U2") << "U2";
        QTest::newRow("U3") << "U3";
        QTest::newRow("U4") << "U4";
        QTest::newRow("U5") << "U5";
        QTest::newRow("U6") << "U6";
        QTest::newRow("U7") << "U7";
    }
    // One row per operation: each sends exactly one request with the listed method, path and api
    // key.
    void requests() {
        QFETCH(QString, op);
        // A readable reply is scripted, so a failure here points at the request, not at reading
        // the reply.
        answer(op, TestHttpReply::json(200, successFor(op)));
        awaitTask(operation(op)(*m_repository));
        const RecordedRequest& request = onlyRequest();
        QCOMPARE(request.method, routes.value(op).first);
        QCOMPARE(request.path, routes.value(op).second);
        QCOMPARE(request.header("x-api-key"), QByteArray("key-1"));
        // Only the bug report carries form fields; multipartFieldsOf yields (name, value) pairs,
        // so field order is compared too.
        if (op == "U7") {
            QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
            const QList<std::pair<QString, QString>> expected{{"user_id", "42"},
                                                              {"report_text", "Tombol hilang"},
                                                              {"feedback_status", "PENDING"}};
            QCOMPARE(multipartFieldsOf(request.body), expected);
        } else if (op != "U6") {
            QVERIFY2(request.body.isEmpty(), request.body.constData());
        }
    }

    // Ids holding "/", "?" or a space must be percent-encoded into a single path segment, so they
    // cannot reach another route or add a query.
    void idsGoOutAsOneSegment_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        // The slash case is an id that, if left unencoded, would climb to another route; encoded,
        // it stays under findByUserId.
        QTest::newRow("detail, slash")
            << "U1"
            << "1/../../auth/logout"
            << "/api/user-detail/findByUserId/1%2F..%2F..%2Fauth%2Flogout";
        QTest::newRow("password check, query") << "U3"
                                               << "42?x=1"
                                               << "/api/user/findById/42%3Fx%3D1";
        QTest::newRow("password change, space") << "U6"
                                                << "u uuid"
                                                << "/api/user/updatePassword/u%20uuid";
    }
    // The reply is registered at the encoded path itself, so a request sent to any other path
    // would not match this route.
    void idsGoOutAsOneSegment() {
        QFETCH(QString, op);
        QFETCH(QString, id);
        QFETCH(QString, path);
        // Uses m_server->on directly instead of answer(), because the path comes from the row and
        // not from `routes`.
        m_server->on(routes.value(op).first, path, TestHttpReply::json(200, successFor(op)));
        if (op == "U1") {
            awaitTask(m_repository->fetchUserDetail(id));
        } else if (op == "U3") {
            awaitTask(m_repository->getUserPass(id));
        } else {
            // `{}` is an empty optional, i.e. no current password, as in operation("U6").
            awaitTask(m_repository->updatePasswordUser(id, "baru123", true, "baru123", {}));
        }
        QCOMPARE(onlyRequest().path, path);
    }

    // The JSON body of a password change: current_password appears only when one is given, and
    // comes first.
    void passwordBody_data() {
        QTest::addColumn<bool>("reset");
        // An empty string becomes std::nullopt at the call below.
        QTest::addColumn<QString>("current"); // "" = none given
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("reset without current password")
            << true << ""
            << QByteArray(R"({"password":"baru123","password_confirmation":"baru123",)"
                          R"("reset_password":true})");
        QTest::newRow("change with current password")
            << false << "lama123"
            << QByteArray(R"({"current_password":"lama123","password":"baru123",)"
                          R"("password_confirmation":"baru123","reset_password":false})");
    }
    void passwordBody() {
        QFETCH(bool, reset);
        QFETCH(QString, current);
        QFETCH(QByteArray, body);
        answer("U6", TestHttpReply::json(200, successFor("U6")));
        // The repository logs this debug line on success; the test fails if the line is not
        // emitted.
        QTest::ignoreMessage(QtDebugMsg, "✅ Password berhasil diupdate");
        awaitTask(m_repository->updatePasswordUser(
            "u-uuid", "baru123", reset, "baru123",
            current.isEmpty() ? std::nullopt : std::optional<QString>(current)));
        const RecordedRequest& request = onlyRequest();
        QVERIFY(request.header("Content-Type").startsWith("application/json"));
        // Comparing parsed objects checks keys and values but not order, since QJsonObject sorts
        // its keys.
        QCOMPARE(parse(request.body), parse(body));
        // Adds the order check that parsing loses, e.g. current_password must come before password
        // in the raw text.
        QCOMPARE(jsonKeysInTextOrder(request.body), jsonKeysInTextOrder(body));
    }

    // New password "baru124" against confirmation "baru123": the mismatch is rejected before any
    // request, so the server log stays empty.
    void passwordMismatchSendsNothing() {
        answer("U6", TestHttpReply::json(200, successFor("U6")));
        try {
            awaitTask(m_repository->updatePasswordUser("u-uuid", "baru124", false, "baru123",
                                                       QStringLiteral("lama123")));
            QFAIL("the operation should fail");
        } catch (const AppException& error) {
            // textForm() is the message prefixed with "Exception: ".
            QCOMPARE(error.textForm(),
                     QStringLiteral("Exception: Password baru dan konfirmasi tidak cocok"));
        }
        QVERIFY(m_server->requests().isEmpty());
    }

    void userDetailLogsReplyAndReadsObject() {
        // The user detail reply is written to the debug log with the name masked, and then read as
        // one object.
        answer("U1", TestHttpReply::json(200, envelope(detailJson())));
        // The body goes to the body log with the name masked.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral(
                                 "^\\[UserRepository\\] getUserDetail response: \\{.*\\*\\*\\*")));
        // The regular expression requires the log prefix, a JSON object and a run of "***" where
        // the masked name stands.
        const UserDetailModel detail = awaitTask(m_repository->fetchUserDetail("42"));
        QCOMPARE(detail.userDetailId, QStringLiteral("5"));
        // detailJson() has no picture member, so the field stays a null QString.
        QCOMPARE(detail.profilePicture, QString());
    }

    // How each operation reads the "data" member: object or list, order, filtering by is_active,
    // and which shapes throw RecordReadError.
    void replyShapes_data() {
        QTest::addColumn<QString>("op");
        // QJsonValue::Undefined cannot be stored in a QJsonObject, so replyShapes leaves the
        // member out instead.
        QTest::addColumn<QJsonValue>("data"); // undefined: no "data" member
        QTest::addColumn<QString>("result");  // texts of the records read, or "fails"

        // A notification without created_at, built in an immediately called lambda, to show that
        // one bad record fails the whole list.
        const QJsonObject noCreated = [] {
            QJsonObject n = notificationJson("2");
            n.remove("created_at");
            return n;
        }();
        QTest::newRow("U1 list fails") << "U1" << QJsonValue(QJsonArray{detailJson()}) << "fails";
        QTest::newRow("U1 null fails") << "U1" << QJsonValue(QJsonValue::Null) << "fails";
        QTest::newRow("U2 list keeps reply order")
            << "U2"
            << QJsonValue(
                   QJsonArray{notificationJson("3"), notificationJson("1"), notificationJson("2")})
            << "3,1,2";
        // A single object in "data" is read as a list of one.
        QTest::newRow("U2 one object is a list of one")
            << "U2" << QJsonValue(notificationJson("7")) << "7";
        QTest::newRow("U2 empty list") << "U2" << QJsonValue(QJsonArray{}) << "";
        QTest::newRow("U2 null fails") << "U2" << QJsonValue(QJsonValue::Null) << "fails";
        QTest::newRow("U2 no data fails") << "U2" << QJsonValue(QJsonValue::Undefined) << "fails";
        QTest::newRow("U2 text element fails")
            << "U2" << QJsonValue(QJsonArray{notificationJson("1"), "2"}) << "fails";
        QTest::newRow("U2 one unreadable record fails the list")
            << "U2" << QJsonValue(QJsonArray{notificationJson("1"), noCreated}) << "fails";
        QTest::newRow("U3 list fails")
            << "U3" << QJsonValue(QJsonArray{QJsonObject{{"user_id", "42"}}}) << "fails";
        // is_active counts as active when it is true or the number 1; the string "1" and false are
        // dropped, so A and C remain out of A to D.
        QTest::newRow("U4 keeps 1 and true")
            << "U4"
            << QJsonValue(QJsonArray{privacyJson("A", 1), privacyJson("B", "1"),
                                     privacyJson("C", true), privacyJson("D", false)})
            << "A,C";
        QTest::newRow("U4 one active object") << "U4" << QJsonValue(privacyJson("A", 1)) << "A";
        QTest::newRow("U5 keeps the active ones")
            << "U5"
            << QJsonValue(QJsonArray{termsJson("A", 0), termsJson("B", true), termsJson("C", 1)})
            << "B,C";
        QTest::newRow("U7 object") << "U7" << QJsonValue(bugJson("satu")) << "satu";
        QTest::newRow("U7 first of a list")
            << "U7" << QJsonValue(QJsonArray{bugJson("satu"), bugJson("dua")}) << "satu";
        // Only the first element is read, so the number after it does not cause a failure.
        QTest::newRow("U7 first of a list, rest unread")
            << "U7" << QJsonValue(QJsonArray{bugJson("satu"), 5}) << "satu";
        QTest::newRow("U7 empty list fails") << "U7" << QJsonValue(QJsonArray{}) << "fails";
        QTest::newRow("U7 text fails") << "U7" << QJsonValue("ok") << "fails";
    }
    // A RecordReadError passes only on rows expecting "fails"; a row expecting "fails" that reads
    // without error fails the comparison, since no joined result equals "fails".
    void replyShapes() {
        QFETCH(QString, op);
        QFETCH(QJsonValue, data);
        QFETCH(QString, result);
        QJsonObject body{{"message", "OK"}};
        // Without this, a row of QJsonValue::Undefined sends a reply with no "data" member.
        if (!data.isUndefined()) {
            body.insert("data", data);
        }
        answer(op, TestHttpReply::json(200, body));
        // The reply is logged before it is read, so even the failing rows emit the log line.
        if (op == "U1") {
            // The reply is logged before it is read.
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("getUserDetail response"));
        }
        try {
            QStringList texts;
            if (op == "U1") {
                texts << awaitTask(m_repository->fetchUserDetail("42")).userDetailId;
            } else if (op == "U2") {
                for (const NotificationModel& n : awaitTask(m_repository->getNotifications())) {
                    texts << n.notificationId;
                }
            } else if (op == "U3") {
                // The result is not collected, so U3 rows can only check that the read fails.
                awaitTask(m_repository->getUserPass("42"));
            } else if (op == "U4") {
                for (const PrivacyPolicyModel& p : awaitTask(m_repository->getPrivacyText())) {
                    texts << p.privacyText;
                }
            } else if (op == "U5") {
                for (const TermAndConditionModel& t :
                     awaitTask(m_repository->getTermAndConditionText())) {
                    texts << t.termText;
                }
            } else {
                texts << awaitTask(m_repository->sendBugReport(bugReport())).reportText;
            }
            // Empty results join to "", which matches the empty list row.
            QCOMPARE(texts.join(','), result);
        } catch (const RecordReadError& error) {
            QVERIFY2(result == "fails", qPrintable(error.message()));
        }
    }

    // U3 and U6 treat only status 200 as success: 201, 202 and 204 fail with the texts in the
    // "failure" column.
    void exactStatusRules_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure"); // "" = succeeds

        QTest::newRow("U3 200") << "U3" << 200
                                << QByteArray(R"({"data":{"user_id":"42","password":""}})") << "";
        QTest::newRow("U3 201") << "U3" << 201
                                << QByteArray(R"({"data":{"user_id":"42","password":"x"}})")
                                << "Gagal mengambil user password";
        QTest::newRow("U3 204 without body")
            << "U3" << 204 << QByteArray() << "Gagal mengambil user password";
        QTest::newRow("U6 200") << "U6" << 200 << QByteArray(R"({"data":null})") << "";
        // When a non-200 success status carries a message, U6 fails with that message; without one
        // it uses "Gagal update password".
        QTest::newRow("U6 201 with message")
            << "U6" << 201 << QByteArray(R"({"message":"Diterima, menunggu"})")
            << "Diterima, menunggu";
        QTest::newRow("U6 202 without message")
            << "U6" << 202 << QByteArray(R"({"data":null})") << "Gagal update password";
        QTest::newRow("U6 204 without body")
            << "U6" << 204 << QByteArray() << "Gagal update password";
    }
    void exactStatusRules() {
        QFETCH(QString, op);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        // An empty reply is sent without a body or a Content-Type; other replies are sent as JSON.
        answer(op, reply.isEmpty() ? TestHttpReply::raw(status, QByteArray())
                                   : TestHttpReply::raw(status, reply, "application/json"));
        // The success log line is expected only when the row succeeds; a failing row must not emit
        // it.
        if (op == "U6" && failure.isEmpty()) {
            QTest::ignoreMessage(QtDebugMsg, "✅ Password berhasil diupdate");
        }
        try {
            awaitTask(operation(op)(*m_repository));
            // Reached only when the call did not throw, which is right only for rows with an empty
            // failure.
            QVERIFY2(failure.isEmpty(), "the operation should fail");
        } catch (const AppException& error) {
            // A throw on a row that should succeed compares the message against "" and fails.
            QCOMPARE(error.message(), failure);
        }
    }

    // Error statuses map to user texts: most operations prefix their own text to a status text,
    // while U6 passes through the service's message for a 4xx status.
    void failures_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply"); // empty: no body
        QTest::addColumn<QString>("text");

        // Reply bodies and English status texts stay in the log; the text is ours.
        const QByteArray body = R"({"message":"down"})";
        const QString outage =
            QStringLiteral("Layanan sedang bermasalah. Coba lagi beberapa saat lagi.");
        // The body's "down" never shows; a 404 becomes "Data yang diminta tidak ditemukan.".
        QTest::newRow("U1 leaves the body out")
            << "U1" << 404 << body
            << "Gagal memuat data pengguna: Data yang diminta tidak ditemukan.";
        QTest::newRow("U2 with body")
            << "U2" << 500 << body << "Gagal memuat daftar notifikasi: " + outage;
        QTest::newRow("U2 refused")
            << "U2" << 403 << QByteArray()
            << "Gagal memuat daftar notifikasi: Akses ditolak oleh layanan.";
        QTest::newRow("U4 with body")
            << "U4" << 500 << body << "Gagal memuat kebijakan privasi: " + outage;
        QTest::newRow("U4 without body")
            << "U4" << 503 << QByteArray() << "Gagal memuat kebijakan privasi: " + outage;
        QTest::newRow("U5 with body")
            << "U5" << 500 << body << "Gagal memuat syarat dan ketentuan: " + outage;
        QTest::newRow("U5 without body")
            << "U5" << 404 << QByteArray()
            << "Gagal memuat syarat dan ketentuan: Data yang diminta tidak ditemukan.";
        QTest::newRow("U6 service message")
            << "U6" << 422 << QByteArray(R"({"message":"The current password is incorrect."})")
            << "The current password is incorrect.";
        // A numeric message is turned into its text, "42".
        QTest::newRow("U6 numeric message")
            << "U6" << 422 << QByteArray(R"({"message":42})") << "42";
        // For a 5xx status the service message is ignored and the outage text is used, without a
        // prefix.
        QTest::newRow("U6 outage with message")
            << "U6" << 500 << QByteArray(R"({"message":"SQLSTATE[42S22]"})") << outage;
        // A 4xx without a message falls back to the refusal text.
        QTest::newRow("U6 refusal without message")
            << "U6" << 422 << QByteArray(R"({"data":null})") << "Permintaan ditolak oleh layanan.";
        QTest::newRow("U6 without body") << "U6" << 502 << QByteArray() << outage;
        // U7 ignores the body's message: a 422 gives the refusal text under its prefix.
        QTest::newRow("U7 with body")
            << "U7" << 422 << body << "Gagal mengirim laporan: Permintaan ditolak oleh layanan.";
        QTest::newRow("U7 without body")
            << "U7" << 500 << QByteArray() << "Gagal mengirim laporan: " + outage;
    }
    void failures() {
        QFETCH(QString, op);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        answer(op, reply.isEmpty() ? TestHttpReply::raw(status, QByteArray())
                                   : TestHttpReply::raw(status, reply, "application/json"));
        try {
            awaitTask(operation(op)(*m_repository));
            QFAIL("the operation should fail");
        } catch (const AppException& error) {
            QCOMPARE(error.message(), text);
            // The text form adds only the "Exception: " prefix to the message.
            QCOMPARE(error.textForm(), "Exception: " + text);
        }
    }

    // getUserPass does not turn an error status into a user text: the transport failure reaches
    // the caller, carrying the status 500 and the BadResponse kind.
    void passwordCheckPassesTransportFailures() {
        answer("U3", TestHttpReply::raw(500, R"({"message":"down"})", "application/json"));
        try {
            awaitTask(m_repository->getUserPass("42"));
            QFAIL("the operation should fail");
        } catch (const TransportFailure& failure) {
            QCOMPARE(failure.statusCode(), 500);
            QCOMPARE(failure.kind(), TransportFailureKind::BadResponse);
        }
    }

    void unreachableServiceFailsWithoutReply() {
        // Taken before cleanup() closes the server, so the client below targets a port where
        // nothing listens.
        const quint16 port = m_server->port();
        // Tears down the shared server, client and repository early; the framework calls cleanup()
        // again after the test, which finds null pointers and does nothing.
        cleanup();
        ApiClient client(ApiClientOptions{QStringLiteral("http://127.0.0.1:%1/api/").arg(port),
                                          QStringLiteral("key-1")});
        // A local repository over a local client, since the members were reset above.
        UserRepositoryImpl repository(client);
        try {
            awaitTask(repository.getNotifications());
            QFAIL("the operation should fail");
        } catch (const AppException& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Gagal memuat daftar notifikasi: Tidak dapat terhubung ke "
                                    "layanan. Periksa koneksi internet Anda lalu coba lagi."));
        }
        // A second operation checks that another operation gets the same connection text under its
        // own prefix.
        try {
            awaitTask(repository.getPrivacyText());
            QFAIL("the operation should fail");
        } catch (const AppException& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Gagal memuat kebijakan privasi: Tidak dapat terhubung ke "
                                    "layanan. Periksa koneksi internet Anda lalu coba lagi."));
        }
    }
};

// Runs without a GUI application object, since only networking and JSON are used.
QTEST_GUILESS_MAIN(UserRepositoryTest)
#include "tst_user_repository.moc"
