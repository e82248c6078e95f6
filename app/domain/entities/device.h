#pragma once

#include "domain/entities/session.h"
#include "domain/entities/token.h"

#include <QList>

namespace velora {

// A device that holds one of the account's sessions (the device-limit refusal lists them).
struct Device {
    Token token;
    QList<Session> sessions;

    bool operator==(const Device&) const = default;
};

} // namespace velora
