#pragma once

#include "data/models/exam_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace velora {

class CbtQuestionListView;
class CbtQuestionView;
class ExamClock;
class ExamProvider;
class GamificationView;
class PatternAppBar;
class ProgressSpinner;
class RetryMessageView;

// The timed exam page of "/exam/cbt" ({"exam": ExamModel}): starts or continues a try of the
// exam after its first frame and follows the try's own phase (preparing, answering, finishing,
// finished), never the exam lists' loading flag. The clock shows the session's end minus now on
// every beat; at zero the finish runs once, and a finish that fails then is retried every few
// beats and by a button. The title bar with its close button is always there; a finish still
// running when the page is left says a failure on the window.
class CbtView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFinishingText =
        QStringLiteral("Menyimpan jawaban dan menyelesaikan latihan...");
    static inline const QString kTimeUpText = QStringLiteral("Waktu latihan telah habis.");
    static inline const QString kLeaveAnywayText =
        QStringLiteral(" Tekan tombol tutup sekali lagi untuk tetap keluar.");
    // A finish that failed after the time ran out is tried again after this many beats.
    static constexpr int kFinishRetryTicks = 5;
    static inline const QColor kFailureRed = QColor(0xFFF44336);

    explicit CbtView(QWidget* parent = nullptr);
    ~CbtView() override;

    // Hours (at least two digits), minutes and seconds, "01:02:05".
    static QString _formatTime(int seconds);

    int secondsLeft() const { return m_secondsLeft; }
    bool isShowingSummary() const { return m_showSummary; }
    bool isCountingDown() const { return m_ticksHeld; }
    bool isTimeUp() const { return m_timeUp; }

    // What the page shows now; null when it shows something else.
    CbtQuestionView* questionView() const;
    CbtQuestionListView* questionListView() const;
    GamificationView* completionView() const;
    // The page's message (preparing, finishing, a failure, no questions) under its title bar.
    RetryMessageView* statusView() const;
    PatternAppBar* statusAppBar() const;
    ProgressSpinner* spinner() const;

private:
    enum class Shown { Nothing, Status, Question, Summary, Completion };

    void _onFirstFrame();
    QCoro::Task<void> _start(ExamModel exam);
    void _tick();
    void _showSummary(bool show);
    // The close button of the questions: the answers go out first.
    QCoro::Task<void> _leave();
    void _close();
    void _onFinishFailed(const QString& text);
    void _onStackChanged();
    bool isMounted() const;
    void holdTicks();
    void releaseTicks();
    // Rebuilds after the current event, so a control may notify from its own handler.
    void scheduleRender();
    void render();
    void showStatus(const QString& key, const QString& text, bool busy,
                    std::function<void()> onRetry);
    void replaceContent(QWidget* content, Shown shown);

    QPointer<ExamProvider> m_provider;
    QPointer<ExamClock> m_clock;
    std::optional<ExamModel> m_exam;
    bool m_showSummary = false;
    int m_secondsLeft = 0;
    bool m_ticksHeld = false;
    bool m_timeUp = false;
    int m_ticksSinceFailure = 0;
    bool m_leaving = false;
    bool m_leaveFailed = false;
    bool m_leftStack = false;
    bool m_renderPending = false;
    Shown m_shown = Shown::Nothing;
    QString m_statusKey;
    QPointer<QWidget> m_content;
};

} // namespace velora
