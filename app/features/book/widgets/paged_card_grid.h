#pragma once

#include <QWidget>
#include <functional>

namespace velora {

class MaxExtentGridLayout;
class PageBar;
class PullToRefreshArea;

// The paged grid of the book pages: one page of cards at a time in cells at most 175 wide,
// 16 apart and 16 from the edges, each cell's width 0.8 of its height, with the page bar at the
// bottom. The grid can be pulled down (the owner sets what the area's refresh reloads).
class PagedCardGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCellWidth = 175;
    static constexpr int kGap = 16;
    static constexpr qreal kWidthToHeight = 0.8;

    // Builds the card of the item at `index`.
    using CardFactory = std::function<QWidget*(qsizetype index)>;

    explicit PagedCardGrid(int pageSize, QWidget* parent = nullptr);

    // The items to page through. A current page beyond the new count goes back to the first.
    void setItems(qsizetype count, CardFactory factory);
    // Shown in place of the grid when the current page holds nothing; none: an empty grid.
    void setEmptyPageText(const QString& text);

    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    // The next `setItems` shows the first page.
    void startAtFirstPage() { m_page = 0; }
    int pageCount() const;
    int pageSize() const { return m_pageSize; }

    QList<QWidget*> shownCards() const { return m_cards; }
    PageBar* pageBar() const { return m_bar; }
    PullToRefreshArea* scrollArea() const { return m_scroll; }

private:
    void showPage();

    int m_pageSize;
    int m_page = 0;
    qsizetype m_count = 0;
    CardFactory m_factory;
    QString m_emptyPageText;

    PullToRefreshArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_gridHolder = nullptr;
    QWidget* m_emptyView = nullptr;
    MaxExtentGridLayout* m_grid = nullptr;
    PageBar* m_bar = nullptr;
    QList<QWidget*> m_cards;
};

} // namespace velora
