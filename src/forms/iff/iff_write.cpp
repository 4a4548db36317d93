// Writing groups and chunks. Sizes of chunks begun with the unknown size are patched in place when
// they end, so the stream must be able to seek back.
#include <array>

#include "forms/iff/iff.h"

namespace kz {
namespace {

// Writes nested chunks through one IffContext for each level, checking sizes and bounds before
// data goes to the stream. Each chunk is begun, filled and ended in that order, and a nonzero
// identifier marks the one that is open. IffBeginWriteGroup opens a chunk in the parent and a
// fresh context for its contents. The parent's position and count stand still until that context
// is closed, so nothing may be written through the parent in between.
bool IsKnown(int32_t size) {
    return size != kIffUnknownSize;
}

// An unknown bound sets no limit.
bool BoundBelow(const IffContext& context, int64_t end) {
    return IsKnown(context.bound) && context.bound < end;
}

bool IsGroup(FourCharCode identifier) {
    return identifier == kIffForm || identifier == kIffList || identifier == kIffCat;
}

// The shifts fix the byte order whatever the machine: 12 is written as 0C 00 00 00, or as 00 00 00
// 0C when bigEndian is set.
ResultCode WriteWord(IffStream& stream, uint32_t word, bool bigEndian) {
    if (bigEndian) word = __builtin_bswap32(word);
    const std::array<uint8_t, kIffWordSize> bytes{
        static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
        static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    return IffStreamWrite(stream, bytes.data(), kIffWordSize) == kNoError ? kIffOk
                                                                          : kIffStreamFailed;
}

}  // namespace

ResultCode IffBeginWrite(IffStream& stream, IffContext& context, int32_t bound) {
    context = IffContext{.stream = &stream, .bound = bound};
    // IffEndChunk adds its pad byte without a bound check. An even bound guarantees the room: data
    // ending at 19 under bound 20 leaves exactly one byte.
    if (IsKnown(bound) && !IsIffAligned(bound)) return kIffMisuse;
    if (IffStreamSeek(stream, 0, PositionMode::FromStart) != kNoError) return kIffStreamFailed;
    return kIffOk;
}

ResultCode IffBeginChunk(IffContext& context, FourCharCode identifier, int32_t size) {
    const auto signedIdentifier = static_cast<int32_t>(identifier);
    if (context.identifier != 0 || signedIdentifier <= 0) return kIffMisuse;
    // The outermost level holds a single group at the very start of the stream.
    if (context.parent == nullptr && (!IsGroup(identifier) || context.position != 0)) {
        return kIffMisuse;
    }
    if (IsKnown(size) && size < 0) return kIffMisuse;
    // With an unknown size only the header can be checked here; IffWriteBytes checks the data as
    // it comes.
    const int64_t end =
        int64_t{context.position} + kIffChunkHeaderSize + (IsKnown(size) ? size : 0);
    if (BoundBelow(context, end)) return kIffMisuse;
    context.identifier = signedIdentifier;
    context.size = size;
    context.subtype = 0;
    context.count = 0;
    if (WriteWord(*context.stream, identifier, context.swap) != kIffOk) return kIffStreamFailed;
    // An unknown size goes out as it is, holding the place until IffEndChunk patches it.
    if (WriteWord(*context.stream, static_cast<uint32_t>(size), context.swap) != kIffOk) {
        return kIffStreamFailed;
    }
    context.position += kIffChunkHeaderSize;
    return kIffOk;
}

ResultCode IffWriteBytes(IffContext& context, const void* data, int32_t count) {
    if (context.identifier == 0 || count < 0) return kIffMisuse;
    if (BoundBelow(context, int64_t{context.position} + count)) return kIffMisuse;
    // With size 10 and 8 bytes written, 3 more are refused before any of them reaches the stream.
    if (IsKnown(context.size) && context.size < int64_t{context.count} + count) return kIffMisuse;
    if (IffStreamWrite(*context.stream, data, count) != kNoError) return kIffStreamFailed;
    context.position += count;
    context.count += count;
    return kIffOk;
}

ResultCode IffEndChunk(IffContext& context) {
    if (context.identifier == 0) return kIffMisuse;
    IffStream& stream = *context.stream;
    if (!IsKnown(context.size)) {
        // For a chunk at offset 0 with 10 data bytes, the stream stands at 18: going back 14
        // reaches the size word at 4, writing it leads to 8, and going on 10 returns to 18.
        if (IffStreamSeek(stream, -(context.count + kIffWordSize), PositionMode::FromMark) !=
                kNoError ||
            WriteWord(stream, static_cast<uint32_t>(context.count), context.swap) != kIffOk ||
            IffStreamSeek(stream, context.count, PositionMode::FromMark) != kNoError) {
            return kIffStreamFailed;
        }
    } else if (context.size != context.count) {
        // A size given in advance must be filled exactly, since it is already in the stream.
        return kIffMisuse;
    }
    // The pad moves position but is not part of the chunk's own size: 5 data bytes are recorded as
    // 5 and take up 6.
    if (!IsIffAligned(context.count)) {
        const uint8_t pad = 0;
        if (IffStreamWrite(stream, &pad, 1) != kNoError) return kIffStreamFailed;
        context.position += 1;
    }
    context.identifier = 0;
    context.size = 0;
    context.count = 0;
    return kIffOk;
}

ResultCode IffPutChunk(IffContext& context, FourCharCode identifier, int32_t size,
                       const void* data) {
    // All the data is at hand, so the size has to be stated and no seek back is needed.
    if (!IsKnown(size)) return kIffMisuse;
    if (const ResultCode result = IffBeginChunk(context, identifier, size); result != kIffOk) {
        return result;
    }
    if (const ResultCode result = IffWriteBytes(context, data, size); result != kIffOk) {
        return result;
    }
    return IffEndChunk(context);
}

ResultCode IffOpenWriteContext(IffContext& parent, IffContext& context) {
    context = IffContext{.parent = &parent,
                         .handlers = parent.handlers,
                         .stream = parent.stream,
                         .position = parent.position,
                         .bound = parent.bound,
                         .swap = parent.swap,
                         .depth = parent.depth + 1};
    if (parent.identifier == 0 || !IsIffAligned(parent.position)) return kIffMisuse;
    if (IsKnown(parent.size)) {
        // The narrower limit wins: with position 12, size 30 and count 4 the chunk ends at 38,
        // which replaces an inherited bound of 100.
        const int64_t chunkEnd = int64_t{parent.position} + parent.size - parent.count;
        if (!IsKnown(context.bound) || chunkEnd < context.bound) {
            context.bound = static_cast<int32_t>(chunkEnd);
        }
    }
    if (IsKnown(context.bound) && !IsIffAligned(context.bound)) return kIffMisuse;
    return kIffOk;
}

ResultCode IffBeginWriteGroup(IffContext& parent, FourCharCode group, int32_t size,
                              FourCharCode subtype, IffContext& context) {
    if (const ResultCode result = IffBeginChunk(parent, group, size); result != kIffOk) {
        return result;
    }
    parent.subtype = subtype;
    const uint32_t stored = parent.swap ? __builtin_bswap32(subtype) : subtype;
    std::array<uint8_t, kIffWordSize> word{};
    for (int i = 0; i < kIffWordSize; ++i)
        word[static_cast<size_t>(i)] = static_cast<uint8_t>(stored >> 8 * i);
    // Written as data, not with WriteWord, so that the subtype counts towards the group's size. A
    // known size must therefore include these four bytes.
    if (const ResultCode result = IffWriteBytes(parent, word.data(), kIffWordSize);
        result != kIffOk) {
        return result;
    }
    return IffOpenWriteContext(parent, context);
}

ResultCode IffCloseWriteContext(IffContext& context) {
    // A chunk still open in this context must be ended first, or its size and pad would be
    // missing.
    if (context.identifier != 0 || context.parent == nullptr) return kIffMisuse;
    IffContext& parent = *context.parent;
    // The difference covers the headers, data and pads of the nested chunks, and is lost once
    // position is overwritten.
    parent.count += context.position - parent.position;
    parent.position = context.position;
    return kIffOk;
}

ResultCode IffEndWriteGroup(IffContext& context) {
    if (const ResultCode result = IffCloseWriteContext(context); result != kIffOk) return result;
    // Only now does the parent's count cover all the contents, so an unknown group size can be
    // patched.
    return IffEndChunk(*context.parent);
}

}  // namespace kz
