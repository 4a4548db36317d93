/*
 * Drives the step that turns typed text into a stored value: the text is converted to the type of
 * a record field or process variable, checked, and then stored, refused with an alert, or
 * withheld. The first fixture opens a one-table database and works on the current record; the
 * second saves choice lists in a scratch structure and enters values through a variable. Both
 * build an entry context, pass it to AcceptEntryValue, and read the outcome and the stored value
 * back. The context captures the record and its number when it is built, so the record has to be
 * loaded first.
 */
#include "forms/runtime/entry/accepting.h"

#include <gtest/gtest.h>

#include <cstring>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/stored_choice_list.h"
#include "db/files/structure.h"
#include "editors/choice_lists/choice_lists.h"
#include "forms/form_object.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"
#include "support/scratch_structure.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// These are field numbers, counted from 1 in the order of the fields in the fixture's table text.
// A field added or moved there must be added or moved here too.
enum ItemField : FieldNumber { kCode = 1, kCount, kPrice, kName, kDue, kAt, kNotes };

// Holds one stored record whose Code is 7, with a new, unsaved record loaded as the current one.
// Objects made through the helpers are collected in a list and disposed of with the fixture.
class Accepting : public test::DatabaseTest {
protected:
    Accepting() {
        test::UseProgramResources();
        EXPECT_EQ(test::OpenTables(R"(  - name: Items
    fields:
      - {name: Code, type: longint, unique: true}
      - {name: Count, type: integer}
      - {name: Price, type: real}
      - {name: Name, type: alpha, length: 6}
      - {name: Due, type: date}
      - {name: At, type: time}
      - {name: Notes, type: text}
)"),
                  "");
        // The stored record gives the unique check something to collide with. The new record is
        // loaded after it, so that tests start on the empty record and not on this one.
        stored = AddRecord(items, {7});
        static_cast<void>(LoadRecord(kNewRecord, items));
        window = NewFormWindow();
    }
    ~Accepting() override {
        DisposeFormWindow(window);
        // The helpers never link the objects to one another, so each is disposed of as a list of
        // its own.
        for (Handle object : objects) DisposeFormObjectList(object);
    }

    Handle FieldObjectFor(FieldNumber field) {
        Handle object = NewFieldObject();
        ObjectAs<FieldObject>(object).field = field;
        objects.push_back(object);
        return object;
    }
    Handle VariableObject(PStringView name) {
        Handle object = NewActiveObject();
        ObjectAs<ActiveObject>(object).variableName = PString31(name);
        objects.push_back(object);
        return object;
    }
    // Makes the extras block on first use and returns the same block afterwards, so a minimum and
    // a maximum set by two calls end up together. The handle is taken by reference so that a new
    // block is stored in the object itself.
    static ObjectExtras& Extras(Handle object) {
        Handle& extras = ObjectOf(object).kind == FormObjectKind::Field
                             ? ObjectAs<FieldObject>(object).extras
                             : ObjectAs<ActiveObject>(object).extras;
        if (extras == nullptr) extras = NewObjectExtrasHandle();
        return *BlockAs<ObjectExtras>(extras);
    }
    // The number is copied byte for byte into the bound's raw storage, and the type tag says how
    // to read it. Bounds are reals here even for an integer field such as Count.
    static void SetBound(EntryBound& bound, double number) {
        bound.type = ValueType::Real;
        std::memcpy(bound.value, &number, sizeof number);
    }

    // Looks the buffer up on every call, so it follows the latest LoadRecord.
    RecordBuffer& Record() const { return *TableStateOf(items).record; }

    // Takes a snapshot of the table's state. After another LoadRecord a new context is needed,
    // because the record pointer and number in the old one are not updated.
    EntryContext ContextFor(Handle object, EntryChecks checks = EntryChecks::Run) const {
        return {.fields = &TableFields(items),
                .record = &Record(),
                .object = object,
                .window = window,
                .recordNumber = TableStateOf(items).recordNumber,
                .tableNumber = items,
                .checks = checks};
    }

    // The text accepted into the field object, and the alert (list, item) of a refusal.
    struct Result {
        EntryOutcome outcome;
        int16_t list;
        int16_t item;
    };
    // Builds a fresh context for each call and copies the alert numbers out of it before it goes
    // away. Tests that also need the alert's wording make their own context and read its refusal
    // text.
    Result Accept(Handle object, std::string_view text, EntryChecks checks = EntryChecks::Run) {
        EntryContext context = ContextFor(object, checks);
        const EntryOutcome outcome = AcceptEntryValue(context, text, text);
        return {outcome, context.refusalList, context.refusalItem};
    }

    const TableNumber items = 1;
    // Number of the record with Code 7, for tests that go back to it.
    RecordNumber stored = kNoRecord;
    FormWindow* window = nullptr;
    // Owns the objects made by FieldObjectFor and VariableObject.
    std::vector<Handle> objects;
};

// Rows sit on both sides of a limit where there is one: 32768 is one too many for a 16-bit integer
// while -32768 still fits, and 2147483648 is one past the largest longint. Fractions are rounded,
// so 12.6 gives 13 and 1.5 gives 2. Times are stored in seconds: 8:30 is 8 * 3600 + 30 * 60 =
// 30600.
TEST_F(Accepting, ConvertsAndRangeChecksNumbersByFieldType) {
    const struct {
        FieldNumber field;
        const char* typed;
        int16_t list;  // 0: accepted
        int16_t item;
        const char* stored;  // refused: the new record's empty value is left
    } cases[] = {
        {kCount, "32768", 80, 3, "0"},
        {kCount, "-32768", 0, 0, "-32768"},
        {kCount, "12.6", 0, 0, "13"},
        {kCode, "2147483648", 80, 4, "0"},
        {kCode, "1.5", 0, 0, "2"},
        {kPrice, "1,5 x", 0, 0, "15"},  // what the number reader keeps of the text
        {kPrice, "abc", 0, 0, "0"},     // no digits: zero, which is a number
        {kDue, "2/30/2024", 14, 7, "0-0-0"},
        {kDue, "", 0, 0, "0-0-0"},  // an empty text clears the date
        {kAt, "25:99", 132, 2, "0"},
        {kAt, "8:30", 0, 0, "30600"},
        {kName, "Abcdefgh", 0, 0, "Abcdef"},  // cut to the field's length
    };
    for (const auto& [field, typed, list, item, shown] : cases) {
        // Every row starts from an empty record, so the value shown after a refusal is the field's
        // empty value and not what an earlier row stored.
        static_cast<void>(LoadRecord(kNewRecord, items));
        const Result result = Accept(FieldObjectFor(field), typed);
        EXPECT_EQ(result.outcome, list == 0 ? EntryOutcome::Accepted : EntryOutcome::Refused)
            << typed;
        EXPECT_EQ(result.list, list) << typed;
        EXPECT_EQ(result.item, item) << typed;
        EXPECT_EQ(test::Show(GetRecordFieldValue(Record(), field)), shown) << typed;
    }
}

TEST_F(Accepting, ADuplicateInAUniqueFieldIsRefusedWithTheFieldName) {
    Handle code = FieldObjectFor(kCode);
    EntryContext context = ContextFor(code);
    // The current record is the new one, so the 7 in the stored record belongs to another record
    // and counts as a duplicate.
    EXPECT_EQ(AcceptEntryValue(context, "7", "7"), EntryOutcome::Refused);
    EXPECT_EQ(context.refusalList, 24);
    EXPECT_EQ(context.refusalItem, 4);
    EXPECT_NE(std::string_view(context.refusal).find("Code"), std::string_view::npos)
        << std::string_view(context.refusal);
    EXPECT_EQ(Accept(code, "8").outcome, EntryOutcome::Accepted);

    // The record's own value is no duplicate of itself.
    static_cast<void>(LoadRecord(stored, items));
    // Accept builds a new context here, whose record number is now that of the stored record; the
    // context made above still carries the new record's number.
    EXPECT_EQ(Accept(code, "7").outcome, EntryOutcome::Accepted);
}

// With limits 1 and 10, 5 passes, 11 is refused with item 2 and 0 with item 3. The alert for 11
// must contain the limit, 10, and not just say that the value is too large.
TEST_F(Accepting, LimitsOfTheObjectAreCheckedWithTheLimitInTheAlert) {
    Handle count = FieldObjectFor(kCount);
    SetBound(Extras(count).minimum, 1);
    SetBound(Extras(count).maximum, 10);
    EXPECT_EQ(Accept(count, "5").outcome, EntryOutcome::Accepted);
    EntryContext context = ContextFor(count);
    EXPECT_EQ(AcceptEntryValue(context, "11", "11"), EntryOutcome::Refused);
    EXPECT_EQ(context.refusalItem, 2);
    EXPECT_NE(std::string_view(context.refusal).find("10"), std::string_view::npos);
    const Result below = Accept(count, "0");
    EXPECT_EQ(below.list, 122);
    EXPECT_EQ(below.item, 3);
}

TEST_F(Accepting, SkippedChecksStoreOnlyValuesThatWouldPass) {
    // Cancelling skips the alerts, but what fails the checks is not left in the record.
    Handle count = FieldObjectFor(kCount);
    // 40000 does not fit a 16-bit integer. The value is still judged when checks are skipped, but
    // the outcome is Withheld instead of Refused and the field keeps its 0.
    EXPECT_EQ(Accept(count, "40000", EntryChecks::Skip).outcome, EntryOutcome::Withheld);
    EXPECT_EQ(test::Show(GetRecordFieldValue(Record(), kCount)), "0");
    // 7 is already the Code of the stored record, so the unique check applies here as well.
    EXPECT_EQ(Accept(FieldObjectFor(kCode), "7", EntryChecks::Skip).outcome,
              EntryOutcome::Withheld);
    EXPECT_EQ(Accept(count, "4", EntryChecks::Skip).outcome, EntryOutcome::Accepted);
    EXPECT_EQ(test::Show(GetRecordFieldValue(Record(), kCount)), "4");
}

// A variable has no field definition, so the value it already holds decides the type the text is
// converted to. That is why each variable is given a value before the entry.
TEST_F(Accepting, VariablesKeepTheirTypeAndALongintReadsTheDecimalPoint) {
    SetProcessVariableValue("vCount", OwnedValue::OfLongint(0));
    Handle count = VariableObject("vCount");
    EXPECT_EQ(Accept(count, "1.5").outcome, EntryOutcome::Accepted);
    EXPECT_EQ(GetProcessVariableValue("vCount").type, ValueType::Longint);
    EXPECT_EQ(GetProcessVariableValue("vCount").longint, 2);
    // 3000000000 is above the longint maximum of 2147483647. It is refused with the same item as
    // for a longint field, and the variable keeps the 2 from the entry before.
    EXPECT_EQ(Accept(count, "3000000000").item, 4);
    EXPECT_EQ(GetProcessVariableValue("vCount").longint, 2);

    // The fixed string has length 3, so of the six letters typed only the first three are kept.
    SetProcessVariableValue("vName", OwnedValue::OfFixedString("", 3));
    EXPECT_EQ(Accept(VariableObject("vName"), "Abcdef").outcome, EntryOutcome::Accepted);
    EXPECT_EQ(GetValueCellText(GetProcessVariableValue("vName")), "Abc");
}

TEST_F(Accepting, TheEditedTextLosesTheFilterLiteralsExceptForDates) {
    const std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 100, 400});
    TextEditHandle edit = toolbox::TextEditNew({0, 0, 16, 200}, {0, 0, 16, 200});
    PString255 shown;
    // Compiling the filter yields its segments and fills shown with the text that is put in the
    // edit area before the digits are entered through the same segments.
    Handle segments = CompileFilterText("!0&9##-##", shown);
    toolbox::TextEditSetText(shown, edit);
    SetFilteredText("1234", edit, segments);
    Handle count = FieldObjectFor(kCount);
    // Here the text comes from the edit area and not from an argument. The segments tell which
    // characters belong to the filter, so the field receives the number 1234 without the hyphen.
    EXPECT_EQ(
        AcceptAreaEntry(nullptr, &TableFields(items), &Record(), count, edit, EntryChecks::Run,
                        kNewRecord, items, segments, *window, AreaCommit::Yes),
        EntryOutcome::Accepted);
    EXPECT_EQ(test::Show(GetRecordFieldValue(Record(), kCount)), "1234");
    // The segments belong to the test and are needed until the entry has been accepted.
    DisposeAndClear(segments);
    toolbox::TextEditDispose(edit);
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// Values checked against the structure's choice lists, by an enterable variable.
class ChoiceListEntry : public test::EngineTest {
protected:
    ChoiceListEntry() {
        test::UseProgramResources();
        test::OpenScratchStructure("entry_choices");
        // The directory is global. It is cleared here and again in the destructor, so that no list
        // id carries over between tests.
        ChoiceListDirectory = {};
        object = NewActiveObject();
        ObjectAs<ActiveObject>(object).variableName = PString31("vValue");
        // Allocated up front because Extras() below dereferences the handle without creating it.
        ObjectAs<ActiveObject>(object).extras = NewObjectExtrasHandle();
        window = NewFormWindow();
    }
    ~ChoiceListEntry() override {
        DisposeFormWindow(window);
        DisposeFormObjectList(object);
        ChoiceListDirectory = {};
        test::CloseScratchStructure();
    }

    static void SaveList(int16_t id, std::initializer_list<std::string_view> items) {
        HierList list;
        InitHierList(&list, PresetSelection::No, 255);
        HierListItem* last = nullptr;
        for (const std::string_view text : items) {
            AppendHierListItem(&list, {.text = text}, list.firstItem, last);
        }
        ASSERT_EQ(SaveChoiceList(id, &list), kNoError);
        DisposeHierList(&list);
    }
    ObjectExtras& Extras() { return *BlockAs<ObjectExtras>(ObjectAs<ActiveObject>(object).extras); }

    // The refusal's string list item; 0 when the value was accepted.
    int16_t Refusal(OwnedValue start, std::string_view typed) {
        // The start value sets the type the text is converted to: a real makes the lists compare
        // numbers, a text makes them compare strings. Setting it on every call also keeps the
        // cases independent.
        SetProcessVariableValue("vValue", std::move(start));
        // Fields and record stay unset because the object is bound to a variable.
        EntryContext context{.object = object, .window = window};
        static_cast<void>(AcceptEntryValue(context, typed, typed));
        return context.accepted ? 0 : context.refusalItem;
    }

    Handle object = nullptr;
    FormWindow* window = nullptr;
};

TEST_F(ChoiceListEntry, ARangeItemIncludesItsEndsAndOtherItemsAreSingleValues) {
    // 1 and 10 pass as the ends of the range and 20 as a single value. 15 lies between the two
    // items, and 0.5 and 21 lie outside both.
    SaveList(7, {"1..10", "20"});
    Extras().requiredList = 7;
    const struct {
        const char* typed;
        int16_t refusal;
    } cases[] = {{"5", 0}, {"10", 0}, {"20", 0}, {"1", 0}, {"15", 1}, {"0.5", 1}, {"21", 1}};
    for (const auto& [typed, refusal] : cases) {
        EXPECT_EQ(Refusal(OwnedValue::OfReal(0), typed), refusal) << typed;
    }
}

TEST_F(ChoiceListEntry, TextsMatchItemsAsTheLanguageComparesAndAnExcludedListRefuses) {
    SaveList(8, {"Paris", "Lyon@"});
    SaveList(9, {"Lyonnais"});
    // With both lists set, a text must match an item of list 8 and none of list 9. Lyonnais
    // matches Lyon@ in the first and is then refused by the second.
    Extras().requiredList = 8;
    Extras().excludedList = 9;
    const struct {
        const char* typed;
        int16_t refusal;
    } cases[] = {
        {"paris", 0},     // case aside
        {"Lyon 2", 0},    // an item may end in the wildcard
        {"@", 1},         // a typed wildcard spells no item
        {"Lyonnais", 1},  // allowed by the first list, excluded by the second
        {"Rome", 1},
    };
    for (const auto& [typed, refusal] : cases) {
        EXPECT_EQ(Refusal(OwnedValue::OfText(""), typed), refusal) << typed;
    }
}

}  // namespace
}  // namespace kz
