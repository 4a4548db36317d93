// Integers in memory of either byte order and of any alignment.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace kz {

enum class ByteOrder : uint8_t { Big, Little };

static_assert(std::endian::native == std::endian::little);
constexpr ByteOrder kNativeOrder = ByteOrder::Little;

template <std::integral T>
constexpr T ReverseBytes(T value) {
    if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
    if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
    if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(value));
    return value;
}

template <std::integral T>
T LoadInteger(const void* place, ByteOrder order = kNativeOrder) {
    T value;
    std::memcpy(&value, place, sizeof value);
    return order == kNativeOrder ? value : ReverseBytes(value);
}

template <std::integral T>
void StoreInteger(void* place, T value, ByteOrder order = kNativeOrder) {
    if (order != kNativeOrder) value = ReverseBytes(value);
    std::memcpy(place, &value, sizeof value);
}

// A field of a record that is used in memory just as it is stored.
template <std::integral T>
class BigEndian {
public:
    BigEndian(T value = 0) { StoreInteger(bytes_, value, ByteOrder::Big); }
    operator T() const { return LoadInteger<T>(bytes_, ByteOrder::Big); }

private:
    uint8_t bytes_[sizeof(T)];
};

}  // namespace kz
