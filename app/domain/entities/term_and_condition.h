#pragma once

#include <QString>

namespace velora {

// One version of the terms and conditions.
struct TermAndCondition {
    QString termText;
    QString conditionText;
    bool isActive = false;

    bool operator==(const TermAndCondition&) const = default;
};

} // namespace velora
