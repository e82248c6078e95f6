/*
 * Manages the window around one registered view, held in a QPointer so that a destroyed view
 * leaves every call doing nothing. On Windows, each call first looks for a NativeHostWindow around
 * the view and, when one exists, acts on it alone. Otherwise the call acts on the view's Qt
 * top-level widget. ensureInitialized has to come before the other calls, since until then there
 * is no view and therefore no window.
 */
#include "platform/window_manager.h"

#ifdef _WIN32
#include "platform/native_host_window.h"
#endif

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <qcorotimer.h>

namespace velora {

WindowManager& WindowManager::instance() {
    static WindowManager manager;
    return manager;
}

void WindowManager::ensureInitialized(QWidget* view) {
    m_view = view;
}

QWidget* WindowManager::window() const {
    // Null both before ensureInitialized and after the view is destroyed.
    return m_view ? m_view->window() : nullptr;
}

// On Windows the view sits in the host's own native window, which is the one managed there.
QCoro::Task<void> WindowManager::waitUntilReadyToShow(const WindowOptions& options) {
    // The host creates its window before the module starts; give it one turn of the event loop
    // to finish creating it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
#ifdef _WIN32
    // The host window takes the title, size and centring; only the background colour goes to the
    // view itself.
    if (auto host = NativeHostWindow::around(m_view)) {
        host->setTitle(options.title);
        if (options.size.isValid()) {
            host->resize(options.size);
        }
        if (options.centre) {
            host->centreOnItsScreen();
        }
        if (options.backgroundColour.isValid() && m_view) {
            QPalette palette = m_view->palette();
            palette.setColor(QPalette::Window, options.backgroundColour);
            m_view->setPalette(palette);
        }
        co_return;
    }
#endif
    QWidget* top = window();
    if (!top) {
        co_return;
    }
    top->setWindowTitle(options.title);
    if (options.size.isValid()) {
        top->resize(options.size);
    }
    if (options.centre) {
        // Falls back to the primary screen for a widget not yet on one; with no screen at all, the
        // window is not moved.
        QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // With an available area of 1920 by 1040 at the origin, the centre is (959, 519), so
            // an 800 by 600 window moves to (559, 219).
            top->move(area.center() - QPoint(top->width() / 2, top->height() / 2));
        }
    }
    if (options.backgroundColour.isValid()) {
        QPalette palette = top->palette();
        palette.setColor(QPalette::Window, options.backgroundColour);
        top->setPalette(palette);
    }
    // Taskbar presence is the default for a top-level window; a hidden title bar is not applied:
    // the window runs full screen, where the desktop draws no title bar.
}

QCoro::Task<void> WindowManager::setFullScreen(bool on) {
#ifdef _WIN32
    if (auto host = NativeHostWindow::around(m_view)) {
        host->setFullScreen(on);
        co_return;
    }
#endif
    if (QWidget* top = window()) {
        if (on) {
            // Only the full-screen bit changes, so the maximised or minimised state held in the
            // other bits survives.
            top->setWindowState(top->windowState() | Qt::WindowFullScreen);
        } else {
            top->setWindowState(top->windowState() & ~Qt::WindowFullScreen);
        }
    }
    co_return;
}

QCoro::Task<void> WindowManager::show() {
#ifdef _WIN32
    if (auto host = NativeHostWindow::around(m_view)) {
        host->show();
        co_return;
    }
#endif
    if (QWidget* top = window()) {
        // A window already in full-screen state is shown full screen again rather than at its
        // normal size.
        if (top->isFullScreen()) {
            top->showFullScreen();
        } else {
            top->show();
        }
    }
    co_return;
}

QCoro::Task<void> WindowManager::focus() {
#ifdef _WIN32
    if (auto host = NativeHostWindow::around(m_view)) {
        host->focus();
        if (m_view) {
            m_view->setFocus();
        }
        co_return;
    }
#endif
    if (QWidget* top = window()) {
        // Raising and activating bring the window forward; focusing the view then sends keys to it
        // rather than to another child.
        top->raise();
        top->activateWindow();
        if (m_view) {
            m_view->setFocus();
        }
    }
    co_return;
}

void WindowManager::close() {
#ifdef _WIN32
    if (auto host = NativeHostWindow::around(m_view)) {
        host->close();
        return;
    }
#endif
    if (QWidget* top = window()) {
        top->close();
    }
}

bool WindowManager::isFullScreen() const {
#ifdef _WIN32
    if (auto host = NativeHostWindow::around(m_view)) {
        return host->isFullScreen();
    }
#endif
    QWidget* top = window();
    return top && (top->windowState() & Qt::WindowFullScreen);
}

bool WindowManager::isVisible() const {
#ifdef _WIN32
    if (auto host = NativeHostWindow::around(m_view)) {
        return host->isVisible();
    }
#endif
    QWidget* top = window();
    return top && top->isVisible();
}

QSize WindowManager::screenSize() const {
#ifdef _WIN32
    if (auto host = NativeHostWindow::around(m_view)) {
        return host->screenSize();
    }
#endif
    QWidget* top = window();
    // Returns an empty size when the platform reports no screen.
    QScreen* screen = top && top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace velora
