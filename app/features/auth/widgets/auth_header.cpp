#include "features/auth/widgets/auth_header.h"

#include "core/assets/asset_images.h"
#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/themed_label.h"

#include <QVBoxLayout>

namespace velora {

AuthHeader::AuthHeader(QWidget* parent)
    : ClippedHeader(kPattern, QColor(0xFF4361AD), parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // The lower 20 are cut away by the clip; keep the content above it.
    column->setContentsMargins(16, 16, 16, 36);
    column->setSpacing(12);
    column->addStretch(1);

    auto* logo = new AssetImageView(kLogo, this);
    const QPixmap picture = AssetImages::pixmap(kLogo);
    const int logoHeight = picture.isNull() || picture.width() == 0
                               ? 0
                               : kLogoWidth * picture.height() / picture.width();
    logo->setImageHeight(logoHeight);
    logo->setFixedWidth(kLogoWidth);
    column->addWidget(logo, 0, Qt::AlignHCenter);

    m_title = new ThemedLabel(
        kTitle,
        [](const AppTheme&) {
            return TextStyle{Qt::white, 32, QFont::Bold};
        },
        this);
    m_title->setObjectName(QStringLiteral("authTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addStretch(1);
}

} // namespace velora
