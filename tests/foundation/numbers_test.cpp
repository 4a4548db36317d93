/*
 * Checks how reals are converted between doubles and their ten-byte stored form, singly, in array
 * rows and in query lines, and how rounding and the minimum and maximum treat special values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "db/files/structure.h"
#include "foundation/arrays/typed_arrays.h"
#include "foundation/numbers/numerics.h"
#include "foundation/numbers/stored_real.h"
#include "language/values/arrays.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

TEST(StoredReals, HaveTheExtendedBigEndianForm) {
    // For -3.0 the sign bit and the exponent 16383 + 1 give C000, and 1.5 with its leading one
    // written out gives C0. The smallest double is an ordinary number here, with exponent 16383 -
    // 1074 = 0x3BCD.
    const struct {
        double value;
        ByteVector stored;
    } cases[] = {
        {1.0, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {-3.0, {0xC0, 0x00, 0xC0, 0, 0, 0, 0, 0, 0, 0}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0x1p-1074, {0x3B, 0xCD, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {INFINITY, {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [value, stored] : cases) {
        ByteWriter writer;
        WriteStoredReal(writer, value);
        EXPECT_EQ(writer.Take(), stored) << value;
        EXPECT_EQ(ExtendedBEToDouble(stored.data()), value);
    }
}

TEST(StoredReals, RowsGoOutAndComeBackChanged) {
    OwnedValue table;
    ASSERT_EQ(CreateArrayValue(*table, ValueType::ArrayOfArrays, 1), kNoError);
    const auto row = [&](int index) -> ArrayValue& {
        return *FindArrayRow(AsArray(*table), index);
    };
    for (const int i : {0, 1}) ASSERT_EQ(InitArray(row(i), ValueType::RealArray, 2), kNoError);
    // Slot 0 exists besides the counted elements, so index 2 is the last of two.
    BlockAs<double>(row(1).data.elements)[2] = 2.5;
    const size_t handlesBefore = LiveHandleCount();

    Handle stored = table->array.elements;
    ASSERT_EQ(ConvertRealRowsToStored(stored), kNoError);
    const Handle elements = BlockAs<ArrayValue>(stored)[1].data.elements;
    EXPECT_EQ(ExtendedBEToDouble(*elements + 20), 2.5);
    // Stored elements take ten bytes: element 2 sits at byte 20, and 40 bytes make slots 0 to 3.
    // The count of 3 after the way back follows from this size.
    ASSERT_EQ(toolbox::SetHandleSize(elements, 40), kNoError);
    DoubleToExtendedBE(-7, *elements + 30);

    ASSERT_EQ(ConvertStoredRealRows(stored, table->array.elements), kNoError);
    toolbox::DisposeHandle(stored);
    EXPECT_EQ(int{row(1).data.count}, 3);
    EXPECT_EQ(BlockAs<double>(row(1).data.elements)[3], -7);
    EXPECT_EQ(LiveHandleCount(), handlesBefore);
}

TEST(StoredReals, QueryLinesConvertBothWays) {
    TableDirectory.clear();
    TableFields(AppendTable("Orders")).Append({.name = "Total", .type = FieldType::Real});
    ByteWriter file;
    // Orders has a field 1 but no field 9, so only the first line can be converted; the second
    // keeps its stored form, at 96 + 8 = 104.
    for (const int16_t field : {1, 9}) {
        file.I16(field);
        file.Bytes(ByteVector{0, 0, 0, 0, static_cast<uint8_t>(FieldType::Real), 0});
        WriteStoredReal(file, 1.5);
        file.AlignTo(96);
    }
    const OwnedHandle lines(NewHandleFrom(file.View()));
    SwapFieldValueTable(lines.get(), 3, 1, SwapDirection::ToMemory);
    EXPECT_EQ(BlockAs<double>(lines.get())[1], 1.5);
    EXPECT_EQ(ExtendedBEToDouble(*lines.get() + 104), 1.5);
    SwapFieldValueTable(lines.get(), 2, 1, SwapDirection::ToFile);
    EXPECT_EQ(AsText(HandleBytes(lines.get())), AsText(file.View()));
}

TEST(Numerics, RoundsInTheCurrentDirectionAndSkipsMissingOperands) {
    // A tie goes to the even neighbour by default.
    EXPECT_EQ(RoundDoubleToLong(2.5), 2);
    EXPECT_EQ(RoundDoubleToLong(NAN), 0);
    SetRoundingDirection(RoundingDirection::Downward);
    EXPECT_EQ(RoundDoubleToLong(-2.5), -3);
    EXPECT_EQ(RealMax(NAN, 3), 3);
    // Infinity counts as missing too, just like NAN.
    EXPECT_EQ(RealMax(3, INFINITY), 3);
    EXPECT_EQ(RealMin(3, 2), 2);
}

}  // namespace
}  // namespace kz
