/*
 * Lays out a 16-pixel asset icon beside an ElidedLabel that takes the current theme's font family
 * at 12 pixels and its body colour; the label is kept so callers can reach it through label().
 */
#include "features/contributor/widgets/icon_text_line.h"

#include "core/assets/asset_images.h"
#include "features/contributor/widgets/elided_label.h"
#include "presentation/themes/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace velora {

IconTextLine::IconTextLine(const QString& iconAsset, const QString& text, int maxLines,
                           QWidget* parent)
    : QWidget(parent) {
    // Clicks and hovers pass through this row to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(AssetImages::pixmap(iconAsset).scaled(16, 16, Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
    icon->setFixedSize(16, 16);
    // Top alignment keeps the icon level with the first line when the label wraps onto several
    // lines.
    row->addWidget(icon, 0, Qt::AlignTop);
    m_label = new ElidedLabel(text, maxLines, this);
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(12);
    m_label->setFont(font);
    m_label->setTextColor(AppTheme::current().bodyMedium.color);
    row->addWidget(m_label, 1);
}

} // namespace velora
