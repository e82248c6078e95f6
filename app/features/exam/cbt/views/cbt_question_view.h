#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QSpacerItem;
class QToolButton;

namespace velora {

class DoubtToggle;
class ExamProvider;
class HtmlTextView;
class OptionCard;
class PatternAppBar;
class PillWidget;
class QuestionGrid;
class SideDrawer;
class StepButton;

// The exam page's view of the question at the exam state object's current position: the
// "Try Out" title bar with the question drawer, the number and time pills, the exam's name,
// the question, its lettered options and the bottom bar (back, doubt mark, forward).
class CbtQuestionView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Try Out");
    static inline const QString kDrawerTitle = QStringLiteral("Daftar Soal");

    CbtQuestionView(ExamProvider& provider, const QString& timeText,
                    std::function<void()> onShowSummary, QWidget* parent = nullptr);

    int questionIndex() const { return m_index; }
    // Shows the selection and the doubt mark the state object holds now.
    void refresh();
    void setTimeText(const QString& text);

    PatternAppBar* appBar() const { return m_appBar; }
    // The title bar's "Daftar Soal" button, which opens the drawer.
    QToolButton* drawerButton() const { return m_drawerButton; }
    PillWidget* numberPill() const { return m_numberPill; }
    PillWidget* timePill() const { return m_timePill; }
    HtmlTextView* questionText() const { return m_questionText; }
    QList<OptionCard*> optionCards() const { return m_options; }
    StepButton* backButton() const { return m_back; }
    StepButton* forwardButton() const { return m_forward; }
    DoubtToggle* doubtToggle() const { return m_doubt; }
    SideDrawer* drawer() const { return m_drawer; }
    QuestionGrid* drawerGrid() const { return m_drawerGrid; }
    QString examName() const { return m_examName; }
    // The gap between the bottom bar's controls.
    int bottomGap() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildBottomBar();
    void buildDrawer();
    void updateGaps();

    QPointer<ExamProvider> m_provider;
    std::function<void()> m_onShowSummary;
    int m_index = 0;
    QString m_questionId;
    QString m_examName;
    PatternAppBar* m_appBar = nullptr;
    QToolButton* m_drawerButton = nullptr;
    PillWidget* m_numberPill = nullptr;
    PillWidget* m_timePill = nullptr;
    HtmlTextView* m_questionText = nullptr;
    QList<OptionCard*> m_options;
    QList<QString> m_optionCodes;
    StepButton* m_back = nullptr;
    StepButton* m_forward = nullptr;
    DoubtToggle* m_doubt = nullptr;
    QSpacerItem* m_firstGap = nullptr;
    QSpacerItem* m_secondGap = nullptr;
    SideDrawer* m_drawer = nullptr;
    QuestionGrid* m_drawerGrid = nullptr;
};

} // namespace velora
