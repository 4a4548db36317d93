// The check list: its columns' layout, selection by mouse and keys, and the boxes of the B list.
#include <gtest/gtest.h>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/text/strings.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/lists/check_list_pane.h"

namespace kz::test {
namespace {

constexpr int32_t kSelected = 301;
constexpr int32_t kAction = 302;

// Writes down every message with the array it carries.
class MessageRoot final : public ContainerPane {
public:
    // The root is 200 wide like the list placed in it, so clicks past h 200 lie outside both the
    // columns and this pane.
    MessageRoot() : ContainerPane(nullptr) { StoreSize(200, 100); }
    // Dispose runs here and not only in the base class, because messages and this class's
    // HandleMessage still exist while this body runs. Once the base destructor is reached, both
    // are gone.
    ~MessageRoot() override { Dispose(); }
    // Returns true for whatever arrives. The data is stored as a bare pointer, so a test can
    // compare it with the address of boxes or names to see which column a message came from.
    bool HandleMessage(Pane*, int32_t code, MessageData data) override {
        messages.push_back({code, FromMessageData<HandleArray>(data)});
        return true;
    }
    std::vector<std::pair<int32_t, HandleArray*>> messages;
};

// Five names with check boxes for the first three, in a pane 200 by 42: three rows in view.
struct Checks {
    Checks() {
        list = new CheckListPaneB(&root, kSelected, kAction);
        list->ResizeTo(200, 42);
        const char* const texts[] = {"Standard", "Format", "Tools", "Design", "Debug"};
        for (const char* text : texts) {
            Text255 name;
            name.SetCText(text);
            names.AppendString(name);
        }
        // The loop counts from 0 while the rows count from 1, so n == 1 checks row 2 and the boxes
        // start as {0, 1, 0, 0, 0}.
        for (int n = 0; n < 5; ++n) boxes.AppendBoolean(n == 1 ? 1 : 0);
        list->SetCheckAndTextColumns(&boxes, &names);
        // Drops anything sent while the columns were set up, so a test counts only what its own
        // clicks and keys cause.
        root.messages.clear();
    }
    // A row is 14 high and the check column is 20 wide. So v 3 is row 1, v 17 is row 2 (17 / 14 =
    // 1, counted from 1), v 31 is row 3, and any h from 20 on is past the boxes.
    void ClickAt(int32_t h, int32_t v) { list->Click(PanePoint(h, v)); }
    bool Press(int16_t key) { return list->HandleKey(KeyEvent(0, key, KeyModifiers::None)); }
    std::vector<uint8_t> Boxes() const {
        std::vector<uint8_t> values;
        for (int32_t n = 1; n <= boxes.GetCount(); ++n) values.push_back(boxes.GetBoolean(n));
        return values;
    }

    MessageRoot root;
    BoolArray boxes;
    ObjectArray names;
    CheckListPaneB* list = nullptr;
};

TEST(CheckLists, ColumnsShareTheWidthAndTheLongestArrayGivesTheRows) {
    Checks c;
    EXPECT_EQ(c.list->GetColumn(1).width, 20);
    EXPECT_EQ(c.list->GetColumn(2).width, 180);
    // Shortens one array only. The rows follow the longer one, the five names, which makes the
    // content 5 * 14 = 70 high.
    c.boxes.SetCount(3);
    c.list->UpdateLayout();
    EXPECT_EQ(c.list->CountRows(), 5) << "three boxes, five names";
    EXPECT_EQ(c.list->GetContentHeight(), 70);
    EXPECT_EQ(c.list->GetCurrentColumn(), &c.boxes) << "the first column added";

    c.list->ResizeTo(260, 42);
    EXPECT_EQ(c.list->GetColumn(2).width, 240) << "the stretching column takes the change";

    ObjectArray notes;
    c.list->AddColumn(&notes, 60, ColumnStretch::Stretches);
    EXPECT_EQ(c.list->GetColumn(1).width + c.list->GetColumn(2).width + c.list->GetColumn(3).width,
              260)
        << "two stretching columns still fill the pane";
    // Takes away the column that is current, which forces the pane to pick another one instead of
    // keeping a pointer to a removed array.
    c.list->RemoveColumn(&c.boxes);
    EXPECT_EQ(c.list->GetCurrentColumn(), &c.names) << "the first remaining column";
}

TEST(CheckLists, AClickInTheBoxesTogglesAndOneInTheNamesOnlySelects) {
    Checks c;
    c.ClickAt(10, 3);  // row 1, check column
    // Row 1 flips from 0 to 1 and row 2 keeps its initial 1. The click both moves the row and
    // flips a box, yet sends a single message.
    EXPECT_EQ(c.Boxes(), (std::vector<uint8_t>{1, 1, 0, 0, 0}));
    EXPECT_EQ(c.boxes.GetCurrent(), 1);
    EXPECT_EQ(c.names.GetCurrent(), 1);
    ASSERT_EQ(c.root.messages.size(), 1u);
    EXPECT_EQ(c.root.messages[0], std::make_pair(kSelected, static_cast<HandleArray*>(&c.boxes)));

    c.root.messages.clear();
    c.ClickAt(50, 17);  // row 2, name column
    EXPECT_EQ(c.Boxes(), (std::vector<uint8_t>{1, 1, 0, 0, 0})) << "the name column only selects";
    EXPECT_EQ(c.boxes.GetCurrent(), 2);
    ASSERT_EQ(c.root.messages.size(), 1u);
    EXPECT_EQ(c.root.messages[0].second, &c.names);

    c.root.messages.clear();
    // v 20 is still row 2 and h 60 is still the name column, so neither the row nor a box changes
    // and nothing is sent.
    c.ClickAt(60, 20);
    EXPECT_TRUE(c.root.messages.empty()) << "the row that is current already";

    // The same row again, but in the boxes. The flip alone is reason enough for a message, even
    // though the selection stays put.
    c.ClickAt(10, 17);
    EXPECT_EQ(c.Boxes(), (std::vector<uint8_t>{1, 0, 0, 0, 0}))
        << "the box of the current row flips";
    EXPECT_EQ(c.root.messages.size(), 1u);
}

TEST(CheckLists, AClickBelowTheLastRowChangesNothing) {
    Checks c;
    // 140 gives room for ten rows, so v 100 lies inside the pane but below the three rows that
    // remain.
    c.list->ResizeTo(200, 140);
    c.names.SetCount(3);
    c.boxes.SetCount(3);
    c.list->UpdateLayout();
    // Makes row 2 current and flips its box from 1 to 0, which is why the boxes read as zeros
    // further down.
    c.ClickAt(10, 17);
    c.root.messages.clear();
    c.ClickAt(10, 100);  // row 8 of 3
    EXPECT_EQ(c.Boxes(), (std::vector<uint8_t>{0, 0, 0})) << "only the click on row 2 flipped";
    EXPECT_EQ(c.boxes.GetCurrent(), 2);
    EXPECT_TRUE(c.root.messages.empty());
    // h 250 is past the 20 + 180 of the columns. The column becomes null, but v 3 still makes row
    // 1 current.
    c.ClickAt(250, 3);
    EXPECT_EQ(c.list->GetCurrentColumn(), nullptr) << "right of the last column";
    EXPECT_EQ(c.boxes.GetCurrent(), 1) << "still selects the row";
}

TEST(CheckLists, ArrowsMoveTheRowAndScrollItIntoView) {
    Checks c;
    // Clicks in the names, so row 1 becomes current without a box being flipped.
    c.ClickAt(50, 3);
    c.root.messages.clear();
    const struct {
        int16_t key;
        int32_t row;
        int32_t scroll;  // three rows of 14 fit in 42
    } steps[] = {
        {extended_char::kDown, 2, 0},  {extended_char::kDown, 3, 0},  {extended_char::kDown, 4, 14},
        {extended_char::kDown, 5, 28}, {extended_char::kDown, 5, 28}, {extended_char::kUp, 4, 28},
        {extended_char::kUp, 3, 28},   {extended_char::kUp, 2, 14},   {extended_char::kUp, 1, 0},
        {extended_char::kUp, 1, 0},
    };
    int32_t moves = 0;
    int32_t previous = 1;
    for (const auto& [key, row, scroll] : steps) {
        // The key counts as handled even at the first and last row, where it moves nothing.
        EXPECT_TRUE(c.Press(key));
        EXPECT_EQ(c.names.GetCurrent(), row);
        EXPECT_EQ(c.boxes.GetCurrent(), row);
        EXPECT_EQ(c.list->GetScrollV(), scroll) << "to row " << row;
        // Of the ten presses, the second Down on row 5 and the second Up on row 1 stay where they
        // are, which leaves eight messages.
        if (row != previous) ++moves;
        previous = row;
    }
    EXPECT_EQ(static_cast<int32_t>(c.root.messages.size()), moves) << "the ends send nothing";
}

TEST(CheckLists, SpaceTogglesTheCurrentBoxAndReturnActs) {
    Checks c;
    // The click is in the names, so Space has to reach the box of row 3 although the boxes are not
    // the current column.
    c.ClickAt(50, 31);  // row 3
    c.root.messages.clear();
    EXPECT_TRUE(c.Press(extended_char::kSpace));
    EXPECT_EQ(c.Boxes(), (std::vector<uint8_t>{0, 1, 1, 0, 0}));
    ASSERT_EQ(c.root.messages.size(), 1u);
    EXPECT_EQ(c.root.messages[0], std::make_pair(kSelected, static_cast<HandleArray*>(&c.boxes)));

    c.root.messages.clear();
    EXPECT_TRUE(c.Press(extended_char::kReturn));
    EXPECT_TRUE(c.Press(extended_char::kEnter));
    ASSERT_EQ(c.root.messages.size(), 2u);
    // The action message carries the names, whereas the one for Space carried the boxes.
    EXPECT_EQ(c.root.messages[0], std::make_pair(kAction, static_cast<HandleArray*>(&c.names)));
    EXPECT_FALSE(c.Press('a'));

    // Both codes are 0, and Return is then refused so that the caller can use the key. The pane is
    // declared after c and is therefore destroyed before its parent.
    CheckListPane plain(&c.root, 0, 0);
    EXPECT_FALSE(plain.HandleKey(KeyEvent(0, extended_char::kReturn, KeyModifiers::None)))
        << "without an action message";
    plain.Click(PanePoint(5, 5));  // no columns: nothing to do
    EXPECT_EQ(plain.GetCurrentColumn(), nullptr);
}

}  // namespace
}  // namespace kz::test
