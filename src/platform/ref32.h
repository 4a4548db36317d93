// An address in four bytes, for the records whose layout plug-ins and methods can see.
//
// The value is an 11-bit index into a table of 1 MiB regions of the address space, then a 20-bit
// offset. Index 0 is reserved, so null is 0, an address is always positive, and small or negative
// markers are never mistaken for one. Do no arithmetic on the value.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kz {

namespace ref32 {

constexpr int kOffsetBits = 20;
constexpr uint32_t kOffsetMask = (1u << kOffsetBits) - 1;
constexpr uint32_t kRegionCount = 1u << 11;

// The start of each region that has been entered; 0 for the others.
extern uintptr_t RegionStarts[kRegionCount];

// Enters the address's region on first use. A full table ends the program.
uint32_t Encode(uintptr_t address);

inline uintptr_t Decode(uint32_t value) {
    return RegionStarts[(value >> kOffsetBits) % kRegionCount] + (value & kOffsetMask);
}

// Whether Encode could have made this value from an address. It does not say what is there.
inline bool IsAddress(uint32_t value) {
    const uint32_t index = value >> kOffsetBits;
    return index < kRegionCount && RegionStarts[index] != 0;
}

}  // namespace ref32

// T may be an object type, void or a function type. Like a pointer, it is uninitialised unless
// written `Ref32<T> slot{}`, which lets it lie in unions and packed records.
template <typename T>
class Ref32 {
public:
    Ref32() = default;
    Ref32(T* pointer) { Store(ref32::Encode(reinterpret_cast<uintptr_t>(pointer))); }

    // A number from a method, a file or the network may be followed only after the registry of
    // live things has confirmed the address. Numbers that are no address give null.
    static Ref32 FromValue(int32_t value) {
        Ref32 result;
        const auto bits = static_cast<uint32_t>(value);
        result.Store(ref32::IsAddress(bits) ? bits : 0);
        return result;
    }

    int32_t Value() const {
        int32_t value;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }

    T* Get() const { return reinterpret_cast<T*>(ref32::Decode(static_cast<uint32_t>(Value()))); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    void Store(uint32_t value) { std::memcpy(bytes_, &value, sizeof value); }

    uint8_t bytes_[4];
};

static_assert(sizeof(Ref32<void>) == 4 && alignof(Ref32<void>) == 1);
static_assert(std::is_trivial_v<Ref32<void>>);

}  // namespace kz
