#pragma once

#include <QEasingCurve>
#include <QWidget>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace velora {

class CompletionBadge;

// The page of a finished try, shown by the exam page in its own place: a badge that springs in,
// congratulating texts that fade in, and one button that reloads the exam lists and leaves the
// exam page.
class GamificationView : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kGround = QColor(0xFF4A6FDD);
    static inline const QString kTitle = QStringLiteral("Latihan Selesai🥳");
    static inline const QString kSubtitle =
        QStringLiteral("Kamu telah berhasil menyelesaikan Latihan ini");
    static inline const QString kMessage =
        QStringLiteral("Jangan pernah berhenti untuk terus belajar agar kamu dapat mengasah "
                       "kemampuan dan pengetahuanmu");
    // Said when the try was submitted at its time-out without some of the student's answers.
    static inline const QString kUnreceivedText =
        QStringLiteral("Jawaban soal %1 tidak diterima layanan sebelum waktu habis dan tidak "
                       "ikut dinilai.");
    static constexpr int kDurationMs = 1500;

    explicit GamificationView(QWidget* parent = nullptr);
    ~GamificationView() override;

    // The animation's clock, once from 0 to 1 in 1500 ms.
    QVariantAnimation* controller() const { return _controller; }
    double badgeScale() const;
    double textOpacity() const;
    double buttonOpacity() const;
    CompletionBadge* badge() const { return m_badge; }
    QAbstractButton* nextButton() const { return m_next; }
    // Names the answers (by question number) the service never received; none hides it.
    void setUnreceivedAnswers(const QList<int>& questionNumbers);
    // Null until answers were named.
    QLabel* unreceivedLabel() const { return m_unreceived; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onNext();
    void applyClock();
    double clock() const;

    QVariantAnimation* _controller = nullptr;
    QEasingCurve _badgeScaleAnimation;
    QEasingCurve m_easeIn;
    CompletionBadge* m_badge = nullptr;
    QWidget* m_heading = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_unreceived = nullptr;
    QAbstractButton* m_next = nullptr;
    QGraphicsOpacityEffect* m_headingFade = nullptr;
    QGraphicsOpacityEffect* m_messageFade = nullptr;
    QGraphicsOpacityEffect* m_buttonFade = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace velora
