/*
 * Paints a rounded plate in kColor behind a column layout that holds the exam's name label.
 * Callers get the column and the label through accessors to add rows above and below or to change
 * margins. With squareBottom, the plate's lower half is joined with a plain rectangle so only the
 * top corners stay round.
 */
#include "presentation/widgets/exam_name_plate.h"

#include "presentation/themes/app_theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velora {

ExamNamePlate::ExamNamePlate(const QString& examName, qreal radius, bool squareBottom,
                             QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_squareBottom(squareBottom) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Plain text, white, bold 14 px in the theme's font family, centred and wrapped. Stretch 1
    // gives it the column's spare height.
    m_name = new QLabel(examName, this);
    m_name->setObjectName(QStringLiteral("examName"));
    m_name->setTextFormat(Qt::PlainText);
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    m_name->setFont(font);
    m_name->setStyleSheet(QStringLiteral("color: white;"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    m_column->addWidget(m_name, 1);
}

void ExamNamePlate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    if (m_squareBottom) {
        // The lower half square: the band meets the rest of its card there.
        const QRectF lower(0, height() / 2.0, width(), height() / 2.0);
        QPainterPath square;
        square.addRect(lower);
        plate = plate.united(square);
    }
    painter.fillPath(plate, kColor);
}

} // namespace velora
