#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// The program as users run it when it has been built since this one, else the one of these tests:
// an older release build would be tested in place of the code under test.
fs::path ProgramToDrive() {
    const fs::path own = test::ProgramFolder();
    const fs::path release = test::SourceFolder() / "build/release/bin";
    if (!fs::exists(release / "kzbuild")) return own;
    std::error_code releaseError;
    std::error_code ownError;
    const fs::file_time_type releaseBuilt = fs::last_write_time(release / "KZ", releaseError);
    const fs::file_time_type ownBuilt = fs::last_write_time(own / "KZ", ownError);
    return releaseError || ownError || releaseBuilt < ownBuilt ? own : release;
}

// The real program in headless Chromium: browser_forms.sh says what it checks.
TEST(BrowserProgram, ServesFormsAndRecordListsToChromium) {
    if (std::system("command -v chromium >/dev/null || command -v chromium-browser >/dev/null") !=
        0) {
        GTEST_SKIP() << "chromium is not installed, so no browser can be driven";
    }
    const fs::path program = ProgramToDrive();
    std::cout << "driving " << program.string() << "\n";
    const std::string command =
        (test::SourceFolder() / "tests/e2e/browser/browser_forms.sh").string() + " '" +
        program.string() + "' '" + (test::ScratchFolder() / "browser").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace kz
