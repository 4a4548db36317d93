// Active objects in the header of an output list, which scrolls sideways with the rows: a check box
// and a hierarchical list are shown, clicked and tracked where the scroll puts them, over an
// application written as text.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Parts
    fields:
      - {name: Code, type: longint}
      - {name: Name, type: alpha}
    forms: [forms/parts.yaml]
    output form: Part list
)";

// The header holds a list of colours and a check box; the detail is wider than the window, so the
// list scrolls sideways. The button keeps the window from hosting a standard list view of its own.
constexpr std::string_view kPartList = R"(name: Part list
bands: [80, 100, 100]
objects:
  - {hierarchical list: hColours, rect: [5, 20, 75, 200], method: colours.txt, events: 1056784}
  - {check box: cShown, title: Shown, rect: [5, 220, 20, 300], method: shown.txt, events: 16}
  - {button: bNote, title: Note, rect: [82, 220, 98, 300]}
  - {field: Code, at: [82, 10], width: 80, framed: false}
  - {field: Name, at: [82, 700], width: 100, framed: false}
)";

constexpr std::string_view kShow = R"(vLog := ""
hColours := NewList
AppendListItem(hColours; "Red"; 1)
AppendListItem(hColours; "Orange"; 2)
AppendListItem(hColours; "Yellow"; 3)
AppendListItem(hColours; "Green"; 4)
For ($i; 1; 5)
    CreateRecord([Parts])
    [Parts]Code := $i
    SaveRecord([Parts])
EndFor
AllRecords([Parts])
DisplaySelection([Parts])
vColour := SelectedListItem(hColours)
)";

// The right arrow of the window's horizontal bar, which runs to the window's right edge: the five
// rows fit, so the vertical bar is parked.
constexpr Point kRightArrow{393, 513};

class ListBandObjects : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication(
            {{"application.yaml", std::string(kApplication)},
             {"forms/parts.yaml", std::string(kPartList)},
             {"forms/colours.txt", "vLog := vLog + ConvertToText(GetFormEventCode) + \";\"\n"},
             {"forms/shown.txt", "vLog := vLog + \"s\" + ConvertToText(cShown) + \";\"\n"},
             {"methods/Show.txt", std::string(kShow)}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    static ProcessNumber Show() {
        const ProcessNumber process = StartWindowedProcess([] {
            EXPECT_TRUE(RunProjectMethodByName("Show"));
            ErrorVariable = 0;
            Log = TextVariable("vLog");
            Colour = TextVariable("vColour");
        });
        RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
        return process;
    }

    static inline std::string Log;
    static inline std::string Colour;
};

// A check box of the header, clicked where the sideways scroll shows it, is ticked there and tells
// its method.
TEST_F(ListBandObjects, AHeaderCheckBoxTakesTheClickWhereTheScrollShowsIt) {
    const ProcessNumber list = Show();
    for (int step = 0; step < 6; ++step) Click(list, kRightArrow);
    Click(list, {12, 180});  // the box is 60 pixels left of its place in the form
    Type("\x1b");
    RunUntilEnded(list);
    EXPECT_EQ(Log, "s1;");
}

// The list's rows are 15 pixels high below its frame.
constexpr Point HeaderRow(int row, int scrolled) {
    return {static_cast<int16_t>(6 + 15 * (row - 1) + 7), static_cast<int16_t>(80 - scrolled)};
}

TEST_F(ListBandObjects, AHeaderListIsShownAndFollowsTheListsSidewaysScroll) {
    const ProcessNumber list = Show();
    Click(list, HeaderRow(2, 0));
    for (int step = 0; step < 6; ++step) Click(list, kRightArrow);  // 10 pixels each
    user::Then([] { SaveScreenshot("list_header_scrolled"); });
    Click(list, HeaderRow(4, 60));
    Type("\x1b");
    RunUntilEnded(list);
    EXPECT_EQ(Colour, "4");
    EXPECT_EQ(Log, "4;4;");
}

}  // namespace
}  // namespace kz::test
