#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <functional>

namespace velora {

class BookPagePane;

// The reader's panes by page position. Only the spread shown and the spreads beside it keep
// theirs; the others are let go, and a page that comes back gets a new pane at the scroll place
// the old one had, so memory stays flat however far one reads.
class BookPaneCache {
public:
    // Spreads kept on each side of the one shown.
    static constexpr int kSpreadsKeptAround = 1;
    // Makes the pane of a page position, placed where it will be shown.
    using MakePane = std::function<BookPagePane*(int position)>;

    explicit BookPaneCache(MakePane makePane);

    // The pane of `position` while it is kept, else null.
    BookPagePane* value(int position) const { return m_panes.value(position); }
    QList<int> keys() const { return m_panes.keys(); }
    // The pane of `position`, made at its first use.
    BookPagePane* paneFor(int position);
    // Lets go of every pane outside the spreads kept around the one whose left page is `left`.
    void keepAround(int left, int pageCount);

    // The positions kept around the spread whose left page is `left`: the spread shown, then
    // the next one (the likeliest move), then the previous one, and so on.
    static QList<int> positionsAround(int left, int pageCount);

private:
    MakePane m_makePane;
    QMap<int, BookPagePane*> m_panes;
    // Scroll places of the panes let go, by page position.
    QHash<int, int> m_scrollPlaces;
};

} // namespace velora
