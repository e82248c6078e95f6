#pragma once

#include <vector>

struct GumboInternalNode;

namespace velora {

// The cells of one table placed on its grid, as the reader lays tables out: the rows of the
// table and of its row groups in order, at most `kMaxRows`; each cell at the first free column
// of its row, its spans cut to the grid, at most `kMaxColumns` columns. Captions are kept apart.
struct HtmlTableGrid {
    static constexpr int kMaxRows = 1000;
    static constexpr int kMaxColumns = 50;

    struct Cell {
        const GumboInternalNode* node;
        int row, column, rows, columns;
    };

    explicit HtmlTableGrid(const GumboInternalNode* table);

    std::vector<const GumboInternalNode*> captions;
    // Row by row, in document order.
    std::vector<Cell> cells;
    int rowCount = 0;
    int columnCount = 0;
};

} // namespace velora
