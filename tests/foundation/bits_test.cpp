/*
 * Checks the bit and byte helpers against plain lists or values worked out by hand. The bitmap
 * scans run over many lengths and densities, and counting, finding, listing and paging must all
 * agree with the same list of set bits. The other tests aim at edges: the last word, a run that
 * reaches the end, members out of range and an odd last byte.
 */
#include <gtest/gtest.h>

#include <random>

#include "foundation/memory/bitmaps.h"
#include "foundation/memory/bytes.h"
#include "foundation/memory/packed_set.h"

namespace kz {
namespace {

// Buffers are no longer than their bits need, so that reading too far is caught.
TEST(Bitmaps, ScansAgreeWithAPlainList) {
    // The fixed seed gives the same bitmaps on every run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int32_t bitCount = 1; bitCount < 300; bitCount += 7) {
        // All bits start set, so BitAssign has to clear as well as set. The spare bits of the last
        // byte stay set: with 15 bits in two bytes, a scan that looks at bit 15 counts one too
        // many.
        std::vector<uint8_t> bitmap((bitCount + 7) / 8, 0xFF);
        std::vector<int32_t> set;
        for (int32_t bit = 0; bit < bitCount; ++bit) {
            // The share of set bits runs from none, as at 22 bits, to all, as at 43.
            const bool isSet = random() % 10 < static_cast<unsigned>(bitCount % 11);
            BitAssign(bitmap.data(), bit, isSet);
            if (isSet) set.push_back(bit);
        }
        const auto count = static_cast<int32_t>(set.size());
        EXPECT_EQ(BitmapCountSet(bitmap.data(), bitCount), count);
        // n counts from 0, so n equal to count asks for one more than there are and must give -1.
        // The search for the next bit starts just after the previous one, which may already be the
        // end of the bitmap.
        for (int32_t n = 0; n <= count; ++n) {
            const int32_t expected = n < count ? set[n] : -1;
            EXPECT_EQ(BitmapFindNthSet(bitmap.data(), n, bitCount), expected);
            EXPECT_EQ(BitmapFindNextSet(bitmap.data(), n ? set[n - 1] + 1 : 0, bitCount), expected);
        }

        std::vector<int32_t> listed(set.size());
        BitmapListSet(bitmap.data(), listed.data(), bitCount);
        EXPECT_EQ(listed, set);

        listed.clear();
        int32_t page[5];
        int32_t cursor = 0;
        // The cursor carries the place from one page of at most five to the next; a page of 0 ends
        // the loop.
        while (const int32_t written = BitmapNextSetBits(bitmap.data(), bitCount, cursor, page)) {
            listed.insert(listed.end(), page, page + written);
        }
        EXPECT_EQ(listed, set);
    }
}

TEST(Bitmaps, AlgebraReachesTheLastWord) {
    // The two meet only in the fifth word, so a loop that stops early fails. There 0x0FF0 without
    // 0x00FF leaves 0x0F00, which inverts to 0xF0FF.
    std::vector<uint16_t> a(5, 0x0FF0);
    const std::vector<uint16_t> b{0, 0, 0, 0, 0x00FF};
    EXPECT_TRUE(WordsIntersect(a.data(), b.data(), 5));
    WordsAndNot(a.data(), b.data(), 5);
    EXPECT_FALSE(WordsIntersect(a.data(), b.data(), 5));
    WordsInvert(a.data(), a.data(), 5);
    EXPECT_EQ(a, (std::vector<uint16_t>{0xF00F, 0xF00F, 0xF00F, 0xF00F, 0xF0FF}));
}

TEST(Bitmaps, LongestClearRunIncludesTheOpenEnd) {
    // 512 bytes hold bits 0 to 4095. With bit 1000 set, the longest run is 1001 to 4095, or 3095
    // bits; bit 4000 cuts it to 1001 to 3999, or 2999.
    std::vector<uint8_t> bitmap(512);
    Ptr master = bitmap.data();
    BitSet(master, 1000);
    EXPECT_EQ(LongestClearRun(&master), 3095);
    BitSet(master, 4000);
    EXPECT_EQ(LongestClearRun(&master), 2999);
}

TEST(PackedSets, MembersCountFromTheFarEnd) {
    PackedSet set{};
    // 256 and -1 are out of range and change nothing, and the range from -5 is cut to 0 to 3.
    // Without 1, the members 0, 2 and 3 make 0x0D in the last byte, while 255 is the top bit of
    // the first.
    for (const int member : {255, 256, -1}) PSetInclude(set, member);
    PSetIncludeRange(set, -5, 3);
    PSetExclude(set, 1);
    PackedSet expected{0x80};
    expected[31] = 0x0D;
    EXPECT_EQ(set, expected);
}

TEST(Bytes, ChecksumAndNibbles) {
    // Pairs are read low byte first: 1, 2, 4, 0x0108 and 16 combine to 0x011F. The odd 0xFF at the
    // end is left out.
    const uint8_t bytes[] = {1, 0, 2, 0, 4, 0, 8, 1, 16, 0, 0xFF};
    EXPECT_EQ(XorChecksum16(bytes, sizeof bytes), 0x011F);

    char text[4];
    // Each nibble is added to 0x40, the high one first: 3 gives C and A gives J. Decoding writes
    // over its own input, which must work because each pair shrinks to one byte.
    EncodeNibbles("\x3A\xFF", 2, text);
    EXPECT_EQ(std::string_view(text, 4), "CJOO");
    DecodeNibbles(text, 2, text);
    EXPECT_EQ(std::string_view(text, 2), "\x3A\xFF");
}

}  // namespace
}  // namespace kz
