#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace velora {

// An exam shown by its name: white bold type, centred and wrapped, on the light theme's primary
// blue in both themes. The exam card's header band, and what stands for the picture of an exam
// that has none.
class ExamNamePlate : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kColor = QColor(0xFF4361AD);

    // `radius` rounds the two upper corners, and the lower two too unless `squareBottom`.
    ExamNamePlate(const QString& examName, qreal radius, bool squareBottom,
                  QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    // The plate's column, the name in it; a card adds its own rows above and below.
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_name = nullptr;
    QVBoxLayout* m_column = nullptr;
    qreal m_radius = 0;
    bool m_squareBottom = false;
};

} // namespace velora
