#pragma once

#include "features/exam/widgets/number_box.h"

#include <QPointer>
#include <QString>

namespace velora {

class ExamProvider;

// One box of the exam page's question grid, coloured by the question's state in the exam state
// object: current (when asked to mark it), doubtful, answered or neither.
class QuestionNumberWidget : public NumberBox {
    Q_OBJECT
public:
    static inline const QColor kCurrent = QColor(0xFF43AAFF);
    static inline const QColor kDoubtful = QColor(0xFFFF6E31);
    static inline const QColor kAnswered = QColor(0xFF4361AD);

    QuestionNumberWidget(int index, const QString& questionId, ExamProvider& provider,
                         std::function<void()> onTap, bool highlightCurrent,
                         QWidget* parent = nullptr);

    QString questionId() const { return m_questionId; }
    QColor fillColor() const override;
    QColor numberColor() const override;

private:
    enum class State { Current, Doubtful, Answered, Plain };
    State state() const;

    QString m_questionId;
    QPointer<ExamProvider> m_provider;
    bool m_highlightCurrent = false;
};

} // namespace velora
