// The byte streams under the interchange reader and writer.
#include <algorithm>
#include <cstring>
#include <limits>

#include "forms/iff/iff.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// Keeps the first failure since the last open.
ResultCode LastError = kNoError;

// Growing by this much beyond a write keeps a document written chunk by chunk from being resized
// on every chunk.
constexpr int32_t kSpareBytes = 4000;

// Returns the code unchanged so that calls can be wrapped in it. LastError is shared by all
// streams, not kept for each.
ResultCode Note(ResultCode code) {
    if (code != kNoError && LastError == kNoError) LastError = code;
    return code;
}

// The bytes of the handle from the stream's base on, however the handle was changed meanwhile.
std::span<uint8_t> StreamBytes(IffStream& stream) {
    const std::span<uint8_t> bytes = HandleBytes(stream.handle);
    // A base beyond the end of a shrunken handle gives an empty span, which readers see as the end
    // and writers as a lack of room.
    if (stream.base < 0 || static_cast<size_t>(stream.base) > bytes.size()) return {};
    return bytes.subspan(static_cast<size_t>(stream.base));
}

IffStream* NewStream() {
    LastError = kNoError;
    auto* stream = new IffStream;
    stream->marker = IffStream::kOpenMarker;
    return stream;
}

}  // namespace

IffStream* IffOpenHandleStream(Handle handle, int32_t base) {
    IffStream* stream = NewStream();
    stream->handle = handle;
    // A negative base counts as 0. The end, capacity and position are all relative to the base: a
    // handle of 100 bytes with base 20 has end 80.
    stream->base = std::max(base, 0);
    stream->end = std::max(toolbox::GetHandleSize(handle) - stream->base, 0);
    stream->capacity = stream->end;
    return stream;
}

// The stream takes over the open file: IffClose closes it.
IffStream* IffOpenRefStream(FileRef file) {
    IffStream* stream = NewStream();
    stream->file = file;
    return stream;
}

// Returns a stream even when the file cannot be opened. IffLastError gives the reason, and reads,
// writes and seeks on the stream then report kFileNotOpen.
IffStream* IffOpenFileStream(VolumeRef volume, std::string_view name) {
    IffStream* stream = NewStream();
    const auto [code, file] = toolbox::OpenFile(name, volume);
    if (code == kNoError) {
        stream->file = file;
    } else {
        LastError = code;
    }
    return stream;
}

ResultCode IffClose(IffStream* stream) {
    if (stream == nullptr) return kNoError;
    stream->marker = 0;
    ResultCode result = kNoError;
    if (stream->file != kNoFile) {
        // Only a failed file close reaches the caller as a result; a failed trim is found through
        // IffLastError alone. The handle itself is not disposed of.
        result = Note(toolbox::CloseFile(stream->file));
    } else if (stream->handle != nullptr) {
        IffTrimHandle(*stream);
    }
    delete stream;
    return result;
}

// Meant for handle streams: a file held by the stream is not closed here.
void IffCloseHandleStream(IffStream* stream) {
    if (stream == nullptr) return;
    stream->marker = 0;
    if (stream->handle != nullptr) IffTrimHandle(*stream);
    delete stream;
}

void IffTrimHandle(IffStream& stream) {
    const int32_t size = stream.base + stream.end;
    // A handle that was only read already has this size and is left untouched.
    if (toolbox::GetHandleSize(stream.handle) == size) return;
    DiscardResult(Note(toolbox::SetHandleSize(stream.handle, size)),
                  "shrinking to what was written; Note keeps a failure in LastError");
    // The spare bytes are given up, so a later write past the end has to grow the handle again.
    stream.capacity = stream.end;
}

int32_t IffStreamRead(IffStream& stream, void* buffer, int32_t count) {
    if (count < 0) return Note(kBadParameter);
    if (stream.file != kNoFile) {
        int32_t done = count;
        const ResultCode result = toolbox::ReadFile(stream.file, done, buffer);
        // Meeting the end is no failure: the caller sees the shorter count.
        if (result != kNoError && result != kEndOfFile) return Note(result);
        return done;
    }
    if (stream.handle == nullptr) return Note(kFileNotOpen);
    const std::span<uint8_t> bytes = StreamBytes(stream);
    // The handle may have shrunk since the open, so the smaller end counts. With end 100 and
    // position 90, a request for 20 gives 10; if only 80 bytes are left, the difference is -10 and
    // the clamp makes it 0.
    const int64_t available =
        std::min<int64_t>(stream.end, static_cast<int64_t>(bytes.size())) - stream.position;
    const auto done = static_cast<int32_t>(std::clamp<int64_t>(available, 0, count));
    if (done > 0) std::memcpy(buffer, bytes.data() + stream.position, static_cast<size_t>(done));
    stream.position += done;
    return done;
}

ResultCode IffStreamWrite(IffStream& stream, const void* buffer, int32_t count) {
    if (count < 0) return Note(kBadParameter);
    if (stream.file != kNoFile) {
        int32_t done = count;
        return Note(toolbox::WriteFile(stream.file, done, buffer));
    }
    if (stream.handle == nullptr) return Note(kFileNotOpen);
    const int64_t needed = int64_t{stream.position} + count;
    // A first write of 8 bytes to an empty handle with base 0 makes it 4008 bytes long, and writes
    // up to that offset then need no resizing.
    if (needed > stream.capacity) {
        const int64_t size = stream.base + needed + kSpareBytes;
        if (size > std::numeric_limits<int32_t>::max()) return Note(kMemoryFull);
        const ResultCode grown = toolbox::SetHandleSize(stream.handle, static_cast<int32_t>(size));
        if (grown != kNoError) return Note(grown);
        stream.capacity = static_cast<int32_t>(needed + kSpareBytes);
    }
    // Fetched only after the growth, since resizing a handle can move its block.
    const std::span<uint8_t> bytes = StreamBytes(stream);
    if (static_cast<int64_t>(bytes.size()) < needed) return Note(kMemoryFull);
    if (count > 0) std::memcpy(bytes.data() + stream.position, buffer, static_cast<size_t>(count));
    stream.position = static_cast<int32_t>(needed);
    // Writing over earlier bytes, as when a chunk size is patched, must not shorten the stream.
    stream.end = std::max(stream.end, stream.position);
    return kNoError;
}

ResultCode IffStreamGetSize(IffStream& stream, int32_t& length) {
    if (stream.file != kNoFile) {
        const auto [code, end] = toolbox::GetEndOfFile(stream.file);
        if (code != kNoError) return Note(code);
        // Positions and sizes are 32-bit throughout, so a longer file is refused instead of having
        // its length cut.
        if (end > std::numeric_limits<int32_t>::max()) return Note(kBadFilePosition);
        length = static_cast<int32_t>(end);
        return kNoError;
    }
    if (stream.handle == nullptr) return Note(kFileNotOpen);
    // The written end, not the handle's size, which can include spare bytes.
    length = stream.end;
    return kNoError;
}

ResultCode IffStreamSeek(IffStream& stream, int32_t offset, PositionMode mode) {
    if (stream.file != kNoFile) return Note(toolbox::SetFilePosition(stream.file, mode, offset));
    if (stream.handle == nullptr) return Note(kFileNotOpen);
    int64_t position = stream.position;
    switch (mode) {
        case PositionMode::FromStart: position = offset; break;
        case PositionMode::FromEnd: position = int64_t{stream.end} + offset; break;
        case PositionMode::FromMark: position += offset; break;
        case PositionMode::AtMark: break;
    }
    // Standing exactly at the end is allowed. A failed seek still moves a handle stream to the
    // nearest limit: with end 50, going 20 on from 40 leaves it at 50 and returns kEndOfFile.
    if (position > stream.end) {
        stream.position = stream.end;
        return Note(kEndOfFile);
    }
    if (position < 0) {
        stream.position = 0;
        return Note(kBadFilePosition);
    }
    stream.position = static_cast<int32_t>(position);
    return kNoError;
}

int32_t IffFileLength(IffStream& stream) {
    int32_t length = 0;
    // Length and failure share one return value; callers test for a negative one.
    if (IffStreamGetSize(stream, length) != kNoError) return kIffStreamFailed;
    return length;
}

// Reading the error does not clear it, and it outlives the stream; opening another stream resets
// it.
ResultCode IffLastError() {
    return LastError;
}

}  // namespace kz
