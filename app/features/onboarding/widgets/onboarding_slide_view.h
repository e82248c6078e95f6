#pragma once

#include "features/onboarding/models/onboarding_slide.h"

#include <QWidget>

namespace velora {

class AssetImageView;
class ThemedLabel;

// One page of the onboarding: the picture (350 high, less when the window is too short for it),
// the title and the description, centred.
class OnboardingSlideView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kImageHeight = 350;

    explicit OnboardingSlideView(const OnboardingSlide& slide, QWidget* parent = nullptr);

    const OnboardingSlide& slide() const { return m_slide; }
    ThemedLabel* titleLabel() const { return m_title; }
    ThemedLabel* descriptionLabel() const { return m_description; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OnboardingSlide m_slide;
    AssetImageView* m_image = nullptr;
    ThemedLabel* m_title = nullptr;
    ThemedLabel* m_description = nullptr;
};

} // namespace velora
