#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/test_folders.h"

namespace kz {
namespace {

// The real program with curl on the loopback: web_server.sh says what it checks.
TEST(WebProgram, AnswersCurlOnTheLoopback) {
    const std::string command = (test::SourceFolder() / "tests/e2e/web_server.sh").string() + " '" +
                                test::ProgramFolder().string() + "' '" +
                                (test::ScratchFolder() / "web").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace kz
