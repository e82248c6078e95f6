#pragma once

#include <QString>

namespace velora {

// One slide of the onboarding: its title, description and picture asset.
struct OnboardingSlide {
    QString title;
    QString description;
    QString image;

    bool operator==(const OnboardingSlide&) const = default;
};

} // namespace velora
