#pragma once

#include <QWidget>
#include <functional>

namespace velora {

// The back action of the verification and major steps: the session's
// `navigateToSignInScreen`, found from `context` when the action runs.
std::function<void()> backToSignIn(QWidget* context);

} // namespace velora
