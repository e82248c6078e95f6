/*
 * Lays out one question number box per question of the provider, in a wrapping layout. Each box
 * reads its own state from the provider. A tap reports the question's zero-based position.
 */
#include "features/exam/widgets/question_grid.h"

#include "features/exam/widgets/question_number_widget.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/widgets/wrap_layout.h"

namespace velora {

QuestionGrid::QuestionGrid(ExamProvider& provider, bool highlightCurrent,
                           std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new WrapLayout(12, this);
    // The boxes are made once from the question list as it is now; a later change to the list does
    // not add or remove boxes.
    const QList<ExamQuestionModel>& questions = provider.questions();
    for (int i = 0; i < questions.size(); ++i) {
        auto* box = new QuestionNumberWidget(
            i, questions.at(i).examQuestionId, provider,
            [onTap, i] {
                if (onTap) {
                    onTap(i);
                }
            },
            highlightCurrent, this);
        layout->addWidget(box);
        m_boxes.append(box);
    }
}

} // namespace velora
