#include "desktop_identity.h"

#include <QApplication>
#include <QIcon>

namespace velora {

void ApplyDesktopIdentity() {
    // Before the first window: X11 takes its window class from the application name once.
    QCoreApplication::setApplicationName(QStringLiteral("velora_apps"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velora-apps"));

    // The theme's icon once installed; the drawn sizes built into the program otherwise.
    QIcon drawn;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        drawn.addFile(QStringLiteral(":/velora/icons/%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("velora-apps"), drawn));
}

} // namespace velora
