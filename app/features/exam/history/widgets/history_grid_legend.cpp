/*
 * Builds the key for the review grid from the number boxes' three colours; only the unanswered
 * square gets a grey border.
 */
#include "features/exam/history/widgets/history_grid_legend.h"

#include "features/exam/widgets/color_legend.h"
#include "features/exam/widgets/history_question_number.h"

namespace velora {

ColorLegend* historyGridLegend(QWidget* parent) {
    return new ColorLegend(
        {{HistoryQuestionNumber::kCorrect, QStringLiteral("Jawaban benar"), false},
         {HistoryQuestionNumber::kWrong, QStringLiteral("Jawaban kurang tepat"), false},
         {HistoryQuestionNumber::kUnanswered, QStringLiteral("Belum dijawab"), true}},
        parent);
}

} // namespace velora
