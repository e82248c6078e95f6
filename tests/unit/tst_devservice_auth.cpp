// The development service's sign-in, registration and account endpoints, over loopback HTTP.
#include "accounts/account_store.h"
#include "accounts/password_hasher.h"
#include "core/clock.h"
#include "core/service_context.h"
#include "dev_service.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace velora::dev {

namespace {

// Starts a fresh development service on loopback for each test and drives it over real HTTP
// through ServiceCaller, which sends the API key, the JSON content type and an optional bearer
// token the way the client does. Result turns each reply into status, content type, raw bytes and
// JSON body. Its checks define the envelope every reply must have and what counts as a refusal.
// The tests cover the API key gate, public routes, e-mail and code sign-in with the device limit,
// registration, phone verification, user updates, malformed input and the saved state file.
// cleanup destroys the caller before the service it refers to.
const QString kDemoPassword = QStringLiteral("rahasia123");
// Seeded accounts the tests rely on. The student is verified, has major 1 and owns kStudentPhone.
// The no-major account starts without a major_id. kUnverifiedPhone signs in to an account whose
// verified_status is false.
const QString kStudentEmail = QStringLiteral("mahasiswa@velora.id");
const QString kStudentPhone = QStringLiteral("6281234567890");
const QString kNoMajorEmail = QStringLiteral("tanpajurusan@velora.id");
const QString kUnverifiedEmail = QStringLiteral("belumverifikasi@velora.id");
const QString kUnverifiedPhone = QStringLiteral("6281234567892");

// status stays 0 when no HTTP status arrived, for example after a timeout. body is empty when the
// reply is not a JSON object.
struct Result {
    int status = 0;
    QByteArray contentType;
    QByteArray raw;
    QJsonObject body;

    QJsonObject data() const { return body.value(QStringLiteral("data")).toObject(); }
    QString message() const { return body.value(QStringLiteral("message")).toString(); }
    // An envelope needs a JSON content type, a string message and a data member. data may hold
    // null or any other value, because only its presence is checked.
    bool isEnvelope() const {
        return contentType.startsWith("application/json") &&
               body.value(QStringLiteral("message")).isString() &&
               body.contains(QStringLiteral("data"));
    }
    // Counts any 4xx except 401, so a rejected session never passes as a refusal. For example 403,
    // 404, 405 and 422 count, while 200, 401 and 500 do not.
    bool isRefusal() const { return status >= 400 && status < 500 && status != 401; }
};

// One text field of a multipart form, sent as UTF-8.
struct FormField {
    QString name;
    QString value;
};

// Sends requests the way the client does: "x-api-key", "Content-Type: application/json" on
// every request, and an optional bearer token.
class ServiceCaller {
public:
    explicit ServiceCaller(DevService& service)
        : m_service(service) {
        // Bypasses any system proxy so that requests go straight to the loopback service.
        m_manager.setProxy(QNetworkProxy::NoProxy);
    }

    // apiKey has three cases. With no value the service's current key is sent. An engaged null
    // array sends no header. Any other array, including an empty one, is sent as it is. The
    // content type is set even when the body is empty. sendCustomRequest allows any verb.
    Result call(const QByteArray& method, const QString& path, const QByteArray& body = {},
                const QString& token = {}, std::optional<QByteArray> apiKey = std::nullopt,
                const QByteArray& contentType = QByteArrayLiteral("application/json")) {
        QNetworkRequest request = requestFor(path, token, apiKey);
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return finish(m_manager.sendCustomRequest(request, method, body));
    }

    Result postJson(const QString& path, const QJsonObject& body, const QString& token = {}) {
        return call("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
    }

    // No content type is set here: for a multipart body, QNetworkAccessManager adds
    // multipart/form-data with the boundary itself.
    Result putForm(const QString& path, const QList<FormField>& fields, const QString& token) {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const FormField& field : fields) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(field.name));
            part.setBody(field.value.toUtf8());
            multipart->append(part);
        }
        QNetworkReply* reply = m_manager.put(requestFor(path, token, std::nullopt), multipart);
        // Parenting the multipart to the reply keeps it alive until the upload is done and deletes
        // it together with the reply.
        multipart->setParent(reply);
        return finish(reply);
    }

    // Sends no API key and no other headers, for the URLs outside the API.
    Result getUrl(const QString& url) { return finish(m_manager.get(QNetworkRequest(QUrl(url)))); }

    Result signIn(const QString& email, const QString& password,
                  const QString& deviceName = QStringLiteral("DESKTOP-TEST")) {
        // with_token is sent as the string "true" here, while sendSignInCode sends it as a JSON
        // boolean.
        return postJson(QStringLiteral("auth/login/email"),
                        {{"email", email},
                         {"password", password},
                         {"with_token", "true"},
                         {"device_name", deviceName},
                         {"device_type", "Windows 11 Pro"},
                         {"ip_address", "127.0.0.1"},
                         {"app_check_token", "-"},
                         {"firebase_cloud_messaging_token", "-"}});
    }

    QString tokenOf(const QString& email, const QString& deviceName = QStringLiteral("PC")) {
        // Returns an empty string when sign-in fails, because a missing token reads as an empty
        // string. Callers that need a session check the result where it matters.
        return signIn(email, kDemoPassword, deviceName).data().value("token").toString();
    }

    Result sendSignInCode(const QString& phone) {
        return postJson(QStringLiteral("auth/login/whatsapp"), {{"phone_number", phone},
                                                                {"device_name", "DESKTOP-TEST"},
                                                                {"device_type", "Windows 11 Pro"},
                                                                {"ip_address", "127.0.0.1"},
                                                                {"with_token", true}});
    }

    Result verifySignInCode(const QString& phone, const QString& code) {
        return postJson(QStringLiteral("auth/login/verify-otp"),
                        {{"phone_number", phone},
                         {"passcode", code},
                         {"device_name", "DESKTOP-TEST"},
                         {"device_type", "Windows 11 Pro"},
                         {"ip_address", "127.0.0.1"},
                         {"firebase_cloud_messaging_token", "-"}});
    }

    Result registerUser(const QString& email, const QString& password = kDemoPassword,
                        const QString& majorId = QStringLiteral("3")) {
        return postJson(QStringLiteral("auth/register"), {{"email", email},
                                                          {"password", password},
                                                          {"password_confirmation", password},
                                                          {"full_name", "Rina Kusuma"},
                                                          {"major_id", majorId},
                                                          {"date_of_birth", "2004-02-29"},
                                                          {"institution_name", ""}});
    }

private:
    QNetworkRequest requestFor(const QString& path, const QString& token,
                               const std::optional<QByteArray>& apiKey) const {
        QNetworkRequest request(QUrl(m_service.baseUrl() + path));
        if (apiKey) {
            if (!apiKey->isNull()) {
                request.setRawHeader("x-api-key", *apiKey);
            }
        } else {
            request.setRawHeader("x-api-key", m_service.apiKey().toUtf8());
        }
        if (!token.isEmpty()) {
            // An empty token sends no Authorization header at all, so this path cannot produce
            // "Bearer " with nothing after it.
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        return request;
    }

    static Result finish(QNetworkReply* reply) {
        Result result;
        // Waits up to 15 seconds while processing events. On timeout the reply is aborted, so
        // status reads 0 and the test's status check fails instead of hanging.
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000)) {
            reply->abort();
        }
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        result.raw = reply->readAll();
        result.body = QJsonDocument::fromJson(result.raw).object();
        // deleteLater rather than delete, because the reply may still be in use by the network
        // manager while its signals are delivered.
        reply->deleteLater();
        return result;
    }

    DevService& m_service;
    QNetworkAccessManager m_manager;
};

// Reads the first entry of a device's sessions array, which the device-limit reply nests under
// each device.
QJsonObject firstSessionOf(const QJsonValue& device) {
    return device.toObject().value("sessions").toArray().first().toObject();
}

} // namespace

class TestDevServiceAuth : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void apiKeyIsChecked_data();
    void apiKeyIsChecked();
    void changedApiKeyApplies();
    void ipEchoIsPlainAddress();
    void healthNamesTheServiceWithoutAKey();
    void majorListIsPublicAndComplete();
    void unknownRoutesAreRefused();

    void signInReturnsTokenAndUser();
    void signInRefusesWrongCredentials_data();
    void signInRefusesWrongCredentials();
    void deviceLimitListsDevicesAndDeleteTokenFreesSlot();
    void logoutEndsOwnSession();
    void authorisedRouteNeedsValidToken_data();
    void authorisedRouteNeedsValidToken();
    void revokedSessionsGetUnauthorised();

    void whatsappSignInWithCode();
    void whatsappCodeExpiry_data();
    void whatsappCodeExpiry();
    void whatsappCodeForUnknownNumberIsRefused();

    void registrationCreatesUnverifiedAccount();
    void registrationRefusesBadInput_data();
    void registrationRefusesBadInput();
    void phoneVerificationMakesAccountVerified();
    void verifiedAccountNumberChangeNeedsOwnSession();

    void updateUserSetsMajor();
    void updateUserRefuses_data();
    void updateUserRefuses();

    void malformedBodiesAreRefused_data();
    void malformedBodiesAreRefused();

    void stateFileKeepsAccountsAndSessions();
    void demoPasswordsAreStoredHashed();

private:
    std::unique_ptr<DevService> m_service;
    // m_caller holds a reference to *m_service, which is why cleanup resets it first.
    std::unique_ptr<ServiceCaller> m_caller;
};

void TestDevServiceAuth::init() {
    m_service = std::make_unique<DevService>();
    // The error string is shown when the service cannot start, for example when it cannot listen.
    QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
    m_caller = std::make_unique<ServiceCaller>(*m_service);
}

void TestDevServiceAuth::cleanup() {
    m_caller.reset();
    m_service.reset();
}

void TestDevServiceAuth::apiKeyIsChecked_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("apiKey"); // a null array sends no header
    QTest::addColumn<int>("status");

    const QString majors = QStringLiteral("major/list");
    const QString logout = QStringLiteral("auth/logout");
    // The missing-key row sends no header at all, while the empty-key row sends the header with no
    // value. Both are refused.
    QTest::newRow("missing key") << QByteArray("GET") << majors << QByteArray() << 403;
    QTest::newRow("empty key") << QByteArray("GET") << majors << QByteArray("") << 403;
    QTest::newRow("wrong key") << QByteArray("GET") << majors << QByteArray("velora") << 403;
    // The default key with extra characters appended is refused, so the key must match exactly and
    // a matching prefix is not enough.
    QTest::newRow("key with a tail")
        << QByteArray("GET") << majors << QByteArray("velora-dev-key2") << 403;
    // A wrong key is not a rejected session, so never 401, also where a token is required.
    QTest::newRow("wrong key, authorised route")
        << QByteArray("POST") << logout << QByteArray("nope") << 403;
    QTest::newRow("wrong key, unknown route")
        << QByteArray("GET") << QStringLiteral("nothing") << QByteArray("nope") << 403;
    QTest::newRow("right key") << QByteArray("GET") << majors << QByteArray("velora-dev-key")
                               << 200;
}

void TestDevServiceAuth::apiKeyIsChecked() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, apiKey);
    QFETCH(int, status);

    // apiKey is always passed as an engaged value here, so the null array in the missing-key row
    // really sends no header.
    const Result result = m_caller->call(method, path, {}, {}, apiKey);
    QCOMPARE(result.status, status);
    QVERIFY(result.isEnvelope());
    // Every row, including the 200 row, must reply in the envelope. The fixed message is checked
    // only for refused keys.
    if (status == 403) {
        QCOMPARE(result.message(), QStringLiteral("Kunci API tidak valid."));
    }
}

void TestDevServiceAuth::changedApiKeyApplies() {
    // The new key takes effect on the running service without a restart, and the old default key
    // stops working.
    m_service->setApiKey(QStringLiteral("another-key"));
    QCOMPARE(m_caller->call("GET", "major/list", {}, {}, QByteArray("velora-dev-key")).status, 403);
    QCOMPARE(m_caller->call("GET", "major/list", {}, {}, QByteArray("another-key")).status, 200);
}

void TestDevServiceAuth::ipEchoIsPlainAddress() {
    const Result result = m_caller->getUrl(m_service->ipEchoUrl());
    QCOMPARE(result.status, 200);
    // The echo is a bare address in plain text, not an envelope, and needs no key.
    QCOMPARE(result.raw, QByteArray("127.0.0.1"));
    QVERIFY(result.contentType.startsWith("text/plain"));
}

void TestDevServiceAuth::healthNamesTheServiceWithoutAKey() {
    // The run command matches this text to tell our service from another listener.
    const Result result = m_caller->getUrl(m_service->storageUrl() + QStringLiteral("health"));
    QCOMPARE(result.status, 200);
    QCOMPARE(result.raw, QByteArray(R"({"service":"velora_devservice","status":"ok"})"));
    QVERIFY(result.contentType.startsWith("application/json"));
}

void TestDevServiceAuth::majorListIsPublicAndComplete() {
    const Result result = m_caller->call("GET", "major/list");
    QCOMPARE(result.status, 200);
    QVERIFY(result.isEnvelope());
    const QJsonArray majors = result.body.value("data").toArray();
    // Each major_id must be a decimal string with no leading zero, which the regular expression
    // checks.
    QVERIFY(majors.size() >= 3);
    QStringList names;
    for (const QJsonValue& item : majors) {
        const QJsonObject major = item.toObject();
        for (const char* key :
             {"major_id", "major_uuid", "department_id", "major_name", "department_name"}) {
            QVERIFY2(major.value(key).isString(), key);
        }
        QVERIFY(major.value("is_active").isBool());
        QVERIFY(QRegularExpression("^[1-9][0-9]*$")
                    .match(major.value("major_id").toString())
                    .hasMatch());
        names << major.value("major_name").toString();
    }
    QVERIFY(names.contains(QStringLiteral("Teknik Informatika")));
}

void TestDevServiceAuth::unknownRoutesAreRefused() {
    const Result unknown = m_caller->call("GET", "auth/nothing-here");
    // An unknown path gives 404, while a known path used with the wrong method gives 405. Both
    // come back in the envelope.
    QCOMPARE(unknown.status, 404);
    QVERIFY(unknown.isEnvelope());
    QVERIFY(!unknown.message().isEmpty());

    const Result wrongMethod = m_caller->call("GET", "auth/login/email");
    QCOMPARE(wrongMethod.status, 405);
    QVERIFY(wrongMethod.isEnvelope());
}

void TestDevServiceAuth::signInReturnsTokenAndUser() {
    // A stale token in the header does not matter on a public endpoint.
    const Result result =
        m_caller->call("POST", "auth/login/email",
                       QJsonDocument(QJsonObject{{"email", kStudentEmail},
                                                 {"password", kDemoPassword},
                                                 {"with_token", "true"},
                                                 {"device_name", "DESKTOP-AB12"},
                                                 {"device_type", "Windows 11 Pro"},
                                                 {"ip_address", "127.0.0.1"}})
                           .toJson(),
                       QStringLiteral("stale-token"));
    QCOMPARE(result.status, 200);
    QVERIFY(result.isEnvelope());

    QVERIFY(result.data().value("token").isString());
    QVERIFY(!result.data().value("token").toString().isEmpty());
    const QJsonObject user = result.data().value("user").toObject();
    // The user_id is a string of decimal digits rather than a JSON number.
    QVERIFY(QRegularExpression("^[1-9][0-9]*$").match(user.value("user_id").toString()).hasMatch());
    QVERIFY(
        QRegularExpression("^[A-Za-z0-9-]+$").match(user.value("user_uuid").toString()).hasMatch());
    QCOMPARE(user.value("email").toString(), kStudentEmail);
    QCOMPARE(user.value("verified_status"), QJsonValue(true));
    QCOMPARE(user.value("major_id").toString(), QStringLiteral("1"));
    QCOMPARE(user.value("phone_number").toString(), kStudentPhone);
    QVERIFY(user.value("role_id").isString());
    QVERIFY(user.value("google_name").isNull());
    for (const char* key : {"created_at", "updated_at"}) {
        const QString text = user.value(key).toString();
        // Timestamps must be UTC in ISO form with milliseconds, which the trailing Z and the parse
        // both check.
        QVERIFY2(text.endsWith(u'Z'), key);
        QVERIFY2(QDateTime::fromString(text, Qt::ISODateWithMs).isValid(), key);
    }
    QVERIFY(!user.contains("password_hash"));
    // Exactly one session exists for the student after this one sign-in.
    QCOMPARE(m_service->activeSessionCount(kStudentEmail), 1);
}

void TestDevServiceAuth::signInRefusesWrongCredentials_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");

    QTest::newRow("wrong password") << kStudentEmail << QStringLiteral("rahasia124");
    // Passwords are compared with case and trailing blanks intact: "RAHASIA123" and a password
    // with a blank at the end both fail.
    QTest::newRow("password of another case") << kStudentEmail << QStringLiteral("RAHASIA123");
    QTest::newRow("unknown e-mail") << QStringLiteral("siapa@velora.id") << kDemoPassword;
    QTest::newRow("empty fields") << QString("") << QString("");
    QTest::newRow("password with a blank") << kStudentEmail << QStringLiteral("rahasia123 ");
}

void TestDevServiceAuth::signInRefusesWrongCredentials() {
    QFETCH(QString, email);
    QFETCH(QString, password);

    const Result result = m_caller->signIn(email, password);
    // Either 400 or 422 is accepted. The status number is printed when the check fails.
    QVERIFY2(result.status == 400 || result.status == 422, QByteArray::number(result.status));
    QVERIFY(result.isEnvelope());
    QVERIFY(result.message().contains(QStringLiteral("Invalid user credentials")));
    // A refused sign-in creates no session.
    QCOMPARE(m_service->activeSessionCount(kStudentEmail), 0);
}

void TestDevServiceAuth::deviceLimitListsDevicesAndDeleteTokenFreesSlot() {
    const Result first = m_caller->signIn(kStudentEmail, kDemoPassword, "Laptop A");
    const Result second = m_caller->signIn(kStudentEmail, kDemoPassword, "Laptop B");
    QCOMPARE(first.status, 200);
    QCOMPARE(second.status, 200);
    const QString tokenA = first.data().value("token").toString();

    // After two active sessions a third sign-in is refused, and the refusal lists the two existing
    // devices so the client can offer one to delete.
    const Result refused = m_caller->signIn(kStudentEmail, kDemoPassword, "Laptop C");
    QVERIFY(refused.isRefusal());
    QVERIFY(refused.isEnvelope());
    QVERIFY(refused.message().contains(QStringLiteral("Device limit exceeded")));
    const QJsonArray devices = refused.data().value("deviceLists").toArray();
    QCOMPARE(devices.size(), 2);

    QString sessionOfA;
    QStringList names;
    for (const QJsonValue& device : devices) {
        const QJsonObject token = device.toObject().value("token").toObject();
        QVERIFY(token.value("type").isString());
        QVERIFY(token.value("abilities").isArray());
        const QJsonObject session = firstSessionOf(device);
        QVERIFY(QRegularExpression("^[1-9][0-9]*$")
                    .match(session.value("userSessionId").toString())
                    .hasMatch());
        QVERIFY(QDateTime::fromString(session.value("lastLoginAt").toString(), Qt::ISODateWithMs)
                    .isValid());
        names << session.value("deviceName").toString();
        if (session.value("deviceName").toString() == QLatin1String("Laptop A")) {
            sessionOfA = session.value("userSessionId").toString();
        }
    }
    names.sort();
    QCOMPARE(names, QStringList({"Laptop A", "Laptop B"}));

    // The device dialog sends this while signed out: no bearer token.
    const Result deleted = m_caller->call("POST", "auth/delete-token/" + sessionOfA);
    QCOMPARE(deleted.status, 200);
    QVERIFY(deleted.isEnvelope());
    // Deleting the session ends token A, so using it afterwards gives 401.
    QCOMPARE(m_caller->call("POST", "auth/logout", {}, tokenA).status, 401);
    // The freed slot lets the third device sign in.
    QCOMPARE(m_caller->signIn(kStudentEmail, kDemoPassword, "Laptop C").status, 200);

    const Result unknown = m_caller->call("POST", "auth/delete-token/" + sessionOfA);
    // A second delete of the same session gives 404 with a message.
    QCOMPARE(unknown.status, 404);
    QVERIFY(!unknown.message().isEmpty());
}

void TestDevServiceAuth::logoutEndsOwnSession() {
    const QString mine = m_caller->tokenOf(kStudentEmail, "Mine");
    const QString other = m_caller->tokenOf(kStudentEmail, "Other");
    QCOMPARE(m_caller->call("POST", "auth/logout", {}, mine).status, 200);

    const Result again = m_caller->call("POST", "auth/logout", {}, mine);
    // The token is no longer valid once logged out, so a repeat gives 401, and only the other
    // session stays active.
    QCOMPARE(again.status, 401);
    QVERIFY(again.isEnvelope());
    QCOMPARE(m_service->activeSessionCount(kStudentEmail), 1);
    QCOMPARE(m_caller->call("POST", "auth/logout", {}, other).status, 200);
}

void TestDevServiceAuth::authorisedRouteNeedsValidToken_data() {
    QTest::addColumn<QByteArray>("authorization");

    QTest::newRow("no header") << QByteArray();
    QTest::newRow("unknown token") << QByteArray("Bearer not-a-token");
    QTest::newRow("empty bearer") << QByteArray("Bearer ");
    QTest::newRow("other scheme") << QByteArray("Basic bWFoYXNpc3dh");
}

void TestDevServiceAuth::authorisedRouteNeedsValidToken() {
    QFETCH(QByteArray, authorization);

    // The request is built by hand because ServiceCaller cannot send another scheme, or "Bearer "
    // with an empty token.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(m_service->baseUrl() + "auth/logout"));
    request.setRawHeader("x-api-key", "velora-dev-key");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!authorization.isNull()) {
        request.setRawHeader("Authorization", authorization);
    }
    QNetworkReply* reply = manager.post(request, QByteArray());
    QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    QVERIFY(!body.value("message").toString().isEmpty());
    reply->deleteLater();
}

void TestDevServiceAuth::revokedSessionsGetUnauthorised() {
    const QString token = m_caller->tokenOf(kStudentEmail);
    // Revoking returns the number of sessions ended: one for the student. The revoked token then
    // gives 401.
    QCOMPARE(m_service->revokeSessionsOf(kStudentEmail), 1);
    QCOMPARE(m_caller->call("POST", "auth/logout", {}, token).status, 401);

    const QString other = m_caller->tokenOf(kNoMajorEmail);
    // Only the no-major account's session is active at this point, so revoking all of them counts
    // 1.
    QCOMPARE(m_service->revokeAllSessions(), 1);
    QCOMPARE(m_caller->call("POST", "auth/logout", {}, other).status, 401);
}

void TestDevServiceAuth::whatsappSignInWithCode() {
    QCOMPARE(m_caller->sendSignInCode(kStudentPhone).status, 200);
    // The service keeps the last code it issued for each number, which is how the test reads a
    // code that is never delivered.
    const QString code = m_service->lastOtpCode(kStudentPhone);
    QVERIFY(QRegularExpression("^[0-9]{6}$").match(code).hasMatch());

    // Picks a six-digit code that is sure to differ from the real one.
    const QString wrongCode = code == QLatin1String("000000") ? "111111" : "000000";
    const Result wrong = m_caller->verifySignInCode(kStudentPhone, wrongCode);
    QVERIFY(wrong.isRefusal());
    QVERIFY(wrong.isEnvelope());
    QVERIFY(wrong.message().contains(QStringLiteral("Validation failure")));

    const Result accepted = m_caller->verifySignInCode(kStudentPhone, code);
    QCOMPARE(accepted.status, 200);
    QCOMPARE(accepted.data().value("user").toObject().value("email").toString(), kStudentEmail);
    // For the code sign-in, the token sits one level deeper than in the e-mail sign-in, at
    // data.token.token.
    const QString token = accepted.data().value("token").toObject().value("token").toString();
    QVERIFY(!token.isEmpty());
    QCOMPARE(accepted.data().value("firebase_custom_token").toObject().value("customToken"),
             QJsonValue("-"));
    QCOMPARE(m_service->activeSessionCount(kStudentEmail), 1);

    // A code works only once: the accepted code is refused the second time.
    const Result reused = m_caller->verifySignInCode(kStudentPhone, code);
    QVERIFY(reused.isRefusal());
    QVERIFY(reused.message().contains(QStringLiteral("Validation failure")));
    QCOMPARE(m_caller->call("POST", "auth/logout", {}, token).status, 200);
}

void TestDevServiceAuth::whatsappCodeExpiry_data() {
    QTest::addColumn<int>("lifetimeSeconds");
    QTest::addColumn<int>("waitSeconds");
    QTest::addColumn<bool>("expired");

    QTest::newRow("default lifetime, in time") << 300 << 299 << false;
    QTest::newRow("default lifetime, too late") << 300 << 301 << true;
    // Waiting exactly the lifetime already counts as expired. The code is valid only while the
    // elapsed time is below the lifetime, for example 9 of 10 seconds.
    QTest::newRow("short lifetime, too late") << 10 << 10 << true;
    QTest::newRow("short lifetime, in time") << 10 << 9 << false;
}

void TestDevServiceAuth::whatsappCodeExpiry() {
    QFETCH(int, lifetimeSeconds);
    QFETCH(int, waitSeconds);
    QFETCH(bool, expired);

    // A fixed clock makes advance() move time by exactly waitSeconds, with no real waiting.
    m_service->clock().setFixed(QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC));
    m_service->setOtpLifetime(std::chrono::seconds(lifetimeSeconds));
    QCOMPARE(m_caller->sendSignInCode(kUnverifiedPhone).status, 200);
    m_service->clock().advance(waitSeconds);

    const Result result =
        m_caller->verifySignInCode(kUnverifiedPhone, m_service->lastOtpCode(kUnverifiedPhone));
    if (expired) {
        QVERIFY(result.isRefusal());
        QVERIFY(result.message().contains(QStringLiteral("OTP expired")));
    } else {
        QCOMPARE(result.status, 200);
        // The account behind kUnverifiedPhone stays unverified after a code sign-in, so signing in
        // does not verify it.
        QCOMPARE(result.data().value("user").toObject().value("verified_status"),
                 QJsonValue(false));
    }
}

void TestDevServiceAuth::whatsappCodeForUnknownNumberIsRefused() {
    const Result result = m_caller->sendSignInCode(QStringLiteral("6289999999999"));
    QVERIFY(result.isRefusal());
    QVERIFY(!result.message().isEmpty());
    // No code is stored for an unknown number.
    QVERIFY(m_service->lastOtpCode(QStringLiteral("6289999999999")).isEmpty());
}

void TestDevServiceAuth::registrationCreatesUnverifiedAccount() {
    const Result created = m_caller->registerUser(QStringLiteral("rina@kampus.id"));
    QCOMPARE(created.status, 200);
    const QJsonObject user = created.data().value("user").toObject();
    QCOMPARE(user.value("verified_status"), QJsonValue(false));
    QCOMPARE(user.value("major_id").toString(), QStringLiteral("3"));
    QVERIFY(user.value("phone_number").isNull());
    QVERIFY(
        QRegularExpression("^[A-Za-z0-9-]+$").match(user.value("user_uuid").toString()).hasMatch());

    const std::optional<UserDetail> detail =
        m_service->context().accounts.detailOf(user.value("user_id").toString());
    QVERIFY(detail.has_value());
    QCOMPARE(detail->fullName, QStringLiteral("Rina Kusuma"));
    QCOMPARE(detail->dateOfBirth.value_or(QDate()), QDate(2004, 2, 29));

    const Result signedIn = m_caller->signIn(QStringLiteral("rina@kampus.id"), kDemoPassword);
    QCOMPARE(signedIn.status, 200);
    // An unverified account can still sign in with its password.
    QCOMPARE(signedIn.data().value("user").toObject().value("verified_status"), QJsonValue(false));

    // The e-mail check ignores case, so the same address in other letters is refused with
    // "Validation failure", the phrase the client takes to mean the address is taken.
    const Result duplicate = m_caller->registerUser(QStringLiteral("Rina@Kampus.id"));
    QVERIFY(duplicate.isRefusal());
    QVERIFY(duplicate.message().contains(QStringLiteral("Validation failure")));
}

void TestDevServiceAuth::registrationRefusesBadInput_data() {
    QTest::addColumn<QJsonObject>("changes");

    QTest::newRow("confirmation differs") << QJsonObject{{"password_confirmation", "rahasia999"}};
    QTest::newRow("short password")
        << QJsonObject{{"password", "abc12"}, {"password_confirmation", "abc12"}};
    QTest::newRow("unknown major") << QJsonObject{{"major_id", "99"}};
    QTest::newRow("major as a number") << QJsonObject{{"major_id", 3}};
    QTest::newRow("no full name") << QJsonObject{{"full_name", QJsonValue::Null}};
    QTest::newRow("impossible date") << QJsonObject{{"date_of_birth", "2003-02-30"}};
    QTest::newRow("date in another form") << QJsonObject{{"date_of_birth", "17-04-2003"}};
    QTest::newRow("e-mail without at sign") << QJsonObject{{"email", "rina.kampus.id"}};
}

void TestDevServiceAuth::registrationRefusesBadInput() {
    QFETCH(QJsonObject, changes);

    QJsonObject body{{"email", "rina@kampus.id"},
                     {"password", kDemoPassword},
                     {"password_confirmation", kDemoPassword},
                     {"full_name", "Rina Kusuma"},
                     {"major_id", "3"},
                     {"date_of_birth", "2004-02-29"},
                     {"institution_name", ""}};
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        body.insert(it.key(), it.value());
    }
    const Result result = m_caller->postJson(QStringLiteral("auth/register"), body);
    QVERIFY(result.isRefusal());
    QVERIFY(result.isEnvelope());
    QVERIFY(!result.message().isEmpty());
    // The client reads that phrase as "e-mail already taken".
    QVERIFY(!result.message().contains(QStringLiteral("Validation failure")));
    // A refused registration must leave no account behind.
    QVERIFY(!m_service->context().accounts.findByEmail(body.value("email").toString()));
}

void TestDevServiceAuth::phoneVerificationMakesAccountVerified() {
    const QJsonObject user =
        m_caller->registerUser(QStringLiteral("rina@kampus.id")).data().value("user").toObject();
    const QString uuid = user.value("user_uuid").toString();
    const QString sendPath = "whatsapp-gateway/send-otp/" + uuid;
    const QString verifyPath = "whatsapp-gateway/verify-otp/" + uuid;
    const QString phone = QStringLiteral("6285700001111");

    // A number that already belongs to another account is refused before any code is sent.
    const Result taken = m_caller->postJson(sendPath, {{"phone_number", kStudentPhone}});
    QVERIFY(taken.isRefusal());
    QVERIFY(taken.message().contains(QStringLiteral("phone number already exists")));

    QCOMPARE(m_caller->postJson(sendPath, {{"phone_number", phone}}).status, 200);
    const QString code = m_service->lastOtpCode(phone);
    const QString wrongCode = code == QLatin1String("000000") ? "111111" : "000000";

    const Result wrong =
        m_caller->postJson(verifyPath, {{"passcode", wrongCode}, {"phone_number", phone}});
    QCOMPARE(wrong.status, 400);
    QVERIFY(wrong.message().contains(QStringLiteral("otp did not match")));

    const Result otherNumber = m_caller->postJson(
        verifyPath, {{"passcode", code}, {"phone_number", QStringLiteral("6285700002222")}});
    QCOMPARE(otherNumber.status, 400);
    QVERIFY(otherNumber.message().contains(QStringLiteral("otp did not match")));

    // The right code with its own number verifies the account and stores that number on it, as the
    // sign-in below shows.
    QCOMPARE(m_caller->postJson(verifyPath, {{"passcode", code}, {"phone_number", phone}}).status,
             200);
    const QJsonObject signedIn = m_caller->signIn(QStringLiteral("rina@kampus.id"), kDemoPassword)
                                     .data()
                                     .value("user")
                                     .toObject();
    QCOMPARE(signedIn.value("verified_status"), QJsonValue(true));
    QCOMPARE(signedIn.value("phone_number").toString(), phone);

    const Result reused =
        m_caller->postJson(verifyPath, {{"passcode", code}, {"phone_number", phone}});
    // The code cannot be used a second time.
    QVERIFY(reused.isRefusal());
}

void TestDevServiceAuth::verifiedAccountNumberChangeNeedsOwnSession() {
    const QString uuid = m_service->context().accounts.findByEmail(kStudentEmail)->userUuid;
    const QString path = "whatsapp-gateway/send-otp/" + uuid;
    const QByteArray body = R"({"phone_number":"6285700003333"})";

    // The student account is already verified, so changing its number needs that account's own
    // session. Without a token the request is refused and no code is stored.
    const Result anonymous = m_caller->call("POST", path, body);
    QVERIFY(anonymous.isRefusal());
    QVERIFY(m_service->lastOtpCode("6285700003333").isEmpty());

    // A session of a different account is refused as well.
    const Result foreign = m_caller->call("POST", path, body, m_caller->tokenOf(kNoMajorEmail));
    QVERIFY(foreign.isRefusal());

    QCOMPARE(m_caller->call("POST", path, body, m_caller->tokenOf(kStudentEmail)).status, 200);
    QVERIFY(!m_service->lastOtpCode("6285700003333").isEmpty());
}

void TestDevServiceAuth::updateUserSetsMajor() {
    const Result signedIn = m_caller->signIn(kNoMajorEmail, kDemoPassword);
    const QJsonObject user = signedIn.data().value("user").toObject();
    QVERIFY(user.value("major_id").isNull());

    // The update is a multipart PUT with string fields. verified_status "1" becomes JSON true in
    // the reply, whose data is the updated user.
    const Result updated = m_caller->putForm("user/update/" + user.value("user_uuid").toString(),
                                             {{"major_id", "4"},
                                              {"role_id", user.value("role_id").toString()},
                                              {"verified_status", "1"}},
                                             signedIn.data().value("token").toString());
    QCOMPARE(updated.status, 200);
    QVERIFY(updated.isEnvelope());
    QCOMPARE(updated.data().value("major_id").toString(), QStringLiteral("4"));
    QCOMPARE(updated.data().value("verified_status"), QJsonValue(true));
    QCOMPARE(updated.data().value("user_uuid"), user.value("user_uuid"));

    const Result again = m_caller->signIn(kNoMajorEmail, kDemoPassword, "Second PC");
    // A fresh sign-in shows that the new major was stored, not just echoed back.
    QCOMPARE(again.data().value("user").toObject().value("major_id").toString(),
             QStringLiteral("4"));
}

void TestDevServiceAuth::updateUserRefuses_data() {
    QTest::addColumn<QString>("signer");
    QTest::addColumn<QString>("targetEmail");
    // A flat list of alternating names and values. 403 marks a refused permission and 422 a
    // refused value.
    QTest::addColumn<QStringList>("fields"); // name, value, name, value...
    QTest::addColumn<int>("status");

    const QStringList good{"major_id", "4", "role_id", "2", "verified_status", "1"};
    QTest::newRow("another user's account") << kNoMajorEmail << kStudentEmail << good << 403;
    QTest::newRow("unknown major")
        << kNoMajorEmail << kNoMajorEmail
        << QStringList{"major_id", "99", "role_id", "2", "verified_status", "1"} << 422;
    QTest::newRow("no major") << kNoMajorEmail << kNoMajorEmail
                              << QStringList{"role_id", "2", "verified_status", "1"} << 422;
    QTest::newRow("own role raised")
        << kNoMajorEmail << kNoMajorEmail
        << QStringList{"major_id", "4", "role_id", "1", "verified_status", "1"} << 403;
    // The unverified account cannot make itself verified through this form without going through
    // the code.
    QTest::newRow("verified without the code")
        << kUnverifiedEmail << kUnverifiedEmail << good << 403;
    QTest::newRow("verified status not 1 or 0")
        << kNoMajorEmail << kNoMajorEmail
        << QStringList{"major_id", "4", "role_id", "2", "verified_status", "true"} << 422;
}

void TestDevServiceAuth::updateUserRefuses() {
    QFETCH(QString, signer);
    QFETCH(QString, targetEmail);
    QFETCH(QStringList, fields);
    QFETCH(int, status);

    const QString token = m_caller->tokenOf(signer);
    const Account target = *m_service->context().accounts.findByEmail(targetEmail);
    QList<FormField> form;
    // Takes the fields in pairs; an odd name left at the end is dropped.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        form.append({fields.at(i), fields.at(i + 1)});
    }
    const Result result = m_caller->putForm("user/update/" + target.userUuid, form, token);
    QCOMPARE(result.status, status);
    QVERIFY(result.isEnvelope());
    QVERIFY(!result.message().isEmpty());

    const Account after = *m_service->context().accounts.findByEmail(targetEmail);
    // Whatever the refusal, the major, role and verified state of the target are unchanged.
    QCOMPARE(after.majorId, target.majorId);
    QCOMPARE(after.roleId, target.roleId);
    QCOMPARE(after.verified, target.verified);
}

void TestDevServiceAuth::malformedBodiesAreRefused_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("needsToken");
    QTest::addColumn<QByteArray>("contentType");

    const QByteArray json("application/json");
    const QString uuid = QStringLiteral("0b6f3d2e-8c4a-4f7b-9e1d-2a3b4c5d6e03");
    const QList<QPair<QByteArray, QString>> endpoints{
        {"POST", "auth/login/email"},
        {"POST", "auth/login/whatsapp"},
        {"POST", "auth/login/verify-otp"},
        {"POST", "auth/register"},
        {"POST", "whatsapp-gateway/send-otp/" + uuid},
        {"POST", "whatsapp-gateway/verify-otp/" + uuid},
    };
    const QList<QPair<const char*, QByteArray>> bodies{
        {"broken JSON", R"({"email": "mahasiswa@velora.id", )"},
        {"a list", R"(["mahasiswa@velora.id", "rahasia123"])"},
        {"empty", ""},
        {"empty object", "{}"},
        {"numbers for strings",
         R"({"email":1,"password":2,"phone_number":3,"passcode":4,"password_confirmation":5,)"
         R"("full_name":6,"major_id":7})"},
        {"nested junk", R"({"email":{"a":[1,2]},"phone_number":[null],"passcode":true})"},
    };
    // Every body is tried against every endpoint: 6 × 6 gives 36 rows, named by path and body.
    for (const auto& endpoint : endpoints) {
        for (const auto& body : bodies) {
            QTest::addRow("%s %s", qPrintable(endpoint.second), body.first)
                << endpoint.first << endpoint.second << body.second << false << json;
        }
    }
    // The size limit sits in front of every route; one row shows it.
    QTest::newRow("huge body") << QByteArray("POST") << "auth/register"
                               << QByteArray(1024 * 1024 + 1, '{') << false << json;
    const QString update = QStringLiteral("user/update/0b6f3d2e-8c4a-4f7b-9e1d-2a3b4c5d6e02");
    const QByteArray form("multipart/form-data; boundary=x");
    const QByteArray field("Content-Disposition: form-data; name=\"major_id\"\r\n\r\n4");
    QTest::newRow("update with a JSON body")
        << QByteArray("PUT") << update << QByteArray(R"({"major_id":"4"})") << true << json;
    // The boundary variants: the closing boundary missing, a boundary that differs from the
    // header's, a part with no name, and a header with no boundary.
    QTest::newRow("update form without its closing boundary")
        << QByteArray("PUT") << update << "--x\r\n" + field << true << form;
    QTest::newRow("update form with another boundary")
        << QByteArray("PUT") << update << "--y\r\n" + field + "\r\n--y--\r\n"
        << true << form;
    QTest::newRow("update form part without a name")
        << QByteArray("PUT") << update
        << QByteArray("--x\r\nContent-Disposition: form-data\r\n\r\n4\r\n--x--\r\n") << true
        << form;
    QTest::newRow("update form without a boundary")
        << QByteArray("PUT") << update << "--x\r\n" + field + "\r\n--x--\r\n"
        << true << QByteArray("multipart/form-data");
    QTest::newRow("update of an unknown user")
        << QByteArray("PUT") << "user/update/no-such-user" << QByteArray() << true << form;
    // The id holds encoded slashes and dots, and it is refused as a non-number rather than
    // followed as a path.
    QTest::newRow("delete-token of a non-number")
        << QByteArray("POST") << "auth/delete-token/abc%2F..%2F1" << QByteArray() << false << json;
    QTest::newRow("send-otp for an unknown user")
        << QByteArray("POST") << "whatsapp-gateway/send-otp/nobody"
        << QByteArray(R"({"phone_number":"6285700004444"})") << false << json;
}

void TestDevServiceAuth::malformedBodiesAreRefused() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, needsToken);
    QFETCH(QByteArray, contentType);

    const QString token = needsToken ? m_caller->tokenOf(kNoMajorEmail) : QString();
    const Result result = m_caller->call(method, path, body, token, std::nullopt, contentType);
    QVERIFY2(result.isRefusal(), QByteArray::number(result.status) + " " + result.raw.left(200));
    QVERIFY(result.isEnvelope());
    QVERIFY(!result.message().isEmpty());
    // The service still answers normally after each malformed request.
    QCOMPARE(m_caller->call("GET", "major/list").status, 200);
}

void TestDevServiceAuth::stateFileKeepsAccountsAndSessions() {
    // Stops the service that init started, so only the two services in this test run. The later
    // cleanup call then finds nothing to reset.
    cleanup();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString stateFile = folder.filePath("state.json");
    const QString password = QStringLiteral("kata-sandi-baru");

    QString token;
    {
        // The first service is destroyed at the end of this block, and the test reads the state
        // file only after that.
        DevService first;
        first.setStateFile(stateFile);
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        ServiceCaller caller(first);
        QCOMPARE(caller.registerUser(QStringLiteral("rina@kampus.id"), password).status, 200);
        token = caller.tokenOf(kStudentEmail);
        QVERIFY(!token.isEmpty());
    }

    QByteArray written;
    {
        // Closed again before the next start: Windows replaces no file that is open.
        QFile file(stateFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        written = file.readAll();
    }
    // Neither the session token nor the new password appears in the file as plain text.
    QVERIFY(!written.contains(token.toUtf8()));
    QVERIFY(!written.contains(password.toUtf8()));

    DevService second;
    second.setStateFile(stateFile);
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    ServiceCaller caller(second);
    QCOMPARE(caller.signIn(QStringLiteral("rina@kampus.id"), password).status, 200);
    // The second service accepts the new account's password and the token issued by the first
    // service, so both accounts and sessions survived the restart.
    QCOMPARE(caller.call("POST", "auth/logout", {}, token).status, 200);
}

void TestDevServiceAuth::demoPasswordsAreStoredHashed() {
    const QList<Account> accounts = m_service->accounts();
    QVERIFY(accounts.size() >= 3);
    for (const Account& account : accounts) {
        // Every stored hash uses the pbkdf2_sha256$ prefix, does not contain the password, and
        // still verifies against it.
        QVERIFY(account.passwordHash.startsWith(QStringLiteral("pbkdf2_sha256$")));
        QVERIFY(!account.passwordHash.contains(kDemoPassword));
        QVERIFY(PasswordHasher::verify(kDemoPassword, account.passwordHash));
    }
    const QString once = PasswordHasher::hash(kDemoPassword);
    // Two hashes of the same password differ, so each hash is salted, and a password one character
    // short does not verify.
    QVERIFY(once != PasswordHasher::hash(kDemoPassword));
    QVERIFY(!PasswordHasher::verify(QStringLiteral("rahasia12"), once));
}

} // namespace velora::dev

QTEST_MAIN(velora::dev::TestDevServiceAuth)
#include "tst_devservice_auth.moc"
