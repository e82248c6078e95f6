/*
 * A flow layout. arrange walks the items in order, measuring only for heightForWidth and placing
 * them for setGeometry, so the measured height matches the placement. The layout owns its items
 * and deletes each one left in it when it goes.
 */
#include "presentation/widgets/wrap_layout.h"

#include <QWidget>

namespace velora {

WrapLayout::WrapLayout(int spacing, QWidget* parent)
    : QLayout(parent)
    , m_gap(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void WrapLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* WrapLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int WrapLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::sizeHint() const {
    // The hint is the size of the largest single item, not the wrapped block. The block's real
    // height comes from heightForWidth.
    return minimumSize();
}

QSize WrapLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // An item wraps only when it is not first on its line, so an item wider than the area
        // still gets a line to itself. right()+1 is the exclusive right edge. With an area 100
        // wide, a gap of 8 and items 60 wide, the second item would start at 68 and end at 128,
        // past 100, so it moves to the next line.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (apply) {
            item->setGeometry(QRect(QPoint(x, y), hint));
        }
        x += hint.width() + m_gap;
        lineHeight = qMax(lineHeight, hint.height());
    }
    const QMargins margins = contentsMargins();
    // The height is counted from rect's top and takes in both margins. With no visible items it is
    // the margins alone.
    return y + lineHeight - rect.y() + margins.bottom();
}

} // namespace velora
