// The real program under a careless user and a stream of browsers at once: monkey.py says what it
// does and what counts as a fault. The run here is short and always the same; with
// $KZ_FUZZ_SECONDS set it lasts that long and draws a fresh seed, which it prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "support/test_folders.h"
#include "support/virtual_display.h"

namespace kz {
namespace {

constexpr int kShortRunSeconds = 45;
constexpr int kShortRunSeed = 14;

TEST(Monkey, SurvivesRandomKeysClicksAndWebRequests) {
    if (!test::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed, so there is no display";
    for (const char* tool : {"xdotool", "import", "python3"}) {
        ASSERT_TRUE(test::OnPath(tool)) << tool << " is missing; scripts/packages.txt lists it";
    }
    const char* seconds = std::getenv("KZ_FUZZ_SECONDS");
    const std::string output = (test::ScratchFolder() / "monkey").string();
    std::string command =
        "python3 " + test::Quoted((test::SourceFolder() / "tests/e2e/monkey/monkey.py").string()) +
        " " + test::Quoted(test::ProgramFolder().string()) + " " + test::Quoted(output);
    if (seconds != nullptr) {
        command += " --seconds " + std::to_string(std::atoi(seconds));
    } else {
        command += " --seconds " + std::to_string(kShortRunSeconds) + " --seed " +
                   std::to_string(kShortRunSeed);
    }
    const int status = std::system(command.c_str());
    if (status != 0) {
        // The scratch folder goes with the test program; what the monkey saw must outlive it.
        const auto kept = test::SourceFolder() / "var/monkey";
        std::filesystem::remove_all(kept);
        std::filesystem::create_directories(kept.parent_path());
        std::filesystem::copy(output, kept, std::filesystem::copy_options::recursive);
        std::cerr << "The actions, screenshots and the program's messages are in " << kept.string()
                  << "\n";
    }
    EXPECT_EQ(status, 0) << command;
}

}  // namespace
}  // namespace kz
