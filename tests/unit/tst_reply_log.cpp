// Reply bodies in the log: on a category of their own, cut, and without personal data.
#include "core/network/reply_log.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>

using namespace velora;

namespace {

// One log line as the handler saw it, kept with its category name so the test can check where a
// body went as well as what it said.
struct Captured {
    QString category;
    QString text;
};
// The list is static, so it outlives each test function; the test that reads it clears it first
// and then sees only the messages routed through capture while that handler was installed.
QList<Captured>& captured() {
    static QList<Captured> lines;
    return lines;
}
// Message handler for the category test: it ignores the message type and records the category name
// taken from the context together with the text.
void capture(QtMsgType, const QMessageLogContext& context, const QString& text) {
    captured().append({QString::fromLatin1(context.category), text});
}

} // namespace

class ReplyLogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Masking must reach objects nested under data and objects inside arrays, and must catch a key
    // such as userEmail as well as email, since each of those values has to vanish from the text.
    void personalFieldsAndSecretsAreMasked() {
        const QJsonObject user{{"user_id", "7"},
                               {"email", "mahasiswa@velora.id"},
                               {"phone_number", "6281234567890"},
                               {"full_name", "Budi Santoso"},
                               {"name", "Budi"},
                               {"date_of_birth", "2001-02-03"},
                               {"major_name", "Informatika"}};
        const QJsonObject body{{"message", "ok"},
                               {"data", QJsonObject{{"user", user}, {"token", "secret-token"}}},
                               {"list", QJsonArray{QJsonObject{{"userEmail", "x@y.z"}}}}};
        const QString text = ReplyLog::redacted(body);
        for (const char* hidden : {"mahasiswa@velora.id", "6281234567890", "Budi", "2001-02-03",
                                   "secret-token", "x@y.z"}) {
            QVERIFY2(!text.contains(QLatin1String(hidden)), hidden);
        }
        // What is no person's stays readable.
        QVERIFY(text.contains("\"user_id\":\"7\""));
        // A major name sits inside the same user object yet stays readable, so masking goes by the
        // field, not by what object the field belongs to.
        QVERIFY(text.contains("Informatika"));
        QVERIFY(text.contains("\"message\":\"ok\""));
    }

    void longBodiesAreCut() {
        // Each é is two bytes in UTF-8, so the 100000-byte value forces a cut that must fall
        // between whole characters; the check for the replacement character below shows no é was
        // split.
        const QJsonObject big{{"data", QString(50000, QChar(u'é'))}};
        const QString text = ReplyLog::redacted(big);
        // The extra 100 bytes leave room for the note giving the full size.
        QVERIFY(text.toUtf8().size() < ReplyLog::kMaxBodyBytes + 100);
        QVERIFY(text.contains("bytes in all"));
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        const QJsonObject small{{"data", "x"}};
        // A short body comes back compact and whole, with no size note.
        QCOMPARE(ReplyLog::redacted(small), QString(R"({"data":"x"})"));
    }

    void bodiesGoToTheirOwnCategoryOnlyWhenAskedFor() {
        captured().clear();
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        // Filter rules turn the debug level of velora.http.body off and then on; write must
        // produce nothing while it is off, so whileOff has to stay 0.
        QLoggingCategory::setFilterRules(QStringLiteral("velora.http.body.debug=false"));
        ReplyLog::write(QStringLiteral("Login response"), QJsonObject{{"data", "a"}});
        const qsizetype whileOff = captured().size();
        QLoggingCategory::setFilterRules(QStringLiteral("velora.http.body.debug=true"));
        ReplyLog::write(QStringLiteral("Login response"), QJsonObject{{"data", "b"}});
        // The rules and the previous handler are restored before any check, so a failed check
        // cannot leave the capture installed.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);

        QCOMPARE(whileOff, 0);
        QCOMPARE(captured().size(), 1);
        QCOMPARE(captured().first().category, QString("velora.http.body"));
        QCOMPARE(captured().first().text, QString(R"(Login response: {"data":"b"})"));
    }
};

QTEST_APPLESS_MAIN(ReplyLogTest)
#include "tst_reply_log.moc"
