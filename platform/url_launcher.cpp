/*
 * Keeps one process-wide launcher that install can replace, with null restoring a built-in
 * default. A URL is opened in the desktop's default handler only when it is valid and its scheme,
 * compared case-insensitively, is http or https.
 */
#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace velora {

namespace {
UrlLauncher*& installed() {
    static UrlLauncher defaultLauncher;
    static UrlLauncher* current = &defaultLauncher;
    return current;
}
} // namespace

UrlLauncher& UrlLauncher::instance() {
    return *installed();
}

void UrlLauncher::install(UrlLauncher* launcher) {
    static UrlLauncher defaultLauncher;
    installed() = launcher ? launcher : &defaultLauncher;
}

bool UrlLauncher::canLaunch(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool UrlLauncher::launch(const QUrl& url) {
    // The short circuit keeps any rejected URL away from QDesktopServices.
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

} // namespace velora
