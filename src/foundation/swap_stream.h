// The stream through which the engine saves its own objects. It is written in the machine's byte
// order, and swapped on reading when the header says that the writer had the other one.
//
//   1 byte   nonzero when the values must be swapped
//   1 byte   0
//   2 bytes  version
//   ...      numbers; strings as a 16-bit length and the characters; handles as a 32-bit size and
//            the bytes
//
// Every operation stops at its first failure and answers it.
#pragma once

#include <cstdint>

#include "foundation/arrays/number_arrays.h"
#include "foundation/classlib/base_object.h"
#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz {

class SwapStream : public BaseObject {
public:
    // A read past the end delivers what is left and answers kEndOfFile.
    [[nodiscard]] virtual ResultCode Read(void* destination, int32_t count) = 0;
    [[nodiscard]] virtual ResultCode Write(const void* source, int32_t count) = 0;

    [[nodiscard]] virtual ResultCode ReadHeader();
    [[nodiscard]] virtual ResultCode WriteHeader();

    [[nodiscard]] ResultCode PutShort(int16_t value);
    [[nodiscard]] ResultCode PutLong(int32_t value);
    [[nodiscard]] ResultCode PutRect(const Rect& rect);
    [[nodiscard]] ResultCode PutPString(PStringView text);

    // A number that cannot be read whole is 0.
    [[nodiscard]] ResultCode GetShort(int16_t& value);
    [[nodiscard]] ResultCode GetLong(int32_t& value);
    [[nodiscard]] ResultCode GetRect(Rect& rect);
    // Passes over what does not fit.
    [[nodiscard]] ResultCode GetPString(PStringRef text);
    // A new handle, which is the caller's; null on failure.
    [[nodiscard]] ResultCode GetHandle(Handle& handle);

    int32_t GetPosition() const { return position_; }
    virtual int32_t GetSize() const = 0;
    int16_t Version() const { return version_; }
    // The outcome of the last Read or Write, and the bytes that it moved.
    [[nodiscard]] ResultCode LastResult() const { return result_; }
    int32_t LastCount() const { return lastCount_; }

protected:
    [[nodiscard]] ResultCode FinishTransfer(ResultCode result, int32_t count);
    void Rewind() { position_ = 0; }

private:
    static constexpr int16_t kCurrentVersion = 5;

    template <std::integral T>
    [[nodiscard]] ResultCode PutNumber(T value);
    template <std::integral T>
    [[nodiscard]] ResultCode GetNumber(T& value);

    ResultCode result_ = 0;
    int32_t lastCount_ = 0;
    int32_t position_ = 0;
    int16_t version_ = kCurrentVersion;
    bool swap_ = false;
};

class MemorySwapStream : public SwapStream {
public:
    static constexpr ResultCode kNotAtEnd = -1;

    [[nodiscard]] ResultCode Read(void* destination, int32_t count) override;
    // Only at the end of the stream.
    [[nodiscard]] ResultCode Write(const void* source, int32_t count) override;
    int32_t GetSize() const override { return bytes_.GetCount(); }

    // Takes the handle over and starts at its beginning.
    void SetBuffer(Handle handle);
    // Hands the bytes over and starts again empty.
    [[nodiscard]] Handle DetachBuffer();

private:
    ByteRunArray bytes_{100};
};

// The handle stays the caller's.
[[nodiscard]] ResultCode ReadObjectFromHandle(BaseObject& object, Handle handle);
// Gives a new handle, or null on failure.
[[nodiscard]] ResultCode WriteObjectToHandle(BaseObject& object, Handle& handle);

}  // namespace kz
