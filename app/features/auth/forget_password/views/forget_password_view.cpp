#include "features/auth/forget_password/views/forget_password_view.h"

namespace velora {

ForgetPasswordView::ForgetPasswordView(std::function<void()> onBack, QWidget* parent)
    : PendingFeatureView(QStringLiteral("Lupa Password"), std::move(onBack), parent) {}

} // namespace velora
