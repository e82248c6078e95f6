#pragma once

namespace velora {

// Opens a console of the program's own and points the standard output and error at it.
void AttachDebugConsole();

} // namespace velora
