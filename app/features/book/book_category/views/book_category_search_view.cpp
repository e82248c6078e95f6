/*
 * A search page over the categories of the current user's major. A top bar holds back, a text
 * field and a clear button, with a paged card grid below. Typing or Enter goes through
 * onQueryChanged, which stores the query, shows the clear button only for non-empty text, returns
 * the grid to its first page and calls showResults. showResults refilters _majorCategories with
 * matchesOf each time, and attach fills that list on the event-loop turn after construction.
 */
#include "features/book/book_category/views/book_category_search_view.h"

#include "core/ui/app_scope.h"
#include "core/ui/escape_actions.h"
#include "features/book/widgets/book_category_card.h"
#include "features/book/widgets/book_icons.h"
#include "features/book/widgets/paged_card_grid.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace velora {

namespace {

// The name serves as both the tooltip and the accessible name of each bar button.
QToolButton* iconButton(const QIcon& icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

BookCategorySearchView::BookCategorySearchView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("bookCategorySearchView"));
    setAccessibleName(QStringLiteral("Cari Kategori Materi"));
    setAutoFillBackground(true);
    const AppTheme& theme = AppTheme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    auto* back = iconButton(DrawnIcons::arrowBack(theme.primary), QStringLiteral("Kembali"), bar);
    EscapeActions::markBack(back);
    connect(back, &QToolButton::clicked, this, [this] {
        // Without a Navigator above the page, a back press does nothing.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    row->addWidget(back);
    _searchController = new QLineEdit(bar);
    _searchController->setObjectName(QStringLiteral("categorySearchField"));
    _searchController->setPlaceholderText(QStringLiteral("Cari Kategori Materi..."));
    _searchController->setAccessibleName(QStringLiteral("Cari Kategori Materi..."));
    _searchController->setFrame(false);
    _searchController->setFont(theme.font(theme.bodyLarge));
    row->addWidget(_searchController, 1);
    // Falls back to the primary colour when the theme's icon colour is invalid.
    m_clear = iconButton(BookIcons::close(theme.icon.isValid() ? theme.icon : theme.primary),
                         QStringLiteral("Hapus"), bar);
    m_clear->hide();
    // clear() emits textChanged when there was text, so the query, the clear button and the grid
    // all reset through onQueryChanged.
    connect(m_clear, &QToolButton::clicked, this, [this] { _searchController->clear(); });
    row->addWidget(m_clear);
    column->addWidget(bar);

    m_grid = new PagedCardGrid(kPageSize, this);
    m_grid->setEmptyPageText(QStringLiteral("Kategori yang kamu cari tidak ditemukan."));
    column->addWidget(m_grid, 1);
    connect(_searchController, &QLineEdit::textChanged, this,
            &BookCategorySearchView::onQueryChanged);
    // Enter resends the current text, so the grid restarts at page one even when nothing changed.
    connect(_searchController, &QLineEdit::returnPressed, this,
            [this] { onQueryChanged(_searchController->text()); });
    // Before attach runs, _majorCategories is empty, so this first pass gives the grid no items.
    showResults();
    QTimer::singleShot(0, this, &BookCategorySearchView::attach);
}

void BookCategorySearchView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus moves to the field on the first show only; later shows leave focus where it is.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        _searchController->setFocus();
    }
}

void BookCategorySearchView::attach() {
    if (!AppScope::of(this)) {
        return;
    }
    // A snapshot: categories loaded later show only when the page opens again.
    const std::optional<UserModel>& user = AppScope::read<AuthProvider>(this).user();
    // The list is cleared first, so with no user, or a user without a major, every query searches
    // an empty list.
    _majorCategories.clear();
    if (user && user->hasMajor()) {
        for (const BookCategoryModel& category :
             AppScope::read<BookProvider>(this).bookCategories()) {
            if (category.majorId == *user->majorId) {
                _majorCategories << category;
            }
        }
    }
    showResults();
}

QList<BookCategoryModel>
BookCategorySearchView::matchesOf(const QList<BookCategoryModel>& categories,
                                  const QString& query) {
    QList<BookCategoryModel> matches;
    // Both sides are lowered, so "BIO" matches "Biologi Dasar". An empty query keeps every
    // category.
    const QString lowered = query.toLower();
    std::copy_if(categories.begin(), categories.end(), std::back_inserter(matches),
                 [&](const BookCategoryModel& category) {
                     return lowered.isEmpty() ||
                            category.bookCategoryName.toLower().contains(lowered);
                 });
    // Sorting is by exact code values, so uppercase names precede lowercase ones; for example,
    // "Zoologi" comes before "anatomi".
    std::stable_sort(
        matches.begin(), matches.end(), [](const BookCategoryModel& a, const BookCategoryModel& b) {
            return QString::compare(a.bookCategoryName, b.bookCategoryName, Qt::CaseSensitive) < 0;
        });
    return matches;
}

void BookCategorySearchView::onQueryChanged(const QString& text) {
    _searchQuery = text;
    m_clear->setVisible(!text.isEmpty());
    m_grid->startAtFirstPage();
    showResults();
}

void BookCategorySearchView::showResults() {
    m_results = matchesOf(_majorCategories, _searchQuery);
    // The factory captures this and reads m_results by index, so m_results must not change between
    // setItems calls.
    m_grid->setItems(m_results.size(), [this](qsizetype index) -> QWidget* {
        return new BookCategoryCard(m_results.at(index));
    });
}

} // namespace velora
