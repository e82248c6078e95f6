#include "features/auth/sign_up/views/sign_up_view.h"

namespace velora {

SignUpView::SignUpView(QWidget* parent)
    : PendingFeatureView(QStringLiteral("Sign Up"), {}, parent) {}

} // namespace velora
