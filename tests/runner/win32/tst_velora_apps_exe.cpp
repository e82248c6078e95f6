// The Windows host program `velora_apps.exe` as a process, against the test engine: the
// project it describes, its arguments, its exit codes and its resources.

#include "wine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velora::test::Hex;
using velora::test::JournalIndex;
using velora::test::ProcessResult;
using velora::test::RunHost;

namespace {

// The host program is expected beside the test program, in the same folder.
std::wstring HostProgram() {
    return velora::test::ProgramFolder() + L"\\velora_apps.exe";
}

// Always adds the close-after-frame switch so the host ends by itself after its first frame. The
// environment is taken by value, so the caller's list is left unchanged.
ProcessResult RunUntilClosed(const std::wstring& arguments = L"",
                             std::vector<std::wstring> environment = {}) {
    environment.push_back(L"VELORA_TEST_ENGINE_CLOSE_AFTER_FRAME=1");
    return RunHost(HostProgram(), arguments, environment);
}

// Collects each "arg " line in order, without its 4-character prefix. The tests compare these with
// Hex() of the expected text.
std::vector<std::string> Arguments(const std::vector<std::string>& journal) {
    std::vector<std::string> arguments;
    for (const std::string& line : journal) {
        if (line.rfind("arg ", 0) == 0) {
            arguments.push_back(line.substr(4));
        }
    }
    return arguments;
}

// Reads one string from the version block's 040904e4 string table. An absent or zero-length value
// gives "(missing)", so a failed expectation shows that word instead of an empty string.
std::wstring VersionString(const std::vector<char>& block, const wchar_t* name) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) {
        return L"(missing)";
    }
    return std::wstring(static_cast<const wchar_t*>(value));
}

} // namespace

// The journal order must be: frame drawn while hidden, window shown after the callback, then
// destroyed. The close path must exit with code 0.
TEST(VeloraAppsExe, ShowsAfterTheFirstFrameAndExitsWithZeroWhenClosed) {
    const ProcessResult result = RunUntilClosed();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0u);
    const int frame = JournalIndex(result.journal, "frame visible=0");
    const int shown = JournalIndex(result.journal, "after-callback visible=1");
    const int destroyed = JournalIndex(result.journal, "destroy");
    EXPECT_GE(frame, 0);
    EXPECT_GT(shown, frame);
    EXPECT_GT(destroyed, shown);
}

// Asset, ICU and module paths are relative to the data folder beside the program. The entry point
// is the default and both options are 0.
TEST(VeloraAppsExe, DescribesTheDataFolderBesideTheProgram) {
    const ProcessResult result = RunUntilClosed();
    ASSERT_TRUE(result.finished);
    EXPECT_GE(JournalIndex(result.journal, "assets data\\app_assets"), 0);
    EXPECT_GE(JournalIndex(result.journal, "icu data\\icudtl.dat"), 0);
    EXPECT_GE(JournalIndex(result.journal, "module data\\app.so"), 0);
    EXPECT_GE(JournalIndex(result.journal, "entry (default)"), 0);
    EXPECT_GE(JournalIndex(result.journal, "options 0 0"), 0);
}

// The command line splits on spaces outside quotes. "b c" is therefore one argument and "" an
// empty one, and the program name never appears, for six arguments in all.
TEST(VeloraAppsExe, PassesTheArgumentsAsUtf8WithoutTheProgramName) {
    // A lone surrogate cannot become UTF-8: that argument is passed as "".
    const ProcessResult result = RunUntilClosed(L"alpha \"b c\" d\u00fc\u20ac \xd800x \"\" last");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0u);
    const std::vector<std::string> expected = {
        Hex("alpha"), Hex("b c"), Hex("d\xc3\xbc\xe2\x82\xac"), Hex(""), Hex(""), Hex("last")};
    EXPECT_EQ(Arguments(result.journal), expected);
}

TEST(VeloraAppsExe, NoArgumentsGiveAnEmptyList) {
    const ProcessResult result = RunUntilClosed();
    ASSERT_TRUE(result.finished);
    EXPECT_TRUE(Arguments(result.journal).empty());
}

// 144 DPI is 1.5 times 96, so the logical (10, 10) and 1280x720 become 15, 15 and 1920x1080. The
// in-process geometry test expects the same.
TEST(VeloraAppsExe, MainWindowIsScaledByTheMonitorDpi) {
    const ProcessResult result = RunUntilClosed(L"", {L"VELORA_TEST_ENGINE_DPI=144"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0u);
    EXPECT_GE(JournalIndex(result.journal, "frame visible=0 window 15 15 1920 1080"), 0);
}

class FailingEngine : public ::testing::TestWithParam<const wchar_t*> {};

// For any failure mode, the process must exit with 1 and never reach the shown-after-callback step
// or plug-in registration.
TEST_P(FailingEngine, ExitsWithOneWithoutShowingAWindow) {
    const ProcessResult result =
        RunUntilClosed(L"", {std::wstring(L"VELORA_TEST_ENGINE_FAIL=") + GetParam()});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(JournalIndex(result.journal, "after-callback"), -1);
    EXPECT_EQ(JournalIndex(result.journal, "registrar"), -1);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingEngine, ::testing::Values(L"create", L"engine", L"view"));

// The size call must report a non-empty version block before it is read into a buffer of that
// size.
TEST(VeloraAppsExe, VersionBlockNamesCompanyProductVersionAndSystem) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(HostProgram().c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(HostProgram().c_str(), 0, size, block.data()));
    EXPECT_EQ(VersionString(block, L"CompanyName"), L"com.velora");
    EXPECT_EQ(VersionString(block, L"ProductName"), L"Velora Apps");
    EXPECT_EQ(VersionString(block, L"FileDescription"), L"Velora Apps");
    EXPECT_EQ(VersionString(block, L"FileVersion"), L"1.0.0+19");
    EXPECT_EQ(VersionString(block, L"ProductVersion"), L"1.0.0+19");
    EXPECT_NE(VersionString(block, L"LegalCopyright").find(L"com.velora"), std::wstring::npos);
    void* fixed = nullptr;
    UINT length = 0;
    // The root path "\\" gives the fixed file info. Its OS field must name 32-bit Windows NT.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &fixed, &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileOS, DWORD(VOS_NT_WINDOWS32));
}

TEST(VeloraAppsExe, IconAndManifestResources) {
    // Loaded as a data file and image resource only, so the program's code never runs. The handle
    // serves resource lookups alone.
    HMODULE program =
        LoadLibraryExW(HostProgram().c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr);

    // Icon 101 holds one image of 48 x 48.
    HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* directory =
        static_cast<const unsigned char*>(LockResource(LoadResource(program, group)));
    // An icon group is a 6-byte header followed by 14-byte entries. At least one whole entry must
    // be present before entry bytes are read.
    ASSERT_GE(SizeofResource(program, group), 6u + 14u);
    // The image count is the little-endian 16-bit value at bytes 4 and 5 of the header.
    const unsigned count = directory[4] | (directory[5] << 8);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(directory[6], 48); // width of the first image
    EXPECT_EQ(directory[7], 48); // height

    HICON icon =
        static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(101), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 48);
    EXPECT_EQ(bitmap.bmHeight, 48);
    // GetIconInfo makes copies of the colour and mask bitmaps, which the caller must delete, as
    // well as the icon itself.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);

    HRSRC manifest_resource = FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest_resource, nullptr);
    const char* data =
        static_cast<const char*>(LockResource(LoadResource(program, manifest_resource)));
    // The manifest is taken at its resource size, since the resource data has no terminating zero
    // to rely on.
    const std::string manifest(data, SizeofResource(program, manifest_resource));
    // The manifest must request the invoker's execution level, per-monitor DPI awareness (v2) and
    // contain the given GUID.
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2<"), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    FreeLibrary(program);
}
