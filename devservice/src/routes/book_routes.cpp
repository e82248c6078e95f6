/*
 * Serves the book endpoints: categories, books of a major, bibliography, table of contents, pages,
 * reading sessions and thumbnails. load reads the thumbnail index, then the catalogue (which is
 * given the majors and thumbnails), then the seed reading sessions, and only then registers the
 * session store with the state file. Book lookups go through activeBookId, which throws 404 for
 * unknown or inactive books, and session routes go through requireOwnUser, so a caller reads and
 * writes only their own sessions. Refusals are thrown as ApiError and become replies in the
 * router.
 */
#include "routes/book_routes.h"

#include "books/generated_books.h"
#include "core/service_config.h"
#include "core/service_context.h"
#include "core/state_file.h"
#include "http/api_error.h"
#include "http/multipart_form.h"
#include "http/router.h"

#include <QDir>
#include <QRegularExpression>

namespace velora::dev {

namespace {

// The placeholder name used by the bibliography, page and table-of-contents routes and read by
// activeBookId.
const QString kBookId = QStringLiteral("bookId");
// Served under the same path of the storage address.
const QString kThumbnailFolder = QStringLiteral("storage/images/books/thumbnails");
// Pages may show pictures of this service; their addresses are written with this mark.
const QString kStorageUrlMark = QStringLiteral("{{storage_url}}");
// The generated books sit in the first category of major 1.
const QString kGeneratedBooksCategory = QStringLiteral("1");

// "http://127.0.0.1:8787/" from the Host header, for a loopback host only; "" otherwise, which
// leaves the picture addresses relative.
QString storageUrlOf(const ApiRequest& request) {
    static const QRegularExpression loopback(
        QStringLiteral(R"(^(127\.0\.0\.1|localhost|\[::1\])(:[0-9]{1,5})?$)"));
    const QString host = QString::fromLatin1(request.header(QByteArrayLiteral("Host")));
    return loopback.match(host).hasMatch() ? QStringLiteral("http://") + host + QLatin1Char('/')
                                           : QString();
}

QJsonArray sessionRecords(const QList<ReadingSession>& sessions) {
    QJsonArray records;
    for (const ReadingSession& session : sessions) {
        records.append(ReadingSessionStore::record(session));
    }
    return records;
}

} // namespace

BookRoutes::BookRoutes(ServiceContext& context)
    : m_context(context)
    , m_sessions(context.clock) {}

bool BookRoutes::load(QString* error) {
    // Books and seed sessions come from the "books" subfolder; thumbnails are read from
    // kThumbnailFolder under the data folder.
    const QString folder = QDir(m_context.config.dataDir).filePath(QStringLiteral("books"));
    // Short-circuits at the first loader that fails, leaving that loader's message in error.
    if (!m_thumbnails.load(m_context.config.dataDir, kThumbnailFolder, error) ||
        !m_catalogue.load(folder, m_context.majors, m_thumbnails, error) ||
        !m_sessions.loadSeed(folder, error)) {
        return false;
    }
    if (m_context.config.generatedBooks) {
        // Added after the catalogue has loaded, into the fixed category.
        m_catalogue.addGenerated(GeneratedBooks::largeBook(kGeneratedBooksCategory));
        m_catalogue.addGenerated(GeneratedBooks::tensBook(kGeneratedBooksCategory));
    }
    // Reached only on success, so a failed load never registers the session store with the state
    // file.
    m_context.state.addStore(&m_sessions);
    return true;
}

void BookRoutes::registerRoutes(Router& router) {
    using Method = Router::Method;
    // All /api routes here are authorised; only the thumbnail route lies outside /api and needs
    // neither key nor session.
    router.addAuthorised(Method::Get, QStringLiteral("/book-read-session/findByUserId/{userId}"),
                         [this](const ApiRequest& request) { return readSessions(request); });
    router.addAuthorised(
        Method::Get, QStringLiteral("/book-category/getAll"),
        [this](const ApiRequest&) { return Reply::ok(m_catalogue.activeCategories()); });
    router.addAuthorised(Method::Get, QStringLiteral("/book/findByMajorId/{majorId}"),
                         [this](const ApiRequest& request) {
                             return Reply::ok(m_catalogue.activeBooksOfMajor(
                                 request.parameter(QStringLiteral("majorId"))));
                         });
    router.addAuthorised(Method::Put,
                         QStringLiteral("/book-read-session/update/{bookReadSessionUuid}"),
                         [this](const ApiRequest& request) { return updateSession(request); });
    router.addAuthorised(Method::Post, QStringLiteral("/book-read-session/create"),
                         [this](const ApiRequest& request) { return createSession(request); });
    router.addAuthorised(Method::Get, QStringLiteral("/bibliography/findByBookId/{bookId}"),
                         [this](const ApiRequest& request) {
                             return Reply::ok(m_catalogue.bibliographyOf(activeBookId(request)));
                         });
    router.addAuthorised(Method::Get, QStringLiteral("/main-content/findByBookId/{bookId}"),
                         [this](const ApiRequest& request) { return pages(request); });
    router.addAuthorised(Method::Get, QStringLiteral("/table-of-content/findByBookId/{bookId}"),
                         [this](const ApiRequest& request) {
                             return Reply::ok(m_catalogue.tableOfContentsOf(activeBookId(request)));
                         });
    router.addOutsideApi(Method::Get,
                         QLatin1Char('/') + kThumbnailFolder + QStringLiteral("/{fileName}"),
                         [this](const ApiRequest& request) { return thumbnail(request); });
}

QString BookRoutes::activeBookId(const ApiRequest& request) const {
    const QString bookId = request.parameter(kBookId);
    // Unknown and inactive books get the same 404.
    if (!m_catalogue.isActiveBook(bookId)) {
        throw ApiError(404, QStringLiteral("Buku tidak ditemukan."));
    }
    return bookId;
}

void BookRoutes::requireOwnUser(const ApiRequest& request, const QString& userId) {
    // Called only from authorised routes, where the router has already refused requests without a
    // valid session; a different user is 403.
    if (userId != request.requireSession().userId) {
        throw ApiError(403, QStringLiteral("Anda hanya dapat memakai sesi baca Anda sendiri."));
    }
}

qint64 BookRoutes::pageNumberOf(const MultipartForm& form) {
    // Accepts 1 to 999999999: no sign, spaces or leading zero and at most nine digits, so "007"
    // and "0" fail and toLongLong cannot overflow.
    static const QRegularExpression positive(QStringLiteral("^[1-9][0-9]{0,8}$"));
    const QString text = form.requireValue(QStringLiteral("current_page_number"));
    if (!positive.match(text).hasMatch()) {
        throw ApiError(422, QStringLiteral("The field \"current_page_number\" must be a page "
                                           "number from 1."));
    }
    return text.toLongLong();
}

Reply BookRoutes::readSessions(const ApiRequest& request) const {
    const QString userId = request.parameter(QStringLiteral("userId"));
    // The user in the path must be the caller, checked before the store is read.
    requireOwnUser(request, userId);
    return Reply::ok(sessionRecords(m_sessions.sessionsOf(userId)));
}

Reply BookRoutes::updateSession(const ApiRequest& request) {
    const std::optional<ReadingSession> session =
        m_sessions.findByUuid(request.parameter(QStringLiteral("bookReadSessionUuid")));
    // An unknown uuid is 404 before any ownership check.
    if (!session) {
        throw ApiError(404, QStringLiteral("Sesi baca tidak ditemukan."));
    }
    requireOwnUser(request, session->userId);
    const MultipartForm form = request.form();
    // The form's user_id must also be the caller, even on the caller's own session.
    requireOwnUser(request, form.requireValue(QStringLiteral("user_id")));
    // Only equality with the session's book is checked here; the book's active state is not looked
    // up.
    if (form.requireValue(QStringLiteral("book_id")) != session->bookId) {
        throw ApiError(422, QStringLiteral("Sesi baca ini milik buku lain."));
    }
    // The page number is validated after every ownership check, so a bad page on another user's
    // session still gets 403 first.
    const ReadingSession saved = m_sessions.savePage(session->sessionUuid, pageNumberOf(form));
    return Reply::ok(ReadingSessionStore::record(saved),
                     QStringLiteral("Sesi baca berhasil diperbarui."));
}

// One session per user and book: a second create answers the existing session unchanged.
Reply BookRoutes::createSession(const ApiRequest& request) {
    const MultipartForm form = request.form();
    const QString userId = form.requireValue(QStringLiteral("user_id"));
    requireOwnUser(request, userId);
    const QString bookId = form.requireValue(QStringLiteral("book_id"));
    // Checked before the page number, so an inactive book with a bad page is answered 404.
    if (!m_catalogue.isActiveBook(bookId)) {
        throw ApiError(404, QStringLiteral("Buku tidak ditemukan."));
    }
    // Validated even when the session already exists, though it is then not used.
    const qint64 page = pageNumberOf(form);
    if (const std::optional<ReadingSession> existing = m_sessions.find(userId, bookId)) {
        return Reply::ok(ReadingSessionStore::record(*existing),
                         QStringLiteral("Sesi baca sudah ada."));
    }
    return Reply::ok(ReadingSessionStore::record(m_sessions.create(userId, bookId, page)),
                     QStringLiteral("Sesi baca berhasil dibuat."));
}

Reply BookRoutes::pages(const ApiRequest& request) const {
    // Computed once and substituted into every page; the marks are replaced even when it is empty.
    const QString storageUrl = storageUrlOf(request);
    QJsonArray pages;
    // activeBookId throws before any page is read.
    for (const QJsonValue& page : m_catalogue.pagesOf(activeBookId(request))) {
        QJsonObject record = page.toObject();
        const QString html = record.value(QStringLiteral("content_value")).toString();
        // replace works in place, so a copy of html is edited; every occurrence of the mark is
        // replaced.
        record.insert(QStringLiteral("content_value"),
                      QString(html).replace(kStorageUrlMark, storageUrl));
        pages.append(record);
    }
    return Reply::ok(pages);
}

Reply BookRoutes::thumbnail(const ApiRequest& request) const {
    const std::optional<QByteArray> picture =
        m_thumbnails.picture(request.parameter(QStringLiteral("fileName")));
    if (!picture) {
        throw ApiError(404, QStringLiteral("Gambar tidak ditemukan."));
    }
    // Always labelled image/png; a name with no stored picture is 404.
    return Reply::content(QByteArrayLiteral("image/png"), *picture);
}

} // namespace velora::dev
