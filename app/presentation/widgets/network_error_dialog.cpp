/*
 * Builds the lost-connection dialog on the shared alert dialog with a fixed picture, title and
 * message, and a single close-only button that runs the retry callback. When a dismiss callback is
 * set, Escape is accepted and runs it; otherwise every key goes on to the base dialog.
 */
#include "presentation/widgets/network_error_dialog.h"

#include <QKeyEvent>

namespace velora {

NetworkErrorDialog::NetworkErrorDialog(std::function<void()> onRetry, QWidget* parent)
    : NetworkErrorDialog(std::move(onRetry), {}, parent) {}

NetworkErrorDialog::NetworkErrorDialog(std::function<void()> onRetry,
                                       std::function<void()> onDismiss, QWidget* parent)
    : AlertDialogWidget(std::move(onRetry), QStringLiteral("assets/images/network_error.png"),
                        QStringLiteral("Koneksi Terputus"),
                        QStringLiteral("Tidak dapat terhubung ke internet"), /*isDelete=*/false,
                        /*closeOnly=*/true, parent)
    , m_onDismiss(std::move(onDismiss)) {
    setObjectName(QStringLiteral("networkErrorDialog"));
}

void NetworkErrorDialog::keyPressEvent(QKeyEvent* event) {
    // An empty dismiss callback never catches Escape.
    if (event->key() == Qt::Key_Escape && m_onDismiss) {
        event->accept();
        m_onDismiss();
        return;
    }
    AlertDialogWidget::keyPressEvent(event);
}

} // namespace velora
