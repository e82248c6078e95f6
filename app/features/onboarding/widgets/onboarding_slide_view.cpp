#include "features/onboarding/widgets/onboarding_slide_view.h"

#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/themed_label.h"

#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kGap = 12;
}

OnboardingSlideView::OnboardingSlideView(const OnboardingSlide& slide, QWidget* parent)
    : QWidget(parent)
    , m_slide(slide) {
    setAccessibleName(slide.title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    column->addStretch(1);

    m_image = new AssetImageView(slide.image, this);
    m_image->setImageHeight(kImageHeight);
    m_image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_image);

    m_title = new ThemedLabel(
        slide.title, [](const AppTheme& theme) { return theme.displaySmall; }, this);
    m_title->setObjectName(QStringLiteral("slideTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    m_description = new ThemedLabel(
        slide.description, [](const AppTheme& theme) { return theme.bodyLarge; }, this);
    m_description->setObjectName(QStringLiteral("slideDescription"));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    column->addWidget(m_description);
    // Keeps the description off the page dots below the slide.
    column->addSpacing(kGap);
    column->addStretch(1);
}

void OnboardingSlideView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The picture gives way first when the window is too short for everything: the two gaps
    // between the picture and the texts and the one under them stay.
    const int texts = m_title->heightForWidth(width()) + m_description->heightForWidth(width());
    const int room = height() - texts - 3 * kGap;
    const int imageHeight = std::clamp(room, 0, kImageHeight);
    if (imageHeight != m_image->height()) {
        m_image->setImageHeight(imageHeight);
    }
}

} // namespace velora
