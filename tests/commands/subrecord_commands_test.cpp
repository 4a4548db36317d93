/*
 * Checks the commands that move through, sort, query, create and delete the subrecords of one
 * loaded record. The fixture saves a person with three children and loads it again; the methods
 * then work on the subselection of that record. Subselection and unsaved changes last from one
 * method to the next within a test, so the order of the checks matters. Kids turns the
 * subselection into a string of names, which shows both its members and their order.
 */
#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using enum SyntaxError;

// One person with the children Cy 7, Ada 3 and Bob 7, loaded.
class SubrecordCommands : public test::LanguageTest {
protected:
    SubrecordCommands() {
        EXPECT_EQ(test::OpenTables(R"(  - name: People
    fields:
      - {name: Name, type: alpha}
      - name: Kids
        type: subtable
        fields: [{name: Kid, type: alpha}, {name: Age, type: longint}]
)"),
                  "");
        // The subrecords go into a record that is new and unsaved. SaveNewRecord makes it record
        // 0, which is then loaded so that the tests start from stored data.
        LoadRecord(kNewRecord, people_);
        // The first element is spelled out as std::pair because the loop takes its element type
        // from it; the other braces convert to that type.
        for (const auto& [kid, age] : {std::pair{"Cy", 7}, {"Ada", 3}, {"Bob", 7}}) {
            const RecordPtr subrecord = AddSubrecord(*TableStateOf(people_).record, 2);
            EXPECT_EQ(SetRecordFieldValue(*subrecord, 1, test::Alpha(kid)), kNoError);
            EXPECT_EQ(SetRecordFieldValue(*subrecord, 2, age), kNoError);
        }
        EXPECT_TRUE(SaveNewRecord(people_));
        LoadRecord(0, people_);
    }

    // The children of the subselection, in order.
    static std::string Kids(std::string_view source) {
        // Appends the loop to the source as one method, so an error in the source stops it before
        // any name is collected.
        return RunMethod(std::string(source) +
                         "\n$s := \"\"\nApplyToSubselection([People]Kids; $s := $s + "
                         "[People]Kids.Kid)\n$0 := $s");
    }

    const TableNumber people_ = 1;
};

TEST_F(SubrecordCommands, MovingThroughTheSubselection) {
    // The children are stored as Cy, Ada, Bob. A step past either end is no error: it leaves the
    // subselection at its end or before its start.
    ExpectRuns({
        {"FirstSubrecord([People]Kids)\n$0 := [People]Kids.Kid", "Cy"},
        {"FirstSubrecord([People]Kids)\nNextSubrecord([People]Kids)\nNextSubrecord([People]Kids)\n"
         "$0 := [People]Kids.Kid",
         "Bob"},
        {"LastSubrecord([People]Kids)\nNextSubrecord([People]Kids)\n"
         "$0 := IsEndOfSubselection([People]Kids)",
         "True"},
        {"LastSubrecord([People]Kids)\nPreviousSubrecord([People]Kids)\n$0 := [People]Kids.Kid",
         "Ada"},
        {"FirstSubrecord([People]Kids)\nPreviousSubrecord([People]Kids)\n"
         "$0 := IsBeforeSubselection([People]Kids)",
         "True"},
        {"FirstSubrecord([People]Name)", Error(SubtableExpected)},
    });
}

TEST_F(SubrecordCommands, SortingAndQueryingTheSubselection) {
    // Cy and Bob are both 7, so the second key puts Bob first; descending, the same pair comes
    // before Ada.
    EXPECT_EQ(Kids("OrderSubrecords([People]Kids; [People]Kids.Age; [People]Kids.Kid)"),
              "AdaBobCy");
    EXPECT_EQ(Kids("OrderSubrecords([People]Kids; [People]Kids.Age; <; [People]Kids.Kid)"),
              "BobCyAda");
    // AllSubrecords brings back the stored order Cy, Ada, Bob. Sorting by age alone then keeps Cy
    // before Bob, since equal keys stay in the order they had; without it the previous sort would
    // leave Bob first.
    EXPECT_EQ(Kids("AllSubrecords([People]Kids)\nOrderSubrecords([People]Kids; [People]Kids.Age)"),
              "AdaCyBob");
    EXPECT_EQ(Kids("AllSubrecords([People]Kids)\nQuerySubrecords([People]Kids; "
                   "[People]Kids.Age = 7)"),
              "CyBob");
    // The query of the first row finds nobody, and the second row relies on that: an empty
    // subselection counts as being at its end.
    ExpectRuns({
        {"QuerySubrecords([People]Kids; [People]Kids.Age > 10)\n"
         "$0 := ConvertToText(CountSubrecords([People]Kids))",
         "0"},
        {"$0 := IsEndOfSubselection([People]Kids)", "True"},
        {"OrderSubrecords([People]Kids; [People]Name)", Error(SubfieldExpected)},
    });
    std::string tooMany = "OrderSubrecords([People]Kids";
    // Repeating one field is enough, as the number of keys is what gets refused.
    for (int key = 1; key <= 51; ++key) tooMany += "; [People]Kids.Age";
    EXPECT_EQ(RunMethod(tooMany + ")"), Error(TooManySortCriteria));
}

TEST_F(SubrecordCommands, CreatingAndDeletingAreSaved) {
    // Saving and then going to the record again reads it from storage, so the names prove that the
    // new child was saved, after the others.
    EXPECT_EQ(Kids("CreateSubrecord([People]Kids)\n[People]Kids.Kid := \"Dee\"\n"
                   "SaveRecord([People])\nGotoRecord([People]; 0)"),
              "CyAdaBobDee");
    // The second child is Ada. After the deletion no subrecord is current and the subselection is
    // at its end; the record is saved by the next method.
    EXPECT_EQ(RunMethod("GotoRecord([People]; 0)\nFirstSubrecord([People]Kids)\n"
                        "NextSubrecord([People]Kids)\nDeleteSubrecord([People]Kids)\n"
                        "$0 := IsEndOfSubselection([People]Kids)"),
              "True");
    EXPECT_EQ(Kids("SaveRecord([People])\nGotoRecord([People]; 0)"), "CyBobDee");
    // The created subrecord is the current one, so the deletion removes just that and the stored
    // children stay as they were.
    EXPECT_EQ(Kids("CreateSubrecord([People]Kids)\nDeleteSubrecord([People]Kids)\n"
                   "SaveRecord([People])\nGotoRecord([People]; 0)"),
              "CyBobDee");
}

}  // namespace
}  // namespace kz
