/*
 * Builds the table-of-contents page: an app bar, a search field and a pull-to-refresh area whose
 * one grid cell stacks a spinner, a not-found view, the accordion list and an error label. refresh
 * decides which of these show. The provider is taken from the app scope on a later event-loop
 * turn; after that its changed signal, the search text and a pull all lead back to refresh.
 * refresh filters the table through TocFilter and rebuilds the accordions only when the shown list
 * differs. Taps toggle an expansion flag, or set the page and push the reader route with the book
 * and its bibliographies.
 */
#include "features/book/book_table/views/table_of_contents_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "features/book/widgets/custom_accordion.h"
#include "presentation/providers/book_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/button_icon.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/pull_to_refresh_area.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {

const QString kSearchIcon = QStringLiteral("assets/icons/search.png");

// A grey cross for the field's clear button.
QIcon clearIcon() {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(Qt::gray), 5, Qt::SolidLine, Qt::RoundCap));
    // Two 5-wide round-capped strokes from 14 to 34 on the 48-pixel canvas cross at its centre.
    painter.drawLine(14, 14, 34, 34);
    painter.drawLine(34, 14, 14, 34);
    return QIcon(pixmap);
}

// The search picture in grey, as the field's leading icon.
QIcon searchIcon() {
    const QIcon source = ButtonIcon(kSearchIcon).icon();
    // A missing asset yields an empty icon.
    if (source.isNull()) {
        return {};
    }
    QPixmap pixmap = source.pixmap(QSize(48, 48));
    QPainter painter(&pixmap);
    // SourceIn keeps the picture's alpha and replaces its colours with grey, so only the drawn
    // shape is recoloured.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), QColor(Qt::gray));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

TableOfContentsView::TableOfContentsView(BookModel book, QWidget* parent)
    : QWidget(parent)
    , m_book(std::move(book)) {
    const QString title = QStringLiteral("Daftar Isi ") + m_book.bookTitle;
    setObjectName(QStringLiteral("tableOfContentsView"));
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_appBar = new PatternAppBar(title, PatternAppBar::Leading::Back, this);
    column->addWidget(m_appBar);

    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(16, 16, 16, 8);
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("tocSearchField"));
    m_searchField->setPlaceholderText(kSearchHint);
    m_searchField->setAccessibleName(kSearchHint);
    m_searchField->setMinimumHeight(44);
    m_searchField->setFont(AppTheme::current().font(AppTheme::current().bodyLarge));
    m_searchField->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 10px; padding: 4px 8px; }"
                       "QLineEdit:focus { border: 1.5px solid %2; }")
            .arg(AppTheme::current().inputBorder.name(QColor::HexArgb),
                 AppTheme::current().inputFocusedBorder.name(QColor::HexArgb)));
    m_searchField->addAction(searchIcon(), QLineEdit::LeadingPosition);
    m_clearAction = m_searchField->addAction(clearIcon(), QLineEdit::TrailingPosition);
    m_clearAction->setText(QStringLiteral("Hapus"));
    // The clear action starts hidden and shows only while the field holds text.
    m_clearAction->setVisible(false);
    connect(m_clearAction, &QAction::triggered, m_searchField, &QLineEdit::clear);
    // Every edit filters again at once; clearing through the action also lands here, with empty
    // text.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchQuery = text;
        m_clearAction->setVisible(!text.isEmpty());
        refresh();
    });
    searchRow->addWidget(m_searchField);
    column->addLayout(searchRow);

    // A pull only starts the load and returns; the load itself is not awaited.
    m_scroll = new PullToRefreshArea([this]() { return reloadBook(); }, this);
    m_scroll->setObjectName(QStringLiteral("tocScroll"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("tocContent"));
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);

    auto* body = new QGridLayout(content);
    body->setContentsMargins(16, 8, 16, 16);

    m_spinner = new ProgressSpinner(content);
    // The spinner, not-found view, list and error label all share cell (0, 0), each with its own
    // alignment, and refresh decides which are visible.
    body->addWidget(m_spinner, 0, 0, Qt::AlignCenter);

    m_notFound = new EmptyStateView(kNoDataImage, kNoDataImageHeight, kNotFoundText, content);
    m_notFound->setObjectName(QStringLiteral("tocNotFound"));
    m_notFound->setMinimumWidth(360); // centred in the body, the text keeps to one line
    body->addWidget(m_notFound, 0, 0, Qt::AlignCenter);

    m_list = new QWidget(content);
    m_list->setObjectName(QStringLiteral("tocList"));
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(8);
    body->addWidget(m_list, 0, 0, Qt::AlignTop);

    m_error = new QLabel(content);
    m_error->setObjectName(QStringLiteral("tocError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setFont(AppTheme::current().font(AppTheme::current().bodyLarge));
    body->addWidget(m_error, 0, 0, Qt::AlignCenter);
    // Stretching the only row gives the shared cell any spare height.
    body->setRowStretch(0, 1);

    // This first refresh runs without a provider, so it shows an empty, non-loading list with no
    // error.
    refresh();
    // The page is built before the navigator places it: the book is loaded once it is there.
    QTimer::singleShot(0, this, &TableOfContentsView::openBook);
}

void TableOfContentsView::openBook() {
    // Runs once: when a provider is already held, or no app scope is found above the page, it
    // returns without change.
    if (m_books || !AppScope::of(this)) {
        return;
    }
    m_books = &AppScope::read<BookProvider>(this);
    connect(m_books, &BookProvider::changed, this, &TableOfContentsView::refresh);
    // Forces the first refresh with the provider to build fresh accordions even if the shown list
    // is unchanged.
    m_entriesBuilt = false;
    // The load is started without waiting for it, so the active book is set and refresh runs
    // before it finishes.
    fireAndForget(m_books->loadBookData(m_book.bookId));
    m_books->setActiveBook(m_book);
    refresh();
}

QCoro::Task<void> TableOfContentsView::reloadBook() {
    if (m_books) {
        fireAndForget(m_books->loadBookData(m_book.bookId));
    }
    co_return;
}

void TableOfContentsView::refresh() {
    // Without a provider, the page counts as loaded with an empty table.
    const bool loading = m_books && m_books->isLoading();
    const QList<TableOfContentModel> noEntries;
    const QList<TableOfContentModel>& entries = m_books ? m_books->tableOfContents() : noEntries;
    const QList<ShownTocEntry> shown = TocFilter::apply(entries, m_searchQuery);
    // The whole shown list is compared (entries, indexes and copy flags), so changes that only
    // touch loading or flags keep the existing accordions.
    if (!m_entriesBuilt || shown != m_shown) {
        m_shown = shown;
        rebuildEntries();
    }
    // Flags come from the provider while the full list shows; every filtered entry is open.
    for (CustomAccordion* accordion : m_accordions) {
        const int index = accordion->index();
        const QList<bool> flags = m_books ? m_books->expansionStates() : QList<bool>();
        // E.g. with an empty query and flags [true, false], accordion 0 opens, accordion 1 closes,
        // and any index from 2 up closes; any non-empty query opens every accordion.
        const bool expanded = !m_searchQuery.isEmpty() || (index < flags.size() && flags.at(index));
        accordion->setExpanded(expanded);
    }

    m_spinner->setVisible(loading);
    // Not-found shows only for a search with no match; an empty table without a query leaves the
    // list shown and empty.
    m_notFound->setVisible(!loading && m_shown.isEmpty() && !m_searchQuery.isEmpty());
    m_list->setVisible(!loading && !m_notFound->isVisible());
    // The error shows only after loading has ended with no entries and the provider holds a
    // message; while entries are listed, a message stays hidden.
    const bool showError = m_books && m_books->errorMessage() && entries.isEmpty() && !loading;
    m_error->setText(showError ? *m_books->errorMessage() : QString());
    m_error->setVisible(showError);
}

void TableOfContentsView::rebuildEntries() {
    m_entriesBuilt = true;
    // Old accordions are hidden now and deleted once control returns to the event loop.
    for (CustomAccordion* accordion : m_accordions) {
        accordion->hide();
        accordion->deleteLater();
    }
    m_accordions.clear();
    const QList<bool> flags = m_books ? m_books->expansionStates() : QList<bool>();
    for (const ShownTocEntry& shown : m_shown) {
        const bool expanded =
            !m_searchQuery.isEmpty() || (shown.index < flags.size() && flags.at(shown.index));
        auto* accordion = new CustomAccordion(
            [this, shown]() { onEntryTap(shown); },
            [this, shown](int childIndex) { onChildTap(shown, childIndex); }, shown.entry, expanded,
            TableOfContentModel::childrenOf(shown.entry), m_book, shown.index, m_list);
        m_listColumn->addWidget(accordion);
        m_accordions.append(accordion);
    }
}

void TableOfContentsView::onEntryTap(const ShownTocEntry& shown) {
    // An entry with children toggles at most and never opens the reader.
    if (!shown.entry.children.empty()) {
        // A filtered copy is not in the book's list: its header toggles nothing.
        if (!shown.isFilteredCopy && m_books) {
            m_books->toggleExpansion(shown.index);
        }
        return;
    }
    // Without a provider no page is set, but the reader still opens.
    if (m_books) {
        m_books->navigateToPage(shown.entry.pageNumber);
    }
    openReader();
}

void TableOfContentsView::onChildTap(const ShownTocEntry& shown, int childIndex) {
    // A child index outside the entry's children does nothing.
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= shown.entry.children.size()) {
        return;
    }
    if (m_books) {
        m_books->navigateToPage(
            shown.entry.children[static_cast<std::size_t>(childIndex)].pageNumber);
    }
    openReader();
}

void TableOfContentsView::openReader() {
    Navigator* navigator = Navigator::of(this);
    // With no navigator above the page, the page set on the provider stays but no route is pushed.
    if (!navigator) {
        return;
    }
    AppRoutes::ArgumentMap argument;
    argument.insert(QStringLiteral("book"), m_book);
    // Without a provider the reader gets an empty bibliography list.
    argument.insert(QStringLiteral("bibliography"),
                    m_books ? m_books->bibliographies() : QList<BibliographyModel>());
    navigator->pushNamed(AppRoutes::bookContent, argument);
}

} // namespace velora
