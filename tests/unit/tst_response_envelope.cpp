/*
 * Checks the ResponseEnvelope helpers, which take the data and message fields out of a parsed JSON
 * reply and turn JSON values into text, and checks ApiReply::bodyText. Raw bodies go through
 * parse, which gives the object or the array the body holds. The data field is looked up only when
 * the body is an object. dataList widens a single record to a list of one, and a null, a missing
 * field, text or a body that is itself a list all give an empty list. message reports no value for
 * a null or missing field but turns any other value into text.
 */
#include "core/network/response_envelope.h"
#include "core/network/transport_failure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace envelope = velora::ResponseEnvelope;

namespace {
// Any body that is not an object is taken as an array, which is how the rows whose body is a list
// reach the helpers.
QJsonValue parse(const char* json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}
} // namespace

class ResponseEnvelopeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dataList_data();
    void dataList();
    void data();
    void message_data();
    void message();
    void textOf_data();
    void textOf();
    void bodyText();
};

void ResponseEnvelopeTest::dataList_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("list") << QByteArray(R"({"data":[{"a":1},{"a":2}]})")
                          << QByteArray(R"([{"a":1},{"a":2}])");
    QTest::newRow("single record is a list of one")
        << QByteArray(R"({"data":{"a":1}})") << QByteArray(R"([{"a":1}])");
    QTest::newRow("empty list") << QByteArray(R"({"data":[]})") << QByteArray("[]");
    // Null, a missing field and plain text all collapse to an empty list, so callers can loop over
    // the result without checking its type.
    QTest::newRow("null") << QByteArray(R"({"data":null})") << QByteArray("[]");
    QTest::newRow("missing") << QByteArray(R"({"message":"x"})") << QByteArray("[]");
    QTest::newRow("text") << QByteArray(R"({"data":"x"})") << QByteArray("[]");
    // A body that is a list has no envelope, so the data inside its first element is never looked
    // at.
    QTest::newRow("body is a list") << QByteArray(R"([{"data":[1]}])") << QByteArray("[]");
}

void ResponseEnvelopeTest::dataList() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);
    QCOMPARE(QJsonDocument(envelope::dataList(parse(body))).toJson(QJsonDocument::Compact),
             expected);
}

void ResponseEnvelopeTest::data() {
    QCOMPARE(envelope::data(parse(R"({"data":{"token":"t"}})")).toObject().value("token"), "t");
    // data keeps a null field as null but gives undefined for a missing one, so callers can tell
    // the two apart.
    QVERIFY(envelope::data(parse(R"({"data":null})")).isNull());
    QVERIFY(envelope::data(parse(R"({"message":"m"})")).isUndefined());
    // A value that is not an object has no data field and gives undefined.
    QVERIFY(envelope::data(QJsonValue("text")).isUndefined());
    QVERIFY(envelope::data(QJsonValue(QJsonValue::Undefined)).isUndefined());
    // asList wraps a single value into a list of one and returns a list unchanged.
    QCOMPARE(envelope::asList(QJsonValue(3)), QJsonArray{3});
    QCOMPARE(envelope::asList(QJsonArray{1, 2}), (QJsonArray{1, 2}));
}

void ResponseEnvelopeTest::message_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QByteArray(R"({"message":"Invalid user credentials"})") << true
                          << "Invalid user credentials";
    // A message that is not text comes back as its JSON text; an empty string still counts as
    // present, unlike null.
    QTest::newRow("number") << QByteArray(R"({"message":42})") << true << "42";
    QTest::newRow("boolean") << QByteArray(R"({"message":false})") << true << "false";
    QTest::newRow("list") << QByteArray(R"({"message":["a","b"]})") << true << R"(["a","b"])";
    QTest::newRow("empty text") << QByteArray(R"({"message":""})") << true << "";
    QTest::newRow("null") << QByteArray(R"({"message":null})") << false << "";
    QTest::newRow("missing") << QByteArray(R"({"data":{}})") << false << "";
    QTest::newRow("body is a list") << QByteArray(R"([{"message":"x"}])") << false << "";
}

void ResponseEnvelopeTest::message() {
    QFETCH(QByteArray, body);
    QFETCH(bool, present);
    QFETCH(QString, expected);
    const std::optional<QString> message = envelope::message(parse(body));
    QCOMPARE(message.has_value(), present);
    if (present) {
        QCOMPARE(*message, expected);
    }
}

void ResponseEnvelopeTest::textOf_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole number") << QJsonValue(7) << "7";
    QTest::newRow("negative whole number") << QJsonValue(-12) << "-12";
    // This is 2^53-1, the largest whole number a double holds exactly; it must print without an
    // exponent or a fraction.
    QTest::newRow("large whole number") << QJsonValue(9007199254740991.0) << "9007199254740991";
    // Fractions print in their shortest form, 0.1 rather than a long run of digits.
    QTest::newRow("fraction") << QJsonValue(0.1) << "0.1";
    QTest::newRow("text") << QJsonValue("abc") << "abc";
    QTest::newRow("true") << QJsonValue(true) << "true";
    // Null gives the word null, while undefined gives empty text.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "null";
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << R"({"a":1})";
    QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << "";
}

void ResponseEnvelopeTest::textOf() {
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);
    QCOMPARE(envelope::textOf(value), expected);
}

void ResponseEnvelopeTest::bodyText() {
    // An object body is written compactly with its keys in sorted order, so data comes before
    // message; a text body comes back as it is and an undefined body as empty text.
    QCOMPARE((velora::ApiReply{500, parse(R"({"message":"boom","data":null})")}.bodyText()),
             R"({"data":null,"message":"boom"})");
    QCOMPARE((velora::ApiReply{200, QJsonValue("plain")}.bodyText()), "plain");
    QCOMPARE((velora::ApiReply{204, QJsonValue(QJsonValue::Undefined)}.bodyText()), "");
}

QTEST_GUILESS_MAIN(ResponseEnvelopeTest)
#include "tst_response_envelope.moc"
