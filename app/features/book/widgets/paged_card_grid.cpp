/*
 * Shows a count of cards a page at a time, in a pull-to-refresh scroll area with a page bar
 * beneath. `setItems` stores the count and a factory; `showPage` discards the current cards and
 * asks the factory only for the indexes of the current page. Page requests from the bar return
 * through `setCurrentPage`, which clamps the page and scrolls back to the top.
 */
#include "features/book/widgets/paged_card_grid.h"

#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/max_extent_grid_layout.h"
#include "presentation/widgets/page_bar.h"
#include "presentation/widgets/pull_to_refresh_area.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace velora {

PagedCardGrid::PagedCardGrid(int pageSize, QWidget* parent)
    : QWidget(parent)
    , m_pageSize(std::max(1, pageSize)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scroll = new PullToRefreshArea(this);
    column->addWidget(m_scroll, 1);
    m_content = new QWidget;
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    m_gridHolder = new QWidget(m_content);
    m_grid = new MaxExtentGridLayout(kMaxCellWidth, kGap, m_gridHolder);
    m_grid->setContentsMargins(kGap, kGap, kGap, kGap);
    m_grid->setWidthToHeight(kWidthToHeight);
    content->addWidget(m_gridHolder);
    content->addStretch(1);
    m_scroll->setWidget(m_content);
    m_bar = new PageBar(this);
    column->addWidget(m_bar);
    connect(m_bar, &PageBar::pageRequested, this, &PagedCardGrid::setCurrentPage);
}

int PagedCardGrid::pageCount() const {
    return PagedRange::pageCount(m_count, m_pageSize);
}

void PagedCardGrid::setItems(qsizetype count, CardFactory factory) {
    m_count = count;
    m_factory = std::move(factory);
    // If the new count has fewer pages than the current page needs, the grid returns to the first
    // page.
    if (m_page >= pageCount()) {
        m_page = 0;
    }
    showPage();
}

void PagedCardGrid::setEmptyPageText(const QString& text) {
    m_emptyPageText = text;
    showPage();
}

void PagedCardGrid::setCurrentPage(int page) {
    // An out-of-range request goes to the nearest page: page 9 with 3 pages shows page 2.
    m_page = std::clamp(page, 0, pageCount() - 1);
    showPage();
    // Each page change starts at the top of the scroll area.
    m_scroll->verticalScrollBar()->setValue(0);
}

void PagedCardGrid::showPage() {
    for (QWidget* card : std::as_const(m_cards)) {
        // Later: the tap that rebuilt the page may still be running inside the card.
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    // Only the layout items are deleted here; the card widgets were already handed to
    // `deleteLater`.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item;
    }
    const qsizetype begin = PagedRange::begin(m_page, m_pageSize, m_count);
    const qsizetype end = PagedRange::end(m_page, m_pageSize, m_count);
    // Without a factory, no cards are made and the page counts as empty.
    for (qsizetype i = begin; i < end && m_factory; ++i) {
        QWidget* card = m_factory(i);
        card->setParent(m_gridHolder);
        m_grid->addWidget(card);
        card->show();
        m_cards << card;
    }
    // The empty view appears only when the page has no cards and an empty text has been set.
    const bool emptyPage = m_cards.isEmpty() && !m_emptyPageText.isEmpty();
    if (emptyPage && !m_emptyView) {
        m_emptyView =
            new EmptyStateView(EmptyStateView::kNoDataPicture, EmptyStateView::kNoDataPictureHeight,
                               m_emptyPageText, m_content);
        // Inserted at index 1, between the grid holder and the trailing stretch.
        static_cast<QVBoxLayout*>(m_content->layout())->insertWidget(1, m_emptyView);
    }
    if (m_emptyView) {
        m_emptyView->setVisible(emptyPage);
    }
    // The grid is hidden when it has no cards, so the empty view can take its place.
    m_gridHolder->setVisible(!m_cards.isEmpty());
    m_bar->setPage(m_page, pageCount());
}

} // namespace velora
