// The entry point of every test program: shuts the tests off from the user's settings and display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop/input.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "support/test_folders.h"

namespace {

// All of a program's tests may run in one process, so an allocation failure that a test asked for
// and did not use up, and input that its user scripted and the test did not take, must not fall on
// the tests after it.
class LeftoversReset : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        kz::FailNthAllocation(0);
        kz::ResetInput();
        kz::toolbox::FlushEvents(kz::kEveryEvent);
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LeftoversReset);

    const std::filesystem::path home = kz::test::ScratchFolder() / "home";
    std::filesystem::create_directory(home);
    setenv("KZ_HOME", home.c_str(), 1);
    setenv("LC_ALL", "C", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");

    const int status = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(kz::test::ScratchFolder(), ignored);
    return status;
}
