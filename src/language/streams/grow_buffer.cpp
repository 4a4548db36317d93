/*
 * Writes and reads a growing block of bytes through one handle. Every append goes through
 * AppendToGrowBuffer, which calls Reserve for room, and every read through
 * ReadBytesFromGrowBuffer, which checks the end and moves the position. Plain bytes pass
 * unchanged; the long, short and record calls add the byte swapping on top. Length and position
 * are separate, so a buffer can be read from its start while it is still being written.
 */
#include "language/streams/grow_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/swap_templates.h"

namespace kz {
namespace {

// Makes room for count more bytes after the length, without changing the length. Sums are done in
// 64 bits so that they cannot overflow. With 4000 bytes in use and 200 to add, 4200 rounds up to
// two steps, 8192. A negative count or a missing handle also answers kMemoryFull.
ResultCode Reserve(GrowBuffer& buffer, int32_t count) {
    if (count < 0 || buffer.handle == nullptr) return kMemoryFull;
    if (int64_t{buffer.length} + count <= buffer.capacity) return kNoError;
    const int64_t needed = int64_t{buffer.length} + count;
    const int64_t steps = (needed + kGrowBufferStep - 1) / kGrowBufferStep;
    if (steps * kGrowBufferStep > INT32_MAX) return kMemoryFull;
    const auto capacity = static_cast<int32_t>(steps * kGrowBufferStep);
    if (toolbox::SetHandleSize(buffer.handle, capacity) != kNoError) {
        if (!buffer.purgeAllowed) return kMemoryFull;
        // Purging is tried only after a plain resize has failed, and the resize is then tried once
        // more.
        toolbox::PurgeMemory(capacity);
        if (toolbox::SetHandleSize(buffer.handle, capacity) != kNoError) return kMemoryFull;
    }
    buffer.capacity = capacity;
    return kNoError;
}

template <typename T>
T InBufferOrder(const GrowBuffer& buffer, T number) {
    // Reversing twice gives the number back, so this serves both writing and reading.
    return buffer.swap ? ReverseBytes(number) : number;
}

}  // namespace

ResultCode InitGrowBuffer(GrowBuffer& buffer, bool swap, bool purgeAllowed) {
    // A handle that the buffer held before is forgotten, not freed, so a used buffer must be
    // trimmed or freed first.
    buffer = GrowBuffer{.swap = swap, .purgeAllowed = purgeAllowed};
    buffer.handle = toolbox::NewHandle(kGrowBufferStep);
    if (buffer.handle == nullptr) return kMemoryFull;
    buffer.capacity = kGrowBufferStep;
    return kNoError;
}

void AttachGrowBuffer(GrowBuffer& buffer, bool swap, Handle handle, int32_t length) {
    const int32_t size = handle == nullptr ? 0 : toolbox::GetHandleSize(handle);
    // The length is held within the handle's size. With a null handle both are 0, and appends and
    // reads then fail. Purging stays off for attached buffers.
    buffer = GrowBuffer{.handle = handle,
                        .capacity = size,
                        .length = std::clamp(length, 0, size),
                        .swap = swap,
                        .ownership = BufferOwnership::Attached};
}

void AttachGrowBufferForReading(GrowBuffer& buffer, bool swap, Handle handle, int32_t position) {
    const int32_t size = handle == nullptr ? 0 : toolbox::GetHandleSize(handle);
    AttachGrowBuffer(buffer, swap, handle, size);
    buffer.position = std::clamp(position, 0, size);
}

void SetGrowBufferSwap(GrowBuffer& buffer, bool swap) {
    // Affects only what passes through from now on; bytes already in the buffer stay as they are.
    buffer.swap = swap;
}

// Takes no lock, so there is nothing to undo; it only gives the block's present address, or null.
uint8_t* LockGrowBuffer(GrowBuffer& buffer) {
    if (buffer.handle == nullptr || *buffer.handle == nullptr) return nullptr;
    return *buffer.handle;
}

std::span<const uint8_t> GrowBufferBytes(const GrowBuffer& buffer) {
    if (buffer.handle == nullptr || *buffer.handle == nullptr) return {};
    return {*buffer.handle, static_cast<size_t>(buffer.length)};
}

Handle TrimGrowBuffer(GrowBuffer& buffer) {
    const Handle handle = buffer.handle;
    if (handle != nullptr) {
        // Shrinking cannot fail for want of memory.
        DiscardResult(toolbox::SetHandleSize(handle, buffer.length),
                      "shrinking a block cannot fail");
    }
    // Clearing the buffer gives up the handle, so a later FreeGrowBuffer does nothing. An attached
    // handle is cut and handed back in the same way.
    buffer = GrowBuffer{};
    return handle;
}

// An attached handle keeps the size it has grown to, which can be more than the bytes in use;
// TrimGrowBuffer is the call that cuts it.
void FreeGrowBuffer(GrowBuffer& buffer) {
    if (buffer.ownership == BufferOwnership::Owned && buffer.handle != nullptr) {
        toolbox::DisposeHandle(buffer.handle);
    }
    buffer = GrowBuffer{};
}

ResultCode AppendToGrowBuffer(GrowBuffer& buffer, const void* bytes, int32_t count) {
    const ResultCode reserved = Reserve(buffer, count);
    if (reserved == kNoError && count > 0) {
        // The address is taken after Reserve, which may have moved the block. For the same reason
        // the source must not lie inside this buffer.
        std::memcpy(*buffer.handle + buffer.length, bytes, static_cast<size_t>(count));
        buffer.length += count;
    }
    return reserved;
}

ResultCode AppendLongToGrowBuffer(GrowBuffer& buffer, int32_t number) {
    const int32_t stored = InBufferOrder(buffer, number);
    return AppendToGrowBuffer(buffer, &stored, sizeof stored);
}

ResultCode AppendShortToGrowBuffer(GrowBuffer& buffer, int16_t number) {
    const int16_t stored = InBufferOrder(buffer, number);
    return AppendToGrowBuffer(buffer, &stored, sizeof stored);
}

ResultCode AppendRecordToGrowBuffer(GrowBuffer& buffer, const void* record, int32_t size,
                                    int swapTemplate) {
    // Kept as an offset, since the append may move the block. The swap is then done on the copy in
    // the buffer, so the caller's record stays in memory order.
    const int32_t start = buffer.length;
    if (const ResultCode error = AppendToGrowBuffer(buffer, record, size); error != kNoError) {
        return error;
    }
    if (buffer.swap && size > 0) {
        SwapBlockToFileOrder(swapTemplate,
                             MutableByteSpan(*buffer.handle + start, static_cast<size_t>(size)),
                             ByteOrder::Big);
    }
    return kNoError;
}

ResultCode ReadBytesFromGrowBuffer(GrowBuffer& buffer, void* bytes, int32_t count) {
    // The sum is made in 64 bits, so a huge count fails here instead of wrapping round.
    if (count < 0 || buffer.handle == nullptr || *buffer.handle == nullptr ||
        int64_t{buffer.position} + count > buffer.length) {
        return kEndOfFile;
    }
    if (count > 0) std::memcpy(bytes, *buffer.handle + buffer.position, static_cast<size_t>(count));
    buffer.position += count;
    return kNoError;
}

ResultCode ReadLongFromGrowBuffer(GrowBuffer& buffer, int32_t& number) {
    int32_t stored = 0;
    const ResultCode error = ReadBytesFromGrowBuffer(buffer, &stored, sizeof stored);
    // After a failed read the number is 0, not its former value.
    number = InBufferOrder(buffer, stored);
    return error;
}

ResultCode ReadShortFromGrowBuffer(GrowBuffer& buffer, int16_t& number) {
    int16_t stored = 0;
    const ResultCode error = ReadBytesFromGrowBuffer(buffer, &stored, sizeof stored);
    number = InBufferOrder(buffer, stored);
    return error;
}

ResultCode ReadRecordFromGrowBuffer(GrowBuffer& buffer, void* record, int32_t size,
                                    int swapTemplate) {
    // On failure the record has not been written to, so there is nothing to convert.
    if (const ResultCode error = ReadBytesFromGrowBuffer(buffer, record, size); error != kNoError) {
        return error;
    }
    if (buffer.swap && size > 0) {
        SwapBlockToNative(swapTemplate,
                          MutableByteSpan(static_cast<uint8_t*>(record), static_cast<size_t>(size)),
                          ByteOrder::Big);
    }
    return kNoError;
}

}  // namespace kz
