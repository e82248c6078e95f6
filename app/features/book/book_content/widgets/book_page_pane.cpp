/*
 * A pull-to-refresh scroll area holding one BookPageView above a stretch, with kMargin on every
 * side. show redraws only when the text or query changed, and prepareLayout and isLaidOutAt let a
 * page be laid out at a known width ahead of time. A place given to restoreScrollPlace is applied
 * by followRange as the scroll range grows, and scrollToShare animates the bar.
 */
#include "features/book/book_content/widgets/book_page_pane.h"

#include "features/book/book_content/widgets/book_page_view.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"

#include <QEasingCurve>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace velora {

BookPagePane::BookPagePane(Refresh refresh, QWidget* parent)
    : PullToRefreshArea(std::move(refresh), parent) {
    setIndicatorColor(kIndicatorColor);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always scrollable, also when the page is short; a scroll bar that never comes and goes
    // keeps the page's width, so a page laid out ahead is shown without a second layout.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_page = new BookPageView(content);
    column->addWidget(m_page);
    // The stretch keeps a short page at the top instead of spread over the viewport.
    column->addStretch(1);
    setWidget(content);

    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &BookPagePane::followRange);
    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(kScrollToHitMs);
    m_scroll->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
}

void BookPagePane::show(const QString& contentValue, const QString& searchQuery) {
    if (isShowing(contentValue, searchQuery)) {
        return;
    }
    // m_hasShown makes the first call draw even when text and query are both empty.
    m_hasShown = true;
    m_shownContent = contentValue;
    m_shownQuery = searchQuery;
    m_page->showPage(contentValue, searchQuery);
}

void BookPagePane::prepareLayout(int pageWidth) {
    if (pageWidth > 0) {
        m_page->prepareWidth(pageWidth);
    }
}

bool BookPagePane::isLaidOutAt(int pageWidth) const {
    const QList<HtmlTextBlock*> blocks = m_page->textBlocks();
    return std::all_of(blocks.cbegin(), blocks.cend(), [pageWidth](const HtmlTextBlock* block) {
        // A page with no text blocks counts as laid out at any width.
        return qFuzzyCompare(block->document()->textWidth(), static_cast<qreal>(pageWidth));
    });
}

int BookPagePane::pageWidth() const {
    return m_page->width() > 1 ? m_page->width() : 0;
}

int BookPagePane::pageWidthWithin(int paneWidth) const {
    // For an 800 wide pane and a 12 wide scroll bar: 800 - 12 - 32 - 0 = 756, the frame width
    // being 0 with NoFrame.
    return std::max(0, paneWidth - verticalScrollBar()->sizeHint().width() - 2 * kMargin -
                           2 * frameWidth());
}

int BookPagePane::scrollPlace() const {
    return verticalScrollBar()->value();
}

void BookPagePane::restoreScrollPlace(int place) {
    m_placeToRestore = place;
}

void BookPagePane::followRange(int, int maximum) {
    // The range grows as the page is laid out; the place is kept until it fits.
    if (m_placeToRestore <= 0) {
        return;
    }
    // Restoring 900 while the maximum is 400 scrolls to 400 and keeps 900; once the maximum
    // reaches 1000, it scrolls to 900 and clears it. A place of 0 means nothing to restore.
    verticalScrollBar()->setValue(std::min(m_placeToRestore, maximum));
    if (maximum >= m_placeToRestore) {
        m_placeToRestore = 0;
    }
}

void BookPagePane::scrollToShare(int offset, int length) {
    if (length <= 0) {
        return;
    }
    const int maximum = verticalScrollBar()->maximum();
    // An offset of 250 in a length of 1000, with a maximum of 2000, gives 500.
    const int target =
        std::clamp(static_cast<int>(static_cast<qreal>(offset) / length * maximum), 0, maximum);
    // Stopping first lets a new target replace a running scroll, which then starts again from
    // where the bar is now.
    m_scroll->stop();
    m_scroll->setStartValue(verticalScrollBar()->value());
    m_scroll->setEndValue(target);
    m_scroll->start();
}

} // namespace velora
