// The form method of an output list highlights a set of its records when a row is clicked: the
// set's rows are shown highlighted in place of the row the click highlighted, over an application
// written as text.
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

// A header of 30 pixels and rows of 20.
constexpr std::string_view kPartList = R"(name: Part list
bands: [30, 50, 50]
method: list.txt
objects:
  - {field: Code, at: [32, 10], width: 80, framed: false}
)";

// The form method logs each click and whether the highlight went through.
constexpr std::string_view kListMethod = R"(If (GetFormEventCode = 4)
    <>vLog := <>vLog + "["
    HighlightSet("Large")
    <>vLog := <>vLog + "]"
EndIf
)";

// Parts 1 to 3; the set "Large" holds parts 2 and 3.
constexpr std::string_view kShow = R"(<>vLog := ""
For ($i; 1; 3)
    CreateRecord([Parts])
    [Parts]Code := $i
    SaveRecord([Parts])
EndFor
Query([Parts]; [Parts]Code > 1)
CreateSet([Parts]; "Large")
AllRecords([Parts])
DisplaySelection([Parts])
)";

constexpr int16_t kHeaderHeight = 30;
constexpr int16_t kRowHeight = 20;

using ListHighlight = FormApplicationTest;

TEST_F(ListHighlight, AClickMethodShowsTheSetHighlightedInPlaceOfTheClickedRow) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/parts.yaml", std::string(kPartList)},
                      {"forms/list.txt", std::string(kListMethod)},
                      {"methods/Show.txt", std::string(kShow)}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    const ProcessNumber list = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("Show"));
        ErrorVariable = 0;
    });
    const WindowPtr window = FindLiveProcess(list)->ownWindow;
    RunUntil([&] { return IsAtRest(window); });
    const Rect content = window->contentRegion.Bounds();
    // Right of the field, where only a highlight darkens the row.
    const auto isDark = [&](int row) {
        const Color color = ScreenColor(
            {static_cast<int16_t>(content.top + kHeaderHeight + kRowHeight * row + kRowHeight / 2),
             static_cast<int16_t>(content.left + 200)});
        return RedOf(color) + GreenOf(color) + BlueOf(color) < 3 * 0x80;
    };
    Click(list, {kHeaderHeight + kRowHeight / 2, 200});  // the first row
    RunUntil([&] { return Show(GetVariableValue("vLog")) == "[]" && IsAtRest(window); });
    EXPECT_FALSE(isDark(0)) << "the clicked row";
    EXPECT_TRUE(isDark(1));
    EXPECT_TRUE(isDark(2));
    Type("\x1b");
    RunUntilEnded(list);
}

}  // namespace
}  // namespace kz::test
