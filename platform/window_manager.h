#pragma once

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

namespace velora {

struct WindowOptions {
    QString title;
    QSize size;
    bool centre = true;
    bool fullScreen = false;
    QColor backgroundColour;
    bool skipTaskbar = false;
    bool hideTitleBar = false;
};

// The desktop window the module draws in: options, full screen, show, focus, close, and the
// screen it is on.
class WindowManager {
public:
    static WindowManager& instance();

    // The module's view; its top-level window is the one managed.
    void ensureInitialized(QWidget* view);
    QWidget* window() const;

    // Applies the options once the window is ready (it exists and has a screen).
    QCoro::Task<void> waitUntilReadyToShow(const WindowOptions& options);

    QCoro::Task<void> setFullScreen(bool on);
    QCoro::Task<void> show();
    QCoro::Task<void> focus();
    void close();

    bool isFullScreen() const;
    bool isVisible() const;
    QSize screenSize() const;

private:
    QPointer<QWidget> m_view;
};

} // namespace velora
