#pragma once

#include <QString>
#include <ctime>

namespace velora::test {

// Milliseconds of CPU time this thread has used, so that other work on a shared machine does
// not count in a figure measured without the event loop.
inline double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr int kStyledTableColumns = 10;

// A page with a table of `rows` rows of 10 cells, every cell with its own style attribute and
// the rows with classes and styles, as authoring tools write them.
inline QString styledTable(int rows) {
    QString html = QStringLiteral("<h2>Tabel nilai</h2><table class=\"data\" "
                                  "style=\"border-collapse:collapse;width:100%;margin:8px 0\">"
                                  "<thead><tr style=\"background-color:#E8EBF8\">");
    for (int column = 0; column < kStyledTableColumns; ++column) {
        html += QStringLiteral("<th style=\"color:#222;padding:6px;border:1px solid #999;"
                               "text-align:center\">Kolom %1</th>")
                    .arg(column + 1);
    }
    html += QStringLiteral("</tr></thead><tbody>");
    for (int row = 0; row < rows; ++row) {
        html += QStringLiteral("<tr class=\"%1\" style=\"background-color:%2\">")
                    .arg(row % 2 ? QStringLiteral("odd") : QStringLiteral("even"),
                         row % 2 ? QStringLiteral("#f7f7f7") : QStringLiteral("#ffffff"));
        for (int column = 0; column < kStyledTableColumns; ++column) {
            if (column == 0) {
                html += QStringLiteral("<td class=\"name\" style=\"color:#333;padding:4px;"
                                       "border:1px solid #ccc;font-weight:bold\">Baris %1</td>")
                            .arg(row + 1);
            } else if (column % 3 == 0) {
                html += QStringLiteral("<td class=\"num\" style=\"color:#333;padding:4px 8px;"
                                       "border:1px solid #ccc;text-align:right\"><i>%1</i></td>")
                            .arg(row * kStyledTableColumns + column);
            } else {
                html += QStringLiteral("<td style=\"color:#333;padding:4px;border:1px solid "
                                       "#ccc\">nilai <b>%1</b></td>")
                            .arg(row * kStyledTableColumns + column);
            }
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table><p>Sumber: data latihan.</p>");
    return html;
}

} // namespace velora::test
