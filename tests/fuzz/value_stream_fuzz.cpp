#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "language/streams/value_stream.h"
#include "language/values/arrays.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

ByteVector Encoded(const std::vector<OwnedValue>& values, bool swap) {
    GrowBuffer buffer;
    EXPECT_EQ(InitGrowBuffer(buffer, swap), kNoError);
    for (const OwnedValue& value : values) EXPECT_EQ(WriteValueToGrowBuffer(buffer, *value), 0);
    const std::span<const uint8_t> bytes = GrowBufferBytes(buffer);
    ByteVector encoded(bytes.begin(), bytes.end());
    FreeGrowBuffer(buffer);
    return encoded;
}

std::vector<OwnedValue> SeedValues() {
    std::vector<OwnedValue> values;
    values.push_back(OwnedValue::OfReal(2.5));
    values.push_back(OwnedValue::OfText("seed"));
    values.push_back(OwnedValue::OfDate({1, 2, 2003}));
    values.push_back(OwnedValue::OfFixedString("abc", 8));
    values.push_back(OwnedValue::OfBlob(NewHandleFrom(AsBytes("blob"))));
    OwnedValue texts;
    EXPECT_EQ(CreateArrayValue(*texts, ValueType::Text, 2), kNoError);
    (void)SetArrayElement(AsArray(*texts), 1, *OwnedValue::OfText("one"));
    values.push_back(std::move(texts));
    OwnedValue flags;
    EXPECT_EQ(CreateArrayValue(*flags, ValueType::Boolean, 9), kNoError);
    values.push_back(std::move(flags));
    OwnedValue rows;
    EXPECT_EQ(CreateArrayValue(*rows, ValueType::ArrayOfArrays, 2), kNoError);
    (void)CreateArrayValue(reinterpret_cast<ValueCell&>(*FindArrayRow(AsArray(*rows), 1)),
                           ValueType::Real, 2);
    values.push_back(std::move(rows));
    return values;
}

TEST(ValueStreamFuzz, Reader) {
    const std::vector<OwnedValue> values = SeedValues();
    test::Fuzz("value-stream", {Encoded(values, false), Encoded(values, true)}, [](ByteSpan input) {
        const size_t handles = LiveHandleCount();
        {
            const Handle handle = NewHandleFrom(input);
            const ScopeExit freeHandle([&] { toolbox::DisposeHandle(handle); });
            for (const bool swap : {false, true}) {
                GrowBuffer reader;
                AttachGrowBufferForReading(reader, swap, handle);
                std::vector<OwnedValue> read;
                for (OwnedValue value; ReadValueFromGrowBuffer(reader, *value) == kNoError;) {
                    read.push_back(std::move(value));
                }
                // What was read is a sound value: it writes and reads back whole.
                const ByteVector again = Encoded(read, swap);
                GrowBuffer check;
                const Handle copy = NewHandleFrom(again);
                AttachGrowBufferForReading(check, swap, copy);
                for (const OwnedValue& value : read) {
                    OwnedValue reread;
                    EXPECT_EQ(ReadValueFromGrowBuffer(check, *reread), kNoError);
                    EXPECT_EQ(reread->type, value->type);
                }
                EXPECT_EQ(check.position, static_cast<int32_t>(again.size()));
                toolbox::DisposeHandle(copy);
            }
        }
        EXPECT_EQ(LiveHandleCount(), handles);
    });
}

}  // namespace
}  // namespace kz
