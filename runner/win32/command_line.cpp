/*
 * Reads the process command line as UTF-16, splits it into arguments and converts each one to
 * UTF-8. WideToUtf8 does the conversion in two passes: first it measures, then it writes.
 */
#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

namespace velora {

std::vector<std::string> CommandLineArgumentsUtf8() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) {
        return {};
    }
    std::vector<std::string> arguments;
    // The program name stays behind.
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(WideToUtf8(argv[i]));
    }
    // CommandLineToArgvW returns one allocation, which is freed here once every argument has been
    // copied.
    LocalFree(argv);
    return arguments;
}

std::string WideToUtf8(const wchar_t* text) {
    if (text == nullptr) {
        return {};
    }
    // With length -1 the count includes the terminator: L"ab" gives 3, so target_length is 2.
    // Invalid UTF-16 gives 0, which makes it -1 and yields "".
    const int target_length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr) -
        1; // without the terminator
    const int input_length = static_cast<int>(wcslen(text));
    std::string utf8;
    if (target_length <= 0 || static_cast<size_t>(target_length) > utf8.max_size()) {
        return utf8;
    }
    utf8.resize(target_length);
    // The explicit input length keeps the terminator out of the string's buffer.
    const int converted = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, input_length,
                                              utf8.data(), target_length, nullptr, nullptr);
    if (converted == 0) {
        return {};
    }
    return utf8;
}

} // namespace velora
