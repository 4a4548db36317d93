#include "foundation/classlib/streams/stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/picture_formats.h"
#include "foundation/classlib/values/scalar_values.h"
#include "foundation/memory/byte_swap.h"
#include "foundation/numbers/stored_real.h"

namespace kz {
namespace {

constexpr int32_t kRealSize = 8;

StreamOrder ResolveOrder(StreamOrder requested, StreamOrder current) {
    switch (requested) {
        case StreamOrder::Native: return StreamOrder::Little;
        case StreamOrder::Portable: return StreamOrder::Big;
        case StreamOrder::Unchanged: return current;
        default: return requested;
    }
}

void SwapUnits(void* values, int32_t count, int32_t unitSize) {
    switch (unitSize) {
        case sizeof(uint16_t): SwapBytes16Array(values, count); break;
        case sizeof(uint32_t): SwapBytes32Array(values, count); break;
        case sizeof(uint64_t): SwapBytes64Array(values, count); break;
        default: break;
    }
}

}  // namespace

ResultCode Stream::Skip(int32_t distance) {
    const int32_t position = GetPosition();
    if (position < 0) return status_;
    return SetPosition(static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{position} + distance, INT32_MIN, INT32_MAX)));
}

void Stream::SetByteOrders(StreamOrder source, StreamOrder destination) {
    orders_.source = ResolveOrder(source, orders_.source);
    orders_.destination = ResolveOrder(destination, orders_.destination);
}

void Stream::SetCharSizes(int16_t source, int16_t destination) {
    if (source != kSameCharSize) charSizes_.source = source;
    if (destination != kSameCharSize) charSizes_.destination = destination;
}

bool Stream::Swaps() const {
    return (orders_.source == StreamOrder::Little) != (orders_.destination == StreamOrder::Little);
}

bool Stream::MayTransfer(int64_t byteCount) {
    if (status_ != 0) return false;
    if (limit_ != nullptr && limit_->Refuses(static_cast<int32_t>(byteCount))) {
        DiscardResult(SetStatus(kStreamLimitReached), "kept as the stream's status");
        return false;
    }
    return true;
}

bool Stream::Require(int64_t byteCount) {
    if (status_ != 0) return false;
    const int32_t position = GetPosition();
    if (byteCount < 0 || position < 0 || byteCount > int64_t{GetLength()} - position) {
        DiscardResult(SetStatus(kEndOfStream), "kept as the stream's status");
        return false;
    }
    return true;
}

// Reading
// ------------------------------------------------------------------------------------------

template <typename T>
T Stream::ReadNumber() {
    T value{};
    int32_t count = 1;
    DiscardResult(ReadUnits(&value, count, sizeof value), "the stream keeps its first failure");
    return status_ == 0 ? value : T{};
}

uint8_t Stream::ReadByte() {
    return ReadNumber<uint8_t>();
}
int16_t Stream::ReadShort() {
    return ReadNumber<int16_t>();
}
int32_t Stream::ReadLong() {
    return ReadNumber<int32_t>();
}
int64_t Stream::ReadLongLong() {
    return ReadNumber<int64_t>();
}

double Stream::ReadReal() {
    double value = 0;
    int32_t count = 1;
    DiscardResult(ReadReals(&value, count), "the stream keeps its first failure");
    return status_ == 0 ? value : 0;
}

Handle Stream::ReadHandle() {
    const int32_t size = ReadLong();
    if (status_ != 0 || !Require(size)) return nullptr;
    const Handle handle = HandleManager::NewHandle(size);
    if (handle == nullptr) {
        DiscardResult(SetStatus(kNoMemoryForStream), "kept as the stream's status");
        return nullptr;
    }
    int32_t count = size;
    if (GetBytes(*handle, count) != 0) {
        HandleManager::DisposeHandle(handle);
        return nullptr;
    }
    return handle;
}

std::unique_ptr<ValueBase> Stream::ReadValue() {
    const auto kind = static_cast<ValueKind>(ReadLong());
    if (status_ != 0) return nullptr;
    std::unique_ptr<ValueBase> value;
    switch (kind) {
        case ValueKind::String: {
            const auto storage = static_cast<StorageKind>(ReadLong());
            if (status_ != 0) return nullptr;
            value = NewStringOfStorageKind(storage);
            break;
        }
        case ValueKind::Picture: {
            const int32_t pictureKind = ReadLong();
            if (status_ != 0) return nullptr;
            value = NewPictureValue(static_cast<PictureFormat>(pictureKind));
            break;
        }
        case ValueKind::Null:
        case ValueKind::Boolean:
        case ValueKind::Short:
        case ValueKind::Long:
        case ValueKind::Real:
        case ValueKind::Time:
        case ValueKind::Date: value = NewValueOfKind(kind); break;
        default: break;  // arrays are read by their owners; other kinds are not stored alone
    }
    if (value == nullptr) return nullptr;
    if (value->ReadFrom(*this, 0) != 0) return nullptr;
    return value;
}

ResultCode Stream::GetValue(std::unique_ptr<ValueBase>& value) {
    value = ReadValue();
    return status_;
}

ResultCode Stream::GetBytes(void* bytes, int32_t& count) {
    return ReadUnits(bytes, count, 1);
}

ResultCode Stream::ReadUnits(void* values, int32_t& count, int32_t unitSize) {
    const int64_t byteCount = int64_t{std::max(count, 0)} * unitSize;
    if (byteCount > INT32_MAX || !MayTransfer(byteCount)) {
        count = 0;
        return status_;
    }
    int32_t read = static_cast<int32_t>(byteCount);
    DiscardResult(Read(values, read), "the stream keeps its first failure");
    count = read / unitSize;
    if (unitSize > 1 && Swaps() && status_ <= kEndOfStream) SwapUnits(values, count, unitSize);
    return status_;
}

ResultCode Stream::ReadShorts(void* values, int32_t& count) {
    return ReadUnits(values, count, 2);
}

ResultCode Stream::ReadLongs(void* values, int32_t& count) {
    return ReadUnits(values, count, 4);
}

// Ten-byte reals are converted one by one, so that each fills exactly one double.
ResultCode Stream::ReadReals(double* values, int32_t& count) {
    if (orders_.source != StreamOrder::BigExtended) return ReadUnits(values, count, kRealSize);
    int32_t converted = 0;
    for (; converted < count; ++converted) {
        uint8_t stored[kStoredRealSize];
        int32_t read = kStoredRealSize;
        if (ReadUnits(stored, read, 1) != 0) break;
        values[converted] = ExtendedBEToDouble(stored);
    }
    count = converted;
    return status_;
}

ResultCode Stream::GetHandles(Handle* handles, int32_t& count) {
    int32_t filled = 0;
    for (; filled < count; ++filled) {
        handles[filled] = ReadHandle();
        if (handles[filled] == nullptr) break;
    }
    count = filled;
    return status_;
}

// Writing
// ------------------------------------------------------------------------------------------

template <typename Fill>
ResultCode Stream::PutPrepared(int64_t byteCount, Fill fill) {
    if (byteCount < 0 || byteCount > INT32_MAX || !MayTransfer(byteCount)) return status_;
    std::vector<uint8_t> scratch(static_cast<size_t>(byteCount));
    fill(scratch.data());
    DiscardResult(Write(scratch.data(), static_cast<int32_t>(byteCount)),
                  "the stream keeps its first failure");
    return status_;
}

ResultCode Stream::PutBytes(const void* bytes, int32_t count) {
    if (count < 0 || !MayTransfer(count)) return status_;
    DiscardResult(Write(bytes, count), "the stream keeps its first failure");
    return status_;
}

ResultCode Stream::PutUnits(const void* values, int32_t count, int32_t unitSize) {
    const int64_t byteCount = int64_t{std::max(count, 0)} * unitSize;
    if (unitSize == 1 || !Swaps()) {
        if (byteCount > INT32_MAX || !MayTransfer(byteCount)) return status_;
        DiscardResult(Write(values, static_cast<int32_t>(byteCount)),
                      "the stream keeps its first failure");
        return status_;
    }
    return PutPrepared(byteCount, [&](uint8_t* scratch) {
        std::memcpy(scratch, values, static_cast<size_t>(byteCount));
        SwapUnits(scratch, count, unitSize);
    });
}

ResultCode Stream::PutReals(const double* values, int32_t count) {
    if (orders_.destination != StreamOrder::BigExtended) {
        return PutUnits(values, count, kRealSize);
    }
    return PutPrepared(int64_t{std::max(count, 0)} * kStoredRealSize, [&](uint8_t* scratch) {
        for (int32_t i = 0; i < count; ++i) {
            DoubleToExtendedBE(values[i], scratch + i * kStoredRealSize);
        }
    });
}

ResultCode Stream::PutHandle(Handle handle) {
    const int32_t size = handle != nullptr ? HandleManager::GetHandleSize(handle) : 0;
    DiscardResult(PutLong(size), "the stream keeps its first failure");
    if (size == 0) return status_;
    const bool wasLocked = HandleManager::IsLocked(handle);
    DiscardResult(PutBytes(HandleManager::LockHandle(handle), size),
                  "the stream keeps its first failure");
    if (!wasLocked) HandleManager::UnlockHandle(handle);
    return status_;
}

ResultCode Stream::PutHex(const void* bytes, int32_t count) {
    const auto* source = static_cast<const uint8_t*>(bytes);
    return PutPrepared(int64_t{std::max(count, 0)} * 2, [&](uint8_t* scratch) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        for (int32_t i = 0; i < count; ++i) {
            scratch[2 * i] = kDigits[source[i] >> 4];
            scratch[2 * i + 1] = kDigits[source[i] & 0xF];
        }
    });
}

ResultCode Stream::PutChar(const void* character) {
    if (charSizes_.source != charSizes_.destination) return status_;
    if (charSizes_.source == sizeof(int16_t)) {
        int16_t unit = 0;
        std::memcpy(&unit, character, sizeof unit);
        return PutShort(unit);
    }
    return PutByte(*static_cast<const uint8_t*>(character));
}

}  // namespace kz
