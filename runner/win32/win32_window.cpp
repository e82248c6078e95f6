/*
 * Base class for a Windows top-level window. Create fetches the shared window class, scales the
 * logical origin and size by the nearest monitor's DPI, and creates a hidden window whose creation
 * parameter is the object itself. WindowProcedure stores that pointer at WM_NCCREATE and forwards
 * later messages to the virtual HandleWindowMessage. That handler keeps the content window filling
 * the client area, follows DPI and theme changes, and posts quit on destroy when asked to. A
 * static count of live objects decides when the class is unregistered.
 */
#include "win32_window.h"

#include "dwm_attribute.h"
#include "velora_engine.h"
#include "window_class_registry.h"

namespace velora {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kUseImmersiveDarkMode = 20;

constexpr const wchar_t kThemeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kAppsUseLightTheme[] = L"AppsUseLightTheme";

// Truncates the product: 1280 at 120 DPI (scale 1.25) gives 1600, and 10 gives 12 from 12.5.
int Scale(unsigned int value, double scale) {
    return static_cast<int>(value * scale);
}

// Non-client areas follow the monitor's DPI where the system offers it (Windows 10 1607 on).
void EnableFullDpiSupportIfAvailable(HWND window) {
    // User32 is already loaded, so this only raises its reference count and FreeLibrary lowers it
    // again. Looking the function up by name keeps the program starting on systems that lack it.
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (user32 == nullptr) {
        return;
    }
    using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable != nullptr) {
        enable(window);
    }
    FreeLibrary(user32);
}

} // namespace

// Counts objects that are constructed and not yet destroyed, whether or not they hold a window.
int Win32Window::active_window_count_ = 0;

Win32Window::Win32Window() {
    ++active_window_count_;
}

Win32Window::~Win32Window() {
    --active_window_count_;
    Destroy();
}

bool Win32Window::Create(const std::wstring& title, const Point& origin, const Size& size) {
    // A second Create first tears down the existing window.
    Destroy();

    const wchar_t* window_class = WindowClassRegistry::Instance().GetWindowClass();

    const POINT target_point = {static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = MonitorFromPoint(target_point, MONITOR_DEFAULTTONEAREST);
    // 96 DPI gives scale 1.0; 144 DPI gives 1.5.
    const double scale = VeloraGetMonitorDpi(monitor) / 96.0;

    // The last argument reaches WindowProcedure as lpCreateParams at WM_NCCREATE. Without
    // WS_VISIBLE the window stays hidden until Show.
    HWND window =
        CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale),
                        Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale),
                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        return false;
    }
    ApplySystemTheme(window);
    return OnCreate();
}

bool Win32Window::Show() {
    return ShowWindow(window_handle_, SW_SHOWNORMAL) != 0;
}

void Win32Window::Destroy() {
    OnDestroy();
    if (window_handle_ != nullptr) {
        DestroyWindow(window_handle_);
        window_handle_ = nullptr;
    }
    // The destructor decrements the count before calling Destroy, so destroying the last object
    // unregisters the class; WM_DESTROY of a live object never does.
    if (active_window_count_ == 0) {
        WindowClassRegistry::Instance().UnregisterWindowClass();
    }
}

void Win32Window::SetContentWindow(HWND content) {
    content_window_handle_ = content;
    SetParent(content, window_handle_);
    const RECT frame = ClientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               TRUE);
    SetFocus(content_window_handle_);
}

RECT Win32Window::ClientArea() const {
    RECT frame{};
    GetClientRect(window_handle_, &frame);
    return frame;
}

void Win32Window::ApplySystemTheme(HWND window) {
    DWORD light_mode = 0;
    DWORD light_mode_size = sizeof(light_mode);
    const LSTATUS result = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kAppsUseLightTheme,
                                        RRF_RT_REG_DWORD, nullptr, &light_mode, &light_mode_size);
    if (result != ERROR_SUCCESS) {
        return;
    }
    // An AppsUseLightTheme of 0 turns the dark title bar on; any other value turns it off.
    const BOOL enable_dark_mode = light_mode == 0;
    SetDwmWindowAttribute(window, kUseImmersiveDarkMode, &enable_dark_mode,
                          sizeof(enable_dark_mode));
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
        auto* create_struct = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create_struct->lpCreateParams));
        auto* that = static_cast<Win32Window*>(create_struct->lpCreateParams);
        EnableFullDpiSupportIfAvailable(window);
        // Set here so that messages sent while CreateWindowExW is still running already find the
        // handle.
        that->window_handle_ = window;
    } else if (Win32Window* that = FromHandle(window)) {
        return that->HandleWindowMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

Win32Window* Win32Window::FromHandle(HWND window) noexcept {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Win32Window::HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                         LPARAM lparam) noexcept {
    switch (message) {
    case WM_DESTROY:
        // Cleared first because the system is already destroying the window: Destroy then skips
        // DestroyWindow and still runs OnDestroy.
        window_handle_ = nullptr;
        Destroy();
        if (quit_when_closed_) {
            PostQuitMessage(0);
        }
        return 0;

    case WM_DPICHANGED: {
        // lParam points to the rectangle the system suggests for the new DPI; taking it keeps the
        // window's logical size.
        const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }

    case WM_SIZE:
        if (content_window_handle_ != nullptr) {
            const RECT frame = ClientArea();
            MoveWindow(content_window_handle_, frame.left, frame.top, frame.right - frame.left,
                       frame.bottom - frame.top, TRUE);
        }
        return 0;

    case WM_ACTIVATE:
        if (content_window_handle_ != nullptr) {
            SetFocus(content_window_handle_);
        }
        return 0;

    case WM_DWMCOLORIZATIONCOLORCHANGED:
        // The colour settings changed, so the theme is read again and the title bar follows it.
        ApplySystemTheme(window_handle_);
        return 0;
    }
    return DefWindowProcW(window_handle_, message, wparam, lparam);
}

bool Win32Window::OnCreate() {
    return true;
}

void Win32Window::OnDestroy() {}

} // namespace velora
