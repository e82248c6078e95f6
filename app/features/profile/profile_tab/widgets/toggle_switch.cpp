/*
 * Draws a checkable button as a switch: a pill track and a round thumb that sits at the right end
 * and turns the theme's primary colour when checked. The size is fixed to sizeHint in the
 * constructor. Each paint reads the current theme, so a theme change takes effect on the next
 * repaint.
 */
#include "features/profile/profile_tab/widgets/toggle_switch.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velora {

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : KeyboardFocusButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Fixed at 52 by 32, so the track geometry below can use fixed offsets.
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At width 52 the track spans x 4 to 48 and y 9 to 23, giving a thumb centre y of 16.
    const QRectF track(4, 9, width() - 8, 14);
    const bool on = isChecked();
    QColor trackColor = on ? theme.primary : QColor(0xFF9E9E9E);
    trackColor.setAlpha(on ? 128 : 110);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, 7, 7);
    painter.fillPath(trackPath, trackColor);
    const qreal thumbRadius = 10;
    // The thumb overhangs the track by 4: its centre x is 10 when off and 42 when on, so with
    // radius 10 it touches the widget's side edges.
    const qreal centreX = on ? track.right() - thumbRadius + 4 : track.left() + thumbRadius - 4;
    const QPointF centre(centreX, track.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 50));
    // The shadow is drawn first, 1 lower, so the thumb covers all of it except a sliver at the
    // bottom.
    painter.drawEllipse(centre + QPointF(0, 1), thumbRadius, thumbRadius);
    painter.setBrush(on ? theme.primary : QColor(0xFFFAFAFA));
    painter.drawEllipse(centre, thumbRadius, thumbRadius);
    // The dotted ring appears only when hasKeyboardFocus() reports it.
    if (hasKeyboardFocus()) {
        painter.setPen(QPen(theme.primary, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
}

} // namespace velora
