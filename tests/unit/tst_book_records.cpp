/*
 * A Qt unit test that checks how the book-related record models read JSON and write it back out.
 * For each record kind, baseRecord supplies a fully valid record. readingRules changes or removes
 * one key, sends the record through the model's fromJson and then toJson, and checks either the
 * written value of that key or that a RecordReadError is thrown. The remaining tests check three
 * things: the order in which keys are written, recursive table-of-contents parsing and deep
 * copying, and the field order of the read-session request form.
 */
#include "data/models/bibliography_model.h"
#include "data/models/book_category_model.h"
#include "data/models/book_content_model.h"
#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"
#include "data/models/book_read_session_request_model.h"
#include "data/models/record_read_error.h"
#include "data/models/table_of_content_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

using namespace velora;

namespace {

// A "sent" value equal to this string tells readingRules to remove the key instead of setting it,
// so every record key can be tested as missing.
const QString kAbsent = QStringLiteral("<absent>");
// A "held" value equal to this string means reading the changed record must throw RecordReadError,
// and no written value is compared.
const QString kFails = QStringLiteral("<fails>");
// A valid UTC timestamp in the same form as the base records' times, used to show that a proper
// deleted_at is written back unchanged.
const QString kTime = QStringLiteral("2025-03-05T20:00:00.000Z");

// QJsonDocument::fromJson yields a null document for malformed text, and its object() is empty, so
// a broken literal here gives an empty record rather than a parse error.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Every key in each record is valid, so a data row that changes one key tests that key's rule
// alone.
QJsonObject baseRecord(const QString& record) {
    if (record == "book") {
        return parse(R"({"book_id":"5","author_id":"2","book_category_id":"3","book_uuid":"b-5",
            "book_title":"Struktur Data","slug":"struktur-data","description":"d",
            "thumbnail":"sd.png","header_color":"#112233","header_text_color":"#FFFFFF",
            "total_pages":"120","is_active":true,"created_at":"2025-03-05T20:00:00.000Z",
            "updated_at":"2025-03-05T20:00:00.000Z","deleted_at":null})");
    }
    if (record == "category") {
        return parse(R"({"book_category_id":"3","major_id":"1","book_category_uuid":"c-3",
            "book_category_name":"Pemrograman","thumbnail":"p.png","is_active":true,
            "created_at":"2025-03-05T20:00:00.000Z","updated_at":"2025-03-05T20:00:00.000Z"})");
    }
    if (record == "page") {
        return parse(R"({"main_content_id":"17","book_id":"5","main_content_uuid":"m-17",
            "content_value":"<p>Halo</p>","content_index":1,"page_number":1,"is_active":true,
            "created_at":"2025-03-05T20:00:00.000Z","updated_at":"2025-03-05T20:00:00.000Z"})");
    }
    if (record == "bibliography") {
        return parse(R"({"bibliography_id":"8","book_id":"5","bibliography_uuid":"bib-8",
            "content_value":"<p>Knuth</p>","content_index":2,"source_url":"https:\/\/a.b",
            "is_active":true,"created_at":"2025-03-05T20:00:00.000Z",
            "updated_at":"2025-03-05T20:00:00.000Z"})");
    }
    if (record == "toc") {
        return parse(R"({"table_of_content_id":"4","content_value":"Bab 1","partner_reference_id":3,
            "style_type":"chapter","page_number":6,"style_value":1,"children":[]})");
    }
    // Any name not matched above, "session" included, falls through to this record. It has no
    // deleted_at key, yet the key-order test still expects deleted_at to be written.
    return parse(R"({"book_read_session_id":"1","book_id":"5","user_id":"9",
        "book_read_session_uuid":"s-1","current_page_number":3,
        "created_at":"2025-03-05T20:00:00.000Z","updated_at":"2025-03-05T20:00:00.000Z"})");
}

// The record read by its model and written back, so every held value can be compared as JSON.
QJsonObject readBack(const QString& record, const QJsonObject& json) {
    // Uses the same names and the same fall-through as baseRecord, so both functions must stay in
    // step when a record kind is added.
    if (record == "book") {
        return BookModel::fromJson(json).toJson().toObject();
    }
    if (record == "category") {
        return BookCategoryModel::fromJson(json).toJson().toObject();
    }
    if (record == "page") {
        return BookContentModel::fromJson(json).toJson().toObject();
    }
    if (record == "bibliography") {
        return BibliographyModel::fromJson(json).toJson().toObject();
    }
    if (record == "toc") {
        return TableOfContentModel::fromJson(json).toJson().toObject();
    }
    return BookReadSessionModel::fromJson(json).toJson().toObject();
}

} // namespace

// The test data is spread across Qt data-driven pairs: each foo_data slot fills a table and foo
// runs once per row.
class BookRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One key of a record set to a value (or removed), and what the record then holds.
    void readingRules_data() {
        // Both "record" and "key" select what readingRules changes; "record" picks the base record
        // and the model, and "key" is the single field altered.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("sent");
        // Because "held" is a QJsonValue, it can hold an expected value of any JSON type, or the
        // kFails string.
        QTest::addColumn<QJsonValue>("held");

        // The sentinels are wrapped as QJsonValue so they can be streamed into the QJsonValue
        // columns alongside real values.
        const QJsonValue absent(kAbsent);
        const QJsonValue fails(kFails);
        const QJsonValue null(QJsonValue::Null);
        // text or empty
        QTest::newRow("book total_pages missing") << "book"
                                                  << "total_pages" << absent << QJsonValue("");
        QTest::newRow("book thumbnail null") << "book"
                                             << "thumbnail" << null << QJsonValue("");
        QTest::newRow("book id a number fails") << "book"
                                                << "book_id" << QJsonValue(5) << fails;
        QTest::newRow("book title a flag fails") << "book"
                                                 << "book_title" << QJsonValue(true) << fails;
        // flag or false / required flag
        QTest::newRow("book is_active missing") << "book"
                                                << "is_active" << absent << QJsonValue(false);
        QTest::newRow("book is_active text fails") << "book"
                                                   << "is_active" << QJsonValue("true") << fails;
        QTest::newRow("category is_active missing fails") << "category"
                                                          << "is_active" << absent << fails;
        QTest::newRow("bibliography is_active missing")
            << "bibliography"
            << "is_active" << absent << QJsonValue(false);
        // time / optional time
        QTest::newRow("book created_at not a date fails")
            << "book"
            << "created_at" << QJsonValue("gestern") << fails;
        QTest::newRow("book updated_at missing fails") << "book"
                                                       << "updated_at" << absent << fails;
        // An optional time that is not a date is held as null, but a non-text value such as 3
        // makes the read fail. Required times fail on both bad text and absence.
        QTest::newRow("book deleted_at not a date")
            << "book"
            << "deleted_at" << QJsonValue("gestern") << null;
        QTest::newRow("book deleted_at a date")
            << "book"
            << "deleted_at" << QJsonValue(kTime) << QJsonValue(kTime);
        QTest::newRow("book deleted_at a number fails") << "book"
                                                        << "deleted_at" << QJsonValue(3) << fails;
        QTest::newRow("session created_at missing fails") << "session"
                                                          << "created_at" << absent << fails;
        // text form
        QTest::newRow("category id a number")
            << "category"
            << "book_category_id" << QJsonValue(12) << QJsonValue("12");
        QTest::newRow("category id missing") << "category"
                                             << "book_category_id" << absent << QJsonValue("null");
        QTest::newRow("category major null") << "category"
                                             << "major_id" << null << QJsonValue("null");
        QTest::newRow("page book_id a number") << "page"
                                               << "book_id" << QJsonValue(5) << QJsonValue("5");
        QTest::newRow("bibliography id a number")
            << "bibliography"
            << "bibliography_id" << QJsonValue(8) << QJsonValue("8");
        QTest::newRow("toc id a number")
            << "toc"
            << "table_of_content_id" << QJsonValue(4) << QJsonValue("4");
        QTest::newRow("session id a number")
            << "session"
            << "book_read_session_id" << QJsonValue(1) << QJsonValue("1");
        QTest::newRow("session user a number") << "session"
                                               << "user_id" << QJsonValue(9) << QJsonValue("9");
        // required text / text or none
        QTest::newRow("category uuid missing fails") << "category"
                                                     << "book_category_uuid" << absent << fails;
        QTest::newRow("category name a number fails")
            << "category"
            << "book_category_name" << QJsonValue(1) << fails;
        // Category thumbnail keeps null as null, unlike the book thumbnail, which turns null into
        // "". A wrong type still fails.
        QTest::newRow("category thumbnail null") << "category"
                                                 << "thumbnail" << null << null;
        QTest::newRow("category thumbnail a number fails") << "category"
                                                           << "thumbnail" << QJsonValue(1) << fails;
        QTest::newRow("page body missing fails") << "page"
                                                 << "content_value" << absent << fails;
        QTest::newRow("toc title missing fails") << "toc"
                                                 << "content_value" << absent << fails;
        QTest::newRow("session uuid missing fails") << "session"
                                                    << "book_read_session_uuid" << absent << fails;
        // the page id: its text form as a whole number
        QTest::newRow("page id the text 17")
            << "page"
            << "main_content_id" << QJsonValue("17") << QJsonValue(17);
        QTest::newRow("page id the number 17")
            << "page"
            << "main_content_id" << QJsonValue(17) << QJsonValue(17);
        QTest::newRow("page id missing fails") << "page"
                                               << "main_content_id" << absent << fails;
        QTest::newRow("page id null fails") << "page"
                                            << "main_content_id" << null << fails;
        QTest::newRow("page id not a number fails")
            << "page"
            << "main_content_id" << QJsonValue("17a") << fails;
        QTest::newRow("page id a fraction fails") << "page"
                                                  << "main_content_id" << QJsonValue(17.5) << fails;
        // required whole number / whole number or 0
        QTest::newRow("page number missing fails") << "page"
                                                   << "page_number" << absent << fails;
        QTest::newRow("page number as text fails") << "page"
                                                   << "page_number" << QJsonValue("1") << fails;
        QTest::newRow("page index a fraction fails") << "page"
                                                     << "content_index" << QJsonValue(1.5) << fails;
        QTest::newRow("session page as text fails")
            << "session"
            << "current_page_number" << QJsonValue("3") << fails;
        QTest::newRow("bibliography index missing") << "bibliography"
                                                    << "content_index" << absent << QJsonValue(0);
        QTest::newRow("bibliography index as text fails")
            << "bibliography"
            << "content_index" << QJsonValue("2") << fails;
        QTest::newRow("toc page missing") << "toc"
                                          << "page_number" << absent << QJsonValue(0);
        QTest::newRow("toc style value null") << "toc"
                                              << "style_value" << null << QJsonValue(0);
        // children
        QTest::newRow("toc children missing") << "toc"
                                              << "children" << absent << QJsonValue(QJsonArray());
        QTest::newRow("toc children null") << "toc"
                                           << "children" << null << QJsonValue(QJsonArray());
        QTest::newRow("toc children an object fails")
            << "toc"
            << "children" << QJsonValue(QJsonObject()) << fails;
        QTest::newRow("toc child not an object fails")
            << "toc"
            << "children" << QJsonValue(QJsonArray{1}) << fails;
        QTest::newRow("toc child breaks its rules")
            << "toc"
            << "children" << QJsonValue(QJsonArray{QJsonObject{{"page_number", 2}}}) << fails;
    }
    // This is the shared runner for every row: build the base record, apply the one change, then
    // either expect a throw or compare the written key.
    void readingRules() {
        QFETCH(QString, record);
        QFETCH(QString, key);
        QFETCH(QJsonValue, sent);
        QFETCH(QJsonValue, held);
        QJsonObject json = baseRecord(record);
        // The removal check compares values, so a row whose real value is the text "<absent>"
        // would be taken as a removal.
        if (sent == QJsonValue(kAbsent)) {
            json.remove(key);
        } else {
            json.insert(key, sent);
        }
        if (held == QJsonValue(kFails)) {
            // readBack runs inside the macro so that the exception thrown while reading is caught
            // and checked against its type.
            QVERIFY_THROWS_EXCEPTION(RecordReadError, readBack(record, json));
            return;
        }
        // value() of a key the model did not write is Undefined, so a row that expects a value
        // also fails if the key is dropped.
        QCOMPARE(readBack(record, json).value(key), held);
    }

    // Every key is written back in the order of the record's table, with the values read.
    void recordsWriteTheirKeysInTableOrder_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("book") << "book"
                              << QStringList{"book_id",           "author_id",   "book_category_id",
                                             "book_uuid",         "book_title",  "slug",
                                             "description",       "thumbnail",   "header_color",
                                             "header_text_color", "total_pages", "is_active",
                                             "created_at",        "updated_at",  "deleted_at"};
        QTest::newRow("session") << "session" << QStringList{"book_read_session_id",
                                                             "book_id",
                                                             "user_id",
                                                             "book_read_session_uuid",
                                                             "current_page_number",
                                                             "created_at",
                                                             "updated_at",
                                                             "deleted_at"};
        QTest::newRow("toc") << "toc" << QStringList{"table_of_content_id",
                                                     "content_value",
                                                     "partner_reference_id",
                                                     "style_type",
                                                     "page_number",
                                                     "style_value",
                                                     "children"};
    }
    // OrderedJsonObject's entries() keep the order in which the model wrote its keys, which a
    // QJsonObject cannot show because it iterates its keys in sorted order.
    void recordsWriteTheirKeysInTableOrder() {
        QFETCH(QString, record);
        QFETCH(QStringList, keys);
        const QJsonObject json = baseRecord(record);
        OrderedJsonObject written;
        if (record == "book") {
            written = BookModel::fromJson(json).toJson();
        } else if (record == "session") {
            written = BookReadSessionModel::fromJson(json).toJson();
        } else {
            written = TableOfContentModel::fromJson(json).toJson();
        }
        QStringList order;
        for (const auto& [key, value] : written.entries()) {
            order << key;
            // Only keys present in the input are compared by value. Keys the model adds, such as
            // the session's deleted_at, are checked for position only.
            if (json.contains(key)) {
                QCOMPARE(value, json.value(key));
            }
        }
        // The whole list is compared, so an extra, missing or moved key fails the row.
        QCOMPARE(order, keys);
    }

    void tableOfContentsKeepsEveryLevel() {
        // The tree has three levels and mixes a number id with text ids. The innermost entry has
        // no children key, and the last entry has children set to null, so both defaults are
        // tested inside nesting.
        const QJsonObject json = parse(R"({"table_of_content_id":1,"content_value":"Bab 1",
            "page_number":1,"children":[
              {"table_of_content_id":"2","content_value":"1.1","page_number":2,"children":[
                {"table_of_content_id":"3","content_value":"1.1.1","page_number":3}]},
              {"table_of_content_id":"4","content_value":"1.2","page_number":4,"children":null}]})");
        const TableOfContentModel entry = TableOfContentModel::fromJson(json);
        // For example, the root holds "1.1" and "1.2"; "1.1" holds "1.1.1" on page 3, which itself
        // holds nothing.
        QCOMPARE(entry.children.size(), size_t(2));
        QCOMPARE(entry.children.at(0).children.size(), size_t(1));
        QCOMPARE(entry.children.at(0).children.at(0).contentValue, QString("1.1.1"));
        QCOMPARE(entry.children.at(0).children.at(0).pageNumber, 3);
        QVERIFY(entry.children.at(0).children.at(0).children.empty());
        QVERIFY(entry.children.at(1).children.empty());

        // A deep copy: changing the copy leaves the original as it was.
        TableOfContentModel copy = TableOfContentModel::fromEntity(entry);
        QCOMPARE(copy, entry);
        copy.children.at(0).children.at(0).contentValue = QStringLiteral("diubah");
        QCOMPARE(entry.children.at(0).children.at(0).contentValue, QString("1.1.1"));

        // The children alone, in order and to every depth.
        const std::vector<TableOfContentModel> below = TableOfContentModel::childrenOf(entry);
        QCOMPARE(below.size(), size_t(2));
        QCOMPARE(below.at(0), TableOfContentModel::fromEntity(entry.children.at(0)));
        QCOMPARE(below.at(0).children.at(0).contentValue, QString("1.1.1"));
        QCOMPARE(below.at(1).contentValue, QString("1.2"));
        QVERIFY(TableOfContentModel::childrenOf(entry.children.at(1)).empty());

        // Writing is recursive, and the null children read earlier come back as an empty array
        // rather than null.
        const QJsonArray children = entry.toJson().toObject().value("children").toArray();
        QCOMPARE(children.size(), 2);
        QCOMPARE(children.at(0)["children"].toArray().at(0)["content_value"].toString(),
                 QString("1.1.1"));
        QCOMPARE(children.at(1)["children"].toArray(), QJsonArray());
    }

    void sessionFormHasItsThreeFieldsInOrder() {
        // The page number is passed as the integer 12 and must appear in the form as the text
        // "12", after book_id and user_id.
        const BookReadSessionRequestModel request(QStringLiteral("5"), QStringLiteral("9"), 12);
        const FormFields expected{
            {"book_id", "5"}, {"user_id", "9"}, {"current_page_number", "12"}};
        // FormFields is compared as a whole, so both order and values count.
        QCOMPARE(request.toFormData(), expected);
    }
};

// This runs the test with a non-GUI application object. The .moc include below is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(BookRecordsTest)
#include "tst_book_records.moc"
