// A stand-in for the engine's desktop library on Windows: the engine's C interface with a plain
// child window as the view. It draws nothing of a module; it keeps a journal of what the host
// asked for and lets tests choose the monitor DPI, failures and when frames arrive.

#include "test_engine_control.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Private message that VeloraViewControllerForceRedraw posts to the view and ViewProcedure turns
// into a frame.
constexpr UINT kFrameRequest = WM_APP + 1;
constexpr wchar_t kViewClass[] = L"VELORA_TEST_ENGINE_VIEW";
// Class of the hidden popup that holds each view until a host gives it another parent.
constexpr wchar_t kParkingClass[] = L"VELORA_TEST_ENGINE_PARKING";

// One per plugin name per engine. `registered` changes only through
// VeloraPluginRegistrarMarkRegistered.
struct Registrar {
    std::string name;
    bool registered = false;
};

struct Controller;

// The map holds each registrar through a unique_ptr, so the pointer handed out as a registrar ref
// stays the same for the engine's lifetime. next_frame and next_frame_data are set together and
// cleared together by DrawFrame.
struct Engine {
    Controller* controller = nullptr;
    std::map<std::string, std::unique_ptr<Registrar>> registrars;
    VeloraFrameCallback next_frame = nullptr;
    void* next_frame_data = nullptr;
};

struct View {
    HWND window = nullptr;
};

// Engine and view are embedded here, so their refs are addresses inside the controller and stay
// valid only until VeloraViewControllerDestroy deletes it. frame_pending records a requested frame
// that has not been drawn yet.
struct Controller {
    Engine engine;
    View view;
    HWND parking = nullptr;
    bool frame_pending = false;
    bool closed_after_frame = false;
};

// The claimed-message fields are set only by VeloraTestEngineClaimMessage. hold_frames is set only
// by VeloraTestEngineHoldFrames and has no environment variable.
struct Settings {
    uint32_t dpi = 96;
    std::string failure;
    bool hold_frames = false;
    bool close_after_frame = false;
    std::string journal_file;
    bool has_claim = false;
    UINT claimed_message = 0;
    intptr_t claimed_result = 0;
};

// The environment is read once, on the first call in the process. Later changes to the variables
// have no effect, and tests in the same process change values through the VeloraTestEngine*
// setters.
Settings& settings() {
    static Settings value = [] {
        Settings initial;
        if (const char* dpi = std::getenv("VELORA_TEST_ENGINE_DPI")) {
            initial.dpi = static_cast<uint32_t>(std::strtoul(dpi, nullptr, 10));
        }
        if (const char* failure = std::getenv("VELORA_TEST_ENGINE_FAIL")) {
            initial.failure = failure;
        }
        if (const char* file = std::getenv("VELORA_TEST_ENGINE_JOURNAL")) {
            initial.journal_file = file;
        }
        const char* close = std::getenv("VELORA_TEST_ENGINE_CLOSE_AFTER_FRAME");
        initial.close_after_frame = close != nullptr && std::string(close) == "1";
        return initial;
    }();
    return value;
}

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

std::vector<Controller*>& controllers() {
    static std::vector<Controller*> live;
    return live;
}

HWND g_last_view = nullptr;

// Each line is kept in memory and, when a journal file is set, appended to it. The file is opened
// and closed per line, so a child process killed after a line still leaves that line in the file.
void Record(const std::string& line) {
    journal().push_back(line);
    if (settings().journal_file.empty()) {
        return;
    }
    if (FILE* file = std::fopen(settings().journal_file.c_str(), "ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

// The size from the first call includes the terminating null, hence size - 1 for the string
// length. A null pointer becomes "(none)" in the journal.
std::string Utf8(const wchar_t* text) {
    if (text == nullptr) {
        return "(none)";
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

bool Visible(HWND window) {
    return window != nullptr && IsWindowVisible(window);
}

// Format is "left top width height". For example, the rect (10, 20, 650, 500) gives "10 20 640
// 480".
std::string WindowPlacement(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    char text[96];
    std::snprintf(text, sizeof text, "%ld %ld %ld %ld", rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top);
    return text;
}

Controller* ControllerOfView(HWND window) {
    for (Controller* controller : controllers()) {
        if (controller->view.window == window) {
            return controller;
        }
    }
    return nullptr;
}

// Every frame is recorded, with or without a callback. The callback part runs only when one is
// set.
void DrawFrame(Controller* controller) {
    controller->frame_pending = false;
    HWND top_level = GetAncestor(controller->view.window, GA_ROOT);
    Record("frame visible=" + std::to_string(Visible(top_level) ? 1 : 0) + " window " +
           WindowPlacement(top_level));
    Engine& engine = controller->engine;
    if (engine.next_frame == nullptr) {
        return;
    }
    // The callback is copied and cleared before it is called. It therefore runs once, and a new
    // callback it sets during the call is kept for the next frame.
    const VeloraFrameCallback callback = engine.next_frame;
    void* const data = engine.next_frame_data;
    engine.next_frame = nullptr;
    engine.next_frame_data = nullptr;
    callback(data);
    Record("after-callback visible=" + std::to_string(Visible(top_level) ? 1 : 0));
    // Closes the top-level window at most once per controller, and only after a frame that ran a
    // callback.
    if (settings().close_after_frame && !controller->closed_after_frame) {
        controller->closed_after_frame = true;
        PostMessageW(top_level, WM_CLOSE, 0, 0);
    }
}

// Handles the view's window messages: frame requests and painting. Everything else goes to
// DefWindowProcW.
LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case kFrameRequest:
        if (Controller* controller = ControllerOfView(window)) {
            // While frames are held, the request is dropped but frame_pending stays true, so
            // VeloraTestEngineDeliverHeldFrame can draw it later.
            if (!settings().hold_frames) {
                DrawFrame(controller);
            }
        }
        return 0;
    // Paints the dirty area white and validates it, so Windows stops sending WM_PAINT for that
    // area.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// The static flag registers both classes only once per process, on the first create.
void RegisterClasses() {
    static bool registered = false;
    if (registered) {
        return;
    }
    WNDCLASSW view{};
    view.lpfnWndProc = ViewProcedure;
    view.hInstance = GetModuleHandleW(nullptr);
    view.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    view.lpszClassName = kViewClass;
    RegisterClassW(&view);
    WNDCLASSW parking{};
    parking.lpfnWndProc = DefWindowProcW;
    parking.hInstance = GetModuleHandleW(nullptr);
    parking.lpszClassName = kParkingClass;
    RegisterClassW(&parking);
    registered = true;
}

Controller* AsController(VeloraViewControllerRef ref) {
    return reinterpret_cast<Controller*>(ref);
}
Engine* AsEngine(VeloraEngineRef ref) {
    return reinterpret_cast<Engine*>(ref);
}

} // namespace

extern "C" {

// The request is journaled before any check, so a refused project still leaves its "create" line.
VeloraViewControllerRef VeloraViewControllerCreate(int width, int height,
                                                   const VeloraEngineProject* project) {
    Record("create " + std::to_string(width) + "x" + std::to_string(height));
    // A description smaller than this library's struct is refused, with a "bad project" line.
    if (project == nullptr || project->struct_size < sizeof(VeloraEngineProject)) {
        Record("bad project");
        return nullptr;
    }
    Record("assets " + Utf8(project->assets_path));
    Record("icu " + Utf8(project->icu_data_path));
    Record("module " + Utf8(project->module_path));
    Record(std::string("entry ") + (project->entry_point ? project->entry_point : "(default)"));
    for (int i = 0; i < project->entry_argc; ++i) {
        Record("arg " + Hex(project->entry_argv[i] ? project->entry_argv[i] : ""));
    }
    Record("options " + std::to_string(project->render_option) + " " +
           std::to_string(project->thread_option));
    // The "create" failure comes after all fields are journaled, so tests can check what was
    // passed even when the start fails.
    if (settings().failure == "create") {
        return nullptr;
    }
    RegisterClasses();
    auto* controller = new Controller;
    controller->engine.controller = controller;
    // The view is a child window and needs a parent at creation. The parking popup is never shown.
    controller->parking = CreateWindowExW(0, kParkingClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                          nullptr, GetModuleHandleW(nullptr), nullptr);
    controller->view.window =
        CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width,
                        height, controller->parking, nullptr, GetModuleHandleW(nullptr), nullptr);
    g_last_view = controller->view.window;
    controllers().push_back(controller);
    return reinterpret_cast<VeloraViewControllerRef>(controller);
}

void VeloraViewControllerDestroy(VeloraViewControllerRef ref) {
    Controller* controller = AsController(ref);
    if (controller == nullptr) {
        return;
    }
    Record("destroy");
    auto& live = controllers();
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (*it == controller) {
            live.erase(it);
            break;
        }
    }
    // The view may already be gone, for example when a host destroyed the window it was placed in,
    // which also destroys child windows.
    if (IsWindow(controller->view.window)) {
        DestroyWindow(controller->view.window);
    }
    DestroyWindow(controller->parking);
    delete controller;
}

// The failure setting "engine" makes this return null even for a live controller.
VeloraEngineRef VeloraViewControllerGetEngine(VeloraViewControllerRef ref) {
    if (ref == nullptr || settings().failure == "engine") {
        return nullptr;
    }
    return reinterpret_cast<VeloraEngineRef>(&AsController(ref)->engine);
}

VeloraViewRef VeloraViewControllerGetView(VeloraViewControllerRef ref) {
    if (ref == nullptr || settings().failure == "view") {
        return nullptr;
    }
    return reinterpret_cast<VeloraViewRef>(&AsController(ref)->view);
}

void VeloraViewControllerForceRedraw(VeloraViewControllerRef ref) {
    Controller* controller = AsController(ref);
    if (controller == nullptr) {
        return;
    }
    Record("redraw");
    controller->frame_pending = true;
    PostMessageW(controller->view.window, kFrameRequest, 0, 0);
}

VeloraNativeWindow VeloraViewGetNativeWindow(VeloraViewRef view) {
    return view ? reinterpret_cast<View*>(view)->window : nullptr;
}

// Every request with a non-empty name is journaled, including repeats. operator[] inserts an empty
// slot on the first request, which is then filled.
VeloraPluginRegistrarRef VeloraEngineGetPluginRegistrar(VeloraEngineRef ref,
                                                        const char* plugin_name) {
    if (ref == nullptr || plugin_name == nullptr || plugin_name[0] == 0) {
        return nullptr;
    }
    Record(std::string("registrar ") + plugin_name);
    auto& slot = AsEngine(ref)->registrars[plugin_name];
    if (!slot) {
        slot = std::make_unique<Registrar>();
        slot->name = plugin_name;
    }
    return reinterpret_cast<VeloraPluginRegistrarRef>(slot.get());
}

void VeloraPluginRegistrarMarkRegistered(VeloraPluginRegistrarRef ref) {
    if (ref == nullptr) {
        return;
    }
    auto* registrar = reinterpret_cast<Registrar*>(ref);
    registrar->registered = true;
    Record("registered " + registrar->name);
}

// Uses find rather than operator[], so asking about an unknown name creates no registrar and
// returns 0.
int VeloraEngineIsPluginRegistered(VeloraEngineRef ref, const char* plugin_name) {
    if (ref == nullptr || plugin_name == nullptr) {
        return 0;
    }
    const auto& registrars = AsEngine(ref)->registrars;
    const auto found = registrars.find(plugin_name);
    return found != registrars.end() && found->second->registered ? 1 : 0;
}

void VeloraEngineSetNextFrameCallback(VeloraEngineRef ref, VeloraFrameCallback callback,
                                      void* user_data) {
    if (ref == nullptr) {
        return;
    }
    Record(callback ? "next-frame-callback set" : "next-frame-callback cleared");
    AsEngine(ref)->next_frame = callback;
    AsEngine(ref)->next_frame_data = user_data;
}

// Returns 1 and writes `*result` only for the one message set through
// VeloraTestEngineClaimMessage. Otherwise 0, and the host handles the message itself.
int VeloraEngineHandleTopLevelMessage(VeloraEngineRef ref, VeloraNativeWindow /*window*/,
                                      uint32_t message, uintptr_t /*wparam*/, intptr_t /*lparam*/,
                                      intptr_t* result) {
    if (ref == nullptr || !settings().has_claim || message != settings().claimed_message) {
        return 0;
    }
    Record("claimed " + std::to_string(message));
    *result = settings().claimed_result;
    return 1;
}

void VeloraEngineReloadSystemFonts(VeloraEngineRef ref) {
    if (ref != nullptr) {
        Record("reload-fonts");
    }
}

// The monitor is only journaled as present or absent. The value returned is the configured DPI, 96
// unless changed by the environment or VeloraTestEngineSetMonitorDpi.
uint32_t VeloraGetMonitorDpi(VeloraMonitor monitor) {
    Record(std::string("monitor-dpi ") + (monitor ? "monitor" : "none") + " " +
           std::to_string(settings().dpi));
    return settings().dpi;
}

void VeloraResyncOutputStreams(void) {
    Record("resync-output");
}

// Restores the defaults and empties the in-memory journal. journal_file and the live controllers
// stay as they are.
void VeloraTestEngineReset(void) {
    Settings& value = settings();
    value.dpi = 96;
    value.failure.clear();
    value.hold_frames = false;
    value.close_after_frame = false;
    value.has_claim = false;
    journal().clear();
}

void VeloraTestEngineSetMonitorDpi(uint32_t dpi) {
    settings().dpi = dpi;
}

void VeloraTestEngineSetFailure(const char* failure) {
    settings().failure = failure ? failure : "";
}

void VeloraTestEngineHoldFrames(int hold) {
    settings().hold_frames = hold != 0;
}

// Draws at most one held frame per call, for the first live controller with one pending. Returns 0
// when none is pending.
int VeloraTestEngineDeliverHeldFrame(void) {
    for (Controller* controller : controllers()) {
        if (controller->frame_pending) {
            DrawFrame(controller);
            return 1;
        }
    }
    return 0;
}

void VeloraTestEngineClaimMessage(uint32_t message, intptr_t result) {
    settings().has_claim = true;
    settings().claimed_message = message;
    settings().claimed_result = result;
}

size_t VeloraTestEngineJournalSize(void) {
    return journal().size();
}

// An index out of range gives an empty string rather than failing.
const char* VeloraTestEngineJournalLine(size_t index) {
    return index < journal().size() ? journal()[index].c_str() : "";
}

HWND VeloraTestEngineLastView(void) {
    return g_last_view;
}

int VeloraTestEngineLiveControllers(void) {
    return static_cast<int>(controllers().size());
}

} // extern "C"
