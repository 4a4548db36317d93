// Walks a block and reverses its numbers in place, between big-endian and memory order.
#pragma once

#include <algorithm>

#include "platform/byte_io.h"

namespace kz {

enum class SwapDirection : uint8_t { ToFile = 0, ToMemory = 1 };

// Each number is given back in memory order whichever the direction, so one description of a layout
// serves both. A step past the end converts nothing, gives 0 and ends the walk for good.
class ByteSwapper {
public:
    ByteSwapper(SwapDirection direction, MutableByteSpan data)
        : direction_(direction), data_(data) {}

    SwapDirection Direction() const { return direction_; }
    // False after an overrun.
    bool Ok() const { return ok_; }
    void Fail() {
        ok_ = false;
        position_ = data_.size();
    }

    size_t Position() const { return position_; }
    size_t Remaining() const { return data_.size() - position_; }
    // What has not been walked yet.
    MutableByteSpan Rest() const { return data_.subspan(position_); }

    // Passes over bytes and gives them; nothing if they are not all there.
    MutableByteSpan Skip(size_t count) {
        if (count > Remaining()) {
            Fail();
            return {};
        }
        position_ += count;
        return data_.subspan(position_ - count, count);
    }
    void AlignTo(size_t multiple) { Skip((multiple - position_ % multiple) % multiple); }
    void SkipPString() { Skip(Value<uint8_t>()); }
    // With its length byte and a filler, such a string takes an even number of bytes.
    void SkipEvenPString() { Skip(Value<uint8_t>() | 1); }

    // The next number, left as it is; 0 if there is none.
    template <std::integral T>
    T Peek(size_t offset = 0) const {
        if (offset + sizeof(T) > Remaining()) return 0;
        const bool isBig = direction_ == SwapDirection::ToMemory;
        return LoadInteger<T>(&data_[position_ + offset], isBig ? ByteOrder::Big : kNativeOrder);
    }

    template <std::integral T>
    T Value() {
        const T value = Peek<T>();
        std::ranges::reverse(Skip(sizeof(T)));
        return value;
    }
    int16_t Word() { return Value<int16_t>(); }
    int32_t Long() { return Value<int32_t>(); }

    // Takes the step `count` times, or until the walk ends. Each step must move on.
    template <typename Step>
    void Repeat(int64_t count, Step step) {
        for (; count > 0 && ok_; --count) step();
    }
    void Words(int64_t count) {
        Repeat(count, [this] { Word(); });
    }
    void Longs(int64_t count) {
        Repeat(count, [this] { Long(); });
    }
    // Every whole T from here on.
    template <std::integral T>
    void All() {
        while (Remaining() >= sizeof(T)) Value<T>();
    }

private:
    SwapDirection direction_;
    MutableByteSpan data_;
    size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace kz
