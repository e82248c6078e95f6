#pragma once

#include <windows.h>

namespace velora {

// The window class of the host's top-level windows: registered at the first window, gone with
// the last one.
class WindowClassRegistry {
public:
    static WindowClassRegistry& Instance();

    // Registers the class when it is not yet, then gives its name.
    const wchar_t* GetWindowClass();
    void UnregisterWindowClass();

private:
    WindowClassRegistry() = default;

    bool class_registered_ = false;
};

} // namespace velora
