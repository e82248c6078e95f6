#pragma once

// Helpers of the Windows host's tests: message pumping, the test engine's journal, the theme
// setting in the registry and running the host program as a child process.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace velora::test {

// Dispatches messages until `done` holds or `timeout_ms` passed; the final value of `done`.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeout_ms = 5000);
void PumpMessagesFor(DWORD milliseconds);

std::vector<std::string> EngineJournal();
// Index of the first journal line starting with `prefix`, or -1.
int JournalIndex(const std::vector<std::string>& journal, const std::string& prefix);

// HKCU "AppsUseLightTheme" under the theme key; `value` < 0 deletes it.
void SetAppsUseLightTheme(int value);

std::wstring ProgramFolder();

struct ProcessResult {
    bool finished = false;
    DWORD exit_code = 0;
    std::vector<std::string> journal;
};

// Runs `program` with `arguments` (appended to the quoted program path as they are) and the
// test engine settings in `environment` ("NAME=value"), waiting up to 20 s.
ProcessResult RunHost(const std::wstring& program, const std::wstring& arguments,
                      const std::vector<std::wstring>& environment);

// The bytes of a UTF-8 text as the test engine writes arguments (lower-case hex).
std::string Hex(const std::string& bytes);

} // namespace velora::test
