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

constexpr Status kNoAddressForReading = 103;
constexpr Status kEndOfStream = 200;
constexpr Status kStreamNotOpen = 201;
constexpr Status kStreamAlreadyOpen = 202;
constexpr Status kStreamCannotGrow = 203;
constexpr Status kStreamStorageLocked = 204;
constexpr Status kStreamUnsupported = 205;
constexpr Status kStreamOpenForWriting = 206;
constexpr Status kStreamNotOpenForWriting = 207;
constexpr Status kStreamWithoutStorage = 208;
constexpr Status kStreamLimitReached = 218;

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

    virtual Status OpenRead() = 0;
    virtual Status OpenWrite() = 0;
    virtual Status CloseRead() = 0;
    virtual Status CloseWrite(Truncate truncate) = 0;
    virtual Status Write(const void* bytes, int32_t count) = 0;
    // `count` becomes the number of bytes read.
    virtual Status Read(void* bytes, int32_t& count) = 0;
    virtual int32_t GetLength() = 0;
    // -1 when the stream is closed or has failed for good.
    virtual int32_t GetPosition() = 0;
    virtual Status SetLength(int32_t length) = 0;
    virtual Status SetPosition(int32_t position) = 0;
    virtual Status Skip(int32_t distance);

    // Settings -----------------------------------------------------------------------------------

    Status CurrentStatus() const { return status_; }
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
    Status ReadObject(BaseObject& object) { return object.ReadFrom(*this, 0); }

    Status GetByte(uint8_t& value) { return Deliver(value, ReadByte()); }
    Status GetShort(int16_t& value) { return Deliver(value, ReadShort()); }
    Status GetLong(int32_t& value) { return Deliver(value, ReadLong()); }
    Status GetLongLong(int64_t& value) { return Deliver(value, ReadLongLong()); }
    Status GetDouble(double& value) { return Deliver(value, ReadReal()); }
    Status GetHandle(Handle& value) { return Deliver(value, ReadHandle()); }
    Status GetValue(std::unique_ptr<ValueBase>& value);

    // In each, `count` becomes the number of whole units read.
    Status GetBytes(void* bytes, int32_t& count);
    Status ReadShorts(void* values, int32_t& count);
    Status ReadLongs(void* values, int32_t& count);
    Status ReadReals(double* values, int32_t& count);
    Status GetHandles(Handle* handles, int32_t& count);

    // Writing ------------------------------------------------------------------------------------

    Status PutByte(uint8_t value) { return PutBytes(&value, 1); }
    Status PutShort(int16_t value) { return PutShorts(&value, 1); }
    Status PutLong(int32_t value) { return PutLongs(&value, 1); }
    Status PutLongLong(int64_t value) { return PutUnits(&value, 1, sizeof value); }
    Status PutReal(double value) { return PutReals(&value, 1); }
    Status PutHandle(Handle handle);

    Status PutBytes(const void* bytes, int32_t count);
    Status PutShorts(const void* values, int32_t count) { return PutUnits(values, count, 2); }
    Status PutLongs(const void* values, int32_t count) { return PutUnits(values, count, 4); }
    Status PutReals(const double* values, int32_t count);
    // Two upper-case digits for each byte.
    Status PutHex(const void* bytes, int32_t count);
    // One character of the source's size; nothing when the two sizes differ.
    Status PutChar(const void* character);

    // `mode` is kTaggedValue for a value that ReadValue is to read.
    Status WriteObject(BaseObject& object, int32_t mode = 0) { return object.WriteTo(*this, mode); }

protected:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    Status SetStatus(Status status) { return status_ = status; }
    bool CanPosition() const { return status_ <= kEndOfStream; }

private:
    template <typename T>
    Status Deliver(T& place, T value) const {
        place = value;
        return status_;
    }
    template <typename T>
    T ReadNumber();

    bool MayTransfer(int64_t byteCount);
    bool Swaps() const;
    Status ReadUnits(void* values, int32_t& count, int32_t unitSize);
    Status PutUnits(const void* values, int32_t count, int32_t unitSize);
    template <typename Fill>
    Status PutPrepared(int64_t byteCount, Fill fill);

    StreamSides<StreamOrder> orders_{StreamOrder::Little, StreamOrder::Little};
    StreamSides<int16_t> charSizes_{1, 1};
    Status status_ = kStreamNotOpen;
    StreamLimit* limit_ = nullptr;
};

}  // namespace kz
