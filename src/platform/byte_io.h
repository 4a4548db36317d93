// The bounds-checked reader and the writer that every codec is built on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/byte_order.h"
#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz {

using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;
using ByteVector = std::vector<uint8_t>;

inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads bytes that it does not own. A read past the end fails the reader for good and gives
// zeros or an empty result from then on, so a codec reads a whole record and asks Ok() once.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes, ByteOrder order = ByteOrder::Big)
        : bytes_(bytes), order_(order) {}

    [[nodiscard]] bool Ok() const { return ok_; }
    // For a codec that finds a value out of range.
    void Fail() {
        ok_ = false;
        position_ = bytes_.size();
    }

    ByteOrder Order() const { return order_; }
    void SetOrder(ByteOrder order) { order_ = order; }

    size_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return Remaining() == 0; }
    void Seek(size_t position);
    void Skip(size_t count) { Bytes(count); }
    void AlignTo(size_t multiple);

    template <std::integral T>
    T Integer() {
        const ByteSpan bytes = Bytes(sizeof(T));
        return bytes.empty() ? T{} : LoadInteger<T>(bytes.data(), order_);
    }
    uint8_t U8() { return Integer<uint8_t>(); }
    int8_t I8() { return Integer<int8_t>(); }
    uint16_t U16() { return Integer<uint16_t>(); }
    int16_t I16() { return Integer<int16_t>(); }
    uint32_t U32() { return Integer<uint32_t>(); }
    int32_t I32() { return Integer<int32_t>(); }
    uint64_t U64() { return Integer<uint64_t>(); }
    int64_t I64() { return Integer<int64_t>(); }
    double Double() { return std::bit_cast<double>(U64()); }
    Point ReadPoint();
    Rect ReadRect();

    // These results point into the bytes being read.
    ByteSpan Bytes(size_t count) {
        if (count > Remaining()) {
            Fail();
            return {};
        }
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }
    ByteSpan Rest() { return Bytes(Remaining()); }
    // A length byte and that many characters.
    PStringView ReadPString() { return AsText(Bytes(U8())); }
    // A string in a field of `fieldSize` bytes, length byte included; cut to the field.
    PStringView ReadPStringField(size_t fieldSize);

private:
    ByteSpan bytes_;
    size_t position_ = 0;
    ByteOrder order_;
    bool ok_ = true;
};

// Appends to a buffer of its own.
class ByteWriter {
public:
    explicit ByteWriter(ByteOrder order = ByteOrder::Big) : order_(order) {}

    ByteOrder Order() const { return order_; }
    size_t Size() const { return bytes_.size(); }
    ByteSpan View() const { return bytes_; }
    ByteVector Take() { return std::move(bytes_); }

    template <std::integral T>
    void Integer(T value) {
        Zeros(sizeof value);
        Patch(Size() - sizeof value, value);
    }
    void U8(uint8_t value) { bytes_.push_back(value); }
    void I8(int8_t value) { Integer(value); }
    void U16(uint16_t value) { Integer(value); }
    void I16(int16_t value) { Integer(value); }
    void U32(uint32_t value) { Integer(value); }
    void I32(int32_t value) { Integer(value); }
    void U64(uint64_t value) { Integer(value); }
    void I64(int64_t value) { Integer(value); }
    void Double(double value) { U64(std::bit_cast<uint64_t>(value)); }
    void WritePoint(Point point);
    void WriteRect(const Rect& rect);

    void Bytes(ByteSpan bytes);
    void Zeros(size_t count);
    void AlignTo(size_t multiple);
    void WritePString(PStringView text);
    // Cuts the string to a field of `fieldSize` bytes and fills the rest with zeros.
    void WritePStringField(PStringView text, size_t fieldSize);

    // Overwrites an integer written earlier, such as a length that was not yet known.
    template <std::integral T>
    void Patch(size_t position, T value) {
        StoreInteger(Written(position, sizeof value), value, order_);
    }

private:
    uint8_t* Written(size_t position, size_t count);

    ByteVector bytes_;
    ByteOrder order_;
};

}  // namespace kz
