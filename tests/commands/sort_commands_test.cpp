/*
 * Checks the commands that sort a selection, search through an index, find a record by key and
 * list distinct values, on four records whose names, ages and towns sort differently. Results are
 * compared as strings of record numbers in selection order, so "1203" means that record 1 comes
 * first. Sorted selects all records again before each method, which makes its rows independent; a
 * check on what a failed command leaves behind calls RunMethod and reads the selection itself.
 */
#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "language/errors.h"
#include "selection_runs.h"
#include "support/application_text.h"

namespace kz {
namespace {

using enum SyntaxError;
using Records = std::vector<RecordNumber>;

// Cy 7 Rome, Ada 36 Oslo, Bob 41 Rome, Dee 36 Paris: records 0 to 3, all selected.
class SortCommands : public test::SelectionTest {
protected:
    SortCommands() {
        EXPECT_EQ(test::OpenTables(R"(  - name: People
    fields:
      - {name: Name, type: alpha, indexed: true}
      - {name: Age, type: longint, indexed: true}
      - {name: Town, type: alpha}
      - {name: Notes, type: text}
)"),
                  "");
        // Two records share the age 36 and two the town Rome, so that a second criterion has ties
        // to settle.
        AddRecord(people_, {test::Alpha("Cy"), 7, test::Alpha("Rome")});
        AddRecord(people_, {test::Alpha("Ada"), 36, test::Alpha("Oslo")});
        AddRecord(people_, {test::Alpha("Bob"), 41, test::Alpha("Rome")});
        AddRecord(people_, {test::Alpha("Dee"), 36, test::Alpha("Paris")});
        (void)SelectAllRecords(people_);
    }

    std::string Sorted(std::string_view source) { return SelectionAfter(people_, source); }

    const TableNumber people_ = 1;
};

TEST_F(SortCommands, OrderByFieldsAndFormulas) {
    // In the second row 41 comes first, then the tie at 36 goes by name, Ada before Dee, then 7:
    // "2130". A final * holds the criteria back for the next call: town and then name give "1320",
    // while the same two calls without it leave the order of the last one, "1203".
    const Case cases[] = {
        {"OrderByFields([People]Name)", "1203"},
        {"OrderByFields([People]Age; <; [People]Name)", "2130"},
        {"OrderByFields([People]Age; >; [People]Name; <)", "0312"},
        {"OrderByFields([People]Town; >; *)\nOrderByFields([People]Name)", "1320"},
        {"OrderByFields([People]Town)\nOrderByFields([People]Name)", "1203"},
        {"OrderBy([People]; [People]Town; [People]Age * -1)", "1320"},
        {"OrderBy([People]; [People]Age; <; \"x\" + [People]Name)", "2130"},
        {"OrderByFields([People]Notes)", Error(CannotSortField)},
    };
    for (const auto& [source, expected] : cases) EXPECT_EQ(Sorted(source), expected) << source;
    // Sorting also loads the first record of the new order, so its fields can be read at once.
    EXPECT_EQ(RunMethod("OrderByFields([People]Name)\n$0 := [People]Name"), "Ada");
}

TEST_F(SortCommands, AThirtyFirstCriterionIsRefusedAndNothingIsSorted) {
    // Age is the first criterion and the loop adds the 2nd to the 31st.
    std::string source = "OrderByFields([People]Age; <";
    for (int criterion = 2; criterion <= 31; ++criterion) source += "; [People]Name";
    EXPECT_EQ(Sorted(source + ")"), Error(TooManySortCriteria));
    // Sorting by age downwards would have put record 2 first, so the unchanged order shows that no
    // part of the sort took place.
    EXPECT_EQ(Selected(people_), (Records{0, 1, 2, 3}));
}

TEST_F(SortCommands, WithoutCriteriaTheEditorIsAskedFor) {
    EXPECT_EQ(Sorted("OrderByFields([People])"), Error(kNotAvailable));
    EXPECT_EQ(Sorted("OrderByFields"), Error(NoDefaultTable));
    // OrderByFormula runs without an error here but leaves the order as it was; by name it would
    // be "1203".
    EXPECT_EQ(Sorted("OrderByFormula([People]; [People]Name)"), "0123");
}

TEST_F(SortCommands, OrderByIndexSetsOK) {
    // The first row packs two results into one number: 102 is OK at 1 and record 2, Bob with 41,
    // as the current record. A field without an index gives OK at 0 and no error.
    ExpectRuns({
        {"OrderByIndex([People]Age; <)\n$0 := OK * 100 + RecordNumber([People])", "102"},
        {"OrderByIndex([People]Notes)\n$0 := OK", "0"},
        {"OrderByIndex([People]Town)\n$0 := OK", "0"},
    });
    // A selection of a single record, with nothing to reorder, still sets OK to 1.
    SelectOneRecord(people_, 3);
    EXPECT_EQ(RunMethod("OrderByIndex([People]Name)\n$0 := OK"), "1");
}

TEST_F(SortCommands, SearchByIndexIntersectsItsCriteria) {
    // The range .. includes both its ends, so 7 to 36 finds records 0, 1 and 3; adding the name
    // "a@" leaves record 1. The @ stands for any text and case is ignored, which is how "a@" finds
    // Ada.
    const Case cases[] = {
        {"SearchByIndex([People]Age; =; 36)", "13"},
        {"SearchByIndex([People]Age; ..; 7; 36)", "013"},
        {"SearchByIndex([People]Age; ..; 7; 36; [People]Name; =; \"a@\")", "1"},
        {"SearchByIndex([People]Name; =; \"b@\")", "2"},
        {"SearchByIndex([People]Name; =; \"@e@\")", "3"},
        {"SearchByIndex([People]Age; =; 99)", ""},
        {"SearchByIndex([People]Town; =; \"Rome\")", Error(FieldNotIndexed)},
        {"SearchByIndex([People]Age; =; \"x\")", Error(ValueDoesNotSuitField)},
    };
    for (const auto& [source, expected] : cases) EXPECT_EQ(Sorted(source), expected) << source;
    (void)RunMethod("SearchByIndex([People]Age; =; 36)");
    // RunMethod is used here because Sorted would select all records first and hide that the
    // refused search kept 1 and 3.
    EXPECT_EQ(RunMethod("SearchByIndex([People]Town; =; \"Rome\")"), Error(FieldNotIndexed));
    EXPECT_EQ(Selected(people_), (Records{1, 3}));
}

TEST_F(SortCommands, FindRecordByKeyAndListDistinctValues) {
    // A key that is not found gives -1, and an alpha key matches whatever its case. The ages come
    // out ascending with the shared 36 listed once, three values for four records. The array must
    // be of the field's type: reals are refused for a longint field.
    ExpectRuns({
        {"$key := 41\n$0 := FindRecordByKey([People]Age; $key)", "2"},
        {"$key := 40\n$0 := FindRecordByKey([People]Age; $key)", "-1"},
        {"$key := \"DEE\"\n$0 := FindRecordByKey([People]Name; $key)", "3"},
        {"$key := 1\n$0 := FindRecordByKey([People]Town; $key)", Error(FieldNotIndexed)},
        {"$key := True\n$0 := FindRecordByKey([People]Age; $key)", Error(ValueDoesNotSuitField)},
        {"DeclareLongintArray($a; 0)\nListDistinctValues([People]Age; $a)\n"
         "$0 := ConvertToText($a{1}) + \" \" + ConvertToText($a{2}) + \" \" + "
         "ConvertToText($a{3}) + \" \" + ConvertToText(CountArrayElements($a))",
         "7 36 41 3"},
        {"DeclareTextArray($a; 0)\nListDistinctValues([People]Name; $a)\n$0 := $a{4}", "Dee"},
        {"DeclareRealArray($a; 0)\nListDistinctValues([People]Age; $a)", Error(WrongValueType)},
        {"DeclareTextArray($a; 0)\nListDistinctValues([People]Town; $a)", Error(FieldNotIndexed)},
    });
}

}  // namespace
}  // namespace kz
