/*
 * Opens a new console, reopens stdout and stderr on CONOUT$, then brings the C++ streams and the
 * engine's streams in line with them.
 */
#include "debug_console.h"

#include "velora_engine.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace velora {

void AttachDebugConsole() {
    // AllocConsole fails when the process already has a console; nothing changes then.
    if (!AllocConsole()) {
        return;
    }
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio();
    VeloraResyncOutputStreams();
}

} // namespace velora
