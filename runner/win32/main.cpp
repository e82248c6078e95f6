// The Windows host program: console for diagnostics, the engine project for the "data" folder,
// the main window hidden until the engine's first frame, and the message loop until it closes.

#include "command_line.h"
#include "debug_console.h"
#include "engine_project.h"
#include "engine_window.h"

#include <windows.h>

#include <objbase.h>

int APIENTRY wWinMain(_In_ HINSTANCE /*instance*/, _In_opt_ HINSTANCE /*previous_instance*/,
                      _In_ wchar_t* /*command_line*/, _In_ int /*show_command*/) {
    // Started from a command prompt: write there. Under a debugger without one: open one.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        velora::AttachDebugConsole();
    }

    // Plug-ins and the engine may use COM on the UI thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    velora::EngineProject project(L"data");
    project.set_entry_point_arguments(velora::CommandLineArgumentsUtf8());

    velora::EngineWindow window(project);
    if (!window.Create(L"velora_apps", velora::Win32Window::Point(10, 10),
                       velora::Win32Window::Size(1280, 720))) {
        return EXIT_FAILURE;
    }
    window.SetQuitWhenClosed(true);

    MSG message;
    // GetMessageW gives -1 on an error: that ends the loop too rather than spinning on it.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    return EXIT_SUCCESS;
}
