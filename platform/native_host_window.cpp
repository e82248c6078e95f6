/*
 * Drives the Win32 top-level window that hosts the module's view, through plain window calls on
 * its handle. around() finds that window only when the view's native window already exists and has
 * a different root ancestor; every other method acts on that handle. Sizes passed in are scaled by
 * the window's DPI, while screenSize reports the monitor in device pixels. Full-screen state is
 * one process-wide record, shared by every value of this class, that holds the style and placement
 * to restore.
 */
#ifdef _WIN32

#include "platform/native_host_window.h"

#include <QWidget>

#include <windows.h>

namespace velora {

namespace {

HWND handleOf(void* handle) {
    return static_cast<HWND>(handle);
}

// What full screen replaced, to put back when it ends (one host window per process).
struct WindowedState {
    bool fullScreen = false;
    LONG_PTR style = 0;
    WINDOWPLACEMENT placement{};
};

WindowedState& windowedState() {
    static WindowedState state;
    return state;
}

MONITORINFO monitorOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info;
}

double scaleOf(HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    // GetDpiForWindow gives 0 for an invalid handle, and the scale then stays 1. At 144 dpi the
    // factor is 1.5.
    return dpi == 0 ? 1.0 : dpi / 96.0;
}

} // namespace

std::optional<NativeHostWindow> NativeHostWindow::around(QWidget* view) {
    if (view == nullptr || !view->window()->testAttribute(Qt::WA_WState_Created)) {
        return std::nullopt; // no native window yet: asking for one would create it
    }
    const auto own = reinterpret_cast<HWND>(view->window()->winId());
    const HWND root = GetAncestor(own, GA_ROOT);
    // A root equal to the view's own window means Qt's window is itself top-level, so there is no
    // foreign host.
    if (root == nullptr || root == own) {
        return std::nullopt;
    }
    return NativeHostWindow(root);
}

void NativeHostWindow::setTitle(const QString& title) {
    SetWindowTextW(handleOf(m_handle), reinterpret_cast<LPCWSTR>(title.utf16()));
}

void NativeHostWindow::resize(QSize size) {
    const double scale = scaleOf(handleOf(m_handle));
    // At a factor of 1.5, 800 by 600 becomes 1200 by 900 device pixels; position and stacking are
    // left as they are.
    SetWindowPos(handleOf(m_handle), nullptr, 0, 0, static_cast<int>(size.width() * scale),
                 static_cast<int>(size.height() * scale),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeHostWindow::centreOnItsScreen() {
    RECT frame{};
    GetWindowRect(handleOf(m_handle), &frame);
    const RECT work = monitorOf(handleOf(m_handle)).rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Uses the work area, which leaves out the taskbar. A window 1200 wide in a work area from 0
    // to 1920 gets its left edge at 360.
    SetWindowPos(handleOf(m_handle), nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeHostWindow::setFullScreen(bool on) {
    const HWND window = handleOf(m_handle);
    WindowedState& state = windowedState();
    // Repeating the current mode returns early, so a second switch to full screen never overwrites
    // the saved windowed style with the borderless one.
    if (on == state.fullScreen) {
        return;
    }
    if (on) {
        state.style = GetWindowLongPtrW(window, GWL_STYLE);
        state.placement.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(window, &state.placement);
        const RECT screen = monitorOf(window).rcMonitor;
        SetWindowLongPtrW(window, GWL_STYLE,
                          state.style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
        // Covers the whole monitor, taskbar included; SWP_FRAMECHANGED makes the frameless style
        // take effect.
        SetWindowPos(window, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, state.style);
        SetWindowPlacement(window, &state.placement);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    state.fullScreen = on;
}

bool NativeHostWindow::isFullScreen() const {
    return windowedState().fullScreen;
}

void NativeHostWindow::show() {
    ShowWindow(handleOf(m_handle), SW_SHOW);
}

void NativeHostWindow::focus() {
    SetForegroundWindow(handleOf(m_handle));
}

void NativeHostWindow::close() {
    // The close is posted, not sent, so the host handles it after this call returns.
    PostMessageW(handleOf(m_handle), WM_CLOSE, 0, 0);
}

bool NativeHostWindow::isVisible() const {
    return IsWindowVisible(handleOf(m_handle)) != FALSE;
}

QSize NativeHostWindow::screenSize() const {
    const RECT screen = monitorOf(handleOf(m_handle)).rcMonitor;
    return {screen.right - screen.left, screen.bottom - screen.top};
}

} // namespace velora

#endif
