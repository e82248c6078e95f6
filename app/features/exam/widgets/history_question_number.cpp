/*
 * A question box for the review grid whose fill and number colours come only from the two flags
 * fixed at construction.
 */
#include "features/exam/widgets/history_question_number.h"

namespace velora {

HistoryQuestionNumber::HistoryQuestionNumber(int index, bool isCorrect, bool isAnswered,
                                             std::function<void()> onTap, QWidget* parent)
    : NumberBox(index, std::move(onTap), parent)
    , m_isCorrect(isCorrect)
    , m_isAnswered(isAnswered) {}

QColor HistoryQuestionNumber::fillColor() const {
    // An unanswered question is grey whatever `isCorrect` says.
    if (!m_isAnswered) {
        return kUnanswered;
    }
    return m_isCorrect ? kCorrect : kWrong;
}

QColor HistoryQuestionNumber::numberColor() const {
    // White numbers sit on the green or red fills, and black on the light grey.
    return m_isAnswered ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace velora
