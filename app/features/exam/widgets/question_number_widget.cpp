/*
 * Builds a number box whose colours are worked out on each paint from the provider's current
 * question, doubt marks and answers. Any `changed` signal from the provider triggers a repaint.
 */
#include "features/exam/widgets/question_number_widget.h"

#include "presentation/providers/exam_provider.h"
#include "presentation/themes/app_theme.h"

namespace velora {

QuestionNumberWidget::QuestionNumberWidget(int index, const QString& questionId,
                                           ExamProvider& provider, std::function<void()> onTap,
                                           bool highlightCurrent, QWidget* parent)
    : NumberBox(index, std::move(onTap), parent)
    , m_questionId(questionId)
    , m_provider(&provider)
    , m_highlightCurrent(highlightCurrent) {
    // Every provider change repaints the box, even when this question is not affected.
    connect(&provider, &ExamProvider::changed, this, qOverload<>(&QWidget::update));
}

QuestionNumberWidget::State QuestionNumberWidget::state() const {
    // The guarded pointer becomes null once the provider is destroyed, and the box then paints as
    // plain.
    if (!m_provider) {
        return State::Plain;
    }
    // The checks run in priority order: current beats doubtful, and doubtful beats answered. A
    // doubtful answered question therefore shows as doubtful.
    if (m_highlightCurrent && m_provider->currentQuestionIndex() == index()) {
        return State::Current;
    }
    if (m_provider->isDoubtful(m_questionId)) {
        return State::Doubtful;
    }
    const auto answer = m_provider->answers().constFind(m_questionId);
    // An answer entry with an empty selected option counts as unanswered.
    if (answer != m_provider->answers().constEnd() && !answer->selectedOption.isEmpty()) {
        return State::Answered;
    }
    return State::Plain;
}

QColor QuestionNumberWidget::fillColor() const {
    switch (state()) {
    case State::Current:
        return kCurrent;
    case State::Doubtful:
        return kDoubtful;
    case State::Answered:
        return kAnswered;
    case State::Plain:
        break;
    }
    // Plain boxes use the theme's card colour.
    return AppTheme::current().cardColor;
}

QColor QuestionNumberWidget::numberColor() const {
    switch (state()) {
    case State::Doubtful:
    case State::Answered:
        return Qt::white;
    case State::Current:
    case State::Plain:
        break;
    }
    // The current box keeps the dark body text colour on its light blue fill.
    return AppTheme::current().bodyLarge.color;
}

} // namespace velora
