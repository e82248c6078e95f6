#pragma once

#include "accounts/user_detail.h"

#include <QJsonObject>

#include <optional>

namespace velora::dev {

// The user-detail record, the same in replies and in data and state files.
class UserDetailJson {
public:
    static QJsonObject record(const UserDetail& detail);
    static std::optional<UserDetail> fromRecord(const QJsonObject& object, QString* error);
};

} // namespace velora::dev
