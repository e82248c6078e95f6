#pragma once

#include "core/async/wakeup.h"

#include <any>

namespace velora {

// Completes a modal entry of the navigator for whoever awaits it.
struct ModalCompletion {
    std::any result;
    Wakeup done;
};

} // namespace velora
