// The development service's book endpoints, reading sessions and pictures, over loopback HTTP.
#include "core/clock.h"
#include "core/network/api_client.h"
#include "dev_service.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velora;

namespace {

// Every seeded user in these tests signs in with this one password through tokenOf.
const QString kPassword = QStringLiteral("rahasia123");
const QString kStudent = QStringLiteral("mahasiswa@velora.id");    // user 1, major 1
const QString kNoMajor = QStringLiteral("tanpajurusan@velora.id"); // user 2
// The service clock is pinned to this instant after each start, so session timestamps can be
// predicted: a session written at once carries 12:00:00.000Z, and one written after advance(90)
// carries 12:01:30.000Z.
const QDateTime kNow(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);

// Holds the status and parsed body of one reply; status stays 0 and the body stays undefined when
// the request failed without any HTTP reply.
struct Result {
    int status = 0;
    QJsonValue body;
    // Reads the "data" member of the JSON envelope. A body that is not an object gives an
    // undefined value, and list() then gives an empty array, so size checks see 0.
    QJsonValue data() const { return body.toObject().value("data"); }
    QJsonArray list() const { return data().toArray(); }
};

// Builds the form that session create and update send; the page is passed as text so rows can send
// "0" or a word instead of a number.
FormFields sessionForm(const QString& bookId, const QString& userId, const QString& page) {
    return {{"book_id", bookId}, {"user_id", userId}, {"current_page_number", page}};
}

// Copies a folder tree recursively and stops with false at the first entry that fails to copy,
// leaving what was already copied in place; QFile::copy also fails when the target file already
// exists.
bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() ? !copyFolder(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Each test gets a fresh service and client from init and loses both in cleanup; a test may call
// startService again to restart with other options, which replaces both objects.
class DevServiceBooksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<dev::DevService> service;
    std::unique_ptr<ApiClient> client;

    // An empty dataDir or stateFile keeps the service default. All options are applied before
    // start(), and the clock is fixed only after start succeeds.
    void startService(const QString& dataDir = {}, const QString& stateFile = {},
                      bool generatedBooks = false) {
        // The client goes first so it never points at the old service, which the next assignment
        // destroys.
        client.reset();
        service = std::make_unique<dev::DevService>();
        service->setGeneratedBooks(generatedBooks);
        if (!dataDir.isEmpty()) {
            service->setDataDir(dataDir);
        }
        if (!stateFile.isEmpty()) {
            service->setStateFile(stateFile);
        }
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        service->clock().setFixed(kNow);
        // The client is rebuilt after every start so it targets that service's base URL and API
        // key.
        client =
            std::make_unique<ApiClient>(ApiClientOptions{service->baseUrl(), service->apiKey()});
    }

    // Sends one request as the client does, with the given bearer token ("" for none).
    Result call(const QByteArray& method, const QString& path, const QString& token,
                const FormFields& form = {}) {
        // The client keeps its token between sends, so every call sets or clears it; otherwise an
        // earlier login would be sent on a call meant to be anonymous.
        token.isEmpty() ? client->clearToken() : client->setToken(token);
        ApiRequest request{method, path, {}, {}};
        // With an empty form no body is set, so GET requests and bodiless requests carry none.
        if (!form.isEmpty()) {
            request.body = form;
        }
        // Error statuses arrive as TransportFailure. When the failure carries a reply, its status
        // and body are returned, so tests compare 401, 403, 404 or 422 the same way as 200;
        // without a reply the Result keeps status 0.
        try {
            const ApiReply reply = awaitTask(client->send(request));
            return {reply.statusCode, reply.body};
        } catch (const TransportFailure& failure) {
            return failure.reply() ? Result{failure.reply()->statusCode, failure.reply()->body}
                                   : Result{};
        }
    }

    // Logs in by email with the shared password and returns the token found at data.token; the
    // device and messaging fields are fixed values that every login sends.
    QString tokenOf(const QString& email) {
        // Cleared so that the login request goes out without any earlier bearer.
        client->clearToken();
        const QJsonObject body{{"email", email},         {"password", kPassword},
                               {"with_token", "true"},   {"device_name", "PC"},
                               {"device_type", "Linux"}, {"ip_address", "127.0.0.1"},
                               {"app_check_token", "-"}, {"firebase_cloud_messaging_token", "-"}};
        const ApiReply reply = awaitTask(client->post("/auth/login/email", QJsonValue(body)));
        return reply.body["data"]["token"].toString();
    }

    // Fetches a storage file with a plain QNetworkAccessManager rather than the ApiClient, so none
    // of the client's headers or token are sent, and the raw bytes and Content-Type come back.
    // Status is 0 if the reply does not finish within 30 seconds.
    QByteArray fetchOutsideApi(const QString& path, int* status, QByteArray* contentType) {
        QNetworkAccessManager manager;
        // NoProxy keeps the loopback request away from any system proxy.
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(service->storageUrl() + path)));
        // qWaitFor runs the event loop while waiting, which lets the reply make progress on this
        // thread.
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 30000)) {
            *status = 0;
            return {};
        }
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        *contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const QByteArray bytes = reply->readAll();
        reply->deleteLater();
        return bytes;
    }

private Q_SLOTS:
    // Runs before each test function, so every test begins on the seeded data with default
    // options.
    void init() { startService(); }
    // Releases the client before the service, in the same order as startService.
    void cleanup() {
        client.reset();
        service.reset();
    }

    // Each row is one book-related endpoint; the test sends it once with no token and once with a
    // bogus one.
    void everyBookRequestNeedsABearer_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("B1") << QByteArray("GET") << "/book-read-session/findByUserId/1";
        QTest::newRow("B2") << QByteArray("GET") << "/book-category/getAll";
        QTest::newRow("B3") << QByteArray("GET") << "/book/findByMajorId/1";
        QTest::newRow("B4") << QByteArray("PUT") << "/book-read-session/update/x";
        QTest::newRow("B5") << QByteArray("POST") << "/book-read-session/create";
        QTest::newRow("B6") << QByteArray("GET") << "/bibliography/findByBookId/1";
        QTest::newRow("B7") << QByteArray("GET") << "/main-content/findByBookId/1";
        QTest::newRow("B8") << QByteArray("GET") << "/table-of-content/findByBookId/1";
    }
    void everyBookRequestNeedsABearer() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // 401 is expected even where the request would otherwise be refused with another status,
        // as with the unknown session "x" in B4 or the bodiless create in B5.
        QCOMPARE(call(method, path, {}).status, 401);
        QCOMPARE(call(method, path, "not-a-token").status, 401);
    }

    void theCatalogueOfAMajor() {
        const QString token = tokenOf(kStudent);
        // Category ids of major 1 are collected so that each book of that major can be checked to
        // belong to one of them.
        const Result categories = call("GET", "/book-category/getAll", token);
        QCOMPARE(categories.status, 200);
        QSet<QString> majors;
        QSet<QString> categoriesOfMajor1;
        for (const QJsonValue& category : categories.list()) {
            QVERIFY(category["is_active"].toBool());
            QVERIFY(category["book_category_id"].isString());
            majors.insert(category["major_id"].toString());
            // Major ids are JSON strings, so the comparison is against the string "1"; a JSON
            // number 1 would not match.
            if (category["major_id"] == QJsonValue("1")) {
                categoriesOfMajor1.insert(category["book_category_id"].toString());
            }
        }
        // Five active categories over more than one major show that the listing is not narrowed to
        // the caller's major.
        QCOMPARE(categories.list().size(), 5);
        QVERIFY(majors.size() > 1); // the categories of every major

        const Result books = call("GET", "/book/findByMajorId/1", token);
        QCOMPARE(books.list().size(), 3); // the draft is inactive
        for (const QJsonValue& book : books.list()) {
            QVERIFY(book["is_active"].toBool());
            QVERIFY(categoriesOfMajor1.contains(book["book_category_id"].toString()));
            const Result pages =
                call("GET", "/main-content/findByBookId/" + book["book_id"].toString(), token);
            // total_pages is a string, so the page count is turned into text first: four returned
            // pages must match "4".
            QCOMPARE(book["total_pages"], QJsonValue(QString::number(pages.list().size())));
            for (qsizetype i = 0; i < pages.list().size(); ++i) {
                // Pages must come in order and be numbered from 1 without gaps, so the page at
                // index i carries i + 1.
                QCOMPARE(pages.list().at(i)["page_number"].toInt(), i + 1);
                QVERIFY(pages.list().at(i)["content_value"].toString().startsWith('<'));
            }
        }
        // An empty or unknown major id gives an empty list.
        QCOMPARE(call("GET", "/book/findByMajorId/", token).list().size(), 0);
        QCOMPARE(call("GET", "/book/findByMajorId/99", token).list().size(), 0);
    }

    void aBooksContentsAndBibliography() {
        const QString token = tokenOf(kStudent);
        QSet<int> pageNumbers;
        // The page numbers of book 1 are collected so that every contents entry can be checked to
        // point at an existing page.
        const Result pages = call("GET", "/main-content/findByBookId/1", token);
        for (const QJsonValue& page : pages.list()) {
            pageNumbers.insert(page["page_number"].toInt());
        }
        // A picture of the service is addressed under its own storage address.
        const QString picture =
            service->storageUrl() + "storage/images/books/thumbnails/diagram-alir.png";
        // The second page must embed the thumbnail as an img inside a raw-html-embed element, with
        // its absolute storage address.
        QVERIFY(pages.list().at(1)["content_value"].toString().contains(
            "class=\"raw-html-embed\"><img src=\"" + picture + "\""));

        const Result toc = call("GET", "/table-of-content/findByBookId/1", token);
        QVERIFY(toc.list().size() >= 2);
        int depth = 0;
        // std::function is needed because the lambda calls itself. Top entries count as level 1,
        // so depth >= 3 requires at least two nested levels of children.
        std::function<void(const QJsonArray&, int)> visit = [&](const QJsonArray& entries,
                                                                int level) {
            for (const QJsonValue& entry : entries) {
                depth = std::max(depth, level);
                QVERIFY(pageNumbers.contains(entry["page_number"].toInt()));
                QVERIFY(entry["content_value"].isString());
                visit(entry["children"].toArray(), level + 1);
            }
        };
        visit(toc.list(), 1);
        QVERIFY(depth >= 3);

        const Result bibliography = call("GET", "/bibliography/findByBookId/1", token);
        // Book 1 has three bibliography entries, and the first carries content_index 1.
        QCOMPARE(bibliography.list().size(), 3);
        QCOMPARE(bibliography.list().at(0)["content_index"].toInt(), 1);
    }

    // Behind an option: a 300-page book of about 7 KB a page with a table, a list and a picture,
    // and a book whose pages are numbered 10, 20, ... 60.
    void theGeneratedBooks() {
        const QString token = tokenOf(kStudent);
        // Generated books are off after init, so book 900 yields no pages.
        QVERIFY(call("GET", "/main-content/findByBookId/900", token).list().isEmpty());
        // Restarts with generated books on; a new token is taken from the restarted service.
        startService({}, {}, true);
        const QString generatedToken = tokenOf(kStudent);
        QStringList ids;
        for (const QJsonValue& book : call("GET", "/book/findByMajorId/1", generatedToken).list()) {
            ids.append(book["book_id"].toString());
            if (book["book_id"] == "900") {
                QCOMPARE(book["total_pages"].toString(), QString("300"));
            }
        }
        QVERIFY(ids.contains("900") && ids.contains("901"));

        const QJsonArray large =
            call("GET", "/main-content/findByBookId/900", generatedToken).list();
        QCOMPARE(large.size(), 300);
        for (const QJsonValue& page : large) {
            const QString html = page["content_value"].toString();
            // Bounds of 6000 to 9000 characters around the intended 7 KB per page; on failure the
            // message shows the actual size.
            QVERIFY2(html.size() > 6000 && html.size() < 9000,
                     qPrintable(QString::number(html.size())));
            for (const char* part :
                 {"<p>", "<table>", "<ul>", "raw-html-embed\"><img src=\"http"}) {
                QVERIFY2(html.contains(QLatin1String(part)), part);
            }
        }
        QList<int> numbers;
        for (const QJsonValue& page :
             call("GET", "/main-content/findByBookId/901", generatedToken).list()) {
            numbers.append(page["page_number"].toInt());
        }
        // Book 901 numbers its pages in steps of 10, and its first contents entry points at page
        // 10, so page numbers there are not positions in the list.
        QCOMPARE(numbers, (QList<int>{10, 20, 30, 40, 50, 60}));
        QCOMPARE(call("GET", "/table-of-content/findByBookId/901", generatedToken)
                     .list()
                     .at(0)["page_number"]
                     .toInt(),
                 10);
    }

    // Crosses three book ids with three endpoints, nine rows in all: "99" unknown, "7" inactive as
    // in the create rows, and "" empty. Each row name joins path and id, e.g.
    // "/bibliography/findByBookId/99".
    void unknownAndInactiveBooksAreNotFound_data() {
        QTest::addColumn<QString>("path");
        for (const char* book : {"99", "7", ""}) {
            for (const char* path :
                 {"/main-content/findByBookId/", "/table-of-content/findByBookId/",
                  "/bibliography/findByBookId/"}) {
                QTest::addRow("%s%s", path, book) << QString(path) + book;
            }
        }
    }
    void unknownAndInactiveBooksAreNotFound() {
        QFETCH(QString, path);
        // Unlike findByMajorId, which gives an empty list for an unknown id, these endpoints
        // answer 404.
        QCOMPARE(call("GET", path, tokenOf(kStudent)).status, 404);
    }

    // In the seed, user 1 has one session, on book 2 at page 3. User 1 asking for user 2's
    // sessions gets 403, while user 2 asking with its own token gets an empty list.
    void eachUserReadsOnlyItsOwnSessions() {
        const QString token = tokenOf(kStudent);
        const Result own = call("GET", "/book-read-session/findByUserId/1", token);
        QCOMPARE(own.status, 200);
        QCOMPARE(own.list().size(), 1);
        QCOMPARE(own.list().at(0)["book_id"], QJsonValue("2"));
        // The page number is a JSON number, while the ids are strings.
        QCOMPARE(own.list().at(0)["current_page_number"], QJsonValue(3));
        QCOMPARE(call("GET", "/book-read-session/findByUserId/2", token).status, 403);
        QCOMPARE(call("GET", "/book-read-session/findByUserId/2", tokenOf(kNoMajor)).list().size(),
                 0);
    }

    // A second create for the same book and user, sent 60 seconds later, must return the identical
    // object, with the same uuid and unchanged timestamps; the user's list grows from the seed's 1
    // to 2, not 3.
    void aSecondCreateForTheSameBookAnswersTheFirstSession() {
        const QString token = tokenOf(kStudent);
        const Result created =
            call("POST", "/book-read-session/create", token, sessionForm("1", "1", "1"));
        QCOMPARE(created.status, 200);
        const QJsonObject session = created.data().toObject();
        QCOMPARE(session["current_page_number"], QJsonValue(1));
        QCOMPARE(session["created_at"], QJsonValue("2025-06-01T12:00:00.000Z"));
        QCOMPARE(session["updated_at"], session["created_at"]);
        QVERIFY(!session["book_read_session_uuid"].toString().isEmpty());

        // Advancing the clock makes a new record visible: one written now would carry timestamps
        // 60 seconds later than the first.
        service->clock().advance(60);
        const Result again =
            call("POST", "/book-read-session/create", token, sessionForm("1", "1", "1"));
        QCOMPARE(again.status, 200);
        QCOMPARE(again.data().toObject(), session);
        QCOMPARE(call("GET", "/book-read-session/findByUserId/1", token).list().size(), 2);
    }

    // Each row is one refused create: another user gives 403, an unknown or inactive book gives
    // 404, and a missing, zero or non-numeric page gives 422.
    void createRefusals_data() {
        QTest::addColumn<FormFields>("form");
        QTest::addColumn<int>("status");
        QTest::newRow("another user") << sessionForm("1", "2", "1") << 403;
        QTest::newRow("unknown book") << sessionForm("99", "1", "1") << 404;
        QTest::newRow("inactive book") << sessionForm("7", "1", "1") << 404;
        QTest::newRow("page 0") << sessionForm("1", "1", "0") << 422;
        QTest::newRow("page not a number") << sessionForm("1", "1", "satu") << 422;
        QTest::newRow("no page") << FormFields{{"book_id", "1"}, {"user_id", "1"}} << 422;
    }
    void createRefusals() {
        QFETCH(FormFields, form);
        QFETCH(int, status);
        const QString token = tokenOf(kStudent);
        QCOMPARE(call("POST", "/book-read-session/create", token, form).status, status);
        // After any refusal only the seed session remains, so a refused create stores nothing.
        QCOMPARE(call("GET", "/book-read-session/findByUserId/1", token).list().size(), 1);
    }

    // Every update stores the page and renews "updated_at", also with the page unchanged.
    void anUpdateRenewsTheSession() {
        const QString token = tokenOf(kStudent);
        const QJsonObject seed =
            call("GET", "/book-read-session/findByUserId/1", token).list().at(0).toObject();
        const QString path =
            "/book-read-session/update/" + seed["book_read_session_uuid"].toString();
        // An update at the fixed clock with the page unchanged still sets updated_at to the clock
        // time and keeps the seed's created_at.
        const Result same = call("PUT", path, token, sessionForm("2", "1", "3"));
        QCOMPARE(same.status, 200);
        QCOMPARE(same.data()["current_page_number"], QJsonValue(3));
        QCOMPARE(same.data()["updated_at"], QJsonValue("2025-06-01T12:00:00.000Z"));
        QCOMPARE(same.data()["created_at"], seed["created_at"]);

        // 90 seconds after 12:00:00 the stored updated_at must read 12:01:30, read back through
        // findByUserId.
        service->clock().advance(90);
        QCOMPARE(call("PUT", path, token, sessionForm("2", "1", "5")).status, 200);
        const QJsonObject read =
            call("GET", "/book-read-session/findByUserId/1", token).list().at(0).toObject();
        QCOMPARE(read["current_page_number"], QJsonValue(5));
        QCOMPARE(read["updated_at"], QJsonValue("2025-06-01T12:01:30.000Z"));
    }

    void updateRefusals_data() {
        // asOtherUser sends the request with the token of the user without a major.
        QTest::addColumn<QString>("uuid"); // "" for the seed session of user 1
        QTest::addColumn<bool>("asOtherUser");
        QTest::addColumn<FormFields>("form");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown session") << "nope" << false << sessionForm("2", "1", "3") << 404;
        QTest::newRow("someone else's session") << "" << true << sessionForm("2", "2", "3") << 403;
        QTest::newRow("form of another user") << "" << false << sessionForm("2", "2", "3") << 403;
        // The form must name the session's own book: the seed session is on book 2, so book_id 1
        // is refused with 422.
        QTest::newRow("another book") << "" << false << sessionForm("1", "1", "3") << 422;
        QTest::newRow("page 0") << "" << false << sessionForm("2", "1", "0") << 422;
    }
    void updateRefusals() {
        QFETCH(QString, uuid);
        QFETCH(bool, asOtherUser);
        QFETCH(FormFields, form);
        QFETCH(int, status);
        const QString token = tokenOf(kStudent);
        const QJsonObject seed =
            call("GET", "/book-read-session/findByUserId/1", token).list().at(0).toObject();
        const QString target = uuid.isEmpty() ? seed["book_read_session_uuid"].toString() : uuid;
        QCOMPARE(call("PUT", "/book-read-session/update/" + target,
                      asOtherUser ? tokenOf(kNoMajor) : token, form)
                     .status,
                 status);
        // After each refusal the seed session must be unchanged, field by field.
        QCOMPARE(call("GET", "/book-read-session/findByUserId/1", token).list().at(0).toObject(),
                 seed);
    }

    // With a state file, sessions survive a restart: the seed plus the one created here gives 2
    // after restarting on the same file.
    void sessionsOutliveARestartWithAStateFile() {
        QTemporaryDir folder;
        const QString stateFile = folder.filePath("state.json");
        startService({}, stateFile);
        QString token = tokenOf(kStudent);
        QCOMPARE(
            call("POST", "/book-read-session/create", token, sessionForm("3", "1", "1")).status,
            200);
        startService({}, stateFile);
        token = tokenOf(kStudent);
        QCOMPARE(call("GET", "/book-read-session/findByUserId/1", token).list().size(), 2);
    }

    // Only a plain file name inside the thumbnails folder is served. A percent-encoded
    // parent-folder name that points at a data file and the bare folder path both give 404.
    void picturesAreServedByNameOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("a cover") << "struktur-data.png" << 200;
        QTest::newRow("a category picture") << "kategori-jaringan.png" << 200;
        QTest::newRow("unknown") << "tidak-ada.png" << 404;
        QTest::newRow("a data file beside") << "..%2Fbooks.json" << 404;
        QTest::newRow("the folder") << "" << 404;
    }
    void picturesAreServedByNameOnly() {
        QFETCH(QString, name);
        QFETCH(int, status);
        int received = 0;
        QByteArray contentType;
        const QByteArray bytes =
            fetchOutsideApi("storage/images/books/thumbnails/" + name, &received, &contentType);
        QCOMPARE(received, status);
        if (status == 200) {
            QCOMPARE(contentType, QByteArray("image/png"));
            // A served picture must start with the standard PNG signature bytes.
            QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        }
    }

    // Demo data that breaks what the client relies on stops the start with a reason.
    void brokenBookDataIsRefused_data() {
        // Each row gives a file under books/, the text to find, its replacement, and a fragment
        // the start error must contain.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a gap in the page numbers") << "pages.json"
                                                   << "\"page_number\": 2,"
                                                   << "\"page_number\": 9,"
                                                   << "not numbered";
        QTest::newRow("a contents entry at a missing page") << "table_of_contents.json"
                                                            << "\"page_number\": 6,"
                                                            << "\"page_number\": 60,"
                                                            << "names a page";
        QTest::newRow("a book of an unknown category") << "books.json"
                                                       << "\"book_category_id\": \"1\","
                                                       << "\"book_category_id\": \"77\","
                                                       << "unknown category";
        QTest::newRow("a missing cover") << "books.json"
                                         << "\"struktur-data.png\""
                                         << "\"hilang.png\""
                                         << "missing picture";
        // Inserts a second session before the file's final bracket, giving user 1 two sessions on
        // book 2 beside the seed.
        QTest::newRow("two sessions for one book")
            << "read_sessions.json"
            << "]"
            << ", {\"book_read_session_id\": \"2\", \"book_id\": "
               "\"2\", \"user_id\": \"1\", \"book_read_session_uuid\": \"x\", "
               "\"current_page_number\": 1, \"created_at\": \"2025-01-01T00:00:00.000Z\", "
               "\"updated_at\": \"2025-01-01T00:00:00.000Z\"}]"
            << "two reading sessions";
    }
    void brokenBookDataIsRefused() {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        // A copy of the running service's data folder is edited, so the shared data stays intact
        // for other tests.
        QVERIFY(copyFolder(service->dataDir(), folder.path()));
        QFile data(QDir(folder.path()).filePath("books/" + file));
        QVERIFY(data.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(data.readAll());
        data.close();
        QVERIFY2(text.contains(from), qPrintable(from));
        // Only one occurrence is replaced: the first one, or the last one for "]", so the new
        // entry ends up inside the top-level array.
        const qsizetype at = from == "]" ? text.lastIndexOf(from) : text.indexOf(from);
        text.replace(at, from.size(), to);
        QVERIFY(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
        data.write(text.toUtf8());
        data.close();

        // A separate service on the edited copy must fail to start, and its error text must name
        // the reason.
        dev::DevService broken;
        broken.setDataDir(folder.path());
        QVERIFY(!broken.start());
        QVERIFY2(broken.errorString().contains(reason), qPrintable(broken.errorString()));
    }
};

QTEST_GUILESS_MAIN(DevServiceBooksTest)
#include "tst_devservice_books.moc"
