#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace velora {

// One option of the review: the option's plain text between a mark and a label that tell
// whether the student chose it and whether it is the correct answer.
class HistoryOptionCard : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kGreen = QColor(0xFF22B146);
    static inline const QColor kRed = QColor(0xFFDC3545);
    static inline const QString kChosenCorrectText = QStringLiteral("Jawaban Anda Benar");
    static inline const QString kChosenWrongText = QStringLiteral("Jawaban Anda");
    static inline const QString kCorrectText = QStringLiteral("Jawaban Benar");

    enum class Mark { None, FilledCheck, Cross, OutlinedCheck };

    HistoryOptionCard(const QString& text, bool chosen, bool correct, QWidget* parent = nullptr);

    QString text() const;
    bool isChosen() const { return m_chosen; }
    bool isCorrect() const { return m_correct; }
    // "" when the option is neither chosen nor correct.
    QString resultText() const;
    QColor resultColor() const;
    QColor fillColor() const;
    // Invalid when the card has no border.
    QColor borderColor() const;
    Mark mark() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_chosen = false;
    bool m_correct = false;
    QLabel* m_text = nullptr;
    QLabel* m_result = nullptr;
};

} // namespace velora
