#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/book_category_model.h"
#include "data/models/book_model.h"
#include "presentation/providers/book_job_context.h"
#include "presentation/providers/load_state.h"

#include <QCoroTask>
#include <QList>

namespace velora {

// The catalogue of the student's major: every book category and the books of the major, each
// list with its own load.
class BookCatalogue : public ChangeNotifier {
    Q_OBJECT
public:
    explicit BookCatalogue(BookJobContext& context, QObject* parent = nullptr);

    const QList<BookModel>& books() const { return m_books; }
    const QList<BookCategoryModel>& bookCategories() const { return m_bookCategories; }
    const LoadState& categoriesLoad() const { return m_categoriesLoad; }
    const LoadState& booksLoad() const { return m_booksLoad; }
    bool isLoading() const { return m_categoriesLoad.isLoading() || m_booksLoad.isLoading(); }

    // Categories, then the books of the user's major.
    QCoro::Task<void> fetchBooks();
    QCoro::Task<void> fetchBookCategories();
    // Empties both lists and forgets how their loads ended; does not notify.
    void reset();

private:
    QCoro::Task<QList<BookModel>> requestBooksOfUser();

    BookJobContext& m_context;
    QList<BookModel> m_books;
    QList<BookCategoryModel> m_bookCategories;
    LoadState m_categoriesLoad;
    LoadState m_booksLoad;
};

} // namespace velora
