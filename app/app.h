#pragma once

#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"

#include <QWidget>
#include <memory>

class QLabel;

namespace velora {

class ConnectivityService;
class FocusRing;

// The application root: title, themes, route table and the global navigator key. The theme
// follows `ThemeNotifier`, changing with a short cross-fade.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThemeChangeMs = 200;

    MyApp(NavigatorKey& key, std::unique_ptr<StateHost> state, QWidget* parent = nullptr);
    ~MyApp() override;

    AppScope& scope() { return *m_scope; }
    FocusRing* focusRing() const { return m_focusRing; }
    // Opens the initial route "/".
    void start();
    // The connection coming back is a chance to send what the service could not take.
    void followConnectivity(ConnectivityService& connectivity);

protected:
    // Keys that reach the root found no focused widget to take them.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followTheme(bool animate);

    NavigatorKey& m_key;
    AppScope* m_scope = nullptr;
    QLabel* m_fadeOverlay = nullptr;
    FocusRing* m_focusRing = nullptr;
};

} // namespace velora
