#pragma once

#include "core/ui/change_notifier.h"

#include <QCoroTask>

namespace velora {

// The user's choice between the light and the dark theme, restored from the preference
// "isDarkMode" shortly after creation and stored at every flip.
class ThemeNotifier : public ChangeNotifier {
    Q_OBJECT
public:
    // Starts light and reads the stored choice without waiting; notifies once it is read.
    explicit ThemeNotifier(QObject* parent = nullptr);

    bool isDarkMode() const { return m_isDarkMode; }

    // Flips the choice, notifies at once, then stores it; completes when it is stored.
    QCoro::Task<> toggleTheme();

private:
    QCoro::Task<> _loadThemeFromPreferences();

    bool m_isDarkMode = false;
};

} // namespace velora
