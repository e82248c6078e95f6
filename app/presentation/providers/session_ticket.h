#pragma once

#include "core/network/api_client.h"

#include <optional>

namespace velora {

// The session a request goes out under. A failure that comes back after a sign-out (and maybe
// a sign-in as someone else) belongs to the ended session: it must not put its error text, or
// empty lists, on the state the new session reads.
class SessionTicket {
public:
    SessionTicket()
        : m_session(ApiClient::client().requestSession()) {}

    bool isCurrent() const { return m_session == ApiClient::client().requestSession(); }

private:
    std::optional<quint64> m_session;
};

} // namespace velora
