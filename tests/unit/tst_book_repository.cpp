/*
 * Tests BookRepositoryImpl against a local TestHttpServer. Each case registers a canned reply for
 * one operation's HTTP method and path, runs that operation through operation(), and blocks on it
 * with awaitTask before checking what was sent or what was read. init() rebuilds the ApiClient
 * (base URL, API key, token) and the repository before every test and clears recorded requests, so
 * each case sees only its own traffic. The per-operation knowledge lives in method, pathOf,
 * recordFor and operation, all keyed by the names in kOperations, so the data-driven tests can
 * loop over all eight the same way.
 */
#include "core/network/api_client.h"
#include "core/network/transport_failure.h"
#include "data/models/record_read_error.h"
#include "data/repositories/book_repository_impl.h"
#include "support/await_task.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace velora;

namespace {

// Shared value for created_at and updated_at in every record except B8's.
const QString kTime = QStringLiteral("2025-03-05T20:00:00.000Z");

// One operation called with an identifier; the task gives how many records it read.
using Call = std::function<QCoro::Task<int>(BookRepository&, QString)>;

// The one form that both B4 and B5 send. requests() expects the multipart body to carry these
// three values as book_id, user_id and current_page_number, in that order.
BookReadSessionRequestModel sessionForm() {
    return BookReadSessionRequestModel(QStringLiteral("5"), QStringLiteral("9"), 12);
}

// Reduces each repository call to the size of the list it returns, so tests can compare counts
// whatever the model type. Any name not matched below falls through to getTableOfContents, which
// is how B8 is reached.
Call operation(const QString& name) {
    if (name == "B1") {
        return [](BookRepository& r, QString id) -> QCoro::Task<int> {
            co_return static_cast<int>((co_await r.getBookReadSessions(id)).size());
        };
    }
    if (name == "B2") {
        // getBookCategories takes no identifier, so the id is ignored.
        return [](BookRepository& r, QString) -> QCoro::Task<int> {
            co_return static_cast<int>((co_await r.getBookCategories()).size());
        };
    }
    if (name == "B3") {
        return [](BookRepository& r, QString id) -> QCoro::Task<int> {
            co_return static_cast<int>((co_await r.getBooks(id)).size());
        };
    }
    if (name == "B4") {
        return [](BookRepository& r, QString id) -> QCoro::Task<int> {
            // The form is a named local, so it lives in the coroutine frame until the awaited call
            // finishes.
            const BookReadSessionRequestModel form = sessionForm();
            co_return static_cast<int>((co_await r.updateBookReadSession(form, id)).size());
        };
    }
    if (name == "B5") {
        return [](BookRepository& r, QString) -> QCoro::Task<int> {
            const BookReadSessionRequestModel form = sessionForm();
            co_return static_cast<int>((co_await r.createBookReadSession(form)).size());
        };
    }
    if (name == "B6") {
        return [](BookRepository& r, QString id) -> QCoro::Task<int> {
            co_return static_cast<int>((co_await r.getBibliographies(id)).size());
        };
    }
    if (name == "B7") {
        return [](BookRepository& r, QString id) -> QCoro::Task<int> {
            co_return static_cast<int>((co_await r.getBookContent(id)).size());
        };
    }
    return [](BookRepository& r, QString id) -> QCoro::Task<int> {
        co_return static_cast<int>((co_await r.getTableOfContents(id)).size());
    };
}

// A valid record of what the operation reads.
QJsonObject recordFor(const QString& name) {
    // Merged into the record after the branch; B8 returns before this merge and so carries no
    // timestamps.
    const QJsonObject times{{"created_at", kTime}, {"updated_at", kTime}};
    QJsonObject record;
    if (name == "B2") {
        record = {{"book_category_id", "3"},
                  {"major_id", "1"},
                  {"book_category_uuid", "c-3"},
                  {"book_category_name", "Pemrograman"},
                  {"is_active", true}};
    } else if (name == "B3") {
        record = {{"book_id", "5"}, {"book_title", "Struktur Data"}, {"total_pages", "4"}};
    } else if (name == "B6") {
        record = {{"bibliography_id", "8"}, {"book_id", "5"}, {"content_value", "<p>Knuth</p>"}};
    } else if (name == "B7") {
        record = {{"main_content_id", "17"},
                  {"book_id", "5"},
                  {"main_content_uuid", "m-17"},
                  {"content_value", "<p>1</p>"},
                  {"content_index", 1},
                  {"page_number", 1},
                  {"is_active", true}};
    } else if (name == "B8") {
        // Early return: table-of-contents records get no created_at or updated_at, which is why
        // replies() spoils content_value for B8 instead.
        return {{"table_of_content_id", "4"}, {"content_value", "Bab 1"}, {"page_number", 1}};
    } else {
        record = {{"book_read_session_id", "1"},
                  {"book_id", "5"},
                  {"user_id", "9"},
                  {"book_read_session_uuid", "s-1"},
                  {"current_page_number", 3}};
    }
    for (auto it = times.begin(); it != times.end(); ++it) {
        record.insert(it.key(), it.value());
    }
    return record;
}

// Only B4 and B5 use anything other than GET.
QByteArray method(const QString& name) {
    return name == "B4" ? "PUT" : name == "B5" ? "POST" : "GET";
}

// Paths ending in '/' take the encoded id as their last segment; the rest ignore it. For example,
// pathOf("B3", "1%2F..%2F2") gives "/api/book/findByMajorId/1%2F..%2F2", while B2 and B5 always
// give their fixed path.
QString pathOf(const QString& name, const QString& encodedId) {
    static const QHash<QString, QString> paths{
        {"B1", "/api/book-read-session/findByUserId/"},
        {"B2", "/api/book-category/getAll"},
        {"B3", "/api/book/findByMajorId/"},
        {"B4", "/api/book-read-session/update/"},
        {"B5", "/api/book-read-session/create"},
        {"B6", "/api/bibliography/findByBookId/"},
        {"B7", "/api/main-content/findByBookId/"},
        {"B8", "/api/table-of-content/findByBookId/"},
    };
    // An unknown name yields an empty QString from value().
    const QString path = paths.value(name);
    return path.endsWith('/') ? path + encodedId : path;
}

// The text fields of a multipart body, in the order sent.
QList<std::pair<QString, QString>> formFields(const QByteArray& body) {
    // Captures the part name from name="..." and skips any further header lines up to the blank
    // line. It then lazily captures the value up to the CRLF that precedes the next "--" boundary.
    // DotMatchesEverythingOption lets a value span line breaks.
    static const QRegularExpression part(
        QStringLiteral("name=\"([^\"]+)\"\\r\\n(?:[^\\r\\n]+\\r\\n)*\\r\\n(.*?)\\r\\n--"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<std::pair<QString, QString>> fields;
    auto matches = part.globalMatch(QString::fromUtf8(body));
    while (matches.hasNext()) {
        const auto match = matches.next();
        fields.append({match.captured(1), match.captured(2)});
    }
    return fields;
}

// The order here is the order of the generated data rows.
const QStringList kOperations{"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"};

} // namespace

class BookRepositoryTest : public QObject {
    Q_OBJECT

    TestHttpServer server;
    // Both are rebuilt in init() for every test; the repository is constructed over *client.
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<BookRepositoryImpl> repository;

    // The server matches the method and the exact path, so a request with a different encoding of
    // the id gets no canned reply.
    void answer(const QString& name, const QString& path, TestHttpReply reply) {
        server.on(method(name), path, std::move(reply));
    }
    // The default id "5" matches the pathOf(name, "5") used when replies are registered.
    // Exceptions thrown by the operation propagate out of awaitTask, which the throwing checks
    // rely on.
    int run(const QString& name, const QString& id = QStringLiteral("5")) {
        return awaitTask(operation(name)(*repository, id));
    }

private Q_SLOTS:
    // The server listens once for the whole test case; init() only clears what it recorded.
    void initTestCase() { QVERIFY(server.listen()); }
    void init() {
        server.clearRequests();
        client = std::make_unique<ApiClient>(
            ApiClientOptions{server.baseUrl() + QStringLiteral("/api/"), QStringLiteral("key")});
        client->setToken(QStringLiteral("tok"));
        repository = std::make_unique<BookRepositoryImpl>(*client);
    }

    // One row per operation with a plain id, plus rows that check escaping. With an empty id, B1
    // is expected to hit its path with the trailing slash and nothing after it.
    void requests_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("encodedId");
        for (const QString& name : kOperations) {
            QTest::addRow("%s", qPrintable(name)) << name << "5"
                                                  << "5";
        }
        // An identifier stays one path segment, whatever it holds.
        QTest::newRow("B3 id with a slash") << "B3"
                                            << "1/../2"
                                            << "1%2F..%2F2";
        QTest::newRow("B4 uuid with a query") << "B4"
                                              << "s-1?x=1"
                                              << "s-1%3Fx%3D1";
        QTest::newRow("B1 empty id") << "B1"
                                     << ""
                                     << "";
    }
    // An empty "data" list makes every operation read zero records. The test then checks that
    // exactly one request went out, with the method, the exact path and both auth headers. B4 and
    // B5 must send the form fields as multipart; every other operation must send an empty body.
    void requests() {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, encodedId);
        const QString path = pathOf(name, encodedId);
        answer(name, path, TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}}));
        QCOMPARE(run(name, id), 0);
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& sent = server.requests().first();
        QCOMPARE(sent.method, method(name));
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(sent.header("x-api-key"), QByteArray("key"));
        if (name == "B4" || name == "B5") {
            QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
            const QList<std::pair<QString, QString>> expected{
                {"book_id", "5"}, {"user_id", "9"}, {"current_page_number", "12"}};
            QCOMPARE(formFields(sent.body), expected);
        } else {
            QVERIFY(sent.body.isEmpty());
        }
    }

    // Unlike "1/../2", which is expected to be escaped into a single segment, an id of exactly
    // ".." must raise AppException before anything reaches the server.
    void dotSegmentsFailBeforeAnyRequest() {
        QVERIFY_THROWS_EXCEPTION(AppException, run("B7", ".."));
        QVERIFY(server.requests().isEmpty());
    }

    // "data" as the operations read it: for every operation the same rules.
    void replies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shape");
        // Each shape is paired by index with a count. One object counts as one record and lists
        // count by length; the other five shapes must throw.
        QTest::addColumn<int>("count"); // -1: the operation fails with RecordReadError
        const QStringList shapes{"one object",         "list of two",   "empty list",
                                 "missing data",       "null data",     "text data",
                                 "item not an object", "one bad record"};
        const QList<int> counts{1, 2, 0, -1, -1, -1, -1, -1};
        for (const QString& name : kOperations) {
            for (qsizetype i = 0; i < shapes.size(); ++i) {
                QTest::addRow("%s %s", qPrintable(name), qPrintable(shapes.at(i)))
                    << name << shapes.at(i) << counts.at(i);
            }
        }
    }
    void replies() {
        QFETCH(QString, name);
        QFETCH(QString, shape);
        QFETCH(int, count);
        const QJsonObject record = recordFor(name);
        QJsonObject bad = record;
        // A number where each record needs text.
        bad.insert(name == "B3" ? "book_id" : name == "B8" ? "content_value" : "created_at", 5);
        // For "missing data" no branch below matches, so the body holds only "message".
        QJsonObject body{{"message", "OK"}};
        if (shape == "one object") {
            body.insert("data", record);
        } else if (shape == "list of two") {
            body.insert("data", QJsonArray{record, record});
        } else if (shape == "empty list") {
            body.insert("data", QJsonArray{});
        } else if (shape == "null data") {
            body.insert("data", QJsonValue::Null);
        } else if (shape == "text data") {
            body.insert("data", "ok");
        } else if (shape == "item not an object") {
            body.insert("data", QJsonArray{record, 1});
        } else if (shape == "one bad record") {
            body.insert("data", QJsonArray{record, bad});
        }
        // Registered at id "5" because run() defaults to that id.
        answer(name, pathOf(name, "5"), TestHttpReply::json(200, body));
        if (count < 0) {
            QVERIFY_THROWS_EXCEPTION(RecordReadError, run(name));
        } else {
            QCOMPARE(run(name), count);
        }
    }

    // The client's own failure reaches the caller unchanged.
    void failedRequestsPassTheClientsFailure_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("B3 server error") << "B3" << 500;
        QTest::newRow("B4 not found") << "B4" << 404;
        QTest::newRow("B5 refused") << "B5" << 422;
        QTest::newRow("B7 forbidden") << "B7" << 403;
    }
    void failedRequestsPassTheClientsFailure() {
        QFETCH(QString, name);
        QFETCH(int, status);
        answer(name, pathOf(name, "5"),
               TestHttpReply::json(
                   status, QJsonObject{{"data", QJsonValue::Null}, {"message", "Tidak bisa."}}));
        // A try/catch is used instead of QVERIFY_THROWS_EXCEPTION so the failure's fields can be
        // inspected. Normal completion hits QFAIL, and any other exception type escapes and fails
        // the test.
        try {
            run(name);
            QFAIL("the operation did not fail");
        } catch (const TransportFailure& failure) {
            QCOMPARE(failure.kind(), TransportFailureKind::BadResponse);
            QCOMPARE(failure.statusCode(), status);
            QCOMPARE(failure.message(), badResponseMessage(status));
        }
    }

    // The titles are deliberately out of order, so any sorting by the repository would change the
    // result.
    void listsKeepTheReplyOrder() {
        QJsonArray entries;
        for (const char* title : {"Bab 3", "Bab 1", "Bab 2"}) {
            QJsonObject entry = recordFor("B8");
            entry.insert("content_value", title);
            entries.append(entry);
        }
        answer("B8", pathOf("B8", "5"), TestHttpReply::json(200, QJsonObject{{"data", entries}}));
        const QList<TableOfContentModel> read =
            awaitTask(repository->getTableOfContents(QStringLiteral("5")));
        QStringList titles;
        for (const TableOfContentModel& entry : read) {
            titles << entry.contentValue;
        }
        QCOMPARE(titles, QStringList({"Bab 3", "Bab 1", "Bab 2"}));
    }
};

// Runs under a QCoreApplication; the .moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_GUILESS_MAIN(BookRepositoryTest)
#include "tst_book_repository.moc"
