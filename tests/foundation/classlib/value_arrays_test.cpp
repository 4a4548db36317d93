/*
 * Tests typed arrays stored in handles: indexing, linked columns, sorting, searching, streaming
 * and conversion between kinds. Elements count from 1, and kCurrentElement addresses whichever
 * element the array has marked as current. The arrays share the HandleArray interface, so the
 * tests read integers, flags, times and reals through the same getters. A stored array is a count
 * followed by its elements, with the kind in front when it is written tagged.
 */
#include "foundation/classlib/arrays/value_arrays.h"

#include <gtest/gtest.h>

#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/scalar_values.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

std::vector<int32_t> Elements(const HandleArray& array) {
    std::vector<int32_t> elements;
    for (int32_t index = 1; index <= array.GetCount(); ++index) {
        elements.push_back(array.GetLong(index));
    }
    return elements;
}

TEST(ValueArrays, IndexesOutsideTheElementsReadZeroAndStoreNothing) {
    LongArray array(3);
    // Stores at 0 and at 4 lie outside the three elements and are dropped without an error.
    array.SetLong(7, 0);
    array.SetLong(7, 4);
    array.SetLong(7, kCurrentElement);  // no current element yet
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{0, 0, 0}));
    array.SetCurrent(2);
    array.SetLong(5, kCurrentElement);
    EXPECT_EQ(array.GetLong(kCurrentElement), 5);
    EXPECT_EQ(array.GetLong(9), 0);
    EXPECT_EQ(array.GetReal(-5), 0);

    // Element 2, the one holding 5, is current. Removing the element before it moves the mark to
    // 1, and a gap of two zeros in front moves it to 3, so it stays with the 5.
    array.RemoveElements(1, 1);
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{5, 0}));
    EXPECT_EQ(array.GetCurrent(), 1);
    EXPECT_TRUE(array.InsertGap(1, 2));
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{0, 0, 5, 0}));
    EXPECT_EQ(array.GetCurrent(), 3);
}

TEST(ValueArrays, SortTheirLinkedColumnsTogether) {
    RealArray keys;
    LongArray values;
    BoolArray flags;
    // From here keys leads: growing, sorting or removing there acts on the linked arrays too.
    values.LinkTo(&keys);
    flags.LinkTo(&keys);
    for (const double key : {3.5, -1.0, 2.0, 3.5, 0.0}) {
        // Grow gives the linked arrays a new element as well. Without it the two stores below
        // would fall outside their elements and be dropped.
        keys.AppendReal(key, LinkedArrays::Grow);
        values.SetLong(static_cast<int32_t>(10 * key), keys.GetCount());
        flags.SetBoolean(key > 1, keys.GetCount());
    }
    keys.SetCurrent(3);  // 2.0
    keys.Sort(SortOrder::Descending);
    // The keys end as 3.5, 3.5, 2.0, 0.0, -1.0. Every value is ten times its key, which shows that
    // the rows stayed together.
    EXPECT_EQ(Elements(values), (std::vector<int32_t>{35, 35, 20, 0, -10}));
    EXPECT_EQ(keys.GetReal(kCurrentElement), 2.0);
    // Bits are not rearranged with the others.
    EXPECT_EQ(Elements(flags), (std::vector<int32_t>{1, 0, 1, 1, 0}));

    ShortArray sorted;
    sorted.SetSorted(true);
    // A sorted array puts an appended value in its place rather than at the end: 5, -2, 9, 0 are
    // stored as -2, 0, 5, 9.
    for (const int16_t value : {5, -2, 9, 0}) sorted.AppendShort(value);
    EXPECT_EQ(Elements(sorted), (std::vector<int32_t>{-2, 0, 5, 9}));
    EXPECT_EQ(sorted.GetMaximum(), 9);
    // With no elements, the maximum is the lowest value the kind can hold.
    EXPECT_EQ(ShortArray().GetMaximum(), INT16_MIN);

    // Once unlinked, the values no longer follow the keys, so they keep their five elements when
    // the keys are emptied.
    values.LinkTo(nullptr);
    keys.RemoveElements(1, 5);
    EXPECT_EQ(values.GetCount(), 5);
}

TEST(ValueArrays, SearchByMode) {
    LongArray array;
    for (const int32_t value : {4, 8, 15, 16, 23}) array.AppendLong(value);
    // The start is itself examined and the answer is a position. Searching backward from 5 for
    // less than 15 passes 23, 16 and 15 and stops at 8, position 2. A start beyond the last
    // element finds nothing.
    const struct {
        int32_t value, start;
        SearchDirection direction;
        SearchMode mode;
        int32_t expected;
    } cases[] = {
        {15, 1, SearchDirection::Forward, SearchMode::Equal, 3},
        {15, 4, SearchDirection::Forward, SearchMode::Equal, kElementNotFound},
        {15, 5, SearchDirection::Backward, SearchMode::Less, 2},
        {15, 1, SearchDirection::Forward, SearchMode::GreaterOrEqual, 3},
        {15, 1, SearchDirection::Forward, SearchMode::Greater, 4},
        {15, 9, SearchDirection::Forward, SearchMode::Equal, kElementNotFound},
    };
    for (const auto& [value, start, direction, mode, expected] : cases) {
        EXPECT_EQ(array.Find(value, start, direction, mode), expected) << value << "@" << start;
    }
    // The text is converted to the element kind first, so "16" matches the number 16 at position
    // 4.
    EXPECT_EQ(array.FindValue(WinText8("16")), 4);

    BoolArray bits(20);
    bits.SetBoolean(1, 13);
    EXPECT_EQ(bits.Find(1), 13);
    EXPECT_EQ(bits.Find(1, 20, SearchDirection::Backward), 13);
    // Removes three flags from position 2 on, so the one set at 13 moves to 10.
    bits.RemoveElements(2, 3);
    EXPECT_EQ(bits.Find(1), 10);
}

// Every kind of array written tagged in either byte order, then read back whole and cut short.
TEST(ValueArrays, ReadBackEqualInEitherOrderAndFailWhenCut) {
    for (const StreamOrder order :
         {StreamOrder::Little, StreamOrder::Big, StreamOrder::BigExtended}) {
        BoolArray bits(11);
        bits.SetBoolean(1, 1), bits.SetBoolean(1, 11);
        ShortArray shorts;
        shorts.AppendShort(-300), shorts.AppendShort(7);
        TimeArray times;
        times.AppendTime(86399);
        RealArray reals;
        reals.AppendReal(1.0), reals.AppendReal(-0.1);
        DateArray dates;
        dates.AppendDate({28, 12, 2026});
        HandleArray* const arrays[] = {&bits, &shorts, &times, &reals, &dates};

        Handle handle = nullptr;
        HandleStream writer(handle);
        // The writer converts from native to the stored order and the reader does the reverse, so
        // the values must match whatever the order.
        writer.SetByteOrders(StreamOrder::Native, order);
        ASSERT_EQ(writer.OpenWrite(), 0);
        for (HandleArray* array : arrays)
            EXPECT_EQ(writer.WriteObject(*array, kTaggedValue), kNoError);
        ASSERT_EQ(writer.CloseWrite(Truncate::Yes), 0);
        const int32_t size = toolbox::GetHandleSize(handle);

        // The second pass lacks one byte, which belongs to the dates, written last. The first four
        // arrays still read whole, and the dates end the loop with a failure that CloseRead
        // repeats.
        for (const int32_t length : {size, size - 1}) {
            ASSERT_EQ(toolbox::SetHandleSize(handle, length), kNoError);
            HandleStream reader(handle);
            reader.SetByteOrders(order, StreamOrder::Native);
            ASSERT_EQ(reader.OpenRead(), 0);
            for (HandleArray* array : arrays) {
                // The tag has to be taken off first, because ReadFrom with mode 0 expects the
                // stream to be at the array's own data.
                const int32_t kind = reader.ReadLong();
                EXPECT_EQ(kind, int32_t(array->GetKind()));
                // Cloning gives an array of the right kind without a switch over kinds. Emptying
                // it makes sure that what is compared came from the stream.
                auto copy = array->Clone();
                auto& read = static_cast<HandleArray&>(*copy);
                read.SetCount(0);
                const ResultCode status = read.ReadFrom(reader, 0);
                if (status != 0) break;
                ASSERT_EQ(read.GetCount(), array->GetCount());
                for (int32_t index = 1; index <= read.GetCount(); ++index) {
                    // A date has no numeric value and reads as 0, so comparing through GetReal
                    // would pass for any date.
                    if (array->GetKind() == ValueKind::DateArray) {
                        EXPECT_EQ(read.GetDate(index), array->GetDate(index));
                    } else {
                        // Compared exactly, even for -0.1: the ten-byte format has more mantissa
                        // bits than a double, so nothing is lost on the way.
                        EXPECT_EQ(read.GetReal(index), array->GetReal(index)) << index;
                    }
                }
            }
            EXPECT_EQ(reader.CloseRead(), length == size ? kNoError : kEndOfStream);
        }
        toolbox::DisposeHandle(handle);
    }
}

TEST(ValueArrays, ACountThatTheStreamCannotBackLeavesTheArray) {
    // As a little-endian long the count is 0x7FFFFFFF, with two bytes behind it. The read must
    // fail before it resizes or overwrites the array, so 9 and 0 remain.
    const uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
    LongArray array(2);
    array.SetLong(9, 1);
    BufferStream stream(bytes, sizeof bytes);
    ASSERT_EQ(stream.OpenRead(), 0);
    EXPECT_EQ(array.ReadFrom(stream, 0), kEndOfStream);
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{9, 0}));
}

TEST(ValueArrays, ElementsConvertAsTheirKinds) {
    TimeArray times(1);
    times.SetBoolean(1, 1);  // unlike a single time, an element takes it
    EXPECT_TRUE(times.GetBoolean(1));
    DateArray dates(1);
    dates.SetDate({1, 2, 2003}, 1);
    EXPECT_EQ(dates.GetLong(1), 0);
    ShortArray shorts(1);
    // The fraction is cut off first, then the low 16 bits are kept: -70000.9 becomes -70000, which
    // is stored as -4464.
    shorts.SetReal(-70000.9, 1);
    EXPECT_EQ(shorts.GetLong(1), static_cast<int16_t>(-70000));
    WinText31 text;
    RealArray reals(1);
    reals.SetReal(0.25, 1);
    reals.FormatTo(text, nullptr, 1);
    EXPECT_EQ(text.ToBytes(TextEncoding::Windows), "0.25");
    LongArray longs(1);
    longs.AssignFromString(WinText8("-12"), 1);
    EXPECT_EQ(longs.GetLong(1), -12);
    EXPECT_EQ(longs.Compare(LongValueBox(-12), LetterCase::Ignore, 1), 0);

    // The clone has its own elements, so the store below does not change its -12.
    const auto clone = longs.Clone();
    longs.SetLong(1, 1);
    EXPECT_EQ(clone->GetLong(1), -12);
    LongArray copied;
    EXPECT_TRUE(copied.CopyFrom(longs));
    EXPECT_EQ(copied.GetLong(1), 1);
    // A copy between different kinds is refused, not converted element by element.
    EXPECT_FALSE(copied.CopyFrom(reals));
}

}  // namespace
}  // namespace kz
