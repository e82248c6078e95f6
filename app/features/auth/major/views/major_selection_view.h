#pragma once

#include "features/auth/widgets/pending_feature_view.h"

namespace velora {

// The choice of the student's major. Until it is built, its back control returns to the
// sign-in tabs.
class MajorSelectionView : public PendingFeatureView {
    Q_OBJECT
public:
    explicit MajorSelectionView(QWidget* parent = nullptr);
};

} // namespace velora
