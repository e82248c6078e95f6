#pragma once

#include "presentation/widgets/clipped_header.h"

namespace velora {

class ThemedLabel;

// The blue band at the top of the authentication page: the Star pattern cut by the inverted
// clip, the white logo and the welcome title. In a short page it gives up height first, so the
// form below keeps its room: down to the title alone, the logo left out when it does not fit.
class AuthHeader : public ClippedHeader {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Selamat Datang \n di VELORAAPP");
    static inline const QString kPattern = QStringLiteral("assets/patterns/Star.png");
    static inline const QString kLogo = QStringLiteral("assets/logos/logo-veloraapps.png");
    static constexpr int kHeight = 270;
    static constexpr int kLogoWidth = 130;
    // What the form keeps below the full header in a page 800 high.
    static constexpr int kBodyRoom = 530;

    explicit AuthHeader(QWidget* parent = nullptr);

    // Takes the height that a page `pageHeight` high leaves it.
    void fitPage(int pageHeight);
    // The height with the title alone.
    int titleOnlyHeight() const;
    bool isLogoShown() const;

    ThemedLabel* titleLabel() const { return m_title; }

private:
    QWidget* m_logo = nullptr;
    ThemedLabel* m_title = nullptr;
};

} // namespace velora
