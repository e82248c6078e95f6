#pragma once

#include "data/models/exam_attempt_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_submission_model.h"
#include "features/exam/widgets/side_drawer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace velora {

class RetryMessageView;

class ExamProvider;
class HistoryQuestionNumber;
class HistoryQuestionView;
class PatternAppBar;
class ProgressSpinner;

// The review page of "/exam/cbt/history": loads the submission's questions and attempts into
// the exam state object after its first frame and goes through them question by question, with
// a drawer of all question numbers coloured by the result.
class CbtHistoryView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Pembahasan");
    static inline const QString kDrawerTitle = QStringLiteral("Daftar Soal");
    static inline const QString kEmptyText =
        QStringLiteral("Tidak ada soal untuk ditampilkan dalam riwayat ini.");

    explicit CbtHistoryView(ExamSubmissionModel submission, QWidget* parent = nullptr);

    const ExamSubmissionModel& submission() const { return m_submission; }
    int currentIndex() const { return _currentIndex; }
    // Shows the question at `index` of the review's list; any other index is ignored.
    void _navigateToQuestion(int index);

    // The attempt of `attempts` for `question`, or an unanswered blank one.
    static ExamAttemptModel attemptFor(const ExamQuestionModel& question,
                                       const QList<ExamAttemptModel>& attempts);

    PatternAppBar* appBar() const { return m_appBar; }
    QToolButton* drawerButton() const { return m_drawerButton; }
    // What the page shows now; null when it shows something else.
    ProgressSpinner* spinner() const;
    QLabel* emptyText() const;
    // The failed load's text with its retry; null otherwise.
    RetryMessageView* failureView() const;
    HistoryQuestionView* questionView() const;
    // Null unless a question is shown.
    SideDrawer* drawer() const { return m_drawer; }
    QList<HistoryQuestionNumber*> drawerBoxes() const { return m_drawerBoxes; }

private:
    enum class Body { Nothing, Spinner, Empty, Failed, Question };

    void _onFirstFrame();
    void render();
    void showBody(QWidget* body, Body kind);
    void buildDrawer();
    void openDrawer();

    ExamSubmissionModel m_submission;
    int _currentIndex = 0;
    QPointer<ExamProvider> m_provider;
    PatternAppBar* m_appBar = nullptr;
    QToolButton* m_drawerButton = nullptr;
    Body m_body = Body::Nothing;
    QPointer<QWidget> m_content;
    QPointer<SideDrawer> m_drawer;
    QList<HistoryQuestionNumber*> m_drawerBoxes;
};

} // namespace velora
