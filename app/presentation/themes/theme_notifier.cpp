#include "presentation/themes/theme_notifier.h"

#include "core/async/fire_and_forget.h"
#include "core/storage/preferences.h"

#include <QCoroTimer>
#include <QPointer>
#include <chrono>

namespace velora {

namespace {
const QString kDarkModeKey = QStringLiteral("isDarkMode");
}

ThemeNotifier::ThemeNotifier(QObject* parent)
    : ChangeNotifier(parent) {
    fireAndForget(_loadThemeFromPreferences());
}

QCoro::Task<> ThemeNotifier::_loadThemeFromPreferences() {
    QPointer<ThemeNotifier> self(this);
    // The first frame is drawn light; the stored choice follows on the next turn of the loop.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self) {
        co_return;
    }
    self->m_isDarkMode = Preferences::instance().getBool(kDarkModeKey).value_or(false);
    self->notifyListeners();
}

QCoro::Task<> ThemeNotifier::toggleTheme() {
    m_isDarkMode = !m_isDarkMode;
    const bool chosen = m_isDarkMode;
    notifyListeners();
    Preferences::instance().setBool(kDarkModeKey, chosen);
    co_return;
}

} // namespace velora
