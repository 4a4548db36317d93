#include "foundation/classlib/class_resource_flipper.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace kz {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Flipped(FourCharCode type, Bytes data, SwapDirection direction) {
    FlipClassResource(direction, type, static_cast<int32_t>(data.size()), data.data());
    return data;
}

TEST(ClassResourceFlipper, ReadsEachInnerCountInTheMachinesOrder) {
    // One 'FGET' entry whose inner count, stored as 00 02, selects two 32-bit values.
    Bytes file(42 + 38 + 8 + 4, 0);
    file[41] = 1;          // entry count
    file[42 + 35] = 0x11;  // the entry's 32-bit field at 32
    file[42 + 37] = 2;     // inner count
    file[42 + 41] = 0xAA;  // first value
    file[42 + 45] = 0xBB;  // second value
    file[42 + 49] = 0xCC;  // beyond the entry
    const Bytes memory = Flipped("FGET"_code, file, SwapDirection::ToMemory);
    EXPECT_EQ(memory[40], 1);
    EXPECT_EQ(memory[42 + 32], 0x11);
    EXPECT_EQ(memory[42 + 36], 2);
    EXPECT_EQ(memory[42 + 38], 0xAA);
    EXPECT_EQ(memory[42 + 42], 0xBB);
    EXPECT_EQ(memory[42 + 49], 0xCC);
    EXPECT_EQ(Flipped("FGET"_code, memory, SwapDirection::ToFile), file);
}

TEST(ClassResourceFlipper, ConvertsTheFlagsOfBothFileDialogs) {
    for (const FourCharCode type : {"FGET"_code, "FPUT"_code}) {
        Bytes file(42, 0);
        file[1] = 0x05;
        file[3] = 0x07;
        const Bytes memory = Flipped(type, file, SwapDirection::ToMemory);
        EXPECT_EQ(memory[0], 0x05) << type;
        EXPECT_EQ(memory[2], 0x07) << type;
        EXPECT_EQ(Flipped(type, memory, SwapDirection::ToFile), file) << type;
    }
}

TEST(ClassResourceFlipper, ConvertsCharacterTablesByTheirWidth) {
    // A two-byte 'umac' table: one range of two characters, entries of two bytes left alone.
    const Bytes file = {0, 2, 0, 1, 0x30, 0x00, 0x30, 0x01, 'a', 'b', 'c', 'd'};
    const Bytes memory = Flipped("umac"_code, file, SwapDirection::ToMemory);
    EXPECT_EQ(memory, (Bytes{2, 0, 1, 0, 0x00, 0x30, 0x01, 0x30, 'a', 'b', 'c', 'd'}));

    // A one-byte 'macu' table is 256 words.
    Bytes single(2 + 512);
    single[1] = 1;
    single[2 + 2 * 0xA5 + 1] = 0x20;
    single[2 + 2 * 0xA5] = 0x22;
    const Bytes converted = Flipped("macu"_code, single, SwapDirection::ToMemory);
    EXPECT_EQ(converted[2 + 2 * 0xA5], 0x20);
    EXPECT_EQ(converted[2 + 2 * 0xA5 + 1], 0x22);
}

TEST(ClassResourceFlipper, LeavesWhatItDoesNotKnowOrWhatIsCut) {
    const Bytes two = {1, 2};
    EXPECT_EQ(Flipped("XDVE"_code, two, SwapDirection::ToMemory), two);
    EXPECT_EQ(Flipped("ABCD"_code, two, SwapDirection::ToMemory), two);
    // A count of three 'XKEY' entries with only one there.
    const Bytes cut = {0, 3, 0, 0, 0, 9, 'k', 0x80, 0, 0};
    EXPECT_EQ(Flipped("XKEY"_code, cut, SwapDirection::ToMemory),
              (Bytes{3, 0, 9, 0, 0, 0, 'k', 0x80, 0, 0}));
}

TEST(ClassResourceFlipper, EveryTypeRoundTrips) {
    // Small counts everywhere, so that each layout's loops are walked.
    Bytes data(400);
    std::iota(data.begin(), data.end(), uint8_t{0});
    for (size_t offset : {0, 2, 4, 32, 36, 40, 42, 64, 106}) data[offset] = 0, data[offset + 1] = 1;
    for (const char* type : {"char", "macu", "umac", "uwin", "KSAM", "BLFI", "DOCK", "FGET", "FPUT",
                             "FMAP", "TIPS", "XBAR", "XMBA", "XBUT", "XCHK", "XEDT", "XMBU", "XICO",
                             "XDRP", "XCCH", "XTXT", "XKLI", "XCAT", "XCOM", "XKEY", "XDLC", "XDLN",
                             "XDVE", "XDOK", "XMBR", "XMNU", "XPRF", "XPRO", "XTHM"}) {
        const FourCharCode code = MakeFourCharCode(type);
        EXPECT_EQ(
            Flipped(code, Flipped(code, data, SwapDirection::ToMemory), SwapDirection::ToFile),
            data)
            << type;
    }
}

}  // namespace
}  // namespace kz
