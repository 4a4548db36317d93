/*
 * Checks the small value types beneath the rest of the platform: 32-bit address slots,
 * length-prefixed strings and byte readers and writers. The tests share no fixture, and each
 * builds its values on the spot. Most expectations sit on an edge: a full table, a string that
 * does not fit, a reader with too few bytes.
 */
#include <gtest/gtest.h>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {
namespace {

TEST(Ref32, CarriesAddressesOfEveryKindAsPositiveNumbers) {
    static int global = 0;
    int local = 0;
    const auto heap = std::make_unique<int[]>(1 << 20);
    for (int* address : {&global, &local, &heap[0], &heap[(1 << 20) - 1]}) {
        const Ref32<int> slot = address;
        EXPECT_EQ(slot.Get(), address);
        EXPECT_GT(slot.Value(), 0xFFFFF);
        EXPECT_EQ(Ref32<int>::FromValue(slot.Value()).Get(), address);
    }
    EXPECT_EQ(Ref32<int>(nullptr).Value(), 0);
    EXPECT_EQ(Ref32<int>{}.Get(), nullptr);
}

TEST(Ref32, NumbersThatAreNoAddressGiveNull) {
    // 0xFFFFF is the largest small number tried here; the test above expects real addresses to
    // encode to something greater.
    for (const int32_t number : {1, 0xFFFFF, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(Ref32<int>::FromValue(number).Get(), nullptr) << number;
    }
}

TEST(Ref32DeathTest, AFullTableEndsTheProgramWithAMessage) {
    // Shifting by kOffsetBits puts each address in a region of its own, so no call can reuse an
    // entry. The death test runs this in a child process, which leaves the table of this process
    // unfilled.
    const auto enterEveryRegion = [] {
        for (uintptr_t region = 1; region <= ref32::kRegionCount; ++region) {
            ref32::Encode(region << ref32::kOffsetBits);
        }
    };
    EXPECT_DEATH(enterEveryRegion(), "table of 32-bit addresses is full");
}

TEST(PString, CutsWhatDoesNotFitAndMayCopyFromItself) {
    PString<5> text = "abc";
    text.Append(text);
    EXPECT_EQ(text, "abcab");
    // The view points into the string being written. Dropping two characters of "abcab" leaves
    // "cab", read from the same bytes that receive it.
    text.Assign(text.View().substr(2));
    EXPECT_TRUE(text == PString31("cab"));
    EXPECT_TRUE(PStringView(text) == "cab" && PStringView("cab") == text);
    // Spoils the length byte: 200 is more than the capacity, and size() must still answer 5.
    text.Stored()[0] = 200;
    EXPECT_EQ(text.size(), 5u);
    EXPECT_EQ(PStringView(std::string(300, 'x')).size(), 255u);
}

TEST(ByteIo, WritesBothOrders) {
    ByteWriter big;
    big.U32("STR#"_code);
    big.I16(-2);
    // A field of 3 bytes holds the length and two characters, so "long" becomes 2, 'l', 'o'.
    big.WritePStringField("long", 3);
    EXPECT_EQ(big.Take(), (ByteVector{'S', 'T', 'R', '#', 0xFF, 0xFE, 2, 'l', 'o'}));

    ByteWriter little(ByteOrder::Little);
    little.U8(1);
    little.AlignTo(2);
    little.WritePoint({1, 0x203});
    EXPECT_EQ(little.Take(), (ByteVector{1, 0, 1, 0, 3, 2}));
}

TEST(ByteIo, AReaderThatRunsOutStaysFailed) {
    const ByteVector bytes{0x12, 0x34, 9, 'a', 'b'};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.U16(), 0x1234);
    EXPECT_TRUE(reader.Ok());
    // The length byte says 9 but two bytes follow, so the read fails. Seeking back does not clear
    // the failure: U8 gives 0, not 0x12.
    EXPECT_TRUE(reader.ReadPString().empty());
    reader.Seek(0);
    EXPECT_EQ(reader.U8(), 0);
    EXPECT_FALSE(reader.Ok());
}

}  // namespace
}  // namespace kz
