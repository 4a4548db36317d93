// Length-prefixed strings: a length byte, then at most 255 characters in Mac Roman.
//
//   PString<N>   a value with room for N characters, laid out as it is stored
//   PStringView  characters to read: the type of an input parameter
//   PStringRef   a string to write that knows its capacity: the type of an output parameter
//
// Whatever does not fit is cut, so no caller can overrun one. Indexes here count from 0; the
// engine's own operations, which count from 1, are in foundation/.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace kz {

constexpr size_t kMaxPStringLength = 255;

template <size_t Capacity>
class PString;

class PStringView : public std::string_view {
public:
    constexpr PStringView() = default;
    constexpr PStringView(std::string_view text)
        : std::string_view(text.substr(0, kMaxPStringLength)) {}
    constexpr PStringView(const char* text) : PStringView(std::string_view(text)) {}
    PStringView(const std::string& text) : PStringView(std::string_view(text)) {}
    template <size_t Capacity>
    constexpr PStringView(const PString<Capacity>& text) : std::string_view(text.View()) {}

    // The string whose length byte is at `stored`. For bytes from outside use ByteReader.
    static PStringView At(const uint8_t* stored) {
        return std::string_view(reinterpret_cast<const char*>(stored + 1), stored[0]);
    }
    // The string whose length byte begins `field`, cut to the field; empty for an empty field.
    static PStringView InField(std::span<const uint8_t> field) {
        if (field.empty()) return {};
        return std::string_view(reinterpret_cast<const char*>(field.data() + 1),
                                std::min<size_t>(field[0], field.size() - 1));
    }
};

class PStringRef {
public:
    template <size_t Capacity>
    PStringRef(PString<Capacity>& text) : stored_(text.Stored()), capacity_(Capacity) {}

    // `stored` is the length byte; `capacity` counts the characters that fit after it.
    PStringRef(uint8_t* stored, size_t capacity)
        : stored_(stored), capacity_(std::min(capacity, kMaxPStringLength)) {}

    // Assigning would rebind the reference where a reader expects the text to be copied.
    PStringRef(const PStringRef&) = default;
    PStringRef& operator=(const PStringRef&) = delete;

    size_t size() const { return std::min<size_t>(stored_[0], capacity_); }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size() == 0; }
    char* data() const { return reinterpret_cast<char*>(stored_ + 1); }
    char& operator[](size_t index) const { return data()[index]; }
    uint8_t* Stored() const { return stored_; }

    std::string_view View() const { return {data(), size()}; }
    operator PStringView() const { return View(); }

    // The text may lie inside this string.
    void Assign(std::string_view text) const { Overwrite(0, text); }
    void Append(std::string_view text) const { Overwrite(size(), text); }
    void Append(char character) const { Append(std::string_view(&character, 1)); }
    void Clear() const { stored_[0] = 0; }

    // Sets the length byte alone, for callers that have written through data().
    void SetLength(size_t length) const {
        stored_[0] = static_cast<uint8_t>(std::min(length, capacity_));
    }

private:
    void Overwrite(size_t start, std::string_view text) const {
        const size_t count = std::min(text.size(), capacity_ - start);
        if (count != 0) std::memmove(data() + start, text.data(), count);
        SetLength(start + count);
    }

    uint8_t* stored_;
    size_t capacity_;
};

template <size_t Capacity>
class PString {
    static_assert(Capacity >= 1 && Capacity <= kMaxPStringLength);

public:
    constexpr PString() = default;
    PString(std::string_view text) { Assign(text); }
    PString(PStringView text) { Assign(text); }
    PString(const char* text) { Assign(text); }
    PString(const std::string& text) { Assign(text); }
    template <size_t Other>
    PString(const PString<Other>& text) {
        Assign(text.View());
    }

    // A length byte that was overwritten from outside still never reaches past the buffer.
    constexpr size_t size() const { return std::min<size_t>(length_, Capacity); }
    static constexpr size_t capacity() { return Capacity; }
    constexpr bool empty() const { return length_ == 0; }
    char* data() { return characters_; }
    const char* data() const { return characters_; }
    char* begin() { return characters_; }
    char* end() { return characters_ + size(); }
    const char* begin() const { return characters_; }
    const char* end() const { return characters_ + size(); }
    char& operator[](size_t index) { return characters_[index]; }
    char operator[](size_t index) const { return characters_[index]; }

    // The length byte and what follows it.
    uint8_t* Stored() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Stored() const { return reinterpret_cast<const uint8_t*>(this); }

    constexpr std::string_view View() const { return {characters_, size()}; }
    constexpr operator std::string_view() const { return View(); }
    std::string ToString() const { return std::string(View()); }

    void Assign(std::string_view text) { PStringRef(*this).Assign(text); }
    void Append(std::string_view text) { PStringRef(*this).Append(text); }
    void Append(char character) { PStringRef(*this).Append(character); }
    void SetLength(size_t length) { PStringRef(*this).SetLength(length); }
    void Clear() { length_ = 0; }

    // Byte for byte, as everywhere in this file.
    bool operator==(std::string_view text) const { return View() == text; }
    template <size_t Other>
    bool operator==(const PString<Other>& text) const {
        return View() == text.View();
    }

private:
    uint8_t length_ = 0;
    char characters_[Capacity] = {};
};

using PString31 = PString<31>;
using PString63 = PString<63>;
using PString80 = PString<80>;
using PString255 = PString<255>;

static_assert(sizeof(PString31) == 32 && alignof(PString31) == 1);

}  // namespace kz
