/*
 * A scroll area whose resizable content holds a horizontal layout ending in a stretch; cards are
 * inserted before the stretch, so they pack to the left. Its size hint is the content's plus a
 * scroll bar height, and a layout request from the content asks the surrounding layout to read
 * that hint anew.
 */
#include "presentation/widgets/horizontal_scroll_row.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

namespace velora {

HorizontalScrollRow::HorizontalScrollRow(int spacing, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_row = new QHBoxLayout(m_content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    // The trailing stretch must stay last; addCard inserts at count() - 1 to keep it there.
    m_row->addStretch(1);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    // A card that changes its size changes the height of the row.
    m_content->installEventFilter(this);
}

bool HorizontalScrollRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

void HorizontalScrollRow::addCard(QWidget* card) {
    m_row->insertWidget(m_row->count() - 1, card, 0, Qt::AlignTop);
    updateGeometry();
}

QList<QWidget*> HorizontalScrollRow::cards() const {
    QList<QWidget*> found;
    for (int i = 0; i < m_row->count(); ++i) {
        if (QWidget* widget = m_row->itemAt(i)->widget()) {
            found << widget;
        }
    }
    return found;
}

QSize HorizontalScrollRow::sizeHint() const {
    const QSize content = m_content->sizeHint();
    const int bar = horizontalScrollBar()->sizeHint().height();
    // Room for the bar is always reserved, so its appearing does not cover the bottom of the
    // cards.
    return {content.width(), content.height() + bar};
}

QSize HorizontalScrollRow::minimumSizeHint() const {
    // Width 0 lets the row shrink below its cards and scroll; the height never shrinks.
    return {0, sizeHint().height()};
}

void HorizontalScrollRow::wheelEvent(QWheelEvent* event) {
    if (event->angleDelta().x() != 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // Ignored so the vertical turn reaches the page around the row.
    event->ignore();
}

} // namespace velora
