#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace velora {

class PillWidget;

// The head of a question page: the "Soal No." pill on the left, a second pill on the right
// ("Waktu", "Skor Akhir") and a divider under both; a page may put more below.
class QuestionHeader : public QWidget {
    Q_OBJECT
public:
    QuestionHeader(int questionNumber, const QString& sideLabel, const QString& sideValue,
                   QWidget* parent = nullptr);

    PillWidget* numberPill() const { return m_numberPill; }
    PillWidget* sidePill() const { return m_sidePill; }
    // Puts `widget` under the divider.
    void addBelow(QWidget* widget);

private:
    QVBoxLayout* m_column = nullptr;
    PillWidget* m_numberPill = nullptr;
    PillWidget* m_sidePill = nullptr;
};

} // namespace velora
