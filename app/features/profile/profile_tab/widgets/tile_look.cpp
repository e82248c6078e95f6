/*
 * Picks the colours of a profile list tile and draws its parts with them. The three factory
 * functions fill the five colour fields, and an invalid QColor there means "none" or "use the
 * theme's default". A tile is painted in an order the caller controls: paintCardWithIcon draws the
 * card and the leading icon and returns the x where the title begins. That value goes to
 * paintTitle together with the left edge of the trailing item, which paintChevron may draw. No
 * state is kept between calls beyond the colour fields.
 */
#include "features/profile/profile_tab/widgets/tile_look.h"

#include "core/assets/asset_images.h"

#include <QPainter>
#include <QPainterPath>

namespace velora {

namespace {
// The one red shared by the sign-out and close-application looks, for the outline, title, chevron
// and background.
const QColor kRed(0xFFF44336);
const QColor kChevronGrey(0xFFBDBDBD);
} // namespace

TileLook TileLook::standard(const AppTheme& theme) {
    // The aggregate order is background, outline, titleColor, chevron, iconTint, so the standard
    // look has no outline, the theme's title colour and an untinted icon.
    return {theme.cardColor, QColor(), QColor(), kChevronGrey, QColor()};
}

TileLook TileLook::signOut(const AppTheme& theme) {
    return {theme.cardColor, kRed, kRed, kRed, QColor()};
}

TileLook TileLook::closeApplication(const AppTheme&) {
    // The theme is ignored: the card is red and the title, chevron and icon tint are white.
    return {kRed, QColor(), Qt::white, Qt::white, Qt::white};
}

void TileLook::paintCard(QPainter& painter, const QRectF& area) const {
    // Insets 1 on each side and 1.5 at the bottom, so the shadow moved 1 down below still stays
    // inside `area`.
    const QRectF card = area.adjusted(1, 0, -1, -1.5);
    // Elevation 1: a soft shadow just below the card.
    QPainterPath shadow;
    // The shadow is filled first and the card over it, so only a 1-unit strip of shadow shows
    // under the card's bottom edge.
    shadow.addRoundedRect(card.translated(0, 1), kRadius, kRadius);
    painter.fillPath(shadow, QColor(0, 0, 0, 40));
    QPainterPath outlinePath;
    outlinePath.addRoundedRect(card, kRadius, kRadius);
    painter.fillPath(outlinePath, background);
    if (outline.isValid()) {
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        // The half-unit inset centres the 1-wide stroke on pixel boundaries inside the card edge
        // instead of straddling it.
        painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
}

qreal TileLook::paintCardWithIcon(QPainter& painter, const QRectF& area,
                                  const QString& assetName) const {
    paintCard(painter, area);
    const qreal middle = area.top() + area.height() / 2.0;
    // With area.left() 0 and height 70, the icon spans x 16 to 40 and y 23 to 47, and the method
    // returns 40 + 16 = 56.
    const QRectF iconArea(area.left() + kHorizontalPadding, middle - kIconSize / 2.0, kIconSize,
                          kIconSize);
    paintIcon(painter, iconArea, assetName);
    return iconArea.right() + kIconGap;
}

void TileLook::paintTitle(QPainter& painter, const AppTheme& theme, const QRectF& area, qreal left,
                          qreal trailingLeft, const QString& title) const {
    painter.setFont(titleFont(theme));
    painter.setPen(titleColorIn(theme));
    // The text box ends 8 before the trailing item: with left 56 and trailingLeft 300 it is 236
    // wide, and longer titles are clipped to one line.
    painter.drawText(QRectF(left, area.top(), trailingLeft - 8 - left, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

void TileLook::paintIcon(QPainter& painter, const QRectF& area, const QString& assetName) const {
    QPixmap icon = AssetImages::pixmap(assetName);
    // An asset that yields no pixmap leaves the icon area empty.
    if (icon.isNull()) {
        return;
    }
    if (iconTint.isValid()) {
        QPixmap tinted(icon.size());
        // Keeping the device pixel ratio makes the tinted copy draw at the same logical size as
        // the original.
        tinted.setDevicePixelRatio(icon.devicePixelRatio());
        tinted.fill(Qt::transparent);
        QPainter tint(&tinted);
        tint.drawPixmap(0, 0, icon);
        // SourceIn keeps the icon's alpha and replaces its colour, so the fill takes the icon's
        // shape.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), iconTint);
        tint.end();
        icon = tinted;
    }
    // The whole pixmap is scaled into `area`, whatever its own size.
    painter.drawPixmap(area, icon, QRectF(icon.rect()));
}

void TileLook::paintChevron(QPainter& painter, const QRectF& area) const {
    // A right-pointing chevron on a 24-unit grid.
    const qreal unit = area.width() / 24.0;
    QPainterPath path;
    path.moveTo(area.left() + 9 * unit, area.top() + 6 * unit);
    path.lineTo(area.left() + 15 * unit, area.top() + 12 * unit);
    path.lineTo(area.left() + 9 * unit, area.top() + 18 * unit);
    painter.setPen(QPen(chevron, 2 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace velora
