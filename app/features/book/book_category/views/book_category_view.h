#pragma once

#include "data/models/book_category_model.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace velora {

class AuthProvider;
class BookProvider;
class PagedCardGrid;
class PagedGridBody;
class PatternAppBar;

// All categories of the student's major, sorted by name, 24 a page. The title bar leads to the
// category search and flips the order.
class BookCategoryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 24;

    explicit BookCategoryView(QWidget* parent = nullptr);

    // The categories of the major, by name in character-code order.
    static QList<BookCategoryModel> sortedCategoriesOf(const QList<BookCategoryModel>& categories,
                                                       const QString& majorId, bool ascending);

    bool isAscending() const { return _isAscending; }
    PagedCardGrid* grid() const { return m_grid; }
    PagedGridBody* body() const { return m_body; }
    QToolButton* sortButton() const { return m_sort; }
    // The body now shown: the grid, a message or the spinner.
    QWidget* currentBody() const;

private:
    void attach();
    void rebuild();
    void toggleOrder();

    QPointer<BookProvider> m_books;
    QPointer<AuthProvider> m_auth;
    bool _isAscending = true;
    QList<BookCategoryModel> m_shown;

    PatternAppBar* m_appBar = nullptr;
    QToolButton* m_sort = nullptr;
    PagedGridBody* m_body = nullptr;
    PagedCardGrid* m_grid = nullptr;
};

} // namespace velora
