/*
 * Checks how the value boxes convert, compare, format and travel through streams. A value written
 * with kTaggedValue is preceded by its kind, from which ReadValue decides what to create, so mixed
 * values can follow one another in a single stream. SetByteOrders names the source order first and
 * the target order second, which is why writing and reading pass them in opposite places.
 */
#include "foundation/classlib/values/scalar_values.h"

#include <gtest/gtest.h>

#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/wide_int_value.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

TEST(ScalarValues, ConvertAsTheirKindsHoldNumbers) {
    RealValueBox real(-2.75);
    ShortValueBox shortValue;
    real.ConvertTo(shortValue);
    // Converting a real drops the fraction towards zero, so -2.75 gives -2 and not -3.
    EXPECT_EQ(shortValue.GetShort(), -2);
    LongValueBox longValue(70000);
    longValue.ConvertTo(shortValue);
    // Only the low 16 bits survive, so 70000 becomes 4464.
    EXPECT_EQ(shortValue.GetLong(), 70000 - 65536);
    BooleanValueBox boolean;
    // Any part other than zero makes it true; truncating 0.5 to an integer first would have given
    // false.
    boolean.SetReal(0.5);
    EXPECT_TRUE(boolean.GetBoolean());
    TimeValueBox time;
    time.SetBoolean(1);  // a time is no boolean
    EXPECT_EQ(time.GetTime(), 0);
    EXPECT_FALSE(TimeValueBox(5).GetBoolean());

    // Copying does not pass the null flag on.
    LongValueBox source(5);
    source.SetNull(true);
    LongValueBox destination;
    source.CopyTo(destination);
    EXPECT_EQ(destination.GetLong(), 5);
    EXPECT_FALSE(destination.IsNull());
    // Unlike CopyTo, AssignFromValue does take the null flag along.
    destination.AssignFromValue(source);
    EXPECT_TRUE(destination.IsNull());

    EXPECT_EQ(RealValueBox(2.5).Compare(LongValueBox(2)), 1);
    EXPECT_EQ(ShortValueBox(-1).Compare(LongValueBox(-1)), 0);
    // Dates are given as day, month, year, and the year decides first: February 2020 comes before
    // January 2021 despite its higher month.
    EXPECT_EQ(DateValueBox({1, 2, 2020}).Compare(DateValueBox({31, 1, 2021})), -1);
    EXPECT_EQ(NullValue().Compare(LongValueBox(0)), kIncomparable);

    WinText31 text;
    RealValueBox(0.5).FormatTo(text);
    EXPECT_EQ(text.ToBytes(TextEncoding::Windows), "0.5");
    LongValueBox parsed;
    parsed.AssignFromString(WinText8("-42"));
    EXPECT_EQ(parsed.GetLong(), -42);
}

TEST(ScalarValues, AWideIntegerComparesWithThem) {
    WideIntValueBox wide;
    wide.SetLong(3);
    // RealValueBox(2.5) against a long 2 gave 1 above, so here the wide integer's own rule
    // decides.
    EXPECT_EQ(wide.Compare(RealValueBox(3.9)), 0);  // the real is truncated first
    EXPECT_EQ(wide.Compare(LongValueBox(4)), -1);
    LongValueBox into;
    wide.ConvertTo(into);
    EXPECT_EQ(into.GetLong(), 3);
}

// Every kind that a value stream holds, in either byte order, and cut short.
TEST(ValueStreams, ReadBackEqualInEitherOrderAndFailWhenCut) {
    for (const StreamOrder order :
         {StreamOrder::Little, StreamOrder::Big, StreamOrder::BigExtended}) {
        std::vector<std::unique_ptr<ValueBase>> values;
        values.push_back(std::make_unique<BooleanValueBox>(1));
        values.push_back(std::make_unique<ShortValueBox>(-2));
        // Four different bytes, so any wrong order changes the number.
        values.push_back(std::make_unique<LongValueBox>(0x12345678));
        values.push_back(std::make_unique<RealValueBox>(-1.0 / 3));
        values.push_back(std::make_unique<TimeValueBox>(86399));
        values.push_back(std::make_unique<DateValueBox>(Date{28, 12, 2026}));
        values.push_back(std::make_unique<WinText31>("caf\xE9"));
        values.push_back(std::make_unique<NullValue>());

        Handle handle = nullptr;
        HandleStream writer(handle);
        writer.SetByteOrders(StreamOrder::Native, order);
        ASSERT_EQ(writer.OpenWrite(), 0);
        for (const auto& value : values)
            EXPECT_EQ(writer.WriteObject(*value, kTaggedValue), kNoError);
        ASSERT_EQ(writer.CloseWrite(Truncate::Yes), 0);
        const int32_t size = toolbox::GetHandleSize(handle);

        // The full length has to come first, because shrinking the handle discards its last byte
        // for good.
        for (const int32_t length : {size, size - 1}) {
            ASSERT_TRUE(toolbox::SetHandleSize(handle, length) == kNoError);
            HandleStream reader(handle);
            reader.SetByteOrders(order, StreamOrder::Native);
            ASSERT_EQ(reader.OpenRead(), 0);
            size_t read = 0;
            for (; read < values.size(); ++read) {
                const auto value = reader.ReadValue();
                if (value == nullptr) break;
                EXPECT_EQ(value->GetKind(), values[read]->GetKind());
                // A null answers kIncomparable rather than 0 when compared with a number, so for
                // null values the kind alone is checked.
                if (value->GetKind() != ValueKind::Null) {
                    EXPECT_EQ(value->Compare(*values[read]), 0) << int(value->GetKind());
                }
            }
            // The missing byte belongs to the last value, the null, so the seven before it still
            // read correctly and the end of the stream is reported on closing.
            EXPECT_EQ(read, length == size ? values.size() : values.size() - 1);
            EXPECT_EQ(reader.CloseRead(), length == size ? kNoError : kEndOfStream);
        }
        toolbox::DisposeHandle(handle);
    }
}

TEST(ValueStreams, AShortIsItsKindWordAndItsBytes) {
    Handle handle = nullptr;
    HandleStream stream(handle);
    stream.SetByteOrders(StreamOrder::Native, StreamOrder::Big);
    ASSERT_EQ(stream.OpenWrite(), 0);
    EXPECT_EQ(ShortValueBox(-2).WriteTo(stream, kTaggedValue), kNoError);
    EXPECT_EQ(stream.CloseWrite(Truncate::Yes), kNoError);
    // Four bytes of kind, here 2, then the two bytes of -2, 0xFFFE, with the high byte first.
    EXPECT_EQ(std::vector<uint8_t>(*handle, *handle + toolbox::GetHandleSize(handle)),
              (std::vector<uint8_t>{0, 0, 0, 2, 0xFF, 0xFE}));
    toolbox::DisposeHandle(handle);
}

}  // namespace
}  // namespace kz
