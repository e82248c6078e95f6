#pragma once

#include "data/models/book_category_model.h"
#include "features/book/widgets/cover_tile.h"

namespace velora {

// The tile of a book category: its picture above its name. A tap opens the books of the
// category.
class BookCategoryCard : public CoverTile {
    Q_OBJECT
public:
    explicit BookCategoryCard(BookCategoryModel category, QWidget* parent = nullptr);

    const BookCategoryModel& category() const { return m_category; }

protected:
    void onTapped() override;

private:
    BookCategoryModel m_category;
};

} // namespace velora
