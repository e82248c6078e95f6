/*
 * Launches an address externally and reports a failure in a snack bar, but only while the calling
 * widget survives and its page is still open.
 */
#include "presentation/widgets/external_link.h"

#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "platform/url_launcher.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace velora {

void openExternalLink(QWidget* context, const QString& address) {
    // Turns null if the widget is destroyed during the launch.
    QPointer<QWidget> guard(context);
    const bool opened = UrlLauncher::instance().launch(QUrl(address));
    if (opened || !guard) {
        return;
    }
    const Navigator* navigator = Navigator::of(guard);
    if (navigator && !navigator->contains(guard)) {
        return; // its page has been closed
    }
    showSnackBar(guard, QStringLiteral("Could not launch ") + address);
}

} // namespace velora
