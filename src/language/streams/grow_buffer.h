// A byte buffer over one handle that grows in 4096-byte steps, written at its end and read from a
// position. With the swap flag set, the numbers that pass through it are in the other byte order.
//
// The buffer owns its handle until TrimGrowBuffer hands it over or FreeGrowBuffer frees it; an
// attached handle stays the caller's, but the buffer may resize it. Every call that appends may
// move the block. Nothing here yields.
#pragma once

#include <cstdint>
#include <span>

#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

enum class BufferOwnership : uint8_t { Owned, Attached };

struct GrowBuffer {
    Handle handle = nullptr;
    int32_t capacity = 0;  // The handle's size.
    int32_t length = 0;    // The bytes in use, from 0.
    int32_t position = 0;  // Where reading goes on.
    bool swap = false;
    bool purgeAllowed = false;  // Growing may purge other purgeable blocks to find room.
    BufferOwnership ownership = BufferOwnership::Owned;
};

constexpr int32_t kGrowBufferStep = 4096;

// A new empty buffer of one step. kMemoryFull, and a buffer without handle, when there is none.
[[nodiscard]] ResultCode InitGrowBuffer(GrowBuffer& buffer, bool swap, bool purgeAllowed = false);
// Writes into the caller's handle from `length` on; its first `length` bytes are kept.
void AttachGrowBuffer(GrowBuffer& buffer, bool swap, Handle handle, int32_t length = 0);
// Reads the whole handle from the position.
void AttachGrowBufferForReading(GrowBuffer& buffer, bool swap, Handle handle, int32_t position = 0);

void SetGrowBufferSwap(GrowBuffer& buffer, bool swap);
inline int32_t GetGrowBufferPosition(const GrowBuffer& buffer) {
    return buffer.position;
}
inline int32_t GetGrowBufferLength(const GrowBuffer& buffer) {
    return buffer.length;
}
// The bytes in use; good until the buffer grows.
uint8_t* LockGrowBuffer(GrowBuffer& buffer);
std::span<const uint8_t> GrowBufferBytes(const GrowBuffer& buffer);

// Cuts the handle to the bytes in use and hands it to the caller; the buffer is empty after.
[[nodiscard]] Handle TrimGrowBuffer(GrowBuffer& buffer);
// Frees an owned handle; leaves an attached one to its owner.
void FreeGrowBuffer(GrowBuffer& buffer);

// Each fails with kMemoryFull, and then appends nothing.
[[nodiscard]] ResultCode AppendToGrowBuffer(GrowBuffer& buffer, const void* bytes, int32_t count);
[[nodiscard]] ResultCode AppendLongToGrowBuffer(GrowBuffer& buffer, int32_t number);
[[nodiscard]] ResultCode AppendShortToGrowBuffer(GrowBuffer& buffer, int16_t number);
// A record in memory order, converted by its byte-swap template when the flag is set.
[[nodiscard]] ResultCode AppendRecordToGrowBuffer(GrowBuffer& buffer, const void* record,
                                                  int32_t size, int swapTemplate);

// Each fails with kEndOfFile when the data end, leaving the position as it was.
[[nodiscard]] ResultCode ReadBytesFromGrowBuffer(GrowBuffer& buffer, void* bytes, int32_t count);
[[nodiscard]] ResultCode ReadLongFromGrowBuffer(GrowBuffer& buffer, int32_t& number);
[[nodiscard]] ResultCode ReadShortFromGrowBuffer(GrowBuffer& buffer, int16_t& number);
[[nodiscard]] ResultCode ReadRecordFromGrowBuffer(GrowBuffer& buffer, void* record, int32_t size,
                                                  int swapTemplate);

}  // namespace kz
