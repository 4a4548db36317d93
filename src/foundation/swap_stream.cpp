#include "foundation/swap_stream.h"

#include <algorithm>
#include <string>

#include "platform/byte_order.h"
#include "platform/toolbox/memory.h"

namespace kz {

template <std::integral T>
Status SwapStream::PutNumber(T value) {
    if (swap_) value = ReverseBytes(value);
    return Write(&value, sizeof value);
}

template <std::integral T>
Status SwapStream::GetNumber(T& value) {
    const Status status = Read(&value, sizeof value);
    if (status != kNoError) value = 0;
    if (swap_) value = ReverseBytes(value);
    return status;
}

Status SwapStream::ReadHeader() {
    uint8_t flags[2] = {};
    if (const Status status = Read(flags, sizeof flags); status != kNoError) return status;
    swap_ = flags[0] != 0;
    return GetShort(version_);
}

Status SwapStream::WriteHeader() {
    swap_ = false;
    const uint8_t flags[2] = {};
    const Status status = Write(flags, sizeof flags);
    return status != kNoError ? status : PutShort(version_);
}

Status SwapStream::PutShort(int16_t value) {
    return PutNumber(value);
}
Status SwapStream::PutLong(int32_t value) {
    return PutNumber(value);
}
Status SwapStream::GetShort(int16_t& value) {
    return GetNumber(value);
}
Status SwapStream::GetLong(int32_t& value) {
    return GetNumber(value);
}

Status SwapStream::PutRect(const Rect& rect) {
    for (const int16_t edge : {rect.top, rect.left, rect.bottom, rect.right}) {
        if (const Status status = PutShort(edge); status != kNoError) return status;
    }
    return kNoError;
}

Status SwapStream::GetRect(Rect& rect) {
    for (int16_t* edge : {&rect.top, &rect.left, &rect.bottom, &rect.right}) {
        if (const Status status = GetShort(*edge); status != kNoError) return status;
    }
    return kNoError;
}

Status SwapStream::PutPString(PStringView text) {
    const auto length = static_cast<int16_t>(text.size());
    const Status status = PutShort(length);
    return status != kNoError ? status : Write(text.data(), length);
}

Status SwapStream::GetPString(PStringRef text) {
    text.Clear();
    uint16_t length = 0;
    if (const Status status = GetNumber(length); status != kNoError) return status;
    std::string characters(length, '\0');
    const Status status = Read(characters.data(), length);
    characters.resize(static_cast<size_t>(lastCount_));
    text.Assign(characters);
    return status;
}

Status SwapStream::GetHandle(Handle& handle) {
    handle = nullptr;
    int32_t size = 0;
    if (const Status status = GetLong(size); status != kNoError) return status;
    if (size > GetSize() - position_) return kEndOfFile;
    OwnedHandle bytes(TbNewHandle(size));
    if (!bytes) return kMemoryFull;
    const Status status = Read(*bytes.get(), size);
    if (status == kNoError) handle = bytes.release();
    return status;
}

Status SwapStream::FinishTransfer(Status result, int32_t count) {
    position_ += count;
    lastCount_ = count;
    return result_ = result;
}

Status MemorySwapStream::Read(void* destination, int32_t count) {
    const int32_t available = std::clamp(count, 0, GetSize() - GetPosition());
    bytes_.CopyBytesOut(destination, GetPosition(), available);
    return FinishTransfer(available == count ? kNoError : kEndOfFile, available);
}

Status MemorySwapStream::Write(const void* source, int32_t count) {
    if (GetPosition() != GetSize()) return FinishTransfer(kNotAtEnd, 0);
    if (bytes_.AppendBytes(source, count) < 0) return FinishTransfer(kMemoryFull, 0);
    return FinishTransfer(kNoError, count);
}

void MemorySwapStream::SetBuffer(Handle handle) {
    bytes_.AdoptHandle(handle);
    Rewind();
}

Handle MemorySwapStream::DetachBuffer() {
    Rewind();
    return bytes_.DetachHandle();
}

Status ReadObjectFromHandle(BaseObject& object, Handle handle) {
    if (HandleBytes(handle).empty()) return kEndOfFile;
    // The handle may be a purgeable resource, and the object allocates as it reads.
    const ScopedHandleLock lock(handle);
    MemorySwapStream stream;
    stream.SetBuffer(handle);
    Status status = stream.ReadHeader();
    if (status == kNoError) status = object.ReadFromSwapStream(stream, 0);
    static_cast<void>(stream.DetachBuffer());
    return status;
}

Status WriteObjectToHandle(BaseObject& object, Handle& handle) {
    MemorySwapStream stream;
    Status status = stream.WriteHeader();
    if (status == kNoError) status = object.WriteToSwapStream(stream);
    handle = status == kNoError ? stream.DetachBuffer() : nullptr;
    return status;
}

}  // namespace kz
