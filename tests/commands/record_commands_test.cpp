/*
 * Runs short methods of the application's language against small applications opened from YAML,
 * and compares results, selections and stored records with literals. The fixtures relate towns to
 * people, to stops in a subtable of trips, and to people whose relations are automatic. GoogleTest
 * constructs the fixture anew for each test, so record numbers start at 0 again, while tables,
 * fields and forms count from 1. Within a test the steps share current records and selections, so
 * their order matters. A selection is compared as its record numbers run together: "01" means
 * records 0 and 1.
 */
#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "selection_runs.h"
#include "shell/processes/scheduler.h"
#include "support/application_text.h"

namespace kz {
namespace {

using enum SyntaxError;
using Records = std::vector<RecordNumber>;

// Towns OSL, ROM and PAR; Cy of ROM, Ada of OSL, Bob of ROM. People have the forms List and Entry.
class RecordCommands : public test::SelectionTest {
protected:
    // The order of adding fixes the record numbers the tests use: OSL 0, ROM 1, PAR 2, and Cy 0,
    // Ada 1, Bob 2.
    RecordCommands() {
        EXPECT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Towns
    fields:
      - {name: Code, type: alpha, indexed: true}
      - {name: Name, type: alpha}
  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Town, type: alpha, relation: {table: Towns, field: Code}}
    forms:
      - {name: List, objects: [{field: Name}]}
      - {name: Entry, objects: [{field: Name}, {field: Town}]}
)"}}),
                  "");
        AddRecord(towns_, {test::Alpha("OSL"), test::Alpha("Oslo")});
        AddRecord(towns_, {test::Alpha("ROM"), test::Alpha("Rome")});
        AddRecord(towns_, {test::Alpha("PAR"), test::Alpha("Paris")});
        AddRecord(people_, {test::Alpha("Cy"), test::Alpha("ROM")});
        AddRecord(people_, {test::Alpha("Ada"), test::Alpha("OSL")});
        AddRecord(people_, {test::Alpha("Bob"), test::Alpha("ROM")});
    }

    static constexpr TableNumber towns_ = 1;
    static constexpr TableNumber people_ = 2;
};

TEST_F(RecordCommands, MovingThroughTheSelection) {
    // Moving past an end leaves no current record but keeps a position: after the last of three
    // records the record number is -1 and the selected number 4, joined as "-14", and
    // PreviousRecord then returns to record 2. GotoSelectedRecord counts from 1, and 0 changes
    // nothing. GotoRecord takes record numbers and reduces the selection to that record; 3, just
    // past the last, is an error.
    ExpectRuns({
        {"AllRecords([People])\nNextRecord([People])\n$0 := RecordNumber([People])", "1"},
        {"AllRecords([People])\nLastRecord([People])\nNextRecord([People])\n"
         "$0 := ConvertToText(RecordNumber([People])) + "
         "ConvertToText(SelectedRecordNumber([People]))",
         "-14"},
        {"AllRecords([People])\nLastRecord([People])\nNextRecord([People])\nPreviousRecord([People]"
         ")\n"
         "$0 := RecordNumber([People])",
         "2"},
        {"AllRecords([People])\nPreviousRecord([People])\n$0 := IsBeforeSelection([People])",
         "True"},
        {"AllRecords([People])\nPreviousRecord([People])\nNextRecord([People])\n"
         "$0 := RecordNumber([People])",
         "0"},
        {"AllRecords([People])\nGotoSelectedRecord([People]; 3)\nGotoSelectedRecord([People]; 0)\n"
         "$0 := RecordNumber([People])",
         "2"},
        {"GotoRecord([People]; 1)\n$0 := [People]Name + "
         "ConvertToText(RecordsInSelection([People]))",
         "Ada1"},
        {"GotoRecord([People]; 18000000)", Error(-10503)},
        {"GotoRecord([People]; 3)", Error(-10503)},
        {"NextRecord", Error(NoDefaultTable)},
    });
}

TEST_F(RecordCommands, CreatingSavingDuplicatingAndDeleting) {
    EXPECT_EQ(SelectionAfter(people_,
                             "CreateRecord([People])\n[People]Name := \"Dee\"\n"
                             "SaveRecord([People])"),
              "3");
    EXPECT_EQ(StoredValue(people_, 3, 1), "Dee");
    EXPECT_EQ(SelectionAfter(people_,
                             "GotoRecord([People]; 1)\nDuplicateRecord([People])\n"
                             "SaveRecord([People])"),
              "4");
    EXPECT_EQ(StoredValue(people_, 4, 1), "Ada");
    // A created record that was never saved cannot be selected, and it is missing from the 1234
    // below.
    EXPECT_EQ(SelectionAfter(people_, "CreateRecord([People])\nOneRecordSelect([People])"), "");
    // FirstRecord loads record 0; after its deletion the others keep their numbers.
    EXPECT_EQ(SelectionAfter(people_,
                             "FirstRecord([People])\nDeleteRecord([People])\n"
                             "AllRecords([People])"),
              "1234");
    // Unloading does not keep the record from being deleted: AllRecords makes a first record
    // current, and of the four left three remain.
    EXPECT_EQ(RunMethod("AllRecords([People])\nUnloadRecord([People])\nDeleteRecord([People])\n"
                        "$0 := RecordsInTable([People])"),
              "3");
    EXPECT_EQ(SelectionAfter(people_, "DeleteSelection([People])"), "");
    EXPECT_EQ(RunMethod("$0 := RecordsInTable([People])"), "0");
}

TEST_F(RecordCommands, PushingPoppingAndReadOnly) {
    // The rows run in order and the table states carry over: ReadOnly with * reaches Towns
    // although only People is named, and ReadWrite(*) has to clear both. PopRecord brings the
    // record back as it was pushed, dropping the unsaved Zed.
    ExpectRuns({
        {"GotoRecord([People]; 0)\nPushRecord([People])\n[People]Name := \"Zed\"\n"
         "PopRecord([People])\n$0 := [People]Name",
         "Cy"},
        {"UnloadRecord([People])\nPushRecord([People])", Error(NoCurrentRecord)},
        {"ReadOnly([People])\n$0 := IsTableReadOnly([People]) & Not(IsTableReadOnly([Towns]))",
         "True"},
        {"ReadOnly([People]; *)\n$0 := IsTableReadOnly([Towns])", "True"},
        {"ReadWrite(*)\n$0 := IsTableReadOnly([Towns]) | IsTableReadOnly([People])", "False"},
    });
}

TEST_F(RecordCommands, FollowingRelations) {
    // RelateOne looks up the value now in the field, OldRelateOne the stored one: with Town
    // changed from OSL to PAR the latter still finds Oslo. A value without a match empties the
    // selection of Towns and leaves no current record, hence 0 and -1. Given a second field, a
    // value that is no code is sought there: paris finds the name Paris and Town is rewritten to
    // its code PAR, while Lima matches nothing and stays.
    ExpectRuns({
        {"GotoRecord([People]; 1)\nRelateOne([People]Town)\n$0 := [Towns]Name", "Oslo"},
        {"GotoRecord([People]; 1)\n[People]Town := \"XXX\"\nRelateOne([People]Town)\n"
         "$0 := ConvertToText(RecordsInSelection([Towns])) + ConvertToText(RecordNumber([Towns]))",
         "0-1"},
        {"GotoRecord([People]; 1)\n[People]Town := \"PAR\"\nOldRelateOne([People]Town)\n"
         "$0 := [Towns]Name",
         "Oslo"},
        {"GotoRecord([People]; 0)\n[People]Town := \"Lima\"\nRelateOne([People]Town; [Towns]Name)\n"
         "$0 := [People]Town",
         "Lima"},
        {"GotoRecord([People]; 0)\n[People]Town := \"paris\"\nRelateOne([People]Town; "
         "[Towns]Name)\n"
         "$0 := [People]Town + [Towns]Name",
         "PARParis"},
        {"RelateOne([People]Name)", Error(FieldHasNoRelation)},
        {"GotoRecord([People]; 0)\nRelateOne([People]Town; [People]Name)",
         Error(FieldOfOtherTable)},
        {"GotoRecord([Towns]; 1)\nRelateMany([Towns]Code)\n$0 := RecordsInSelection([People])",
         "2"},
        {"GotoRecord([Towns]; 2)\nRelateMany([Towns]Code)\n$0 := RecordsInSelection([People])",
         "0"},
    });
    // NYC is no town yet, so a fourth one is created with that code and stored as record 3 without
    // a SaveRecord.
    EXPECT_EQ(RunMethod("GotoRecord([People]; 0)\n[People]Town := \"NYC\"\n"
                        "LoadOrCreateRelatedOne([People]Town)\n$0 := RecordsInTable([Towns])"),
              "4");
    EXPECT_EQ(StoredValue(towns_, 3, 1), "NYC");
    // Bob's town is ROM, record 1, whose second field takes the new name. A method that sets no $0
    // gives "undefined".
    EXPECT_EQ(
        RunMethod("GotoRecord([People]; 2)\nRelateOne([People]Town)\n[Towns]Name := \"Roma\"\n"
                  "SaveRelatedOne([People]Town)"),
        "undefined");
    EXPECT_EQ(StoredValue(towns_, 1, 2), "Roma");
}

TEST_F(RecordCommands, FormsAreChosenByName) {
    // Form names match without regard to case. An unknown name raises no error, and the output
    // form is still 1, the number of List.
    ExpectRuns({
        {"InputForm([People]; \"entry\")\nOutputForm([People]; \"List\")", "undefined"},
        {"OutputForm([People]; \"None\")", "undefined"},
    });
    EXPECT_EQ(TableStateOf(people_).forms.inputForm, 2);
    EXPECT_EQ(TableStateOf(people_).forms.outputForm, 1);
}

// A record that another process holds can be read but not changed, and is not deleted.
TEST_F(RecordCommands, ASecondProcessFindsTheRecordLockedAndCannotDeleteIt) {
    // The loop never returns, so record 1 stays loaded, and thereby locked, during the checks
    // below; yielding lets the other process run.
    StartProcess([&] {
        LoadRecord(1, people_);
        for (;;) YieldToScheduler();
    });
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("GotoRecord([People]; 1)\n$0 := IsLocked([People])"), "True");
        EXPECT_EQ(RunMethod("GotoRecord([People]; 2)\n$0 := IsLocked([People])"), "False");
        // Records 0 and 2 are deleted, while record 1 is skipped and counted in LockedSet. The
        // selection is empty all the same, so it does not tell of the survivor.
        EXPECT_EQ(SelectionAfter(people_, "DeleteSelection([People])"), "");
        EXPECT_EQ(CountNamedSetRecords("LockedSet"), 1);
        EXPECT_EQ(SelectionAfter(people_, ""), "1");
    });
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// Printing and form windows: each command gets as far as asking for them, and is refused there.
TEST_F(RecordCommands, CommandsOfFormsPrintingAndExchangeAskTheirSubsystems) {
    // A missing form is no error: the commands finish, with OK at 0 where it is checked.
    // ExportSylk does raise one, as it names no table and no default table is set.
    ExpectRuns({
        {"ExportSylk(\"people.slk\")", Error(NoDefaultTable)},
        // A table without forms has nothing to show its selection or its record with.
        {"DisplaySelection([Towns])\n$0 := OK", "0"},
        {"ModifySelection([Towns])\n$0 := OK", "0"},
        {"DrawRecord([Towns])\n$0 := 1", "1"},  // and no record is drawn
        {"PrintForm([People]; \"No such form\")\n$0 := OK", "0"},
        {"EditInDialog([People]; \"No such form\")\n$0 := OK", "0"},
        {"PageSetup([People]; \"No such form\")\n$0 := OK", "0"},
    });
}

// Towns OSL and ROM; trips north (stops OSL, ROM), south (ROM) and home (none), whose stops
// relate to the towns.
class SubtableRelations : public test::SelectionTest {
protected:
    // The trips get record numbers 0, 1 and 2 in the order they are saved. CreateSubrecord makes
    // the new stop current, so the assignment after it fills that stop.
    SubtableRelations() {
        EXPECT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Towns
    fields:
      - {name: Code, type: alpha, indexed: true}
  - name: Trips
    fields:
      - {name: Name, type: alpha}
      - name: Stops
        type: subtable
        fields:
          - {name: Town, type: alpha, relation: {table: Towns, field: Code}}
)"}}),
                  "");
        AddRecord(towns_, {test::Alpha("OSL")});
        AddRecord(towns_, {test::Alpha("ROM")});
        EXPECT_EQ(RunMethod(R"(CreateRecord([Trips])
[Trips]Name := "north"
CreateSubrecord([Trips]Stops)
[Trips]Stops.Town := "OSL"
CreateSubrecord([Trips]Stops)
[Trips]Stops.Town := "ROM"
SaveRecord([Trips])
CreateRecord([Trips])
[Trips]Name := "south"
CreateSubrecord([Trips]Stops)
[Trips]Stops.Town := "ROM"
SaveRecord([Trips])
CreateRecord([Trips])
[Trips]Name := "home"
SaveRecord([Trips]))"),
                  "undefined");
    }

    static constexpr TableNumber towns_ = 1;
    static constexpr TableNumber trips_ = 2;
};

TEST_F(SubtableRelations, RelatingManySelectsTheRecordsWithSuchASubrecord) {
    // ROM is a stop of records 0 and 1, OSL of record 0 alone. OldRelateMany goes by the stored
    // code: changed from OSL to ROM, it still gives 0 and not 01. Without a current town no trip
    // is selected.
    EXPECT_EQ(SelectionAfter(trips_, "GotoRecord([Towns]; 1)\nRelateMany([Towns]Code)"), "01");
    EXPECT_EQ(SelectionAfter(trips_, "GotoRecord([Towns]; 0)\nRelateMany([Towns]Code)"), "0");
    EXPECT_EQ(SelectionAfter(trips_,
                             "GotoRecord([Towns]; 0)\n[Towns]Code := \"ROM\"\n"
                             "OldRelateMany([Towns]Code)"),
              "0");
    EXPECT_EQ(SelectionAfter(trips_, "UnloadRecord([Towns])\nRelateMany([Towns]Code)"), "");
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// Towns OSL, ROM and PAR; Cy of ROM, Ada of OSL, Bob of ROM, each person's town related to one
// and the people to many automatically.
class AutomaticRelations : public test::SelectionTest {
protected:
    AutomaticRelations() {
        EXPECT_EQ(test::OpenTables(R"(  - name: Towns
    fields: [{name: Code, type: alpha, indexed: true}, {name: Name, type: alpha}]
  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Town, type: alpha, relation: {table: Towns, field: Code, automatic: [one, many]}}
)"),
                  "");
        AddRecord(1, {test::Alpha("OSL"), test::Alpha("Oslo")});
        AddRecord(1, {test::Alpha("ROM"), test::Alpha("Rome")});
        AddRecord(1, {test::Alpha("PAR"), test::Alpha("Paris")});
        AddRecord(people_, {test::Alpha("Cy"), test::Alpha("ROM")});
        AddRecord(people_, {test::Alpha("Ada"), test::Alpha("OSL")});
        AddRecord(people_, {test::Alpha("Bob"), test::Alpha("ROM")});
    }

    const TableNumber people_ = 2;
};

// Relating many ends by loading the field's own record again: it follows its relation to one,
// with the changes it has not saved, and does not relate to many a second time.
TEST_F(AutomaticRelations, RelatingManyLoadsItsOwnRecordAgain) {
    // In the first row Paris is loaded by hand and the reload brings Oslo back. In the second, a
    // reload from storage would give OSLOslo, so the unsaved town was kept. In the third the
    // stored code OSL selects Ada alone; relating again by ROM would select Cy and Bob and give
    // ROM2.
    ExpectRuns({
        {"GotoRecord([People]; 1)\nGotoRecord([Towns]; 2)\nRelateMany([People]Name)\n"
         "$0 := [Towns]Name",
         "Oslo"},
        {"GotoRecord([People]; 1)\n[People]Town := \"ROM\"\nRelateMany([People]Name)\n"
         "$0 := [People]Town + [Towns]Name",
         "ROMRome"},
        {"GotoRecord([Towns]; 0)\n[Towns]Code := \"ROM\"\nOldRelateMany([Towns]Code)\n"
         "$0 := [Towns]Code + ConvertToText(RecordsInSelection([People]))",
         "ROM1"},
    });
}

}  // namespace
}  // namespace kz
