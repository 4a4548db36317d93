/*
 * Checks which objects of a form can take the entry, in what order the keyboard reaches them, and
 * which table and record a field object works on. Takes asks about one object, while
 * FirstEntryObject and NextEntryObject walk the chain and pass over objects that refuse. The
 * answers also depend on the window's state, so tests change its record number, entry mode or
 * query mode and ask again about the same object.
 */
#include "forms/runtime/entry/entry_order.h"

#include <gtest/gtest.h>

#include "forms/runtime/entry_window_fixture.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

// Parts 1, whose serial is entered once, when the record is made, and Other 2.
enum PartField : FieldNumber { kNumber = 1, kLabel, kInStock, kSerial };
constexpr TableNumber kParts = 1;
constexpr TableNumber kOther = 2;

class EntryOrder : public test::EntryWindowTest {
protected:
    EntryOrder() {
        OpenTables(R"(  - name: Parts
    fields:
      - {name: Number, type: longint}
      - {name: Label, type: alpha}
      - {name: In stock, type: boolean}
      - {name: Serial, type: alpha, modifiable: false}
  - name: Other
    fields: [{name: Name, type: alpha}]
)");
        StartWindow(kParts);
    }

    // The question is not free of side effects: it also fills in fields of the shared context,
    // such as booleanField.
    bool Takes(Handle object, FocusBy by) {
        return CanTakeEntryFocus(window->tableFields, object, by, context);
    }
};

TEST_F(EntryOrder, TabStopsFollowTheChainAndSkipWhatCannotTakeTheEntry) {
    Handle number = AddField(kNumber);
    Handle notAStop = AddField(kLabel);
    // This object and the hidden one stand between number and serial, so a walk from either end
    // has to pass over both.
    ObjectAs<FieldObject>(notAStop).entryFlags[kEntryFlagKeyboardStop] = 0;
    Handle hidden = AddField(kLabel);
    ObjectOf(hidden).hidden = 1;
    Handle serial = AddField(kSerial);

    EXPECT_TRUE(Takes(notAStop, FocusBy::Click));  // a click needs no keyboard stop
    EXPECT_FALSE(Takes(notAStop, FocusBy::Keyboard));
    EXPECT_FALSE(Takes(hidden, FocusBy::Click));
    EXPECT_EQ(FirstEntryObject(context, EntryChainScope::WholeChain), number);
    // The walk tests the object it is given first, so the caller passes the neighbour; starting at
    // number itself would return number again.
    EXPECT_EQ(NextEntryObject(window->tableFields, chain, ObjectOf(number).next,
                              EntryDirection::Forward, context),
              serial);
    EXPECT_EQ(NextEntryObject(window->tableFields, chain, PreviousObjectInChain(chain, serial),
                              EntryDirection::Backward, context),
              number);
    EXPECT_EQ(NextEntryObject(window->tableFields, chain, PreviousObjectInChain(chain, number),
                              EntryDirection::Backward, context),
              nullptr);  // nothing before the first: the walk ends at the chain's start

    // On a stored record a field entered only at creation is passed over.
    window->recordNumber = 0;
    // The serial was a tab stop above only because the record was new; record number 0 already
    // counts as a stored record.
    EXPECT_FALSE(Takes(serial, FocusBy::Click));
    window->entryMode = false;  // nothing takes the entry in a display-only window
    EXPECT_FALSE(Takes(number, FocusBy::Click));
}

TEST_F(EntryOrder, ABooleanNeedsBothBytesByKeyboard) {
    Handle stock = AddField(kInStock);
    EXPECT_TRUE(Takes(stock, FocusBy::Click));
    EXPECT_TRUE(context.booleanField);
    EXPECT_FALSE(Takes(stock, FocusBy::Keyboard));
    // The keyboard stop alone is enough for the text fields above, but a boolean needs this flag
    // as well. A click needs neither.
    ObjectAs<FieldObject>(stock).entryFlags[kEntryFlagFocus] = 1;
    EXPECT_TRUE(Takes(stock, FocusBy::Keyboard));
}

TEST_F(EntryOrder, AVariableNeedsANameAndAnEnabledVariable) {
    SetProcessVariableValue("vNote", OwnedValue::OfText("x"));
    Handle note = AddVariable("vNote");
    EXPECT_TRUE(Takes(note, FocusBy::Keyboard));
    Handle unnamed = AddVariable("");
    EXPECT_FALSE(Takes(unnamed, FocusBy::Click));
    // It shares the variable with the object accepted above, so only its object type can be the
    // reason for the refusal.
    Handle thermometer = AddVariable("vNote", 12);
    EXPECT_FALSE(Takes(thermometer, FocusBy::Click));
    // The same object took the entry a moment ago; query mode shuts variables out even for a
    // click.
    window->queryMode = true;
    EXPECT_FALSE(Takes(note, FocusBy::Click));
}

TEST_F(EntryOrder, AFieldObjectOfAnotherTableWorksOnThatTablesRecord) {
    // The other table needs a current record of its own, because the target's record is taken from
    // that table's state.
    static_cast<void>(LoadRecord(kNewRecord, kOther));
    Handle name = AddField(1);
    ObjectAs<FieldObject>(name).table = static_cast<uint8_t>(kOther);
    const ObjectTarget target =
        FieldObjectContext(window->tableFields, window->record, name, 0, *window);
    EXPECT_EQ(target.fields, &TableFields(kOther));
    EXPECT_EQ(target.tableNumber, kOther);
    EXPECT_EQ(target.record, TableStateOf(kOther).record);
    // A field object of the window's own table keeps the window's record, whose number still marks
    // it as new.
    const ObjectTarget own =
        FieldObjectContext(window->tableFields, window->record, AddField(kLabel), 0, *window);
    EXPECT_EQ(own.tableNumber, kParts);
    EXPECT_EQ(own.recordNumber, kNewRecordNumber);
}

}  // namespace
}  // namespace kz
