/*
 * Shows one category's books in a paged card grid under a back app bar. The constructor builds the
 * layout and pull-to-refresh, then defers attach to the event loop. attach takes the BookProvider
 * from AppScope, connects its changed signal to rebuild, and starts a fetch when no books are
 * held. rebuild chooses between spinner, failure, message and grid from the book load and the
 * filtered list, and keeps the existing cards when that list is unchanged.
 */
#include "features/book/all_book/views/all_book_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "features/book/widgets/book_card.h"
#include "features/book/widgets/paged_card_grid.h"
#include "features/book/widgets/paged_grid_body.h"
#include "presentation/providers/book_provider.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/pull_to_refresh_area.h"

#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace velora {

AllBookView::AllBookView(std::optional<BookCategoryModel> category, QWidget* parent)
    : QWidget(parent)
    , m_category(std::move(category)) {
    setObjectName(QStringLiteral("allBookView"));
    setAccessibleName(title());
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<AllBookView> self(this);
    m_appBar = new PatternAppBar(title(), PatternAppBar::Leading::Back, this);
    column->addWidget(m_appBar);

    m_body = new PagedGridBody(kPageSize, this);
    m_grid = m_body->grid();
    column->addWidget(m_body, 1);
    // Until attach has set m_books, or once the view is gone, a pull finishes without fetching.
    m_grid->scrollArea()->setRefresh([self]() -> QCoro::Task<void> {
        if (self && self->m_books) {
            co_await self->m_books->fetchBooks();
        }
    });
    // A view without a category never schedules attach, so this message stays and no fetch starts.
    if (!m_category) {
        m_body->showMessage(QStringLiteral("Kategori tidak ditemukan."));
        return;
    }
    // attach runs on a later event-loop turn, after the constructor's caller has returned; it does
    // nothing if no AppScope is found from this widget then.
    QTimer::singleShot(0, this, &AllBookView::attach);
}

std::optional<BookCategoryModel> AllBookView::categoryArgument(const std::any& argument) {
    const auto* map = AppRoutes::argumentAs<AppRoutes::ArgumentMap>(argument);
    if (!map) {
        return std::nullopt;
    }
    const auto found = map->find(QStringLiteral("category"));
    if (found == map->end()) {
        return std::nullopt;
    }
    if (const auto* category = AppRoutes::argumentAs<BookCategoryModel>(found.value())) {
        return *category;
    }
    return std::nullopt;
}

QList<BookModel> AllBookView::booksOfCategory(const QList<BookModel>& books,
                                              const QString& categoryId) {
    QList<BookModel> found;
    std::copy_if(books.begin(), books.end(), std::back_inserter(found),
                 [&](const BookModel& book) { return book.bookCategoryId == categoryId; });
    // The order is an exact UTF-16 code comparison, so "Zebra" sorts before "apel". stable_sort
    // keeps equal titles in the provider's order.
    std::stable_sort(found.begin(), found.end(), [](const BookModel& a, const BookModel& b) {
        return QString::compare(a.bookTitle, b.bookTitle, Qt::CaseSensitive) < 0;
    });
    return found;
}

QString AllBookView::title() const {
    return m_category ? m_category->bookCategoryName : QStringLiteral("Error");
}

QWidget* AllBookView::currentBody() const {
    return m_body->shownBody();
}

void AllBookView::attach() {
    // Returning when m_books is already set keeps rebuild from being connected twice.
    if (m_books || !AppScope::of(this)) {
        return;
    }
    m_books = &AppScope::read<BookProvider>(this);
    connect(m_books, &BookProvider::changed, this, &AllBookView::rebuild);
    rebuild();
    if (m_books->books().isEmpty()) {
        fireAndForget(m_books->fetchBooks());
    }
}

void AllBookView::rebuild() {
    if (!m_books || !m_category) {
        return;
    }
    const LoadState& load = m_books->booksLoad();
    QPointer<AllBookView> self(this);
    const auto retry = [self] {
        if (self && self->m_books) {
            fireAndForget(self->m_books->fetchBooks());
        }
    };
    // Only the book load decides what shows: "nothing found" only after a load that succeeded,
    // a failure with its retry, and the cards kept when a reload fails.
    if (m_books->books().isEmpty() &&
        (load.isLoading() || (!load.hasFailed() && !load.hasSucceeded()))) {
        // With no books held, a load that is running or not yet tried shows the spinner. An empty
        // list after a finished load falls through to the checks below.
        m_body->showLoading();
        return;
    }
    m_shown = booksOfCategory(m_books->books(), m_category->bookCategoryId);
    if (m_shown.isEmpty() && load.hasFailed()) {
        // The category's books may be on the service: the failure is said, not "none".
        m_body->showFailure(*load.error(), retry);
        return;
    }
    if (m_shown.isEmpty()) {
        m_body->showMessage(QStringLiteral("Tidak ada buku dalam kategori ini."));
        return;
    }
    // The same books keep their cards: one may be the card whose tap is under way.
    if (m_shown != m_cardsOf) {
        // The factory reads m_shown by index, so m_shown must stay the list the grid was given
        // until the next setItems.
        m_cardsOf = m_shown;
        m_grid->setItems(m_shown.size(), [this](qsizetype index) -> QWidget* {
            return new BookCard(m_shown.at(index));
        });
    }
    // The load's error, if any, and the retry are passed along even while cards are shown.
    m_body->showGrid(load.error(), retry);
}

} // namespace velora
