/*
 * Places one tile per member in a fixed-column grid by hand instead of through a layout. cellSize
 * derives the cell from the width, and heightForWidth totals the rows. resizeEvent sets every
 * tile's geometry and raises the minimum height so the enclosing scroll column makes room for all
 * rows.
 */
#include "features/contributor/widgets/contributor_grid_page.h"

#include "features/contributor/widgets/contributor_tile.h"

#include <algorithm>
#include <cmath>

namespace velora {

ContributorGridPage::ContributorGridPage(const QList<ContributorModel>& members, QWidget* parent)
    : QWidget(parent) {
    ContributorTile::Look look;
    look.pictureHeight = 160;
    look.nameLines = 2;
    look.corners = ContributorTile::Corners::Top;
    for (const ContributorModel& member : members) {
        m_tiles.append(new ContributorTile(member, look, this));
    }
}

QSize ContributorGridPage::cellSize(int width) const {
    // Example: width 1000 gives inner 1000 - 30 - 60 = 910, so the cell is 130 wide and lround(130
    // / 0.7) = 186 high, unless a tile needs more.
    const int inner = width - 2 * kMargin - (kColumns - 1) * kSpacing;
    // The floor of 1 keeps the cell width positive on very narrow widths.
    const int cellWidth = std::max(1, inner / kColumns);
    // The cell's shape, but never shorter than the tallest tile needs at that width: a name
    // over two lines with its role and team under the picture.
    int height = static_cast<int>(std::lround(cellWidth / kCellAspect));
    for (const ContributorTile* tile : m_tiles) {
        height = std::max(height, tile->heightForWidth(cellWidth));
    }
    return {cellWidth, height};
}

int ContributorGridPage::heightForWidth(int width) const {
    // Rounds up: 21 members make 3 rows, and 8 make 2.
    const int rows = static_cast<int>((m_tiles.size() + kColumns - 1) / kColumns);
    if (rows == 0) {
        // An empty page is just its two margins, 30.
        return 2 * kMargin;
    }
    // Example: 3 rows of 186 give 30 + 558 + 20 = 608.
    return 2 * kMargin + rows * cellSize(width).height() + (rows - 1) * kSpacing;
}

void ContributorGridPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize cell = cellSize(width());
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / kColumns;
        const int column = i % kColumns;
        m_tiles[i]->setGeometry(kMargin + column * (cell.width() + kSpacing),
                                kMargin + row * (cell.height() + kSpacing), cell.width(),
                                cell.height());
    }
    const int wanted = heightForWidth(width());
    // Compared first so an unchanged height does not set the minimum again on every resize.
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

} // namespace velora
