#include "features/book/book_content/widgets/book_page_pane.h"

#include "features/book/book_content/widgets/book_page_view.h"

#include <QEasingCurve>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace velora {

BookPagePane::BookPagePane(Refresh refresh, QWidget* parent)
    : PullToRefreshArea(std::move(refresh), parent) {
    setIndicatorColor(kIndicatorColor);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_page = new BookPageView(content);
    column->addWidget(m_page);
    column->addStretch(1);
    setWidget(content);

    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(kScrollToHitMs);
    m_scroll->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
}

void BookPagePane::show(const QString& contentValue, const QString& searchQuery) {
    if (m_hasShown && contentValue == m_shownContent && searchQuery == m_shownQuery) {
        return;
    }
    m_hasShown = true;
    m_shownContent = contentValue;
    m_shownQuery = searchQuery;
    m_page->showPage(contentValue, searchQuery);
}

void BookPagePane::scrollToShare(int offset, int length) {
    if (length <= 0) {
        return;
    }
    const int maximum = verticalScrollBar()->maximum();
    const int target =
        std::clamp(static_cast<int>(static_cast<qreal>(offset) / length * maximum), 0, maximum);
    m_scroll->stop();
    m_scroll->setStartValue(verticalScrollBar()->value());
    m_scroll->setEndValue(target);
    m_scroll->start();
}

} // namespace velora
