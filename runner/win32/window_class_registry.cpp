/*
 * Registers the host's window class on demand and unregisters it. Instance gives the one registry.
 * GetWindowClass registers the class on its first call, or on the first call after
 * UnregisterWindowClass, and each call returns the class name for creating windows.
 */
#include "window_class_registry.h"

#include "resource.h"
#include "win32_window.h"

namespace velora {

namespace {
constexpr const wchar_t kWindowClassName[] = L"RUNNER_WIN32_WINDOW";
} // namespace

WindowClassRegistry& WindowClassRegistry::Instance() {
    // A function-local static, so it is constructed on the first call to Instance.
    static WindowClassRegistry registry;
    return registry;
}

const wchar_t* WindowClassRegistry::GetWindowClass() {
    if (!class_registered_) {
        WNDCLASSW window_class{};
        window_class.style = CS_HREDRAW | CS_VREDRAW;
        window_class.lpfnWndProc = Win32Window::WindowProcedure;
        window_class.cbClsExtra = 0;
        window_class.cbWndExtra = 0;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // With no background brush the system erases nothing, so the window procedure must paint
        // the whole client area.
        window_class.hbrBackground = nullptr;
        window_class.lpszMenuName = nullptr;
        window_class.lpszClassName = kWindowClassName;
        RegisterClassW(&window_class);
        class_registered_ = true;
    }
    return kWindowClassName;
}

void WindowClassRegistry::UnregisterWindowClass() {
    UnregisterClassW(kWindowClassName, nullptr);
    // Clearing the flag makes the next GetWindowClass register the class again.
    class_registered_ = false;
}

} // namespace velora
