#pragma once

#include "data/models/book_model.h"
#include "features/book/widgets/cover_tile.h"

#include <QCoroTask>

namespace velora {

// The tile of a book in the grid of a category. A tap starts a reading session at page 1 and
// opens the book's table of contents; it has no busy state, so each tap does it again.
class BookCard : public CoverTile {
    Q_OBJECT
public:
    explicit BookCard(BookModel book, QWidget* parent = nullptr);

    const BookModel& book() const { return m_book; }

protected:
    void onTapped() override;

private:
    static QCoro::Task<void> _openBook(QPointer<BookCard> self, BookModel book);

    BookModel m_book;
};

} // namespace velora
