// The new user's walk through the sample order book in headless Chromium, against the sample's own
// web server: browser_walk.py says what it does in the pages. Between its two parts the program is
// ended as a user ends a server, and started again on the same data file.
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "support/test_folders.h"
#include "walk_sample.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

// The browser's command, or null when none is installed.
const char* Chromium() {
    if (OnPath("chromium")) return "chromium";
    if (OnPath("chromium-browser")) return "chromium-browser";
    return nullptr;
}

// KZ_SCREENSHOTS, when it is set, keeps the walk's screenshots; else they go with the scratch.
fs::path ScreenshotFolder(std::string_view walk) {
    const char* screenshots = std::getenv("KZ_SCREENSHOTS");
    const fs::path folder = screenshots != nullptr ? fs::path(screenshots) : ScratchFolder() / walk;
    fs::create_directories(folder);
    return folder;
}

TEST(BrowserWalk, FindsACustomerEntersAnInvoiceAndFindsItAfterARestart) {
    const char* chromium = Chromium();
    if (chromium == nullptr) GTEST_SKIP() << "chromium is not installed, so no browser can walk";
    const WalkSample sample = CompileTheSample();
    ASSERT_FALSE(sample.structure.empty());
    const fs::path output = ScreenshotFolder("browser_walk");

    for (const char* part : {"enter", "find"}) {
        // Without a display the program serves browsers alone.
        const auto program = OpenTheSample(sample, {"DISPLAY=", "WAYLAND_DISPLAY="});
        ASSERT_TRUE(program->Started());
        const std::string walk =
            "python3 " + Quoted((SourceFolder() / "tests/e2e/walk/browser_walk.py").string()) +
            " " + chromium + " http://127.0.0.1:" + std::to_string(sample.port) + " " +
            Quoted(output.string()) + " " + part;
        EXPECT_EQ(std::system(walk.c_str()), 0) << walk;
        EXPECT_EQ(program->Terminate(), 0) << "the program ended by SIGTERM after " << part;
    }
}

// The same sample with sessions that end after a short while without a request: browser_walk.py
// says what its "session" part does.
TEST(BrowserSession, KeepsTheUsersLettersAndLeadsOnFromOldPagesAndEndedSessions) {
    const char* chromium = Chromium();
    if (chromium == nullptr) GTEST_SKIP() << "chromium is not installed, so no browser can walk";
    constexpr int kSessionSeconds = 15;
    const WalkSample sample =
        CompileTheSample("web session seconds: " + std::to_string(kSessionSeconds));
    ASSERT_FALSE(sample.structure.empty());
    const fs::path output = ScreenshotFolder("browser_session");
    const auto program = OpenTheSample(sample, {"DISPLAY=", "WAYLAND_DISPLAY="});
    ASSERT_TRUE(program->Started());
    const std::string walk =
        "python3 " + Quoted((SourceFolder() / "tests/e2e/walk/browser_walk.py").string()) + " " +
        chromium + " http://127.0.0.1:" + std::to_string(sample.port) + " " +
        Quoted(output.string()) + " session " + std::to_string(kSessionSeconds);
    EXPECT_EQ(std::system(walk.c_str()), 0) << walk;
    EXPECT_EQ(program->Terminate(), 0);
}

}  // namespace
}  // namespace kz::test
