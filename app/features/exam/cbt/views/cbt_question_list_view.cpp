/*
 * Builds the exam's question list page: a title bar, a scrolling grid of every question with its
 * colour key, and a bottom bar with finish and back buttons. Choosing a grid box moves the exam
 * state to that question and then runs the back callback, so the caller returns to the question
 * view. Finishing asks first in a dialog; confirming it pops the dialog and then tells the state
 * object to finish the exam.
 */
#include "features/exam/cbt/views/cbt_question_list_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/navigator.h"
#include "features/exam/cbt/views/exam_grid_legend.h"
#include "features/exam/widgets/color_legend.h"
#include "features/exam/widgets/exam_scroll_column.h"
#include "features/exam/widgets/question_grid.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/alert_dialog_widget.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/secondary_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <limits>

namespace velora {

namespace {
// Width given to both bottom buttons; the row also gives each a stretch of 1, so they share it
// equally.
constexpr qreal kFillWidth = std::numeric_limits<qreal>::infinity();
} // namespace

CbtQuestionListView::CbtQuestionListView(ExamProvider& provider, std::function<void()> onBack,
                                         QWidget* parent)
    : QWidget(parent)
    , m_provider(&provider)
    , m_onBack(std::move(onBack)) {
    const auto back = [this] {
        if (m_onBack) {
            // The callback is copied before it runs, so it stays alive even if running it replaces
            // or destroys this view and with it m_onBack.
            const std::function<void()> run = m_onBack;
            run();
        }
    };
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Its back arrow returns to the question, within this page.
    m_appBar = new PatternAppBar(kTitle, PatternAppBar::Leading::Back, this);
    // The app bar must not pop the page itself; its press only runs back.
    m_appBar->setLeadingClosesPage(false);
    connect(m_appBar, &PatternAppBar::leadingPressed, this, back);
    page->addWidget(m_appBar);

    auto* scroll = new ExamScrollColumn(QMargins(20, 20, 20, 20), 24, this);
    QWidget* content = scroll->content();
    QVBoxLayout* column = scroll->column();
    m_grid = new QuestionGrid(
        provider, false,
        [this, back](int index) {
            if (m_provider) {
                m_provider->goToQuestion(index);
            }
            back();
        },
        content);
    column->addWidget(m_grid);
    column->addWidget(examGridLegend(content));
    column->addStretch(1);
    page->addWidget(scroll, 1);

    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    m_finish = new PrimaryButton(
        kFinishTitle, [this] { confirmFinish(); }, kFillWidth, 8, bar);
    m_back = new SecondaryButton(QStringLiteral("Kembali"), back, kFillWidth, {}, 8, bar);
    row->addWidget(m_finish, 1);
    row->addWidget(m_back, 1);
    page->addWidget(bar);
}

void CbtQuestionListView::confirmFinish() {
    // Without a navigator there is nowhere to show the dialog, so the tap does nothing.
    QPointer<Navigator> navigator = Navigator::of(this);
    if (!navigator) {
        return;
    }
    // Guarded copies, because the dialog may be confirmed after this view or the state object is
    // gone.
    QPointer<ExamProvider> provider = m_provider;
    auto* dialog = new AlertDialogWidget(
        [navigator, provider] {
            if (navigator) {
                navigator->pop();
            }
            if (provider) {
                provider->finishExam();
            }
        },
        kFinishImage, kFinishTitle, kFinishMessage, false, false);
    fireAndForget(navigator->showDialog(dialog, true));
}

} // namespace velora
