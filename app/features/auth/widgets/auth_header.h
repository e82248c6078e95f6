#pragma once

#include "presentation/widgets/clipped_header.h"

namespace velora {

class ThemedLabel;

// The blue band at the top of the authentication page: the Star pattern cut by the inverted
// clip, the white logo and the welcome title.
class AuthHeader : public ClippedHeader {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Selamat Datang \n di VELORAAPP");
    static inline const QString kPattern = QStringLiteral("assets/patterns/Star.png");
    static inline const QString kLogo = QStringLiteral("assets/logos/logo-veloraapps.png");
    static constexpr int kHeight = 270;
    static constexpr int kLogoWidth = 130;

    explicit AuthHeader(QWidget* parent = nullptr);

    ThemedLabel* titleLabel() const { return m_title; }

private:
    ThemedLabel* m_title = nullptr;
};

} // namespace velora
