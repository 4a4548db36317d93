// A button in the band below a list's rows is drawn at the bottom of the list window, and a click
// where it is drawn presses it, wherever the rows end.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/graphics/color.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Parts
    fields:
      - {name: Code, type: longint}
    forms: [forms/parts.yaml]
    output form: Part list
)";

// A header of 20 pixels, rows of 20, and a band of 30 below them with the button.
constexpr std::string_view kPartList = R"(name: Part list
bands: [20, 40, 70]
objects:
  - {text: Code, at: [2, 10]}
  - {field: Code, at: [22, 10], width: 80, framed: false}
  - {button: bMark, title: Mark, method: mark.txt, rect: [45, 10, 65, 90]}
)";

constexpr std::string_view kShow = R"(<>vMarks := 0
For ($i; 1; 3)
    CreateRecord([Parts])
    [Parts]Code := $i
    SaveRecord([Parts])
EndFor
AllRecords([Parts])
DisplaySelection([Parts])
)";

// The presses counted in an interprocess variable, read while the list is open.
std::string Marks() {
    return Show(GetVariableValue("vMarks"));
}

using ListFooterButtons = FormApplicationTest;

TEST_F(ListFooterButtons, AButtonBelowTheRowsIsPressedWhereItIsDrawn) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/parts.yaml", std::string(kPartList)},
                      {"forms/mark.txt", "<>vMarks := <>vMarks + 1\n"},
                      {"methods/Show.txt", std::string(kShow)}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    const ProcessNumber list = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("Show"));
        ErrorVariable = 0;
    });
    const WindowPtr window = FindLiveProcess(list)->ownWindow;
    RunUntil([&] { return IsAtRest(window); });
    if (std::getenv("KZ_SCREENSHOTS") != nullptr) SaveScreenshot("list_footer_button");

    // The button's dark frame is the first below the rows, in a column that crosses it.
    const Rect content = window->contentRegion.Bounds();
    int16_t buttonTop = 0;
    for (int v = content.top + 20 + 3 * 20; v < content.bottom && buttonTop == 0; ++v) {
        const Color color = ScreenColor({static_cast<int16_t>(v), content.left + 50});
        if (RedOf(color) + GreenOf(color) + BlueOf(color) < 3 * 0x60) {
            buttonTop = static_cast<int16_t>(v - content.top);
        }
    }
    ASSERT_NE(buttonTop, 0);
    Click(list, {static_cast<int16_t>(buttonTop + 8), 50});
    RunUntil([] { return Marks() == "1"; });
    // Where the button lies in the form there is the second row, which a click selects.
    Click(list, {55, 50});
    Type("\x1b");
    RunUntilEnded(list);
    EXPECT_EQ(Marks(), "1");
}

}  // namespace
}  // namespace kz::test
