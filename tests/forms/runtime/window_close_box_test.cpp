// The close box of a window that a method opened for a form: the close method given with the
// window runs, or without one the form is cancelled.
#include <gtest/gtest.h>

#include "form_application.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Parts
    fields:
      - {name: Code, type: longint}
    forms: [forms/part.yaml]
    input form: Part
)";

constexpr std::string_view kPart = R"(name: Part
objects:
  - {field: Code, at: [20, 90], width: 100}
)";

class WindowCloseBox : public FormApplicationTest {
protected:
    void SetUp() override {
        // The methods leave their results in <> variables, because the test reads them after the
        // process that ran the method has ended. WithoutMethod stores OK + 10, so its 10 for a
        // cancelled form cannot be mistaken for the 0 left by the first run.
        WriteApplication(
            {{"application.yaml", std::string(kApplication)},
             {"forms/part.yaml", std::string(kPart)},
             {"methods/CloseNote.txt", "<>vClosed := <>vClosed + 1\nCancelRunningForm\n"},
             {"methods/WithMethod.txt",
              "<>vClosed := 0\nOpenProcessWindow(40; 80; 400; 300; -8; \"Note\"; \"CloseNote\")\n"
              "AddRecordThroughForm([Parts])\n<>vOK := OK\n"},
             {"methods/WithoutMethod.txt",
              "<>vClosed := 0\nOpenProcessWindow(40; 80; 400; 300; -8; \"Note\")\n"
              "AddRecordThroughForm([Parts])\n<>vOK := OK + 10\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    // Shows the method's form and clicks the close box of the window in front.
    static void CloseThroughTheBox(std::string_view method) {
        const ProcessNumber entry = StartWindowedProcess(
            [method = PString31(method)] { EXPECT_TRUE(RunProjectMethodByName(method)); });
        // The process opens its window in its own time, so the test waits for a front window and
        // then for it to settle before measuring.
        RunUntil(
            [] { return toolbox::FrontWindow() != nullptr && IsAtRest(toolbox::FrontWindow()); });
        const WindowPtr front = toolbox::FrontWindow();
        const Rect content = front->contentRegion.Bounds();
        // The box is found by asking, not by a fixed place: along a row 10 above the content, the
        // scan goes from the right edge to the left until FindWindow answers GoAway. A box.h of 0
        // means not found yet, and finding it stops the loop.
        const int16_t titleRow = static_cast<int16_t>(content.top - 10);
        Point box{};
        for (int16_t h = content.right; h > content.left && box.h == 0; --h) {
            if (toolbox::FindWindow({titleRow, h}).part == WindowPart::GoAway) box = {titleRow, h};
        }
        ASSERT_NE(box.h, 0);
        user::Click(box);
        // The method sets its last variable after the form closes, so the results are complete
        // only when the process has ended.
        RunUntilEnded(entry);
    }

    static std::string Variable(std::string_view name) {
        return Show(GetVariableValue(PString31(name)));
    }
};

TEST_F(WindowCloseBox, TheCloseMethodRunsOrTheFormIsCancelled) {
    CloseThroughTheBox("WithMethod");
    // One click must run the close method exactly once. That method cancels the form, hence OK is
    // 0.
    EXPECT_EQ(Variable("vClosed"), "1");
    EXPECT_EQ(Variable("vOK"), "0");

    CloseThroughTheBox("WithoutMethod");
    EXPECT_EQ(Variable("vClosed"), "0");
    EXPECT_EQ(Variable("vOK"), "10");
}

}  // namespace
}  // namespace kz::test
