#pragma once

#include "presentation/widgets/alert_dialog_widget.h"

#include <functional>

namespace velora {

// The lost-connection dialog body, shared by the HTTP client's timeout retry and the
// connectivity watch: one "Tutup" button that runs `onRetry`. With `onDismiss`, Escape runs it
// (closing without a retry); without, Escape is left to the dialog's barrier.
class NetworkErrorDialog : public AlertDialogWidget {
    Q_OBJECT
public:
    explicit NetworkErrorDialog(std::function<void()> onRetry, QWidget* parent = nullptr);
    NetworkErrorDialog(std::function<void()> onRetry, std::function<void()> onDismiss,
                       QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onDismiss;
};

} // namespace velora
