/*
 * Sends selectors through the engine's entry point as a package does and checks what comes back.
 * Each test fills a Block, calls it with a selector, then reads the result, the block's answer
 * fields or the engine's own state. The plain tests set up the globals, menus or handles they use
 * by hand, while the record tests share a fixture that opens one table of three records and
 * selects them all. One block often serves several calls in a row, so a field left by one call can
 * be the input of the next.
 */
#include "api/entry_point.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "api/entry_block.h"
#include "api/entry_test_block.h"
#include "db/engine/data_file.h"
#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "editors/invoice_dialogs.h"
#include "forms/dialogs/dialog_user.h"
#include "foundation/memory/handles.h"
#include "language/errors.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "shell/processes/process_record.h"
#include "shell/startup/menu_bars.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "web/server/web_settings.h"

namespace kz::test {
namespace {

// Only the low 16 bits of a selector count, so 70000 arrives as 70000 - 65536 = 4464, and -32768
// is the one 16-bit value whose negative does not fit in 16 bits. Each of these must be answered
// as unknown rather than reach the code of some other selector.
TEST(EntryPointFrameTest, UnknownSelectorsAnswerMinusOneAndTouchOnlyTheFrameBytes) {
    for (const int32_t selector : std::initializer_list<int32_t>{0, 32, 377, 437, -32768, 70000}) {
        Block block;
        // The fill is not zero, so that a stray write of zeros shows too. After the call bytes 270
        // and 271 are left out of the comparison, byte 399 has to be 1, and the others must still
        // hold 0xA5.
        std::memset(block.Bytes(), 0xA5, kEntryBlockSize);
        EXPECT_EQ(block.Call(selector), KZResultNoSuchSelector) << selector;
        for (size_t i = 0; i < kEntryBlockSize; ++i) {
            if (i == 270 || i == 271) continue;
            EXPECT_EQ(block.Bytes()[i], i == 399 ? 1 : 0xA5) << selector << " byte " << i;
        }
    }
    // A null block has no place for a result, so there is nothing to compare and the test passes
    // if the call comes back. The dispatcher is called directly because a Block brings a frame of
    // its own.
    EntryPointDispatcher(KZEpFirstRecord, nullptr);
}

// The slot holds a number that names nothing, which such a selector leaves as it was.
TEST(EntryPointFrameTest, FamiliesNotOfferedSayNotAvailable) {
    constexpr int32_t kUnknownSlot = 0x1234;
    for (const int32_t selector : std::initializer_list<int32_t>{
             KZEpCallCodeResource, KZEpGetToolboxInitRecord, KZEpGetStandardColors,
             KZEpModifyRecordRange, -KZEpCallCodeResource}) {
        Block block;
        // The number is copied in as raw bytes at the field's offset, so no pointer or handle is
        // needed to fill the slot.
        std::memcpy(block.Bytes() + offsetof(EntryParamBlock, reference), &kUnknownSlot,
                    sizeof kUnknownSlot);
        EXPECT_EQ(block.Call(selector), KZResultNotAvailable) << selector;
        EXPECT_EQ(block->reference.Value(), kUnknownSlot) << selector;
    }
}

TEST(EntryPointWebTest, ThePortAndTheContextTimeOutAreSetAndRead) {
    // Both globals are copied before the calls and put back at the end, because a changed port or
    // time-out would otherwise outlast this test.
    const StructureHeaderRecord header = StructureHeader;
    const WebSettings settings = CurrentWebSettings;
    Block block;
    block->number1 = 8081;
    EXPECT_EQ(block.Call(KZEpSetWebServerPort), 0);
    EXPECT_EQ(block.Call(KZEpGetWebServerState), 0);
    EXPECT_EQ(block->number1, 8081);
    // A negative number1 only asks, and number2 answers the time-out in force. The order of the
    // pairs matters: 120 is set, -1 reads 120 back, 0 is set as a value of its own, and -1 then
    // reads 0.
    for (const auto& [set, seconds] : {std::pair{120, 120}, {-1, 120}, {0, 0}, {-1, 0}}) {
        block->number1 = set;
        EXPECT_EQ(block.Call(KZEpWebContextTimeout), 0);
        EXPECT_EQ(block->number2, seconds) << set;
    }
    StructureHeader = header;
    CurrentWebSettings = settings;
}

// What the desktop opens cannot be watched here, so only the refusals are: no handle opens
// nothing, and a number that is no handle of the engine's is refused.
TEST(EntryPointShellTest, OpensOnlyATextInAHandleOfTheEngines) {
    // With neither display named in the environment, a call that does try to open the text cannot
    // bring up a program on the desktop of whoever runs the tests.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The text is exactly 20 characters, so the handle holds no closing zero and its size alone
    // tells where the text ends.
    const Handle text = toolbox::CopyPointerToHandle("C:\\nowhere\\notes.txt", 20);
    int32_t notAHandle = 0;
    for (const auto& [slot, result] : {std::pair<int32_t, int16_t>{0, 0},
                                       {Ref32<void>(static_cast<void*>(text)).Value(), 0},
                                       {Ref32<void>(&notAHandle).Value(), kEmptyHandle}}) {
        Block block;
        block->reference = Ref32<void>::FromValue(slot);
        EXPECT_EQ(block.Call(KZEpShellOpen), result) << slot;
    }
    EXPECT_EQ(toolbox::GetHandleSize(text), 20) << "the handle stays the package's";
    toolbox::DisposeHandle(text);
}

// The class library's bridge hides and shows the tool bar through these.
TEST(EntryPointToolBarTest, TheStateIsToldAndHidingLeavesItHidden) {
    Block hide;
    hide->number1 = 0;
    EXPECT_EQ(hide.Call(KZEpShowToolBar), 0);
    Block state;
    EXPECT_EQ(state.Call(KZEpGetToolBarState), 0);
    EXPECT_EQ(state->number1, 0);
    EXPECT_EQ(state->number2, 30);
    // 7 is neither hide nor show. The call still answers 0, and the state read next must be the
    // hidden one from before.
    Block unknown;
    unknown->number1 = 7;
    EXPECT_EQ(unknown.Call(KZEpShowToolBar), 0);
    EXPECT_EQ(state.Call(KZEpGetToolBarState), 0);
    EXPECT_EQ(state->number1, 0);
    // Marking it shown shows it, or says that it cannot be.
    const int16_t marked = Block().Call(KZEpMarkToolBarShown);
    EXPECT_EQ(state.Call(KZEpGetToolBarState), 0);
    // The state has to agree with the answer: a marking that returned 0 leaves the bar shown, and
    // a refused one leaves it hidden.
    EXPECT_EQ(state->number1, marked == 0 ? 1 : 0);
    EXPECT_TRUE(marked == 0 || marked == KZResultNotAvailable) << marked;
    // Hiding comes last, so a bar that the marking did show does not stay up for later tests.
    EXPECT_EQ(hide.Call(KZEpShowToolBar), 0);
}

// A package's area turns the Edit menu's commands on and off by the bits of one number.
TEST(EntryPointMenuTest, TheEditMenuFollowsThePackagesBits) {
    toolbox::InitializeMenus();
    const MenuHandle edit = toolbox::NewMenu(kEditMenuId, "Edit");
    toolbox::AppendMenu(edit, "Undo;(-;Cut;Copy;Paste;Clear;Select All");
    toolbox::InsertMenu(edit, kAtEndOfMenuBar);
    Block block;
    // Bit n of the package's number stands for item n + 1. Bits 0, 2 and 4 are set here, which
    // enables items 1, 3 and 5, so Undo, Cut and Paste; in the menu's flags those are bits 1, 3
    // and 5.
    block->number1 = 0b0010101;
    block.SetName("Undo Typing");
    EXPECT_EQ(block.Call(KZEpSetEditMenu), 0);
    // Bit n of the menu's flags is item n; the line stays disabled.
    EXPECT_EQ((*edit)->enableFlags & 0xFEu, 0b00101010u);
    EXPECT_EQ(toolbox::GetMenuItemText(edit, 1), "Undo Typing");
    block->number1 = 0b1111100;
    // An empty name keeps the title that Undo has, even though bit 0 is now clear and the item is
    // disabled.
    block.SetName("");
    EXPECT_EQ(block.Call(KZEpSetEditMenu), 0);
    EXPECT_EQ((*edit)->enableFlags & 0xFEu, 0b11111000u);
    EXPECT_EQ(toolbox::GetMenuItemText(edit, 1), "Undo Typing");
    // The menu leaves the menu bar before its memory is freed, or the bar would go on pointing at
    // a disposed handle.
    toolbox::DeleteMenu(kEditMenuId);
    toolbox::DisposeMenu(edit);
}

TEST(EntryPointFrameTest, RestoresTheCallersStateAroundTheCall) {
    PurgeAllowed = false;
    // The nesting has to be zero, because calls from process 1 do nothing while a record is being
    // written.
    RecordWriteNesting = 0;
    Block block;
    block->table = 99;
    // The 77 is there to be overwritten, so a result that was never written cannot pass for an
    // answer. Table 99 makes the call fail, which shows that PurgeAllowed comes back as the caller
    // had it on the failing path too, and that the error is told in the block and not in
    // ErrorVariable.
    block->result = 77;
    EXPECT_EQ(block.Call(KZEpFirstRecord), KZResultBadTable);
    EXPECT_FALSE(PurgeAllowed);
    EXPECT_EQ(ErrorVariable, 0);
    PurgeAllowed = true;
}

// Opens a table People with the fields Name and Age and selects its records. They are added as Ada
// 36, Bob 25 and Cy 51, and the tests rely on both the order and the ages: position 1 is Bob, ages
// above 30 are Ada and Cy, and sorted by age the order is Bob, Ada, Cy.
class EntryRecords : public DatabaseTest {
protected:
    enum : FieldNumber { kName = 1, kAge };

    EntryRecords() {
        EXPECT_EQ(OpenTables("  - {name: People, fields: [{name: Name, type: alpha}, {name: Age, "
                             "type: longint}]}\n"),
                  "");
        for (const auto& [name, age] : {std::pair("Ada", 36), {"Bob", 25}, {"Cy", 51}}) {
            AddRecord(people, {Alpha(name), age});
        }
        SelectAllRecords(people);
    }

    // Makes a call that needs no more than the table, in a fresh block, so nothing is left over
    // from the call before. It expects success and returns number1, which means something only for
    // selectors that answer there.
    int32_t Ask(int32_t selector) {
        Block block;
        block->table = people;
        EXPECT_EQ(block.Call(selector), 0) << selector;
        return block->number1;
    }
    RecordNumber Current() const { return TableStateOf(people).recordNumber; }

    // A block on the table with `count` criteria, each on a field and with an operator.
    Block Criteria(std::initializer_list<std::pair<FieldNumber, uint8_t>> criteria) {
        Block block(criteria.size());
        block->table = people;
        block->criterionCount = static_cast<int16_t>(criteria.size());
        size_t i = 0;
        for (const auto& [field, comparison] : criteria) {
            block.Criterion(i).field = field;
            // The index moves on only after its second use, so the field and the operator land in
            // the same criterion.
            block.Criterion(i++).comparison = comparison;
        }
        return block;
    }

    // Members get their initial values before the constructor's body runs, so the constructor can
    // use this number although it is declared last.
    const TableNumber people = 1;
};

// Packages call with positive selectors and the bridge with negative ones; only 16 bits count.
TEST_F(EntryRecords, WalksTheSelectionWhateverTheSign) {
    EXPECT_EQ(Ask(KZEpRecordsInSelection), 3);
    Ask(-KZEpFirstRecord);
    EXPECT_EQ(Current(), GetSelectedRecordNumber(0, people));
    // Adding 65536 leaves the low 16 bits as they are, so this is a plain step to the next record,
    // from position 0 to 1.
    Ask(65536 + KZEpNextRecord);
    EXPECT_EQ(Ask(KZEpGetSelectedRecordNumber), 1);
    Ask(KZEpPreviousRecord);
    // The first step back goes from position 1 to 0 and the second goes off the front, where no
    // record is current.
    Ask(KZEpPreviousRecord);
    EXPECT_EQ(Ask(KZEpGetSelectedRecordNumber), kBeforeFirstRecord);
    EXPECT_EQ(Current(), kNoRecord);
    EXPECT_EQ(Ask(KZEpBeforeSelection), 1);
    EXPECT_EQ(Ask(KZEpEndSelection), 0);
    // Stepping off the front is not undone by a step forward: the position stays before the first
    // record until it is set afresh, as the jump below does.
    Ask(KZEpNextRecord);
    EXPECT_EQ(Ask(KZEpGetSelectedRecordNumber), kBeforeFirstRecord);
    Block block;
    block->table = people;
    // Positions count from 0, so 2 is the last of the three records and one more step passes the
    // end.
    block->record = 2;
    EXPECT_EQ(block.Call(KZEpGotoSelectedRecord), 0);
    Ask(KZEpNextRecord);
    EXPECT_EQ(Ask(KZEpEndSelection), 1);
    EXPECT_EQ(Current(), kNoRecord);
}

// A package that changed the data by its own means has the next flush write the file.
TEST_F(EntryRecords, AMarkedDatabaseIsWrittenAtTheNextFlush) {
    // The records added by the fixture are written first; otherwise the changes pending from them
    // would hide whether the mark has any effect.
    ASSERT_EQ(FlushDataFile(), kNoError);
    ASSERT_FALSE(HasUnflushedChanges());
    Ask(KZEpMarkDatabaseModified);
    EXPECT_TRUE(HasUnflushedChanges());
    ASSERT_EQ(FlushDataFile(), kNoError);
    EXPECT_FALSE(HasUnflushedChanges());
}

TEST_F(EntryRecords, CreatesAndSavesARecordThatBecomesTheSelection) {
    Ask(KZEpCreateRecord);
    // The new record has no number of its own until it is saved. Saving then replaces the
    // selection of three by this one record.
    EXPECT_EQ(Current(), kNewRecord);
    SetFields(people, {Alpha("Dee"), 19});
    Ask(KZEpSaveRecord);
    EXPECT_GE(Current(), 0);
    EXPECT_EQ(Selected(people), std::vector<RecordNumber>{Current()});
    EXPECT_EQ(StoredValue(people, Current(), kName), "Dee");
}

TEST_F(EntryRecords, BadTableOrPositionChangesNothing) {
    Ask(KZEpFirstRecord);
    const RecordNumber before = Current();
    for (const int16_t table : {0, -1, 2, 300}) {
        // There is one table, so none of the four numbers names one. The selectors come from
        // several families, and some would change the selection if they ran, which the last check
        // of its size would show.
        for (const int32_t selector :
             std::initializer_list<int32_t>{KZEpFirstRecord, KZEpRecordsInSelection, KZEpQuery,
                                            KZEpOrderBy, KZEpClearSet, KZEpDeleteSelection}) {
            Block block;
            block->table = table;
            EXPECT_EQ(block.Call(selector), KZResultBadTable) << table << " " << selector;
        }
    }
    Block block;
    block->table = people;
    // The positions run from 0 to 2, so 3 is the first one past the end.
    block->record = 3;
    EXPECT_EQ(block.Call(KZEpGotoSelectedRecord), KZResultBadRecord);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(Selected(people).size(), 3u);
}

// The highlight bitmaps fit any number of records, so only the table number is judged.
TEST_F(EntryRecords, ResizingTheBitmapsAsksOnlyForATableOrEveryTable) {
    // Here -1 is accepted and stands for every table, while the record selectors refuse it as a
    // bad table. -2 has no such meaning.
    for (const auto& [table, result] : {std::pair<int16_t, int16_t>{1, 0},
                                        {-1, 0},
                                        {0, KZResultBadTable},
                                        {2, KZResultBadTable},
                                        {-2, KZResultBadTable}}) {
        Block block;
        block->table = table;
        EXPECT_EQ(block.Call(KZEpResizeTableBitmaps), result) << table;
    }
}

TEST_F(EntryRecords, QueriesByCriteriaOfEachKind) {
    Block block =
        Criteria({{kAge, uint8_t(QueryOperator::Greater)}, {kName, uint8_t(QueryOperator::Equal)}});
    const int32_t thirty = 30;
    // The value is a plain array of bytes: a number is copied in by its bytes, and a text is
    // stored as a length byte followed by its characters.
    std::memcpy(block.Criterion(0).value, &thirty, sizeof thirty);
    KZCriterion& name = block.Criterion(1);
    name.conjunction = uint8_t(QueryConjunction::And);
    name.value[0] = 2;
    std::memcpy(name.value + 1, "Cy", 2);
    // Ages above 30 alone would give Ada and Cy; joined by And with the name, only Cy is left.
    EXPECT_EQ(block.Call(KZEpQuery), 0);
    ASSERT_EQ(Selected(people).size(), 1u);
    EXPECT_EQ(StoredValue(people, Selected(people)[0], kName), "Cy");
}

// A criterion's value has room for 41 characters; a longer length byte is not read past it.
TEST_F(EntryRecords, AnOverlongCriterionTextStaysInsideTheCriterion) {
    Block block = Criteria({{kName, uint8_t(QueryOperator::Equal)}});
    KZCriterion& name = block.Criterion(0);
    // The length byte claims 80 characters while the bytes that belong to the criterion are filled
    // to their end with x. The text is still compared, and no name matches it.
    name.value[0] = 80;
    std::memset(name.value + 1, 'x', sizeof name.value - 1);
    EXPECT_EQ(block.Call(KZEpQuery), 0);
    EXPECT_TRUE(Selected(people).empty());
}

TEST_F(EntryRecords, CriteriaNamingNoFieldRunNothing) {
    struct Case {
        int16_t table;
        int16_t field;
        int16_t result;
    };
    // The first criterion is sound and the second is not, and the whole call is refused. A
    // criterion's table 0 means the table of the block, so {0, 3} is judged as field 3 of People,
    // which has two fields, and the answer is a bad field and not a bad table.
    for (const Case& c : {Case{0, 3, KZResultBadField}, Case{0, 0, KZResultBadField},
                          Case{5, 1, KZResultBadTable}, Case{-2, 1, KZResultBadTable}}) {
        for (const int32_t selector : std::initializer_list<int32_t>{KZEpQuery, KZEpOrderBy}) {
            SelectAllRecords(people);
            Block block = Criteria({{kAge, 0}, {c.field, uint8_t(QueryOperator::Equal)}});
            block.Criterion(1).table = c.table;
            EXPECT_EQ(block.Call(selector), c.result) << selector << " " << c.field;
            EXPECT_EQ(Selected(people).size(), 3u);
        }
    }
}

// A count past what any block carries, or below none, is refused before a criterion is read; a
// sort given a negative count does nothing and says nothing.
TEST_F(EntryRecords, ACountOfCriteriaPastTheLimitRunsNothing) {
    struct Case {
        int32_t selector;
        int16_t count;
        int16_t result;
    };
    for (const Case& c :
         {Case{KZEpQuery, INT16_MAX, KZResultNoSuchSelector},
          Case{KZEpQuery, -1, KZResultNoSuchSelector},
          Case{KZEpQuery, INT16_MIN, KZResultNoSuchSelector},
          Case{KZEpOrderBy, INT16_MAX, KZResultNoSuchSelector}, Case{KZEpOrderBy, -1, 0}}) {
        Block block = Criteria({{kAge, uint8_t(QueryOperator::Greater)}});
        // The block has room for one criterion and the count is changed only afterwards, so
        // INT16_MAX claims far more criteria than there is memory for.
        block->criterionCount = c.count;
        EXPECT_EQ(block.Call(c.selector), c.result) << c.selector << " " << c.count;
        EXPECT_EQ(Selected(people).size(), 3u) << c.selector << " " << c.count;
    }
}

// Without criteria the user writes the query or the sort in its editor: ages above 30, ages in
// order, or a cancel.
class EntryQueryEditor : public EntryRecords {
protected:
    EntryQueryEditor() { UseProgramResources(); }

    // The names that a process that has all three selected is left with, in their order.
    std::string WithoutCriteria(int32_t selector) {
        // The selection is read inside the process that made the call, before its body ends. Each
        // name is followed by a space, so the expected texts end in one.
        std::string names;
        RunInProcess([&] {
            SelectAllRecords(people);
            Block block;
            block->table = people;
            EXPECT_EQ(block.Call(selector), 0);
            for (const RecordNumber record : Selected(people)) {
                names += StoredValue(people, record, kName) + " ";
            }
        });
        return names;
    }
};

TEST_F(EntryQueryEditor, AQueryOrASortWithoutCriteriaAsksTheUserForThem) {
    for (const int32_t selector : std::initializer_list<int32_t>{KZEpQuery, KZEpOrderBy}) {
        // The user's actions are lined up before the call, because the call does not come back
        // until the editor is closed. A cancel is no error: the result is 0 and all three records
        // stay selected.
        user::Then([] { user::HitKey(VirtualKey::Escape); });
        EXPECT_EQ(WithoutCriteria(selector), "Ada Bob Cy ") << selector << " cancelled";
    }
    // The letter picks the field Age, the arrow keys move to the operator and 30 is its value. Ada
    // at 36 and Cy at 51 pass, Bob at 25 does not.
    user::Then([] {
        user::Type("a");
        user::HitKey(VirtualKey::Tab);
        for (int down = 0; down < 3; ++down) user::HitKey(VirtualKey::Down);
        user::HitKey(VirtualKey::Tab);
        user::Type("30");
        user::HitKey(VirtualKey::Return);
        user::HitKey(VirtualKey::Return);
    });
    EXPECT_EQ(WithoutCriteria(KZEpQuery), "Ada Cy ");
    user::Then([] { user::DoubleClick(ListRowPoint("tFields", 1, 30)); });
    ClickDialogObjectWhenShown("bOK");
    // Ordered by age, Bob comes first; by name or left unsorted the answer would be Ada Bob Cy, so
    // this also shows that the click took the right field.
    EXPECT_EQ(WithoutCriteria(KZEpOrderBy), "Bob Ada Cy ");
}

TEST_F(EntryRecords, OrdersDescendingByDirectionFive) {
    // For a sort the criterion's comparison holds the direction, and 5 sorts downwards: Cy 51, Ada
    // 36, Bob 25.
    Block block = Criteria({{kAge, 5}});
    EXPECT_EQ(block.Call(KZEpOrderBy), 0);
    const std::vector<RecordNumber> order = Selected(people);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(StoredValue(people, order[0], kName), "Cy");
    EXPECT_EQ(StoredValue(people, order[2], kName), "Bob");
}

TEST_F(EntryRecords, GoesToARecordByNumberAndReadsItAgain) {
    const RecordNumber bob = Selected(people)[1];
    Block block;
    block->table = people;
    // This selector takes the record's own number and narrows the selection to that record, while
    // KZEpGotoSelectedRecord below takes a position in the selection and leaves the selection
    // whole.
    block->record = bob;
    EXPECT_EQ(block.Call(KZEpGotoRecord), 0);
    EXPECT_EQ(Selected(people), std::vector<RecordNumber>{bob});
    EXPECT_EQ(Current(), bob);
    SelectAllRecords(people);
    // A number past the records leaves the selection and makes its first record current.
    block->record = 1000;
    EXPECT_EQ(block.Call(KZEpGotoRecord), KZResultBadRecord);
    EXPECT_EQ(Selected(people).size(), 3u);
    EXPECT_EQ(Current(), Selected(people)[0]);
    block->record = 1;
    EXPECT_EQ(block.Call(KZEpGotoSelectedRecord), 0);
    EXPECT_EQ(block.Call(KZEpReloadRecord), 0);
    EXPECT_EQ(Current(), Selected(people)[1]);
    EXPECT_EQ(StoredValue(people, Current(), kName), "Bob");
}

// A record copied out in its stored form gives its values to another one.
TEST_F(EntryRecords, ARecordHandleCarriesTheValuesToAnotherRecord) {
    Ask(KZEpFirstRecord);
    Block block;
    block->table = people;
    EXPECT_EQ(block.Call(KZEpGetRecordHandle), 0);
    // The handle that comes back belongs to the caller, and OwnedHandle disposes of it at the end
    // of the test.
    OwnedHandle stored(LiveHandleFromValue(block->reference.Value()));
    ASSERT_NE(stored.get(), nullptr);
    UnloadCurrentRecord(people);
    // The block still holds the handle from the call before. With no current record to fill, the
    // values go into a new one, which gets its number when it is saved.
    EXPECT_EQ(block.Call(KZEpSetRecordHandle), 0);
    EXPECT_EQ(Current(), kNewRecord);
    Ask(KZEpSaveRecord);
    EXPECT_EQ(StoredValue(people, Current(), kName), "Ada");
    EXPECT_EQ(StoredValue(people, Current(), kAge), "36");
    // Setting the values only reads the handle. Had the engine taken or freed it, OwnedHandle
    // would dispose of it a second time.
    EXPECT_TRUE(IsLiveHandle(stored.get()));

    const RecordNumber before = Current();
    OwnedHandle garbage(toolbox::CopyPointerToHandle("not a record", 12));
    block->reference = Ref32<void>(static_cast<void*>(garbage.get()));
    EXPECT_NE(block.Call(KZEpSetRecordHandle), 0);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(StoredValue(people, Current(), kName), "Ada");
    UnloadCurrentRecord(people);
    // Having no current record is not an error: the call answers 0 and the slot stays empty.
    block->reference = Ref32<void>(nullptr);
    EXPECT_EQ(block.Call(KZEpGetRecordHandle), 0);
    EXPECT_EQ(block->reference.Value(), 0);
}

TEST_F(EntryRecords, KeepsSelectionsUnderNames) {
    Block block;
    block->table = people;
    block.SetName("Kept");
    block->flag1 = 1;
    EXPECT_EQ(block.Call(KZEpCopyNamedSelection), 0);
    // The selection is emptied, so the three records found after the next call can only come from
    // the named copy. The name set in the block at the start serves all the calls.
    SetSelectionSize(people, 0);
    EXPECT_EQ(block.Call(KZEpUseNamedSelection), 0);
    EXPECT_EQ(Selected(people).size(), 3u);
    EXPECT_EQ(block.Call(KZEpClearNamedSelection), 0);
    EXPECT_EQ(block.Call(KZEpUseNamedSelection), -9977);
    block->table = 7;
    EXPECT_EQ(block.Call(KZEpCopyNamedSelection), KZResultBadTable);
}

// While a record is written, calls made by process 1 do nothing and leave the block alone.
TEST_F(EntryRecords, TheFirstProcessIsHeldOffWhileARecordIsWritten) {
    // The observer captures nothing, so what it reads and writes has to be static. The table is
    // assigned apart, since the initialiser of a static runs only once.
    static int16_t nesting = 0;
    static int16_t result = 0;
    static int32_t count = 0;
    static TableNumber table = 0;
    table = people;
    CurrentRecordObserver = [](TableNumber) {
        nesting = RecordWriteNesting;
        // The observer poses as process 1 for one call and then puts the real number back, because
        // the rest of the save still runs in this process.
        const ProcessNumber own = std::exchange(CurrentProcess->number, 1);
        Block block;
        block->table = table;
        // A count that ran would answer 3, so the -5 found afterwards shows that the call was held
        // off. The result of 77 does become 0, so the caller sees success without an answer.
        block->number1 = -5;
        block->result = 77;
        EntryPointDispatcher(KZEpRecordsInSelection, block.Get());
        result = block->result;
        count = block->number1;
        CurrentProcess->number = own;
    };
    Ask(KZEpFirstRecord);
    SetFields(people, {Alpha("Ann")});
    Ask(KZEpSaveRecord);
    CurrentRecordObserver = nullptr;
    EXPECT_EQ(nesting, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(count, -5);
    EXPECT_EQ(RecordWriteNesting, 0);
}

TEST_F(EntryRecords, AddToSetPointsTheSlotAtTheBlocksNameAndRefusesOtherAddresses) {
    Block block;
    block->table = people;
    block->name.text[0] = 3;
    std::memcpy(block->name.text + 1, "Few", 3);
    EXPECT_EQ(block.Call(KZEpCreateEmptySet), 0);
    EXPECT_EQ(block.Call(KZEpFirstRecord), 0);
    EXPECT_EQ(block.Call(KZEpAddToSet), 0);
    // The slot now holds an address inside this very block, and the second call accepts it.
    EXPECT_EQ(block->reference.Get(), static_cast<void*>(block->name.text));
    EXPECT_EQ(block.Call(KZEpAddToSet), 0);
    // The same name stored in other memory is refused: the address decides, not the text.
    uint8_t elsewhere[4] = {3, 'F', 'e', 'w'};
    block->reference = Ref32<void>(static_cast<void*>(elsewhere));
    EXPECT_EQ(block.Call(KZEpAddToSet), KZResultNoSuchSelector);
}

}  // namespace
}  // namespace kz::test
