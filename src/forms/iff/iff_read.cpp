// Reading groups and chunks. Nothing is read past a level's bound, whatever the sizes claim.
#include <utility>

#include "forms/iff/iff.h"

namespace kz {
namespace {

// Walks a nested chunk file level by level, with one IffContext for each level. IffBeginRead
// prepares the outermost context, and the IffNextChunk variants all go through ReadHeader, which
// skips what is left of the former chunk before it reads the next header. A handler enters a group
// with IffOpenReadGroup, reads chunks in the new context and hands its progress back with
// IffCloseReadGroup. In a context, position counts from the start of the stream and count from the
// start of the current chunk's data. A positive result of a header reader is the identifier of the
// chunk found.
constexpr FourCharCode kSwappedForm = MakeFourCharCode("MROF");
constexpr FourCharCode kSwappedList = MakeFourCharCode("TSIL");
constexpr FourCharCode kSwappedCat = MakeFourCharCode(" TAC");

uint32_t ReverseWord(uint32_t word) {
    return (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) | (word << 24);
}

// Widening each byte before the shift keeps a high top byte out of a sign bit, and the result does
// not depend on the machine's byte order.
uint32_t LittleEndianWord(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

bool IsGroup(int32_t identifier) {
    const auto code = static_cast<FourCharCode>(identifier);
    return code == kIffForm || code == kIffList || code == kIffCat || code == kIffProp;
}

// Reads exactly `count` bytes: a stream that ends first makes the data malformed.
ResultCode ReadExactly(IffStream& stream, void* buffer, int32_t count) {
    const int32_t done = IffStreamRead(stream, buffer, count);
    if (done < 0) return kIffStreamFailed;
    if (done < count) return kIffMalformed;
    return kIffOk;
}

// Leaves the outcome in the context as well, so that identifier and return value agree after a
// failure.
ResultCode Fail(IffContext& context, ResultCode result) {
    context.identifier = result;
    return result;
}

// The outermost chunk decides the byte order: a group identifier read reversed means the file
// was written the other way round, and anything that is no group is no such file.
ResultCode SettleByteOrder(IffContext& context, uint32_t& identifier, uint32_t& size) {
    if (identifier == kSwappedForm || identifier == kSwappedList || identifier == kSwappedCat) {
        // Nested contexts inherit the flag from their parent. This header was read before the
        // order was known, so it is put right here: size bytes 00 00 00 0C arrive as 0x0C000000
        // and leave as 12.
        context.swap = true;
        identifier = ReverseWord(identifier);
        size = ReverseWord(size);
        return kIffOk;
    }
    // A PROP counts as a group elsewhere but cannot be the outermost chunk, so IsGroup would be
    // too wide here.
    if (identifier != kIffForm && identifier != kIffList && identifier != kIffCat) {
        return kIffNotIff;
    }
    return kIffOk;
}

// A group's subtype follows its header.
ResultCode ReadSubtype(IffContext& context) {
    uint8_t subtype[kIffWordSize];
    // Going through IffReadBytes counts the subtype as chunk data, so identifier and size must be
    // set before, and a group too small to hold it gives kIffPastChunk.
    if (const ResultCode read = IffReadBytes(context, subtype, kIffWordSize); read != kIffOk) {
        return read;
    }
    context.subtype =
        context.swap ? ReverseWord(LittleEndianWord(subtype)) : LittleEndianWord(subtype);
    return kIffOk;
}

// Reads the header of the next chunk into the context, leaving the checks of what it may be to the
// caller's variant.
ResultCode ReadHeader(IffContext& context) {
    // Chunk data is padded to an even length. With size 5 and 3 bytes read, 5 + 1 - 3 = 3 bytes
    // are passed: two of data and the pad.
    const int32_t rest = context.size < 0 ? 0 : context.size + context.size % 2 - context.count;
    if (const ResultCode skipped = IffSkipBytes(context, rest); skipped != kIffOk) {
        return Fail(context, skipped);
    }
    int64_t remaining = int64_t{context.bound} - context.position;
    context.count = 0;
    // Set beforehand because the return for a cut-off header below does not go through Fail.
    context.identifier = kIffMalformed;
    context.subtype = 0;
    // Only landing exactly on the bound is a regular end; a few stray bytes, too few for a header,
    // are malformed.
    if (remaining == 0) {
        context.size = 0;
        return Fail(context, kIffEndOfGroup);
    }
    if (remaining < kIffChunkHeaderSize) {
        context.size = remaining < 0 ? 0 : static_cast<int32_t>(remaining);
        return kIffMalformed;
    }
    uint8_t header[kIffChunkHeaderSize];
    if (const ResultCode read = ReadExactly(*context.stream, header, kIffChunkHeaderSize);
        read != kIffOk) {
        return Fail(context, read);
    }
    uint32_t identifier = LittleEndianWord(header);
    uint32_t size = LittleEndianWord(header + kIffWordSize);
    if (context.swap) {
        identifier = ReverseWord(identifier);
        size = ReverseWord(size);
    }
    if (context.parent == nullptr) {
        if (const ResultCode order = SettleByteOrder(context, identifier, size); order != kIffOk) {
            return Fail(context, order);
        }
    }
    context.position += kIffChunkHeaderSize;
    remaining -= kIffChunkHeaderSize;
    const auto signedIdentifier = static_cast<int32_t>(identifier);
    const auto signedSize = static_cast<int32_t>(size);
    // Callers tell chunks from outcomes by the sign, so an identifier that is zero or has its top
    // bit set cannot be passed on.
    if (signedIdentifier <= 0) return Fail(context, kIffMalformed);
    // The header is already taken off here. With bound 100 and the header at 20, 72 bytes remain:
    // size 72 passes and 73 is malformed.
    if (signedSize < 0 || signedSize > remaining) {
        context.size = static_cast<int32_t>(remaining);
        return Fail(context, kIffMalformed);
    }
    context.identifier = signedIdentifier;
    context.size = signedSize;
    if (IsGroup(signedIdentifier)) {
        if (const ResultCode read = ReadSubtype(context); read != kIffOk)
            return Fail(context, read);
    }
    return signedIdentifier;
}

IffHandler HandlerFor(IffHandlers* handlers, int32_t identifier) {
    if (handlers == nullptr) return nullptr;
    switch (static_cast<FourCharCode>(identifier)) {
        case kIffForm: return handlers->form;
        case kIffList: return handlers->list;
        case kIffCat: return handlers->concatenation;
        case kIffProp: return handlers->property;
        default: return nullptr;
    }
}

ResultCode CallHandler(IffHandlers* handlers, int32_t identifier, IffContext& context) {
    const IffHandler handler = HandlerFor(handlers, identifier);
    // A missing table and an empty entry are alike: the group is passed over and its handler
    // result is kIffOk.
    return handler == nullptr ? IffIgnoreGroup(context) : handler(context);
}

}  // namespace

ResultCode IffBeginRead(IffStream& stream, IffContext& context, IffHandlers* handlers) {
    context = IffContext{.handlers = handlers, .stream = &stream};
    const int32_t length = IffFileLength(stream);
    if (length < 0) return length;
    // Too short for even one header, which is reported as another kind of file, not as a damaged
    // one.
    if (length < kIffChunkHeaderSize) return kIffNotIff;
    context.bound = length;
    if (IffStreamSeek(stream, 0, PositionMode::FromStart) != kNoError) return kIffStreamFailed;
    return kIffOk;
}

ResultCode IffNextChunk(IffContext& context) {
    return ReadHeader(context);
}

ResultCode IffNextChunkInForm(IffContext& context) {
    const ResultCode result = ReadHeader(context);
    if (result == static_cast<int32_t>(kIffProp)) return Fail(context, kIffMalformed);
    return result;
}

ResultCode IffNextChunkInProp(IffContext& context) {
    const ResultCode result = ReadHeader(context);
    // A PROP may hold plain data chunks only, so even a nested FORM is malformed.
    if (result > 0 && IsGroup(result)) return Fail(context, kIffMalformed);
    return result;
}

ResultCode IffNextChunkNested(IffContext& context) {
    const ResultCode result = ReadHeader(context);
    if (result <= 0 || !IsGroup(result)) return result;
    if (result == static_cast<int32_t>(kIffProp)) return Fail(context, kIffMalformed);
    const ResultCode handled = CallHandler(context.handlers, result, context);
    // The handler's result replaces the group's identifier, but size and count stay, so the next
    // header read can still skip what the handler left. kIffOk tells the caller to go on with the
    // next chunk.
    context.identifier = handled;
    return handled;
}

ResultCode IffReadBytes(IffContext& context, void* buffer, int32_t count) {
    if (count < 0) return kIffMisuse;
    // Refused before anything is read: with size 10 and count 6, 4 bytes pass and 5 give
    // kIffPastChunk.
    if (count > int64_t{context.size} - context.count) return kIffPastChunk;
    if (count == 0) return kIffOk;
    if (const ResultCode read = ReadExactly(*context.stream, buffer, count); read != kIffOk) {
        return read;
    }
    context.count += count;
    context.position += count;
    return kIffOk;
}

ResultCode IffReadShorts(IffContext& context, void* buffer, int32_t byteCount) {
    const ResultCode result = IffReadBytes(context, buffer, byteCount);
    if (result != kIffOk || !context.swap) return result;
    auto* bytes = static_cast<uint8_t*>(buffer);
    // Without swap the data stays as stored, low byte first. An odd last byte is left alone: of 5
    // bytes, two pairs are exchanged.
    for (int32_t i = 0; i + 1 < byteCount; i += 2) std::swap(bytes[i], bytes[i + 1]);
    return kIffOk;
}

ResultCode IffReadLongs(IffContext& context, void* buffer, int32_t byteCount) {
    const ResultCode result = IffReadBytes(context, buffer, byteCount);
    if (result != kIffOk || !context.swap) return result;
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (int32_t i = 0; i + kIffWordSize <= byteCount; i += kIffWordSize) {
        std::swap(bytes[i], bytes[i + 3]);
        std::swap(bytes[i + 1], bytes[i + 2]);
    }
    return kIffOk;
}

ResultCode IffReadPaddedString(IffContext& context, std::span<uint8_t, 256> buffer) {
    if (const ResultCode result = IffReadBytes(context, buffer.data(), 1); result != kIffOk) {
        return result;
    }
    const int32_t length = buffer[0];
    // The length byte, the text and the pad make an even total: length 3 takes 4 bytes, length 4
    // takes 6. The largest cases, 254 with its pad and 255 without, both fill the 256 bytes
    // exactly.
    return IffReadBytes(context, buffer.data() + 1, length + (IsIffAligned(length) ? 1 : 0));
}

ResultCode IffSkipBytes(IffContext& context, int32_t count) {
    if (count <= 0) return kIffOk;
    if (IffStreamSeek(*context.stream, count, PositionMode::FromMark) != kNoError) {
        return kIffMalformed;
    }
    // Only position moves. ReadHeader sets count to zero right after its skip.
    context.position += count;
    return kIffOk;
}

ResultCode IffOpenReadGroup(IffContext& parent, IffContext& context) {
    // A group of size 30 at offset 0 has position 12 and count 4 after its subtype, so it ends at
    // 12 + 30 - 4 = 38.
    const int64_t end = int64_t{parent.position} + parent.size - parent.count;
    context = IffContext{.parent = &parent,
                         .handlers = parent.handlers,
                         .stream = parent.stream,
                         .position = parent.position,
                         .bound = static_cast<int32_t>(end),
                         .swap = parent.swap,
                         .depth = parent.depth + 1};
    // The depth limit also bounds the recursion of handlers that open groups within groups. The
    // context is already filled in when this refuses it.
    if (end > parent.bound || !IsIffAligned(end) || context.depth > kIffMaximumDepth) {
        return kIffMalformed;
    }
    return kIffOk;
}

ResultCode IffCloseReadGroup(IffContext& context) {
    IffContext& parent = *context.parent;
    // Must come before position is overwritten, as the difference is what the level consumed.
    // Nothing is sought here: unread bytes stay uncounted, and the parent's next header read skips
    // them.
    parent.count += context.position - parent.position;
    parent.position = context.position;
    return kIffOk;
}

ResultCode IffReadFile(IffStream& stream, IffHandlers* handlers) {
    IffContext context;
    if (const ResultCode begun = IffBeginRead(stream, context, handlers); begun != kIffOk) {
        return begun;
    }
    ResultCode result = IffNextChunk(context);
    if (result > 0) result = CallHandler(handlers, result, context);
    // A handler has no identifier to return, so a positive result from it is turned into a
    // failure.
    return result > 0 ? kIffNotIff : result;
}

ResultCode IffReadListOrCat(IffContext& context, IffHandlers* handlers) {
    const bool isList = static_cast<FourCharCode>(context.identifier) != kIffCat;
    IffContext level;
    if (const ResultCode opened = IffOpenReadGroup(context, level); opened != kIffOk) return opened;
    // Contexts opened below a LIST inherit the handlers given here, while those below a CAT keep
    // the ones of the enclosing context.
    if (isList) level.handlers = handlers;
    // PROPs must lead the list: PROP, PROP, FORM is accepted, but a PROP after the first FORM is
    // malformed.
    bool propertiesAllowed = isList;
    ResultCode result = kIffOk;
    while (result == kIffOk) {
        result = IffNextChunk(level);
        if (result <= 0) break;
        const auto identifier = static_cast<FourCharCode>(result);
        const bool wasProperty = identifier == kIffProp;
        if (wasProperty && !propertiesAllowed) {
            result = kIffMalformed;
        } else if (IsGroup(result)) {
            // The handler's result decides whether the loop goes on. A plain data chunk gets no
            // handler, so its positive identifier ends the loop and becomes kIffMalformed below.
            result = CallHandler(handlers, result, level);
        }
        propertiesAllowed = propertiesAllowed && wasProperty;
    }
    DiscardResult(IffCloseReadGroup(level),
                  "the group is read; a failure to pass its end shows in the next read");
    if (result == kIffEndOfGroup) return kIffOk;
    return result > 0 ? kIffMalformed : result;
}

// Doing nothing is enough, because the next ReadHeader on the same context skips the unread rest
// of the group.
ResultCode IffIgnoreGroup(IffContext&) {
    return kIffOk;
}

}  // namespace kz
