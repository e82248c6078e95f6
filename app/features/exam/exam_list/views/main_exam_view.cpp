/*
 * Shows the exam list page: a title bar with a search button, then a stacked body that is rebuilt
 * whole on each change of the shared ExamProvider. Once the page is in the window, `attach` finds
 * the provider through AppScope, draws once and starts a reload. Each later notification calls
 * `rebuildBody`, which picks sections, an error with a retry, an empty state or a loading view,
 * and swaps it in for the previous body. Retry and pull-to-refresh closures hold the page by
 * QPointer and start loads without waiting for them.
 */
#include "features/exam/exam_list/views/main_exam_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "features/exam/exam_list/graded_submissions.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/widgets/card_row_section.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/exam_card.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/retry_message_view.h"

#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velora {

namespace {
const QColor kRefreshBlue(0xFF366CF6);
}

MainExamView::MainExamView(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(kTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new PatternAppBar(kTitle, PatternAppBar::Leading::Back, this);
    QToolButton* search =
        bar->addAction(QStringLiteral("assets/icons/search.png"), QStringLiteral("Cari"), 20);
    // Does nothing when no Navigator is found above the page.
    connect(search, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pushNamed(AppRoutes::search);
        }
    });
    layout->addWidget(bar);
    auto* body = new QWidget(this);
    m_body = new QStackedLayout(body);
    layout->addWidget(body, 1);
    // The state object is found once the page sits in the window; the reload follows the first
    // frame.
    QTimer::singleShot(0, this, &MainExamView::attach);
}

void MainExamView::attach() {
    AppScope* scope = AppScope::of(this);
    // Without an AppScope the page keeps its empty body and starts no load.
    if (!scope) {
        return;
    }
    m_exams = &scope->state().read<ExamProvider>();
    // Connected before the first draw and the reload, so the reload's own notifications already
    // redraw the body.
    connect(m_exams, &ExamProvider::changed, this, &MainExamView::rebuildBody);
    rebuildBody();
    _fetchData();
}

void MainExamView::_fetchData() {
    if (m_exams) {
        fireAndForget(m_exams->fetchAllExams());
    }
}

void MainExamView::rebuildBody() {
    if (!m_exams) {
        return;
    }
    QWidget* next = nullptr;
    const LoadState& examsLoad = m_exams->examsLoad();
    // Loaded exams win over any load state: a failed or running reload keeps the cards, and
    // failures are said inside the sections.
    if (!m_exams->exams().isEmpty()) {
        next = buildSections(*m_exams);
    } else if (examsLoad.hasFailed() && !examsLoad.isLoading()) {
        // Nothing to show and the exams did not load: why, and a retry of that load alone.
        auto* view =
            new RetryMessageView(*examsLoad.error(), retryOf(ExamProvider::ExamList::Exams));
        view->setObjectName(QStringLiteral("examListError"));
        next = view;
    } else if (examsLoad.hasSucceeded() && !examsLoad.isLoading()) {
        next = new EmptyStateView(QStringLiteral("assets/images/no_data.png"), 150, kEmptyText);
    } else {
        // Not loaded yet: never "nothing there" before the service has said so.
        auto* view = new RetryMessageView(QString(), {}, true);
        view->setObjectName(QStringLiteral("examListLoading"));
        next = view;
    }
    // The new body is added and made current before the old one is removed, so the stack never
    // falls back to another child. The old one is deleted later because a retry button inside it
    // may still be running its click handler.
    m_body->addWidget(next);
    m_body->setCurrentWidget(next);
    if (m_current) {
        m_body->removeWidget(m_current);
        m_current->deleteLater();
    }
    m_current = next;
}

std::function<void()> MainExamView::retryOf(ExamProvider::ExamList list) {
    QPointer<MainExamView> self(this);
    // The closure holds the page weakly, so a retry pressed after the page is gone starts nothing.
    return [self, list] {
        if (self && self->m_exams) {
            fireAndForget(self->m_exams->reloadList(list));
        }
    };
}

QWidget* MainExamView::buildSections(const ExamProvider& exams) {
    QPointer<MainExamView> self(this);
    auto* area = new PullToRefreshArea([self]() -> QCoro::Task<void> {
        // The indicator closes at once; the lists redraw when the reload notifies.
        if (self) {
            self->_fetchData();
        }
        co_return;
    });
    area->setIndicatorColor(kRefreshBlue);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(0);
    // A list whose reload failed keeps its rows; the failure is said above them, with a
    // retry of that load alone.
    for (const ExamProvider::ExamList list : ExamCatalogue::kLists) {
        const LoadState& load = exams.listLoad(list);
        if (load.hasFailed() && !load.isLoading()) {
            auto* failure = new RetryMessageView(*load.error(), retryOf(list));
            failure->setObjectName(QStringLiteral("examListError"));
            layout->addWidget(failure);
        }
    }

    QList<CardRowSection*> sections;
    const QList<ExamModel> inProgress = exams.inProgressExams();
    // The in-progress row is built only when some exam is in progress; the recommended row is
    // always built, from every exam.
    if (!inProgress.isEmpty()) {
        auto* section =
            new CardRowSection(QStringLiteral("Lanjutkan Latihan"),
                               QStringLiteral("Selesaikan latihan yang sudah kamu mulai!"));
        for (const ExamModel& exam : inProgress) {
            section->addCard(new ExamCard(exam));
        }
        layout->addWidget(section);
        layout->addSpacing(20);
        sections.append(section);
    }
    auto* recommended =
        new CardRowSection(QStringLiteral("Rekomendasi Latihan"),
                           QStringLiteral("Cari latihan soal yang kamu inginkan disini"));
    for (const ExamModel& exam : exams.exams()) {
        recommended->addCard(new ExamCard(exam));
    }
    layout->addWidget(recommended);
    layout->addSpacing(20);
    sections.append(recommended);

    // Each card pairs a graded try with its exam from the same list the recommended row shows.
    const GradedSubmissions graded = GradedSubmissions::from(exams.exams(), exams.submissions());
    if (graded.anyGraded) {
        auto* done = new CardRowSection(
            QStringLiteral("Sudah dikerjakan"),
            QStringLiteral("Lihat & pelajari kembali materi yang sudah dikerjakan yuk!"));
        for (const auto& [exam, submission] : graded.cards) {
            done->addCard(new ExamCard(exam, submission));
        }
        layout->addWidget(done);
        sections.append(done);
    }
    layout->addStretch();
    // Every row built here is set to skeleton while `isListLoading()` is true, and a later rebuild
    // sets it back once that is false.
    for (CardRowSection* section : sections) {
        section->setSkeleton(exams.isListLoading());
    }
    // The column becomes the area's scroll content; the area, not the column, is what
    // `rebuildBody` swaps into the stack.
    area->setWidget(column);
    return area;
}

} // namespace velora
