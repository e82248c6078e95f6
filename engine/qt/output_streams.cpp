#include "output_streams.h"

#include <cstdio>
#include <iostream>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace velora::engine {

void OutputStreams::resync() {
#if defined(_WIN32)
    // The engine may run on a C runtime of its own: point its streams at the console too.
    if (GetConsoleWindow() != nullptr) {
        FILE* unused = nullptr;
        freopen_s(&unused, "CONOUT$", "w", stdout);
        freopen_s(&unused, "CONOUT$", "w", stderr);
    }
#endif
    std::fflush(stdout);
    std::fflush(stderr);
    // A stream that failed on the old target stays failed until cleared.
    std::cout.clear();
    std::cerr.clear();
    std::clog.clear();
}

} // namespace velora::engine
