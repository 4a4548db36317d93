// Interchange files: groups ('FORM', 'LIST', 'CAT ', 'PROP') of chunks, each an identifier, a
// 32-bit size and that many bytes padded to an even length, over an open file or a memory handle.
//
// Chunk identifiers, group subtypes and sizes are written as little-endian 32-bit words, so 'FORM'
// is stored as the characters M, R, O, F. Both that order and the standard big-endian one are read:
// the first group identifier decides, and every level below inherits the swap flag. Payloads are
// written as handed over; on reading, IffReadShorts and IffReadLongs reverse words when the stream
// is big-endian, IffReadBytes never does.
//
// The library answers result codes: 0, a positive chunk identifier from the IffNextChunk family, or
// one of the kIff... codes below. Stream operations answer Toolbox result codes instead, and the
// first failing one is kept in IffLastError. Nothing here yields.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "platform/result_code.h"
#include "platform/toolbox/files.h"

namespace kz {

constexpr ResultCode kIffOk = 0;
constexpr ResultCode kIffEndOfGroup = -1;
constexpr ResultCode kIffStoppedEarly = -2;  // by a handler; readers treat it as success
constexpr ResultCode kIffStreamFailed = -3;
constexpr ResultCode kIffNotIff = -4;
constexpr ResultCode kIffMisuse = -6;     // the caller broke the rules below
constexpr ResultCode kIffPastChunk = -8;  // a read asked for more than the chunk has left
constexpr ResultCode kIffMalformed = -9;

// As a chunk size: patched when the chunk ends. As a bound: no limit.
constexpr int32_t kIffUnknownSize = static_cast<int32_t>(0x80000001u);

constexpr FourCharCode kIffForm = MakeFourCharCode("FORM");
constexpr FourCharCode kIffList = MakeFourCharCode("LIST");
constexpr FourCharCode kIffCat = MakeFourCharCode("CAT ");
constexpr FourCharCode kIffProp = MakeFourCharCode("PROP");

// The layout of the interchange data: a chunk is its identifier and its size, one word each, then
// its bytes, and a pad byte after an odd count, so that every chunk and group starts on an even
// offset. A group's chunk opens with the word of its subtype.
constexpr int32_t kIffWordSize = 4;
constexpr int32_t kIffChunkHeaderSize = 2 * kIffWordSize;
constexpr int32_t kIffAlignment = 2;

constexpr bool IsIffAligned(int64_t offset) {
    return offset % kIffAlignment == 0;
}

// A length-prefixed string in a chunk is followed by a pad byte when its length byte and its
// characters come to an odd count.
constexpr bool IffStringIsPadded(size_t length) {
    return !IsIffAligned(1 + static_cast<int64_t>(length));
}

// Levels of nested groups that a reader follows before it calls the data malformed.
constexpr int kIffMaximumDepth = 64;

// One byte stream, made by an open operation and freed by IffClose or IffCloseHandleStream. A file
// stream keeps its position in the file; the offsets serve memory streams only, relative to `base`.
struct IffStream {
    static constexpr FourCharCode kOpenMarker = MakeFourCharCode("BPTR");

    FileRef file = kNoFile;
    Handle handle = nullptr;  // not owned
    int32_t base = 0;         // where the interchange data begins in the handle
    int32_t position = 0;
    int32_t end = 0;
    int32_t capacity = 0;  // how far the handle reaches
    FourCharCode marker = 0;
};

struct IffContext;

// Called with the context of the level at which the group's header was read; 0 goes on. A reader
// keeps its own data in a struct derived from this one and reaches it through the context. A
// missing handler leaves its group unread.
using IffHandler = ResultCode (*)(IffContext& context);
struct IffHandlers {
    IffHandler list = nullptr;
    IffHandler property = nullptr;
    IffHandler form = nullptr;
    IffHandler concatenation = nullptr;
};

// The state of one group level, normally on its caller's stack. A nested context must be closed
// before its parent reads or writes again, because closing is what advances the parent.
struct IffContext {
    IffContext* parent = nullptr;
    IffHandlers* handlers = nullptr;  // null while writing
    IffStream* stream = nullptr;
    int32_t position = 0;      // of the next byte, from the start of the data
    int32_t bound = 0;         // where this level ends, or kIffUnknownSize
    int32_t identifier = 0;    // of the open chunk; 0 for none, negative for the last error
    int32_t size = 0;          // of the open chunk, or kIffUnknownSize while writing
    FourCharCode subtype = 0;  // of the open group chunk; 0 for a plain chunk
    int32_t count = 0;         // bytes of the open chunk read or written so far
    bool swap = false;         // the stream is big-endian
    int depth = 0;             // of nested levels above this one
};

// Streams.

// Over the handle's bytes from `base` on; position 0, end and capacity at the handle's size.
IffStream* IffOpenHandleStream(Handle handle, int32_t base);
// Over a file that is open already; closing the stream closes it.
IffStream* IffOpenRefStream(FileRef file);
// Opens the file for reading and writing when allowed. When that fails the stream has neither file
// nor handle and IffLastError holds the reason: test it before using the stream.
IffStream* IffOpenFileStream(VolumeRef volume, std::string_view name);
// Closes the file or trims the handle, and frees the stream.
[[nodiscard]] ResultCode IffClose(IffStream* stream);
// Trims the handle and frees the stream; closes no file.
void IffCloseHandleStream(IffStream* stream);
// Sets the handle's size to base + end.
void IffTrimHandle(IffStream& stream);

// The number of bytes read (0 at the end), or a negative Toolbox code.
int32_t IffStreamRead(IffStream& stream, void* buffer, int32_t count);
// A memory stream grows by 4000 spare bytes beyond what a write needs.
[[nodiscard]] ResultCode IffStreamWrite(IffStream& stream, const void* buffer, int32_t count);
[[nodiscard]] ResultCode IffStreamGetSize(IffStream& stream, int32_t& length);
// Past the end stops at the end with kEndOfFile, before the start at 0 with kBadFilePosition.
[[nodiscard]] ResultCode IffStreamSeek(IffStream& stream, int32_t offset, PositionMode mode);
// The length, or kIffStreamFailed.
int32_t IffFileLength(IffStream& stream);
[[nodiscard]] ResultCode IffLastError();

// Writing. Open a stream, IffBeginWrite with the unknown bound, IffBeginWriteGroup 'FORM' with the
// unknown size; then chunks by IffPutChunk or by IffBeginChunk, IffWriteBytes... and IffEndChunk,
// nested groups by IffBeginWriteGroup and IffEndWriteGroup; end the form, close the stream. Stop at
// the first result that is not 0: a failed header leaves its chunk counted as open.

[[nodiscard]] ResultCode IffBeginWrite(IffStream& stream, IffContext& context, int32_t bound);
// A stream holds one top-level group.
[[nodiscard]] ResultCode IffBeginChunk(IffContext& context, FourCharCode identifier, int32_t size);
[[nodiscard]] ResultCode IffWriteBytes(IffContext& context, const void* data, int32_t count);
// Patches an unknown size and pads an odd chunk with one byte 0 that its size does not count.
[[nodiscard]] ResultCode IffEndChunk(IffContext& context);
[[nodiscard]] ResultCode IffPutChunk(IffContext& context, FourCharCode identifier, int32_t size,
                                     const void* data);
[[nodiscard]] ResultCode IffOpenWriteContext(IffContext& parent, IffContext& context);
[[nodiscard]] ResultCode IffBeginWriteGroup(IffContext& parent, FourCharCode group, int32_t size,
                                            FourCharCode subtype, IffContext& context);
[[nodiscard]] ResultCode IffCloseWriteContext(IffContext& context);
[[nodiscard]] ResultCode IffEndWriteGroup(IffContext& context);

// Reading. Open a stream and IffReadFile with handlers. The form handler checks the subtype, opens
// its level with IffOpenReadGroup, loops on IffNextChunk until -1 or an error, reads the chunks it
// knows and leaves the rest (the next call skips them), and ends with IffCloseReadGroup.

[[nodiscard]] ResultCode IffBeginRead(IffStream& stream, IffContext& context,
                                      IffHandlers* handlers);
// The identifier of the next chunk of the level, kIffEndOfGroup or an error; the result is left in
// the context's identifier too. A size that claims more than the level holds is cut to what is left
// and reported as kIffMalformed.
[[nodiscard]] ResultCode IffNextChunk(IffContext& context);
// As IffNextChunk, and a 'PROP' is malformed.
[[nodiscard]] ResultCode IffNextChunkInForm(IffContext& context);
// As IffNextChunk, and any group is malformed.
[[nodiscard]] ResultCode IffNextChunkInProp(IffContext& context);
// As IffNextChunk, and a 'CAT ', 'FORM' or 'LIST' goes to its handler, whose result is returned.
[[nodiscard]] ResultCode IffNextChunkNested(IffContext& context);
// All or nothing: kIffPastChunk before anything is read when the chunk has fewer bytes left, and
// kIffMalformed when the stream ends first.
[[nodiscard]] ResultCode IffReadBytes(IffContext& context, void* buffer, int32_t count);
[[nodiscard]] ResultCode IffReadShorts(IffContext& context, void* buffer, int32_t byteCount);
[[nodiscard]] ResultCode IffReadLongs(IffContext& context, void* buffer, int32_t byteCount);
// A length byte and its text, with one pad byte when the length is even.
[[nodiscard]] ResultCode IffReadPaddedString(IffContext& context, std::span<uint8_t, 256> buffer);
// Moves the position without counting the bytes as read.
[[nodiscard]] ResultCode IffSkipBytes(IffContext& context, int32_t count);
// A level bounded by the parent's open chunk; kIffMalformed when that passes the parent's bound, is
// odd, or lies kIffMaximumDepth levels down.
[[nodiscard]] ResultCode IffOpenReadGroup(IffContext& parent, IffContext& context);
[[nodiscard]] ResultCode IffCloseReadGroup(IffContext& context);
// Reads the top-level group through its handler.
[[nodiscard]] ResultCode IffReadFile(IffStream& stream, IffHandlers* handlers);
// The members of the 'LIST' or 'CAT ' whose header the context has just read. Properties are taken
// only in a 'LIST', before its first other member.
[[nodiscard]] ResultCode IffReadListOrCat(IffContext& context, IffHandlers* handlers);
// A handler that leaves its group unread.
[[nodiscard]] ResultCode IffIgnoreGroup(IffContext& context);

}  // namespace kz
