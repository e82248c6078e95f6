#pragma once

#include "features/auth/widgets/pending_feature_view.h"

namespace velora {

// The account verification page of a user who is not verified yet. Until it is built, its back
// control returns to the sign-in tabs.
class OtpByGoogleView : public PendingFeatureView {
    Q_OBJECT
public:
    explicit OtpByGoogleView(QWidget* parent = nullptr);
};

} // namespace velora
