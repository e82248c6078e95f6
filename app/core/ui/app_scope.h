#pragma once

#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "core/ui/state_host.h"

#include <QWidget>
#include <memory>

namespace velora {

// The root of the screen tree: the navigator, the shared state objects and the snack bar.
// Any widget inside finds them through `AppScope::of(widget)`.
class AppScope : public QWidget {
    Q_OBJECT
public:
    explicit AppScope(std::unique_ptr<StateHost> state, QWidget* parent = nullptr);
    ~AppScope() override;

    Navigator& navigator() { return *m_navigator; }
    StateHost& state() { return *m_state; }
    SnackBarHost& snackBars() { return *m_snackBars; }

    static AppScope* of(const QWidget* widget);

    // The state object of type T, read by a screen (created at its first read).
    template <typename T> static T& read(const QWidget* context) {
        return of(context)->state().template read<T>();
    }

private:
    std::unique_ptr<StateHost> m_state;
    Navigator* m_navigator = nullptr;
    SnackBarHost* m_snackBars = nullptr;
};

} // namespace velora
