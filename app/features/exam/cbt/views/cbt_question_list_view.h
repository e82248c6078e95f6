#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace velora {

class ExamProvider;
class PatternAppBar;
class PrimaryButton;
class QuestionGrid;
class SecondaryButton;

// The exam page's question list ("Daftar Soal"): every question's box coloured by its state,
// the key, and the finish ("Latihan Selesai", confirmed in a dialog) and back buttons.
class CbtQuestionListView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Daftar Soal");
    static inline const QString kFinishTitle = QStringLiteral("Latihan Selesai");
    static inline const QString kFinishMessage =
        QStringLiteral("Apakah Anda ingin mengakhiri latihan ini?");
    static inline const QString kFinishImage = QStringLiteral("assets/images/done.png");

    CbtQuestionListView(ExamProvider& provider, std::function<void()> onBack,
                        QWidget* parent = nullptr);

    PatternAppBar* appBar() const { return m_appBar; }
    QuestionGrid* grid() const { return m_grid; }
    PrimaryButton* finishButton() const { return m_finish; }
    SecondaryButton* backButton() const { return m_back; }

private:
    void confirmFinish();

    QPointer<ExamProvider> m_provider;
    std::function<void()> m_onBack;
    PatternAppBar* m_appBar = nullptr;
    QuestionGrid* m_grid = nullptr;
    PrimaryButton* m_finish = nullptr;
    SecondaryButton* m_back = nullptr;
};

} // namespace velora
