/*
 * Writes a start-up failure reason to the standard error and, on Windows, also shows it in a
 * blocking error box when standardErrorIsSeen finds neither a console nor a usable error handle.
 */
#include "platform/startup_failure_report.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velora {

namespace {

#ifdef _WIN32
// A console window counts as seen; otherwise only a disk file, pipe or character device behind the
// error handle counts, so a missing handle or an unknown type means unseen.
bool standardErrorIsSeen() {
    if (GetConsoleWindow() != nullptr) {
        return true;
    }
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = GetFileType(error);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}
#endif

} // namespace

void reportStartupFailure(const QString& reason) {
    std::fprintf(stderr, "velora: start-up stopped: %s\n", qPrintable(reason));
    std::fflush(stderr);
#ifdef _WIN32
    if (!standardErrorIsSeen()) {
        const QString text = QStringLiteral("Start-up stopped: %1").arg(reason);
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"Velora Apps",
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    }
#endif
}

} // namespace velora
