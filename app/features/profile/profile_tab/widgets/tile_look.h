#pragma once

#include "presentation/themes/app_theme.h"

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace velora {

// The colours of one profile list tile, and the drawing the tiles share: a raised rounded card
// (elevation 1, radius 8) with an icon, a title and something trailing.
struct TileLook {
    static constexpr int kMinimumHeight = 70;
    static constexpr int kIconSize = 24;
    static constexpr int kHorizontalPadding = 16;
    static constexpr int kIconGap = 16;
    static constexpr qreal kRadius = 8;

    QColor background;
    QColor outline;    // invalid: none
    QColor titleColor; // invalid: the body-large colour
    QColor chevron;
    QColor iconTint; // invalid: the icon as drawn

    // The settings entries: card colour, grey chevron.
    static TileLook standard(const AppTheme& theme);
    // "Keluar Akun": red icon, title and chevron, a thin red outline, on the card colour.
    static TileLook signOut(const AppTheme& theme);
    // "Keluar Aplikasi": white icon, title and chevron on red.
    static TileLook closeApplication(const AppTheme& theme);

    void paintCard(QPainter& painter, const QRectF& area) const;
    // The card over `area` with the icon at its leading edge; gives where the title starts.
    qreal paintCardWithIcon(QPainter& painter, const QRectF& area, const QString& assetName) const;
    // The title on one line, from `left` to 8 before `trailingLeft`, centred over `area`'s height.
    void paintTitle(QPainter& painter, const AppTheme& theme, const QRectF& area, qreal left,
                    qreal trailingLeft, const QString& title) const;
    void paintIcon(QPainter& painter, const QRectF& area, const QString& assetName) const;
    void paintChevron(QPainter& painter, const QRectF& area) const;
    QFont titleFont(const AppTheme& theme) const { return theme.font(theme.bodyLarge); }
    QColor titleColorIn(const AppTheme& theme) const {
        return titleColor.isValid() ? titleColor : theme.bodyLarge.color;
    }
};

} // namespace velora
