#pragma once

#include "presentation/widgets/alert_dialog_widget.h"

#include <functional>

namespace velora {

// The lost-connection dialog body, shared by the HTTP client's timeout retry and the
// connectivity watch: one "Tutup" button that runs `onRetry`.
class NetworkErrorDialog : public AlertDialogWidget {
    Q_OBJECT
public:
    explicit NetworkErrorDialog(std::function<void()> onRetry, QWidget* parent = nullptr);
};

} // namespace velora
