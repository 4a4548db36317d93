// Hierarchical lists and pop-ups in a form, clicked, typed into, scrolled and moved as a user and
// a method do it, over an application written as text.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "form_application.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "support/desktop_fixture.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_events.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Things
    fields:
      - {name: Name, type: alpha}
    forms: [forms/thing.yaml]
    input form: Thing
)";

// The list has a border, which its own frame replaces. Its method notes its events: the click (4),
// the double click (13), the data change (20).
constexpr std::string_view kThingForm = R"(name: Thing
objects:
  - {field: Name, at: [20, 100], width: 120}
  - {hierarchical list: hColours, rect: [60, 20, 140, 200], border: 1, entry: {enterable: true}, method: colours.txt, events: 1056784}
  - {variable: hSizes, type: hierarchical pop-up, rect: [160, 20, 180, 200], method: sizes.txt, events: 1056784}
  - {button: bMove, title: Move, rect: [300, 20, 320, 100], method: move.txt}
  - {button: bSwap, title: Swap, rect: [300, 220, 320, 300], method: swap.txt}
  - {default button: bOK, title: OK, action: accept, rect: [300, 120, 320, 200]}
  - {text: End, at: [600, 20]}
)";

constexpr std::string_view kLogEvent =
    R"(vLog := vLog + "%s" + ConvertToText(GetFormEventCode) + ";"
)";

std::string LogMethod(std::string_view who) {
    std::string text(kLogEvent);
    text.replace(text.find("%s"), 2, who);
    return text;
}

// Seven colours, so that the list of five rows scrolls; three sizes.
constexpr std::string_view kPick = R"(vLog := ""
hColours := NewList
AppendListItem(hColours; "Red"; 1)
AppendListItem(hColours; "Orange"; 2)
AppendListItem(hColours; "Yellow"; 3)
AppendListItem(hColours; "Green"; 4)
AppendListItem(hColours; "Blue"; 5)
AppendListItem(hColours; "Indigo"; 6)
AppendListItem(hColours; "Violet"; 7)
hSizes := NewList
AppendListItem(hSizes; "Small"; 1)
AppendListItem(hSizes; "Medium"; 2)
AppendListItem(hSizes; "Large"; 3)
AddRecordThroughForm([Things])
vAccepted := ConvertToText(OK)
vColour := SelectedListItem(hColours)
GetListItem(hColours; 2; $ref; vEdited)
GetListItem(hColours; 3; $ref; vThird)
GetListItem(hColours; 4; $ref; vFourth)
vSize := SelectedListItem(hSizes)
)";

// Another list in the colours' place, while the form is shown.
constexpr std::string_view kSwap = R"(hColours := NewList
AppendListItem(hColours; "Black"; 10)
AppendListItem(hColours; "White"; 11)
)";

// The list's rows are 15 pixels high below its frame; its bar is at its right.
constexpr Point Row(int row) {
    return {static_cast<int16_t>(61 + 15 * (row - 1) + 7), 80};
}
constexpr Point kListDownArrow{132, 192};
constexpr Point kSizesPopUp{170, 100};
constexpr Point kMoveButton{310, 60};
constexpr Point kSwapButton{310, 260};
constexpr Point kFormDownArrow{375, 512};

constexpr Point Moved(Point point, int dv, int dh) {
    return {static_cast<int16_t>(point.v + dv), static_cast<int16_t>(point.h + dh)};
}

class HierListObjects : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/thing.yaml", std::string(kThingForm)},
                          {"forms/colours.txt", LogMethod("c")},
                          {"forms/sizes.txt", LogMethod("s")},
                          {"forms/move.txt", "MoveObjects(*; \"hColours\"; 200; 0)\n"},
                          {"forms/swap.txt", std::string(kSwap)},
                          {"methods/Pick.txt", std::string(kPick)}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    // Starts the entry and waits until its form is in front.
    static ProcessNumber StartPicking() {
        Log.clear();
        Colour.clear();
        Size.clear();
        Edited.clear();
        Others.clear();
        const ProcessNumber process = StartWindowedProcess([] {
            EXPECT_TRUE(RunProjectMethodByName("Pick"));
            ErrorVariable = 0;
            Log = TextVariable("vLog");
            Colour = TextVariable("vColour");
            Size = TextVariable("vSize");
            Edited = TextVariable("vEdited");
            Others = TextVariable("vThird") + " " + TextVariable("vFourth") + " " +
                     TextVariable("vAccepted");
        });
        RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
        return process;
    }

    static inline std::string Log;
    static inline std::string Colour;
    static inline std::string Size;
    static inline std::string Edited;
    static inline std::string Others;
};

TEST_F(HierListObjects, AClickChoosesARowAndADoubleClickIsTheLists) {
    const ProcessNumber entry = StartPicking();
    Click(entry, Row(2));
    DoubleClick(entry, Row(4));
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(Colour, "4");
    // The double click's first click chooses the row, its second is the list's double click.
    EXPECT_EQ(Log, "c4;c4;c13;");
}

// A key that chooses in the list is a click on it too: each arrow and the typed letter give the
// data change, then the click.
TEST_F(HierListObjects, KeysThatChooseARowAreADataChangeAndAClick) {
    ResetHierListTypeAhead();
    const ProcessNumber entry = StartPicking();
    Click(entry, Row(2));
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Up);
    Type("v\r");
    RunUntilEnded(entry);
    EXPECT_EQ(Colour, "7");  // Violet, found by its first letter
    EXPECT_EQ(Log, "c4;c20;c4;c20;c4;c20;c4;c20;c4;");
}

TEST_F(HierListObjects, ARowEditedInPlaceIsStoredWhenTheEntryLeavesTheList) {
    const ProcessNumber entry = StartPicking();
    // A command-click opens the row for editing, the caret where it was clicked: past the text.
    user::Click(Moved(Row(2), 60, 40), kCommandKey);  // the window's content is at (60, 40)
    Type("Pink");
    Click(entry, {30, 120});  // the name field takes the entry
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(Edited, "OrangePink");
    EXPECT_EQ(Log, "c4;c20;");
}

// While a row is edited, Return keeps the text and Escape drops it, and neither reaches the form's
// buttons; once the edit is closed, Return presses the default button.
TEST_F(HierListObjects, ReturnAndEscapeEndTheEditOfARowAndNotTheForm) {
    const ProcessNumber entry = StartPicking();
    user::Click(Moved(Row(2), 60, 40), kCommandKey);
    Type("Pink\r");
    user::Click(Moved(Row(3), 60, 40), kCommandKey);
    Type("Lime\r");
    user::Click(Moved(Row(4), 60, 40), kCommandKey);
    Type("Teal");
    user::HitKey(VirtualKey::Escape);
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(Edited, "OrangePink");
    EXPECT_EQ(Others, "YellowLime Green 1");
}

TEST_F(HierListObjects, AClickOnTheBarScrollsTheRowsAndChoosesNone) {
    const ProcessNumber entry = StartPicking();
    Click(entry, kListDownArrow);
    Click(entry, kListDownArrow);
    Click(entry, Row(1));  // two rows are scrolled off: the first shown is the third
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(Colour, "3");
    EXPECT_EQ(Log, "c4;");
}

TEST_F(HierListObjects, APopUpChoosesTheRowReleasedOnAndTellsOfTheChange) {
    const ProcessNumber entry = StartPicking();
    // The menu opens on the first item; 40 pixels below it is the third.
    Drag(entry, kSizesPopUp, Moved(kSizesPopUp, 40, 0));
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(Size, "3");
    EXPECT_EQ(Log, "s20;");
}

TEST_F(HierListObjects, AListThatAMethodPutsInTheObjectsVariableIsShownAndChosenFrom) {
    const ProcessNumber entry = StartPicking();
    Click(entry, kSwapButton);
    Click(entry, Row(2));
    // Two rows need no scrolling: the bar between its arrows is bare, with no thumb left over
    // from the seven colours (the window's content is at (60, 40)).
    std::set<Color> bar;
    user::Then([&] {
        for (int v = 76; v < 124; ++v) bar.insert(ScreenColor(Moved({v, 192}, 60, 40)));
    });
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(bar.size(), 1U);
    EXPECT_EQ(Colour, "2");
    EXPECT_EQ(Edited, "White");
    EXPECT_EQ(Log, "c4;");
}

// The screen rows (global) where a column of the screen is black, from top to bottom.
std::vector<int> BlackRows(int16_t h, int16_t top, int16_t bottom) {
    std::vector<int> rows;
    for (int16_t v = top; v < bottom; ++v) {
        if ((ScreenColor({v, h}) & 0xFFFFFF) == 0) rows.push_back(v);
    }
    return rows;
}

TEST_F(HierListObjects, TheListFollowsAMoveOfItsObjectAndAScrollOfTheForm) {
    const ProcessNumber entry = StartPicking();
    Click(entry, kMoveButton);
    std::vector<int> oldPlace, newPlace, scrolled;
    user::Then([&] {
        // The window's content starts 60 pixels down and 40 across the screen; the list's frame
        // runs along its top at 120.
        oldPlace = BlackRows(100, 110, 130);
        newPlace = BlackRows(300, 110, 130);
    });
    Click(entry, Moved(Row(3), 0, 200));
    Click(entry, kFormDownArrow);
    Click(entry, kFormDownArrow);
    user::Then([&] {
        scrolled = BlackRows(300, 80, 100);
        SaveScreenshot("hier_list_moved_and_scrolled");
    });
    Click(entry, Moved(Row(5), -32, 200));
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(oldPlace, std::vector<int>{});
    EXPECT_EQ(newPlace, std::vector<int>{120});  // one outline
    EXPECT_EQ(scrolled, std::vector<int>{88});
    EXPECT_EQ(Colour, "5");
    EXPECT_EQ(Log, "c4;c4;");
}

}  // namespace
}  // namespace kz::test
