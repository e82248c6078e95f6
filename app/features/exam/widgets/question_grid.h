#pragma once

#include <QList>
#include <QWidget>
#include <functional>

namespace velora {

class ExamProvider;
class QuestionNumberWidget;

// The wrapping grid of the exam page: one box per question of the exam state object, a tap
// giving the question's position.
class QuestionGrid : public QWidget {
    Q_OBJECT
public:
    QuestionGrid(ExamProvider& provider, bool highlightCurrent, std::function<void(int)> onTap,
                 QWidget* parent = nullptr);

    QList<QuestionNumberWidget*> boxes() const { return m_boxes; }

private:
    QList<QuestionNumberWidget*> m_boxes;
};

} // namespace velora
