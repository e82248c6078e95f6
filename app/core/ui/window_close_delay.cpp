/*
 * Filters close events of the window that holds content and follows that window as content is
 * reparented or shown. While isPending answers true, the first close is ignored and finish runs in
 * the background, and later closes are swallowed. When finish ends, m_released lets the filter
 * pass the close it then issues.
 */
#include "core/ui/window_close_delay.h"

#include "core/async/fire_and_forget.h"

#include <QCloseEvent>
#include <QEvent>

namespace velora {

WindowCloseDelay::WindowCloseDelay(QWidget* content, std::function<bool()> isPending,
                                   std::function<QCoro::Task<void>()> finish)
    : QObject(content)
    , m_content(content)
    , m_isPending(std::move(isPending))
    , m_finish(std::move(finish)) {
    content->installEventFilter(this);
    watchWindow();
}

void WindowCloseDelay::watchWindow() {
    QWidget* top = m_content ? m_content->window() : nullptr;
    if (top == m_window) {
        return;
    }
    // When content is itself the top-level window, it already carries the filter from the
    // constructor, so it is neither filtered twice nor stripped.
    if (m_window && m_window != m_content) {
        m_window->removeEventFilter(this);
    }
    m_window = top;
    if (m_window && m_window != m_content) {
        m_window->installEventFilter(this);
    }
}

bool WindowCloseDelay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content &&
        (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        watchWindow();
    }
    if (watched != m_window || event->type() != QEvent::Close || m_released) {
        return false;
    }
    if (m_holding) {
        event->ignore();
        return true;
    }
    if (!m_isPending()) {
        return false;
    }
    m_holding = true;
    event->ignore();
    fireAndForget(finishThenClose());
    return true;
}

QCoro::Task<void> WindowCloseDelay::finishThenClose() {
    QPointer<WindowCloseDelay> self(this);
    co_await m_finish();
    if (!self) {
        co_return;
    }
    m_holding = false;
    m_released = true;
    if (m_window) {
        m_window->close();
    }
}

} // namespace velora
