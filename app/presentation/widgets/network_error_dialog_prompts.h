#pragma once

#include "core/ui/network_error_prompts.h"

namespace velora {

// Makes core's network failure dialogs out of `NetworkErrorDialog`.
class NetworkErrorDialogPrompts : public NetworkErrorPrompts {
public:
    QWidget* createOfflinePrompt(std::function<void()> onClose) const override;
    QWidget* createTimeoutPrompt(std::function<void()> onRetry,
                                 std::function<void()> onDismiss) const override;

    // Installs this maker for core; the application root calls it once at start-up.
    static void install();
};

} // namespace velora
