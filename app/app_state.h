#pragma once

#include "core/ui/state_host.h"

#include <memory>

namespace velora {

// The shared objects of the screen tree, registered in their fixed order.
std::unique_ptr<StateHost> createStateHost();

} // namespace velora
