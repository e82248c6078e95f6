#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/book_category_model.h"
#include "data/models/book_model.h"
#include "presentation/providers/book_job_context.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QList>

namespace velora {

// The catalogue of the student's major: every book category and the books of the major, each
// list with its own load.
class BookCatalogue : public ChangeNotifier {
    Q_OBJECT
public:
    explicit BookCatalogue(BookJobContext& context, QObject* parent = nullptr);

    const QList<BookModel>& books() const { return m_books.value(); }
    const QList<BookCategoryModel>& bookCategories() const { return m_categories.value(); }
    const LoadState& categoriesLoad() const { return m_categories.state(); }
    const LoadState& booksLoad() const { return m_books.state(); }
    bool isLoading() const { return m_categories.isLoading() || m_books.isLoading(); }

    // Categories, then the books of the user's major. A failed reload keeps what was shown and
    // says its failure beside it.
    QCoro::Task<void> fetchBooks();
    QCoro::Task<void> fetchBookCategories();
    // Empties both lists and forgets how their loads ended; does not notify.
    void reset();

private:
    QCoro::Task<QList<BookModel>> requestBooksOfUser();

    BookJobContext& m_context;
    LoadJob<QList<BookCategoryModel>> m_categories;
    LoadJob<QList<BookModel>> m_books;
};

} // namespace velora
