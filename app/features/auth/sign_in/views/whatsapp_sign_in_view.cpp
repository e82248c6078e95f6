#include "features/auth/sign_in/views/whatsapp_sign_in_view.h"

namespace velora {

WhatsAppSignInView::WhatsAppSignInView(std::function<void()> onSwitchToEmail, QWidget* parent)
    : PendingFeatureView(QStringLiteral("Login Menggunakan WhatsApp"), {}, parent) {
    m_switchToEmail =
        addAction(QStringLiteral("Login Menggunakan Email"), std::move(onSwitchToEmail));
}

} // namespace velora
