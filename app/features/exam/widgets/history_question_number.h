#pragma once

#include "features/exam/widgets/number_box.h"

namespace velora {

// One box of the review's question grid: green or red by the answer's correctness when the
// question was answered, light grey when not.
class HistoryQuestionNumber : public NumberBox {
    Q_OBJECT
public:
    static inline const QColor kCorrect = QColor(0xFF22B146);
    static inline const QColor kWrong = QColor(0xFFDC3545);
    static inline const QColor kUnanswered = QColor(0xFFEEEEEC);

    HistoryQuestionNumber(int index, bool isCorrect, bool isAnswered, std::function<void()> onTap,
                          QWidget* parent = nullptr);

    QColor fillColor() const override;
    QColor numberColor() const override;

private:
    bool m_isCorrect = false;
    bool m_isAnswered = false;
};

} // namespace velora
