#pragma once

#include <string>
#include <vector>

namespace velora {

// The process's arguments without the program name, as UTF-8.
std::vector<std::string> CommandLineArgumentsUtf8();

// UTF-8 of a UTF-16 text; "" for no text and for one that cannot be converted.
std::string WideToUtf8(const wchar_t* text);

} // namespace velora
