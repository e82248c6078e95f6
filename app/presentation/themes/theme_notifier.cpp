/*
 * Holds the light or dark choice. It loads the choice from preferences after the event loop's
 * first turn and writes it back on every toggle, and listeners are notified after each change.
 */
#include "presentation/themes/theme_notifier.h"

#include "core/async/fire_and_forget.h"
#include "core/async/signal_wait.h"
#include "core/storage/preference_keys.h"
#include "core/storage/preferences.h"

#include <QPointer>
#include <chrono>

namespace velora {

namespace {
// Read once during static initialisation, and shared by the load and the toggle.
const QString kDarkModeKey = PreferenceKeys::darkMode();
}

ThemeNotifier::ThemeNotifier(QObject* parent)
    : ChangeNotifier(parent) {
    fireAndForget(_loadThemeFromPreferences());
}

QCoro::Task<> ThemeNotifier::_loadThemeFromPreferences() {
    // The guard lets the coroutine find out that the notifier was destroyed during the wait.
    QPointer<ThemeNotifier> self(this);
    // The first frame is drawn light; the stored choice follows on the next turn of the loop.
    if (!co_await sleepWhileAlive(this, std::chrono::milliseconds(0)) || !self) {
        co_return;
    }
    // An absent stored value gives light (false).
    self->m_isDarkMode = Preferences::instance().getBool(kDarkModeKey).value_or(false);
    self->notifyListeners();
}

QCoro::Task<> ThemeNotifier::toggleTheme() {
    m_isDarkMode = !m_isDarkMode;
    const bool chosen = m_isDarkMode;
    // Listeners see the new value before it is written.
    notifyListeners();
    Preferences::instance().setBool(kDarkModeKey, chosen);
    co_return;
}

} // namespace velora
