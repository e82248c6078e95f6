/*
 * Builds the reader's play-video button on top of the shared raised button: it passes its label
 * and press action up, reads its background, foreground and label font from the theme through
 * three overrides, and gives itself a play triangle drawn in the theme's foreground colour.
 */
#include "features/book/book_content/widgets/play_video_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velora {

namespace {

// Draws on a 48-pixel transparent pixmap at device pixel ratio 2, so the path's coordinates (8 to
// 19 across, 5 to 19 down) fall inside a 24-by-24 logical icon.
QIcon playIcon(const QColor& color) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(2);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(8, 5);
    triangle.lineTo(19, 12);
    triangle.lineTo(8, 19);
    triangle.closeSubpath();
    painter.fillPath(triangle, color);
    return QIcon(pixmap);
}

} // namespace

PlayVideoButton::PlayVideoButton(std::function<void()> onPressed, QWidget* parent)
    : RaisedButton(QStringLiteral("Putar Video"), std::move(onPressed), 0, 40, 20, parent) {
    refreshFromTheme();
    // The icon is drawn once here, in the foreground colour of the theme current at construction.
    setIcon(playIcon(foregroundColor(AppTheme::current())));
}

QColor PlayVideoButton::backgroundColor(const AppTheme& theme) const {
    return theme.raisedButtonBackground;
}

QColor PlayVideoButton::foregroundColor(const AppTheme& theme) const {
    return theme.raisedButtonForeground;
}

QFont PlayVideoButton::labelFont(const AppTheme& theme) const {
    return TextStyle{{}, 14, QFont::Medium}.font(theme.fontFamily);
}

} // namespace velora
