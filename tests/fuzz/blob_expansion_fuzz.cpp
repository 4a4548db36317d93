/*
 * Feeds damaged compressed blobs to the expander and checks both outcomes. Input that expands must
 * have the size its header promised and survive another round of compression and expansion. Input
 * that fails must give a negative answer and leave the handle's bytes untouched.
 */
#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "language/streams/blob_compression.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

ByteVector Compressed(BlobCompression method) {
    ByteVector bytes;
    // Every fifth byte is its own index, cut to 8 bits, and the rest are 'k', so the data has both
    // repeats and changes.
    for (int i = 0; i < 600; ++i) bytes.push_back(static_cast<uint8_t>(i % 5 == 0 ? i : 'k'));
    const Handle handle = NewHandleFrom(bytes);
    EXPECT_EQ(CompressBlobHandle(method, handle), kBlobCompressed);
    const std::span<const uint8_t> compressed = HandleBytes(handle);
    ByteVector seed(compressed.begin(), compressed.end());
    toolbox::DisposeHandle(handle);
    return seed;
}

TEST(BlobExpansionFuzz, Expander) {
    test::Fuzz("blob-expansion",
               {Compressed(BlobCompression::Compact), Compressed(BlobCompression::Fast)},
               [](ByteSpan input) {
                   const Handle handle = NewHandleFrom(input);
                   // Read before expanding, because ExpandBlobHandle replaces the compressed bytes
                   // in the same handle.
                   const BlobCompressionInfo info = GetBlobCompressionInfo(handle);
                   const int32_t answer = ExpandBlobHandle(handle);
                   if (answer == kBlobCompressed) {
                       EXPECT_EQ(toolbox::GetHandleSize(handle), info.expandedSize);
                       // What expands compresses and expands again to the same bytes.
                       const ByteVector expanded(*handle, *handle + info.expandedSize);
                       // Compression may decline. The comparison below runs either way, so a
                       // declined attempt must also leave the expanded bytes as they were.
                       if (CompressBlobHandle(info.method, handle) == kBlobCompressed) {
                           EXPECT_EQ(ExpandBlobHandle(handle), kBlobCompressed);
                       }
                       EXPECT_TRUE(ByteVector(*handle, *handle + toolbox::GetHandleSize(handle)) ==
                                   expanded);
                   } else {
                       EXPECT_LT(answer, 0);
                       EXPECT_TRUE(ByteVector(*handle, *handle + toolbox::GetHandleSize(handle)) ==
                                   ByteVector(input.begin(), input.end()));
                   }
                   toolbox::DisposeHandle(handle);
               });
}

}  // namespace
}  // namespace kz
