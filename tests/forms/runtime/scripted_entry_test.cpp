// Entries, lists and locks as a user meets them: keys typed and clicks made on the desktop in
// memory, taken by the real record-entry loop of windows on screen, over one application written as
// text.
#include <gtest/gtest.h>

#include "db/engine/selections/current_selection.h"
#include "form_application.h"
#include "forms/drawing/form_drawing.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

// Orders of customers, with the lines of each order in a related table.
constexpr std::string_view kApplication = R"(tables:
  - name: Orders
    fields:
      - {name: Quantity, type: integer}
      - {name: Number, type: longint, unique: true}
      - {name: Reference, type: alpha, length: 10}
      - name: Customer
        type: longint
        relation: {table: Customers, field: Id, automatic: one}
    forms: [forms/order.yaml, forms/orders.yaml]
    trigger on: [delete]
    input form: Order
    output form: Order list
  - name: Customers
    fields:
      - {name: Id, type: longint, unique: true}
      - {name: Name, type: alpha}
    forms: [forms/customer.yaml]
    input form: Customer
  - name: Lines
    fields:
      - name: Order
        type: longint
        relation: {table: Orders, field: Number, copies value: true, automatic: many}
      - {name: Item, type: alpha}
      - {name: Count, type: integer}
    forms: [forms/line.yaml]
)";

// The entry order is the list order, which differs from the order on screen: Number is entered
// before Quantity although it is shown below it.
constexpr std::string_view kOrderForm = R"(name: Order
method: order.txt
objects:
  - {field: Number, at: [50, 100], width: 80, method: number.txt, events: 1097728}
  - {field: Quantity, at: [20, 100], width: 80, method: quantity.txt, events: 1097728}
  - {field: Reference, at: [80, 100], width: 80, entry: {filter: "~A##-##"}}
  - {field: Customer, at: [110, 100], width: 80}
  - {pop-up: vColour, items: [Red, Green, Blue], at: [20, 250], width: 100}
  - name: lines
    included list: {table: Lines, list form: Line row, rows: entered}
    rect: [140, 20, 240, 300]
  - {button: bAddRow, title: Add, action: add row, rect: [250, 20, 270, 80]}
  - {button: bDeleteRow, title: Delete, action: delete row, rect: [250, 90, 270, 150]}
  - {button: bCancel, title: Cancel, action: cancel, rect: [300, 20, 320, 100]}
  - {default button: bOK, title: OK, action: accept, rect: [300, 120, 320, 200]}
  - {button: bDelete, title: Delete, action: delete, rect: [300, 220, 320, 280]}
)";

// An order of quantity 13 may not be deleted.
constexpr std::string_view kOrderTrigger = R"(If Quantity = 13
    $0 := -1
EndIf
)";

constexpr std::string_view kOrderList = R"(name: Order list
bands: [20, 40, 45]
objects:
  - {text: Number, at: [2, 10]}
  - {field: Number, at: [22, 10], width: 80, framed: false}
  - {field: Quantity, at: [22, 100], width: 60, framed: false}
)";

constexpr std::string_view kCustomerForm = R"(name: Customer
objects:
  - {field: Id, at: [20, 100], width: 80}
  - {field: Name, at: [50, 100], width: 120}
  - {default button: bOK, title: OK, action: accept, rect: [100, 120, 120, 200]}
)";

constexpr std::string_view kLineRow = R"(name: Line row
bands: [0, 20, 20]
objects:
  - {field: Item, at: [2, 10], width: 150, framed: false}
  - {field: Count, at: [2, 170], width: 60, framed: false}
)";

// Methods note the events of leaving and entering objects in vLog.
constexpr std::string_view kLogEvent =
    R"(If (GetFormEventCode = 14) | (GetFormEventCode = 15) | (GetFormEventCode = 20)
    vLog := vLog + "%s" + ConvertToText(GetFormEventCode) + ";"
EndIf
)";

std::string LogMethod(std::string_view who) {
    std::string text(kLogEvent);
    text.replace(text.find("%s"), 2, who);
    return text;
}

// The form also notes which order it opens, and in vSeen the customer and the count of lines that
// it finds loaded for it.
constexpr std::string_view kOrderMethod = R"(If GetFormEventCode = 1
    vLog := vLog + "o" + ConvertToText([Orders]Number) + ";"
    vSeen := vSeen + [Customers]Name + ConvertToText(RecordsInSelection([Lines])) + ";"
EndIf
)";

constexpr std::string_view kMethods[][2] = {
    {"Add",
     "vLog := \"\"\nAddRecordThroughForm([Orders])\nvOK := OK\n"
     "vNote := ConvertToText(vColour)\n"},
    {"Modify",
     "vLog := "
     "\"\"\nAllRecords([Orders])\nFirstRecord([Orders])\nModifyRecordThroughForm([Orders])\n"
     "vOK := OK\n"},
    {"List",
     "vLog := \"\"\nAllRecords([Orders])\nModifySelection([Orders])\nUseSet(\"UserSet\")\n"
     "vNote := \"\"\nFirstRecord([Orders])\nFor ($i; 1; RecordsInSelection([Orders]))\n"
     "    vNote := vNote + ConvertToText([Orders]Number) + \";\"\n    NextRecord([Orders])\n"
     "EndFor\n"},
    {"Draw", "AllRecords([Orders])\nLastRecord([Orders])\nDrawRecord([Orders])\n"},
    {"Six lines",
     "CreateRecord([Orders])\n[Orders]Number := 7\nSaveRecord([Orders])\n"
     "For ($i; 1; 6)\n    CreateRecord([Lines])\n    [Lines]Order := 7\n"
     "    [Lines]Item := \"i\" + ConvertToText($i)\n    SaveRecord([Lines])\nEndFor\n"},
    {"Two customers",
     "CreateRecord([Orders])\n[Orders]Number := 1\n[Orders]Customer := 1\nSaveRecord([Orders])\n"
     "CreateRecord([Orders])\n[Orders]Number := 2\n[Orders]Customer := 2\nSaveRecord([Orders])\n"
     "For ($i; 1; 3)\n    CreateRecord([Lines])\n    [Lines]Order := 1\n"
     "    If ($i = 3)\n        [Lines]Order := 2\n    EndIf\n    SaveRecord([Lines])\nEndFor\n"
     "CreateRecord([Customers])\n[Customers]Id := 1\n[Customers]Name := \"Ann\"\n"
     "SaveRecord([Customers])\n"
     "CreateRecord([Customers])\n[Customers]Id := 2\n[Customers]Name := \"Bob\"\n"
     "SaveRecord([Customers])\n"},
    {"Two quantities",
     "For ($i; 12; 13)\n    CreateRecord([Orders])\n    [Orders]Number := $i\n"
     "    [Orders]Quantity := $i\n    SaveRecord([Orders])\nEndFor\n"},
    {"Modify last",
     "AllRecords([Orders])\nLastRecord([Orders])\nModifyRecordThroughForm([Orders])\nvOK := OK\n"
     "vNote := ConvertToText(RecordsInSelection([Orders]))\n"},
    {"Modify seen", "vSeen := \"\"\nModify\nvNote := vSeen\n"},
    {"List seen",
     "vLog := \"\"\nvSeen := \"\"\nAllRecords([Orders])\nModifySelection([Orders])\nvNote := "
     "vSeen\n"},
    {"Fill",
     "For ($i; 1; 40)\n    CreateRecord([Orders])\n    [Orders]Number := $i\n"
     "    SaveRecord([Orders])\nEndFor\n"},
};

// Where the buttons are, in the window.
constexpr Point kOkButton{310, 160};
constexpr Point kCancelButton{310, 60};
constexpr Point kDeleteButton{310, 250};
constexpr Point kAddRowButton{260, 50};
constexpr Point kDeleteRowButton{260, 120};
constexpr Point kLinesList{200, 150};
constexpr Point kColourPopUp{28, 290};
// The first row's item in the included list, whose rows are 20 pixels high, five of them shown.
constexpr Point kFirstLineItem{150, 50};

// The output list: rows of 20 pixels below a header of 20, and the down arrow of its scroll bar,
// which runs to the window's bottom: the columns fit, so the horizontal bar is parked.
constexpr Point RowPoint(int row) {
    return {static_cast<int16_t>(30 + 20 * row), 40};
}
constexpr Point kListDownArrow{390, 512};

class ScriptedEntry : public FormApplicationTest {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files{
            {"application.yaml", std::string(kApplication)},
            {"forms/order.yaml", std::string(kOrderForm)},
            {"forms/order.txt", LogMethod("f") + std::string(kOrderMethod)},
            {"forms/number.txt", LogMethod("n")},
            {"forms/quantity.txt", LogMethod("q")},
            {"forms/orders.yaml", std::string(kOrderList)},
            {"forms/customer.yaml", std::string(kCustomerForm)},
            {"forms/line.yaml", std::string(kLineRow)},
            {"triggers/Orders.txt", std::string(kOrderTrigger)}};
        for (const auto& [name, text] : kMethods) {
            files["methods/" + std::string(name) + ".txt"] = text;
        }
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    // Starts the method in a process of its own on screen; the test then plays the user. What the
    // method leaves in vOK, vLog and vNote is kept when it ends.
    static ProcessNumber Start(std::string_view method, std::string_view process = "Entry") {
        Ok = -1;
        Log.clear();
        Note.clear();
        return StartWindowedProcess(
            [method = std::string(method)] {
                EXPECT_TRUE(RunProjectMethodByName(method));
                ErrorVariable = 0;
                const std::string ok = TextVariable("vOK");
                if (!ok.empty() && ok.find_first_not_of("-0123456789") == std::string::npos) {
                    Ok = std::stoi(ok);
                }
                Log = TextVariable("vLog");
                Note = TextVariable("vNote");
                const SchedulerWindowEntry* entry = FindSchedulerWindow(CurrentProcess->ownWindow);
                FormHooksLeft = entry != nullptr && (entry->update.procedure != nullptr ||
                                                     entry->click.procedure != nullptr);
            },
            process);
    }
    static ProcessNumber StartAdding() { return Start("Add"); }

    static int32_t RecordCount(TableNumber table = kOrders) {
        int32_t count = 0;
        RunInProcess([&] { count = SelectAllRecords(table); });
        return count;
    }

    static constexpr TableNumber kOrders = 1;
    static constexpr TableNumber kCustomers = 2;
    static constexpr TableNumber kLines = 3;
    static inline int Ok = -1;
    static inline std::string Log;
    static inline std::string Note;
    static inline bool FormHooksLeft =
        false;  // the closed form's procedures are still the window's
};

TEST_F(ScriptedEntry, ReturnAndTheOkButtonAcceptWhatWasTyped) {
    const ProcessNumber first = StartAdding();
    Type("7\t12\r");
    RunUntilEnded(first);
    EXPECT_EQ(Ok, 1);
    EXPECT_FALSE(FormHooksLeft);

    const ProcessNumber second = StartAdding();
    Type("8\t5\t");
    Click(second, kOkButton);
    RunUntilEnded(second);
    EXPECT_EQ(Ok, 1);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(), 2);
    EXPECT_EQ(StoredValue(kOrders, 0, 1), "12");
    EXPECT_EQ(StoredValue(kOrders, 0, 2), "7");
    EXPECT_EQ(StoredValue(kOrders, 1, 1), "5");
    EXPECT_EQ(StoredValue(kOrders, 1, 2), "8");
}

TEST_F(ScriptedEntry, EscapeAndTheCancelButtonStoreNothing) {
    const ProcessNumber first = StartAdding();
    Type("7\t12\x1b");
    RunUntilEnded(first);
    EXPECT_EQ(Ok, 0);

    const ProcessNumber second = StartAdding();
    Type("8\t5");
    Click(second, kCancelButton);
    RunUntilEnded(second);
    EXPECT_EQ(Ok, 0);

    ASSERT_EQ(Restart(), "");
    EXPECT_EQ(RecordCount(), 0);
}

TEST_F(ScriptedEntry, TabFollowsTheEntryOrderAndRefusedValuesKeepTheFocus) {
    const ProcessNumber first = StartAdding();
    Type("5\t1\r");
    RunUntilEnded(first);
    ASSERT_EQ(Ok, 1);

    const ProcessNumber second = StartAdding();
    Type("5\t\r");  // the number is taken: refused, told, and its text left selected
    EXPECT_NE(AwaitMessage().find("unique"), std::string::npos);
    Type("6\t32768\t\r");  // replaces it, so the entry stayed on the number
    EXPECT_NE(AwaitMessage(), "");
    Type("\b\b\b\b\b9\ta1bcd\r");  // the filter takes letters only, in capitals
    RunUntilEnded(second);
    EXPECT_EQ(Ok, 1);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(), 2);
    EXPECT_EQ(StoredValue(kOrders, 1, 2), "6");
    EXPECT_EQ(StoredValue(kOrders, 1, 1), "9");
    EXPECT_EQ(StoredValue(kOrders, 1, 3), "ABCD");
}

// A character that no field can hold is not dropped without a word: the user is told which field
// refused it, and goes on typing there.
TEST_F(ScriptedEntry, ACharacterThatTheFieldCannotHoldIsToldWithTheFieldNamed) {
    const ProcessNumber entry = StartAdding();
    Type("4\t2\t\u20ac\r");  // the Return answers the message
    const std::string message = AwaitMessage();
    EXPECT_NE(message.find("Reference"), std::string::npos) << message;
    Type("abcd\r");
    RunUntilEnded(entry);
    EXPECT_EQ(Ok, 1);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(), 1);
    EXPECT_EQ(StoredValue(kOrders, 0, 3), "ABCD");
}

TEST_F(ScriptedEntry, LeavingAnEditedFieldRunsItsEventsBeforeTheFormsAndThenEntersTheNext) {
    const ProcessNumber entry = StartAdding();
    Type("3\t\x1b");
    RunUntilEnded(entry);
    EXPECT_EQ(Ok, 0);
    // The first object takes the entry at the opening, then the typed number is accepted (20),
    // the number loses the entry (14) and the quantity gets it (15). The form's own mask takes
    // the data change but not the entry's coming and going.
    EXPECT_EQ(Log, "o0;n15;n20;f20;n14;q15;");
}

TEST_F(ScriptedEntry, AnOutputListScrollsHighlightsIntoUserSetAndOpensARecordByDoubleClick) {
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Fill")); });
    ASSERT_EQ(RecordCount(), 40);

    const ProcessNumber list = Start("List");
    for (int row = 0; row < 3; ++row) Click(list, kListDownArrow);
    Click(list, RowPoint(0));
    ShiftClick(list, RowPoint(2));
    Type("\x1b");
    RunUntilEnded(list);
    EXPECT_EQ(Note, "4;5;6;");  // the rows clicked, whatever the drawing of the rows made current

    const ProcessNumber again = Start("List");
    for (int row = 0; row < 3; ++row) Click(again, kListDownArrow);
    DoubleClick(again, RowPoint(1));
    Type("\x1b\x1b");  // the record's form, then the list
    RunUntilEnded(again);
    EXPECT_EQ(Note, "5;");
    EXPECT_NE(Log.find("o5;"), std::string::npos) << Log;
}

// A delete that the trigger refuses leaves the window open on the record and the selection whole;
// one that is done closes the window with OK 2 and takes the record out of the selection.
TEST_F(ScriptedEntry, ARefusedDeleteKeepsTheRecordAndTheWindow) {
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Two quantities")); });

    const ProcessNumber refused = Start("Modify last");
    RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
    Click(refused, kDeleteButton);
    Type("\r\x1b");  // yes, delete it; then leave the record
    RunUntilEnded(refused);
    EXPECT_EQ(Ok, 0);
    EXPECT_EQ(Note, "2");

    const ProcessNumber done = Start("Modify");
    RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
    Click(done, kDeleteButton);
    Type("\r");
    RunUntilEnded(done);
    EXPECT_EQ(Ok, 2);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(), 1);
    EXPECT_EQ(StoredValue(kOrders, 1, 2), "13");  // the first record was deleted
}

// Whichever way an existing order opens, its form finds the order's own customer and lines loaded,
// not the customer last stored nor the lines of no order.
TEST_F(ScriptedEntry, AnOpenedRecordComesWithItsOwnRelatedRecords) {
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Two customers")); });

    const ProcessNumber modify = Start("Modify seen");
    Type("\x1b");
    RunUntilEnded(modify);
    EXPECT_EQ(Note, "Ann2;");

    const ProcessNumber list = Start("List seen");
    RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
    DoubleClick(list, RowPoint(1));
    Type("\x1b\x1b");  // the record's form, then the list
    RunUntilEnded(list);
    EXPECT_EQ(Note, "Bob1;") << Log;
}

TEST_F(ScriptedEntry, RowsAddedAndDeletedInAnIncludedListOutlastTheAccept) {
    const ProcessNumber entry = StartAdding();
    Type("7\t");
    Click(entry, kLinesList);  // the row buttons work on the list that holds the entry
    Click(entry, kAddRowButton);
    Type("pen");
    Click(entry, kAddRowButton);
    Type("ink");
    Click(entry, kDeleteRowButton);
    Click(entry, kOkButton);
    RunUntilEnded(entry);
    EXPECT_EQ(Ok, 1);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(kLines), 1);
    EXPECT_EQ(StoredValue(kLines, 0, 1), "7");
    EXPECT_EQ(StoredValue(kLines, 0, 2), "pen");
}

TEST_F(ScriptedEntry, TabMovesFromRowToRowOfAnIncludedListAndOutPastItsLastRow) {
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Six lines")); });
    const ProcessNumber entry = Start("Modify");
    RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
    Click(entry, kFirstLineItem);
    Type("\t1\t\t2\t\t3\t\t4\t\t5\t\t6");  // the sixth row lies below the five shown
    RunUntil([] {                          // the list scrolled by one row to show it
        const FormWindow* window = FindFormWindowOf(toolbox::FrontWindow());
        return window != nullptr && !window->includedListAreas.empty() &&
               window->includedListAreas[0].firstVisibleRow == 1;
    });
    user::HitKey(VirtualKey::Tab, kShiftKey);
    user::HitKey(VirtualKey::Tab, kShiftKey);  // back over the sixth row's item to the fifth count
    Type("9\t\t\t");  // past the last row the entry leaves the list, for the first object
    Type("\t4\r");
    RunUntilEnded(entry);
    EXPECT_EQ(Ok, 1);
    // The rows drawn on the way leave the drawing offsets as the events found them.
    EXPECT_EQ((Point{DrawOffsetV, DrawOffsetH}), Point{});

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(kLines), 6);
    const char* counts[] = {"1", "2", "3", "4", "9", "6"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(StoredValue(kLines, row, 2), "i" + std::to_string(row + 1)) << row;
        EXPECT_EQ(StoredValue(kLines, row, 3), counts[row]) << row;
    }
    EXPECT_EQ(StoredValue(kOrders, 0, 1), "4");
}

TEST_F(ScriptedEntry, AnUnknownCustomerIsOfferedAndCreatedThroughItsOwnForm) {
    const ProcessNumber entry = StartAdding();
    Type("8\t\t\t42\t\r");  // yes, create it
    EXPECT_NE(AwaitMessage(), "");
    Type("\tAnn\r");  // the customer's form opens on the number
    Type("\r");       // and the order is accepted
    RunUntilEnded(entry);
    EXPECT_EQ(Ok, 1);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(kCustomers), 1);
    EXPECT_EQ(StoredValue(kCustomers, 0, 1), "42");
    EXPECT_EQ(StoredValue(kCustomers, 0, 2), "Ann");
    EXPECT_EQ(StoredValue(kOrders, 0, 4), "42");
}

TEST_F(ScriptedEntry, TheSecondProcessToOpenARecordIsToldWhoHoldsIt) {
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Fill")); });
    Start("Modify", "Holder");
    RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
    Type("\r\x1b");  // the message, then the record shown for reading only
    const ProcessNumber second = Start("Modify", "Second");
    EXPECT_NE(AwaitMessage().find("Holder"), std::string::npos);
    RunUntilEnded(second);
}

TEST_F(ScriptedEntry, APopUpMenuChoosesTheElementReleasedOn) {
    const ProcessNumber entry = StartAdding();
    Drag(entry, kColourPopUp, {static_cast<int16_t>(kColourPopUp.v + 40), kColourPopUp.h});
    Type("\x1b");
    RunUntilEnded(entry);
    EXPECT_EQ(Note, "3");  // the menu opens on the first item; 40 pixels below it is the third
}

TEST_F(ScriptedEntry, DrawRecordPaintsTheCurrentRecordInTheFrontWindowAndNothingElse) {
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Fill")); });
    Region painted;
    Rect content;
    const ProcessNumber drawer = StartWindowedProcess([&] {
        content = CurrentProcess->ownWindow->contentRegion.Bounds();
        const Image before = CaptureScreen();
        EXPECT_TRUE(RunProjectMethodByName("Draw"));
        painted = ChangedSince(before);
    });
    RunUntilEnded(drawer);
    ASSERT_FALSE(painted.IsEmpty());
    EXPECT_EQ(painted.Bounds().Intersection(content), painted.Bounds());
}

}  // namespace
}  // namespace kz::test
