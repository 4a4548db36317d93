/*
 * Checks the statistics commands on table fields, subtable fields and accumulated variables, with
 * values small enough to work out by hand. The fixture stores forty sales and selects them all; a
 * test then narrows the selection, loads a record or breaks the index to steer how the values are
 * gathered. Fields and subfields divide their variance by n - 1, while accumulated variables do
 * not.
 */
#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "language/runtime/break_totals.h"
#include "language/variables/variable_access.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using enum SyntaxError;

// Amounts 1 to 40 and hours of 1 to 40 minutes, all selected; the last one has two items.
class StatisticsCommands : public test::LanguageTest {
protected:
    StatisticsCommands() {
        EXPECT_EQ(test::OpenTables(R"(  - name: Sales
    fields:
      - {name: Amount, type: real, indexed: true}
      - {name: Hours, type: time}
      - {name: Label, type: alpha}
      - name: Items
        type: subtable
        fields: [{name: Qty, type: longint}, {name: Kind, type: alpha}]
)"),
                  "");
        // Times are stored in seconds, so amount * 60 is as many minutes as the amount.
        for (int amount = 1; amount <= 40; ++amount)
            AddRecord(sales_, {double(amount), amount * 60});
        // Record numbers start at 0, so 39 is the record with amount 40. Field 4 is Items, and
        // both quantities are negative so that a maximum that started from 0 would be noticed.
        LoadRecord(39, sales_);
        for (const int quantity : {-5, -3}) {
            const RecordPtr item = AddSubrecord(*TableStateOf(sales_).record, 4);
            EXPECT_EQ(SetRecordFieldValue(*item, 1, quantity), kNoError);
        }
        EXPECT_TRUE(SaveRecord(sales_));
        UnloadCurrentRecord(sales_);
        (void)SelectAllRecords(sales_);
    }

    const TableNumber sales_ = 1;
};

TEST_F(StatisticsCommands, OverTheWholeSelectionThroughTheIndex) {
    // The sum is 40 * 41 / 2 = 820, and 820 minutes make 13:40:00. An alpha field gives an
    // undefined value instead of an error.
    ExpectValues({
        {"ComputeSum([Sales]Amount)", "820"},
        {"ComputeAverage([Sales]Amount)", "20.5"},
        {"ComputeMaximum([Sales]Amount)", "40"},
        {"ComputeMinimum([Sales]Amount)", "1"},
        {"ComputeSum([Sales]Hours)", "'13:40:00'"},
        {"IsValueUndefined(ComputeSum([Sales]Label))", "True"},
    });
}

// Totals declared for a print are the print's: outside it the statistics still read the records.
TEST_F(StatisticsCommands, DeclaredAccumulatorsAreNotReadOutsidePrinting) {
    ExpectRuns({
        {"DeclareAccumulators([Sales]Amount)\n$0 := ComputeSum([Sales]Amount)", "820"},
        {"DeclareAccumulators([Sales]Amount)\n$0 := ComputeMaximum([Sales]Amount)", "40"},
    });
}

TEST_F(StatisticsCommands, ASmallSelectionIsScannedWithTheCurrentRecordsUnsavedValue) {
    // Record 9 holds amount 10. The second row changes it in memory without saving, and the
    // maximum must follow the loaded record and not the stored one.
    SelectOneRecord(sales_, 9);
    LoadSelectedRecord(sales_);
    ExpectRuns({
        {"$0 := ComputeSum([Sales]Amount)", "10"},
        {"[Sales]Amount := 100\n$0 := ComputeMaximum([Sales]Amount)", "100"},
    });
    // With nothing selected the average is 0, not a division by zero.
    SetSelectionSize(sales_, 0);
    ExpectValues({
        {"ComputeAverage([Sales]Amount)", "0"},
        {"ComputeSum([Sales]Amount)", "0"},
    });
}

// An index that has gone since the structure was read cannot be taken; the records still count.
TEST_F(StatisticsCommands, AnIndexThatCannotBeTakenIsScannedInstead) {
    // The number is changed in the table's description in memory, after the constructor has filled
    // the table through the real index.
    TableFields(sales_).Field(1).indexNumber = 999;
    EXPECT_EQ(Evaluate("ComputeSum([Sales]Amount)"), "820");
}

TEST_F(StatisticsCommands, SubfieldsOverTheSubselection) {
    // For -5 and -3 the squares add up to 25 + 9 = 34, and the variance is (34 - 64 / 2) / (2 - 1)
    // = 2.
    LoadRecord(39, sales_);
    ExpectValues({
        {"ComputeSum([Sales]Items.Qty)", "-8"},
        {"ComputeMaximum([Sales]Items.Qty)", "-3"},
        {"ComputeMinimum([Sales]Items.Qty)", "-5"},
        {"ComputeAverage([Sales]Items.Qty)", "-4"},
        {"ComputeSumOfSquares([Sales]Items.Qty)", "34"},
        {"ComputeVariance([Sales]Items.Qty)", "2"},
        {"ComputeSum([Sales]Items.Kind)", Error(NumericSubfieldExpected)},
    });
    // Record 0 has no items, and an empty subselection averages to 0 too.
    LoadRecord(0, sales_);
    EXPECT_EQ(Evaluate("ComputeAverage([Sales]Items.Qty)"), "0");
}

TEST_F(StatisticsCommands, SpreadsOfAFieldOverTheSelection) {
    // The sum is 10 and the squares make 30, so the variance is (30 - 100 / 4) / 3 = 1.666667 and
    // the deviation its root. A time field can be summed but has no variance here.
    SetSelectionSize(sales_, 4);  // 1, 2, 3 and 4
    ExpectValues({
        {"ComputeSumOfSquares([Sales]Amount)", "30"},
        {"RoundNumber(ComputeVariance([Sales]Amount); 6)", "1.666667"},
        {"RoundNumber(ComputeStandardDeviation([Sales]Amount); 6)", "1.290994"},
        {"ComputeVariance([Sales]Hours)", Error(NumericFieldExpected)},
        {"ComputeVariance([Sales]Label)", Error(NumericFieldExpected)},
    });
}

// The totals of a variable have no n - 1 in their variance.
TEST_F(StatisticsCommands, AccumulatedVariablesReadTheirTotals) {
    // The variable is declared and the totals reset before the first value; each value must be set
    // before AccumulateCurrentValues takes it in.
    DeclareAccumulatedVariable("price");
    ResetRunningTotals();
    for (const double price : {1.0, 2.0, 3.0, 4.0}) {
        SetProcessVariableValue("price", OwnedValue::OfReal(price));
        AccumulateCurrentValues();
    }
    // The variance is 30 - 100 / 4 = 5, the sum of the squared deviations without any division.
    ExpectValues({
        {"ComputeSum(price)", "10"},
        {"ComputeAverage(price)", "2.5"},
        {"ComputeMaximum(price)", "4"},
        {"ComputeSumOfSquares(price)", "30"},
        {"ComputeVariance(price)", "5"},
    });
}

}  // namespace
}  // namespace kz
