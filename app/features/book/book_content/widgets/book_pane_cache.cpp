/*
 * Keeps BookPagePane objects by page position, made on demand by the given factory. keepAround
 * deletes the panes outside positionsAround and saves their scroll places, and paneFor hands a
 * saved place to the new pane for that position.
 */
#include "features/book/book_content/widgets/book_pane_cache.h"

#include "features/book/book_content/widgets/book_page_pane.h"

namespace velora {

BookPaneCache::BookPaneCache(MakePane makePane)
    : m_makePane(std::move(makePane)) {}

BookPagePane* BookPaneCache::paneFor(int position) {
    if (BookPagePane* pane = m_panes.value(position)) {
        return pane;
    }
    BookPagePane* pane = m_makePane(position);
    // take removes the saved place; a position never let go yields 0, which restores nothing.
    pane->restoreScrollPlace(m_scrollPlaces.take(position));
    m_panes.insert(position, pane);
    return pane;
}

void BookPaneCache::keepAround(int left, int pageCount) {
    const QList<int> kept = positionsAround(left, pageCount);
    for (auto it = m_panes.begin(); it != m_panes.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        BookPagePane* pane = it.value();
        m_scrollPlaces.insert(it.key(), pane->scrollPlace());
        pane->hide();
        // Hidden at once and deleted later by the event loop. erase returns the next entry, so the
        // loop goes on from there.
        pane->deleteLater();
        it = m_panes.erase(it);
    }
}

QList<int> BookPaneCache::positionsAround(int left, int pageCount) {
    QList<int> spreads{0};
    for (int distance = 1; distance <= kSpreadsKeptAround; ++distance) {
        spreads << distance << -distance;
    }
    QList<int> positions;
    for (int spread : spreads) {
        for (int side = 0; side < 2; ++side) {
            // With left 4, 7 pages and one spread kept around: 4, 5, 6, then 7 is out of range,
            // then 2 and 3.
            const int position = left + spread * 2 + side;
            if (position >= 0 && position < pageCount) {
                positions.append(position);
            }
        }
    }
    return positions;
}

} // namespace velora
