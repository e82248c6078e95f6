#include "features/auth/otp/views/otp_by_google_view.h"

#include "features/auth/widgets/back_to_sign_in.h"

namespace velora {

OtpByGoogleView::OtpByGoogleView(QWidget* parent)
    : PendingFeatureView(QStringLiteral("Verifikasi Akun"), {}, parent) {
    setOnBack(backToSignIn(this));
}

} // namespace velora
