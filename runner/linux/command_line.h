#pragma once

#include <string>
#include <vector>

namespace velora {

// The program's arguments without its name, as UTF-8; one that is not valid UTF-8 becomes "".
std::vector<std::string> CommandLineArgumentsUtf8(int argc, char** argv);

} // namespace velora
