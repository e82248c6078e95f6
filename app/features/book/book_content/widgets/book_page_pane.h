#pragma once

#include "presentation/widgets/pull_to_refresh_area.h"

#include <QString>

class QVariantAnimation;

namespace velora {

class BookPageView;

// One half of the reader's spread: a page drawn with a margin at each side in a scroll view that
// can always be pulled down to reload the book. The reader keeps one pane per page position, so
// a page keeps its scroll place while the reader is open.
class BookPagePane : public PullToRefreshArea {
    Q_OBJECT
public:
    static constexpr int kMargin = 16;
    static constexpr int kScrollToHitMs = 500;
    static inline const QColor kIndicatorColor = QColor(0xFF4361AD);

    BookPagePane(Refresh refresh, QWidget* parent = nullptr);

    // Draws the page anew only when its text or the query changed.
    void show(const QString& contentValue, const QString& searchQuery);
    bool isShowing(const QString& contentValue, const QString& searchQuery) const {
        return m_hasShown && contentValue == m_shownContent && searchQuery == m_shownQuery;
    }
    // Lays the page out at `pageWidth` before it is shown, so showing it lays out nothing.
    void prepareLayout(int pageWidth);
    // Whether the page's text is laid out at `pageWidth`.
    bool isLaidOutAt(int pageWidth) const;
    // The width the page is drawn at (0 before it has been shown).
    int pageWidth() const;
    // The width the page will be drawn at in a pane `paneWidth` wide.
    int pageWidthWithin(int paneWidth) const;

    int scrollPlace() const;
    // Scrolls to `place` once the page is laid out.
    void restoreScrollPlace(int place);
    BookPageView* page() const { return m_page; }

    // Scrolls towards the share `offset / length` of the page's height.
    void scrollToShare(int offset, int length);

private:
    void followRange(int minimum, int maximum);

    BookPageView* m_page = nullptr;
    int m_placeToRestore = 0;
    QVariantAnimation* m_scroll = nullptr;
    QString m_shownContent;
    QString m_shownQuery;
    bool m_hasShown = false;
};

} // namespace velora
