/*
 * Builds a card holding a themed label and a plain-text value shown in a rounded pill of the
 * primary colour. `paintEvent` draws the card and its shadow, and the layout margins keep the
 * contents off the shadow strip. Only the value changes after construction.
 */
#include "features/exam/widgets/pill_widget.h"

#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace velora {

namespace {
// The corner radius of both the card and its shadow.
constexpr qreal kRadius = 12;
// Pixels kept free at the right and bottom for the shadow.
constexpr int kShadow = 2;
} // namespace

PillWidget::PillWidget(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent) {
    // A translucent background lets the parent show through outside the rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    // The shadow width is added to the top, right and bottom margins; the left margin is a plain
    // 12 px.
    row->setContentsMargins(12, 4 + kShadow, 4 + kShadow, 4 + kShadow);
    row->setSpacing(5);
    m_label = new ThemedLabel(
        label, [](const AppTheme& theme) { return theme.bodyLarge; }, this);
    row->addWidget(m_label);
    m_value = new QLabel(value, this);
    m_value->setTextFormat(Qt::PlainText);
    m_value->setAlignment(Qt::AlignCenter);
    // The value is exactly 40 px high and at least 40 px wide, so a short value still forms a full
    // pill.
    m_value->setFixedHeight(40);
    m_value->setMinimumWidth(40);
    QFont font(AppFonts::family());
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    m_value->setFont(font);
    // The primary colour is read once, when the pill is built.
    m_value->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 12px; "
                                          "padding: 0 14px;")
                               .arg(AppTheme::current().primary.name()));
    row->addWidget(m_value);
    // The accessible name is the label alone; the value is not part of it.
    setAccessibleName(label);
}

QString PillWidget::label() const {
    return m_label->text();
}

QString PillWidget::value() const {
    return m_value->text();
}

void PillWidget::setValue(const QString& value) {
    m_value->setText(value);
}

void PillWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is inset by the shadow width on the right and bottom, and the shadow is shifted
    // down only, so a 2 px strip on the right stays transparent.
    const QRectF card = QRectF(rect()).adjusted(0, 0, -kShadow, -kShadow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 28));
    painter.drawRoundedRect(card.translated(0, kShadow), kRadius, kRadius);
    painter.setBrush(AppTheme::current().cardColor);
    painter.drawRoundedRect(card, kRadius, kRadius);
}

} // namespace velora
