#include "core/diagnostics/startup_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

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
#else
    return -1;
#endif
}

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
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

} // namespace velora
