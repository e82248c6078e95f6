#pragma once

#include "features/auth/widgets/pending_feature_view.h"

namespace velora {

// The sign-up form of the second tab; not built yet.
class SignUpView : public PendingFeatureView {
    Q_OBJECT
public:
    explicit SignUpView(QWidget* parent = nullptr);
};

} // namespace velora
