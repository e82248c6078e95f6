// The engine's C interface over the Qt engine classes.

#include "velora_engine.h"

#include "engine.h"
#include "engine_view.h"
#include "output_streams.h"
#include "view_controller.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#if defined(_WIN32)
#include <shellscalingapi.h>
#endif

using velora::engine::Engine;
using velora::engine::EngineView;
using velora::engine::PluginRegistrar;
using velora::engine::ViewController;

namespace {

// Each C handle is the C++ object pointer cast to an opaque type; these helpers cast back without
// any check.
ViewController* controllerOf(VeloraViewControllerRef ref) {
    return reinterpret_cast<ViewController*>(ref);
}
Engine* engineOf(VeloraEngineRef ref) {
    return reinterpret_cast<Engine*>(ref);
}
EngineView* viewOf(VeloraViewRef ref) {
    return reinterpret_cast<EngineView*>(ref);
}
PluginRegistrar* registrarOf(VeloraPluginRegistrarRef ref) {
    return reinterpret_cast<PluginRegistrar*>(ref);
}

} // namespace

extern "C" {

VeloraViewControllerRef VeloraViewControllerCreate(int width, int height,
                                                   const VeloraEngineProject* project) {
    // A null project yields a null handle instead of a controller.
    if (project == nullptr) {
        return nullptr;
    }
    // The controller is released from its unique_ptr, so the caller owns it until
    // VeloraViewControllerDestroy.
    return reinterpret_cast<VeloraViewControllerRef>(
        ViewController::create(width, height, *project).release());
}

void VeloraViewControllerDestroy(VeloraViewControllerRef controller) {
    // Deleting a null handle does nothing.
    delete controllerOf(controller);
}

VeloraEngineRef VeloraViewControllerGetEngine(VeloraViewControllerRef controller) {
    // A null controller gives a null engine handle.
    return controller ? reinterpret_cast<VeloraEngineRef>(controllerOf(controller)->engine())
                      : nullptr;
}

VeloraViewRef VeloraViewControllerGetView(VeloraViewControllerRef controller) {
    return controller ? reinterpret_cast<VeloraViewRef>(controllerOf(controller)->view()) : nullptr;
}

void VeloraViewControllerForceRedraw(VeloraViewControllerRef controller) {
    // Like most functions here, a null handle is ignored rather than dereferenced.
    if (controller != nullptr) {
        controllerOf(controller)->forceRedraw();
    }
}

VeloraNativeWindow VeloraViewGetNativeWindow(VeloraViewRef view) {
    if (view == nullptr) {
        return nullptr;
    }
#if defined(_WIN32)
    // The host makes the handle a child of its window: no frame of its own. Set before the
    // handle exists; changing flags later would recreate it.
    if (!viewOf(view)->testAttribute(Qt::WA_WState_Created)) {
        viewOf(view)->setWindowFlag(Qt::FramelessWindowHint);
    }
    // winId() creates the native window if it does not exist yet, so the flag set above is part of
    // it from the start.
    return reinterpret_cast<VeloraNativeWindow>(viewOf(view)->winId());
#else
    // Outside Windows, the native window handed to the host is the QWidget pointer itself.
    return static_cast<QWidget*>(viewOf(view));
#endif
}

VeloraPluginRegistrarRef VeloraEngineGetPluginRegistrar(VeloraEngineRef engine,
                                                        const char* plugin_name) {
    if (engine == nullptr || plugin_name == nullptr) {
        return nullptr;
    }
    // The plugin name is read as UTF-8 and the registrar is looked up on the engine by that name.
    return reinterpret_cast<VeloraPluginRegistrarRef>(
        engineOf(engine)->registrar(QString::fromUtf8(plugin_name)));
}

void VeloraPluginRegistrarMarkRegistered(VeloraPluginRegistrarRef registrar) {
    if (registrar != nullptr) {
        registrarOf(registrar)->markRegistered();
    }
}

int VeloraEngineIsPluginRegistered(VeloraEngineRef engine, const char* plugin_name) {
    if (engine == nullptr || plugin_name == nullptr) {
        return 0;
    }
    // The bool is turned into 1 or 0 for C callers; null arguments give 0.
    return engineOf(engine)->isPluginRegistered(QString::fromUtf8(plugin_name)) ? 1 : 0;
}

void VeloraEngineSetNextFrameCallback(VeloraEngineRef engine, VeloraFrameCallback callback,
                                      void* user_data) {
    if (engine != nullptr) {
        engineOf(engine)->setNextFrameCallback(callback, user_data);
    }
}

int VeloraEngineHandleTopLevelMessage(VeloraEngineRef engine, VeloraNativeWindow window,
                                      uint32_t message, uintptr_t wparam, intptr_t lparam,
                                      intptr_t* result) {
    if (engine == nullptr) {
        return 0;
    }
    qintptr handled = 0;
    // Returns 0 when the engine did not handle the message. *result is written only when it did
    // and a result pointer was given.
    if (!engineOf(engine)->handleTopLevelMessage(window, message, wparam, lparam, &handled)) {
        return 0;
    }
    if (result != nullptr) {
        *result = handled;
    }
    return 1;
}

void VeloraEngineReloadSystemFonts(VeloraEngineRef engine) {
    if (engine != nullptr) {
        engineOf(engine)->reloadSystemFonts();
    }
}

uint32_t VeloraGetMonitorDpi(VeloraMonitor monitor) {
#if defined(_WIN32)
    // 96 is the baseline DPI, returned for a null monitor or when the query fails. Only the
    // horizontal value is reported.
    UINT x = 96;
    UINT y = 96;
    if (monitor == nullptr ||
        FAILED(GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &x, &y))) {
        return 96;
    }
    return x;
#else
    // Qt's logical DPI: device scaling is already part of the coordinates a Qt host uses.
    const QScreen* screen = static_cast<const QScreen*>(monitor);
    if (screen == nullptr) {
        // A null monitor falls back to the primary screen, and to 96 when there is no screen at
        // all.
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return 96;
    }
    // Rounded to the nearest whole number, so a logical DPI of 95.6 gives 96.
    return static_cast<uint32_t>(std::lround(screen->logicalDotsPerInch()));
#endif
}

void VeloraResyncOutputStreams(void) {
    velora::engine::OutputStreams::resync();
}

} // extern "C"
