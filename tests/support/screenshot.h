#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace velora::test {

// Saves what `widget` shows as <VELORA_SCREENSHOT_DIR>/<name>.png (build/screenshots by default)
// and answers the file's path, or "" when it could not be written.
inline QString saveScreenshot(QWidget* widget, const QString& name) {
    QString folder = qEnvironmentVariable("VELORA_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        folder = QDir::current().filePath(QStringLiteral("screenshots"));
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path) ? path : QString();
}

} // namespace velora::test
