/*
 * Builds the lost-connection dialog by giving AlertDialogWidget a fixed image, title and message,
 * without delete styling, and with only a close button.
 */
#include "core/error_handling/network_error_dialog.h"

namespace velora {

NetworkErrorDialog::NetworkErrorDialog(std::function<void()> onRetry, QWidget* parent)
    : AlertDialogWidget(std::move(onRetry), QStringLiteral("assets/images/network_error.png"),
                        QStringLiteral("Koneksi Terputus"),
                        QStringLiteral("Tidak dapat terhubung ke internet"), /*isDelete=*/false,
                        /*closeOnly=*/true, parent) {
    // A fixed object name by which the dialog can be found among its parent's children.
    setObjectName(QStringLiteral("networkErrorDialog"));
}

} // namespace velora
