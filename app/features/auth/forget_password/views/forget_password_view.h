#pragma once

#include "features/auth/widgets/pending_feature_view.h"

namespace velora {

// The forgotten-password page. Until it is built it offers only its back control.
class ForgetPasswordView : public PendingFeatureView {
    Q_OBJECT
public:
    explicit ForgetPasswordView(std::function<void()> onBack, QWidget* parent = nullptr);
};

} // namespace velora
