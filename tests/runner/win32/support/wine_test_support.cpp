/*
 * Provides the helpers the Windows host's tests share: pumping the calling thread's message queue
 * until a condition holds, reading the in-process engine journal, setting the light-theme registry
 * value, and running the host as a child process. RunHost sets the test engine's environment
 * variables in this process so the child inherits them, points the engine's journal at a temporary
 * file, waits for the child, then reads that file back and clears the variables. The message pump
 * helpers work only on the calling thread's queue, so they must run on the thread that owns the
 * windows under test.
 */
#include "wine_test_support.h"

#include "test_engine_control.h"

#include <cstdio>
#include <fstream>

namespace velora::test {

// The loop tests `done` before each round of dispatching. Once the deadline has passed it asks
// `done` one last time, so a condition met during the last dispatch still counts as success.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeout_ms) {
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    while (!done()) {
        if (GetTickCount64() > deadline) {
            return done();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Sleeps up to 10 ms or until new input arrives, so the loop does not spin while the queue
        // is empty.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpMessagesFor(DWORD milliseconds) {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    // The condition turns true once `milliseconds` have passed. The extra 1000 ms of timeout keeps
    // the pump's own deadline from ending it first. For example, 200 pumps for about 200 ms
    // against a 1200 ms limit.
    PumpMessagesUntil([&] { return GetTickCount64() >= until; }, milliseconds + 1000);
}

std::vector<std::string> EngineJournal() {
    std::vector<std::string> lines;
    for (size_t i = 0; i < VeloraTestEngineJournalSize(); ++i) {
        lines.emplace_back(VeloraTestEngineJournalLine(i));
    }
    return lines;
}

int JournalIndex(const std::vector<std::string>& journal, const std::string& prefix) {
    for (size_t i = 0; i < journal.size(); ++i) {
        // rfind with position 0 only matches at the start, so this is a prefix test. An empty
        // prefix matches the first line of any non-empty journal.
        if (journal[i].rfind(prefix, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SetAppsUseLightTheme(int value) {
    const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    // A negative value removes the value from the key rather than writing it.
    if (value < 0) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme");
        return;
    }
    const DWORD data = static_cast<DWORD>(value);
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme", REG_DWORD, &data, sizeof data);
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

namespace {

// Reads bytes as they are, splitting only on '\n'. Returns an empty list when the file cannot be
// opened.
std::vector<std::string> ReadLines(const std::wstring& path) {
    std::vector<std::string> lines;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return lines;
    }
    std::string line;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(file);
    return lines;
}

// GetTempFileNameW with 0 as the number creates an empty file with a unique name in the temp
// folder.
std::wstring TemporaryFile() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t path[MAX_PATH];
    GetTempFileNameW(folder, L"vtj", 0, path);
    return path;
}

} // namespace

ProcessResult RunHost(const std::wstring& program, const std::wstring& arguments,
                      const std::vector<std::wstring>& environment) {
    const std::wstring journal = TemporaryFile();
    // These are cleared before the caller's settings are applied, so nothing set for an earlier
    // run carries into this child.
    const wchar_t* names[] = {L"VELORA_TEST_ENGINE_DPI", L"VELORA_TEST_ENGINE_FAIL",
                              L"VELORA_TEST_ENGINE_CLOSE_AFTER_FRAME"};
    for (const wchar_t* name : names) {
        SetEnvironmentVariableW(name, nullptr);
    }
    // CreateProcessW below passes a null environment, so the child inherits this process's
    // variables, including this journal path.
    SetEnvironmentVariableW(L"VELORA_TEST_ENGINE_JOURNAL", journal.c_str());
    for (const std::wstring& assignment : environment) {
        // Each entry is split at its first '='. For example, "VELORA_TEST_ENGINE_DPI=144" sets
        // VELORA_TEST_ENGINE_DPI to "144".
        const size_t equals = assignment.find(L'=');
        SetEnvironmentVariableW(assignment.substr(0, equals).c_str(),
                                assignment.substr(equals + 1).c_str());
    }

    // The program path is quoted so that spaces in it do not split the command line.
    std::wstring command_line = L"\"" + program + L"\"";
    if (!arguments.empty()) {
        command_line += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ProcessResult result;
    // The child runs with the test program's folder as its working directory, so its relative
    // paths resolve as they do next to this test.
    if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       ProgramFolder().c_str(), &startup, &process)) {
        // `finished` stays false on a timeout or when the exit code cannot be read, and
        // `exit_code` then stays 0.
        if (WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0) {
            result.finished = GetExitCodeProcess(process.hProcess, &result.exit_code) != 0;
        } else {
            // A child still running after 20 s is killed with exit code 99 so that later tests do
            // not wait on it.
            TerminateProcess(process.hProcess, 99);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    for (const wchar_t* name : names) {
        SetEnvironmentVariableW(name, nullptr);
    }
    SetEnvironmentVariableW(L"VELORA_TEST_ENGINE_JOURNAL", nullptr);
    // The journal is read only after the child has ended or been killed, so it holds every line
    // the child flushed.
    result.journal = ReadLines(journal);
    DeleteFileW(journal.c_str());
    return result;
}

// Each byte becomes two lower-case digits, high nibble first. For example, "A" (0x41) gives "41":
// 0x41 >> 4 is 4 and 0x41 & 15 is 1.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

} // namespace velora::test
