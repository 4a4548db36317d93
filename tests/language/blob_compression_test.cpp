/*
 * Checks that blob handles survive compression and expansion by both methods, and that a refusal
 * leaves the bytes of the handle as they were. Samples builds repeatable inputs, NewHandleFrom
 * puts them in a handle, and the calls under test change that handle in place. Contents copies the
 * bytes out along the way, so that two states of one handle can be compared.
 */
#include <gtest/gtest.h>

#include <random>

#include "language/streams/blob_compression.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// Returns a copy, so the bytes can still be compared after the handle has been changed or disposed
// of.
ByteVector Contents(Handle handle) {
    const std::span<const uint8_t> bytes = HandleBytes(handle);
    return {bytes.begin(), bytes.end()};
}

// Gives 92,000 bytes of text for 0 (2,000 times 45 characters and a counter byte that wraps at
// 256), 100,000 zeros for 1, 70,000 bytes of just 16 values for 2, and otherwise 300 bytes. The
// first three are longer than 65,536 bytes, so a size cut to 16 bits would show.
ByteVector Samples(int which) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    ByteVector bytes;
    switch (which) {
        case 0:
            for (int i = 0; i < 2000; ++i) {
                const std::string_view line = "The quick brown fox jumps over the lazy dog. ";
                bytes.insert(bytes.end(), line.begin(), line.end());
                bytes.push_back(static_cast<uint8_t>(i));
            }
            break;
        case 1: bytes.assign(100000, 0); break;
        case 2:
            // Mostly noise, with repeats far apart and close together.
            for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<uint8_t>(random() % 16));
            break;
        default:
            for (int i = 0; i < 300; ++i)
                bytes.push_back(static_cast<uint8_t>(i % 7 == 0 ? i : 'a'));
    }
    return bytes;
}

TEST(BlobCompression, BothMethodsGiveBackWhatTheyWereGiven) {
    for (const BlobCompression method : {BlobCompression::Compact, BlobCompression::Fast}) {
        for (int which = 0; which < 4; ++which) {
            const ByteVector original = Samples(which);
            const Handle handle = NewHandleFrom(original);
            ASSERT_EQ(CompressBlobHandle(method, handle), kBlobCompressed) << which;
            const BlobCompressionInfo info = GetBlobCompressionInfo(handle);
            EXPECT_EQ(info.method, method);
            EXPECT_EQ(info.expandedSize, static_cast<int32_t>(original.size()));
            EXPECT_LT(info.currentSize, info.expandedSize);
            EXPECT_EQ(std::string_view(reinterpret_cast<char*>(*handle), 4), "JiVa");
            // Compressed already: left alone.
            const ByteVector compressed = Contents(handle);
            // What counts is the state of the handle, not the method asked for: a blob packed with
            // Fast is refused for Compact too.
            EXPECT_EQ(CompressBlobHandle(BlobCompression::Compact, handle),
                      kBlobNotWorthCompressing);
            EXPECT_EQ(Contents(handle), compressed);

            ASSERT_EQ(ExpandBlobHandle(handle), kBlobCompressed) << which;
            EXPECT_TRUE(Contents(handle) == original) << which;
            EXPECT_EQ(GetBlobCompressionInfo(handle).method, BlobCompression::None);
            toolbox::DisposeHandle(handle);
        }
    }
}

TEST(BlobCompression, BlocksThatWouldNotShrinkStayAsTheyAre) {
    std::mt19937 random(3);
    ByteVector noise;
    for (int i = 0; i < 5000; ++i) noise.push_back(static_cast<uint8_t>(random()));
    // Random bytes have hardly a repeat to use, twenty equal bytes are too few to be worth it, and
    // the empty blob has nothing to save.
    for (const ByteVector& bytes : {noise, ByteVector(20, 'a'), ByteVector()}) {
        const Handle handle = NewHandleFrom(bytes);
        EXPECT_EQ(CompressBlobHandle(BlobCompression::Fast, handle), kBlobNotWorthCompressing);
        EXPECT_EQ(Contents(handle), bytes);
        const BlobCompressionInfo info = GetBlobCompressionInfo(handle);
        EXPECT_EQ(info.method, BlobCompression::None);
        EXPECT_EQ(info.expandedSize, info.currentSize);
        EXPECT_EQ(ExpandBlobHandle(handle), kBlobNotCompressed);
        toolbox::DisposeHandle(handle);
    }
    EXPECT_EQ(GetBlobCompressionInfo(nullptr).currentSize, 0);
}

TEST(BlobCompression, DamagedBlocksAreRefusedAndKept) {
    for (const BlobCompression method : {BlobCompression::Compact, BlobCompression::Fast}) {
        const Handle handle = NewHandleFrom(Samples(0));
        ASSERT_EQ(CompressBlobHandle(method, handle), kBlobCompressed);
        const ByteVector good = Contents(handle);
        // Expands a changed copy of the good block and returns the answer. A refusal must not
        // leave the copy half expanded, so its bytes are compared as well.
        const auto damaged = [&](auto change) {
            ByteVector bytes = good;
            change(bytes);
            const Handle copy = NewHandleFrom(bytes);
            const int32_t answer = ExpandBlobHandle(copy);
            EXPECT_EQ(Contents(copy), bytes);
            toolbox::DisposeHandle(copy);
            return answer;
        };
        EXPECT_EQ(damaged([](ByteVector& bytes) { bytes[11] += 1; }), kBlobDamaged);
        EXPECT_EQ(damaged([](ByteVector& bytes) { bytes[8] = 0x7F; }), kBlobDamaged);
        // The length has to match exactly: one byte too few and one too many are both damage.
        EXPECT_EQ(damaged([](ByteVector& bytes) { bytes.pop_back(); }), kBlobDamaged);
        EXPECT_EQ(damaged([](ByteVector& bytes) { bytes.push_back(0); }), kBlobDamaged);
        EXPECT_EQ(damaged([](ByteVector& bytes) { bytes[7] = '?'; }), kBlobUnknownMethod);
        // Zeros begin with a reference to before the start in both methods.
        EXPECT_EQ(damaged([](ByteVector& bytes) {
                      bytes.resize(40);
                      std::fill(bytes.begin() + 12, bytes.end(), 0);
                  }),
                  kBlobDamaged);
        toolbox::DisposeHandle(handle);
    }
}

}  // namespace
}  // namespace kz
