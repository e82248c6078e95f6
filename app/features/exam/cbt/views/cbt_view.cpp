/*
 * Hosts one exam try and swaps its content to match the ExamProvider's phase: a status page, with
 * a retry where one applies, while idle, preparing, finishing or failed; the question view or
 * question list while answering; and the completion view once the try is finished. The provider,
 * route arguments and navigator are read on the first event-loop pass, and provider changes are
 * gathered into one deferred render per pass. While answering, the view holds the provider's clock
 * ticks so it can update the countdown, finish the try at zero and retry a failed finish. Leaving
 * first delivers pending answers, unless time is up or an earlier delivery failed.
 */
#include "features/exam/cbt/views/cbt_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "features/exam/cbt/views/cbt_question_list_view.h"
#include "features/exam/cbt/views/cbt_question_view.h"
#include "features/exam/cbt/views/finish_failure_notice.h"
#include "features/exam/gamification/views/gamification_view.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/retry_message_view.h"

#include <QTimer>
#include <QVBoxLayout>

namespace velora {

using TryPhase = ExamProvider::TryPhase;

CbtView::CbtView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cbtView"));
    setAccessibleName(CbtQuestionView::kTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Deferred until the event loop runs, so that _onFirstFrame looks up the scope, navigator and
    // route settings after construction has returned and the view has been placed.
    QTimer::singleShot(0, this, &CbtView::_onFirstFrame);
}

CbtView::~CbtView() {
    // Gives back the clock hold if one is still held, so a destroyed page does not keep the clock
    // held.
    releaseTicks();
}

QString CbtView::_formatTime(int seconds) {
    // Negative counts show as zero. For example, 3725 seconds gives 3725/3600 = 1, 125/60 = 2 and
    // 3725%60 = 5, which reads as 01:02:05; the hours are padded to at least two digits but not
    // capped.
    const int total = qMax(0, seconds);
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return two(total / 3600) + QLatin1Char(':') + two(total % 3600 / 60) + QLatin1Char(':') +
           two(total % 60);
}

bool CbtView::isMounted() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

void CbtView::_onFirstFrame() {
    // Without an app scope there is no provider, and no render is scheduled, so the page stays
    // empty.
    if (!AppScope::of(this)) {
        return;
    }
    m_provider = &AppScope::read<ExamProvider>(this);
    connect(m_provider, &ExamProvider::changed, this, &CbtView::scheduleRender);
    connect(m_provider, &ExamProvider::finishFailed, this, &CbtView::_onFinishFailed);
    if (Navigator* navigator = Navigator::of(this)) {
        connect(navigator, &Navigator::stackChanged, this, &CbtView::_onStackChanged);
    }
    const RouteSettings* settings = Navigator::settingsOf(this);
    // A missing settings object, argument map or "exam" entry leaves exam null; the try is then
    // not started, and render shows whatever the provider's phase calls for.
    const auto* arguments =
        settings ? AppRoutes::argumentAs<AppRoutes::ArgumentMap>(settings->argument) : nullptr;
    const ExamModel* exam = nullptr;
    if (arguments) {
        const auto found = arguments->find(QStringLiteral("exam"));
        exam =
            found != arguments->end() ? AppRoutes::argumentAs<ExamModel>(found.value()) : nullptr;
    }
    if (exam) {
        m_exam = *exam;
        fireAndForget(_start(*exam));
    }
    scheduleRender();
}

QCoro::Task<void> CbtView::_start(ExamModel exam) {
    // Guards for after the await, because the page or the provider may be gone by then.
    QPointer<CbtView> self(this);
    QPointer<ExamProvider> provider = m_provider;
    m_timeUp = false;
    m_showSummary = false;
    m_leaveFailed = false;
    co_await provider->startOrResumeExam(exam);
    if (!self || !provider || !isMounted()) {
        co_return;
    }
    scheduleRender();
    if (provider->tryPhase() != TryPhase::Answering) {
        co_return; // a failed start shows its text and a retry; a finished try its page
    }
    m_secondsLeft = provider->remainingSeconds();
    // A try that ran out before it was opened and could not be closed yet.
    m_timeUp = m_secondsLeft < 1;
    holdTicks();
    fireAndForget(provider->fetchAllExams());
}

void CbtView::holdTicks() {
    // Holds at most once; m_ticksHeld pairs each holdTicks with a single releaseTicks.
    if (m_ticksHeld || !m_provider) {
        return;
    }
    m_clock = &m_provider->clock();
    connect(m_clock, &ExamClock::ticked, this, &CbtView::_tick);
    m_clock->holdTicks();
    m_ticksHeld = true;
}

void CbtView::releaseTicks() {
    if (!m_ticksHeld) {
        return;
    }
    // Cleared first, so a later call, e.g. from the destructor after render has already released,
    // does nothing.
    m_ticksHeld = false;
    if (m_clock) {
        disconnect(m_clock, &ExamClock::ticked, this, &CbtView::_tick);
        m_clock->releaseTicks();
    }
}

void CbtView::_tick() {
    // A page that is off the stack, or a try that is finished, stops listening and gives back its
    // hold.
    if (!isMounted() || !m_provider || m_provider->tryPhase() == TryPhase::Finished) {
        releaseTicks();
        return;
    }
    ExamProvider& provider = *m_provider;
    if (!m_timeUp) {
        // The service's end minus now: a late beat never shows more time than is left.
        m_secondsLeft = provider.remainingSeconds();
        if (CbtQuestionView* view = questionView()) {
            view->setTimeText(_formatTime(m_secondsLeft));
        }
        if (m_secondsLeft < 1) {
            // m_timeUp switches later ticks to the retry branch, and render to the time-up status,
            // before the finish is asked for.
            m_timeUp = true;
            m_ticksSinceFailure = 0;
            scheduleRender();
            provider.finishExam();
        }
        return;
    }
    // Time is up and the finish failed: try again every few beats until the service takes it.
    if (provider.tryPhase() == TryPhase::Answering && ++m_ticksSinceFailure >= kFinishRetryTicks) {
        m_ticksSinceFailure = 0;
        provider.finishExam();
    }
}

void CbtView::_onFinishFailed(const QString& text) {
    if (!isMounted()) {
        return;
    }
    // A failure restarts the retry count, so the next automatic try waits the full number of
    // beats.
    m_ticksSinceFailure = 0;
    showSnackBar(this, text, kFailureRed);
}

void CbtView::_onStackChanged() {
    Navigator* navigator = Navigator::of(this);
    // Acts only once, and only when the page has just left the stack.
    if (m_leftStack || !navigator || !m_provider || isMounted()) {
        return;
    }
    // Off the stack the page hears nothing more; a finish still running reports to the window.
    m_leftStack = true;
    FinishFailureNotice::follow(*m_provider, *navigator);
}

void CbtView::_showSummary(bool show) {
    m_showSummary = show;
    scheduleRender();
}

QCoro::Task<void> CbtView::_leave() {
    // A second tap while delivery is still running is ignored.
    if (m_leaving) {
        co_return;
    }
    QPointer<CbtView> self(this);
    QPointer<ExamProvider> provider = m_provider;
    // The page closes at once when there is no delivery to try: there is no provider, the try is
    // not in Answering, time is up, or a delivery has already failed. A tap after the failure
    // message therefore leaves anyway.
    if (!provider || provider->tryPhase() != TryPhase::Answering || m_timeUp || m_leaveFailed) {
        _close();
        co_return;
    }
    m_leaving = true;
    // The answer on screen and every one still on its way reach the service before the page
    // goes, so a later visit continues with all of them.
    const bool delivered = co_await provider->deliverAnswers();
    if (!self) {
        co_return;
    }
    m_leaving = false;
    if (delivered) {
        _close();
        co_return;
    }
    // The next tap on close skips delivery and leaves.
    m_leaveFailed = true;
    showSnackBar(this, ExamProvider::kAnswersNotSentText + kLeaveAnywayText, kFailureRed);
}

void CbtView::_close() {
    Navigator* navigator = Navigator::of(this);
    // Pops only when this page is on top, so a close never pops a page pushed above it.
    if (navigator && navigator->topEntry() == this) {
        navigator->pop();
    }
}

void CbtView::scheduleRender() {
    if (m_renderPending) {
        return;
    }
    m_renderPending = true;
    QTimer::singleShot(0, this, [this] {
        m_renderPending = false;
        render();
    });
}

void CbtView::render() {
    if (!m_provider) {
        showStatus(QStringLiteral("idle"), QString(), true, {});
        return;
    }
    ExamProvider& provider = *m_provider;
    QPointer<ExamProvider> guard = m_provider;
    switch (provider.tryPhase()) {
    case TryPhase::Finished:
        releaseTicks();
        if (m_shown != Shown::Completion || !m_content) {
            auto* completion = new GamificationView(this);
            // A try submitted without some answers never reads as if all of them counted.
            completion->setUnreceivedAnswers(provider.unreceivedQuestionNumbers());
            replaceContent(completion, Shown::Completion);
        }
        return;
    case TryPhase::Idle:
    case TryPhase::Preparing:
        showStatus(QStringLiteral("preparing"), QString(), true, {});
        return;
    case TryPhase::Finishing:
        showStatus(QStringLiteral("finishing"), kFinishingText, true, {});
        return;
    case TryPhase::StartFailed: {
        const QString text = provider.tryErrorMessage().value_or(QString());
        std::function<void()> retry;
        // Retry is offered only when a route exam was stored; otherwise the status has no retry
        // action.
        if (m_exam) {
            retry = [this] {
                if (m_exam) {
                    fireAndForget(_start(*m_exam));
                }
            };
        }
        // The key includes the text, so a new error message rebuilds the status while the same
        // message leaves it alone.
        showStatus(QStringLiteral("start failed:") + text, text, false, retry);
        return;
    }
    case TryPhase::Answering:
        break;
    }
    // Time up shows the provider's error if there is one, or else the time-up text, with a retry
    // that asks to finish again.
    if (m_timeUp) {
        const QString text = provider.tryErrorMessage().value_or(kTimeUpText);
        showStatus(QStringLiteral("time up:") + text, text, false, [guard] {
            if (guard) {
                guard->finishExam();
            }
        });
        return;
    }
    if (provider.questions().isEmpty()) {
        showStatus(QStringLiteral("no questions"), ExamProvider::kNoQuestionsText, false, {});
        return;
    }
    const Shown wanted = m_showSummary ? Shown::Summary : Shown::Question;
    // The same kind of page is already shown: the list updates itself, and a question view at the
    // right index is only refreshed, which keeps its scroll position and state. A different index
    // falls through to a new view.
    if (wanted == m_shown && m_content) {
        CbtQuestionView* view = questionView();
        if (!view) {
            return; // the list follows the state itself
        }
        if (view->questionIndex() == provider.currentQuestionIndex()) {
            view->refresh();
            view->setTimeText(_formatTime(m_secondsLeft));
            return;
        }
    }
    if (wanted == Shown::Summary) {
        replaceContent(new CbtQuestionListView(
                           provider, [this] { _showSummary(false); }, this),
                       wanted);
        return;
    }
    auto* view = new CbtQuestionView(
        provider, _formatTime(m_secondsLeft), [this] { _showSummary(true); }, this);
    // Close is taken over so that leaving goes through _leave, which delivers the answers first.
    view->appBar()->setLeadingClosesPage(false);
    connect(view->appBar(), &PatternAppBar::leadingPressed, this,
            [this] { fireAndForget(_leave()); });
    replaceContent(view, wanted);
}

void CbtView::showStatus(const QString& key, const QString& text, bool busy,
                         std::function<void()> onRetry) {
    // The same status key is already shown, so the widget is kept and a busy spinner or retry is
    // not rebuilt on every render.
    if (m_shown == Shown::Status && m_content && m_statusKey == key) {
        return;
    }
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Whatever the try does, the title bar and its way out stay.
    column->addWidget(
        new PatternAppBar(CbtQuestionView::kTitle, PatternAppBar::Leading::Close, holder));
    column->addWidget(new RetryMessageView(text, std::move(onRetry), busy, holder), 1);
    replaceContent(holder, Shown::Status);
    m_statusKey = key;
}

void CbtView::replaceContent(QWidget* content, Shown shown) {
    if (m_content) {
        // Deleted later: the tap that led here may come from inside it.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = content;
    m_shown = shown;
    m_statusKey.clear();
    layout()->addWidget(content);
    content->show();
}

CbtQuestionView* CbtView::questionView() const {
    return m_shown == Shown::Question ? qobject_cast<CbtQuestionView*>(m_content.data()) : nullptr;
}

CbtQuestionListView* CbtView::questionListView() const {
    return m_shown == Shown::Summary ? qobject_cast<CbtQuestionListView*>(m_content.data())
                                     : nullptr;
}

GamificationView* CbtView::completionView() const {
    return m_shown == Shown::Completion ? qobject_cast<GamificationView*>(m_content.data())
                                        : nullptr;
}

RetryMessageView* CbtView::statusView() const {
    return m_shown == Shown::Status && m_content ? m_content->findChild<RetryMessageView*>()
                                                 : nullptr;
}

PatternAppBar* CbtView::statusAppBar() const {
    return m_shown == Shown::Status && m_content ? m_content->findChild<PatternAppBar*>() : nullptr;
}

// Found by recursive child search in the status holder, so it is null unless some child of that
// holder is a ProgressSpinner.
ProgressSpinner* CbtView::spinner() const {
    return m_shown == Shown::Status && m_content ? m_content->findChild<ProgressSpinner*>()
                                                 : nullptr;
}

} // namespace velora
