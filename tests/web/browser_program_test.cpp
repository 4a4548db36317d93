#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// The program as users run it when it has been built, else the one of these tests.
fs::path ProgramToDrive() {
    const fs::path release = test::SourceFolder() / "build/release/bin";
    if (fs::exists(release / "KZ") && fs::exists(release / "kzbuild")) return release;
    return test::ProgramFolder();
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
