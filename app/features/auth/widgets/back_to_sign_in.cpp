/*
 * Returns an action that looks up the AuthProvider only when it runs, and does nothing once
 * `context` is destroyed or has no AppScope.
 */
#include "features/auth/widgets/back_to_sign_in.h"

#include "core/ui/app_scope.h"
#include "presentation/providers/auth_provider.h"

#include <QPointer>

namespace velora {

std::function<void()> backToSignIn(QWidget* context) {
    return [guard = QPointer<QWidget>(context)]() {
        if (guard && AppScope::of(guard)) {
            AppScope::read<AuthProvider>(guard).navigateToSignInScreen();
        }
    };
}

} // namespace velora
