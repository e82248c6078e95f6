/*
 * Builds the whole view in the constructor. Stretches above and below keep the picture and the
 * wrapped, centred text in the vertical middle. The text is kept for text() and used as the
 * accessible name.
 */
#include "presentation/widgets/empty_state_view.h"

#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/themed_label.h"

#include <QVBoxLayout>

namespace velora {

EmptyStateView::EmptyStateView(const QString& imageAsset, int imageHeight, const QString& text,
                               QWidget* parent)
    : QWidget(parent)
    , m_text(text) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* picture = new AssetImageView(imageAsset, this);
    picture->setImageHeight(imageHeight);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto* label = new ThemedLabel(
        text, [](const AppTheme& theme) { return theme.bodyLarge; }, this);
    label->setObjectName(QStringLiteral("emptyStateText"));
    label->setAlignment(Qt::AlignCenter);
    // Long messages wrap instead of widening the view.
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch();
    setAccessibleName(text);
}

} // namespace velora
