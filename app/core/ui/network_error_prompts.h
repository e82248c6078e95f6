#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace velora {

// The dialogs core puts up when the network fails. Core only asks for them; the look belongs to
// the presentation layer, which installs its maker at start-up.
class NetworkErrorPrompts {
public:
    virtual ~NetworkErrorPrompts() = default;

    // The lost-connection dialog; its button runs `onClose`, Escape is left to the barrier.
    virtual QWidget* createOfflinePrompt(std::function<void()> onClose) const = 0;
    // The timed-out request dialog: its button runs `onRetry`, Escape runs `onDismiss`.
    virtual QWidget* createTimeoutPrompt(std::function<void()> onRetry,
                                         std::function<void()> onDismiss) const = 0;

    // Replaces the maker; null removes it.
    static void install(std::unique_ptr<NetworkErrorPrompts> prompts);
    // The installed maker, or null: then no dialog is shown and the failure goes to its caller.
    static const NetworkErrorPrompts* installed();
};

} // namespace velora
