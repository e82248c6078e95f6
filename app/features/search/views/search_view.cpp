/*
 * The search page: a query field, a strip of filter chips and a pull-to-refresh list of hits. The
 * constructor only builds widgets, and the provider lookups wait for attach, which a zero-delay
 * timer runs once the view can find its AppScope. attach connects every provider's changed signal
 * to rebuildResults and the field's queries to performSearch. It then reloads the book and exam
 * lists and resets the query and filter. rebuildResults rebuilds the whole list of cards each
 * time, picking a skeleton, hit cards or a status through listsStatus. A tapped card goes to
 * openHit: a book through the openBook coroutine, guarded by m_openingBook, and an exam through
 * confirmExamStart.
 */
#include "features/search/views/search_view.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"
#include "features/search/widgets/filter_chip.h"
#include "features/search/widgets/search_hit_card.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/providers/search_provider.h"
#include "presentation/widgets/back_arrow_button.h"
#include "presentation/widgets/exam_start_dialog.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/search_field.h"
#include "presentation/widgets/search_header_row.h"
#include "presentation/widgets/shimmer_box.h"
#include "presentation/widgets/themed_label.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {

// The height of the picture in the not-found look.
constexpr int kNoDataPictureHeight = 150;

// A task that is already complete, so the pull indicator ends as soon as the loads are started.
QCoro::Task<void> finishedAtOnce() {
    co_return;
}
constexpr int kSkeletonCards = 3;

struct ChipChoice {
    SearchFilter filter;
    const char* label;
};
// The index of each entry is the index of its chip in m_chips; chip() and refreshChips rely on
// this order.
constexpr ChipChoice kChips[] = {
    {SearchFilter::all, "Semua"},
    {SearchFilter::book, "Materi"},
    {SearchFilter::exam, "Latihan Soal"},
};

} // namespace

SearchView::SearchView(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(kHint);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);

    auto* top = new SearchHeaderRow(kHint, false, this);
    m_field = top->field();
    column->addWidget(top);

    auto* chipScroll = new QScrollArea(this);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setFocusPolicy(Qt::NoFocus);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(44);
    chipScroll->viewport()->setAutoFillBackground(false);
    auto* chipStrip = new QWidget;
    chipStrip->setAutoFillBackground(false);
    auto* chips = new QHBoxLayout(chipStrip);
    chips->setContentsMargins(16, 4, 16, 4);
    chips->setSpacing(8);
    for (const ChipChoice& choice : kChips) {
        auto* chip = new FilterChip(QString::fromUtf8(choice.label), chipStrip);
        const SearchFilter filter = choice.filter;
        connect(chip, &QAbstractButton::clicked, this, [this, filter] {
            if (m_search) {
                m_search->setFilter(filter);
            }
            // A click toggles the chip itself, so this puts every chip back in line with the
            // provider's filter; clicking the selected chip leaves it checked.
            refreshChips();
        });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    chipScroll->setWidget(chipStrip);
    column->addWidget(chipScroll);

    // The pull starts both loads and ends at once, awaiting neither.
    m_results = new PullToRefreshArea(
        [this] {
            reloadLists();
            return finishedAtOnce();
        },
        this);
    auto* resultContent = new QWidget;
    resultContent->setAutoFillBackground(false);
    auto* resultColumn = new QVBoxLayout(resultContent);
    resultColumn->setContentsMargins(16, 4, 16, 16);
    m_list = new ListLoadView(
        {}, [this] { retryFailedLoads(); }, resultContent);
    resultColumn->addWidget(m_list);
    resultColumn->addStretch(1);
    m_results->setWidget(resultContent);
    column->addWidget(m_results, 1);

    m_field->lineEdit()->setFocus();
    // A zero-delay timer runs attach after construction, once the view is in place; if no AppScope
    // is found then, attach does nothing.
    QTimer::singleShot(0, this, &SearchView::attach);
}

FilterChip* SearchView::chip(SearchFilter filter) const {
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        // i indexes both kChips and m_chips, which hold the same order.
        if (kChips[i].filter == filter) {
            return m_chips[i];
        }
    }
    return nullptr;
}

QList<SearchHitCard*> SearchView::hitCards() const {
    QWidget* rows = m_list->rows();
    // When the rows are hidden behind a status view, there are no cards to report.
    return rows && !rows->isHidden() ? rows->findChildren<SearchHitCard*>()
                                     : QList<SearchHitCard*>();
}

bool SearchView::isShowingNoResult() const {
    return m_list->emptyView() != nullptr;
}

void SearchView::attach() {
    // A set m_search means attach has already run, so the connections are not made twice.
    if (m_search || !AppScope::of(this)) {
        return;
    }
    m_search = &AppScope::read<SearchProvider>(this);
    m_books = &AppScope::read<BookProvider>(this);
    m_exams = &AppScope::read<ExamProvider>(this);
    m_auth = &AppScope::read<AuthProvider>(this);
    connect(m_search, &SearchProvider::changed, this, &SearchView::rebuildResults);
    connect(m_books, &BookProvider::changed, this, &SearchView::rebuildResults);
    connect(m_exams, &ExamProvider::changed, this, &SearchView::rebuildResults);
    connect(m_field, &SearchField::queryChanged, m_search, &SearchProvider::performSearch);

    // Every opening loads the lists anew and starts from an empty query and "Semua".
    reloadLists();
    // The field is cleared and the empty query searched before the filter is set, so the first
    // rebuild starts from "Semua" and no text.
    m_field->clear();
    m_search->performSearch(QString());
    m_search->setFilter(SearchFilter::all);
    refreshChips();
    m_field->lineEdit()->setFocus();
}

void SearchView::reloadLists() {
    // Before attach, there are no providers to load from.
    if (!m_books || !m_exams) {
        return;
    }
    fireAndForget(m_books->fetchBooks());
    // Without a major there are no exams to ask for.
    const std::optional<UserModel>& user = m_auth ? m_auth->user() : std::nullopt;
    // Without a major the exam list is not fetched and keeps whatever it already holds.
    if (user && user->hasMajor()) {
        fireAndForget(m_exams->fetchExams(*user->majorId));
    }
}

void SearchView::refreshChips() {
    // Before attach, "Semua" is shown as selected.
    const SearchFilter current = m_search ? m_search->filter() : SearchFilter::all;
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setChecked(kChips[i].filter == current);
    }
}

QString SearchView::categoryNameOf(const BookModel& book,
                                   const QList<BookCategoryModel>& categories) {
    for (const BookCategoryModel& category : categories) {
        if (category.bookCategoryId == book.bookCategoryId) {
            return category.bookCategoryName;
        }
    }
    qCInfo(lcSearch).noquote() << QStringLiteral("Category not found for book ID: ") + book.bookId +
                                      QStringLiteral(", Category ID: ") + book.bookCategoryId;
    return kUnknownCategory;
}

ListLoadStatus SearchView::listsStatus(bool noHits) const {
    // The filter "Semua" searches both lists, "Materi" only books and "Latihan Soal" only exams.
    const bool books = m_search->filter() != SearchFilter::exam;
    const bool exams = m_search->filter() != SearchFilter::book;
    const LoadState& booksLoad = m_books->booksLoad();
    const LoadState& examsLoad = m_exams->examsLoad();
    // A list is there when it holds what an earlier load brought, or a load found it empty.
    auto isThere = [](const auto& list, const LoadState& load) {
        return !list.isEmpty() || (load.hasSucceeded() && !load.hasFailed());
    };
    const bool loading = (books && booksLoad.isLoading()) || (exams && examsLoad.isLoading());
    // For example, with the filter on books, no hits, books not loading and an empty book list
    // from a successful load, the result is "succeeded" and the not-found look appears. If the
    // book load had failed instead, the failure with retry is shown.
    if (noHits && !loading && (!books || isThere(m_books->books(), booksLoad)) &&
        (!exams || isThere(m_exams->exams(), examsLoad))) {
        // Searched in lists that are there: no hit is a true "not found".
        return ListLoadStatus::succeeded();
    }
    if (books && exams) {
        // Both lists are searched, so both loads decide the status together.
        return ListLoadStatus::allOf({&booksLoad, &examsLoad});
    }
    return ListLoadStatus::of(books ? booksLoad : examsLoad);
}

void SearchView::retryFailedLoads() {
    if (!m_books || !m_exams) {
        return;
    }
    // A list that loaded successfully is left alone; only the failed fetch is repeated.
    if (m_books->booksLoad().hasFailed()) {
        fireAndForget(m_books->fetchBooks());
    }
    const std::optional<UserModel>& user = m_auth ? m_auth->user() : std::nullopt;
    if (m_exams->examsLoad().hasFailed() && user && user->hasMajor()) {
        fireAndForget(m_exams->fetchExams(*user->majorId));
    }
}

void SearchView::rebuildResults() {
    if (!m_search || !m_books || !m_exams) {
        return;
    }
    refreshChips();
    // Cleared first, so isShowingSkeleton is true only if this rebuild picks the skeleton.
    m_skeleton = nullptr;
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);

    // Either provider loading counts, whatever the filter is.
    const bool loading = m_books->isLoading() || m_exams->isLoading();
    const bool typed = !m_search->query().isEmpty();
    const QList<SearchHit> hits = m_search->searchResults();
    // An empty query with nothing to list leaves the place blank.
    m_list->setEmptyLook(typed
                             ? ListLoadView::EmptyLook{QStringLiteral("assets/images/no_data.png"),
                                                       kNoDataPictureHeight, kNoResultText}
                             : ListLoadView::EmptyLook{});
    // The skeleton appears only for a typed query during a load; an empty query during a load goes
    // on to list its hits, if any.
    if (typed && loading) {
        m_skeleton = body;
        for (int i = 0; i < kSkeletonCards; ++i) {
            auto* box = new ShimmerBox(body);
            box->setFixedHeight(SearchHitCard::kPictureHeight);
            box->setCornerRadius(12);
            list->addWidget(box);
        }
        // Deleted later: the tap that led here may still be running in one of the old cards.
        m_list->setRows(body);
        // Reported as succeeded with content, so the list shows the shimmer rows instead of a busy
        // or empty state.
        m_list->showStatus(ListLoadStatus::succeeded(), true);
        return;
    }
    for (const SearchHit& hit : hits) {
        const auto* book = std::get_if<BookModel>(&hit);
        // A book hit shows its category name and an exam hit shows its exam type.
        const QString detail = book ? categoryNameOf(*book, m_books->bookCategories())
                                    : std::get<ExamModel>(hit).examType;
        auto* card = new SearchHitCard(hit, detail, body);
        // The card is captured as the tap's target and handed to openHit, which reads its hit.
        card->setOnTap([this, card] { openHit(card); });
        list->addWidget(card);
    }
    m_list->setRows(body);
    // The content flag is true only when there are hits; with none, listsStatus decides between
    // not found, busy and failed.
    m_list->showStatus(listsStatus(hits.isEmpty()), !hits.isEmpty());
}

void SearchView::openHit(const SearchHitCard* card) {
    Navigator* navigator = Navigator::of(this);
    // Without a navigator there is nowhere to open the hit, so the tap is dropped.
    if (!navigator) {
        return;
    }
    if (const auto* book = std::get_if<BookModel>(&card->hit())) {
        // The cards are rebuilt while the session starts, so the view, not the card, holds
        // the tap: a double tap opens the book once.
        if (!m_openingBook) {
            fireAndForget(openBook(QPointer<SearchView>(this), *book));
        }
        return;
    }
    // The timed exam starts only after the same confirmation as on the exam card.
    confirmExamStart(this, std::get<ExamModel>(card->hit()));
}

// The coroutine is static and takes the view as a QPointer, so it can check after each await
// whether the view still exists. The book is taken by value, so it does not depend on the card
// that was tapped.
QCoro::Task<void> SearchView::openBook(QPointer<SearchView> self, BookModel book) {
    QPointer<BookProvider> books = self->m_books;
    if (!books) {
        co_return;
    }
    // Set before the await and cleared on both the failure and success paths while the view
    // exists, so book taps wait until the session call returns.
    self->m_openingBook = true;
    try {
        co_await books->startOrResumeBookSession(book.bookId);
    } catch (const std::exception& error) {
        qCWarning(lcSearch).noquote()
            << QStringLiteral("Error saat 'Start or Resume' dari pencarian: ") + textFormOf(error);
        if (self) {
            self->m_openingBook = false;
        }
        // The snack bar is shown only while the view is still on its navigator's stack.
        if (self && Navigator::of(self) && Navigator::of(self)->contains(self)) {
            showSnackBar(self, ReplyTexts::failureSentence(error));
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    self->m_openingBook = false;
    // The table of contents is pushed only if the view is still in the navigator when the session
    // is ready.
    if (Navigator::of(self) && Navigator::of(self)->contains(self)) {
        Navigator::of(self)->pushNamed(AppRoutes::bookTable, book);
    }
}

} // namespace velora
