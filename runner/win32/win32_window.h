#pragma once

#include <windows.h>

#include <string>

namespace velora {

// A top-level window of the host: DPI-aware placement, a content window filling the client
// area, the system's light or dark title bar, and quitting the message loop when closed.
class Win32Window {
public:
    struct Point {
        unsigned int x;
        unsigned int y;
        Point(unsigned int x, unsigned int y)
            : x(x)
            , y(y) {}
    };

    struct Size {
        unsigned int width;
        unsigned int height;
        Size(unsigned int width, unsigned int height)
            : width(width)
            , height(height) {}
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Origin and size in logical pixels, scaled by the DPI of the monitor nearest the origin.
    // The window starts hidden; false when it could not be created or `OnCreate` failed.
    bool Create(const std::wstring& title, const Point& origin, const Size& size);
    bool Show();
    void Destroy();

    // Makes `content` a child filling the client area, with the focus.
    void SetContentWindow(HWND content);
    HWND GetHandle() const { return window_handle_; }
    void SetQuitWhenClosed(bool quit_when_closed) { quit_when_closed_ = quit_when_closed; }
    RECT ClientArea() const;

    // Dark title bar when the user's apps use the dark theme; unchanged when that is unknown.
    static void ApplySystemTheme(HWND window);

    // The number of live window objects.
    static int ActiveWindowCount() { return active_window_count_; }

protected:
    virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                        LPARAM lparam) noexcept;
    virtual bool OnCreate();
    virtual void OnDestroy();

private:
    friend class WindowClassRegistry;

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) noexcept;
    static Win32Window* FromHandle(HWND window) noexcept;

    static int active_window_count_;

    bool quit_when_closed_ = false;
    HWND window_handle_ = nullptr;
    HWND content_window_handle_ = nullptr;
};

} // namespace velora
