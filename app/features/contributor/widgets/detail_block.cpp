/*
 * Puts a caller-supplied content widget under a heading, inside a frame with a rounded grey
 * border. The static iconText builds one typical content line: a 24-pixel asset icon beside
 * wrapping text.
 */
#include "features/contributor/widgets/detail_block.h"

#include "core/assets/asset_images.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/themed_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velora {

DetailBlock::DetailBlock(const QString& heading, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_heading(heading) {
    setAccessibleName(heading);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    column->addWidget(new ThemedLabel(
        heading, [](const AppTheme& theme) { return theme.displaySmall; }, this));
    auto* box = new QFrame(this);
    // The object-name selector limits the border to this frame; a plain QFrame selector would also
    // hit nested frames, including labels, since QLabel derives from QFrame.
    box->setObjectName(QStringLiteral("detailBox"));
    box->setStyleSheet(QStringLiteral("QFrame#detailBox { border: 1px solid #BDBDBD; "
                                      "border-radius: 10px; }"));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(12, 12, 12, 12);
    // The content is reparented into the box, so the block owns it and deletes it along with
    // itself.
    content->setParent(box);
    inside->addWidget(content);
    column->addWidget(box);
}

QWidget* DetailBlock::iconText(const QString& iconAsset, const QString& text) {
    // Created without a parent; the caller takes ownership, for example by passing it as a block's
    // content.
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* icon = new QLabel(line);
    // The icon is scaled with its aspect ratio kept and its label fixed at 24 by 24, so an icon of
    // any size or shape takes the same space.
    icon->setPixmap(AssetImages::pixmap(iconAsset).scaled(24, 24, Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
    icon->setFixedSize(24, 24);
    // Top alignment keeps the icon beside the first line when the text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = new ThemedLabel(
        text, [](const AppTheme& theme) { return theme.bodyLarge; }, line);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return line;
}

} // namespace velora
