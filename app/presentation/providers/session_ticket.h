#pragma once

#include "core/network/api_client.h"

#include <optional>

namespace velora {

// The session a request goes out under. A failure that comes back once another session has
// begun (a sign-out and a sign-in, maybe as someone else) is not the new session's: it must not
// put its error text, or empty lists, on the state the new session reads.
class SessionTicket {
public:
    explicit SessionTicket(const ApiClient& client)
        : m_client(client)
        , m_session(client.requestSession()) {}

    // A session that has only ended (this very failure may have signed the student out) is
    // not superseded: its failure text stays as before.
    bool isSuperseded() const {
        const std::optional<quint64> now = m_client.requestSession();
        return now.has_value() && now != m_session;
    }

    // Records read under a session that has since ended or been replaced belong to someone who
    // may no longer be here: they must not replace what the current session reads.
    bool isStale() const { return m_client.requestSession() != m_session; }

private:
    const ApiClient& m_client;
    std::optional<quint64> m_session;
};

} // namespace velora
