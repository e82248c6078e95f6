/*
 * Keeps the current slide index and writes the onboarding-seen preference.
 */
#include "features/onboarding/controllers/onboarding_controller.h"

#include "core/storage/preferences.h"

namespace velora {

void OnboardingController::updateIndex(int index) {
    // Listeners hear every call, even one that repeats the current index.
    m_currentIndex = index;
    notifyListeners();
}

QCoro::Task<void> OnboardingController::onboardingStatus() {
    Preferences::instance().setBool(kOnboardingKey, true);
    co_return;
}

} // namespace velora
