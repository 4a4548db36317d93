/*
 * Builds small nested group files with the IFF writer, damages them and walks them with the
 * reader. IffReadFile is given WalkGroup as the handler for all four kinds of group. WalkGroup
 * opens forms and properties itself and passes other groups to IffReadListOrCat along with the
 * same handlers.
 */
#include <gtest/gtest.h>

#include "forms/iff/iff.h"
#include "fuzz/fuzzer.h"
#include "platform/toolbox/memory.h"

namespace kz::test {
namespace {

// Walks every group and reads every chunk as words, as the readers of documents do.
struct Walker : IffHandlers {
    int chunks = 0;
};

ResultCode WalkGroup(IffContext& context) {
    if (static_cast<FourCharCode>(context.identifier) != kIffForm &&
        static_cast<FourCharCode>(context.identifier) != kIffProp) {
        return IffReadListOrCat(context, context.handlers);
    }
    IffContext level;
    if (const ResultCode opened = IffOpenReadGroup(context, level); opened != kIffOk) return opened;
    ResultCode result = kIffOk;
    while (result == kIffOk) {
        result = IffNextChunkNested(level);
        // A positive result is a chunk's identifier, anything else a status. `continue` goes to
        // the loop's test, so whatever is not kIffOk ends the walk there.
        if (result <= 0 || static_cast<FourCharCode>(result) == kIffForm) continue;
        // The downcast holds because the test passes IffReadFile a Walker.
        ++static_cast<Walker*>(level.handlers)->chunks;
        // The sum is made in 64 bits so that a huge damaged size cannot wrap round and seem to lie
        // within the bound.
        EXPECT_LE(int64_t{level.position} + level.size, level.bound);
        // Half the chunk, rounded down, is read first, 3 bytes of 7, so the string read below
        // starts in mid-chunk. The bytes there need not form a string, which is why running past
        // the chunk is accepted.
        ByteVector bytes(static_cast<size_t>(level.size) / 2);
        result = IffReadLongs(level, bytes.data(), static_cast<int32_t>(bytes.size()));
        if (result == kIffOk) {
            std::array<uint8_t, 256> text{};
            result = IffReadPaddedString(level, text);
            if (result == kIffPastChunk) result = kIffOk;
        }
    }
    DiscardResult(IffCloseReadGroup(level), "random input may stop the group anywhere");
    return result == kIffEndOfGroup ? kIffOk : result;
}

ByteVector Seed(bool list) {
    OwnedHandle handle(toolbox::NewHandle(0));
    IffStream* stream = IffOpenHandleStream(handle.get(), 0);
    IffContext top;
    IffContext outer;
    IffContext inner;
    IffContext innermost;
    EXPECT_EQ(IffBeginWrite(*stream, top, kIffUnknownSize), kIffOk);
    EXPECT_EQ(
        IffBeginWriteGroup(top, list ? kIffList : kIffForm, kIffUnknownSize, "TEST"_code, outer),
        kIffOk);
    if (list) {
        EXPECT_EQ(IffBeginWriteGroup(outer, kIffProp, kIffUnknownSize, "TEST"_code, inner), kIffOk);
        // The size 5 is the leading byte and four letters. The literal is split because a hex
        // escape takes in every hex digit after it, and a to d are such digits.
        EXPECT_EQ(IffPutChunk(inner, "DFLT"_code, 5,
                              "\x04"
                              "abcd"),
                  kIffOk);
        EXPECT_EQ(IffEndWriteGroup(inner), kIffOk);
    }
    EXPECT_EQ(IffPutChunk(outer, "TEXT"_code, 7,
                          "\x06"
                          "chunks"),
              kIffOk);
    EXPECT_EQ(IffBeginWriteGroup(outer, kIffForm, kIffUnknownSize, "INNR"_code, inner), kIffOk);
    EXPECT_EQ(IffPutChunk(inner, "WORD"_code, 8, "\1\2\3\4\5\6\7\10"), kIffOk);
    EXPECT_EQ(IffBeginWriteGroup(inner, kIffForm, kIffUnknownSize, "DEEP"_code, innermost), kIffOk);
    // Groups are ended innermost first, each before the one that holds it.
    EXPECT_EQ(IffEndWriteGroup(innermost), kIffOk);
    EXPECT_EQ(IffEndWriteGroup(inner), kIffOk);
    EXPECT_EQ(IffEndWriteGroup(outer), kIffOk);
    DiscardResult(IffClose(stream), "random input may have failed the stream");
    // The bytes are read once the stream is closed, and copied because the handle does not outlive
    // this function.
    const std::span<uint8_t> bytes = HandleBytes(handle.get());
    return {bytes.begin(), bytes.end()};
}

// The standard order for the first headers at least: every word of the seed reversed.
ByteVector BigEndian(ByteVector bytes) {
    // Only whole words are reversed: of 10 bytes, the words at 0 and 4 are turned round and the
    // last two bytes stay.
    for (ptrdiff_t at = 0; at + 4 <= std::ssize(bytes); at += 4)
        std::reverse(bytes.begin() + at, bytes.begin() + at + 4);
    return bytes;
}

TEST(IffFuzz, Reader) {
    const std::vector<ByteVector> seeds{Seed(false), Seed(true), BigEndian(Seed(false))};
    Fuzz("iff", seeds, [](ByteSpan input) {
        OwnedHandle handle(NewHandleFrom(input));
        IffStream* stream = IffOpenHandleStream(handle.get(), 0);
        Walker walker;
        walker.form = WalkGroup;
        walker.property = WalkGroup;
        walker.list = WalkGroup;
        walker.concatenation = WalkGroup;
        // Zero or below is a status; a positive result would be a chunk identifier that escaped
        // from the walk.
        EXPECT_LE(IffReadFile(*stream, &walker), 0);
        IffCloseHandleStream(stream);
    });
}

}  // namespace
}  // namespace kz::test
