/*
 * Builds a vertical column with a row of two pills, a horizontal divider under them, and room for
 * more widgets below. Anything passed to `addBelow` is appended after the divider, in call order.
 */
#include "features/exam/widgets/question_header.h"

#include "features/exam/widgets/pill_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velora {

QuestionHeader::QuestionHeader(int questionNumber, const QString& sideLabel,
                               const QString& sideValue, QWidget* parent)
    : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    // The row is created without a parent; `addLayout` below takes ownership of it.
    auto* pills = new QHBoxLayout;
    m_numberPill =
        new PillWidget(QStringLiteral("Soal No."), QString::number(questionNumber), this);
    m_sidePill = new PillWidget(sideLabel, sideValue, this);
    pills->addWidget(m_numberPill);
    // The stretch pushes the side pill to the right edge.
    pills->addStretch(1);
    pills->addWidget(m_sidePill);
    m_column->addLayout(pills);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    // For an HLine frame, the style sheet colour is the colour of the line.
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    m_column->addWidget(divider);
}

void QuestionHeader::addBelow(QWidget* widget) {
    // Widgets go under the divider and under anything added before them.
    m_column->addWidget(widget);
}

} // namespace velora
