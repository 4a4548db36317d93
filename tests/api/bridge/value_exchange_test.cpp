/*
 * Checks array cells and the conversion between value cells and value objects, calling the
 * functions directly with no database or method running. The array tests make a cell through one
 * helper, change it with the ArrayCell functions, then read back the count, the elements and, for
 * texts, the handles behind them. The conversion tests turn a cell into a ValueBase and, for
 * scalars and texts, back into a second cell. Handle checks rely on a process-wide count, so they
 * compare it before and after a single step.
 */
#include "api/bridge/value_exchange.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/scalar_values.h"
#include "language/values/arrays.h"
#include "language/values/boolean_elements.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// An array cell of the type with the count, as the engine makes one.
OwnedValue ArrayCell(ValueType type, int32_t count) {
    // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in
    // a function that returns one.
    OwnedValue cell;
    EXPECT_EQ(CreateArrayValue(*cell, type, count, ErrorReport::Quiet), kNoError);
    return cell;
}

std::string TextAt(const ValueCell& cell, int32_t index) {
    Text255 text;
    ArrayCellGetText(cell, index, text);
    return text.ToBytes();
}

// Reads the handle held by the element itself, so a test can ask later whether it is still live.
Handle TextHandleAt(const ValueCell& cell, int32_t index) {
    return ViewArrayElement(AsArray(cell), index).text.characters;
}

// Dropped elements give their handles back, and elements that come back are empty.
TEST(ArrayCells, ResizingFreesDroppedTextsAndEmptiesNewOnes) {
    OwnedValue cell = ArrayCell(ValueType::TextArray, 3);
    for (int32_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(ArrayCellSetText(*cell, i, Text255(("text " + std::to_string(i)).c_str())));
    }
    // The handle must be fetched while element 3 exists; after the shrink to 1 there is no element
    // left to read it from.
    const Handle third = TextHandleAt(*cell, 3);
    ASSERT_TRUE(IsLiveHandle(third));
    ASSERT_TRUE(ArrayCellResize(*cell, 1));
    EXPECT_FALSE(IsLiveHandle(third));
    // Growing from 1 to 4 brings back positions 2 and 3, which once held "text 2" and "text 3",
    // and adds 4, which was never used.
    ASSERT_TRUE(ArrayCellResize(*cell, 4));
    EXPECT_EQ(ArrayCellGetCount(*cell), 4);
    EXPECT_EQ(TextAt(*cell, 1), "text 1");
    for (int32_t i = 2; i <= 4; ++i) {
        EXPECT_EQ(ViewArrayElement(AsArray(*cell), i).text.length, 0) << i;
        EXPECT_EQ(TextAt(*cell, i), "") << i;
    }
    // A negative count and a cell that is no array are both refused by the return value.
    EXPECT_FALSE(ArrayCellResize(*cell, -1));
    OwnedValue number = OwnedValue::OfReal(1);
    EXPECT_FALSE(ArrayCellResize(*number, 2));
}

TEST(ArrayCells, OnlyElementsZeroToCountAreReadOrWritten) {
    OwnedValue cell = ArrayCell(ValueType::IntegerArray, 2);
    // With a count of 2, index 3 is the first one past the end. Writes there return false and
    // reads give 0.
    for (const int32_t index : {-1, -70000, 3}) {
        EXPECT_FALSE(ArrayCellSetReal(*cell, index, 9)) << index;
        EXPECT_FALSE(ArrayCellSetLong(*cell, index, 9)) << index;
        EXPECT_EQ(ArrayCellGetLong(*cell, index), 0) << index;
    }
    // Element 0 exists beside the two counted ones. The array holds integers, so 4.4 reads back as
    // 4.
    EXPECT_TRUE(ArrayCellSetReal(*cell, 0, 4.4));
    EXPECT_TRUE(ArrayCellSetShort(*cell, 2, -7));
    EXPECT_EQ(ArrayCellGetShort(*cell, 0), 4);
    EXPECT_EQ(ArrayCellGetReal(*cell, 2), -7);
    EXPECT_FALSE(ArrayCellSetText(*cell, 1, Text255("no")));
    // Positions outside 0 to 2 are ignored, which leaves the current element at its initial 0.
    ArrayCellSetCurrent(*cell, -1);
    ArrayCellSetCurrent(*cell, 3);
    EXPECT_EQ(ArrayCellGetCurrent(*cell), 0);
    ArrayCellSetCurrent(*cell, 2);
    EXPECT_EQ(ArrayCellGetCurrent(*cell), 2);
}

TEST(ArrayCells, DeletingMovesLaterElementsDownInArraysOfEachKind) {
    OwnedValue numbers = ArrayCell(ValueType::LongintArray, 0);
    for (int32_t n = 1; n <= 5; ++n) ASSERT_TRUE(ArrayCellAppendLong(*numbers, n * 10));
    // Removes two elements from position 2: 10, 20, 30, 40, 50 becomes 10, 40, 50.
    ArrayCellDelete(*numbers, 2, 2);
    ASSERT_EQ(ArrayCellGetCount(*numbers), 3);
    EXPECT_EQ(ArrayCellGetLong(*numbers, 2), 40);
    EXPECT_EQ(ArrayCellGetLong(*numbers, 3), 50);
    // A number of elements reaching past the end is cut to what is there, so only 50 goes.
    ArrayCellDelete(*numbers, 3, 99);
    EXPECT_EQ(ArrayCellGetCount(*numbers), 2);
    // Positions 0 and 3 lie outside the two remaining elements and delete nothing.
    ArrayCellDelete(*numbers, 0, 1);
    ArrayCellDelete(*numbers, 3, 1);
    EXPECT_EQ(ArrayCellGetCount(*numbers), 2);

    OwnedValue texts = ArrayCell(ValueType::TextArray, 0);
    for (const char* text : {"a", "b", "c"})
        ASSERT_TRUE(ArrayCellAppendText(*texts, Text255(text)));
    // Counted after the appends, so the difference shows the deletion alone: one handle fewer,
    // with none lost or duplicated as "b" and "c" move down.
    const size_t handles = LiveHandleCount();
    ArrayCellDelete(*texts, 1, 1);
    EXPECT_EQ(TextAt(*texts, 1), "b");
    EXPECT_EQ(TextAt(*texts, 2), "c");
    EXPECT_EQ(LiveHandleCount(), handles - 1);

    OwnedValue flags = ArrayCell(ValueType::BooleanArray, 4);
    // Only element 3 is true. Deleting the first two moves it to 1 and the false element 4 to 2.
    SetBooleanElement(flags->array, 3, true);
    ArrayCellDelete(*flags, 1, 2);
    EXPECT_EQ(ArrayCellGetCount(*flags), 2);
    EXPECT_TRUE(GetBooleanElement(flags->array, 1));
    EXPECT_FALSE(GetBooleanElement(flags->array, 2));
}

TEST(ValueCells, BooleanArraysArriveWithTheirElements) {
    OwnedValue cell = ArrayCell(ValueType::BooleanArray, 5);
    SetBooleanElement(cell->array, 2, true);
    SetBooleanElement(cell->array, 5, true);
    const std::unique_ptr<ValueBase> value = ValueCellToValue(*cell);
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(value->GetKind(), ValueKind::BoolArray);
    // The cast is valid only because the kind was asserted just above.
    const auto& flags = static_cast<const BoolArray&>(*value);
    ASSERT_EQ(flags.GetCount(), 5);
    for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(flags.GetBoolean(i), i == 2 || i == 5) << i;
}

TEST(ValueCells, ScalarsAndTextsConvertBothWays) {
    const struct {
        OwnedValue cell;
        ValueKind kind;
        double number;
    } cases[] = {
        {OwnedValue::OfReal(2.5), ValueKind::Real, 2.5},
        {OwnedValue::OfLongint(-70000), ValueKind::Long, -70000},
        {OwnedValue::OfTime(3605), ValueKind::Time, 3605},
    };
    // Bound by reference so that the owned cells are not copied. The numbers are exact as doubles,
    // so plain equality works, and -70000 would not survive a pass through 16 bits.
    for (const auto& [cell, kind, number] : cases) {
        const std::unique_ptr<ValueBase> value = ValueCellToValue(*cell);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetKind(), kind);
        EXPECT_EQ(value->GetReal(), number);
        ValueCell back;
        ValueToValueCell(*value, back);
        EXPECT_EQ(GetValueCellQuantity(back), number);
    }
    // The temporary cell is gone after this statement, so the value must not depend on it.
    const std::unique_ptr<ValueBase> flag = ValueCellToValue(*OwnedValue::OfBoolean(true));
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->GetBoolean());
    ValueCell flagCell;
    ValueToValueCell(*flag, flagCell);
    EXPECT_EQ(flagCell.type, ValueType::Boolean);
    // Any nonzero byte counts as true.
    EXPECT_NE(flagCell.boolean, 0);

    OwnedValue text = OwnedValue::OfText("a longer text");
    const std::unique_ptr<ValueBase> value = ValueCellToValue(*text);
    ASSERT_NE(value, nullptr);
    ValueCell back;
    ValueToValueCell(*value, back);
    // The text returns as a FixedString cell.
    EXPECT_EQ(back.type, ValueType::FixedString);
    EXPECT_EQ(GetValueCellText(back), "a longer text");
}

// A value that no cell stands for leaves nothing of what the cell held.
TEST(ValueCells, AValueWithoutACellTypeMakesTheCellUndefined) {
    ValueCell cell;
    // Fills every byte with a nonzero pattern, so an undefined result can only come from the
    // conversion.
    std::memset(static_cast<void*>(&cell), 0x5A, sizeof cell);
    ValueToValueCell(NullValue(), cell);
    EXPECT_TRUE(cell.IsUndefined());
    // Filled again because the first conversion already left the cell undefined, and the second
    // check would otherwise pass without any work done.
    std::memset(static_cast<void*>(&cell), 0x5A, sizeof cell);
    ValueToValueCell(LongArray(3), cell);
    EXPECT_TRUE(cell.IsUndefined());
}

}  // namespace
}  // namespace kz
