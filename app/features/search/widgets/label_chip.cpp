/*
 * Paints a fixed-size label with white text over a rounded rectangle in its own colour. It takes
 * no mouse input, so taps reach the widget beneath it. Its size comes from the text and font set
 * in the constructor.
 */
#include "features/search/widgets/label_chip.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>

namespace velora {

LabelChip::LabelChip(const QString& text, const QColor& background, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_background(background) {
    setAccessibleName(text);
    // Mouse events pass through to the widget underneath, such as the card it sits on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    // A fixed size policy, with a minimum hint equal to the size hint, keeps layouts from
    // squeezing the text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LabelChip::sizeHint() const {
    const QFontMetrics metrics(font());
    // Pads 8 on each side horizontally and 4 above and below the font height.
    return {metrics.horizontalAdvance(m_text) + 16, metrics.height() + 8};
}

void LabelChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace velora
