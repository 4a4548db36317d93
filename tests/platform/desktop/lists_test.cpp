/*
 * Checks list boxes in a window: how rows, selection and scrolling change together, what gets
 * drawn, and how clicks, drags, keys and the wheel act on them. The fixture opens one window, and
 * the tests put lists into it that show five rows at a time. Mouse input is queued as a script in
 * global coordinates and takes effect when an event loop plays it, whereas keys go straight to the
 * list. Results are read from the list's record, from the pixels on the screen or from a
 * definition that notes the rows it is told to draw.
 */
#include "platform/toolbox/lists.h"

#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/port.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

constexpr Rect kWindowBounds{100, 100, 400, 400};
constexpr Rect kView{10, 10, 110, 150};  // five rows of 20
// Height first, then width: 140 is the full width of the view, so there is one column.
constexpr Point kCell{20, 140};

struct DrawnRow {
    int row;
    bool selected;
    Rect cell;
    friend bool operator==(const DrawnRow&, const DrawnRow&) = default;
};
std::vector<DrawnRow> drawn;

// Ignores the message, so whatever the list asks of its definition leaves an entry. Tests clear
// drawn just before the call they look at.
void RecordingDefinition(ListMessage, bool selected, const Rect& cell, int row, ListHandle) {
    drawn.push_back({row, selected, cell});
}

class Lists : public DesktopTest {
protected:
    // The window is a member and so is open by now; the loop deals with its first events before a
    // list exists. The port is set because clicks are turned into coordinates local to it.
    Lists() {
        RunEventLoop();
        TbSetPort(window);
        drawn.clear();
    }

    ListHandle MakeList(int rows, int16_t definition = 0) {
        const ListHandle list = TbLNew(kView, kCell, definition, window);
        std::vector<std::string> names;
        for (int row = 0; row < rows; ++row) names.push_back("row " + std::to_string(row));
        SetListRows(names, list);
        return list;
    }

    // Global, inside the row as it is now shown.
    static Point OnRow(ListHandle list, int row) {
        // Row 2 of an unscrolled list gives 10 + 40 = 50 in the window and 100 + 50 + 10 = 160 on
        // the screen. topRow is read at the call, so a point worked out before a scroll means
        // another row afterwards.
        const int top = kView.top + (row - (*list)->topRow) * kCell.v;
        return {kWindowBounds.top + top + kCell.v / 2, kWindowBounds.left + kView.left + 20};
    }

    WindowPtr window = OpenWindow(kWindowBounds, "List");
};

TEST_F(Lists, RowsMoveUnderTheSelection) {
    const ListHandle list = MakeList(4);
    TbLSetSelect(2, list);
    // Two rows go in before row 1, so the selection moves from 2 to 4 and stays on "row 2".
    EXPECT_EQ(TbLAddRow(2, 1, list), 1);
    EXPECT_EQ((*list)->selectedRow, 4);
    EXPECT_EQ(TbLGetCell(4, list), "row 2");
    // A place past the end means the end: the six rows are 0 to 5, so the new one is 6.
    EXPECT_EQ(TbLAddRow(1, 99, list), 6);
    TbLSetCell("last", 6, list);
    EXPECT_EQ(TbLGetCell(6, list), "last");
    EXPECT_EQ(TbLGetCell(7, list), "");

    // Removing the two blank rows above the selection moves it back to 2. Removing row 2 itself
    // then leaves nothing selected.
    TbLDelRow(2, 1, list);
    EXPECT_EQ((*list)->selectedRow, 2);
    TbLDelRow(1, 2, list);
    EXPECT_EQ((*list)->selectedRow, std::nullopt);
    EXPECT_EQ((*list)->rows, (std::vector<std::string>{"row 0", "row 1", "row 3", "last"}));
    // A count of zero removes all the rows.
    TbLDelRow(0, 0, list);
    EXPECT_TRUE((*list)->rows.empty());
}

TEST_F(Lists, ABoundDefinitionDrawsTheRowsInView) {
    // Installed before the list is made, because TbLNew looks the number up and keeps the
    // definition in the list.
    TbInstallDefProc(7, RecordingDefinition);
    const ListHandle list = MakeList(12, 7);
    TbLSetSelect(9, list);
    // Row 9 is brought in as the last of the five shown, 5 to 9. The bar's maximum is 12 - 5 = 7,
    // the highest top row that still fills the view.
    EXPECT_EQ((*list)->topRow, 5);
    EXPECT_EQ(TbGetCtlMax((*list)->scrollBar), 7);
    EXPECT_EQ(TbGetCtlValue((*list)->scrollBar), 5);

    drawn.clear();
    TbLUpdate(kEverywhere, list);
    ASSERT_GE(drawn.size(), 5u);
    EXPECT_EQ(drawn[0], (DrawnRow{5, false, {10, 10, 30, 150}}));
    EXPECT_EQ(drawn[4], (DrawnRow{9, true, {90, 10, 110, 150}}));

    // An inactive list shows no selection; a list that does not draw draws nothing.
    TbLActivate(false, list);
    drawn.clear();
    TbLUpdate(kEverywhere, list);
    EXPECT_TRUE(std::ranges::none_of(drawn, &DrawnRow::selected));
    TbLSetDrawingMode(false, list);
    drawn.clear();
    // Drawing is off, yet the list still scrolls, from 5 to 3.
    TbLScroll(-2, list);
    TbLUpdate(kEverywhere, list);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ((*list)->topRow, 3);

    // Takes the number out of use again; a list made with it afterwards gets the standard
    // definition.
    TbInstallDefProc(7, nullptr);
    EXPECT_EQ((*TbLNew(kView, kCell, 7, window))->definition, &StandardListDefinition);
}

TEST_F(Lists, TheStandardDefinitionMarksTheSelectedRow) {
    const ListHandle list = MakeList(8);
    TbLSetSelect(1, list);
    SaveScreenshot("list");
    // A point 120 pixels into the cell, right of the short text, shows the row's background.
    const Point inRow1 = OnRow(list, 1) + Point(0, 100);
    const Point inRow2 = OnRow(list, 2) + Point(0, 100);
    EXPECT_EQ(ScreenColor(inRow1), theme::kAccent);
    EXPECT_EQ(ScreenColor(inRow2), 0xFFFFFFu);
    TbLKey(key::kDown, list);
    EXPECT_EQ(ScreenColor(inRow1), 0xFFFFFFu);
    EXPECT_EQ(ScreenColor(inRow2), theme::kAccent);
}

TEST_F(Lists, ClicksSelectDragsFollowAndDoubleClicksAreReported) {
    const ListHandle list = MakeList(12);
    std::vector<bool> doubles;
    // TbLClick follows the mouse until the button is up, so a whole drag is one mouse-down and
    // adds one answer to doubles.
    const auto play = [&] {
        RunEventLoop([&](const EventRecord& event) {
            if (event.what != EventKind::MouseDown) return;
            doubles.push_back(TbLClick(TbGlobalToLocal(event.where), list));
        });
    };
    user::Press(OnRow(list, 1));
    user::MoveTo(OnRow(list, 3));
    user::Release(OnRow(list, 3));
    play();
    EXPECT_EQ((*list)->selectedRow, 3);

    user::Click(OnRow(list, 2));
    user::Press(OnRow(list, 2));
    user::Release(OnRow(list, 2));
    play();
    EXPECT_EQ((*list)->selectedRow, 2);
    EXPECT_EQ(doubles, (std::vector<bool>{false, false, true}));

    // Dragging below the view scrolls the list along.
    user::Press(OnRow(list, 4));
    // Sixty below the middle of row 4 is 160 in the window, under the view's bottom at 110.
    // Scrolling has to end at top row 7 with the last row, 11, selected, even though the mouse
    // keeps moving.
    const Point below = OnRow(list, 4) + Point(60, 0);
    for (int step = 0; step < 10; ++step) user::MoveTo(below);
    user::Release(below);
    play();
    EXPECT_EQ((*list)->topRow, 7);
    EXPECT_EQ((*list)->selectedRow, 11);

    // The bar's arrows scroll a row at a time, and the wheel three.
    TbLScroll(-7, list);
    // Four pixels above the view's bottom and half a bar's width to its right, where the arrow of
    // the scroll bar lies.
    const Point downArrow{kWindowBounds.top + kView.bottom - 4,
                          kWindowBounds.left + kView.right + kScrollBarWidth / 2};
    user::Press(downArrow);
    user::Release(downArrow);
    play();
    EXPECT_EQ((*list)->topRow, 1);
    // The pointer is brought over the list before the wheel turns. One notch down then goes from
    // top row 1 to 4.
    user::MoveTo(OnRow(list, 2));
    RunEventLoop();
    ScrollListByWheel(window, -1);
    EXPECT_EQ((*list)->topRow, 4);
}

TEST_F(Lists, KeysMoveTheSelectionAndFindRowsByTheirBeginning) {
    // Typed letters join into a beginning until some time has passed, so the test holds the clock
    // itself.
    FakeClock clock;
    const ListHandle list = TbLNew(kView, kCell, 0, window);
    SetListRows({"apple", "banana", "blueberry", "cherry", "date", "elder", "fig"}, list);
    // The steps build on one another. 'b' finds banana, 'L' makes it "bl" whatever the case and
    // finds blueberry, and 'x' matches nothing and leaves the selection alone.
    const struct {
        uint8_t character;
        std::optional<int> selected;
    } steps[] = {
        {key::kDown, 0},     {key::kDown, 1}, {key::kEnd, 6}, {key::kUp, 5}, {key::kHome, 0},
        {key::kPageDown, 5}, {'b', 1},        {'L', 2},       {'x', 2},
    };
    for (const auto& [character, selected] : steps) {
        TbLKey(character, list);
        EXPECT_EQ((*list)->selectedRow, selected) << int(character);
    }
    // After five seconds the letters so far are forgotten, so 'c' begins afresh and finds cherry.
    clock.Advance(5s);
    TbLKey('c', list);
    EXPECT_EQ((*list)->selectedRow, 3);
}

TEST_F(Lists, GoWithTheirWindow) {
    const ListHandle list = MakeList(3);
    TbDisposeWindow(window);
    // Closing the window took the list with it. The old handle then answers as an empty list does,
    // and selecting or disposing through it is accepted.
    EXPECT_EQ(TbLGetCell(0, list), "");
    TbLSetSelect(1, list);
    TbLDispose(list);
    EXPECT_EQ(TbLNew(kView, kCell, 0, nullptr), nullptr);
}

}  // namespace
}  // namespace kz::test
