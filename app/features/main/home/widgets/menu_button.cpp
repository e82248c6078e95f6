/*
 * Draws one home menu entry by hand: a wash on press or hover, a shadowed tile with a tinted icon,
 * the label under the tile, and, for entries not yet available, a pill across the tile's top edge.
 * sizeHint and paintEvent share one geometry. Half the pill height is always reserved above the
 * tile, whether or not the pill is drawn. The width covers whichever is widest of the tile, the
 * label and the pill text. Clicks reach the stored callback through QAbstractButton's clicked
 * signal.
 */
#include "features/main/home/widgets/menu_button.h"

#include "core/assets/asset_images.h"
#include "presentation/themes/app_theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace velora {

namespace {
const QColor kIconTint(0xFF4361AD);
const QColor kPillColor(0xFF00C6A2);
const QColor kPressTint(33, 150, 243, 50);
constexpr int kTileRadius = 12;
constexpr int kPillHeight = 16;

// Returns a copy of source in which every pixel keeps its alpha but takes `color`, since SourceIn
// fills only where the source is opaque. Copying the device pixel ratio keeps the result at the
// same logical size as the source.
QPixmap tinted(const QPixmap& source, const QColor& color) {
    QPixmap result(source.size());
    result.setDevicePixelRatio(source.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, source);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

// Used by both sizeHint and paintEvent, so the measured pill width matches the drawn one.
QFont pillFont(const AppTheme& theme) {
    return theme.font(TextStyle{Qt::white, 10, QFont::Bold});
}
} // namespace

MenuButton::MenuButton(const QString& label, const QString& icon, bool comingSoon,
                       std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_icon(icon)
    , m_comingSoon(comingSoon)
    , m_onTap(std::move(onTap)) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty callback is allowed; the click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap) {
            m_onTap();
        }
    });
}

QSize MenuButton::sizeHint() const {
    const AppTheme& theme = AppTheme::current();
    const QFontMetrics label(theme.font(theme.bodySmall));
    const QFontMetrics pill(pillFont(theme));
    // The pill text gets 6 px of padding on each side. For example, a coming-soon entry with a 70
    // px label and a 60 px pill text has a content width of max(56, 70, 72) = 72, and a size-hint
    // width of 72 + 40 = 112.
    const int contentWidth = std::max({kTileSide, label.horizontalAdvance(m_label),
                                       pill.horizontalAdvance(kComingSoonText) + 12});
    // Height is 8 reserved for the pill's upper half, plus the 56 tile, the 8 gap, the label line
    // and 4 spare pixels.
    return {contentWidth + 2 * sidePadding(),
            kPillHeight / 2 + kTileSide + kLabelGap + label.height() + 4};
}

QRect MenuButton::tileRect() const {
    // The tile is centred across the width and pushed down by half the pill height. A pill centred
    // on the tile's top edge then spans y 0 to 16 and stays inside the widget.
    return {(width() - kTileSide) / 2, kPillHeight / 2, kTileSide, kTileSide};
}

void MenuButton::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // underMouse gives the hover look. The enter and leave overrides trigger the repaints that
    // make it appear and clear.
    if (isDown() || underMouse()) {
        QPainterPath wash;
        wash.addRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
        painter.fillPath(wash, kPressTint);
    }
    const QRectF tile = tileRect();
    // A slight elevation: a soft shadow under the tile.
    QPainterPath shadow;
    // The shadow is the same rounded shape shifted 1.5 px down and painted first, so only a thin
    // band shows under the tile.
    shadow.addRoundedRect(tile.translated(0, 1.5), kTileRadius, kTileRadius);
    painter.fillPath(shadow, QColor(0, 0, 0, 40));
    QPainterPath surface;
    surface.addRoundedRect(tile, kTileRadius, kTileRadius);
    painter.fillPath(surface, theme.cardColor);

    const QPixmap icon = AssetImages::pixmap(m_icon);
    // If the icon asset is missing, the tile is drawn empty.
    if (!icon.isNull()) {
        QRect iconRect(0, 0, kIconSize, kIconSize);
        iconRect.moveCenter(tile.center().toPoint());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(iconRect, tinted(icon, kIconTint));
    }

    painter.setFont(theme.font(theme.bodySmall));
    painter.setPen(theme.bodySmall.color);
    // The label box starts kLabelGap below the tile and spans the full width, so a label wider
    // than the tile is still centred under it.
    const QRect labelRect(0, static_cast<int>(tile.bottom()) + kLabelGap, width(),
                          height() - static_cast<int>(tile.bottom()) - kLabelGap);
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop, m_label);

    if (m_comingSoon) {
        const QFont font = pillFont(theme);
        const int pillWidth = QFontMetrics(font).horizontalAdvance(kComingSoonText) + 12;
        QRectF pill(0, 0, pillWidth, kPillHeight);
        // Centring the pill on the tile's top edge puts its upper half in the space that tileRect
        // reserves above the tile.
        pill.moveCenter(QPointF(tile.center().x(), tile.top()));
        QPainterPath pillPath;
        pillPath.addRoundedRect(pill, kPillHeight / 2.0, kPillHeight / 2.0);
        painter.fillPath(pillPath, kPillColor);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pill, Qt::AlignCenter | Qt::TextSingleLine, kComingSoonText);
    }
}

// Repaints on entering so that the hover wash appears.
void MenuButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

// Repaints on leaving so that the hover wash clears.
void MenuButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace velora
