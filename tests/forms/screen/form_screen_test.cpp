// The sample form of every kind on a real display, in each of the four looks.
#include "support/virtual_display.h"

namespace kz::test {
namespace {

class FormOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("form_trial");
    }
};

TEST_F(FormOnScreen, EveryKindShowsInEachLook) {
    for (int look = 1; look <= 4; ++look) {
        const std::string line = trial->WaitForLine("look " + std::to_string(look) + " ");
        ASSERT_FALSE(line.empty()) << trial->Transcript();
        if (look == 1) FindHostWindow("Form trial");
        const std::string colour = line.substr(line.rfind(' ') + 1);
        ScreenshotShowing("form_screen_look" + std::to_string(look),
                          {{PointAfter(line, 2), colour, "the inverted button"}});
        Keys("space");
    }
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
