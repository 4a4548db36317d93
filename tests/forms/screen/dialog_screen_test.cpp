// A non-modal form dialog on a real display comes back where the user left it.
#include "support/virtual_display.h"

namespace kz::test {
namespace {

class DialogOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("dialog_trial");
    }
};

TEST_F(DialogOnScreen, ANonModalDialogReopensWhereItWasDragged) {
    const std::string first = trial->WaitForLine("dialog 1 ");
    ASSERT_FALSE(first.empty()) << trial->Transcript();
    FindHostWindow("Dialog trial");
    const Point corner = PointAfter(first, 2);
    // The title bar lies just above the content.
    Drag(corner + Point(-8, 40), Point(60, 90));
    const std::string moved = trial->WaitForLine("moved ");
    ASSERT_FALSE(moved.empty()) << trial->Transcript();
    EXPECT_NE(PointAfter(moved, 1), corner);
    Keys("space");

    const std::string second = trial->WaitForLine("dialog 2 ");
    ASSERT_FALSE(second.empty()) << trial->Transcript();
    EXPECT_EQ(PointAfter(second, 2), PointAfter(moved, 1));
    Screenshot("dialog_reopened");
    Keys("space");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
