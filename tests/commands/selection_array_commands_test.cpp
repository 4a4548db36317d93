/*
 * These tests run methods that move data between selections, sets, named selections and arrays,
 * and compare the results with four people in two towns. The records are added in a fixed order
 * and numbered from 0, so a string such as "02" means the records of Cy and Bob. Variables and
 * selections outlive a method, and several checks read what the method before them left behind.
 * Highlighting also depends on the current form window, which one test sets by hand, and the last
 * test uses two processes to see who holds a record.
 */
#include <gtest/gtest.h>

#include <memory>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/form_window.h"
#include "language/variables/variable_access.h"
#include "selection_runs.h"
#include "shell/processes/scheduler.h"
#include "support/application_text.h"

namespace kz {
namespace {

using enum SyntaxError;

// Towns OSL and ROM; Cy 7 of ROM, Ada 36 of OSL, Bob 41 of ROM, Dee 30 of OSL.
class SelectionArrayCommands : public test::SelectionTest {
protected:
    SelectionArrayCommands() {
        // The refusals tested below depend on this layout: Name has neither an index nor a
        // relation, Age is indexed, Town is related to Towns, and Kids is a subtable. A failure is
        // reported without ending the constructor, where the fatal assertions of GoogleTest cannot
        // be used.
        EXPECT_EQ(test::OpenTables(
                      R"(  - {name: Towns, fields: [{name: Code, type: alpha, indexed: true}]}
  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Age, type: longint, indexed: true}
      - {name: Town, type: alpha, relation: {table: Towns, field: Code}}
      - {name: Kids, type: subtable, fields: [{name: Kid, type: alpha}]}
)"),
                  "");
        AddRecord(towns_, {test::Alpha("OSL")});
        AddRecord(towns_, {test::Alpha("ROM")});
        // The order of these additions fixes the record numbers: Cy 0, Ada 1, Bob 2, Dee 3.
        AddRecord(people_, {test::Alpha("Cy"), 7, test::Alpha("ROM")});
        AddRecord(people_, {test::Alpha("Ada"), 36, test::Alpha("OSL")});
        AddRecord(people_, {test::Alpha("Bob"), 41, test::Alpha("ROM")});
        AddRecord(people_, {test::Alpha("Dee"), 30, test::Alpha("OSL")});
    }

    // Runs the code and shows the process variable, which may be an array.
    static void ExpectVariables(const std::vector<Case>& cases, PStringView variable) {
        for (const auto& [source, expected] : cases) {
            const std::string stopped = RunMethod(source);
            // What the method returned matters only if it is an error; otherwise the variable is
            // shown. The shown array leaves out element zero, which tests read separately.
            const std::string shown = stopped.starts_with("error")
                                          ? stopped
                                          : test::Show(GetProcessVariableValue(variable));
            EXPECT_EQ(shown, expected) << source;
        }
    }

    // Numbers follow the order of the tables in the text above, starting at 1.
    const TableNumber towns_ = 1;
    const TableNumber people_ = 2;
};

TEST_F(SelectionArrayCommands, FieldsToArraysAndBack) {
    // By age the order is 7, 30, 36, 41, so Cy, Dee, Ada, Bob. A range counts positions in the
    // selection from 1 and includes both ends: 2 to 3 gives Ada and Bob, while 5 to 3 gives an
    // empty array.
    ExpectVariables(
        {{"AllRecords([People])\nOrderByFields([People]Age)\n"
          "SelectionToArrays([People]Name; n; [People]Age; a)",
          "{Cy, Dee, Ada, Bob}"},
         {"AllRecords([People])\nSelectionRangeToArrays(2; 3; [People]Name; n)", "{Ada, Bob}"},
         {"AllRecords([People])\nSelectionRangeToArrays(5; 3; [People]Name; n)", "{}"},
         {"AllRecords([People])\nSelectionToArrays([People]Kids; n)", Error(NumericFieldExpected)}},
        "n");
    ExpectVariables({{"AllRecords([People])\nOrderByFields([People]Age)\n"
                      "SelectionToArrays([People]Name; n; [People]Age; a)",
                      "{7, 30, 36, 41}"}},
                    "a");
    // Elements go to the records in selection order, so the second lands in record 1 and the
    // fourth in record 3. The method sets no $0, so "undefined" means that it ran without an
    // error.
    EXPECT_EQ(RunMethod("AllRecords([People])\nDeclareTextArray($n; 4)\n$n{1} := \"Cyd\"\n"
                        "$n{2} := \"Adah\"\n$n{3} := \"Bo\"\n$n{4} := \"Di\"\n"
                        "ArraysToSelection($n; [People]Name)"),
              "undefined");
    EXPECT_EQ(StoredValue(people_, 1, 1), "Adah");
    EXPECT_EQ(StoredValue(people_, 3, 1), "Di");
}

TEST_F(SelectionArrayCommands, SetsAndNamedSelectionsAsArrays) {
    // The element number is the record number. Ada and Dee are records 1 and 3, which gives True,
    // False, True for elements 1 to 3; record 0 falls into element zero, read next.
    ExpectVariables({{"Query([People]; [People]Town = \"OSL\")\nCreateSet([People]; \"s\")\n"
                      "SetToBooleanArray(b; \"s\")",
                      "{True, False, True}"}},
                    "b");
    // The missing set is an error and also empties the array, as the count of 0 shows.
    ExpectRuns({
        {"$0 := b{0}", "False"},
        {"SetToBooleanArray(b; \"none\")", Error(NoSuchSet)},
        {"$0 := CountArrayElements(b)", "0"},
    });
    // The order 2, 0 comes back as it was given, so a named selection keeps its order and is not
    // sorted by record number.
    ExpectVariables({{"DeclareLongintArray($r; 2)\n$r{1} := 2\n$r{2} := 0\n"
                      "ArrayToSelection([People]; $r; \"n\")\nNamedSelectionToArray(a; \"n\")",
                      "{2, 0}"},
                     {"NamedSelectionToArray(a; \"none\")", Error(-9977)}},
                    "a");
    // Unlike in the boolean array, element zero stands for no record here: -1 lies below the first
    // record number, 0.
    EXPECT_EQ(RunMethod("$0 := a{0}"), "-1");
}

// Only an output list shows a highlight, and no method runs in one here: the command neither
// highlights nor complains about the set.
TEST_F(SelectionArrayCommands, HighlightingASetNeedsAnOutputList) {
    ExpectRuns({
        {"Query([People]; [People]Town = \"OSL\")\nCreateSet([People]; \"UserSet\")\n"
         "HighlightSet\n$0 := \"done\"",
         "done"},
        {"HighlightSet(\"none\")\n$0 := \"done\"", "done"},
    });
    EXPECT_FALSE(IsRecordHighlighted(1, people_));
}

TEST_F(SelectionArrayCommands, AnOutputListHighlightsExactlyTheSetsRecords) {
    // The deleter frees the form window however the test is left.
    const std::unique_ptr<FormWindow, decltype(&DisposeFormWindow)> list(NewFormWindow(),
                                                                         &DisposeFormWindow);
    list->listMode = true;
    list->tableNumber = people_;
    // The sets are made before the form becomes current. "UserSet", which HighlightSet uses when
    // given no name, holds records 0 and 2, "osl" holds 1 and 3, and "towns" belongs to another
    // table.
    RunMethod(
        "Query([People]; [People]Town = \"ROM\")\nCreateSet([People]; \"UserSet\")\n"
        "Query([People]; [People]Town = \"OSL\")\nCreateSet([People]; \"osl\")\n"
        "AllRecords([Towns])\nCreateSet([Towns]; \"towns\")");
    CurrentFormState().currentFormWindow = list.get();
    // Joins the numbers of the highlighted people, so "02" means exactly records 0 and 2.
    const auto highlighted = [this] {
        std::string records;
        for (RecordNumber record = 0; record < 4; ++record) {
            if (IsRecordHighlighted(record, people_)) records += std::to_string(record);
        }
        return records;
    };
    EXPECT_EQ(RunMethod("HighlightSet\n$0 := 1"), "1");
    EXPECT_EQ(highlighted(), "02");
    EXPECT_TRUE(TableStateOf(people_).highlightRequested);
    // Another set replaces the highlight; a refused one leaves it.
    RunMethod("HighlightSet(\"osl\")");
    EXPECT_EQ(highlighted(), "13");
    ExpectRuns({
        {"HighlightSet(\"towns\")", Error(SetsOfDifferentTables)},
        {"HighlightSet(\"none\")", Error(NoSuchSet)},
    });
    EXPECT_EQ(highlighted(), "13");
    // The form must stop being current before `list` frees it at the end of the test.
    CurrentFormState().currentFormWindow = nullptr;
}

TEST_F(SelectionArrayCommands, DistinctValuesAndSelectionsThroughRelationsAndIndexes) {
    // Four people share two towns, so OK is 1, the count is 2 and the values come sorted:
    // "12OSLROM". An empty selection sets OK to 0.
    ExpectRuns({
        {"AllRecords([People])\nDistinctValues([People]Town; t)\n$0 := ConvertToText(OK) + "
         "ConvertToText(CountArrayElements(t)) + t{1} + t{2}",
         "12OSLROM"},
        {"Query([People]; [People]Age > 99)\nDistinctValues([People]Town; t)\n$0 := OK", "0"},
    });
    // Goes from the one selected town back to the people who refer to it: ROM leads to records 0
    // and 2.
    EXPECT_EQ(SelectionAfter(people_,
                             "Query([Towns]; [Towns]Code = \"ROM\")\n"
                             "RelateSelectionByField([People]Town)"),
              "02");
    EXPECT_EQ(RunMethod("$0 := OK"), "1");
    EXPECT_EQ(SelectionAfter(people_,
                             "Query([Towns]; [Towns]Code = \"OSL\")\n"
                             "RelateTables([Towns]; [People])"),
              "13");
    EXPECT_EQ(RunMethod("RelateSelectionByField([People]Name)"), Error(RelationFieldExpected));
    // The marker takes the two highest ages, 36 and 41, which are records 1 and 2. Asking for 99
    // of the four records selects them all.
    EXPECT_EQ(SelectionAfter(people_, "SelectByIndexOrder([People]Age; 2; <)"), "12");
    EXPECT_EQ(SelectionAfter(people_, "SelectByIndexOrder([People]Age; 99)"), "0123");
    EXPECT_EQ(RunMethod("SelectByIndexOrder([People]Name; 2)"), Error(FieldNotIndexed));
}

TEST_F(SelectionArrayCommands, WhoHoldsTheRecord) {
    StartProcess(
        [&] {
            // The process must stay alive to keep the record, so it never returns; yielding in the
            // loop lets the asking process run.
            LoadRecord(2, people_);
            for (;;) YieldToScheduler();
        },
        "Holder");
    RunInProcess([&] {
        // The holder's process number is not fixed, so it is tested for being above 0 and shown as
        // 1. Record 1 is held by nobody, which gives process 0 and an empty name.
        ExpectRuns({
            {"GotoRecord([People]; 2)\nGetRecordLocker([People]; $p; $u; $m; $name)\n"
             "$0 := ConvertToText(ConvertToNumber($p > 0)) + $name + $u + $m",
             "1Holder"},
            {"ReadOnly([People])\nGotoRecord([People]; 1)\n"
             "GetRecordLocker([People]; $p; $u; $m; $name)\n"
             "$0 := ConvertToText($p) + $name",
             "0"},
        });
    });
}

}  // namespace
}  // namespace kz
