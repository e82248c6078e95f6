#pragma once

#include "velora_engine.h"

namespace velora {

// Hands every native plug-in its registrar from `engine`, in a fixed order.
void RegisterAllPlugins(VeloraEngineRef engine);

} // namespace velora
