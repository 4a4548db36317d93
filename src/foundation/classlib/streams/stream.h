// Carries the class library's objects in and out of memory, in either byte order.
//
// A stream starts closed. Once it is open, transfers run until the first failure, which sticks:
// later transfers do nothing and read zeros, so a caller looks at the status once, at the end.
// Closing answers that status. Statuses up to kEndOfStream are soft: positioning clears them.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/base_object.h"

namespace kz {

class ValueBase;

constexpr ResultCode kNoAddressForReading = 103;
constexpr ResultCode kEndOfStream = 200;
constexpr ResultCode kStreamNotOpen = 201;
constexpr ResultCode kStreamAlreadyOpen = 202;
constexpr ResultCode kStreamCannotGrow = 203;
constexpr ResultCode kStreamStorageLocked = 204;
constexpr ResultCode kStreamUnsupported = 205;
constexpr ResultCode kStreamOpenForWriting = 206;
constexpr ResultCode kStreamNotOpenForWriting = 207;
constexpr ResultCode kStreamWithoutStorage = 208;
constexpr ResultCode kStreamLimitReached = 218;

enum class StreamOrder : int16_t {
    BigExtended = 0,  // big-endian, with reals of ten bytes
    Big = 1,
    Little = 2,
    // Only for SetByteOrders.
    Native = -1,    // Little
    Portable = -2,  // Big
    Unchanged = -3,
};

// Whether closing cuts the storage at the end of the data.
enum class Truncate { No, Yes };

// For reading, the source is the stream and the destination is memory; for writing, the reverse.
template <typename T>
struct StreamSides {
    T source;
    T destination;
};

class StreamLimit : public BaseObject {
public:
    // Asked before each typed transfer.
    virtual bool Refuses(int32_t byteCount) = 0;
};

class Stream : public BaseObject {
public:
    // What a storage implements ------------------------------------------------------------------

    [[nodiscard]] virtual ResultCode OpenRead() = 0;
    [[nodiscard]] virtual ResultCode OpenWrite() = 0;
    [[nodiscard]] virtual ResultCode CloseRead() = 0;
    [[nodiscard]] virtual ResultCode CloseWrite(Truncate truncate) = 0;
    [[nodiscard]] virtual ResultCode Write(const void* bytes, int32_t count) = 0;
    // `count` becomes the number of bytes read.
    [[nodiscard]] virtual ResultCode Read(void* bytes, int32_t& count) = 0;
    virtual int32_t GetLength() = 0;
    // -1 when the stream is closed or has failed for good.
    virtual int32_t GetPosition() = 0;
    [[nodiscard]] virtual ResultCode SetLength(int32_t length) = 0;
    [[nodiscard]] virtual ResultCode SetPosition(int32_t position) = 0;
    [[nodiscard]] virtual ResultCode Skip(int32_t distance);

    // Settings -----------------------------------------------------------------------------------

    [[nodiscard]] ResultCode CurrentStatus() const { return status_; }
    bool Ok() const { return status_ == 0; }

    // Both start as Little.
    void SetByteOrders(StreamOrder source, StreamOrder destination);
    StreamSides<StreamOrder> GetByteOrders() const { return orders_; }

    // In bytes; both start as 1.
    static constexpr int16_t kSameCharSize = -2;
    void SetCharSizes(int16_t source, int16_t destination);
    StreamSides<int16_t> GetCharSizes() const { return charSizes_; }

    // Not owned; may be null.
    void SetLimit(StreamLimit* limit) { limit_ = limit; }

    // Reading ------------------------------------------------------------------------------------

    // For a size that came from the stream, before memory is taken for it: false, and
    // kEndOfStream, unless that many bytes are left.
    [[nodiscard]] bool Require(int64_t byteCount);

    uint8_t ReadByte();
    int16_t ReadShort();
    int32_t ReadLong();
    int64_t ReadLongLong();
    double ReadReal();
    // A length and that many bytes, in a new handle of the caller's; null on failure.
    [[nodiscard]] Handle ReadHandle();
    // A single value that was written tagged; null on failure and for arrays and unknown kinds.
    std::unique_ptr<ValueBase> ReadValue();
    [[nodiscard]] ResultCode ReadObject(BaseObject& object) { return object.ReadFrom(*this, 0); }

    [[nodiscard]] ResultCode GetByte(uint8_t& value) { return Deliver(value, ReadByte()); }
    [[nodiscard]] ResultCode GetShort(int16_t& value) { return Deliver(value, ReadShort()); }
    [[nodiscard]] ResultCode GetLong(int32_t& value) { return Deliver(value, ReadLong()); }
    [[nodiscard]] ResultCode GetLongLong(int64_t& value) { return Deliver(value, ReadLongLong()); }
    [[nodiscard]] ResultCode GetDouble(double& value) { return Deliver(value, ReadReal()); }
    [[nodiscard]] ResultCode GetHandle(Handle& value) { return Deliver(value, ReadHandle()); }
    [[nodiscard]] ResultCode GetValue(std::unique_ptr<ValueBase>& value);

    // In each, `count` becomes the number of whole units read.
    [[nodiscard]] ResultCode GetBytes(void* bytes, int32_t& count);
    [[nodiscard]] ResultCode ReadShorts(void* values, int32_t& count);
    [[nodiscard]] ResultCode ReadLongs(void* values, int32_t& count);
    [[nodiscard]] ResultCode ReadReals(double* values, int32_t& count);
    [[nodiscard]] ResultCode GetHandles(Handle* handles, int32_t& count);

    // Writing ------------------------------------------------------------------------------------

    [[nodiscard]] ResultCode PutByte(uint8_t value) { return PutBytes(&value, 1); }
    [[nodiscard]] ResultCode PutShort(int16_t value) { return PutShorts(&value, 1); }
    [[nodiscard]] ResultCode PutLong(int32_t value) { return PutLongs(&value, 1); }
    [[nodiscard]] ResultCode PutLongLong(int64_t value) {
        return PutUnits(&value, 1, sizeof value);
    }
    [[nodiscard]] ResultCode PutReal(double value) { return PutReals(&value, 1); }
    [[nodiscard]] ResultCode PutHandle(Handle handle);

    [[nodiscard]] ResultCode PutBytes(const void* bytes, int32_t count);
    [[nodiscard]] ResultCode PutShorts(const void* values, int32_t count) {
        return PutUnits(values, count, 2);
    }
    [[nodiscard]] ResultCode PutLongs(const void* values, int32_t count) {
        return PutUnits(values, count, 4);
    }
    [[nodiscard]] ResultCode PutReals(const double* values, int32_t count);
    // Two upper-case digits for each byte.
    [[nodiscard]] ResultCode PutHex(const void* bytes, int32_t count);
    // One character of the source's size; nothing when the two sizes differ.
    [[nodiscard]] ResultCode PutChar(const void* character);

    // `mode` is kTaggedValue for a value that ReadValue is to read.
    [[nodiscard]] ResultCode WriteObject(BaseObject& object, int32_t mode = 0) {
        return object.WriteTo(*this, mode);
    }

protected:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    [[nodiscard]] ResultCode SetStatus(ResultCode status) { return status_ = status; }
    bool CanPosition() const { return status_ <= kEndOfStream; }

private:
    template <typename T>
    [[nodiscard]] ResultCode Deliver(T& place, T value) const {
        place = value;
        return status_;
    }
    template <typename T>
    T ReadNumber();

    bool MayTransfer(int64_t byteCount);
    bool Swaps() const;
    [[nodiscard]] ResultCode ReadUnits(void* values, int32_t& count, int32_t unitSize);
    [[nodiscard]] ResultCode PutUnits(const void* values, int32_t count, int32_t unitSize);
    template <typename Fill>
    [[nodiscard]] ResultCode PutPrepared(int64_t byteCount, Fill fill);

    StreamSides<StreamOrder> orders_{StreamOrder::Little, StreamOrder::Little};
    StreamSides<int16_t> charSizes_{1, 1};
    ResultCode status_ = kStreamNotOpen;
    StreamLimit* limit_ = nullptr;
};

}  // namespace kz
