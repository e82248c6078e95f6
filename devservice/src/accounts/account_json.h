#pragma once

#include "accounts/account.h"

#include <QJsonObject>

#include <optional>

namespace velora::dev {

// The JSON forms of an account: the user record of replies (snake_case keys), and the stored
// form of data and state files, which adds "password_hash".
class AccountJson {
public:
    static QJsonObject userRecord(const Account& account);
    static QJsonObject stored(const Account& account);
    static std::optional<Account> fromStored(const QJsonObject& object, QString* error);
};

} // namespace velora::dev
