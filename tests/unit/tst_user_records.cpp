// The account records of the user repository: reading rules, defaults, failures and writing.
#include "data/models/notification_model.h"
#include "data/models/password_update_model.h"
#include "data/models/privacy_policy_model.h"
#include "data/models/record_read_error.h"
#include "data/models/term_and_condition_model.h"
#include "data/models/user_bug_report_model.h"
#include "data/models/user_check_pass_model.h"
#include "data/models/user_detail_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velora;

namespace {

// QJsonDocument::fromJson returns a null document on malformed text, and object() on it is empty.
// A typo in a fixture therefore shows up as missing keys and reading failures, not as a parse
// error.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Addresses are written "http:\/\/..." (JSON's escaped slash): moc takes "//" inside a
// multi-line raw string for a comment and then finds no test class.
QJsonObject serviceDetail() {
    // Complete detail record used as the base for the detail rows: ids are JSON strings, the birth
    // date is date-only, times carry milliseconds and Z, and deleted_at is null.
    return parse(R"({"user_detail_id":"5","user_id":"42","user_detail_uuid":"d-uuid",
        "full_name":"Siti Rahmawati","institution_name":"Universitas Velora",
        "date_of_birth":"2003-04-17","profile_picture":"http:\/\/127.0.0.1/p.png",
        "created_at":"2025-01-06T08:00:00.000Z","updated_at":"2025-01-07T09:10:11.123Z",
        "deleted_at":null})");
}

// Complete notification record: index_number is an integer, is_active is a boolean, and the title
// is the one that makes isAnnouncement true.
QJsonObject serviceNotification() {
    return parse(R"({"notification_id":"1","created_by":"9","notification_uuid":"n-uuid",
        "notification_title":"Announcement","notification_body":"<p>Libur</p>",
        "direct_url":"http:\/\/x.id","index_number":3,"is_active":true,
        "created_at":"2025-03-05T20:00:00.000Z","updated_at":"2025-03-05T20:00:00.000Z",
        "deleted_at":null})");
}

// Privacy marks is_active with the number 1 while terms uses true; the readingRules rows show that
// both read as active.
QJsonObject servicePrivacy() {
    return parse(R"({"privacy_text":"<p>Privasi</p>","is_active":1})");
}

QJsonObject serviceTerms() {
    return parse(R"({"term_text":"Syarat","condition_text":"Ketentuan","is_active":true})");
}

// The object is taken by value, so the fixture passed in is never changed. An undefined value
// removes the key to simulate an absent field, while null or any other value inserts or replaces
// it. For example, withValue(servicePrivacy(), "is_active", kAbsent) leaves only privacy_text.
QJsonObject withValue(QJsonObject object, const QString& key, const QJsonValue& value) {
    if (value.isUndefined()) {
        object.remove(key);
    } else {
        object.insert(key, value);
    }
    return object;
}

// Any kind other than detail, notification or privacy falls through to the terms record, so a
// misspelt kind in a data row silently tests terms.
QJsonObject baseRecord(const QString& kind) {
    if (kind == "detail") {
        return serviceDetail();
    }
    if (kind == "notification") {
        return serviceNotification();
    }
    return kind == "privacy" ? servicePrivacy() : serviceTerms();
}

// Reads a record of the given kind and writes it back.
OrderedJsonObject readAndWrite(const QString& kind, const QJsonObject& json) {
    // Same fall-through to terms as baseRecord. A RecordReadError thrown by fromJson is not caught
    // here, so it reaches QVERIFY_THROWS_EXCEPTION in the caller.
    if (kind == "detail") {
        return UserDetailModel::fromJson(json).toJson();
    }
    if (kind == "notification") {
        return NotificationModel::fromJson(json).toJson();
    }
    if (kind == "privacy") {
        return PrivacyPolicyModel::fromJson(json).toJson();
    }
    return TermAndConditionModel::fromJson(json).toJson();
}

// QJsonObject keeps its keys sorted, so the written order can only be seen through entries(), not
// through toObject().
QStringList keysOf(const OrderedJsonObject& object) {
    QStringList keys;
    for (const auto& [key, value] : object.entries()) {
        keys.append(key);
    }
    return keys;
}

// kAbsent and kFails are the same undefined value. The name only says which column's meaning
// applies: in the value column it removes the key, and in the expected column it means reading
// must throw. kNull as expected means the key is written back as JSON null.
const QJsonValue kAbsent(QJsonValue::Undefined);
const QJsonValue kNull(QJsonValue::Null);
const QJsonValue kFails(QJsonValue::Undefined);

} // namespace

// Each slot below is a Qt Test case, and every slot with a _data partner runs once per row that
// the partner adds. Reading failures are checked as a thrown RecordReadError, not as a flag on the
// record.
class UserRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void userDetailReadsServiceRecord() {
        const UserDetailModel detail = UserDetailModel::fromJson(serviceDetail());
        QCOMPARE(detail.userDetailId, QStringLiteral("5"));
        QCOMPARE(detail.userId, QStringLiteral("42"));
        QCOMPARE(detail.userDetailUuid, QStringLiteral("d-uuid"));
        QCOMPARE(detail.fullName, QStringLiteral("Siti Rahmawati"));
        QCOMPARE(detail.institutionName, QStringLiteral("Universitas Velora"));
        QVERIFY(detail.dateOfBirth.has_value());
        QCOMPARE(detail.dateOfBirth->date(), QDate(2003, 4, 17));
        QCOMPARE(detail.profilePicture, QStringLiteral("http://127.0.0.1/p.png"));
        // "2025-01-06T08:00:00.000Z" must compare equal to 08:00 in UTC, so the Z suffix is
        // honoured rather than read as local time.
        QCOMPARE(detail.createdAt, QDateTime(QDate(2025, 1, 6), QTime(8, 0), Qt::UTC));
        QCOMPARE(detail.updatedAt, QDateTime(QDate(2025, 1, 7), QTime(9, 10, 11, 123), Qt::UTC));
        QVERIFY(!detail.deletedAt.has_value());
    }

    void notificationReadsServiceRecord() {
        const NotificationModel notification = NotificationModel::fromJson(serviceNotification());
        QCOMPARE(notification.notificationId, QStringLiteral("1"));
        QCOMPARE(notification.createdBy, QStringLiteral("9"));
        QCOMPARE(notification.notificationUuid, QStringLiteral("n-uuid"));
        QVERIFY(notification.isAnnouncement());
        QCOMPARE(notification.notificationBody, QStringLiteral("<p>Libur</p>"));
        QCOMPARE(notification.directUrl, QStringLiteral("http://x.id"));
        QCOMPARE(notification.indexNumber, 3);
        QVERIFY(notification.isActive);
        QCOMPARE(notification.createdAt, QDateTime(QDate(2025, 3, 5), QTime(20, 0), Qt::UTC));
    }

    // The rows show the title check is exact and case-sensitive: only "Announcement" passes, and
    // other casings, other titles and the empty string do not.
    void announcementIsTheExactTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("announcement");
        QTest::newRow("Announcement") << "Announcement" << true;
        QTest::newRow("capitals") << "ANNOUNCEMENT" << false;
        QTest::newRow("lower case") << "announcement" << false;
        QTest::newRow("news") << "News" << false;
        QTest::newRow("empty") << "" << false;
    }
    void announcementIsTheExactTitle() {
        QFETCH(QString, title);
        QFETCH(bool, announcement);
        const NotificationModel notification = NotificationModel::fromJson(
            withValue(serviceNotification(), "notification_title", title));
        QCOMPARE(notification.isAnnouncement(), announcement);
    }

    // One key changed (or removed) in an otherwise complete record: the value written back for
    // that key, or a reading failure.
    void readingRules_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");    // undefined: the key is removed
        QTest::addColumn<QJsonValue>("expected"); // undefined: the record fails

        // Absent or null optional text is written back as the empty string rather than null, for
        // both the picture and the name.
        QTest::newRow("detail: no picture") << "detail"
                                            << "profile_picture" << kAbsent << QJsonValue("");
        QTest::newRow("detail: null picture") << "detail"
                                              << "profile_picture" << kNull << QJsonValue("");
        QTest::newRow("detail: null name") << "detail"
                                           << "full_name" << kNull << QJsonValue("");
        // Ids must be JSON strings. A number such as 5 is not converted to "5"; the whole record
        // fails to read.
        QTest::newRow("detail: numeric id fails") << "detail"
                                                  << "user_detail_id" << QJsonValue(5) << kFails;
        QTest::newRow("detail: numeric user id fails") << "detail"
                                                       << "user_id" << QJsonValue(42) << kFails;
        // The birth date is optional: absent and null are both written back as null. A full
        // date-time is accepted and written with three fraction digits and Z.
        QTest::newRow("detail: no birth date") << "detail"
                                               << "date_of_birth" << kAbsent << kNull;
        QTest::newRow("detail: null birth date") << "detail"
                                                 << "date_of_birth" << kNull << kNull;
        QTest::newRow("detail: birth date and time in UTC")
            << "detail"
            << "date_of_birth" << QJsonValue("2003-04-17T00:00:00Z")
            << QJsonValue("2003-04-17T00:00:00.000Z");
        // For the detail record, a birth date that is unreadable text or a number fails the record
        // instead of being dropped.
        QTest::newRow("detail: unreadable birth date fails")
            << "detail"
            << "date_of_birth" << QJsonValue("17-04-2003") << kFails;
        QTest::newRow("detail: numeric birth date fails")
            << "detail"
            << "date_of_birth" << QJsonValue(2003) << kFails;
        // Created and updated times are required for the detail record: missing or null fails.
        QTest::newRow("detail: no created time fails") << "detail"
                                                       << "created_at" << kAbsent << kFails;
        QTest::newRow("detail: null updated time fails") << "detail"
                                                         << "updated_at" << kNull << kFails;
        // A time with an offset is held as the same instant in UTC (the shared reading rule).
        QTest::newRow("detail: deleted time with offset")
            << "detail"
            << "deleted_at" << QJsonValue("2025-02-01T10:00:00+07:00")
            << QJsonValue("2025-02-01T03:00:00.000Z");
        // An unreadable deleted time fails the detail record, whereas the notification row below
        // reads the same kind of value as absent and writes null. The two models apply different
        // rules to this key.
        QTest::newRow("detail: unreadable deleted time fails")
            << "detail"
            << "deleted_at" << QJsonValue("kemarin") << kFails;

        // Absent index and active flag fall back to 0 and false. Present values of the wrong type
        // fail instead: the number 1 as the flag, and "3" or 2.5 as the index.
        QTest::newRow("notification: no index") << "notification"
                                                << "index_number" << kAbsent << QJsonValue(0);
        QTest::newRow("notification: no active flag")
            << "notification"
            << "is_active" << kAbsent << QJsonValue(false);
        QTest::newRow("notification: numeric active flag fails")
            << "notification"
            << "is_active" << QJsonValue(1) << kFails;
        QTest::newRow("notification: index as text fails")
            << "notification"
            << "index_number" << QJsonValue("3") << kFails;
        QTest::newRow("notification: fractional index fails")
            << "notification"
            << "index_number" << QJsonValue(2.5) << kFails;
        QTest::newRow("notification: numeric id fails")
            << "notification"
            << "notification_id" << QJsonValue(1) << kFails;
        QTest::newRow("notification: null body") << "notification"
                                                 << "notification_body" << kNull << QJsonValue("");
        QTest::newRow("notification: unreadable deleted time is absent")
            << "notification"
            << "deleted_at" << QJsonValue("bukan tanggal") << kNull;
        // A time given without a fraction is written back with ".000" added before the Z.
        QTest::newRow("notification: deleted time")
            << "notification"
            << "deleted_at" << QJsonValue("2025-03-06T01:02:03Z")
            << QJsonValue("2025-03-06T01:02:03.000Z");
        QTest::newRow("notification: no created time fails") << "notification"
                                                             << "created_at" << kAbsent << kFails;
        QTest::newRow("notification: unreadable updated time fails")
            << "notification"
            << "updated_at" << QJsonValue("besok") << kFails;

        // Privacy's flag is lenient: only the number 1 and true read as true. The text "1", 2, 0,
        // an object and an absent key all give false, and none of them fails.
        QTest::newRow("privacy: number 1") << "privacy"
                                           << "is_active" << QJsonValue(1) << QJsonValue(true);
        QTest::newRow("privacy: true") << "privacy"
                                       << "is_active" << QJsonValue(true) << QJsonValue(true);
        QTest::newRow("privacy: text 1") << "privacy"
                                         << "is_active" << QJsonValue("1") << QJsonValue(false);
        QTest::newRow("privacy: number 2") << "privacy"
                                           << "is_active" << QJsonValue(2) << QJsonValue(false);
        QTest::newRow("privacy: number 0") << "privacy"
                                           << "is_active" << QJsonValue(0) << QJsonValue(false);
        QTest::newRow("privacy: object")
            << "privacy"
            << "is_active" << QJsonValue(QJsonObject{}) << QJsonValue(false);
        QTest::newRow("privacy: absent") << "privacy"
                                         << "is_active" << kAbsent << QJsonValue(false);
        // Null text is written as the empty string, but text of the wrong JSON type, such as a
        // number, fails the record.
        QTest::newRow("privacy: null text") << "privacy"
                                            << "privacy_text" << kNull << QJsonValue("");
        QTest::newRow("privacy: numeric text fails") << "privacy"
                                                     << "privacy_text" << QJsonValue(7) << kFails;
        // Terms follow the same flag rule as privacy: the number 1 counts, while the text "true"
        // gives false.
        QTest::newRow("terms: number 1") << "terms"
                                         << "is_active" << QJsonValue(1) << QJsonValue(true);
        QTest::newRow("terms: text true") << "terms"
                                          << "is_active" << QJsonValue("true") << QJsonValue(false);
        // An absent condition text is written back as the empty string; a list as term text fails.
        QTest::newRow("terms: no condition") << "terms"
                                             << "condition_text" << kAbsent << QJsonValue("");
        QTest::newRow("terms: list as term text fails")
            << "terms"
            << "term_text" << QJsonValue(QJsonArray{}) << kFails;
    }
    // When expected is undefined, the row only checks that reading throws. Otherwise, only the
    // changed key of the written record is compared, so other keys are not checked here.
    void readingRules() {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QJsonValue, expected);
        const QJsonObject json = withValue(baseRecord(kind), key, value);
        if (expected.isUndefined()) {
            QVERIFY_THROWS_EXCEPTION(RecordReadError, readAndWrite(kind, json));
            return;
        }
        const OrderedJsonObject written = readAndWrite(kind, json);
        QCOMPARE(written.toObject().value(key), expected);
    }

    // The expected orders are the same as the key order of the service fixtures for detail and
    // notification.
    void writersKeepKeyOrder_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("detail") << "detail" << QStringList{"user_detail_id",   "user_id",
                                                           "user_detail_uuid", "full_name",
                                                           "institution_name", "date_of_birth",
                                                           "profile_picture",  "created_at",
                                                           "updated_at",       "deleted_at"};
        QTest::newRow("notification")
            << "notification"
            << QStringList{"notification_id",    "created_by",        "notification_uuid",
                           "notification_title", "notification_body", "direct_url",
                           "index_number",       "is_active",         "created_at",
                           "updated_at",         "deleted_at"};
        QTest::newRow("privacy") << "privacy" << QStringList{"privacy_text", "is_active"};
        QTest::newRow("terms") << "terms"
                               << QStringList{"term_text", "condition_text", "is_active"};
    }
    void writersKeepKeyOrder() {
        QFETCH(QString, kind);
        QFETCH(QStringList, keys);
        // The written keys must come out in the fixed order. The comparison below feeds
        // toObject(), whose keys are sorted, back in, so equality also shows the writer sets the
        // order regardless of input order.
        const OrderedJsonObject written = readAndWrite(kind, baseRecord(kind));
        QCOMPARE(keysOf(written), keys);
        // What is written reads back to the same record.
        QCOMPARE(readAndWrite(kind, written.toObject()), written);
    }

    // The round trip relies on the models' equality operators. It uses a deleted time with a
    // +07:00 offset, which is held as 03:00 UTC, so the offset is not lost or shifted twice.
    void writtenRecordsReadBackEqual() {
        QJsonObject detailJson = serviceDetail();
        detailJson.insert("deleted_at", "2025-02-01T10:00:00+07:00");
        const UserDetailModel detail = UserDetailModel::fromJson(detailJson);
        QCOMPARE(UserDetailModel::fromJson(detail.toJson().toObject()), detail);
        const NotificationModel notification = NotificationModel::fromJson(serviceNotification());
        QCOMPARE(NotificationModel::fromJson(notification.toJson().toObject()), notification);
    }

    // A masked value such as "********" still counts as having a password. An empty, null or
    // absent password does not. The user id must be a string, and a present password must be a
    // string or null.
    void passwordCheck_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("hasPassword");
        QTest::newRow("placeholder")
            << QByteArray(R"({"user_id":"1","password":"********"})") << false << true;
        QTest::newRow("empty password")
            << QByteArray(R"({"user_id":"1","password":""})") << false << false;
        QTest::newRow("null password")
            << QByteArray(R"({"user_id":"1","password":null})") << false << false;
        QTest::newRow("no password") << QByteArray(R"({"user_id":"1"})") << false << false;
        QTest::newRow("no user id fails") << QByteArray(R"({"password":"x"})") << true << false;
        QTest::newRow("null user id fails")
            << QByteArray(R"({"user_id":null,"password":"x"})") << true << false;
        QTest::newRow("numeric user id fails")
            << QByteArray(R"({"user_id":1,"password":"x"})") << true << false;
        QTest::newRow("numeric password fails")
            << QByteArray(R"({"user_id":"1","password":5})") << true << false;
    }
    void passwordCheck() {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        QFETCH(bool, hasPassword);
        // Each row's raw bytes are parsed here rather than by the parse helper, because the data
        // column holds a QByteArray.
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(RecordReadError, UserCheckPassModel::fromJson(object));
            return;
        }
        QCOMPARE(UserCheckPassModel::fromJson(object).hasPassword(), hasPassword);
    }

    // "PENDING" is read into the same value as UserBugReport::kPendingStatus. The form data
    // carries only user_id, report_text and feedback_status, leaving out the report id and created
    // time.
    void bugReportReadsAndWritesItsForm() {
        const UserBugReportModel report = UserBugReportModel::fromJson(
            parse(R"({"bug_report_id":"3","user_id":"42","report_text":"Tombol hilang",
                "feedback_status":"PENDING","created_at":"2025-03-05T20:00:00.000Z"})"));
        QCOMPARE(report.userId, QStringLiteral("42"));
        QCOMPARE(report.reportText, QStringLiteral("Tombol hilang"));
        QCOMPARE(report.feedbackStatus, UserBugReport::kPendingStatus);
        const FormFields expected{
            {"user_id", "42"}, {"report_text", "Tombol hilang"}, {"feedback_status", "PENDING"}};
        QCOMPARE(report.toFormData(), expected);

        // A record holding only a null user id reads as a default-constructed report, while a
        // numeric user id throws.
        const UserBugReportModel empty = UserBugReportModel::fromJson(parse(R"({"user_id":null})"));
        QCOMPARE(empty, UserBugReportModel());
        QVERIFY_THROWS_EXCEPTION(RecordReadError,
                                 UserBugReportModel::fromJson(parse(R"({"user_id":42})")));
    }

    // The expected bodies have no spaces, so toJson() on the written object must produce compact
    // output. The current_password key appears first, and only when it was set.
    void passwordUpdateBody_data() {
        QTest::addColumn<bool>("withCurrent");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("reset, no current password")
            << false << true
            << QByteArray(R"({"password":"baru123","password_confirmation":"baru123",)"
                          R"("reset_password":true})");
        QTest::newRow("change with current password")
            << true << false
            << QByteArray(R"({"current_password":"lama123","password":"baru123",)"
                          R"("password_confirmation":"baru123","reset_password":false})");
    }
    void passwordUpdateBody() {
        QFETCH(bool, withCurrent);
        QFETCH(bool, reset);
        QFETCH(QByteArray, body);
        // In the reset row, currentPassword is left unset, so its key must be missing from the
        // body rather than written as null or "".
        PasswordUpdateModel update;
        if (withCurrent) {
            update.currentPassword = QStringLiteral("lama123");
        }
        update.password = QStringLiteral("baru123");
        update.passwordConfirmation = QStringLiteral("baru123");
        update.resetPassword = reset;
        QCOMPARE(update.toJson().toJson(), body);
    }
};

// Runs the tests without a GUI application object. The moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(UserRecordsTest)
#include "tst_user_records.moc"
