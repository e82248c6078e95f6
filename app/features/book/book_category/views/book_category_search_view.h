#pragma once

#include "data/models/book_category_model.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace velora {

class PagedCardGrid;

// Finds categories of the student's major by a typed text: the matches from A to Z, 24 a page.
// It searches the categories held when it opened.
class BookCategorySearchView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 24;

    explicit BookCategorySearchView(QWidget* parent = nullptr);

    // The categories whose name holds `query` (any case), from A to Z by character codes.
    static QList<BookCategoryModel> matchesOf(const QList<BookCategoryModel>& categories,
                                              const QString& query);

    QLineEdit* searchField() const { return _searchController; }
    QToolButton* clearButton() const { return m_clear; }
    PagedCardGrid* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void attach();
    void onQueryChanged(const QString& text);
    void showResults();

    QLineEdit* _searchController = nullptr;
    QString _searchQuery;
    QList<BookCategoryModel> _majorCategories;
    QList<BookCategoryModel> m_results;

    QToolButton* m_clear = nullptr;
    PagedCardGrid* m_grid = nullptr;
    bool m_focusedOnce = false;
};

} // namespace velora
