/*
 * Book repository over one ApiClient that the object borrows and never owns. Each override is a
 * coroutine that yields a list of models, and even the create and update calls, which send a
 * BookReadSessionRequestModel, yield a list rather than one record.
 */
#pragma once

#include "core/network/api_client.h"
#include "domain/repositories/book_repository.h"

namespace velora {

// BookRepository over the shared client of the learning service. It maps no errors.
class BookRepositoryImpl : public BookRepository {
public:
    explicit BookRepositoryImpl(ApiClient& client)
        : m_client(client) {}

    QCoro::Task<QList<BookReadSessionModel>> getBookReadSessions(QString userId) override;
    QCoro::Task<QList<BookCategoryModel>> getBookCategories() override;
    QCoro::Task<QList<BookModel>> getBooks(QString majorId) override;
    QCoro::Task<QList<BookReadSessionModel>>
    updateBookReadSession(BookReadSessionRequestModel request,
                          QString bookReadSessionUuid) override;
    QCoro::Task<QList<BookReadSessionModel>>
    createBookReadSession(BookReadSessionRequestModel request) override;
    QCoro::Task<QList<BibliographyModel>> getBibliographies(QString bookId) override;
    QCoro::Task<QList<BookContentModel>> getBookContent(QString bookId) override;
    QCoro::Task<QList<TableOfContentModel>> getTableOfContents(QString bookId) override;

private:
    // A reference, so the client must outlive this repository.
    ApiClient& m_client;
};

} // namespace velora
