/*
 * Lays items out in equal cells, left to right and then down, with enough columns to keep each
 * cell at most the given width. Cell height is fixed when set above 0, else the cell width divided
 * by the ratio, and setting the ratio clears a fixed height. The layout owns its items and deletes
 * them when it is destroyed.
 */
#include "presentation/widgets/max_extent_grid_layout.h"

#include <QWidget>
#include <cmath>

namespace velora {

MaxExtentGridLayout::MaxExtentGridLayout(int maxCellWidth, int spacing, QWidget* parent)
    : QLayout(parent)
    , m_maxCellWidth(std::max(1, maxCellWidth))
    , m_gap(std::max(0, spacing)) {}

MaxExtentGridLayout::~MaxExtentGridLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void MaxExtentGridLayout::setCellHeight(int height) {
    m_cellHeight = std::max(0, height);
    invalidate();
}

void MaxExtentGridLayout::setWidthToHeight(qreal ratio) {
    // A ratio of 0 or less becomes 1.0, so the cell-height division stays defined.
    m_widthToHeight = ratio > 0 ? ratio : 1.0;
    m_cellHeight = 0;
    invalidate();
}

void MaxExtentGridLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* MaxExtentGridLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* MaxExtentGridLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int MaxExtentGridLayout::columnsFor(int width) const {
    const QMargins margins = contentsMargins();
    const int usable = std::max(0, width - margins.left() - margins.right());
    // The fewest columns that keep each cell within the largest width.
    const int columns =
        static_cast<int>(std::ceil(static_cast<double>(usable) / (m_maxCellWidth + m_gap)));
    return std::max(1, columns);
}

QSize MaxExtentGridLayout::cellSizeFor(int width) const {
    const QMargins margins = contentsMargins();
    const int usable = std::max(0, width - margins.left() - margins.right());
    const int columns = columnsFor(width);
    // Continuing: (1000 − 3·16) / 4 = 238 wide, and with ratio 1 and no fixed height, 238 high.
    // Integer division leaves any remainder at the right edge.
    const int cellWidth = std::max(0, (usable - m_gap * (columns - 1)) / columns);
    const int cellHeight = m_cellHeight > 0
                               ? m_cellHeight
                               : static_cast<int>(std::lround(cellWidth / m_widthToHeight));
    return {cellWidth, cellHeight};
}

int MaxExtentGridLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int shown = static_cast<int>(m_items.size());
    if (shown == 0) {
        return margins.top() + margins.bottom();
    }
    const int columns = columnsFor(width);
    // Rounds up: 5 items in 4 columns make 2 rows, so 2·238 + 16 = 492 plus margins in the example
    // above.
    const int rows = (shown + columns - 1) / columns;
    return margins.top() + margins.bottom() + rows * cellSizeFor(width).height() +
           (rows - 1) * m_gap;
}

QSize MaxExtentGridLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    // One cell's width gives a single column, so the hint stacks every item.
    const int width = m_maxCellWidth + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize MaxExtentGridLayout::minimumSize() const {
    return sizeHint();
}

void MaxExtentGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QMargins margins = contentsMargins();
    const int columns = columnsFor(rect.width());
    const QSize cell = cellSizeFor(rect.width());
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const int row = static_cast<int>(i) / columns;
        const int column = static_cast<int>(i) % columns;
        const QPoint topLeft(rect.x() + margins.left() + column * (cell.width() + m_gap),
                             rect.y() + margins.top() + row * (cell.height() + m_gap));
        m_items.at(i)->setGeometry(QRect(topLeft, cell));
    }
}

} // namespace velora
