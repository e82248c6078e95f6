/*
 * Builds a fixed-size square button that shows its one-based number and paints itself from the
 * colours its subclass returns. Clicks run the callback passed at construction.
 */
#include "features/exam/widgets/number_box.h"
#include "presentation/themes/app_fonts.h"

#include <QPainter>

namespace velora {

NumberBox::NumberBox(int index, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , m_index(index) {
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    // `index` is zero-based, so box 0 shows "1".
    setText(QString::number(index + 1));
    QFont font(AppFonts::family());
    font.setPixelSize(14);
    font.setBold(true);
    setFont(font);
    // The lambda takes ownership of `onTap`; an empty callback makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(onTap)] {
        if (action) {
            // The tap may close the grid that holds this box: run a copy.
            const std::function<void()> run = action;
            run();
        }
    });
}

void NumberBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF4361AD), 1));
    painter.setBrush(fillColor());
    // Insetting by half a pixel puts the 1-pixel pen wholly inside the widget, so it is not
    // clipped at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(numberColor());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace velora
