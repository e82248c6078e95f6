// Styled-table benchmark: builds tables of 250, 500 and 1000 rows of 10 cells, every cell with
// its own style attribute and the rows with classes and styles, through the reader's HTML
// pipeline (parse, then the document builder with the reader's page styles), and prints each
// figure beside its bare reference, QTextDocument::setHtml of the same HTML, measured in the
// same run. Times are the CPU time of the thread, so that other work on a shared machine does
// not count; each figure is the median of the runs. The time per cell shows whether the build
// grows linearly with the table. Usage: bench_html_table [runs] [rows...]
#include "features/book/book_content/widgets/book_page_markup.h"
#include "presentation/widgets/html/html_document_builder.h"
#include "presentation/widgets/html/html_document_tree.h"
#include "presentation/widgets/html/html_text_document.h"
#include "support/bench_median.h"
#include "support/bench_pages.h"

#include <QApplication>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace velora;
using namespace velora::test;

namespace {

constexpr int kColumns = kStyledTableColumns;

struct Figures {
    double parseMs = 0, buildMs = 0, bareMs = 0;
};

// One build as the reader does it, and the bare reference right after it.
Figures runOnce(const QString& html) {
    Figures figures;
    double start = threadMs();
    const HtmlDocumentTree tree(html);
    figures.parseMs = threadMs() - start;
    if (tree.wasCut()) {
        std::fprintf(stderr, "the table is over the page size limit; the figures would not "
                             "compare the same HTML\n");
        std::exit(1);
    }
    start = threadMs();
    {
        HtmlBaseStyle base;
        base.fontSize = 16;
        base.lineHeight = 1.5;
        HtmlDocumentBuilder builder(base, &BookPageMarkup::pageElementStyles, {});
        const std::vector<HtmlDocumentBuilder::Part> parts = builder.build(tree.body());
        figures.buildMs = threadMs() - start;
        if (parts.size() != 1 || !parts.front().document || parts.front().document->isEmpty()) {
            std::fprintf(stderr, "the builder made no document of the table\n");
            std::exit(1);
        }
    }
    start = threadMs();
    QTextDocument bare;
    bare.setHtml(html);
    figures.bareMs = threadMs() - start;
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        sizes.push_back(std::max(1, atoi(argv[i])));
    }
    if (sizes.empty()) {
        sizes = {250, 500, 1000};
    }

    std::printf("styled table benchmark, %d columns, median of %d runs\n", kColumns, runs);
    std::printf("%-6s %8s %10s %10s %10s %10s %12s %12s %8s\n", "rows", "KiB", "parse", "build",
                "parse+build", "bare", "build/cell", "bare/cell", "x bare");
    for (const int rows : sizes) {
        const QString html = styledTable(rows);
        runOnce(html); // fonts and static tables are made once per process
        std::vector<double> parse, build, total, bare;
        for (int run = 0; run < runs; ++run) {
            const Figures figures = runOnce(html);
            parse.push_back(figures.parseMs);
            build.push_back(figures.buildMs);
            total.push_back(figures.parseMs + figures.buildMs);
            bare.push_back(figures.bareMs);
        }
        const double cells = (rows + 1) * kColumns;
        std::printf("%-6d %8lld %7.1f ms %7.1f ms %8.1f ms %7.1f ms %9.1f us %9.1f us %7.2f\n",
                    rows, static_cast<long long>(html.toUtf8().size() / 1024), median(parse),
                    median(build), median(total), median(bare), median(build) * 1000 / cells,
                    median(bare) * 1000 / cells, median(total) / std::max(0.001, median(bare)));
    }
    return 0;
}
