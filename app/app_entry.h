#pragma once

// The module's entry as the engine sees it. The engine creates the Qt application and the view
// widget, then calls `velora_app_main` once; the module builds its screens inside the view.

#include "core/app_export.h"

extern "C" {

struct VeloraAppEntryArgs {
    int structSize;          // sizeof(VeloraAppEntryArgs), for forward compatibility
    const char* assetsPath;  // the folder that holds "assets/..." and ".env" (UTF-8)
    int argc;                // entry-point arguments, without the program name
    const char* const* argv; // (UTF-8; the module does not read them)
    void* rootView;          // QWidget*: the engine's view, parent of every screen
};

// Returns 0 when the module runs, non-zero when start-up stopped (nothing is shown).
VELORA_APP_EXPORT int velora_app_main(const VeloraAppEntryArgs* args);

// Name the engine resolves in the module.
#define VELORA_APP_ENTRY_SYMBOL "velora_app_main"
}
