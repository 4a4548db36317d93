/*
 * Evaluates language expressions and short methods against two small tables, and compares the
 * answers, as text, with what the engine's state should give. Each test starts from the state that
 * the fixture's constructor builds, then either lets the method text change it or moves the
 * position, the selection size or the current record directly through the engine. The cases of one
 * list run in order on that shared state, so an earlier assignment can still be in force for a
 * later one. Refusals are compared in the same way, as the text of the expected error.
 */
#include <gtest/gtest.h>

#include "db/engine/process_state.h"
#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using enum SyntaxError;

// Three people, the second with two children, all selected, the first current.
class TableStateCommands : public test::LanguageTest {
protected:
    TableStateCommands() {
        EXPECT_EQ(test::OpenTables(R"(  - name: People
    fields:
      - {name: Name, type: alpha, length: 80}
      - {name: Age, type: longint, indexed: true}
      - {name: Kids, type: subtable, fields: [{name: Kid, type: alpha}]}
      - {name: Notes, type: text}
  - {name: Places, fields: [{name: Town, type: alpha}]}
)"),
                  "");
        AddRecord(people_, {test::Alpha("Ada"), 36});
        AddRecord(people_, {test::Alpha("Bob"), 41});
        AddRecord(people_, {test::Alpha("Cy"), 7});
        (void)SelectAllRecords(people_);
        // Selecting comes first, since the record loaded is the one at the selection's position,
        // here Ada.
        LoadSelectedRecord(people_);
    }

    // Tables are numbered from 1 in the order of the declaration above.
    const TableNumber people_ = 1;
    const TableNumber places_ = 2;
};

TEST_F(TableStateCommands, PositionsAndCountsOfTheSelection) {
    TableState& state = TableStateOf(people_);
    const auto answers = [] {
        return Evaluate("IsBeforeSelection([People])") + " " +
               Evaluate("IsEndOfSelection([People])") + " " +
               Evaluate("SelectedRecordNumber([People])");
    };
    EXPECT_EQ(answers(), "False False 1");
    // The position counts from 0 and the command from 1, so position 2 answers 3, the last of
    // three people. Position 3 is one past the end: it answers 4 and is the first to count as the
    // end of the selection.
    state.position = 2;
    EXPECT_EQ(answers(), "False False 3");
    state.position = 3;
    EXPECT_EQ(answers(), "False True 4");
    state.position = kBeforeFirstRecord;
    EXPECT_EQ(answers(), "True False 0");
    // An empty selection is before its start and past its end at once, and its record number is 0
    // although the position is 0, which answered 1 while three were selected.
    SetSelectionSize(people_, 0);
    state.position = 0;
    EXPECT_EQ(answers(), "True True 0");
    // Emptying the selection removes nothing from the table: 0 * 10 + 3 gives 3.
    EXPECT_EQ(Evaluate("RecordsInSelection([People]) * 10 + RecordsInTable([People])"), "3");
}

TEST_F(TableStateCommands, TheCurrentRecordAndItsFlags) {
    // Record numbers start at 0, so Ada has 0, and -1 means that no record is current. A new
    // record that is not yet saved answers -3, as the end of this test shows.
    ExpectValues({
        {"RecordNumber([People])", "0"},
        {"HasCurrentRecord([People]) & Not(IsNewRecord([People]))", "True"},
        {"IsLocked([People]) | IsRecordModified([People]) | IsTableReadOnly([People])", "False"},
        {"HasCurrentRecord([Places])", "False"},
        {"RecordNumber([Places])", "-1"},
    });
    // The old value is the one the record was loaded with: 36, not the 37 that the first case
    // assigns. For the text field Notes the old value is undefined rather than empty.
    ExpectRuns({
        {"[People]Age := 37\n$0 := IsRecordModified([People])", "True"},
        {"$0 := GetOldFieldValue([People]Age)", "36"},
        {"$0 := GetOldFieldValue([People]Name) + \"/\" + [People]Name", "Ada/Ada"},
        {"$0 := IsValueUndefined(GetOldFieldValue([People]Notes))", "True"},
    });
    MakeRecordCurrent(kNewRecord, people_);
    EXPECT_EQ(Evaluate("IsNewRecord([People])") + Evaluate("RecordNumber([People])"), "True-3");
}

TEST_F(TableStateCommands, ASequenceNumberIsTakenOncePerRecord) {
    // Asking twice for the same record gives the same number, so the difference is 0. Only another
    // record, made current after the first new one is saved, gets a different number.
    EXPECT_EQ(RunMethod("$a := SequenceNumber([People])\n$0 := SequenceNumber([People]) - $a"),
              "0");
    const std::string first = Evaluate("SequenceNumber([People])");
    MakeRecordCurrent(kNewRecord, people_);
    (void)SaveNewRecord(people_);
    MakeRecordCurrent(kNewRecord, people_);
    EXPECT_NE(Evaluate("SequenceNumber([People])"), first);
}

TEST_F(TableStateCommands, WithoutATableTheDefaultOneServes) {
    EXPECT_EQ(RunMethod("$0 := RecordsInSelection"), Error(NoDefaultTable));
    EXPECT_EQ(RunMethod("SetDefaultTable([People])\n$0 := RecordsInSelection"), "3");
    EXPECT_EQ(RunMethod("$0 := GetDefaultTablePointer"), "->[People]");
    // Table number 0 means that there is no default table. The pointer is then nil, and a nil
    // pointer also answers True to `IsVariablePointer`.
    CurrentDatabaseState().defaultTable = 0;
    EXPECT_EQ(RunMethod("$p := GetDefaultTablePointer\n$0 := IsNilPointer($p) & "
                        "IsVariablePointer($p)"),
              "True");
}

TEST_F(TableStateCommands, TablesAndFieldsByNumberAndByPointer) {
    // `TablePointer` and `FieldPointer` work both ways: numbers give a pointer, and a pointer
    // gives back the number. A table pointer has no field, so it yields 0 and an empty name
    // without an error, whereas a number outside the structure is an error. The real 1.4 is taken
    // as table 1.
    ExpectValues({
        {"CountTables", "2"},
        {"TableName(2)", "Places"},
        {"TableName(->[People]Age)", "People"},
        {"CountFields(1.4)", "4"},
        {"TablePointer(2)", "->[Places]"},
        {"TablePointer(->[Places])", "2"},
        {"FieldPointer(1; 2)", "->[People]Age"},
        {"FieldPointer(->[People]Kids)", "3"},
        {"FieldPointer(->[People])", "0"},
        {"FieldName(1; 1)", "Name"},
        {"FieldName(->[People])", ""},
        {"TableName(0)", Error(IndexOutOfRange)},
        {"TableName(3)", Error(IndexOutOfRange)},
        {"FieldName(1; 5)", Error(IndexOutOfRange)},
    });
}

TEST_F(TableStateCommands, FieldPropertiesGoIntoTheVariables) {
    // Each sum folds the three results into one number. For Name, 80 is the declared length, with
    // nothing added for an index; for Age, the final 1 of 901 is the index. A field number that
    // does not exist raises no error and leaves `$type` at its -1.
    ExpectRuns({
        {"GetFieldProperties(1; 2; $type; $length; $indexed)\n"
         "$0 := $type * 100 + $length + ConvertToNumber($indexed)",
         "901"},
        {"GetFieldProperties(->[People]Name; $type; $length; $indexed)\n"
         "$0 := $type * 100 + $length + ConvertToNumber($indexed)",
         "80"},
        {"$type := -1\nGetFieldProperties(1; 9; $type)\n$0 := $type", "-1"},
    });
}

TEST_F(TableStateCommands, SubrecordsAreCountedInTheSubselection) {
    // Numbers start at 0, so record 1 is Bob. Counting a field that is no subtable is an error,
    // not a count of 0.
    LoadRecord(1, people_);
    ExpectRuns({
        {"$0 := CountSubrecords([People]Kids)", "0"},
        {"$0 := CountSubrecords([People]Name)", Error(SubtableExpected)},
    });
}

TEST_F(TableStateCommands, DatabaseParametersAreForwarded) {
    // The parameter is set with a table named and read back without one.
    ExpectRuns({
        {"SetDatabaseParameter([People]; 8; 2)\n$0 := GetDatabaseParameter(8)", "2"},
        {"$0 := GetDatabaseParameter([People]; 10)", Error(SelectorOutOfRange)},
        {"$0 := GetDatabaseParameter(0)", Error(SelectorOutOfRange)},
        {"$0 := IsInTransaction", "False"},
    });
}

}  // namespace
}  // namespace kz
