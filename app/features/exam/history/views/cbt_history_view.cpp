/*
 * Shows the review of one submission as a page whose body is swapped between a spinner, a failure
 * text with retry, an empty text and one question, under an app bar whose menu button opens a
 * drawer of question numbers. The constructor shows a spinner and defers the provider lookup to
 * the event loop; from then on each provider change calls render, which works out which body fits
 * the provider's state. A body is rebuilt only when its kind changes, and a question body only
 * when what it would show differs. A question body is always paired with a freshly built drawer;
 * the other bodies remove it.
 */
#include "features/exam/history/views/cbt_history_view.h"

#include "presentation/widgets/retry_message_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "features/exam/history/views/history_question_view.h"
#include "features/exam/history/widgets/history_grid_legend.h"
#include "features/exam/widgets/color_legend.h"
#include "features/exam/widgets/history_question_number.h"
#include "features/exam/widgets/question_menu_button.h"
#include "features/exam/widgets/side_drawer.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/wrap_layout.h"

#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velora {

namespace {
// Status given to the blank attempt of an unanswered question; the drawer treats any attempt with
// this status as not answered.
const QString kUnanswered = QStringLiteral("UNANSWERED");
} // namespace

CbtHistoryView::CbtHistoryView(ExamSubmissionModel submission, QWidget* parent)
    : QWidget(parent)
    , m_submission(std::move(submission)) {
    setObjectName(QStringLiteral("cbtHistoryView"));
    setAccessibleName(kTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_appBar = new PatternAppBar(kTitle, PatternAppBar::Leading::Close, this);
    m_drawerButton = addQuestionMenuButton(*m_appBar);
    connect(m_drawerButton, &QToolButton::clicked, this, &CbtHistoryView::openDrawer);
    layout->addWidget(m_appBar);
    auto* holder = new QWidget(this);
    auto* box = new QVBoxLayout(holder);
    box->addWidget(new ProgressSpinner(holder), 0, Qt::AlignCenter);
    showBody(holder, Body::Spinner);
    // The provider lookup runs on a later turn of the event loop, after the constructor has
    // returned, instead of inside it.
    QTimer::singleShot(0, this, &CbtHistoryView::_onFirstFrame);
}

void CbtHistoryView::_onFirstFrame() {
    // Without a scope the page stays on its first spinner and never loads.
    if (!AppScope::of(this)) {
        return;
    }
    m_provider = &AppScope::read<ExamProvider>(this);
    connect(m_provider, &ExamProvider::changed, this, &CbtHistoryView::render);
    // The load is started without waiting for it; its results come back through the changed
    // signal. The render call after it shows whatever state the provider already holds.
    fireAndForget(m_provider->loadHistoryData(m_submission));
    render();
}

ExamAttemptModel CbtHistoryView::attemptFor(const ExamQuestionModel& question,
                                            const QList<ExamAttemptModel>& attempts) {
    for (const ExamAttemptModel& attempt : attempts) {
        // Attempt ids are numbers and question ids are strings, so the id is turned into text
        // first: an attempt id of 42 matches the question id "42". The first match wins.
        if (QString::number(attempt.examQuestionId) == question.examQuestionId) {
            return attempt;
        }
    }
    // When no attempt matches, the result is a default attempt marked only by its status.
    ExamAttemptModel blank;
    blank.attemptStatus = kUnanswered;
    return blank;
}

void CbtHistoryView::_navigateToQuestion(int index) {
    // Also ignored while there is no provider, so both the drawer and the question view's buttons
    // can pass any index.
    if (!m_provider || index < 0 || index >= m_provider->historyQuestions().size()) {
        return;
    }
    _currentIndex = index;
    render();
}

void CbtHistoryView::render() {
    if (!m_provider) {
        return;
    }
    const ExamProvider& provider = *m_provider;
    // Another submission's review may still be held until this one's load has begun.
    const bool ownSubmission =
        provider.historySubmission() &&
        provider.historySubmission()->examSubmissionId == m_submission.examSubmissionId;
    // The spinner covers both a running load and a provider still holding another submission.
    // Keeping an existing spinner avoids rebuilding it on every notification.
    if (provider.isHistoryLoading() || !ownSubmission) {
        if (m_body != Body::Spinner) {
            auto* holder = new QWidget(this);
            auto* box = new QVBoxLayout(holder);
            box->addWidget(new ProgressSpinner(holder), 0, Qt::AlignCenter);
            showBody(holder, Body::Spinner);
        }
        return;
    }
    const QList<ExamQuestionModel>& questions = provider.historyQuestions();
    // A failure is shown only when there are no questions; questions still held next to an error
    // message are shown as questions.
    if (questions.isEmpty() && provider.historyErrorMessage()) {
        if (m_body != Body::Failed) {
            QPointer<CbtHistoryView> self(this);
            showBody(new RetryMessageView(
                         *provider.historyErrorMessage(),
                         [self] {
                             // The retry button may outlive the page, so the guarded pointer is
                             // checked before a new load is started.
                             if (self && self->m_provider) {
                                 fireAndForget(
                                     self->m_provider->loadHistoryData(self->m_submission));
                             }
                         },
                         false, this),
                     Body::Failed);
        }
        return;
    }
    if (questions.isEmpty()) {
        if (m_body != Body::Empty) {
            auto* text = new ThemedLabel(
                kEmptyText, [](const AppTheme& theme) { return theme.bodyLarge; }, this);
            text->setAlignment(Qt::AlignCenter);
            text->setWordWrap(true);
            showBody(text, Body::Empty);
        }
        return;
    }
    // A newer load may hold fewer questions than the position reached.
    _currentIndex = qBound(0, _currentIndex, int(questions.size()) - 1);
    // Everything the question view depends on is gathered in one value, so it can be compared with
    // the view already shown.
    HistoryQuestionView::Shown shown;
    shown.question = questions.at(_currentIndex);
    shown.attempt = attemptFor(shown.question, provider.historyAttempts());
    shown.index = _currentIndex;
    shown.questionCount = int(questions.size());
    // historySubmission is non-null here, because ownSubmission was checked above.
    shown.score = provider.historySubmission()->submissionScore;
    // Unrelated notifications leave the question, its scroll position and its video alone.
    if (HistoryQuestionView* view = questionView(); view && view->shown() == shown) {
        return;
    }
    QPointer<CbtHistoryView> self(this);
    showBody(new HistoryQuestionView(
                 shown,
                 [self](int index) {
                     if (self) {
                         self->_navigateToQuestion(index);
                     }
                 },
                 this),
             Body::Question);
    // The drawer is rebuilt with each new question view, so its boxes follow the current questions
    // and attempts.
    buildDrawer();
}

void CbtHistoryView::showBody(QWidget* body, Body kind) {
    if (m_content) {
        // Deleted later: the tap that led here may come from inside it.
        m_content->hide();
        // Taking the old body off this widget also takes it out of the layout, so the new body is
        // the only one shown.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // The drawer belongs only to a question body; its box list is emptied with it so no stale
    // pointers are handed out.
    if (kind != Body::Question && m_drawer) {
        m_drawer->hide();
        m_drawer->deleteLater();
        m_drawerBoxes.clear();
    }
    m_content = body;
    m_body = kind;
    // The layout is the column made in the constructor, so the body always sits under the app bar.
    layout()->addWidget(body);
    body->show();
}

void CbtHistoryView::buildDrawer() {
    // The open state is read before the old drawer goes, so a rebuild while it is open opens the
    // new one.
    const bool wasOpen = m_drawer && m_drawer->isOpen();
    if (m_drawer) {
        m_drawer->hide();
        m_drawer->deleteLater();
    }
    m_drawerBoxes.clear();
    // The drawer's content has no parent here; it is handed to the SideDrawer below.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(20);
    auto* grid = new QWidget(body);
    auto* wrap = new WrapLayout(12, grid);
    const QList<ExamQuestionModel>& questions = m_provider->historyQuestions();
    QPointer<CbtHistoryView> self(this);
    for (int i = 0; i < questions.size(); ++i) {
        const ExamAttemptModel attempt = attemptFor(questions.at(i), m_provider->historyAttempts());
        auto* box = new HistoryQuestionNumber(
            i, attempt.isCorrect, attempt.attemptStatus != kUnanswered,
            [self, i] {
                if (!self) {
                    return;
                }
                self->_navigateToQuestion(i);
                // Navigating may rebuild this page's body and drawer, so the pointer is checked
                // again. After a rebuild m_drawer is the new drawer, already opened because the
                // old one was open, and this call closes it. Tapping the question already shown
                // leaves the old drawer and closes that one.
                if (self && self->m_drawer) {
                    self->m_drawer->close();
                }
            },
            grid);
        wrap->addWidget(box);
        m_drawerBoxes.append(box);
    }
    column->addWidget(grid);
    column->addWidget(historyGridLegend(body));
    column->addStretch(1);
    m_drawer = new SideDrawer(kDrawerTitle, body, this);
    if (wasOpen) {
        m_drawer->open();
    }
}

void CbtHistoryView::openDrawer() {
    if (m_drawer) {
        m_drawer->open();
    }
}

ProgressSpinner* CbtHistoryView::spinner() const {
    // The spinner is a child of the holder widget rather than the body itself, so it is searched
    // for.
    return m_body == Body::Spinner && m_content ? m_content->findChild<ProgressSpinner*>()
                                                : nullptr;
}

QLabel* CbtHistoryView::emptyText() const {
    return m_body == Body::Empty ? qobject_cast<QLabel*>(m_content.data()) : nullptr;
}

HistoryQuestionView* CbtHistoryView::questionView() const {
    return m_body == Body::Question ? qobject_cast<HistoryQuestionView*>(m_content.data())
                                    : nullptr;
}

RetryMessageView* CbtHistoryView::failureView() const {
    return m_body == Body::Failed ? qobject_cast<RetryMessageView*>(m_content.data()) : nullptr;
}

} // namespace velora
