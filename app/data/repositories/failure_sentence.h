#pragma once

#include <QString>
#include <exception>

namespace velora {

// A failure as one plain Indonesian sentence a student understands: never a class name, a
// status explanation in English or a raw reply body. Our own exceptions keep their message.
QString failureSentence(const std::exception& error);

} // namespace velora
