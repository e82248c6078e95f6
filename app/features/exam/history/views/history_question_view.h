#pragma once

#include "data/models/exam_attempt_model.h"
#include "data/models/exam_question_model.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace velora {

class DiscussionCard;
class HistoryOptionCard;
class JustifiedTextView;
class PillWidget;
class StepButton;
class VideoPlayerWidget;

// The review of one question: the number and score pills, the question, its options marked by
// the student's attempt and the correct answer, the discussion and its video, and the bar that
// moves to the previous or the next question.
class HistoryQuestionView : public QWidget {
    Q_OBJECT
public:
    struct Shown {
        ExamQuestionModel question;
        ExamAttemptModel attempt;
        int index = 0;
        int questionCount = 0;
        qint64 score = 0;

        bool operator==(const Shown&) const = default;
    };

    // `navigate` is asked for the position of the question to show.
    HistoryQuestionView(const Shown& shown, std::function<void(int)> navigate,
                        QWidget* parent = nullptr);

    const Shown& shown() const { return m_shown; }
    PillWidget* numberPill() const { return m_numberPill; }
    PillWidget* scorePill() const { return m_scorePill; }
    JustifiedTextView* questionText() const { return m_questionText; }
    QList<HistoryOptionCard*> optionCards() const { return m_options; }
    DiscussionCard* discussion() const { return m_discussion; }
    // Null when the question has no video.
    VideoPlayerWidget* videoPlayer() const { return m_video; }
    StepButton* backButton() const { return m_back; }
    StepButton* forwardButton() const { return m_forward; }

private:
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildBottomBar();

    Shown m_shown;
    std::function<void(int)> m_navigate;
    PillWidget* m_numberPill = nullptr;
    PillWidget* m_scorePill = nullptr;
    JustifiedTextView* m_questionText = nullptr;
    QList<HistoryOptionCard*> m_options;
    DiscussionCard* m_discussion = nullptr;
    VideoPlayerWidget* m_video = nullptr;
    StepButton* m_back = nullptr;
    StepButton* m_forward = nullptr;
};

} // namespace velora
