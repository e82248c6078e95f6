/*
 * Builds a left-edge side drawer whose body is a column of accordions, one per top-level
 * table-of-contents entry, with a trailing stretch that keeps them at the top. sync stores the
 * provider and rebuilds the accordions on the first call or when the provider's table differs from
 * the held copy. It then opens or closes each accordion from the provider's flags. Taps go back
 * through the stored provider, which either toggles an expansion flag or navigates to a page, in
 * which case the drawer also closes.
 */
#include "features/book/book_content/widgets/table_of_contents_drawer.h"

#include "features/book/widgets/custom_accordion.h"
#include "features/exam/widgets/side_drawer.h"
#include "presentation/providers/book_provider.h"

#include <QVBoxLayout>

namespace velora {

TableOfContentsDrawer::TableOfContentsDrawer(const QString& title, BookModel book, QWidget* reader)
    : QObject(reader)
    , m_book(std::move(book)) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("readerDrawerList"));
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(8, 10, 8, 30);
    m_column->setSpacing(8);
    // The stretch must stay the last item: rebuildEntries inserts each accordion just before it.
    m_column->addStretch(1);
    SideDrawer::Look look;
    look.edge = Qt::LeftEdge;
    look.headerHeight = 85;
    look.titlePixelSize = 14;
    look.titleWeight = QFont::DemiBold;
    m_drawer = new SideDrawer(title, body, reader, look);
    m_drawer->setObjectName(QStringLiteral("readerDrawer"));
}

void TableOfContentsDrawer::sync(BookProvider& books) {
    m_books = &books;
    // A changed table replaces every accordion; an unchanged one keeps the existing widgets, and
    // only their open state is updated below.
    if (!m_built || m_toc != books.tableOfContents()) {
        m_built = true;
        m_toc = books.tableOfContents();
        rebuildEntries();
    }
    const QList<bool>& flags = books.expansionStates();
    for (CustomAccordion* accordion : std::as_const(m_entries)) {
        const int index = accordion->index();
        // An index past the end of the flags, e.g. index 5 with 3 flags, counts as closed.
        accordion->setExpanded(index < flags.size() && flags.at(index));
    }
}

void TableOfContentsDrawer::rebuildEntries() {
    // Old accordions are hidden now, and deleteLater postpones their deletion until control
    // returns to the event loop.
    for (CustomAccordion* accordion : std::as_const(m_entries)) {
        accordion->hide();
        accordion->deleteLater();
    }
    m_entries.clear();
    QWidget* list = m_column->parentWidget();
    for (int index = 0; index < m_toc.size(); ++index) {
        // The entry is copied by value into both lambdas, so a tap acts on the entry as it was
        // when the accordion was built.
        const TableOfContentModel entry = m_toc.at(index);
        auto* accordion = new CustomAccordion(
            [this, entry, index] { openEntry(entry, index); },
            [this, entry](int childIndex) { openChild(entry, childIndex); }, entry, false,
            TableOfContentModel::childrenOf(entry), m_book, index, list);
        m_column->insertWidget(m_column->count() - 1, accordion);
        m_entries.append(accordion);
    }
}

void TableOfContentsDrawer::openEntry(const TableOfContentModel& entry, int index) {
    // Before the first sync, or once the provider is gone (the QPointer turns null), taps do
    // nothing.
    if (!m_books) {
        return;
    }
    // An entry with children only toggles its flag; the drawer stays open and no page changes.
    if (!entry.children.empty()) {
        m_books->toggleExpansion(index);
        return;
    }
    m_books->navigateToPage(entry.pageNumber);
    m_drawer->close();
}

void TableOfContentsDrawer::openChild(const TableOfContentModel& entry, int childIndex) {
    // A child index outside the entry's children is ignored.
    if (!m_books || childIndex < 0 ||
        static_cast<std::size_t>(childIndex) >= entry.children.size()) {
        return;
    }
    m_books->navigateToPage(entry.children[static_cast<std::size_t>(childIndex)].pageNumber);
    m_drawer->close();
}

} // namespace velora
