#pragma once

#include "data/models/book_category_model.h"
#include "data/models/book_model.h"

#include <QPointer>
#include <QWidget>
#include <any>
#include <optional>

namespace velora {

class BookProvider;
class PagedCardGrid;
class PagedGridBody;
class PatternAppBar;

// The books of one category of the student's major, by title, 24 a page. The category comes
// from the route's argument {"category": BookCategoryModel}; without one the page says so.
class AllBookView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 24;

    explicit AllBookView(std::optional<BookCategoryModel> category, QWidget* parent = nullptr);

    // The category of a route argument: a map whose "category" holds one; none otherwise.
    static std::optional<BookCategoryModel> categoryArgument(const std::any& argument);
    // The books of the category, by title in character-code order.
    static QList<BookModel> booksOfCategory(const QList<BookModel>& books,
                                            const QString& categoryId);

    QString title() const;
    PagedCardGrid* grid() const { return m_grid; }
    PagedGridBody* body() const { return m_body; }
    QWidget* currentBody() const;

private:
    void attach();
    void rebuild();

    std::optional<BookCategoryModel> m_category;
    QPointer<BookProvider> m_books;
    QList<BookModel> m_shown;
    // The books the grid's cards were made for.
    QList<BookModel> m_cardsOf;

    PatternAppBar* m_appBar = nullptr;
    PagedGridBody* m_body = nullptr;
    PagedCardGrid* m_grid = nullptr;
};

} // namespace velora
