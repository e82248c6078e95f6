/*
 * Builds the activity tab as a pull-to-refresh area holding a ListLoadView, whose rows are up to
 * three card sections: exams in progress, last read books and graded tries. The constructor only
 * lays out the widgets and queues attach for the event loop. attach reads the book, exam and auth
 * state from AppScope, connects their changed signals to rebuild, draws once and retries the lists
 * a failed load left empty. rebuild redraws the sections only when the lists they come from differ
 * from the last drawing, then always updates the load status and the skeletons. Pulling down
 * refetches books and exams, and the retry button reloads every failed list.
 */
#include "features/main/activity/views/activity_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "features/book/widgets/last_read_card.h"
#include "features/exam/exam_list/graded_submissions.h"
#include "features/main/failed_list_reload.h"
#include "features/main/last_read_books.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/widgets/card_row_section.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/exam_card.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/pull_to_refresh_area.h"

#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {
const QColor kRefreshBlue(0xFF366CF6);

// The graded tries of the exam list page, as a section; none without a card.
CardRowSection* _buildHistorySection(const ExamProvider& exams) {
    // Each card pairs an exam with a submission. When there are none, the caller gets null and
    // leaves the section out.
    const GradedSubmissions graded = GradedSubmissions::from(exams.exams(), exams.submissions());
    if (graded.cards.isEmpty()) {
        return nullptr;
    }
    auto* section = new CardRowSection(
        QStringLiteral("Sudah dikerjakan"),
        QStringLiteral("Lihat & pelajari kembali materi yang sudah dikerjakan yuk!"));
    for (const auto& [exam, submission] : graded.cards) {
        section->addCard(new ExamCard(exam, submission));
    }
    return section;
}
} // namespace

ActivityView::ActivityView(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(kTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PatternAppBar(kTitle, PatternAppBar::Leading::None, this));
    // The QPointer turns null once the page is destroyed, so a late pull or retry does nothing
    // instead of touching a freed page.
    QPointer<ActivityView> self(this);
    m_scroll = new PullToRefreshArea([self]() -> QCoro::Task<void> {
        // The indicator closes at once; the page redraws as the loads notify.
        if (self) {
            self->_refresh();
        }
        co_return;
    });
    m_scroll->setIndicatorColor(kRefreshBlue);
    // The empty state shows the no-data picture with kEmptyText. Its retry callback restarts every
    // failed list, not only the empty ones.
    m_list = new ListLoadView(
        {EmptyStateView::kNoDataPicture, EmptyStateView::kNoDataPictureHeight, kEmptyText}, [self] {
            if (self) {
                self->retryFailedLoads();
            }
        });
    m_scroll->setWidget(m_list);
    layout->addWidget(m_scroll, 1);
    // The state objects are found once the page sits in the window.
    QTimer::singleShot(0, this, &ActivityView::attach);
}

// Without an AppScope above the page, the providers stay null, and every method that checks them
// does nothing.
void ActivityView::attach() {
    AppScope* scope = AppScope::of(this);
    if (!scope) {
        return;
    }
    m_books = &scope->state().read<BookProvider>();
    m_exams = &scope->state().read<ExamProvider>();
    m_auth = &scope->state().read<AuthProvider>();
    // Both signals lead to rebuild, which compares its sources before redrawing. A notification
    // that changes nothing shown only updates the status and skeletons.
    connect(m_books, &BookProvider::changed, this, &ActivityView::rebuild);
    connect(m_exams, &ExamProvider::changed, this, &ActivityView::rebuild);
    // Draws once now, because the providers may already hold data that no later signal will
    // announce again.
    rebuild();
    reloadFailedEmptyLists();
}

void ActivityView::retryFailedLoads() {
    if (m_books && m_exams) {
        // Submissions::Shown because the history section draws from the submissions list, so a
        // failed submissions load counts for this page.
        reloadFailedLists(*m_books, *m_exams, m_auth, FailedLists::Every, Submissions::Shown);
    }
}

void ActivityView::reloadFailedEmptyLists() {
    if (m_books && m_exams) {
        reloadFailedLists(*m_books, *m_exams, m_auth, FailedLists::OnlyEmpty, Submissions::Shown);
    }
}

// Copies all five lists. It dereferences m_books and m_exams without checking them, so callers
// check first, as rebuild does.
ActivityView::SectionsSource ActivityView::sectionsSource() const {
    return {m_books->books(), m_books->readingPlaces(), m_exams->exams(), m_exams->submissions(),
            m_exams->inProgressExams()};
}

// Reading sessions are not refetched here; only the books and all exam lists are.
void ActivityView::_refresh() {
    if (m_books && m_exams) {
        fireAndForget(m_books->fetchBooks());
        fireAndForget(m_exams->fetchAllExams());
    }
}

void ActivityView::rebuild() {
    if (!m_books || !m_exams) {
        return;
    }
    SectionsSource source = sectionsSource();
    // The first call always draws, because there is no m_drawnFrom yet. Later calls draw only when
    // some list differs; a notification that leaves all five lists equal keeps the current cards
    // and widgets.
    if (!m_drawnFrom || source != *m_drawnFrom) {
        m_drawnFrom = std::move(source);
        // Cleared so that it lists only the new sections. The old widgets are not deleted here.
        m_sections.clear();
        // Sections show when any book was opened or any submission exists. Otherwise the list view
        // shows its busy, failed or empty state.
        m_showsSections = LastReadBooks::anyOpened(m_books->books(), m_books->readingPlaces()) ||
                          !m_exams->submissions().isEmpty();
        // The old sections go later: the notification may come from inside one of their cards.
        m_list->setRows(m_showsSections ? buildSectionView() : nullptr);
    }
    // allOf folds the five loads behind the sections into one status for the list view.
    const ListLoadStatus status = ListLoadStatus::allOf(
        {&m_books->booksLoad(), &m_books->readSessionsLoad(), &m_exams->examsLoad(),
         &m_exams->submissionsLoad(), &m_exams->sessionsLoad()});
    m_list->showStatus(status, m_showsSections);
    const bool loading = m_books->isLoading() || m_exams->isLoading();
    // This runs on every rebuild, even when the sections were not redrawn, so the skeletons follow
    // the loading flags of both providers.
    for (CardRowSection* section : std::as_const(m_sections)) {
        section->setSkeleton(loading);
    }
}

QWidget* ActivityView::buildSectionView() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(kSectionGap);
    // The list order sets the order on screen, top to bottom. Null sections are skipped, so an
    // empty one takes no room.
    for (CardRowSection* section :
         {_buildInProgressSection(), _buildLastReadSection(), _buildHistorySection(*m_exams)}) {
        if (section) {
            layout->addWidget(section);
            m_sections << section;
        }
    }
    // The stretch keeps the sections at the top when they are shorter than the view.
    layout->addStretch(1);
    return column;
}

CardRowSection* ActivityView::_buildInProgressSection() {
    const QList<ExamModel> exams = m_exams->inProgressExams();
    if (exams.isEmpty()) {
        return nullptr;
    }
    auto* section =
        new CardRowSection(QStringLiteral("Lanjutkan Latihan"),
                           QStringLiteral("Lanjutkan latihan yang sedang kamu kerjakan!"));
    for (const ExamModel& exam : exams) {
        section->addCard(new ExamCard(exam));
    }
    return section;
}

CardRowSection* ActivityView::_buildLastReadSection() {
    // std::nullopt sets no limit, so every read book gets a card, unlike the five-card limit on
    // the home page. kSkippedSessionLog is passed along as the log text.
    const QList<LastReadBooks::Card> cards = LastReadBooks::of(
        m_books->books(), m_books->readingPlaces(), std::nullopt, kSkippedSessionLog);
    if (cards.isEmpty()) {
        return nullptr;
    }
    auto* section = new CardRowSection(QStringLiteral("Terakhir dibaca"),
                                       QStringLiteral("Mulai lanjutkan bacaan terakhirmu yuk!"));
    for (const auto& [book, session] : cards) {
        section->addCard(new LastReadCard(book, session));
    }
    return section;
}

} // namespace velora
