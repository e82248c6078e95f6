#pragma once

#include <QString>

namespace velora {

// One bug report of a user.
struct UserBugReport {
    static inline const QString kPendingStatus = QStringLiteral("PENDING");

    QString userId;
    QString reportText;
    QString feedbackStatus; // new reports are "PENDING"

    bool operator==(const UserBugReport&) const = default;
};

} // namespace velora
