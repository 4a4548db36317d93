/*
 * Saves and loads objects as a flat run of bytes, swapping numbers on reading when the header asks
 * for it. The typed calls end in the virtual Read and Write, and the memory stream's versions of
 * those report through FinishTransfer, which alone advances the position. ReadHeader has to come
 * before other reads, since it decides the swapping. The two functions at the end wrap a whole
 * object in a header and a memory stream.
 */
#include "foundation/swap_stream.h"

#include <algorithm>
#include <string>

#include "platform/byte_order.h"
#include "platform/toolbox/memory.h"

namespace kz {

template <std::integral T>
ResultCode SwapStream::PutNumber(T value) {
    if (swap_) value = ReverseBytes(value);
    return Write(&value, sizeof value);
}

template <std::integral T>
ResultCode SwapStream::GetNumber(T& value) {
    const ResultCode status = Read(&value, sizeof value);
    // A short read may have filled some of the bytes, so the number is cleared; swapping 0
    // afterwards changes nothing.
    if (status != kNoError) value = 0;
    if (swap_) value = ReverseBytes(value);
    return status;
}

ResultCode SwapStream::ReadHeader() {
    uint8_t flags[2] = {};
    if (const ResultCode status = Read(flags, sizeof flags); status != kNoError) return status;
    // Must be set before the version is read, because the version is itself swapped: a 5 from the
    // other byte order arrives as 0x0500.
    swap_ = flags[0] != 0;
    return GetShort(version_);
}

ResultCode SwapStream::WriteHeader() {
    swap_ = false;
    const uint8_t flags[2] = {};
    const ResultCode status = Write(flags, sizeof flags);
    return status != kNoError ? status : PutShort(version_);
}

ResultCode SwapStream::PutShort(int16_t value) {
    return PutNumber(value);
}
ResultCode SwapStream::PutLong(int32_t value) {
    return PutNumber(value);
}
ResultCode SwapStream::GetShort(int16_t& value) {
    return GetNumber(value);
}
ResultCode SwapStream::GetLong(int32_t& value) {
    return GetNumber(value);
}

ResultCode SwapStream::PutRect(const Rect& rect) {
    for (const int16_t edge : {rect.top, rect.left, rect.bottom, rect.right}) {
        if (const ResultCode status = PutShort(edge); status != kNoError) return status;
    }
    return kNoError;
}

ResultCode SwapStream::GetRect(Rect& rect) {
    for (int16_t* edge : {&rect.top, &rect.left, &rect.bottom, &rect.right}) {
        if (const ResultCode status = GetShort(*edge); status != kNoError) return status;
    }
    return kNoError;
}

ResultCode SwapStream::PutPString(PStringView text) {
    const auto length = static_cast<int16_t>(text.size());
    const ResultCode status = PutShort(length);
    return status != kNoError ? status : Write(text.data(), length);
}

ResultCode SwapStream::GetPString(PStringRef text) {
    text.Clear();
    // Unsigned, so that a length above 32767 does not turn negative.
    uint16_t length = 0;
    if (const ResultCode status = GetNumber(length); status != kNoError) return status;
    // The whole run is read into a temporary string so that the position ends behind it even when
    // the text is too small: of 300 characters a PString255 keeps 255, and the next read starts
    // after all 300.
    std::string characters(length, '\0');
    const ResultCode status = Read(characters.data(), length);
    characters.resize(static_cast<size_t>(lastCount_));
    text.Assign(characters);
    return status;
}

ResultCode SwapStream::GetHandle(Handle& handle) {
    handle = nullptr;
    int32_t size = 0;
    if (const ResultCode status = GetLong(size); status != kNoError) return status;
    // Checked before allocating, so that a damaged size cannot ask for a huge block. Subtracting
    // avoids the overflow that position plus size could cause.
    if (size > GetSize() - position_) return kEndOfFile;
    OwnedHandle bytes(toolbox::NewHandle(size));
    if (!bytes) return kMemoryFull;
    const ResultCode status = Read(*bytes.get(), size);
    if (status == kNoError) handle = bytes.release();
    return status;
}

ResultCode SwapStream::FinishTransfer(ResultCode result, int32_t count) {
    position_ += count;
    lastCount_ = count;
    return result_ = result;
}

ResultCode MemorySwapStream::Read(void* destination, int32_t count) {
    // The position never passes the size, so the range is valid. With 4 bytes left, a request for
    // 10 copies 4 and answers kEndOfFile.
    const int32_t available = std::clamp(count, 0, GetSize() - GetPosition());
    bytes_.CopyBytesOut(destination, GetPosition(), available);
    return FinishTransfer(available == count ? kNoError : kEndOfFile, available);
}

ResultCode MemorySwapStream::Write(const void* source, int32_t count) {
    if (GetPosition() != GetSize()) return FinishTransfer(kNotAtEnd, 0);
    if (bytes_.AppendBytes(source, count) < 0) return FinishTransfer(kMemoryFull, 0);
    return FinishTransfer(kNoError, count);
}

void MemorySwapStream::SetBuffer(Handle handle) {
    bytes_.AdoptHandle(handle);
    Rewind();
}

Handle MemorySwapStream::DetachBuffer() {
    // The position must return to 0 along with the emptied array, or the next Write would be
    // refused as not at the end.
    Rewind();
    return bytes_.DetachHandle();
}

ResultCode ReadObjectFromHandle(BaseObject& object, Handle handle) {
    if (HandleBytes(handle).empty()) return kEndOfFile;
    // The handle may be a purgeable resource, and the object allocates as it reads.
    const ScopedHandleLock lock(handle);
    MemorySwapStream stream;
    stream.SetBuffer(handle);
    ResultCode status = stream.ReadHeader();
    if (status == kNoError) status = object.ReadFromSwapStream(stream, 0);
    // Takes the handle back out on success and failure alike, before the stream is destroyed,
    // because it still belongs to the caller.
    static_cast<void>(stream.DetachBuffer());
    return status;
}

ResultCode WriteObjectToHandle(BaseObject& object, Handle& handle) {
    MemorySwapStream stream;
    ResultCode status = stream.WriteHeader();
    if (status == kNoError) status = object.WriteToSwapStream(stream);
    handle = status == kNoError ? stream.DetachBuffer() : nullptr;
    return status;
}

}  // namespace kz
