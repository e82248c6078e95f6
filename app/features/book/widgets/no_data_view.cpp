/*
 * Centres the no-data picture, 150 high, above a wrapped, centred text. The stretches above and
 * below keep both in the vertical middle. The text is also stored so `text()` can return it.
 */
#include "features/book/widgets/no_data_view.h"

#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/themed_label.h"

#include <QVBoxLayout>

namespace velora {

NoDataView::NoDataView(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    auto* picture = new AssetImageView(kPicture, this);
    picture->setImageHeight(150);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto* label = new ThemedLabel(
        text, [](const AppTheme& theme) { return theme.bodyMedium; }, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addStretch(1);
}

} // namespace velora
