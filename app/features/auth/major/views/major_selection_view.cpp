#include "features/auth/major/views/major_selection_view.h"

#include "features/auth/widgets/back_to_sign_in.h"

namespace velora {

MajorSelectionView::MajorSelectionView(QWidget* parent)
    : PendingFeatureView(QStringLiteral("Pilih Jurusan"), {}, parent) {
    setOnBack(backToSignIn(this));
}

} // namespace velora
