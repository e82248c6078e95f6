#pragma once

#include <QString>

namespace velora {

// One version of the privacy notice.
struct PrivacyPolicy {
    QString privacyText;
    bool isActive = false;

    bool operator==(const PrivacyPolicy&) const = default;
};

} // namespace velora
