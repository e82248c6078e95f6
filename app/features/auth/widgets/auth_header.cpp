/*
 * Builds the header as a column of stretch, logo, title and stretch over the clipped pattern,
 * fixed at kHeight until fitPage resizes it. fitPage clamps the height between the title-only
 * height and kHeight, and hides the logo whenever logo, gap and title no longer fit.
 */
#include "features/auth/widgets/auth_header.h"

#include "core/assets/asset_images.h"
#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/themed_label.h"

#include <QVBoxLayout>
#include <algorithm>

namespace velora {

namespace {
// Also used by titleOnlyHeight, which must agree with the layout's margins.
constexpr int kTopMargin = 16;
// The lower 20 are cut away by the clip; keep the content above it.
constexpr int kBottomMargin = 36;
constexpr int kGap = 12;
} // namespace

AuthHeader::AuthHeader(QWidget* parent)
    : ClippedHeader(kPattern, QColor(0xFF4361AD), parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, kTopMargin, 16, kBottomMargin);
    column->setSpacing(kGap);
    column->addStretch(1);

    auto* logo = new AssetImageView(kLogo, this);
    const QPixmap picture = AssetImages::pixmap(kLogo);
    // Scaled to kLogoWidth while keeping the picture's ratio: 260 by 100 becomes 130 by 50; a
    // missing picture gives 0.
    const int logoHeight = picture.isNull() || picture.width() == 0
                               ? 0
                               : kLogoWidth * picture.height() / picture.width();
    logo->setImageHeight(logoHeight);
    logo->setFixedWidth(kLogoWidth);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    m_logo = logo;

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

int AuthHeader::titleOnlyHeight() const {
    return kTopMargin + m_title->sizeHint().height() + kBottomMargin;
}

bool AuthHeader::isLogoShown() const {
    return !m_logo->isHidden();
}

void AuthHeader::fitPage(int pageHeight) {
    // A page 700 high gives 170, unless the title alone needs more; a page 800 high or taller
    // keeps 270.
    const int height = std::clamp(pageHeight - kBodyRoom, titleOnlyHeight(), kHeight);
    setFixedHeight(height);
    m_logo->setHidden(height < titleOnlyHeight() + m_logo->sizeHint().height() + kGap);
}

} // namespace velora
