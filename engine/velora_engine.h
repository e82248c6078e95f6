#pragma once

// The engine's C interface: what a host program calls to run the application module inside one
// of its windows. Plain C so that any host (and any build of the engine) can meet on it.

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(VELORA_ENGINE_BUILDING)
#define VELORA_ENGINE_EXPORT __declspec(dllexport)
#else
#define VELORA_ENGINE_EXPORT __declspec(dllimport)
#endif
#else
#define VELORA_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#if defined(__cplusplus)
extern "C" {
#endif

// Paths are UTF-16 on Windows (as the system hands them out) and UTF-8 elsewhere.
#if defined(_WIN32)
typedef wchar_t VeloraPathChar;
#else
typedef char VeloraPathChar;
#endif

// Native window: HWND on Windows. Where host and engine share one Qt (Linux), the view's
// QWidget*: the host places it like any child widget.
typedef void* VeloraNativeWindow;

// Monitor: HMONITOR on Windows; elsewhere the QScreen* the host found.
typedef void* VeloraMonitor;

typedef struct VeloraViewController* VeloraViewControllerRef;
typedef struct VeloraEngine* VeloraEngineRef;
typedef struct VeloraView* VeloraViewRef;
typedef struct VeloraPluginRegistrar* VeloraPluginRegistrarRef;

// What the engine runs. Relative paths are taken from the folder of the running program, not
// from the working folder.
typedef struct {
    size_t struct_size;                  // sizeof(VeloraEngineProject)
    const VeloraPathChar* assets_path;   // folder holding "assets/..." and ".env"
    const VeloraPathChar* icu_data_path; // ICU data file (an engine with system ICU ignores it)
    const VeloraPathChar* module_path;   // the application module
    const char* entry_point;             // NULL or "" for the module's default entry
    int entry_argc;                      // entry-point arguments (UTF-8)
    const char* const* entry_argv;
    int32_t render_option; // 0: frames drawn the engine's default way
    int32_t thread_option; // 0: the UI runs on the thread creating the controller
} VeloraEngineProject;

// Starts the engine for `project` in a view of width x height (host window pixels): loads the
// module, starts it with the entry-point arguments and runs its entry. NULL when any of that
// fails (the reason goes to the standard error).
VELORA_ENGINE_EXPORT VeloraViewControllerRef
VeloraViewControllerCreate(int width, int height, const VeloraEngineProject* project);

// Stops the engine and releases the view. NULL is ignored.
VELORA_ENGINE_EXPORT void VeloraViewControllerDestroy(VeloraViewControllerRef controller);

// Owned by the controller; valid until it is destroyed.
VELORA_ENGINE_EXPORT VeloraEngineRef
VeloraViewControllerGetEngine(VeloraViewControllerRef controller);
VELORA_ENGINE_EXPORT VeloraViewRef VeloraViewControllerGetView(VeloraViewControllerRef controller);

// Draws a frame soon, even when nothing changed and the view is not on screen yet.
VELORA_ENGINE_EXPORT void VeloraViewControllerForceRedraw(VeloraViewControllerRef controller);

VELORA_ENGINE_EXPORT VeloraNativeWindow VeloraViewGetNativeWindow(VeloraViewRef view);

// The registrar for one plug-in, created at the first request for its name and kept by the
// engine. NULL for an empty name.
VELORA_ENGINE_EXPORT VeloraPluginRegistrarRef
VeloraEngineGetPluginRegistrar(VeloraEngineRef engine, const char* plugin_name);

// A plug-in's registration entry marks its registrar once it serves the module.
VELORA_ENGINE_EXPORT void VeloraPluginRegistrarMarkRegistered(VeloraPluginRegistrarRef registrar);
VELORA_ENGINE_EXPORT int VeloraEngineIsPluginRegistered(VeloraEngineRef engine,
                                                        const char* plugin_name);

// Called once, after the next frame the engine draws; a later call replaces an earlier one and
// a NULL callback clears it.
typedef void (*VeloraFrameCallback)(void* user_data);
VELORA_ENGINE_EXPORT void VeloraEngineSetNextFrameCallback(VeloraEngineRef engine,
                                                           VeloraFrameCallback callback,
                                                           void* user_data);

// Offers a message of the host's top-level window. Windows: the window procedure's arguments.
// Qt hosts: `message` is the QEvent type and `lparam` the QEvent*. Non-zero when the engine
// handled it; then `*result` is the message's result.
VELORA_ENGINE_EXPORT int VeloraEngineHandleTopLevelMessage(VeloraEngineRef engine,
                                                           VeloraNativeWindow window,
                                                           uint32_t message, uintptr_t wparam,
                                                           intptr_t lparam, intptr_t* result);

// The set of installed fonts changed: pick up the new ones and lay text out again.
VELORA_ENGINE_EXPORT void VeloraEngineReloadSystemFonts(VeloraEngineRef engine);

// Dots per inch of a monitor, 96 being unscaled.
VELORA_ENGINE_EXPORT uint32_t VeloraGetMonitorDpi(VeloraMonitor monitor);

// The host pointed its standard output and error somewhere new; the engine follows.
VELORA_ENGINE_EXPORT void VeloraResyncOutputStreams(void);

#if defined(__cplusplus)
}
#endif
