#include "core/diagnostics/startup_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace velora {

double StartupProbe::millisecondsSinceProcessStart() {
#if defined(__linux__)
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray text = stat.readAll();
    const qsizetype afterName = text.lastIndexOf(')');
    const QList<QByteArray> fields = text.mid(afterName + 2).split(' ');
    if (fields.size() < 20) {
        return -1;
    }
    const double startTicks = fields.at(19).toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
#elif defined(_WIN32)
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        return -1;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // FILETIME counts 100 ns steps.
    return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
#else
    return -1;
#endif
}

namespace {

void quitProgram() {
#if defined(_WIN32)
    // The Windows host runs its own message loop, which Qt's quit does not end: close the
    // host's window instead, as the user would.
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->handle() == nullptr) {
            continue; // asking for its handle would make one
        }
        const auto handle = reinterpret_cast<HWND>(window->winId());
        const HWND root = GetAncestor(handle, GA_ROOT);
        if (root != nullptr && (root != handle || window->type() == Qt::ForeignWindow)) {
            PostMessageW(root, WM_CLOSE, 0, 0);
        }
    }
#endif
    QCoreApplication::quit();
}

} // namespace

void StartupProbe::firstFrameDrawn() {
    static bool reported = false;
    const QByteArray mode = qgetenv("VELORA_STARTUP_PROBE");
    if (reported || mode.isEmpty()) {
        return;
    }
    reported = true;
    std::fprintf(stderr, "velora-startup-ms %.1f\n", millisecondsSinceProcessStart());
    std::fflush(stderr);
    if (mode == "exit") {
        QTimer::singleShot(0, qApp, &quitProgram);
    }
}

} // namespace velora
