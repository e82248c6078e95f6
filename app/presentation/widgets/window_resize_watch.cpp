/*
 * Filters resize events of the window its widget sits in and runs the callback for each one.
 * follow() moves the filter when that window changes.
 */
#include "presentation/widgets/window_resize_watch.h"

#include <QEvent>

namespace velora {

WindowResizeWatch::WindowResizeWatch(QWidget* widget, std::function<void()> onResize)
    : QObject(widget)
    , m_widget(widget)
    , m_onResize(std::move(onResize)) {}

void WindowResizeWatch::follow() {
    QWidget* top = m_widget->window();
    if (top == m_window) {
        return;
    }
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    // A widget that is its own window gets no filter, so its own resizes never call back.
    m_window = top != m_widget ? top : nullptr;
    if (m_window) {
        m_window->installEventFilter(this);
    }
}

bool WindowResizeWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize) {
        m_onResize();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velora
