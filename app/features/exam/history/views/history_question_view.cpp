/*
 * Builds the review of one question once from a Shown value and never changes it; showing another
 * question means building a new view. A scroll column holds the header pills, the justified
 * question text, one card per option, the discussion heading and card, and an optional video. The
 * step bar sits under the scroll column, outside it, and its buttons ask the navigate callback for
 * the neighbouring position.
 */
#include "features/exam/history/views/history_question_view.h"

#include "features/exam/history/widgets/discussion_card.h"
#include "features/exam/history/widgets/history_option_card.h"
#include "features/exam/widgets/exam_scroll_column.h"
#include "features/exam/widgets/pill_widget.h"
#include "features/exam/widgets/question_header.h"
#include "features/exam/widgets/step_bar.h"
#include "features/exam/widgets/step_button.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/html/html_shown_text.h"
#include "presentation/widgets/justified_text_view.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/video_player_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velora {

HistoryQuestionView::HistoryQuestionView(const Shown& shown, std::function<void(int)> navigate,
                                         QWidget* parent)
    : QWidget(parent)
    , m_shown(shown)
    , m_navigate(std::move(navigate)) {
    const ExamQuestionModel& question = m_shown.question;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // The 50 and 20 px margins and 16 px spacing apply to every item of the scrolled column.
    auto* scroll = new ExamScrollColumn(QMargins(50, 20, 50, 20), 16, this);
    QWidget* content = scroll->content();
    QVBoxLayout* column = scroll->column();
    column->addWidget(buildHeader(content));

    m_questionText = new JustifiedTextView(
        HtmlShownText::of(question.questionText),
        [](const AppTheme& theme) {
            return theme.titleMedium.withSize(22).withWeight(QFont::Normal);
        },
        content);
    column->addWidget(m_questionText);

    // Options carry the codes of their fields, as the exam page sends them. The student reads
    // the visible text (an entity shows its character), never the comparison key of _stripHtml.
    auto* options = new QVBoxLayout;
    options->setSpacing(8);
    // A card is marked chosen when the attempt's selected code equals the option's code, and
    // correct when the question's correct code does. With "B" selected and "C" correct, B shows as
    // a wrong choice, C as the correct answer and the rest plain; a blank attempt marks nothing as
    // chosen.
    for (const ExamQuestionOption& option : question.listedOptions()) {
        auto* card = new HistoryOptionCard(HtmlShownText::of(option.html),
                                           m_shown.attempt.selectedOption == option.code,
                                           question.correctOption == option.code, content);
        options->addWidget(card);
        m_options.append(card);
    }
    column->addLayout(options);

    column->addWidget(new ThemedLabel(
        QStringLiteral("Pembahasan:"), [](const AppTheme& theme) { return theme.titleMedium; },
        content));
    m_discussion = new DiscussionCard(question.questionDiscussion, content);
    column->addWidget(m_discussion);
    // The video player is made only for a present, non-empty media URL, otherwise videoPlayer
    // stays null.
    if (question.mediaUrl && !question.mediaUrl->isEmpty()) {
        m_video = new VideoPlayerWidget(*question.mediaUrl, content);
        column->addWidget(m_video);
    }
    // The stretch keeps the content at the top when it is shorter than the scroll area.
    column->addStretch(1);
    // The scroll column takes all spare height, so the step bar stays at the bottom of the page.
    page->addWidget(scroll, 1);
    page->addWidget(buildBottomBar());
}

QWidget* HistoryQuestionView::buildHeader(QWidget* parent) {
    // Positions start at 0, numbers shown start at 1: index 0 shows as question 1.
    auto* header = new QuestionHeader(m_shown.index + 1, QStringLiteral("Skor Akhir"),
                                      QString::number(m_shown.score), parent);
    m_numberPill = header->numberPill();
    m_scorePill = header->sidePill();
    return header;
}

QWidget* HistoryQuestionView::buildBottomBar() {
    auto* bar = new StepBar(this);
    QHBoxLayout* row = bar->row();
    const int index = m_shown.index;
    // The lambdas hold their own copy of the callback and of the index, not this view.
    const std::function<void(int)> navigate = m_navigate;
    std::function<void()> back;
    // On the first question the back button gets no action.
    if (index > 0) {
        back = [navigate, index] { navigate(index - 1); };
    }
    m_back = new StepButton(StepButton::Kind::Back, QStringLiteral("Kembali"), back, bar);
    // With five questions, index 4 is the last; its forward button gets no action, reads "Selesai"
    // and carries a check mark.
    const bool isLast = index == m_shown.questionCount - 1;
    std::function<void()> forward;
    if (!isLast) {
        forward = [navigate, index] { navigate(index + 1); };
    }
    m_forward =
        new StepButton(StepButton::Kind::Forward,
                       isLast ? QStringLiteral("Selesai") : QStringLiteral("Lanjut"), forward, bar);
    if (isLast) {
        m_forward->setMark(StepButton::Mark::Check);
    }
    row->addWidget(m_back);
    row->addStretch(1);
    row->addWidget(m_forward);
    return bar;
}

} // namespace velora
