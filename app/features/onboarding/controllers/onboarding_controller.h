#pragma once

#include "core/storage/preference_keys.h"
#include "core/ui/change_notifier.h"

#include <QCoroTask>
#include <QString>

namespace velora {

// The slide on screen, and the one preference the onboarding writes.
class OnboardingController : public ChangeNotifier {
    Q_OBJECT
public:
    static inline const QString kOnboardingKey = PreferenceKeys::onboardingSeen();

    using ChangeNotifier::ChangeNotifier;

    int currentIndex() const { return m_currentIndex; }
    void updateIndex(int index);

    // Stores "isOnboarding" = true, so the splash skips the onboarding from now on.
    QCoro::Task<void> onboardingStatus();

private:
    int m_currentIndex = 0;
};

} // namespace velora
