#pragma once

#include "core/ui/state_host.h"

#include <memory>

namespace velora {

class SecureStore;

// The shared objects of the screen tree, registered in their fixed order, over the given
// secure store (the platform's, or an in-memory one in tests).
std::unique_ptr<StateHost> createStateHost(SecureStore& secureStore);

// The platform's secure store, opened at first use.
SecureStore& platformSecureStore();

} // namespace velora
