#pragma once

#include "data/models/exam_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velora {

class CbtQuestionListView;
class CbtQuestionView;
class ExamProvider;
class GamificationView;
class ProgressSpinner;

// The timed exam page of "/exam/cbt" ({"exam": ExamModel}): starts or continues a try of the
// exam after its first frame, counts the remaining time down once a second and shows, from the
// exam state object, the completion page, a spinner, the question list or the current question.
class CbtView : public QWidget {
    Q_OBJECT
public:
    explicit CbtView(QWidget* parent = nullptr);
    ~CbtView() override;

    // Hours (at least two digits), minutes and seconds, "01:02:05".
    static QString _formatTime(int seconds);

    int secondsLeft() const { return m_secondsLeft; }
    bool isShowingSummary() const { return m_showSummary; }
    bool isCountingDown() const { return m_countdown.isActive(); }

    // What the page shows now; null when it shows something else.
    CbtQuestionView* questionView() const;
    CbtQuestionListView* questionListView() const;
    GamificationView* completionView() const;
    ProgressSpinner* spinner() const;

private:
    enum class Shown { Nothing, Spinner, Question, Summary, Completion };

    void _onFirstFrame();
    QCoro::Task<void> _start(ExamModel exam);
    void _tick();
    void _showSummary(bool show);
    void _close();
    bool isMounted() const;
    // Rebuilds after the current event, so a control may notify from its own handler.
    void scheduleRender();
    void render();
    void replaceContent(QWidget* content, Shown shown);

    QPointer<ExamProvider> m_provider;
    bool m_showSummary = false;
    int m_secondsLeft = 0;
    // One step per second, each started when the previous one has ended.
    QTimer m_countdown;
    bool m_renderPending = false;
    Shown m_shown = Shown::Nothing;
    QPointer<QWidget> m_content;
};

} // namespace velora
