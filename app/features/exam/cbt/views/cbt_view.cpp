#include "features/exam/cbt/views/cbt_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "features/exam/cbt/views/cbt_question_list_view.h"
#include "features/exam/cbt/views/cbt_question_view.h"
#include "features/exam/gamification/views/gamification_view.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/progress_spinner.h"

#include <QVBoxLayout>

namespace velora {

CbtView::CbtView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cbtView"));
    setAccessibleName(CbtQuestionView::kTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_countdown.setSingleShot(true);
    m_countdown.setInterval(1000);
    connect(&m_countdown, &QTimer::timeout, this, &CbtView::_tick);
    QTimer::singleShot(0, this, &CbtView::_onFirstFrame);
}

CbtView::~CbtView() = default;

QString CbtView::_formatTime(int seconds) {
    const int total = qMax(0, seconds);
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar('0')); };
    return two(total / 3600) + QLatin1Char(':') + two(total % 3600 / 60) + QLatin1Char(':') +
           two(total % 60);
}

bool CbtView::isMounted() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

void CbtView::_onFirstFrame() {
    if (!AppScope::of(this)) {
        return;
    }
    m_provider = &AppScope::read<ExamProvider>(this);
    connect(m_provider, &ExamProvider::changed, this, &CbtView::scheduleRender);
    scheduleRender();
    const RouteSettings* settings = Navigator::settingsOf(this);
    const auto* arguments =
        settings ? AppRoutes::argumentAs<AppRoutes::ArgumentMap>(settings->argument) : nullptr;
    if (!arguments) {
        return;
    }
    const auto found = arguments->find(QStringLiteral("exam"));
    const ExamModel* exam =
        found != arguments->end() ? AppRoutes::argumentAs<ExamModel>(found.value()) : nullptr;
    if (exam) {
        fireAndForget(_start(*exam));
    }
}

QCoro::Task<void> CbtView::_start(ExamModel exam) {
    QPointer<CbtView> self(this);
    QPointer<ExamProvider> provider = m_provider;
    co_await provider->startOrResumeExam(exam);
    if (!self || !provider || !isMounted()) {
        co_return;
    }
    if (provider->errorMessage()) {
        showSnackBar(this, *provider->errorMessage());
        _close();
        co_return;
    }
    if (provider->isFinished()) {
        co_return; // an expired try: the completion page shows and nothing more starts
    }
    m_secondsLeft = provider->remainingSeconds();
    scheduleRender();
    m_countdown.start();
    fireAndForget(provider->fetchAllExams());
}

void CbtView::_tick() {
    if (!isMounted()) {
        return;
    }
    if (m_secondsLeft < 1) {
        // The answer on screen is not sent first; a finish already under way is not repeated.
        if (m_provider && !m_provider->isFinished()) {
            m_provider->finishExam();
        }
        return;
    }
    --m_secondsLeft;
    if (CbtQuestionView* view = questionView()) {
        view->setTimeText(_formatTime(m_secondsLeft));
    }
    m_countdown.start();
}

void CbtView::_showSummary(bool show) {
    m_showSummary = show;
    scheduleRender();
}

void CbtView::_close() {
    Navigator* navigator = Navigator::of(this);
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
        return;
    }
    ExamProvider& provider = *m_provider;
    Shown wanted = Shown::Question;
    if (provider.isFinished()) {
        wanted = Shown::Completion;
    } else if (provider.isLoading() || provider.questions().isEmpty()) {
        wanted = Shown::Spinner;
    } else if (m_showSummary) {
        wanted = Shown::Summary;
    }

    if (wanted == m_shown && m_content) {
        CbtQuestionView* view = questionView();
        if (!view) {
            return; // the spinner, the list and the completion page follow the state themselves
        }
        if (view->questionIndex() == provider.currentQuestionIndex()) {
            view->refresh();
            view->setTimeText(_formatTime(m_secondsLeft));
            return;
        }
    }

    switch (wanted) {
    case Shown::Completion:
        replaceContent(new GamificationView(this), wanted);
        break;
    case Shown::Spinner: {
        auto* holder = new QWidget(this);
        auto* box = new QVBoxLayout(holder);
        box->addWidget(new ProgressSpinner(holder), 0, Qt::AlignCenter);
        replaceContent(holder, wanted);
        break;
    }
    case Shown::Summary:
        replaceContent(new CbtQuestionListView(
                           provider, [this] { _showSummary(false); }, this),
                       wanted);
        break;
    case Shown::Question:
        replaceContent(
            new CbtQuestionView(
                provider, _formatTime(m_secondsLeft), [this] { _showSummary(true); }, this),
            wanted);
        break;
    case Shown::Nothing:
        break;
    }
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

ProgressSpinner* CbtView::spinner() const {
    return m_shown == Shown::Spinner && m_content ? m_content->findChild<ProgressSpinner*>()
                                                  : nullptr;
}

} // namespace velora
