#pragma once

#include "data/models/bibliography_model.h"
#include "data/models/book_category_model.h"
#include "data/models/book_content_model.h"
#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"
#include "data/models/book_read_session_request_model.h"
#include "data/models/table_of_content_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace velora {

// The book requests of the learning service. A failed request fails with the shared client's
// own TransportFailure; a reply whose records cannot be read fails with RecordReadError.
class BookRepository {
public:
    virtual ~BookRepository() = default;

    // B1: every reading session of the user.
    virtual QCoro::Task<QList<BookReadSessionModel>> getBookReadSessions(QString userId) = 0;
    // B2: the categories of every major.
    virtual QCoro::Task<QList<BookCategoryModel>> getBookCategories() = 0;
    // B3: the books of one major.
    virtual QCoro::Task<QList<BookModel>> getBooks(QString majorId) = 0;
    // B4
    virtual QCoro::Task<QList<BookReadSessionModel>>
    updateBookReadSession(BookReadSessionRequestModel request, QString bookReadSessionUuid) = 0;
    // B5
    virtual QCoro::Task<QList<BookReadSessionModel>>
    createBookReadSession(BookReadSessionRequestModel request) = 0;
    // B6, in the order of the reply.
    virtual QCoro::Task<QList<BibliographyModel>> getBibliographies(QString bookId) = 0;
    // B7: the pages, in the order of the reply.
    virtual QCoro::Task<QList<BookContentModel>> getBookContent(QString bookId) = 0;
    // B8: the top-level entries, in the order of the reply.
    virtual QCoro::Task<QList<TableOfContentModel>> getTableOfContents(QString bookId) = 0;
};

} // namespace velora
