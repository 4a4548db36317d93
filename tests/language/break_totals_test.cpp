/*
 * Checks the totals that are kept for nested break levels while records go by. Add sets the field
 * and the variable by running a method, then has the current values accumulated into the open
 * groups. Sources are declared first, then the levels are set up, and the subtotals are read
 * between additions and after a group is closed.
 */
#include <gtest/gtest.h>

#include "db/engine/table_state.h"
#include "language/runtime/break_totals.h"
#include "support/application_text.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

class BreakTotalsTest : public test::SampleCommandsTest {
protected:
    BreakTotalsTest() {
        EXPECT_EQ(test::OpenTables("  - {name: T, fields: [{name: Amount, type: real}]}\n"), "");
        // Without a current record the assignment to the field in Add would fail.
        TableStateOf(1).record = NewRecordBuffer(TableFields(1));
    }

    // The variable has no $, so it outlives the method and can still be read when the values are
    // accumulated. The method sets no $0, hence the result "undefined".
    void Add(double amount, double weight) {
        ASSERT_EQ(RunMethod("[T]Amount := " + std::to_string(amount) +
                            "\nweight := " + std::to_string(weight)),
                  "undefined");
        AccumulateCurrentValues();
    }

    static constexpr FieldToken kAmount = {.field = 1, .table = 1};
};

TEST_F(BreakTotalsTest, EachLevelTotalsItsOpenGroup) {
    ResetBreakAccumulators();
    DeclareAccumulatedField(kAmount);
    DeclareAccumulatedVariable("Weight");
    DeclareAccumulatedVariable("weight");
    ResetRunningTotals(2);
    // Names are compared without regard to case, so Weight and weight are one source beside the
    // field.
    EXPECT_EQ(CurrentBreakTotals().sources.size(), 2u);

    Add(-3, 1);
    Add(-5, 2);
    using enum AccumulatorKind;
    // Both amounts are negative: a maximum that started from 0 would give 0 here instead of -3.
    // The squares are 9 + 25 = 34.
    EXPECT_EQ(GetBreakSubtotal(Sum, kAmount, 2, ""), -8);
    EXPECT_EQ(GetBreakSubtotal(SumOfSquares, kAmount, 2, ""), 34);
    EXPECT_EQ(GetBreakSubtotal(Maximum, kAmount, 2, ""), -3);
    EXPECT_EQ(GetBreakSubtotal(Minimum, kAmount, 2, ""), -5);
    EXPECT_EQ(GetBreakSubtotal(Count, {}, 1, "WEIGHT"), 2);

    // The group of level 2 ends; levels 0 and 1 go on.
    CloseBreakGroup(2);
    Add(10, 4);
    EXPECT_EQ(GetBreakSubtotal(Sum, kAmount, 2, ""), 10);
    // Level 1 still holds the earlier amounts: -3 - 5 + 10 = 2. Level 0 has the weights 1 + 2 + 4
    // = 7.
    EXPECT_EQ(GetBreakSubtotal(Sum, kAmount, 1, ""), 2);
    EXPECT_EQ(GetBreakSubtotal(Sum, {}, 0, "weight"), 7);
    SetCurrentBreakLevel(2);
    EXPECT_EQ(GetAccumulatorValue(Maximum, kAmount, ""), 10);

    // What was not declared, and levels that do not exist, read as 0.
    EXPECT_EQ(GetAccumulatorValue(Sum, {.field = 1, .table = 2}, ""), 0);
    EXPECT_EQ(GetAccumulatorValue(Sum, {}, "other"), 0);
    EXPECT_EQ(GetBreakSubtotal(Sum, kAmount, 3, ""), 0);
    EXPECT_EQ(GetBreakSubtotal(Sum, kAmount, -1, ""), 0);

    ResetBreakAccumulators();
    EXPECT_FALSE(CurrentBreakTotals().declared);
    EXPECT_EQ(GetBreakSubtotal(Sum, kAmount, 0, ""), 0);
}

}  // namespace
}  // namespace kz
