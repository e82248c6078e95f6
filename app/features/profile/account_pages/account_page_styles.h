#pragma once

#include "presentation/themes/app_theme.h"

namespace velora {

// Text styles of the account pages that the themes leave to the toolkit's defaults.
struct AccountPageStyles {
    // Headings of the form pages ("Laporkan permasalahan Bug ...").
    static TextStyle titleSmall(const AppTheme& theme) {
        return theme.titleMedium.withSize(14).withWeight(QFont::Medium);
    }
    static TextStyle titleLarge(const AppTheme& theme) {
        return theme.titleMedium.withSize(22).withWeight(QFont::Normal);
    }
    // The privacy and terms texts: body-large at 16.
    static TextStyle policyText(const AppTheme& theme) { return theme.bodyLarge.withSize(16); }
};

} // namespace velora
