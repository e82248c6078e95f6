/*
 * Tests how account records are read from and written to JSON: users, majors, devices and their
 * sessions, the form fields of a user request, the texts of the auth exceptions,
 * JsonReader::textOf and OrderedJsonObject. Most cases start from one complete record, serviceUser
 * or serviceMajor, and change a single key through withValue, so each row isolates one field rule.
 * Reading failures must surface as RecordReadError, and the message must name the offending key.
 * Round-trip and key-order tests pin the written text, which fromJsonText must be able to read
 * back into an equal record.
 */
#include "data/models/auth_exceptions.h"
#include "data/models/device_model.h"
#include "data/models/json_reader.h"
#include "data/models/major_model.h"
#include "data/models/record_read_error.h"
#include "data/models/user_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velora;

namespace {

// QJsonDocument::fromJson gives a null document on a syntax error, and object() on it is empty, so
// a mistyped literal here gives an empty record instead of failing.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// A complete user record as the service sends it.
QJsonObject serviceUser() {
    // Ids arrive as strings, the times carry milliseconds and a Z, and every optional Google field
    // is present as null.
    return parse(R"({"user_id":"42","user_uuid":"5b0e-uuid","email":"a@b.id","verified_status":true,
        "google_id":null,"google_avatar":null,"google_name":null,"phone_number":"6281234567890",
        "role_id":"3","major_id":"7","created_at":"2025-01-01T00:00:00.000Z",
        "updated_at":"2025-01-02T03:04:05.678Z","deleted_at":null})");
}

// Takes the object by value, so the shared record is never changed. Undefined removes the key,
// which tests an absent field, while Null inserts JSON null, which tests a present null; the
// readers treat these two cases differently.
QJsonObject withValue(QJsonObject object, const QString& key, const QJsonValue& value) {
    if (value.isUndefined()) {
        object.remove(key);
    } else {
        object.insert(key, value);
    }
    return object;
}

QJsonObject serviceMajor() {
    return parse(R"({"major_id":"7","major_uuid":"m-uuid","department_id":"2",
        "major_name":"Teknik Informatika","is_active":true,"department_name":"Teknik"})");
}

} // namespace

class AccountRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // The null google_name and the absent token read as no value, while the absent
    // firebase_custom_token reads as an empty string. The dates become UTC, and the milliseconds
    // of updated_at are kept.
    void userReadsServiceRecord() {
        const UserModel user = UserModel::fromJson(serviceUser());
        QCOMPARE(user.userId, QStringLiteral("42"));
        QCOMPARE(user.userUuid, QStringLiteral("5b0e-uuid"));
        QCOMPARE(user.email, QStringLiteral("a@b.id"));
        QVERIFY(user.verifiedStatus);
        QVERIFY(!user.googleName.has_value());
        QCOMPARE(user.phoneNumber, std::optional<QString>(QStringLiteral("6281234567890")));
        QCOMPARE(user.createdAt, QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(user.updatedAt, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678), Qt::UTC));
        QVERIFY(!user.deletedAt.has_value());
        QVERIFY(!user.token.has_value());
        QCOMPARE(user.firebaseCustomToken, QString());
        QVERIFY(user.hasMajor());
    }

    // Each row sets one key and names the member to inspect, whose value is compared as text. The
    // rows show that numbers become decimal text, that userId beats user_id and majorId falls back
    // to major_id when it is null, that a deleted_at which is not a date reads as no value instead
    // of failing, and that a missing user_uuid or verified_status gives its empty default.
    void userFieldRules_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected"); // "<none>" for an absent optional

        QTest::newRow("numeric user_id becomes its decimal text")
            << "user_id" << QJsonValue(42) << "userId"
            << "42";
        // 100000000 must come out as plain digits, not in exponent form.
        QTest::newRow("large numeric user_id stays decimal")
            << "user_id" << QJsonValue(100000000) << "userId"
            << "100000000";
        // serviceUser still holds user_id "42", so reading "9" shows the camel-case key is
        // preferred.
        QTest::newRow("camel userId wins over snake") << "userId" << QJsonValue("9") << "userId"
                                                      << "9";
        QTest::newRow("numeric role_id as text") << "role_id" << QJsonValue(3) << "roleId"
                                                 << "3";
        QTest::newRow("majorId null falls back to major_id")
            << "majorId" << QJsonValue(QJsonValue::Null) << "majorId"
            << "7";
        QTest::newRow("major_id null gives none")
            << "major_id" << QJsonValue(QJsonValue::Null) << "majorId"
            << "<none>";
        // Unlike created_at, which makes the whole reading fail when it is not a date.
        QTest::newRow("deleted_at that is no date gives none")
            << "deleted_at" << QJsonValue("not a date") << "deletedAt"
            << "<none>";
        QTest::newRow("deleted_at date is read")
            << "deleted_at" << QJsonValue("2025-03-05T20:00:00Z") << "deletedAt"
            << "2025-03-05T20:00:00.000Z";
        QTest::newRow("missing user_uuid gives empty")
            << "user_uuid" << QJsonValue(QJsonValue::Undefined) << "userUuid"
            << "";
        QTest::newRow("missing verified_status gives false")
            << "verified_status" << QJsonValue(QJsonValue::Undefined) << "verifiedStatus"
            << "false";
        QTest::newRow("firebase_custom_token read")
            << "firebase_custom_token" << QJsonValue("ct") << "firebaseCustomToken"
            << "ct";
        QTest::newRow("google_name empty text is kept")
            << "google_name" << QJsonValue("") << "googleName"
            << "";
    }
    void userFieldRules() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const UserModel user = UserModel::fromJson(withValue(serviceUser(), key, value));
        auto shown = [](const auto& optional) {
            return optional ? QString(*optional) : QStringLiteral("<none>");
        };
        QString actual;
        // A field name without its own branch leaves actual empty, so a new row naming another
        // member also needs a branch here.
        if (field == "userId") {
            actual = user.userId;
        } else if (field == "userUuid") {
            actual = user.userUuid;
        } else if (field == "roleId") {
            actual = shown(user.roleId);
        } else if (field == "majorId") {
            actual = shown(user.majorId);
        } else if (field == "googleName") {
            actual = shown(user.googleName);
        } else if (field == "verifiedStatus") {
            actual = user.verifiedStatus ? "true" : "false";
        } else if (field == "firebaseCustomToken") {
            actual = user.firebaseCustomToken;
        } else if (field == "deletedAt") {
            // Converted to UTC and written with milliseconds, so the +00 instant compares as
            // "2025-03-05T20:00:00.000Z".
            actual = user.deletedAt ? user.deletedAt->toUTC().toString(Qt::ISODateWithMs)
                                    : QStringLiteral("<none>");
        }
        QCOMPARE(actual, expected);
    }

    // Missing, null or wrongly typed required fields fail, and so do wrongly typed optional ones:
    // a numeric phone_number, token or deleted_at, or an object for google_avatar. The message
    // must contain the key named in the third column.
    void userReadingFails_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("messagePart");

        QTest::newRow("created_at that is no date")
            << "created_at" << QJsonValue("yesterday") << "created_at";
        QTest::newRow("created_at missing")
            << "created_at" << QJsonValue(QJsonValue::Undefined) << "created_at";
        QTest::newRow("updated_at null")
            << "updated_at" << QJsonValue(QJsonValue::Null) << "updated_at";
        QTest::newRow("created_at a number")
            << "created_at" << QJsonValue(1735689600) << "created_at";
        QTest::newRow("email missing") << "email" << QJsonValue(QJsonValue::Undefined) << "email";
        QTest::newRow("email a number") << "email" << QJsonValue(5) << "email";
        QTest::newRow("verified_status a number")
            << "verified_status" << QJsonValue(1) << "verified_status";
        QTest::newRow("verified_status a string")
            << "verified_status" << QJsonValue("true") << "verified_status";
        QTest::newRow("user_uuid a number") << "user_uuid" << QJsonValue(12) << "user_uuid";
        QTest::newRow("phone_number a number")
            << "phone_number" << QJsonValue(62812) << "phone_number";
        QTest::newRow("google_avatar an object")
            << "google_avatar" << QJsonValue(QJsonObject{}) << "google_avatar";
        QTest::newRow("deleted_at a number") << "deleted_at" << QJsonValue(0) << "deleted_at";
        QTest::newRow("token a number") << "token" << QJsonValue(7) << "token";
        QTest::newRow("user_id missing")
            << "user_id" << QJsonValue(QJsonValue::Undefined) << "user_id";
    }
    void userReadingFails() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, messagePart);
        try {
            UserModel::fromJson(withValue(serviceUser(), key, value));
            // Reached only if fromJson returned normally.
            QFAIL("the reading should fail");
        } catch (const RecordReadError& error) {
            QVERIFY2(error.message().contains(messagePart), qPrintable(error.message()));
            // The text form of a read error is the message prefixed with "Exception: ".
            QCOMPARE(error.textForm(), "Exception: " + error.message());
        }
    }

    // The second row fills every optional and drops role_id. Its deleted_at carries a +07:00
    // offset and its created_at has no zone at all, so writing and reading back must keep the same
    // instants for both kinds of time.
    void userRoundTrip_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::newRow("service record") << serviceUser();
        QJsonObject full = serviceUser();
        full.insert("verified_status", false);
        full.insert("google_id", "g-1");
        full.insert("google_avatar", "https://example.test/a.png");
        full.insert("google_name", "Budi");
        full.insert("deleted_at", "2025-03-05T20:00:00.123+07:00");
        full.insert("token", "secret-token");
        full.insert("firebase_custom_token", "custom");
        full.insert("created_at", "2024-12-31T23:59:59");
        full.remove("role_id");
        QTest::newRow("every optional set, local created_at") << full;
    }
    void userRoundTrip() {
        QFETCH(QJsonObject, record);
        const UserModel user = UserModel::fromJson(record);
        const QByteArray text = user.toJson().toJson();
        const UserModel back = UserModel::fromJsonText(text);
        // Besides the whole-record comparison, the flag and the times are compared one by one, so
        // a failure names the field.
        QCOMPARE(back, user);
        QCOMPARE(back.verifiedStatus, user.verifiedStatus);
        QCOMPARE(back.createdAt, user.createdAt);
        QCOMPARE(back.updatedAt, user.updatedAt);
        QCOMPARE(back.deletedAt, user.deletedAt);
    }

    // OrderedJsonObject keeps keys in insertion order, unlike QJsonObject, which sorts them. The
    // order expected here is not that of the service record: phone_number comes after updated_at.
    void userToJsonKeyOrder() {
        UserModel user = UserModel::fromJson(serviceUser());
        const QByteArray text = user.toJson().toJson();
        const QStringList expected{"user_id",         "user_uuid",  "email",
                                   "verified_status", "google_id",  "google_avatar",
                                   "google_name",     "created_at", "updated_at",
                                   "phone_number",    "role_id",    "major_id",
                                   "deleted_at",      "token",      "firebase_custom_token"};
        QStringList keys;
        const OrderedJsonObject json = user.toJson();
        for (const auto& entry : json.entries()) {
            keys.append(entry.first);
        }
        QCOMPARE(keys, expected);
        // The text itself carries the keys in that order.
        qsizetype last = -1;
        for (const QString& key : expected) {
            // Searching for the quoted key followed by a colon avoids matching the same word
            // inside a value. Each key must start later in the text than the one before it.
            const qsizetype at = text.indexOf('"' + key.toUtf8() + "\":");
            QVERIFY2(at > last, qPrintable(key));
            last = at;
        }
        // An absent deleted_at is written as an explicit null rather than left out, and created_at
        // goes back in the service's form, with milliseconds and a Z.
        QVERIFY(text.contains(R"("deleted_at":null)"));
        QVERIFY(text.contains(R"("created_at":"2025-01-01T00:00:00.000Z")"));
    }

    // Text that does not parse, a JSON list and an object lacking the required email must all end
    // in RecordReadError, never in a default user.
    void storedTextThatIsNoRecordFails_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not JSON") << QByteArray("not json at all");
        QTest::newRow("JSON list") << QByteArray("[1,2]");
        QTest::newRow("object without email") << QByteArray(R"({"user_id":"1"})");
    }
    void storedTextThatIsNoRecordFails() {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(RecordReadError, UserModel::fromJsonText(text));
    }

    void userRequestFormData() {
        UserRequestModel request;
        request.roleId = QStringLiteral("3");
        request.majorId = QStringLiteral("7");
        request.verifiedStatus = QStringLiteral("1");
        // The fields come out sorted by key, not in the order they were set. A cleared roleId
        // keeps its place at index 1 with an empty value instead of being dropped.
        const FormFields expected{{"major_id", "7"}, {"role_id", "3"}, {"verified_status", "1"}};
        QCOMPARE(request.toFormData(), expected);
        request.roleId.reset();
        QCOMPARE(request.toFormData().at(1), std::make_pair(QStringLiteral("role_id"), QString()));
    }

    void majorReadsAndWrites() {
        const MajorModel major = MajorModel::fromJson(serviceMajor());
        QCOMPARE(major.majorId, QStringLiteral("7"));
        QCOMPARE(major.majorName, QStringLiteral("Teknik Informatika"));
        QVERIFY(major.isActive);
        QCOMPARE(major.departmentName, QStringLiteral("Teknik"));
        // The written text is compact and keeps the service's key order, byte for byte.
        QCOMPARE(major.toJson().toJson(),
                 QByteArray(R"({"major_id":"7","major_uuid":"m-uuid","department_id":"2",)"
                            R"("major_name":"Teknik Informatika","is_active":true,)"
                            R"("department_name":"Teknik"})"));
        // toObject turns the ordered object back into a QJsonObject, so the written form can be
        // read again and compared.
        QCOMPARE(MajorModel::fromJson(major.toJson().toObject()), major);
    }

    // A missing or null required key fails with a fixed prefix followed by the whole received
    // record as JSON.
    void majorIncomplete_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("department_name missing")
            << "department_name" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("major_id null") << "major_id" << QJsonValue(QJsonValue::Null);
        QTest::newRow("is_active missing") << "is_active" << QJsonValue(QJsonValue::Undefined);
    }
    void majorIncomplete() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        const QJsonObject json = withValue(serviceMajor(), key, value);
        try {
            MajorModel::fromJson(json);
            QFAIL("the reading should fail");
        } catch (const RecordReadError& error) {
            const QString prefix =
                QStringLiteral("Major JSON tidak lengkap atau mengandung null:\n");
            QVERIFY(error.message().startsWith(prefix));
            const QJsonObject shown =
                QJsonDocument::fromJson(error.message().mid(prefix.size()).toUtf8()).object();
            QCOMPARE(shown, json);
        }
    }

    // A present key of the wrong type takes a different path from a missing one: the message names
    // the key and does not use the incomplete-record prefix.
    void majorWrongTypes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("numeric major_id") << "major_id" << QJsonValue(7);
        QTest::newRow("is_active as number") << "is_active" << QJsonValue(1);
        QTest::newRow("major_name as list") << "major_name" << QJsonValue(QJsonArray{"a"});
    }
    void majorWrongTypes() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        try {
            MajorModel::fromJson(withValue(serviceMajor(), key, value));
            QFAIL("the reading should fail");
        } catch (const RecordReadError& error) {
            QVERIFY2(error.message().contains(key), qPrintable(error.message()));
            QVERIFY(!error.message().startsWith("Major JSON tidak lengkap"));
        }
    }

    void deviceReadsRefusal() {
        // Sessions use camel-case keys. The numeric userSessionId 15 and latitude -6.2 are read as
        // the texts "15" and "-6.2", and a null expiresAt reads as no value.
        const QJsonObject json = parse(R"({"token":{"type":"bearer","name":"auth",
            "abilities":["*"],"lastUsedAt":"2025-03-05T10:00:00.000Z","expiresAt":null},
            "sessions":[{"userSessionId":15,"userId":"42","deviceName":"DESKTOP-AB12",
            "deviceType":"Windows 11 Pro","latitude":-6.2,"lastLoginAt":"2025-03-05T10:00:00.000Z",
            "deletedAt":null}]})");
        const DeviceModel device = DeviceModel::fromJson(json);
        QCOMPARE(device.token.type, QStringLiteral("bearer"));
        QCOMPARE(device.token.abilities, QStringList{"*"});
        QVERIFY(!device.token.expiresAt.has_value());
        QCOMPARE(device.sessions.size(), 1);
        const Session& session = device.sessions.first();
        QCOMPARE(session.userSessionId, QStringLiteral("15"));
        QCOMPARE(session.deviceName, QStringLiteral("DESKTOP-AB12"));
        QCOMPARE(session.latitude, std::optional<QString>(QStringLiteral("-6.2")));
        QCOMPARE(session.lastLoginAt, QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC));
    }

    // An empty session, nulls and a lastLoginAt that is not a date all fall back to defaults
    // instead of failing. Only a lastLoginAt of the wrong JSON type fails, as deviceRecordsFail
    // shows.
    void sessionDefaults_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("empty session") << QJsonObject{};
        QTest::newRow("nulls") << parse(R"({"deviceName":null,"lastLoginAt":null})");
        QTest::newRow("unparsable lastLoginAt") << parse(R"({"lastLoginAt":"kemarin"})");
    }
    void sessionDefaults() {
        QFETCH(QJsonObject, json);
        // The fallback login time is the clock at the moment of reading, so it is bracketed by two
        // readings taken around the call and must be in local time.
        const QDateTime before = QDateTime::currentDateTime();
        const SessionModel session = SessionModel::fromJson(json);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(session.deviceName, QStringLiteral("Perangkat Tidak Dikenal"));
        QCOMPARE(session.userSessionId, QString());
        QVERIFY(session.lastLoginAt >= before && session.lastLoginAt <= after);
        QCOMPARE(session.lastLoginAt.timeSpec(), Qt::LocalTime);
        QVERIFY(!session.deletedAt.has_value());
    }

    // Both token and sessions are required, sessions must be a list of objects, and the token's
    // fields are type-checked. An empty token object or an empty list stands in wherever those are
    // not the point of the row.
    void deviceRecordsFail_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("no token") << parse(R"({"sessions":[]})");
        QTest::newRow("no sessions") << parse(R"({"token":{}})");
        QTest::newRow("sessions not a list") << parse(R"({"token":{},"sessions":{}})");
        QTest::newRow("session not an object") << parse(R"({"token":{},"sessions":[1]})");
        QTest::newRow("token type a number") << parse(R"({"token":{"type":1},"sessions":[]})");
        QTest::newRow("abilities not texts")
            << parse(R"({"token":{"abilities":[1]},"sessions":[]})");
        QTest::newRow("lastLoginAt a number")
            << parse(R"({"token":{},"sessions":[{"lastLoginAt":5}]})");
    }
    void deviceRecordsFail() {
        QFETCH(QJsonObject, json);
        QVERIFY_THROWS_EXCEPTION(RecordReadError, DeviceModel::fromJson(json));
    }

    void exceptionTexts() {
        // An auth exception's text form is its message alone, without the "Exception: " prefix of
        // a read error, and textFormOf gives the same text.
        QCOMPARE(InvalidOtpException().textForm(), "Kode OTP yang Anda masukkan salah.");
        QCOMPARE(textFormOf(InvalidOtpException()), "Kode OTP yang Anda masukkan salah.");
        QCOMPARE(textFormOf(PhoneNumberAlreadyExistsException()),
                 "Nomor WhatsApp sudah terdaftar. Silakan gunakan nomor lain.");
        // The limit exception keeps every device it was given.
        const DeviceLimitExceededException limit({DeviceModel{}, DeviceModel{}});
        QCOMPARE(limit.deviceLists.size(), 2);
    }

    // Strings are taken as they are, numbers in their shortest decimal form (42, -7, 1.5), and
    // booleans as "true". Objects and lists become compact JSON text.
    void textOfValues_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("string") << QJsonValue("abc") << "abc";
        QTest::newRow("integer") << QJsonValue(42) << "42";
        QTest::newRow("negative") << QJsonValue(-7) << "-7";
        QTest::newRow("fraction") << QJsonValue(1.5) << "1.5";
        QTest::newRow("bool") << QJsonValue(true) << "true";
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << R"({"a":1})";
        QTest::newRow("array") << QJsonValue(QJsonArray{1, "b"}) << R"([1,"b"])";
    }
    void textOfValues() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(JsonReader::textOf(value), text);
    }

    void orderedObjectEscapes() {
        OrderedJsonObject object{{"z\"q", "line\nbreak"}, {"a", QJsonValue::Null}, {"n", 2.5}};
        // Inserting an existing key replaces its value in place, so "z\"q" stays first in the
        // output instead of moving to the end.
        object.insert("z\"q", "replaced");
        const QByteArray text = object.toJson();
        // The quote inside the key is escaped as \", a null value is written as null, and 2.5 is
        // written unchanged. Parsing the text back must give the same object as toObject.
        QCOMPARE(text, QByteArray("{\"z\\\"q\":\"replaced\",\"a\":null,\"n\":2.5}"));
        QCOMPARE(QJsonDocument::fromJson(text).object(), object.toObject());
    }
};

// The main function runs under a QCoreApplication, and the moc include is needed for the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(AccountRecordsTest)
#include "tst_account_records.moc"
