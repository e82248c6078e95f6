/*
 * Places each td and th of a table on a grid the way row and column spans do. The constructor
 * collects the rows of the table and of its row groups in document order. It then fills an
 * occupancy grid of rows by kMaxColumns, row by row, so a cell spanning down blocks columns in the
 * rows below before they are read.
 */
#include "presentation/widgets/html/html_table_grid.h"

#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_gumbo_nodes.h"

#include <algorithm>

namespace velora {

namespace {

// A missing or non-numeric span counts as 1, and any number is clamped to 1..limit: colspan="0"
// gives 1, and colspan="99" with limit 50 gives 50.
int spanOf(const HtmlElement& cell, const char* name, int limit) {
    bool ok = false;
    const int span = cell.attribute(QLatin1String(name)).value_or(QString()).trimmed().toInt(&ok);
    return ok ? std::clamp(span, 1, limit) : 1;
}

bool isCell(const GumboNode* node) {
    return isElement(node) &&
           (node->v.element.tag == GUMBO_TAG_TD || node->v.element.tag == GUMBO_TAG_TH);
}

} // namespace

HtmlTableGrid::HtmlTableGrid(const GumboNode* table) {
    std::vector<const GumboNode*> rows;
    for (unsigned i = 0; i < childrenOf(table).length; ++i) {
        const GumboNode* child = childAt(table, i);
        if (!isElement(child)) {
            continue;
        }
        const GumboTag tag = child->v.element.tag;
        if (tag == GUMBO_TAG_TR) {
            rows.push_back(child);
        } else if (tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_TFOOT) {
            for (unsigned j = 0; j < childrenOf(child).length; ++j) {
                const GumboNode* row = childAt(child, j);
                if (isElement(row) && row->v.element.tag == GUMBO_TAG_TR) {
                    rows.push_back(row);
                }
            }
        } else if (tag == GUMBO_TAG_CAPTION) {
            captions.push_back(child);
        }
    }
    // Rows past kMaxRows are dropped, with all their cells, before the grid is sized.
    if (rows.size() > static_cast<std::size_t>(kMaxRows)) {
        rows.resize(kMaxRows);
    }
    rowCount = static_cast<int>(rows.size());
    std::vector<std::vector<bool>> taken(rows.size(), std::vector<bool>(kMaxColumns, false));
    for (int r = 0; r < rowCount; ++r) {
        int column = 0;
        for (unsigned j = 0; j < childrenOf(rows[r]).length; ++j) {
            const GumboNode* cell = childAt(rows[r], j);
            if (!isCell(cell)) {
                continue;
            }
            // Columns filled by rowspans from rows above are stepped over. Once all kMaxColumns
            // are taken, the row's remaining cells are left out.
            while (column < kMaxColumns && taken[r][column]) {
                ++column;
            }
            if (column >= kMaxColumns) {
                break;
            }
            const HtmlElement element(cell);
            // Spans are cut at the grid's edge. Take row 0 "<td rowspan=2>A</td><td>B</td>" and
            // row 1 "<td>C</td>": A sits at (0,0) over two rows, B at (0,1) and C at (1,1), giving
            // a columnCount of 2.
            const int spanRows = std::min(spanOf(element, "rowspan", kMaxRows), rowCount - r);
            const int spanColumns =
                std::min(spanOf(element, "colspan", kMaxColumns), kMaxColumns - column);
            for (int rr = r; rr < r + spanRows; ++rr) {
                for (int cc = column; cc < column + spanColumns; ++cc) {
                    taken[rr][cc] = true;
                }
            }
            cells.push_back(Cell{cell, r, column, spanRows, spanColumns});
            column += spanColumns;
            columnCount = std::max(columnCount, column);
        }
    }
}

} // namespace velora
