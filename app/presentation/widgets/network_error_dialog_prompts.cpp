/*
 * Supplies core's network failure prompts: the offline prompt has only the close action, so Escape
 * is not intercepted, while the timeout prompt also passes the dismiss callback for Escape.
 * install hands a new instance of this maker to core.
 */
#include "presentation/widgets/network_error_dialog_prompts.h"

#include "presentation/widgets/network_error_dialog.h"

namespace velora {

QWidget* NetworkErrorDialogPrompts::createOfflinePrompt(std::function<void()> onClose) const {
    return new NetworkErrorDialog(std::move(onClose));
}

QWidget* NetworkErrorDialogPrompts::createTimeoutPrompt(std::function<void()> onRetry,
                                                        std::function<void()> onDismiss) const {
    return new NetworkErrorDialog(std::move(onRetry), std::move(onDismiss));
}

void NetworkErrorDialogPrompts::install() {
    NetworkErrorPrompts::install(std::make_unique<NetworkErrorDialogPrompts>());
}

} // namespace velora
