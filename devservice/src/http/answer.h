#pragma once

#include "http/reply.h"

#include <functional>
#include <optional>

namespace velora::dev {

// What a handler gives back: its reply at once, or a reply that comes later because its work
// runs off the service's thread (a password hash). The later reply's last step runs on the
// service's thread again and may refuse with ApiError like any handler.
class Answer {
public:
    // Builds the reply on the service's thread.
    using Finish = std::function<Reply()>;
    // Called once, on the service's thread, when the work is done.
    using Deliver = std::function<void(Finish finish)>;
    // Starts the work; it hands its last step to `deliver`.
    using Start = std::function<void(Deliver deliver)>;

    // Not explicit: most handlers answer at once and return a Reply.
    Answer(Reply reply);
    static Answer later(Start start);

    bool isLater() const { return !m_reply.has_value(); }
    const Reply& reply() const { return *m_reply; }
    void start(Deliver deliver) const { m_start(std::move(deliver)); }

private:
    explicit Answer(Start start);

    std::optional<Reply> m_reply;
    Start m_start;
};

} // namespace velora::dev
