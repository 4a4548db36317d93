/*
 * Runs short methods in the application's language that make, combine, store and cancel sets of
 * records, and compares what they leave selected. The fixture opens its tables for each test;
 * Members and SelectionAfter then give the resulting selection as a string of record numbers, or
 * the error that stopped the method. Sets outlive the method that made them, so the methods of one
 * test share them and their order counts: a row that asks for the size of "s" reads what an
 * earlier row put there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "db/engine/records/current_record.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/named_sets.h"
#include "document_folder.h"
#include "language/variables/variable_access.h"
#include "selection_runs.h"
#include "support/application_text.h"

namespace kz {
namespace {

using enum SyntaxError;

// Ten people, 0 to 9, with their numbers as ages; a table of pets beside them. Documents go to a
// folder of the test's own, named by the process variable `folder`.
class SetCommands : public test::SelectionTest {
protected:
    SetCommands() {
        EXPECT_EQ(test::OpenTables(
                      R"(  - {name: People, fields: [{name: Age, type: longint, indexed: true}]}
  - {name: Pets, fields: [{name: Kind, type: alpha}]}
)"),
                  "");
        // Each age equals its record number, so the digits of a result can be read against the
        // query directly: Age < 3 gives "012".
        for (int age = 0; age < 10; ++age) AddRecord(people_, {age});
        AddRecord(pets_, {test::Alpha("cat")});
    }

    // The source must leave its result in a set named "s". SelectionAfter first selects the whole
    // table, so the digits come from the set and not from a selection that the source left behind.
    // An error in the source is given back before "s" is used.
    std::string Members(std::string_view source) {
        const std::string stopped = RunMethod(source);
        if (stopped.starts_with("error")) return stopped;
        return SelectionAfter(people_, "UseSet(\"s\")");
    }

    // The numbers follow the order of the tables in the constructor's structure text. Both members
    // have their values before the constructor's body runs, which already uses them.
    const TableNumber people_ = 1;
    const TableNumber pets_ = 2;
    test::DocumentFolder documents_{"sets"};
};

TEST_F(SetCommands, MakingFillingAndCombiningSets) {
    // The later rows also show that a set is replaced when its name is used again, even when it is
    // an operand of the call: the Difference row makes "s" all but 4 and "t" 7 to 9, then writes
    // the remaining 012356 back to "s".
    const Case cases[] = {
        {"Query([People]; [People]Age < 3)\nCreateSet([People]; \"s\")", "012"},
        {"CreateEmptySet([People]; \"s\")", ""},
        {"CreateEmptySet([People]; \"s\")\nGotoRecord([People]; 4)\nAddToSet([People]; \"s\")",
         "4"},
        {"AllRecords([People])\nCreateSet([People]; \"s\")\nGotoRecord([People]; 4)\n"
         "RemoveFromSet([People]; \"s\")\nQuery([People]; [People]Age > 6)\nCreateSet([People]; "
         "\"t\")\n"
         "Difference(\"s\"; \"t\"; \"s\")",
         "012356"},
        {"Query([People]; [People]Age < 5)\nCreateSet([People]; \"a\")\n"
         "Query([People]; [People]Age > 2)\nCreateSet([People]; \"b\")\nIntersection(\"a\"; \"b\"; "
         "\"s\")",
         "34"},
        {"Query([People]; [People]Age = 1)\nCreateSet([People]; \"a\")\n"
         "Query([People]; [People]Age = 8)\nCreateSet([People]; \"b\")\nUnion(\"a\"; \"b\"; \"s\")",
         "18"},
        {"Query([People]; [People]Age = 1)\nCreateSet([People]; \"a\")\nCopySet(\"a\"; \"s\")",
         "1"},
    };
    for (const auto& [source, expected] : cases) EXPECT_EQ(Members(source), expected) << source;
    // The first row sets "s" to record 8 and the rows after it depend on that. The refused Union
    // must leave "s" alone, which the count of 1 after it checks; ClearSet comes last because it
    // takes the set away.
    ExpectRuns({
        {"Query([People]; [People]Age = 8)\nCreateSet([People]; \"s\")\n$0 := "
         "CountSetRecords(\"s\")",
         "1"},
        {"GotoRecord([People]; 8)\n$0 := IsInSet(\"s\")", "True"},
        {"GotoRecord([People]; 7)\n$0 := IsInSet(\"s\")", "False"},
        {"$0 := IsInSet(\"none\")", Error(NoSuchSet)},
        {"CopySet(\"none\"; \"s\")", Error(NoSuchSet)},
        {"UseSet(\"none\")", Error(NoSuchSet)},
        {"CreateEmptySet([Pets]; \"p\")\nUnion(\"s\"; \"p\"; \"s\")", Error(SetsOfDifferentTables)},
        {"$0 := CountSetRecords(\"s\")", "1"},
        {"AddToSet([People]; \"none\")", Error(NoSuchSet)},
        {"ClearSet(\"s\")\n$0 := IsInSet(\"s\")", Error(NoSuchSet)},
    });
    // UseSet without a name takes the set called "UserSet", here record 2.
    EXPECT_EQ(SelectionAfter(people_,
                             "Query([People]; [People]Age = 2)\nCreateSet([People]; "
                             "\"UserSet\")\nAllRecords([People])\nUseSet"),
              "2");
}

TEST_F(SetCommands, SetDocumentsLoadBackEqual) {
    // Ten records give a bit count of 0x0a. Bits are counted from the lowest of each byte, so
    // record 1 is bit 1 of the first byte and record 9 is bit 1 of the second, hence 0x02 twice.
    EXPECT_EQ(RunMethod("Query([People]; [People]Age = 1 | [People]Age = 9)\nCreateSet([People]; "
                        "\"s\")\nSaveSet(\"s\"; folder + \"one.set\")\n$0 := OK"),
              "1");
    // The current record, the number of bits, and the bits of records 1 and 9.
    EXPECT_EQ(documents_.Read("one.set"), std::string("\0\0\0\0\0\0\0\x0a\x02\x02\0", 11));
    // Clearing "s" first makes sure that the members come from the document.
    EXPECT_EQ(Members("ClearSet(\"s\")\nLoadSet([People]; \"s\"; folder + \"one.set\")"), "19");
    EXPECT_EQ(RunMethod("$0 := OK"), "1");

    // Records added since it was saved are not in it; fewer records keep only the first bits.
    for (int age = 10; age < 20; ++age) AddRecord(people_, {age});
    // Here "s" already holds all twenty records, so "19" also shows that loading replaces a set
    // and does not add to it.
    EXPECT_EQ(Members("AllRecords([People])\nCreateSet([People]; \"s\")\n"
                      "LoadSet([People]; \"s\"; folder + \"one.set\")"),
              "19");
    // The count 0x30 promises 48 records, all marked, while the table has 20.
    documents_.Write("few.set",
                     std::string("\0\0\0\0\0\0\0\x30\xff\xff\xff\xff\xff\xff\xff\xff", 16));
    // The numbers are joined without separators, so records 10 to 19 take two digits each.
    EXPECT_EQ(Members("LoadSet([People]; \"s\"; folder + \"few.set\")"),
              "012345678910111213141516171819");
    EXPECT_EQ(
        RunMethod("LoadSet([People]; \"s\"; folder + \"few.set\")\n$0 := CountSetRecords(\"s\")"),
        "20");
}

TEST_F(SetCommands, ABadSetDocumentLeavesOKAtZero) {
    // The count 0x1000 announces 4096 bits, which take 512 bytes, but one byte follows.
    documents_.Write("cut.set", std::string("\0\0\0\0\0\0\x10\0\xff", 9));
    // The second row reads OK and the size of "s" in one number: 0 needs both to be 0. A missing
    // document or an unknown set raises no error in the last two rows, just OK at 0.
    ExpectRuns({
        {"LoadSet([People]; \"s\"; folder + \"cut.set\")", Error(kEndOfFile)},
        {"$0 := OK * 10 + CountSetRecords(\"s\")", "0"},
        {"LoadSet([People]; \"s\"; folder + \"none.set\")\n$0 := OK", "0"},
        {"SaveSet(\"never\"; folder + \"never.set\")\n$0 := OK", "0"},
    });
    EXPECT_FALSE(std::filesystem::exists(documents_.Host("never.set")));
}

TEST_F(SetCommands, ReducingAndNamedSelections) {
    // The reduction keeps the first records in the current order, so the descending sort decides
    // that 9, 8 and 7 stay.
    EXPECT_EQ(
        SelectionAfter(people_, "OrderByFields([People]Age; <)\nReduceSelection([People]; 3)"),
        "987");
    EXPECT_EQ(RunMethod("ReduceSelection([People]; 0)\n$0 := RecordNumber([People])"), "-1");
    EXPECT_EQ(SelectionAfter(people_,
                             "Query([People]; [People]Age > 7)\n"
                             "CopyNamedSelection([People]; \"n\")\nAllRecords([People])\n"
                             "UseNamedSelection(\"n\")"),
              "89");
    // Cutting stores the selection and leaves the table with none. SelectionAfter had selected all
    // ten, so "n" now holds these in place of the copied 8 and 9, as the next check shows.
    EXPECT_EQ(SelectionAfter(people_, "CutNamedSelection([People]; \"n\")"), "");
    EXPECT_EQ(SelectionAfter(people_, "UseNamedSelection(\"n\")\nClearNamedSelection(\"n\")"),
              "0123456789");
    EXPECT_EQ(RunMethod("UseNamedSelection(\"n\")"), Error(-9977));
    EXPECT_EQ(RunMethod("ReduceSelection(2)"), Error(TableExpected));
}

TEST_F(SetCommands, SelectionsAndSetsFromArrays) {
    // A selection keeps the order of the array, 7, 3, 5; a set has no order of its own and comes
    // back by record number, as "24" further down does for the values 4.9 and 2.
    EXPECT_EQ(SelectionAfter(people_,
                             "DeclareLongintArray($a; 3)\n$a{1} := 7\n$a{2} := 3\n"
                             "$a{3} := 5\nArrayToSelection([People]; $a)"),
              "735");
    // Record 10 is one past the last. The whole call is refused, valid 7 included, and the ten
    // records selected beforehand stay selected.
    EXPECT_EQ(SelectionAfter(people_,
                             "DeclareLongintArray($a; 2)\n$a{1} := 7\n$a{2} := 10\n"
                             "ArrayToSelection([People]; $a)"),
              Error(-10503));
    EXPECT_EQ(Selected(people_).size(), 10u);
    // In a Boolean array the index is the record number, so element 0 counts too and stands for
    // record 0.
    EXPECT_EQ(Members("DeclareBooleanArray($b; 3)\n$b{0} := True\n$b{3} := True\n"
                      "ArrayToSet([People]; $b; \"s\")"),
              "03");
    // Real values lose their fraction: 4.9 means record 4, not 5.
    EXPECT_EQ(Members("DeclareRealArray($a; 2)\n$a{1} := 4.9\n$a{2} := 2\n"
                      "ArrayToSet([People]; $a; \"s\")"),
              "24");
    EXPECT_EQ(RunMethod("DeclareTextArray($a; 1)\nArrayToSet([People]; $a)"),
              Error(WrongValueType));
}

// Inside a transaction that is then cancelled, records and indexes change and a set takes a new
// record; afterwards all are as they were.
TEST_F(SetCommands, ACancelledTransactionLeavesEverythingAsItWas) {
    RunInProcess([&] {
        (void)RunMethod("Query([People]; [People]Age < 2)\nCreateSet([People]; \"s\")");
        StartTransaction();
        // The query finds the new record with 50 and record 0 with 60. Both are added to "s",
        // which held 0 and 1, but record 0 was in it already, so the count is 3 and not 4.
        EXPECT_EQ(RunMethod("CreateRecord([People])\n[People]Age := 50\nSaveRecord([People])\n"
                            "GotoRecord([People]; 0)\n[People]Age := 60\nSaveRecord([People])\n"
                            "GotoRecord([People]; 5)\nDeleteRecord([People])\n"
                            "Query([People]; [People]Age > 40)\nFirstRecord([People])\n"
                            "AddToSet([People]; \"s\")\nNextRecord([People])\n"
                            "AddToSet([People]; \"s\")\n$0 := CountSetRecords(\"s\")"),
                  "3");
        // One record was created and one deleted, so the count is joined by checks of the changed
        // record 0 and the deleted record 5.
        EXPECT_EQ(RunMethod("CancelTransaction\n$0 := RecordsInTable([People])"), "10");
        EXPECT_EQ(StoredValue(people_, 0, 1), "0");
        EXPECT_EQ(StoredValue(people_, 5, 1), "5");
        // The range would catch both 50 and 60 if the index had kept either key; the next search
        // shows that the key of record 5 is back.
        EXPECT_EQ(SelectionAfter(people_, "SearchByIndex([People]Age; ..; 40; 70)"), "");
        EXPECT_EQ(SelectionAfter(people_, "SearchByIndex([People]Age; =; 5)"), "5");
        EXPECT_EQ(SelectionAfter(people_, "UseSet(\"s\")"), "01");
        ExpectSoundDataFile();
    });
}

}  // namespace
}  // namespace kz
