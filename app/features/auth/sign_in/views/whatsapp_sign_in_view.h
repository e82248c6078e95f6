#pragma once

#include "features/auth/widgets/pending_feature_view.h"

namespace velora {

// The sign-in by a WhatsApp code. Until it is built it offers only the way back to the e-mail
// form.
class WhatsAppSignInView : public PendingFeatureView {
    Q_OBJECT
public:
    explicit WhatsAppSignInView(std::function<void()> onSwitchToEmail, QWidget* parent = nullptr);

    SecondaryButton* switchToEmailButton() const { return m_switchToEmail; }

private:
    SecondaryButton* m_switchToEmail = nullptr;
};

} // namespace velora
