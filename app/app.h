#pragma once

#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"

#include <QWidget>
#include <memory>

class QLabel;

namespace velora {

// The application root: title, themes, route table and the global navigator key. The theme
// follows `ThemeNotifier`, changing with a short cross-fade.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThemeChangeMs = 200;

    MyApp(NavigatorKey& key, std::unique_ptr<StateHost> state, QWidget* parent = nullptr);
    ~MyApp() override;

    AppScope& scope() { return *m_scope; }
    // Opens the initial route "/".
    void start();

private:
    void followTheme(bool animate);

    NavigatorKey& m_key;
    AppScope* m_scope = nullptr;
    QLabel* m_fadeOverlay = nullptr;
};

} // namespace velora
