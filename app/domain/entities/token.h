#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velora {

// The token of a signed-in device; its values are checked but not used.
struct Token {
    QString type;
    QString name;
    QStringList abilities;
    std::optional<QString> lastUsedAt;
    std::optional<QString> expiresAt;

    bool operator==(const Token&) const = default;
};

} // namespace velora
