// The windows that a process's methods opened, closed from the top of its stack down to a level.
#include <gtest/gtest.h>

#include "commands/screen/process_windows.h"
#include "form_application.h"
#include "forms/process_hooks.h"
#include "platform/toolbox/windows.h"

namespace kz::test {
namespace {

// Opens its windows on a desktop attached before each test body runs.
class ProcessWindows : public FormApplicationTest {
protected:
    ProcessWindows() { AttachDesktop(); }

    // Each window goes on top of the process's stack, so the order of the calls decides which are
    // closed first.
    static WindowRecord* Open(PStringView title) {
        return OpenProcessWindow({100, 100, 200, 300}, 0, SeparateWindow::No, title, "",
                                 CloseBox::With);
    }
};

TEST_F(ProcessWindows, ClosingDownToALevelKeepsTheWindowsBelowIt) {
    RunInProcess([] {
        WindowRecord* first = Open("First");
        WindowRecord* second = Open("Second");
        WindowRecord* third = Open("Third");
        ASSERT_EQ(ProcessWindowDepth(), 3);
        // Going from depth 3 to 1 closes Third and Second; First stays open and becomes the
        // current window.
        CloseProcessWindowsDownTo(1);
        EXPECT_EQ(ProcessWindowDepth(), 1);
        EXPECT_TRUE(TbIsWindow(first));
        EXPECT_FALSE(TbIsWindow(second));
        EXPECT_FALSE(TbIsWindow(third));
        EXPECT_EQ(CurrentProcessWindow(), first);
        // With level 0 the last window goes too, and the depth is 0.
        CloseProcessWindowsDownTo(0);
        EXPECT_EQ(ProcessWindowDepth(), 0);
        EXPECT_FALSE(TbIsWindow(first));
    });
}

}  // namespace
}  // namespace kz::test
