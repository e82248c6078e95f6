/*
 * Fetches and updates books, categories, reading sessions, bibliographies, contents and tables of
 * contents. Each method builds a path, awaits the shared client and hands the reply body to
 * readDataList with a record name. None of them catch TransportFailure, so client failures reach
 * the caller unchanged, unlike in the auth repository. Creating and updating a session also answer
 * with a list read from the reply.
 */
#include "data/repositories/book_repository_impl.h"

#include "data/repositories/data_list.h"
#include "data/repositories/path_segment.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velora {

namespace {

// Shared by the fetch, update and create session calls, so their reading faults name the same
// record.
const QString kSessionRecord = QStringLiteral("sesi baca");

} // namespace

QCoro::Task<QList<BookReadSessionModel>> BookRepositoryImpl::getBookReadSessions(QString userId) {
    const QString path = QStringLiteral("/book-read-session/findByUserId/") + pathSegment(userId);
    const ApiReply reply = co_await m_client.get(path);
    // The session list is read from the reply body by readDataList under this record name.
    co_return readDataList<BookReadSessionModel>(reply.body, kSessionRecord);
}

QCoro::Task<QList<BookCategoryModel>> BookRepositoryImpl::getBookCategories() {
    const ApiReply reply = co_await m_client.get(QStringLiteral("/book-category/getAll"));
    co_return readDataList<BookCategoryModel>(reply.body, QStringLiteral("kategori buku"));
}

QCoro::Task<QList<BookModel>> BookRepositoryImpl::getBooks(QString majorId) {
    const QString path = QStringLiteral("/book/findByMajorId/") + pathSegment(majorId);
    const ApiReply reply = co_await m_client.get(path);
    co_return readDataList<BookModel>(reply.body, QStringLiteral("buku"));
}

QCoro::Task<QList<BookReadSessionModel>>
BookRepositoryImpl::updateBookReadSession(BookReadSessionRequestModel request,
                                          QString bookReadSessionUuid) {
    const QString path =
        QStringLiteral("/book-read-session/update/") + pathSegment(bookReadSessionUuid);
    // The update answers with a list of sessions read from the reply, not a single record.
    const ApiReply reply = co_await m_client.putForm(path, request.toFormData());
    co_return readDataList<BookReadSessionModel>(reply.body, kSessionRecord);
}

QCoro::Task<QList<BookReadSessionModel>>
BookRepositoryImpl::createBookReadSession(BookReadSessionRequestModel request) {
    // Creating a session is sent as form fields by POST, while updating uses PUT on a path that
    // names the session.
    const ApiReply reply = co_await m_client.postForm(QStringLiteral("/book-read-session/create"),
                                                      request.toFormData());
    co_return readDataList<BookReadSessionModel>(reply.body, kSessionRecord);
}

QCoro::Task<QList<BibliographyModel>> BookRepositoryImpl::getBibliographies(QString bookId) {
    const QString path = QStringLiteral("/bibliography/findByBookId/") + pathSegment(bookId);
    const ApiReply reply = co_await m_client.get(path);
    co_return readDataList<BibliographyModel>(reply.body, QStringLiteral("bibliografi"));
}

QCoro::Task<QList<BookContentModel>> BookRepositoryImpl::getBookContent(QString bookId) {
    // Written with two slashes; the client's address rule sends one.
    const QString path = QStringLiteral("/main-content/findByBookId//") + pathSegment(bookId);
    const ApiReply reply = co_await m_client.get(path);
    co_return readDataList<BookContentModel>(reply.body, QStringLiteral("konten buku"));
}

// Each top-level entry is read by TableOfContentModel::fromJson, so nested children are read with
// the same rules and can fail the whole list.
QCoro::Task<QList<TableOfContentModel>> BookRepositoryImpl::getTableOfContents(QString bookId) {
    const QString path = QStringLiteral("/table-of-content/findByBookId/") + pathSegment(bookId);
    const ApiReply reply = co_await m_client.get(path);
    co_return readDataList<TableOfContentModel>(reply.body, QStringLiteral("daftar isi"));
}

} // namespace velora
