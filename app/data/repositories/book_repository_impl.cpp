#include "data/repositories/book_repository_impl.h"

#include "data/models/json_reader.h"
#include "data/models/record_read_error.h"
#include "data/repositories/path_segment.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velora {

namespace {

// "data" of the reply read as records: a single record is a list of one; a missing or null
// "data", or an item that is no object, fails the whole list, and so does any bad record.
template <typename Model> QList<Model> recordsOf(const ApiReply& reply, const QString& recordName) {
    const QJsonValue data = reply.body.toObject().value(QLatin1String("data"));
    if (data.isUndefined() || data.isNull()) {
        throw RecordReadError(
            QStringLiteral("Data %1 tidak valid: \"data\" tidak ada").arg(recordName));
    }
    const QJsonArray items = data.isArray() ? data.toArray() : QJsonArray{data};
    QList<Model> records;
    records.reserve(items.size());
    for (const QJsonObject& item : JsonReader::objectsOf(items, recordName)) {
        records.append(Model::fromJson(item));
    }
    return records;
}

const QString kSessionRecord = QStringLiteral("sesi baca");

} // namespace

QCoro::Task<QList<BookReadSessionModel>> BookRepositoryImpl::getBookReadSessions(QString userId) {
    const QString path = QStringLiteral("/book-read-session/findByUserId/") + pathSegment(userId);
    const ApiReply reply = co_await m_client.get(path);
    co_return recordsOf<BookReadSessionModel>(reply, kSessionRecord);
}

QCoro::Task<QList<BookCategoryModel>> BookRepositoryImpl::getBookCategories() {
    const ApiReply reply = co_await m_client.get(QStringLiteral("/book-category/getAll"));
    co_return recordsOf<BookCategoryModel>(reply, QStringLiteral("kategori buku"));
}

QCoro::Task<QList<BookModel>> BookRepositoryImpl::getBooks(QString majorId) {
    const QString path = QStringLiteral("/book/findByMajorId/") + pathSegment(majorId);
    const ApiReply reply = co_await m_client.get(path);
    co_return recordsOf<BookModel>(reply, QStringLiteral("buku"));
}

QCoro::Task<QList<BookReadSessionModel>>
BookRepositoryImpl::updateBookReadSession(BookReadSessionRequestModel request,
                                          QString bookReadSessionUuid) {
    const QString path =
        QStringLiteral("/book-read-session/update/") + pathSegment(bookReadSessionUuid);
    const ApiReply reply = co_await m_client.putForm(path, request.toFormData());
    co_return recordsOf<BookReadSessionModel>(reply, kSessionRecord);
}

QCoro::Task<QList<BookReadSessionModel>>
BookRepositoryImpl::createBookReadSession(BookReadSessionRequestModel request) {
    const ApiReply reply = co_await m_client.postForm(QStringLiteral("/book-read-session/create"),
                                                      request.toFormData());
    co_return recordsOf<BookReadSessionModel>(reply, kSessionRecord);
}

QCoro::Task<QList<BibliographyModel>> BookRepositoryImpl::getBibliographies(QString bookId) {
    const QString path = QStringLiteral("/bibliography/findByBookId/") + pathSegment(bookId);
    const ApiReply reply = co_await m_client.get(path);
    co_return recordsOf<BibliographyModel>(reply, QStringLiteral("bibliografi"));
}

QCoro::Task<QList<BookContentModel>> BookRepositoryImpl::getBookContent(QString bookId) {
    // Written with two slashes; the client's address rule sends one.
    const QString path = QStringLiteral("/main-content/findByBookId//") + pathSegment(bookId);
    const ApiReply reply = co_await m_client.get(path);
    co_return recordsOf<BookContentModel>(reply, QStringLiteral("konten buku"));
}

QCoro::Task<QList<TableOfContentModel>> BookRepositoryImpl::getTableOfContents(QString bookId) {
    const QString path = QStringLiteral("/table-of-content/findByBookId/") + pathSegment(bookId);
    const ApiReply reply = co_await m_client.get(path);
    co_return recordsOf<TableOfContentModel>(reply, QStringLiteral("daftar isi"));
}

} // namespace velora
