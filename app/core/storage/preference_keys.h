#pragma once

#include <QString>

namespace velora::PreferenceKeys {

// Every key of the preferences store, in one place: each is read and written by more than
// one class.
inline QString onboardingSeen() {
    return QStringLiteral("isOnboarding");
}
inline QString darkMode() {
    return QStringLiteral("isDarkMode");
}
inline QString rememberMe() {
    return QStringLiteral("remember_me");
}
inline QString savedEmail() {
    return QStringLiteral("saved_email");
}
inline QString readNotificationIds() {
    return QStringLiteral("read_notification_ids");
}

} // namespace velora::PreferenceKeys
