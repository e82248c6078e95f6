#include "platform/window_manager.h"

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
    return m_view ? m_view->window() : nullptr;
}

QCoro::Task<void> WindowManager::waitUntilReadyToShow(const WindowOptions& options) {
    // The host creates its window before the module starts; give it one turn of the event loop
    // to finish creating it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    QWidget* top = window();
    if (!top) {
        co_return;
    }
    top->setWindowTitle(options.title);
    if (options.size.isValid()) {
        top->resize(options.size);
    }
    if (options.centre) {
        QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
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
    if (QWidget* top = window()) {
        if (on) {
            top->setWindowState(top->windowState() | Qt::WindowFullScreen);
        } else {
            top->setWindowState(top->windowState() & ~Qt::WindowFullScreen);
        }
    }
    co_return;
}

QCoro::Task<void> WindowManager::show() {
    if (QWidget* top = window()) {
        if (top->isFullScreen()) {
            top->showFullScreen();
        } else {
            top->show();
        }
    }
    co_return;
}

QCoro::Task<void> WindowManager::focus() {
    if (QWidget* top = window()) {
        top->raise();
        top->activateWindow();
        if (m_view) {
            m_view->setFocus();
        }
    }
    co_return;
}

void WindowManager::close() {
    if (QWidget* top = window()) {
        top->close();
    }
}

bool WindowManager::isFullScreen() const {
    QWidget* top = window();
    return top && (top->windowState() & Qt::WindowFullScreen);
}

bool WindowManager::isVisible() const {
    QWidget* top = window();
    return top && top->isVisible();
}

QSize WindowManager::screenSize() const {
    QWidget* top = window();
    QScreen* screen = top && top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace velora
