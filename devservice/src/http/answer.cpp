/*
 * Builds an Answer from a ready reply, or through later from a start function for deferred work.
 */
#include "http/answer.h"

namespace velora::dev {

Answer::Answer(Reply reply)
    : m_reply(std::move(reply)) {}

Answer::Answer(Start start)
    : m_start(std::move(start)) {}

Answer Answer::later(Start start) {
    return Answer(std::move(start));
}

} // namespace velora::dev
