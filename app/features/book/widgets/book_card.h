#pragma once

#include "data/models/book_model.h"
#include "features/book/widgets/cover_tile.h"

#include <QCoroTask>

namespace velora {

// The tile of a book in the grid of a category. A tap starts or resumes the student's reading
// session and opens the book's table of contents; taps while that runs are ignored.
class BookCard : public CoverTile {
    Q_OBJECT
public:
    explicit BookCard(BookModel book, QWidget* parent = nullptr);

    const BookModel& book() const { return m_book; }
    bool isBusy() const { return m_busy; }

protected:
    void onTapped() override;

private:
    static QCoro::Task<void> _openBook(QPointer<BookCard> self, BookModel book);

    BookModel m_book;
    bool m_busy = false;
};

} // namespace velora
