/*
 * Makes a cover tile from a category's picture (an empty name when it has none) and its name. A
 * tap opens the category detail route with the category as its "category" argument.
 */
#include "features/book/widgets/book_category_card.h"

#include "core/routes/app_routes.h"
#include "core/ui/navigator.h"

namespace velora {

BookCategoryCard::BookCategoryCard(BookCategoryModel category, QWidget* parent)
    : CoverTile(category.thumbnail.value_or(QString()), category.bookCategoryName, parent)
    , m_category(std::move(category)) {}

void BookCategoryCard::onTapped() {
    // Without a navigator above the card the tap does nothing.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pushNamed(AppRoutes::bookCategoryDetail,
                             AppRoutes::ArgumentMap{{QStringLiteral("category"), m_category}});
    }
}

} // namespace velora
