/*
 * Writes values into a growing buffer, reads them back and checks the bytes, the position and the
 * result codes on the way. A value in the stream starts with one byte for its type, and the
 * numbers after it, reals excepted, follow the swap flag. A buffer begins with InitGrowBuffer and
 * ends with FreeGrowBuffer, or with TrimGrowBuffer when its handle passes to someone else. A
 * reader is attached to a handle that it does not own, so that handle has to outlive it. The round
 * trip and the test of damaged data share the values from Samples.
 */
#include <gtest/gtest.h>

#include "language/streams/grow_buffer.h"
#include "language/streams/value_stream.h"
#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using test::Show;

// Builds an array with the elements in the given order, at indices from 1. The length is the width
// of fixed strings and stays 0 for the other types.
OwnedValue ArrayOf(ValueType type, std::vector<OwnedValue> elements, int length = 0) {
    OwnedValue array;
    EXPECT_EQ(CreateArrayValue(*array, type, static_cast<int32_t>(elements.size()),
                               ErrorReport::Quiet, length),
              kNoError);
    int32_t index = 0;
    for (const OwnedValue& element : elements) {
        EXPECT_EQ(SetArrayElement(AsArray(*array), ++index, *element), ElementResult::Done);
    }
    return array;
}

std::vector<OwnedValue> Values(auto make, std::initializer_list<int> numbers) {
    std::vector<OwnedValue> values;
    for (const int number : numbers) values.push_back(make(number));
    return values;
}

// Without an element the pointer goes to the variable itself, otherwise to that element of an
// array.
OwnedValue VariablePointer(const char* name, int32_t element = kNoElement) {
    return OwnedValue::OfPointer(PointerRecord::To(VariableRef{.name = name, .element = element}));
}

// One of every kind of value that the stream carries.
std::vector<OwnedValue> Samples() {
    std::vector<OwnedValue> samples;
    samples.push_back(OwnedValue::OfReal(-1234.5e-7));
    samples.push_back(OwnedValue::OfText("Crème brûlée"));
    samples.push_back(OwnedValue::OfText(""));
    samples.push_back(OwnedValue::OfDate({29, 2, 2024}));
    samples.push_back(OwnedValue::OfBoolean(true));
    samples.push_back(OwnedValue::OfLongint(-70000));
    // Thirty hours, which is more than a day: a time must not wrap at midnight.
    samples.push_back(OwnedValue::OfTime(30 * 3600 + 5));
    samples.push_back(OwnedValue::OfFixedString("short", 12));
    samples.push_back(OwnedValue::OfBlob(NewHandleFrom(AsBytes("\x01\x02\x03"))));
    // A blob without a handle is a value of its own kind of empty and has to survive the trip.
    samples.push_back(OwnedValue::OfBlob(nullptr));
    samples.push_back(VariablePointer("total", 3));
    samples.push_back(OwnedValue::OfPointer(PointerRecord::To(FieldToken::Of(2, 5))));
    samples.push_back(OwnedValue());
    OwnedValue eight;
    SetValueCellEmpty(*eight, ValueType::EightByte);
    // Needs more than 32 bits, so a value cut to its lower half would show up as different.
    eight->eightByte = EightByteData::Of(-(int64_t{1} << 40) - 7);
    samples.push_back(std::move(eight));

    const auto text = [](int n) { return OwnedValue::OfText(std::string(n, 'x')); };
    const auto flag = [](int n) { return OwnedValue::OfBoolean(n % 3 == 0); };
    const auto real = [](int n) { return OwnedValue::OfReal(n / 4.0); };
    // An empty text sits between two others, and 300 characters are more than a length of one byte
    // could tell.
    samples.push_back(ArrayOf(ValueType::Text, Values(text, {1, 0, 300})));
    samples.push_back(ArrayOf(ValueType::Boolean, Values(flag, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})));
    samples.push_back(ArrayOf(ValueType::Real, Values(real, {1, -2, 3})));
    // The strings are 4 wide, so the second one, made of nine characters, is cut to four when it
    // is stored.
    samples.push_back(ArrayOf(ValueType::FixedString, Values(text, {2, 9}), 4));
    samples.push_back(ArrayOf(ValueType::Date, std::vector<OwnedValue>()));
    std::vector<OwnedValue> pointers;
    pointers.push_back(VariablePointer("a"));
    pointers.push_back(VariablePointer("b", 1));
    samples.push_back(ArrayOf(ValueType::Pointer, std::move(pointers)));

    // Row 2 stays as it was created, next to two filled rows. Arrays come last among the samples,
    // and the test that cuts the stream short relies on that.
    OwnedValue rows;
    EXPECT_EQ(CreateArrayValue(*rows, ValueType::ArrayOfArrays, 3), kNoError);
    for (int row : {1, 3}) {
        // Release gives up ownership, and the assignment below passes the elements to the outer
        // array. Without it, both would free the same memory.
        const ValueCell elements =
            ArrayOf(ValueType::Longint, Values(OwnedValue::OfLongint, {row, -row})).Release();
        *FindArrayRow(AsArray(*rows), row) = AsArray(elements);
    }
    samples.push_back(std::move(rows));
    return samples;
}

struct StreamTest : test::LanguageTest {
    GrowBuffer buffer;
    // Runs also when an ASSERT leaves a test early. Some tests have freed the buffer by then, so
    // freeing it twice must do no harm.
    ~StreamTest() override { FreeGrowBuffer(buffer); }
};

TEST_F(StreamTest, EveryValueComesBackInEitherByteOrder) {
    for (const bool swap : {false, true}) {
        const std::vector<OwnedValue> samples = Samples();
        ASSERT_EQ(InitGrowBuffer(buffer, swap), kNoError);
        for (const OwnedValue& sample : samples) {
            ASSERT_EQ(WriteValueToGrowBuffer(buffer, *sample), kNoError);
        }
        GrowBuffer reader;
        AttachGrowBufferForReading(reader, swap, buffer.handle);
        // The handle grows in steps and can be larger than what was written. Without this line the
        // reader would take the unused rest for data.
        reader.length = buffer.length;
        for (const OwnedValue& sample : samples) {
            OwnedValue copy;
            ASSERT_EQ(ReadValueFromGrowBuffer(reader, *copy), kNoError) << Show(*sample);
            EXPECT_EQ(copy->type, sample->type);
            EXPECT_EQ(Show(*copy), Show(*sample)) << swap;
        }
        // Each read has to consume exactly what its write produced. One byte too many or too few
        // would shift the values after it, and the position would miss the end.
        EXPECT_EQ(reader.position, buffer.length);
        OwnedValue past;
        EXPECT_EQ(ReadValueFromGrowBuffer(reader, *past), kEndOfFile);
        FreeGrowBuffer(buffer);
    }
}

TEST_F(StreamTest, NumbersFollowTheSwapFlagAndRealsAreAlwaysBigEndian) {
    const auto bytesOf = [&](const ValueCell& value, bool swap) {
        // The helper is called several times on the same buffer, so it drops the bytes of the call
        // before.
        FreeGrowBuffer(buffer);
        EXPECT_EQ(InitGrowBuffer(buffer, swap), kNoError);
        EXPECT_EQ(WriteValueToGrowBuffer(buffer, value), kNoError);
        const std::span<const uint8_t> bytes = GrowBufferBytes(buffer);
        return std::vector<int>(bytes.begin(), bytes.end());
    };
    // The first byte is the type and is followed by the number, low byte first without the flag
    // and high byte first with it. The two-byte length of a text obeys the flag in the same way;
    // its characters do not move.
    EXPECT_EQ(bytesOf(*OwnedValue::OfLongint(0x01020304), false),
              (std::vector<int>{9, 4, 3, 2, 1}));
    EXPECT_EQ(bytesOf(*OwnedValue::OfLongint(0x01020304), true), (std::vector<int>{9, 1, 2, 3, 4}));
    EXPECT_EQ(bytesOf(*OwnedValue::OfText("ab"), true), (std::vector<int>{2, 0, 2, 'a', 'b'}));
    // The type and then ten bytes, high byte first, which must be the same with and without the
    // flag.
    const std::vector<int> one = {1, 0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytesOf(*OwnedValue::OfReal(1), false), one);
    EXPECT_EQ(bytesOf(*OwnedValue::OfReal(1), true), one);
}

TEST_F(StreamTest, ShortOrDamagedDataGivesUndefinedAndKeepsThePlace) {
    const std::vector<OwnedValue> samples = Samples();
    ASSERT_EQ(InitGrowBuffer(buffer, false), kNoError);
    for (const OwnedValue& sample : samples) {
        ASSERT_EQ(WriteValueToGrowBuffer(buffer, *sample), kNoError);
    }
    // Taken while the samples and the buffer exist. They still exist at the second count, so a
    // difference could come only from a failed read that left parts of an array behind.
    const size_t handles = LiveHandleCount();
    const int32_t length = buffer.length;
    // Cuts through the last values, which are arrays.
    for (int32_t cut = length - 200; cut < length; ++cut) {
        GrowBuffer reader;
        AttachGrowBufferForReading(reader, false, buffer.handle);
        reader.length = cut;
        OwnedValue value;
        ResultCode error = kNoError;
        while (error == kNoError) error = ReadValueFromGrowBuffer(reader, *value);
        // Either code is right, depending on the place of the cut: data that simply stops is an
        // end of file, while a count that promises more than the remaining bytes can hold is a bad
        // parameter.
        EXPECT_TRUE(error == kEndOfFile || error == kBadParameter) << cut;
        // Earlier turns of the loop stored good values here. A failed read must not leave the last
        // of them in place, nor a half-read one.
        EXPECT_TRUE(value->IsUndefined());
        EXPECT_LE(reader.position, cut) << cut;
    }
    EXPECT_EQ(LiveHandleCount(), handles);

    // Each row starts with a type byte. The reader does not swap, so numbers have their low byte
    // first: the 0, 1 in the row about long strings is 256.
    const struct {
        std::vector<uint8_t> bytes;
        ResultCode expected;
    } damaged[] = {
        {{3}, kBadParameter},                                    // No such type.
        {{18, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}, kBadParameter},     // More texts than bytes.
        {{16, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}, kBadParameter},  // A negative count.
        {{2, 0xFF, 0xFF}, kBadParameter},                        // A negative length.
        {{21, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, kBadParameter},     // Strings of 256 characters.
        {{13, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0, 0}, kBadParameter},  // A row that has rows.
        {{13, 0, 0, 0, 0, 0, 0, 2, 0, 0}, kBadParameter},               // A row that is no array.
        {{23, 9, 0}, kBadParameter},                                    // No such kind of pointer.
        {{23, 1, 1, 0}, kEndOfFile},
    };
    for (const auto& [bytes, expected] : damaged) {
        const Handle handle = NewHandleFrom(bytes);
        // The attached reader does not free the handle, so the test does, once per row.
        const ScopeExit freeHandle([&] { toolbox::DisposeHandle(handle); });
        GrowBuffer reader;
        AttachGrowBufferForReading(reader, false, handle);
        OwnedValue value;
        EXPECT_EQ(ReadValueFromGrowBuffer(reader, *value), expected) << int{bytes[0]};
        // The type byte has been read by the time the fault is found, so the read has to step back
        // to where the value began.
        EXPECT_EQ(reader.position, 0);
    }
}

TEST_F(StreamTest, AFailedWriteLeavesTheBufferAsItWas) {
    ASSERT_EQ(InitGrowBuffer(buffer, false), kNoError);
    ASSERT_EQ(WriteValueToGrowBuffer(buffer, *OwnedValue::OfLongint(1)), kNoError);
    const OwnedValue large = ArrayOf(
        ValueType::Text,
        Values([](int n) { return OwnedValue::OfText(std::string(n, 'y')); }, {3000, 3000}));
    // Set after the array was built, so that the failure hits the growth of the buffer and not the
    // making of the test data.
    FailNthAllocation(1, 100);
    EXPECT_EQ(WriteValueToGrowBuffer(buffer, *large), kMemoryFull);
    FailNthAllocation(0, 0);
    // One type byte and four for the number 1: nothing of the failed array counts as written.
    EXPECT_EQ(buffer.length, 5);
    ASSERT_EQ(WriteValueToGrowBuffer(buffer, *large), kNoError);
    // The two texts need over 6000 bytes, which fit in two steps. The failed attempt must not have
    // used up a step of its own.
    EXPECT_EQ(buffer.capacity, 2 * kGrowBufferStep);
}

TEST(GrowBuffers, GrowInStepsAndHandOverTheirBytes) {
    GrowBuffer buffer;
    ASSERT_EQ(InitGrowBuffer(buffer, true), kNoError);
    EXPECT_EQ(buffer.capacity, kGrowBufferStep);
    const std::string block(5000, 'z');
    // With the four bytes of the number that follows, the contents come to 5004 bytes, more than
    // one step holds.
    ASSERT_EQ(AppendToGrowBuffer(buffer, block.data(), 5000), kNoError);
    ASSERT_EQ(AppendLongToGrowBuffer(buffer, 0x0A0B0C0D), kNoError);
    EXPECT_EQ(buffer.capacity, 2 * kGrowBufferStep);
    EXPECT_EQ(GetGrowBufferLength(buffer), 5004);
    EXPECT_EQ(LockGrowBuffer(buffer)[5000], 0x0A);

    // Cuts the handle down to the bytes in use and gives it away. The buffer is left without a
    // handle, so this test has nothing more to free in it.
    const Handle handle = TrimGrowBuffer(buffer);
    EXPECT_EQ(toolbox::GetHandleSize(handle), 5004);
    EXPECT_EQ(buffer.handle, nullptr);

    GrowBuffer reader;
    // Starts behind the 5000 letters, where the number lies. No length is set here, because the
    // trimmed handle is exactly as long as its data.
    AttachGrowBufferForReading(reader, true, handle, 5000);
    int32_t number = 0;
    ASSERT_EQ(ReadLongFromGrowBuffer(reader, number), kNoError);
    EXPECT_EQ(number, 0x0A0B0C0D);
    EXPECT_EQ(ReadLongFromGrowBuffer(reader, number), kEndOfFile);
    EXPECT_EQ(GetGrowBufferPosition(reader), 5004);
    // An attached handle stays its owner's.
    FreeGrowBuffer(reader);
    EXPECT_EQ(toolbox::GetHandleSize(handle), 5004);
    toolbox::DisposeHandle(handle);
}

}  // namespace
}  // namespace kz
