// The Windows host's main window in-process, against the test engine: placement per monitor
// DPI, hidden until the first frame, the view as content window, title-bar theme, messages,
// window class life, plug-in registration and the UTF-8 conversion.

#include "command_line.h"
#include "dwm_attribute.h"
#include "engine_project.h"
#include "engine_window.h"
#include "register_all_plugins.h"
#include "test_engine_control.h"
#include "wine_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using velora::EngineProject;
using velora::EngineWindow;
using velora::Win32Window;
using velora::test::EngineJournal;
using velora::test::JournalIndex;
using velora::test::PumpMessagesUntil;

namespace {

// One call the host made to the replaced DWM attribute setter, with the BOOL it passed.
struct AttributeCall {
    HWND window;
    DWORD attribute;
    BOOL value;
};
// Filled by RecordAttribute and cleared in each SetUp, so its size is the number of attribute
// calls made during one test.
std::vector<AttributeCall> g_attribute_calls;

// Stands in for the DWM attribute setter. It checks that the host passes a BOOL-sized value,
// records the call and reports success, so the host never reaches the real function.
HRESULT WINAPI RecordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    EXPECT_EQ(size, sizeof(BOOL));
    g_attribute_calls.push_back({window, attribute, *static_cast<const BOOL*>(value)});
    return S_OK;
}

// A project over a data folder named "data". The optional arguments become the entry point's
// arguments.
EngineProject TestProject(std::vector<std::string> arguments = {}) {
    EngineProject project(L"data");
    project.set_entry_point_arguments(std::move(arguments));
    return project;
}

// Asks for the window at the logical point (10, 10) and size 1280x720. The tests expect the host
// to scale both by the monitor DPI.
bool CreateMainWindow(EngineWindow& window) {
    return window.Create(L"velora_apps", Win32Window::Point(10, 10), Win32Window::Size(1280, 720));
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Asks the running module whether the host's window class is registered. The class lifetime test
// relies on this.
bool ClassRegistered() {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return GetClassInfoExW(GetModuleHandleW(nullptr), L"RUNNER_WIN32_WINDOW", &info) != 0;
}

// The engine is reset both before and after each test, so a DPI, failure, hold or claim set by one
// test cannot reach the next. The real attribute setter is swapped out only for the test's
// duration.
class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        VeloraTestEngineReset();
        g_attribute_calls.clear();
        // The earlier setter is kept so TearDown can put it back.
        previous_ = velora::ReplaceDwmSetWindowAttributeForTesting(RecordAttribute);
    }
    void TearDown() override {
        velora::ReplaceDwmSetWindowAttributeForTesting(previous_);
        VeloraTestEngineReset();
    }

private:
    velora::DwmSetWindowAttributeFunction previous_ = nullptr;
};

} // namespace

struct DpiCase {
    uint32_t dpi;
    // Despite the field comment, the test compares `right` and `bottom` with the window's width
    // and height, not with its edges.
    RECT expected; // left, top, right, bottom
};

class WindowGeometryTest : public HostWindowTest, public ::testing::WithParamInterface<DpiCase> {};

// Each case scales the origin and size by dpi/96 and expects the fraction dropped. For example,
// 120 DPI gives 10*1.25 = 12.5, expected as 12, and 1280*1.25 = 1600.
TEST_P(WindowGeometryTest, CreatedAtTheOriginAndSizeScaledByTheMonitorDpi) {
    VeloraTestEngineSetMonitorDpi(GetParam().dpi);
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    const RECT rect = WindowRect(window.GetHandle());
    EXPECT_EQ(rect.left, GetParam().expected.left);
    EXPECT_EQ(rect.top, GetParam().expected.top);
    EXPECT_EQ(rect.right - rect.left, GetParam().expected.right);
    EXPECT_EQ(rect.bottom - rect.top, GetParam().expected.bottom);
    // The DPI was asked of a real monitor, the one nearest the origin.
    EXPECT_GE(JournalIndex(EngineJournal(), "monitor-dpi monitor"), 0);
}

// Four DPIs. Only 120 and 168 produce a fractional origin (12.5 and 17.5), so only those cases
// check how it is cut off.
INSTANTIATE_TEST_SUITE_P(Dpi, WindowGeometryTest,
                         ::testing::Values(DpiCase{96, {10, 10, 1280, 720}},
                                           DpiCase{120, {12, 12, 1600, 900}},
                                           DpiCase{144, {15, 15, 1920, 1080}},
                                           DpiCase{168, {17, 17, 2240, 1260}}));

// With frames held, the window must stay hidden through 200 ms of message pumping. It appears only
// when the held frame is delivered.
TEST_F(HostWindowTest, HiddenUntilTheEngineDrawsItsFirstFrame) {
    VeloraTestEngineHoldFrames(1);
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    EXPECT_FALSE(IsWindowVisible(window.GetHandle()));
    velora::test::PumpMessagesFor(200);
    EXPECT_FALSE(IsWindowVisible(window.GetHandle()));

    const std::vector<std::string> journal = EngineJournal();
    // The journal must show the next-frame callback registered before the redraw is requested.
    // Otherwise the first frame could arrive with no callback to show the window.
    const int callback = JournalIndex(journal, "next-frame-callback set");
    const int redraw = JournalIndex(journal, "redraw");
    ASSERT_GE(callback, 0);
    EXPECT_GT(redraw, callback) << "the redraw must follow the callback's registration";

    // Delivering returns 1 for the one held frame. The window is shown from inside that callback.
    ASSERT_EQ(VeloraTestEngineDeliverHeldFrame(), 1);
    EXPECT_TRUE(IsWindowVisible(window.GetHandle()));
}

// Without holding, the frame arrives through the message loop. The journal shows it was drawn
// while the window was still invisible and that the window was visible once the callback finished.
TEST_F(HostWindowTest, ShownAfterTheFirstFrameFromTheMessageLoop) {
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    EXPECT_FALSE(IsWindowVisible(window.GetHandle()));
    EXPECT_TRUE(PumpMessagesUntil([&] { return IsWindowVisible(window.GetHandle()) != 0; }));
    const std::vector<std::string> journal = EngineJournal();
    EXPECT_GE(JournalIndex(journal, "frame visible=0"), 0);
    EXPECT_GE(JournalIndex(journal, "after-callback visible=1"), 0);
}

// The view must be a child of the top-level window. It must be created at the client size and
// follow the client size after the window is resized.
TEST_F(HostWindowTest, EngineViewFillsTheClientArea) {
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    HWND view = VeloraTestEngineLastView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetParent(view), window.GetHandle());

    RECT client = window.ClientArea();
    // The engine is created with the client area's size, not the outer window's, so the journal
    // line is built from ClientArea().
    EXPECT_GE(JournalIndex(EngineJournal(), "create " + std::to_string(client.right) + "x" +
                                                std::to_string(client.bottom)),
              0);
    RECT view_rect{};
    GetClientRect(view, &view_rect);
    EXPECT_EQ(view_rect.right, client.right);
    EXPECT_EQ(view_rect.bottom, client.bottom);

    // SWP_NOMOVE and SWP_NOZORDER change only the size. The view must follow through the host's
    // own resize handling.
    SetWindowPos(window.GetHandle(), nullptr, 0, 0, 800, 500, SWP_NOMOVE | SWP_NOZORDER);
    client = window.ClientArea();
    GetClientRect(view, &view_rect);
    EXPECT_EQ(view_rect.right, client.right);
    EXPECT_EQ(view_rect.bottom, client.bottom);
}

// WM_DPICHANGED carries a pointer to the suggested rectangle in lParam. The host must return 0 and
// take that rectangle exactly, without scaling it again.
TEST_F(HostWindowTest, DpiChangeMovesTheWindowToTheSuggestedRectangle) {
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    RECT suggested = {100, 50, 1060, 590};
    EXPECT_EQ(SendMessageW(window.GetHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                           reinterpret_cast<LPARAM>(&suggested)),
              0);
    const RECT rect = WindowRect(window.GetHandle());
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right, 1060);
    EXPECT_EQ(rect.bottom, 590);
}

class EngineFailureTest : public HostWindowTest,
                          public ::testing::WithParamInterface<const char*> {};

// For each failure mode, Create must fail. The inner scope destroys the window object before the
// checks, so the count must drop back to 0 and no plug-in may have been asked for.
TEST_P(EngineFailureTest, CreateFailsAndTheControllerGoesWithTheWindow) {
    VeloraTestEngineSetFailure(GetParam());
    {
        EngineWindow window(TestProject());
        EXPECT_FALSE(CreateMainWindow(window));
    }
    EXPECT_EQ(VeloraTestEngineLiveControllers(), 0);
    // The tests treat -1 from JournalIndex as a line not found, here meaning no registrar line at
    // all.
    EXPECT_EQ(JournalIndex(EngineJournal(), "registrar"), -1);
}

INSTANTIATE_TEST_SUITE_P(Failures, EngineFailureTest,
                         ::testing::Values("create", "engine", "view"));

struct ThemeCase {
    int apps_use_light_theme;
    BOOL dark_title_bar;
};

class ThemeTest : public HostWindowTest, public ::testing::WithParamInterface<ThemeCase> {};

// The title bar is set once at creation. Light apps (1) give FALSE for dark mode, and dark apps
// (0) give TRUE.
TEST_P(ThemeTest, TitleBarFollowsTheAppsTheme) {
    velora::test::SetAppsUseLightTheme(GetParam().apps_use_light_theme);
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    ASSERT_EQ(g_attribute_calls.size(), 1u);
    EXPECT_EQ(g_attribute_calls[0].window, window.GetHandle());
    EXPECT_EQ(g_attribute_calls[0].attribute, 20u); // use immersive dark mode
    EXPECT_EQ(g_attribute_calls[0].value, GetParam().dark_title_bar);
}

INSTANTIATE_TEST_SUITE_P(Theme, ThemeTest,
                         ::testing::Values(ThemeCase{0, TRUE}, ThemeCase{1, FALSE}));

// The first call reflects light apps, so FALSE. After the apps turn dark, the colourisation
// message must set the attribute again, now TRUE.
TEST_F(HostWindowTest, ColourChangeAppliesTheThemeAgain) {
    velora::test::SetAppsUseLightTheme(1);
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    velora::test::SetAppsUseLightTheme(0);
    SendMessageW(window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    ASSERT_EQ(g_attribute_calls.size(), 2u);
    EXPECT_EQ(g_attribute_calls[0].value, FALSE);
    EXPECT_EQ(g_attribute_calls[1].value, TRUE);
}

// With no theme value to read, the host must make no attribute call at all, rather than guessing
// light or dark.
TEST_F(HostWindowTest, MissingThemeValueLeavesTheTitleBarAlone) {
    velora::test::SetAppsUseLightTheme(-1);
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    EXPECT_TRUE(g_attribute_calls.empty());
}

// A claimed message gets the engine's result, 42. An unclaimed WM_APP message falls through to the
// window's own handling, which returns 0.
TEST_F(HostWindowTest, EngineSeesTopLevelMessagesFirst) {
    constexpr UINT kClaimed = WM_APP + 7;
    VeloraTestEngineClaimMessage(kClaimed, 42);
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    EXPECT_EQ(SendMessageW(window.GetHandle(), kClaimed, 0, 0), 42);
    EXPECT_EQ(SendMessageW(window.GetHandle(), WM_APP + 8, 0, 0), 0);
    EXPECT_GE(JournalIndex(EngineJournal(), "claimed"), 0);
}

// The reload must not happen at creation, only when WM_FONTCHANGE arrives.
TEST_F(HostWindowTest, FontChangeReloadsTheEnginesFonts) {
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    EXPECT_EQ(JournalIndex(EngineJournal(), "reload-fonts"), -1);
    SendMessageW(window.GetHandle(), WM_FONTCHANGE, 0, 0);
    EXPECT_GE(JournalIndex(EngineJournal(), "reload-fonts"), 0);
}

// WM_CLOSE destroys the window while SendMessageW is still running. The handle reads nullptr and
// the engine's controller is gone by the time it returns.
TEST_F(HostWindowTest, ClosingReleasesTheEngineAndPostsQuitWithZero) {
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    window.SetQuitWhenClosed(true);
    EXPECT_EQ(VeloraTestEngineLiveControllers(), 1);
    SendMessageW(window.GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(VeloraTestEngineLiveControllers(), 0);
    MSG message{};
    bool quit = false;
    // Drains the whole queue. WM_QUIT must be among the posted messages, and its wParam, the exit
    // code, must be 0.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(message.wParam, 0u);
        }
    }
    EXPECT_TRUE(quit);
}

// Quitting on close is opt-in. Without SetQuitWhenClosed, no WM_QUIT may be posted.
TEST_F(HostWindowTest, ClosingWithoutTheFlagPostsNoQuit) {
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    SendMessageW(window.GetHandle(), WM_CLOSE, 0, 0);
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// The class must stay registered while any window object exists, and be unregistered only when the
// last one is destroyed. Destroying `first` alone must keep it.
TEST_F(HostWindowTest, WindowClassLivesAsLongAsAWindowObject) {
    ASSERT_EQ(Win32Window::ActiveWindowCount(), 0);
    auto first = std::make_unique<EngineWindow>(TestProject());
    auto second = std::make_unique<EngineWindow>(TestProject());
    ASSERT_TRUE(CreateMainWindow(*first));
    ASSERT_TRUE(CreateMainWindow(*second));
    EXPECT_TRUE(ClassRegistered());
    // Re-creating replaces the earlier window of the same object.
    HWND earlier = first->GetHandle();
    ASSERT_TRUE(CreateMainWindow(*first));
    EXPECT_FALSE(IsWindow(earlier));
    EXPECT_TRUE(ClassRegistered());

    first.reset();
    EXPECT_TRUE(ClassRegistered());
    second.reset();
    EXPECT_FALSE(ClassRegistered());
    EXPECT_EQ(Win32Window::ActiveWindowCount(), 0);
}

TEST_F(HostWindowTest, PluginsAreRegisteredInTheirOrder) {
    EngineWindow window(TestProject());
    ASSERT_TRUE(CreateMainWindow(window));
    std::vector<std::string> requested;
    std::vector<std::string> registered;
    for (const std::string& line : EngineJournal()) {
        // Prefixes are matched at position 0. The substrings skip "registrar " (10 characters) and
        // "registered " (11) to keep just the plug-in name.
        if (line.rfind("registrar ", 0) == 0) {
            requested.push_back(line.substr(10));
        } else if (line.rfind("registered ", 0) == 0) {
            registered.push_back(line.substr(11));
        }
    }
    const std::vector<std::string> order = {
        "ConnectivityMonitorPlugin", "FileSelectorPlugin",      "FirebaseAuthPlugin",
        "FirebaseCorePlugin",        "SecureStoragePlugin",     "VideoLibrariesPlugin",
        "VideoViewPlugin",           "PermissionHandlerPlugin", "ScreenInformationPlugin",
        "UrlLauncherPlugin",         "VolumeControlPlugin",     "WebViewPlugin",
        "WindowManagerPlugin"};
    // All 13 plug-ins must be requested, in exactly this order.
    EXPECT_EQ(requested, order);
    const std::vector<std::string> served = {"ConnectivityMonitorPlugin", "SecureStoragePlugin",
                                             "VideoViewPlugin",           "ScreenInformationPlugin",
                                             "UrlLauncherPlugin",         "WindowManagerPlugin"};
    // Only these six complete registration against the test engine. They must appear in the same
    // relative order as they were requested.
    EXPECT_EQ(registered, served);
}

struct Utf8Case {
    const wchar_t* text;
    std::string expected;
};

class WideToUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(WideToUtf8Test, Converts) {
    EXPECT_EQ(velora::WideToUtf8(GetParam().text), GetParam().expected);
}

// A null pointer and an empty string both give "". A lone surrogate makes the whole result "", so
// "a\xdc00z" gives "" rather than "az".
INSTANTIATE_TEST_SUITE_P(Texts, WideToUtf8Test,
                         ::testing::Values(Utf8Case{nullptr, ""}, Utf8Case{L"", ""},
                                           Utf8Case{L"plain", "plain"},
                                           Utf8Case{L"d\u00fc \u20ac", "d\xc3\xbc \xe2\x82\xac"},
                                           Utf8Case{L"\U0001F600", "\xf0\x9f\x98\x80"},
                                           Utf8Case{L"\xd800", ""}, Utf8Case{L"a\xdc00z", ""}));
