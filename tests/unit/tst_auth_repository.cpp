/*
 * Runs AuthRepositoryImpl against a local TestHttpServer through a real ApiClient, checking what
 * each repository call sends and how it reads or rejects the reply. Each test slot registers a
 * canned reply for one route, runs the operation to completion with awaitTask, then checks the
 * single RecordedRequest the server kept or the exception the call threw. Operations are named E1
 * to E10 so that data-driven slots can share operation() for the call and routes for the expected
 * method and path. init builds a fresh server, client and repository before every slot and cleanup
 * tears them down in reverse order, so no recorded requests or routes carry over between rows.
 */
#include "core/network/api_client.h"
#include "core/network/transport_failure.h"
#include "data/models/auth_exceptions.h"
#include "data/models/record_read_error.h"
#include "data/repositories/auth_repository_impl.h"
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

namespace {

using Call = std::function<QCoro::Task<>(AuthRepository&)>;

// Returns an empty object when the bytes are not a JSON object, including empty or invalid input,
// so comparing two parsed bodies treats every non-object the same.
QJsonObject parse(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// Builds a complete user record with string-typed ids and explicit nulls. Callers vary only
// user_id, which the tests read back to tell records apart. verified_status is a JSON boolean
// here, and emailLoginReplyThatBreaksTheRecordPassesThrough swaps it for a number to make the
// record unreadable.
QJsonObject userJson(const QString& userId = QStringLiteral("42")) {
    return QJsonObject{{"user_id", userId},
                       {"user_uuid", "u-uuid-1"},
                       {"email", "a@b.id"},
                       {"verified_status", true},
                       {"google_id", QJsonValue::Null},
                       {"phone_number", "6281234567890"},
                       {"role_id", "3"},
                       {"major_id", "7"},
                       {"created_at", "2025-01-01T00:00:00.000Z"},
                       {"updated_at", "2025-01-01T00:00:00.000Z"},
                       {"deleted_at", QJsonValue::Null}};
}

// major_uuid is derived from the id, so id "2" gives "m-2" and each record in a list stays
// distinct. majorsWithIncompleteRecordFail removes department_name from one of these records to
// break it.
QJsonObject majorJson(const QString& id, const QString& name) {
    return QJsonObject{{"major_id", id},       {"major_uuid", "m-" + id},
                       {"department_id", "1"}, {"major_name", name},
                       {"is_active", true},    {"department_name", "Teknik"}};
}

// Substitutes the session id into both userSessionId and the device name, so "16" yields session
// "16" on device "PC-16". failures checks the last entry's session id to confirm the list kept its
// order.
QJsonObject deviceJson(const QString& sessionId) {
    return parse(QStringLiteral(R"({"token":{"type":"bearer","name":"auth","abilities":["*"]},
        "sessions":[{"userSessionId":"%1","deviceName":"PC-%1",
        "lastLoginAt":"2025-03-05T10:00:00.000Z"}]})")
                     .arg(sessionId)
                     .toUtf8());
}

// Sets only role, major and verified status. updateUserSendsFormFields expects exactly these three
// form fields, so fields left unset must not appear in the request body.
UserRequestModel userRequest() {
    UserRequestModel request;
    request.roleId = QStringLiteral("3");
    request.majorId = QStringLiteral("7");
    request.verifiedStatus = QStringLiteral("1");
    return request;
}

// Each operation with fixed arguments, as a task without result.
Call operation(const QString& name) {
    if (name == "E1") {
        return [](AuthRepository& r) -> QCoro::Task<> {
            // E1 to E3 share the same device name, type and address, which lets requestBodies
            // compare them against fixed expected text.
            co_await r.loginWithEmail("a@b.id", "rahasia1", "PC-1", "Windows 11 Pro", "10.0.0.1");
        };
    }
    if (name == "E2") {
        return [](AuthRepository& r) -> QCoro::Task<> {
            co_await r.sendOtpLoginWithWhatsApp("6281234", "PC-1", "Windows 11 Pro", "10.0.0.1");
        };
    }
    if (name == "E3") {
        return [](AuthRepository& r) -> QCoro::Task<> {
            co_await r.verifyLoginWhatsapp("6281234", "123456", "PC-1", "Windows 11 Pro",
                                           "10.0.0.1");
        };
    }
    if (name == "E4") {
        return [](AuthRepository& r) -> QCoro::Task<> {
            co_await r.registerUser("a@b.id", "rahasia1", "rahasia1", "Budi", "7", "2000-01-31",
                                    "Kampus");
        };
    }
    if (name == "E5") {
        return [](AuthRepository& r) -> QCoro::Task<> { co_await r.logout(); };
    }
    if (name == "E6") {
        return [](AuthRepository& r) -> QCoro::Task<> { co_await r.deleteToken("15"); };
    }
    if (name == "E7") {
        return [](AuthRepository& r) -> QCoro::Task<> { co_await r.sendOtp("6281234", "u-1"); };
    }
    if (name == "E8") {
        return [](AuthRepository& r) -> QCoro::Task<> {
            co_await r.verifyOtp("123456", "6281234", "u-1");
        };
    }
    if (name == "E9") {
        return [](AuthRepository& r) -> QCoro::Task<> { co_await r.getMajors(); };
    }
    // Any name other than E1 to E9, including E10, falls through to updateUser, so a mistyped name
    // runs the update call instead of failing.
    return [](AuthRepository& r) -> QCoro::Task<> { co_await r.updateUser(userRequest(), "u-1"); };
}

// Maps each operation name to the method and path the server should see. The arguments fixed in
// operation() appear here: deleteToken("15") ends in /15, and the u-1 argument of sendOtp,
// verifyOtp and updateUser becomes the last path segment. For a name missing from the table,
// value() returns an empty method and path.
const QHash<QString, std::pair<QByteArray, QString>> routes{
    {"E1", {"POST", "/api/auth/login/email"}},
    {"E2", {"POST", "/api/auth/login/whatsapp"}},
    {"E3", {"POST", "/api/auth/login/verify-otp"}},
    {"E4", {"POST", "/api/auth/register"}},
    {"E5", {"POST", "/api/auth/logout"}},
    {"E6", {"POST", "/api/auth/delete-token/15"}},
    {"E7", {"POST", "/api/whatsapp-gateway/send-otp/u-1"}},
    {"E8", {"POST", "/api/whatsapp-gateway/verify-otp/u-1"}},
    {"E9", {"GET", "/api/major/list"}},
    {"E10", {"PUT", "/api/user/update/u-1"}},
};

} // namespace

// QTest calls init before and cleanup after every slot and every data row, so each row starts with
// a fresh server and an empty request log.
class AuthRepositoryTest : public QObject {
    Q_OBJECT

    TestHttpServer* m_server = nullptr;
    // The repository is built from *m_client, so cleanup resets the repository before the client
    // and deletes the server last.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<AuthRepositoryImpl> m_repository;

    // Registers the reply under the method and path taken from routes, so each expected path is
    // written only once.
    void answer(const QString& operationName, TestHttpReply reply) {
        const auto& [method, path] = routes.value(operationName);
        m_server->on(method, path, std::move(reply));
    }

    // QCOMPARE returns from its enclosing function when it fails, which a function returning a
    // reference cannot do. The check therefore sits in an immediately invoked void lambda, and a
    // count mismatch is recorded as a failure of the slot.
    const RecordedRequest& onlyRequest() {
        [&] { QCOMPARE(m_server->requests().size(), 1); }();
        return m_server->requests().first();
    }

private slots:
    void initTestCase() { showReplyBodiesInLog(); }
    void init() {
        m_server = new TestHttpServer(this);
        // If listen fails, the slot ends here before any client is built, and cleanup still runs
        // safely on the reset members.
        QVERIFY(m_server->listen());
        // The base URL ends in /api/ and every entry in routes begins with /api/. The key key-1 is
        // the value requestBodies expects in the x-api-key header.
        m_client = std::make_unique<ApiClient>(
            ApiClientOptions{m_server->baseUrl() + "/api/", QStringLiteral("key-1")});
        m_repository = std::make_unique<AuthRepositoryImpl>(*m_client);
    }
    // unreachableServiceFailsWithoutReply calls this in the middle of its slot and calls init
    // again afterwards. Resetting every member, including nulling m_server, keeps a second cleanup
    // harmless.
    void cleanup() {
        m_repository.reset();
        m_client.reset();
        delete m_server;
        m_server = nullptr;
    }

    // E10 has no row because it sends a multipart body, which updateUserSendsFormFields checks. An
    // empty expected body means the request must carry no body at all. E1 sends with_token as the
    // string "true" while E2 sends a JSON boolean; parse compares JSON types, so this difference
    // is checked too.
    void requestBodies_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("body"); // the expected JSON text, keys in order

        QTest::newRow("E1")
            << "E1"
            << QByteArray(R"({"email":"a@b.id","password":"rahasia1",)"
                          R"("with_token":"true","device_name":"PC-1",)"
                          R"("device_type":"Windows 11 Pro","ip_address":"10.0.0.1",)"
                          R"("app_check_token":"-","firebase_cloud_messaging_token":"-"})");
        QTest::newRow("E2") << "E2"
                            << QByteArray(
                                   R"({"phone_number":"6281234","device_name":"PC-1",)"
                                   R"("device_type":"Windows 11 Pro","ip_address":"10.0.0.1",)"
                                   R"("with_token":true})");
        QTest::newRow("E3")
            << "E3"
            << QByteArray(R"({"phone_number":"6281234","passcode":"123456",)"
                          R"("device_name":"PC-1","device_type":"Windows 11 Pro",)"
                          R"("ip_address":"10.0.0.1","firebase_cloud_messaging_token":"-"})");
        QTest::newRow("E4") << "E4"
                            << QByteArray(
                                   R"({"email":"a@b.id","password":"rahasia1",)"
                                   R"("password_confirmation":"rahasia1","full_name":"Budi",)"
                                   R"("major_id":"7","date_of_birth":"2000-01-31",)"
                                   R"("institution_name":"Kampus"})");
        // Logout, delete-token and the majors list must send an empty body.
        QTest::newRow("E5") << "E5" << QByteArray();
        QTest::newRow("E6") << "E6" << QByteArray();
        QTest::newRow("E7") << "E7" << QByteArray(R"({"phone_number":"6281234"})");
        QTest::newRow("E8") << "E8"
                            << QByteArray(R"({"passcode":"123456","phone_number":"6281234"})");
        QTest::newRow("E9") << "E9" << QByteArray();
    }
    void requestBodies() {
        QFETCH(QString, op);
        QFETCH(QByteArray, body);
        // Every operation is answered with a success it can read.
        const QJsonObject data{
            {"user", userJson()},
            {"token", op == "E3" ? QJsonValue(QJsonObject{{"token", "t"}}) : QJsonValue("t")}};
        // E3 reads the token as an object holding a token, the other logins read it as a string,
        // and E9 expects a list under data. The reply is shaped per operation because a reply the
        // call cannot read would throw before the request could be checked.
        answer(op, TestHttpReply::json(200, op == "E9" ? QJsonObject{{"data", QJsonArray{}}}
                                                       : QJsonObject{{"data", data}}));
        awaitTask(operation(op)(*m_repository));

        const RecordedRequest& request = onlyRequest();
        QCOMPARE(request.method, routes.value(op).first);
        QCOMPARE(request.path, routes.value(op).second);
        QCOMPARE(request.header("x-api-key"), QByteArray("key-1"));
        // Only E3 sends the app check header, with the value "-".
        QCOMPARE(request.header("X-Firebase-AppCheck"),
                 op == "E3" ? QByteArray("-") : QByteArray());
        // hasHeader is checked separately because header() returns an empty array both when the
        // header is absent and when it is sent empty.
        QCOMPARE(request.hasHeader("X-Firebase-AppCheck"), op == "E3");
        // Returns early so an empty expected text is never parsed. If the recorded body
        // unexpectedly has content, it is printed in the failure message.
        if (body.isEmpty()) {
            QVERIFY2(request.body.isEmpty(), request.body.constData());
            return;
        }
        // Same keys, values and JSON types ...
        QCOMPARE(parse(request.body), parse(body));
        // ... in the given order.
        QCOMPARE(test::jsonKeysInTextOrder(request.body), test::jsonKeysInTextOrder(body));
    }

    // multipartFieldsOf yields an ordered list of name and value pairs. The form must therefore
    // list major_id, role_id and verified_status in that order, which is not the order userRequest
    // assigns them.
    void updateUserSendsFormFields() {
        answer("E10", TestHttpReply::json(200, QJsonObject{{"data", userJson()}}));
        awaitTask(m_repository->updateUser(userRequest(), "u-1"));
        const RecordedRequest& request = onlyRequest();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.path, QStringLiteral("/api/user/update/u-1"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
        const QList<std::pair<QString, QString>> expected{
            {"major_id", "7"}, {"role_id", "3"}, {"verified_status", "1"}};
        QCOMPARE(test::multipartFieldsOf(request.body), expected);
    }

    // kind selects the exception failures expects. For general rows, text is compared with
    // message(); for deviceLimit rows it holds the device count; for invalidOtp and phoneExists
    // rows it is empty and unused.
    void failures_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply"); // empty: no body
        QTest::addColumn<QString>("kind");     // general, invalidOtp, phoneExists, deviceLimit
        QTest::addColumn<QString>("text");     // the general message, or the device count

        // Two devices with sessions 15 and 16 sit under data.deviceLists. failures expects a count
        // of "2" and expects the last session to be 16.
        const QByteArray twoDevices =
            QJsonDocument(
                QJsonObject{{"message", "Device limit exceeded"},
                            {"data", QJsonObject{{"deviceLists", QJsonArray{deviceJson("15"),
                                                                            deviceJson("16")}}}}})
                .toJson();
        const QString wrongLogin =
            QStringLiteral("Email atau kata sandi salah. Silakan coba lagi.");
        const QString outage =
            QStringLiteral("Layanan sedang bermasalah. Coba lagi beberapa saat lagi.");

        // Login refusals at 400 and 422 map to one fixed text, whether the service sends the
        // credential message in capitals or a validation failure.
        QTest::newRow("E1 credentials in capitals")
            << "E1" << 400 << QByteArray(R"({"message":"INVALID USER CREDENTIALS"})") << "general"
            << wrongLogin;
        QTest::newRow("E1 validation failure")
            << "E1" << 422 << QByteArray(R"({"message":"Validation failure: email"})") << "general"
            << wrongLogin;
        QTest::newRow("E1 device limit with two devices")
            << "E1" << 403 << twoDevices << "deviceLimit"
            << "2";
        // Only the exact capitalised message becomes a device-limit error. The lower-case text
        // falls back to a general error that carries the service's own words.
        QTest::newRow("E1 device limit is case-sensitive")
            << "E1" << 403 << QByteArray(R"({"message":"device limit exceeded"})") << "general"
            << "device limit exceeded";
        QTest::newRow("E1 other message")
            << "E1" << 403 << QByteArray(R"({"message":"Akun dinonaktifkan"})") << "general"
            << "Akun dinonaktifkan";
        // A message that is not a string is turned into text, so the number 503 becomes "503".
        // Status 400 keeps this row from being treated as an outage.
        QTest::newRow("E1 numeric message as text")
            << "E1" << 400 << QByteArray(R"({"message":503})") << "general"
            << "503";
        // With no message, login falls back to its own default text.
        QTest::newRow("E1 refusal without message")
            << "E1" << 400 << QByteArray(R"({"data":null})") << "general"
            << "Terjadi kesalahan saat mencoba masuk.";
        // An outage is told in our words, never in the service's (a stack trace, English).
        QTest::newRow("E1 outage with message")
            << "E1" << 500 << QByteArray(R"({"message":"Internal Server Error at line 3"})")
            << "general" << outage;
        // At status 500 the outage text is used, with or without a body.
        QTest::newRow("E1 no body") << "E1" << 500 << QByteArray() << "general" << outage;
        // E2 uses its own default when no message is sent and passes a service message through
        // unchanged.
        QTest::newRow("E2 no message") << "E2" << 404 << QByteArray() << "general"
                                       << "Gagal mengirim OTP.";
        QTest::newRow("E2 service message")
            << "E2" << 404 << QByteArray(R"({"message":"User not found"})") << "general"
            << "User not found";
        QTest::newRow("E3 no body") << "E3" << 500 << QByteArray() << "general" << outage;
        // This row has the same missing body as the E3 row above but status 400, so the refusal
        // default replaces the outage text. The status decides the text, not the body.
        QTest::newRow("E3 refusal without body") << "E3" << 400 << QByteArray() << "general"
                                                 << "Terjadi kesalahan.";
        // A message that only begins with the validation prefix still maps to the wrong-code text.
        QTest::newRow("E3 validation failure and more")
            << "E3" << 422 << QByteArray(R"({"message":"Validation failure: passcode invalid"})")
            << "general"
            << "Kode OTP yang Anda masukkan salah.";
        QTest::newRow("E3 OTP expired")
            << "E3" << 422 << QByteArray(R"({"message":"OTP expired"})") << "general"
            << "Kode OTP Anda telah kedaluwarsa. Silakan minta kode baru.";
        QTest::newRow("E3 device limit") << "E3" << 403 << twoDevices << "deviceLimit"
                                         << "2";
        QTest::newRow("E3 other message")
            << "E3" << 400 << QByteArray(R"({"message":"Nomor diblokir"})") << "general"
            << "Nomor diblokir";
        // Registration maps a validation failure to the email-taken text and puts its own label
        // before other messages. At 409, Server sibuk follows the label; at 500, the same message
        // is replaced by the outage text behind the label.
        QTest::newRow("E4 validation failure")
            << "E4" << 422 << QByteArray(R"({"message":"Validation failure"})") << "general"
            << "Email sudah terdaftar. Silakan gunakan email lain.";
        QTest::newRow("E4 other message")
            << "E4" << 409 << QByteArray(R"({"message":"Server sibuk"})") << "general"
            << "Gagal mendaftar: Server sibuk";
        QTest::newRow("E4 refusal without message")
            << "E4" << 400 << QByteArray() << "general"
            << "Gagal mendaftar: Terjadi kesalahan tidak diketahui.";
        QTest::newRow("E4 outage")
            << "E4" << 500 << QByteArray(R"({"message":"Server sibuk"})") << "general"
            << "Gagal mendaftar: " + outage;
        // Logout, delete-token, majors and update ignore the service's message. The status alone
        // picks the text after each operation's label: 401 gives the ended-session text, 404 the
        // not-found text, and 500 or 422 the outage or refusal text.
        QTest::newRow("E5 with body")
            << "E5" << 500 << QByteArray(R"({"message":"x"})") << "general"
            << "Gagal keluar: " + outage;
        QTest::newRow("E5 ended session") << "E5" << 401 << QByteArray() << "general"
                                          << "Gagal keluar: Sesi Anda telah berakhir. Silakan "
                                             "login kembali.";
        QTest::newRow("E6 with body")
            << "E6" << 404 << QByteArray(R"({"message":"gone"})") << "general"
            << "Gagal mengakhiri sesi perangkat: Data yang diminta tidak ditemukan.";
        // Only this exact phone message at 422 becomes PhoneNumberAlreadyExistsException; any
        // other 422 message keeps the service's words.
        QTest::newRow("E7 phone number already exists")
            << "E7" << 422
            << QByteArray(R"({"message":"The phone number already exists for another user"})")
            << "phoneExists"
            << "";
        QTest::newRow("E7 other refusal")
            << "E7" << 422 << QByteArray(R"({"message":"Nomor tidak valid"})") << "general"
            << "Nomor tidak valid";
        QTest::newRow("E7 outage")
            << "E7" << 500 << QByteArray(R"({"message":"down"})") << "general" << outage;
        QTest::newRow("E7 without body") << "E7" << 502 << QByteArray() << "general" << outage;
        // E8 reports a wrong code on 401 whatever the body, and also on 400 with the mismatch
        // message.
        QTest::newRow("E8 status 401 whatever the body")
            << "E8" << 401 << QByteArray(R"({"message":"Unauthenticated"})") << "invalidOtp"
            << "";
        QTest::newRow("E8 otp did not match")
            << "E8" << 400 << QByteArray(R"({"message":"otp did not match"})") << "invalidOtp"
            << "";
        // Other E8 failures carry the label. A recognised message such as OTP expired is
        // translated, while an unrecognised 422 message becomes the generic refusal text.
        QTest::newRow("E8 other failure")
            << "E8" << 422 << QByteArray(R"({"message":"OTP expired"})") << "general"
            << "Gagal verifikasi OTP: Kode OTP Anda telah kedaluwarsa. Silakan minta kode baru.";
        QTest::newRow("E8 other refusal")
            << "E8" << 422 << QByteArray(R"({"message":"Nomor diblokir"})") << "general"
            << "Gagal verifikasi OTP: Permintaan ditolak oleh layanan.";
        QTest::newRow("E9 with body")
            << "E9" << 500 << QByteArray(R"({"message":"db"})") << "general"
            << "Gagal memuat daftar jurusan: " + outage;
        QTest::newRow("E9 without body")
            << "E9" << 404 << QByteArray() << "general"
            << "Gagal memuat daftar jurusan: Data yang diminta tidak ditemukan.";
        QTest::newRow("E10 with body")
            << "E10" << 422 << QByteArray(R"({"message":"major"})") << "general"
            << "Gagal memperbarui pengguna: Permintaan ditolak oleh layanan.";
        QTest::newRow("E10 without body") << "E10" << 500 << QByteArray() << "general"
                                          << "Gagal memperbarui pengguna: " + outage;
    }
    // Each catch clause checks that the row expected that kind of exception, so an error of the
    // wrong kind fails the row instead of passing. Clauses are tried in order, which is why the
    // specific types come before AppException.
    void failures() {
        QFETCH(QString, op);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        // An empty reply is served without a content type, so the repository sees neither a body
        // nor a JSON type.
        answer(op, reply.isEmpty() ? TestHttpReply::raw(status, QByteArray())
                                   : TestHttpReply::raw(status, reply, "application/json"));
        try {
            awaitTask(operation(op)(*m_repository));
            // This line is reached only when the call returned instead of throwing.
            QFAIL("the operation should fail");
        } catch (const DeviceLimitExceededException& error) {
            QCOMPARE(kind, QStringLiteral("deviceLimit"));
            QCOMPARE(QString::number(error.deviceLists.size()), text);
            // Session 16 in the last entry confirms the devices were read in reply order.
            QCOMPARE(error.deviceLists.last().sessions.first().userSessionId, QStringLiteral("16"));
        } catch (const InvalidOtpException& error) {
            QCOMPARE(kind, QStringLiteral("invalidOtp"));
            QCOMPARE(error.textForm(), QStringLiteral("Kode OTP yang Anda masukkan salah."));
        } catch (const PhoneNumberAlreadyExistsException&) {
            QCOMPARE(kind, QStringLiteral("phoneExists"));
        } catch (const AppException& error) {
            QCOMPARE(kind, QStringLiteral("general"));
            QCOMPARE(error.message(), text);
            // textForm() puts "Exception: " in front of the message.
            QCOMPARE(error.textForm(), "Exception: " + text);
            // A reply body never becomes the text.
            QVERIFY2(!text.contains('{'), qPrintable(text));
        }
    }

    // Tearing the server down frees its port, and a local client then targets that port so the
    // connection is refused.
    void unreachableServiceFailsWithoutReply() {
        // The port is read before cleanup deletes the server.
        const quint16 port = m_server->port();
        cleanup();
        ApiClient client(ApiClientOptions{QStringLiteral("http://127.0.0.1:%1/api/").arg(port),
                                          QStringLiteral("key-1")});
        AuthRepositoryImpl repository(client);
        try {
            // For a connection failure, majors put their label before the text while login,
            // further down, reports it without a label.
            awaitTask(repository.getMajors());
            QFAIL("the operation should fail");
        } catch (const AppException& error) {
            QCOMPARE(
                error.message(),
                QStringLiteral("Gagal memuat daftar jurusan: Tidak dapat terhubung ke layanan. "
                               "Periksa koneksi internet Anda lalu coba lagi."));
        }
        try {
            awaitTask(repository.loginWithEmail("a", "b", "c", "d", "e"));
            QFAIL("the operation should fail");
        } catch (const AppException& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Tidak dapat terhubung ke layanan. Periksa koneksi internet "
                                    "Anda lalu coba lagi."));
        }
        // Rebuilds the members so the cleanup that QTest runs after this slot has a server to
        // delete. If a QFAIL ends the slot earlier, m_server stays null and that cleanup deletes
        // nothing.
        init();
    }

    // E1 reads the token as a plain string and stores it as an optional; the string major_id "7"
    // is also read into an optional.
    void emailLoginReadsUserWithToken() {
        answer("E1", TestHttpReply::json(
                         200, QJsonObject{{"data", QJsonObject{{"token", "dev-token-abcdef"},
                                                               {"user", userJson()}}}}));
        const UserModel user =
            awaitTask(m_repository->loginWithEmail("a@b.id", "rahasia1", "PC", "Win", "1.2.3.4"));
        QCOMPARE(user.token, std::optional<QString>(QStringLiteral("dev-token-abcdef")));
        QCOMPARE(user.userId, QStringLiteral("42"));
        QCOMPARE(user.majorId, std::optional<QString>(QStringLiteral("7")));
    }

    // A missing body or a null data gives the invalid-response text. A data object without a
    // usable user gives the missing-user text.
    void emailLoginInvalidReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("no body") << QByteArray() << "Respons masuk dari server tidak valid.";
        QTest::newRow("data null")
            << QByteArray(R"({"data":null})") << "Respons masuk dari server tidak valid.";
        QTest::newRow("no user") << QByteArray(R"({"data":{"token":"t"}})")
                                 << "Data pengguna tidak ada dalam respons server.";
        QTest::newRow("user null") << QByteArray(R"({"data":{"token":"t","user":null}})")
                                   << "Data pengguna tidak ada dalam respons server.";
    }
    void emailLoginInvalidReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        answer("E1", TestHttpReply::raw(200, reply, "application/json"));
        try {
            awaitTask(m_repository->loginWithEmail("a", "b", "c", "d", "e"));
            QFAIL("the operation should fail");
        } catch (const AppException& error) {
            QCOMPARE(error.message(), text);
        }
    }

    // A record that cannot be read is not wrapped in an AppException; the RecordReadError reaches
    // the caller as it is.
    void emailLoginReplyThatBreaksTheRecordPassesThrough() {
        QJsonObject user = userJson();
        user.insert("verified_status", 1);
        answer("E1", TestHttpReply::json(
                         200, QJsonObject{{"data", QJsonObject{{"token", "t"}, {"user", user}}}}));
        QVERIFY_THROWS_EXCEPTION(RecordReadError,
                                 awaitTask(m_repository->loginWithEmail("a", "b", "c", "d", "e")));
    }

    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture anything
    // and writes to a static list instead. The list is cleared first in case the slot runs more
    // than once.
    void emailLoginLogLeavesTokenOut() {
        static QStringList captured;
        captured.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                      const QString& message) { captured.append(message); });
        answer("E1", TestHttpReply::json(
                         200, QJsonObject{{"data", QJsonObject{{"token", "tok-SECRET-4711"},
                                                               {"user", userJson()}}}}));
        const UserModel user =
            awaitTask(m_repository->loginWithEmail("a@b.id", "pw-SECRET-0815", "PC", "Win", "ip"));
        // The previous handler is restored before any check, so a failing comparison cannot leave
        // the capturing handler installed.
        qInstallMessageHandler(previous);

        QCOMPARE(user.token, std::optional<QString>(QStringLiteral("tok-SECRET-4711")));
        const QString log = captured.join('\n');
        QVERIFY2(log.contains("Login response: "), qPrintable(log));
        // Checking that the user record was logged shows the log is not just empty; the token,
        // password and email are then checked as omissions.
        QVERIFY2(log.contains("\"user_id\":\"42\""), qPrintable(log)); // the rest is there
        QVERIFY(!log.contains("a@b.id"));                              // no personal data
        QVERIFY(!log.contains("tok-SECRET-4711"));
        QVERIFY(!log.contains("pw-SECRET-0815"));
    }

    // A non-undefined customToken is inserted as firebase_custom_token. The object form supplies
    // customToken, while an absent key or null both read as an empty string.
    void codeLoginReadsTokens_data() {
        QTest::addColumn<QJsonValue>("customToken"); // undefined: key absent
        QTest::addColumn<QString>("expected");
        QTest::newRow("with custom token")
            << QJsonValue(QJsonObject{{"customToken", "ct-1"}}) << "ct-1";
        QTest::newRow("without firebase_custom_token") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("firebase_custom_token null") << QJsonValue(QJsonValue::Null) << "";
    }
    void codeLoginReadsTokens() {
        QFETCH(QJsonValue, customToken);
        QFETCH(QString, expected);
        QJsonObject data{{"user", userJson()}, {"token", QJsonObject{{"token", "dev-token-q"}}}};
        // Undefined marks the row where the key must be absent, so the insert is skipped for that
        // row.
        if (!customToken.isUndefined()) {
            data.insert("firebase_custom_token", customToken);
        }
        answer("E3", TestHttpReply::json(200, QJsonObject{{"data", data}}));
        const UserModel user =
            awaitTask(m_repository->verifyLoginWhatsapp("62812", "123456", "PC", "Win", "ip"));
        QCOMPARE(user.token, std::optional<QString>(QStringLiteral("dev-token-q")));
        QCOMPARE(user.firebaseCustomToken, expected);
    }

    // Every malformed E3 shape yields one message, unlike E1, which tells missing data apart from
    // a missing user.
    void codeLoginInvalidReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no data") << QByteArray(R"({"message":"ok"})");
        QTest::newRow("no user") << QByteArray(R"({"data":{"token":{"token":"t"}}})");
        QTest::newRow("token null")
            << QJsonDocument(QJsonObject{{"data", QJsonObject{{"user", userJson()},
                                                              {"token", QJsonValue::Null}}}})
                   .toJson();
    }
    void codeLoginInvalidReplies() {
        QFETCH(QByteArray, reply);
        answer("E3", TestHttpReply::raw(200, reply, "application/json"));
        try {
            awaitTask(m_repository->verifyLoginWhatsapp("62812", "123456", "PC", "Win", "ip"));
            QFAIL("the operation should fail");
        } catch (const AppException& error) {
            QCOMPARE(error.message(), QStringLiteral("Respons verifikasi OTP tidak valid."));
        }
    }

    // Registration returns a user without a token, and a data object without a user yields nullopt
    // instead of an error.
    void registerReadsUserOrNone() {
        answer("E4", TestHttpReply::json(
                         200, QJsonObject{{"data", QJsonObject{{"user", userJson("9")}}}}));
        const std::optional<UserModel> user =
            awaitTask(m_repository->registerUser("a@b.id", "p", "p", "Budi", "7", "", ""));
        QVERIFY(user.has_value());
        QCOMPARE(user->userId, QStringLiteral("9"));
        QVERIFY(!user->token.has_value());

        // Registering the E4 route again means the second call receives the data object without a
        // user.
        answer("E4", TestHttpReply::json(200, QJsonObject{{"data", QJsonObject{}}}));
        QCOMPARE(awaitTask(m_repository->registerUser("a@b.id", "p", "p", "Budi", "7", "", "")),
                 std::nullopt);
    }

    // A single object under data is read as a one-element list. Array order is kept, so Sipil (id
    // 2) still comes before Arsitektur (id 1).
    void majorsReadAsList_data() {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("list in order")
            << QJsonValue(QJsonArray{majorJson("2", "Sipil"), majorJson("1", "Arsitektur")})
            << QStringList{"Sipil", "Arsitektur"};
        QTest::newRow("single object")
            << QJsonValue(majorJson("1", "Arsitektur")) << QStringList{"Arsitektur"};
        QTest::newRow("empty list") << QJsonValue(QJsonArray{}) << QStringList{};
    }
    void majorsReadAsList() {
        QFETCH(QJsonValue, data);
        QFETCH(QStringList, names);
        answer("E9", TestHttpReply::json(200, QJsonObject{{"data", data}}));
        QStringList read;
        for (const MajorModel& major : awaitTask(m_repository->getMajors())) {
            read.append(major.majorName);
        }
        QCOMPARE(read, names);
    }

    // One incomplete record fails the whole list even though the first record is complete. The
    // error message starts with a fixed heading followed by a newline.
    void majorsWithIncompleteRecordFail() {
        QJsonObject broken = majorJson("2", "Sipil");
        broken.remove("department_name");
        answer("E9", TestHttpReply::json(
                         200, QJsonObject{{"data", QJsonArray{majorJson("1", "A"), broken}}}));
        try {
            awaitTask(m_repository->getMajors());
            QFAIL("the operation should fail");
        } catch (const RecordReadError& error) {
            QVERIFY(error.message().startsWith("Major JSON tidak lengkap atau mengandung null:\n"));
        }
    }

    // When data is a list, updateUser takes the first record, so user 5 is returned instead of
    // user 6.
    void updateUserReadsFirstRecord_data() {
        QTest::addColumn<QJsonValue>("data");
        QTest::newRow("object") << QJsonValue(userJson("5"));
        QTest::newRow("list") << QJsonValue(QJsonArray{userJson("5"), userJson("6")});
    }
    void updateUserReadsFirstRecord() {
        QFETCH(QJsonValue, data);
        answer("E10", TestHttpReply::json(200, QJsonObject{{"data", data}}));
        const UserModel user = awaitTask(m_repository->updateUser(userRequest(), "u-1"));
        QCOMPARE(user.userId, QStringLiteral("5"));
    }

    // The id is percent-encoded as a single path segment: / becomes %2F, ? becomes %3F and #
    // becomes %23. Dot-dot parts therefore cannot climb to another route such as logout.
    void identifiersStayOnePathSegment_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain id") << "15"
                                  << "/api/auth/delete-token/15";
        QTest::newRow("uuid") << "9a1c0d2e-1b2c-4d5e-8f90-123456789abc"
                              << "/api/auth/delete-token/9a1c0d2e-1b2c-4d5e-8f90-123456789abc";
        QTest::newRow("slash and query") << "1/../../logout?x#y"
                                         << "/api/auth/delete-token/1%2F..%2F..%2Flogout%3Fx%23y";
        QTest::newRow("space") << "a b"
                               << "/api/auth/delete-token/a%20b";
    }
    void identifiersStayOnePathSegment() {
        QFETCH(QString, id);
        QFETCH(QString, path);
        // The fallback answers any method and path, so a request to an unexpected path still gets
        // a reply and is recorded for the comparison.
        m_server->setFallback([](const RecordedRequest&) {
            return TestHttpReply::json(200, QJsonObject{{"data", QJsonValue::Null}});
        });
        awaitTask(m_repository->deleteToken(id));
        QCOMPARE(onlyRequest().path, path);
    }

    // Ids that are exactly . or .. are rejected before any request is sent, because
    // percent-encoding leaves dots unchanged and they would remain dot segments. The request count
    // of zero confirms nothing reached the server.
    void dotSegmentIdentifiersAreRefused() {
        for (const QString& id : {QStringLiteral(".."), QStringLiteral(".")}) {
            QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(m_repository->deleteToken(id)));
            QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(m_repository->sendOtp("62", id)));
        }
        QCOMPARE(m_server->requests().size(), 0);
    }
};

// Generates main, which creates the application object the server and client need and runs every
// slot with its data rows.
QTEST_MAIN(AuthRepositoryTest)
#include "tst_auth_repository.moc"
