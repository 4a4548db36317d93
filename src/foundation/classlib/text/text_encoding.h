#pragma once

#include <cstdint>
#include <string_view>

namespace kz {

// Streams store these numbers.
enum class TextEncoding : int32_t {
    // As an argument: the string's own. Where 8-bit text is meant and the string is wide, Windows.
    Own = -1,
    Mac = 0,
    Windows = 1,
    Wide = 2,  // 16-bit characters
};

constexpr int32_t UnitSizeOf(TextEncoding encoding) {
    return encoding == TextEncoding::Wide ? 2 : 1;
}

// Characters in any of the three encodings, borrowed.
struct TextRun {
    const void* units = nullptr;
    int32_t count = 0;
    TextEncoding encoding = TextEncoding::Windows;

    TextRun() = default;
    TextRun(const void* first, int32_t unitCount, TextEncoding unitEncoding)
        : units(first), count(unitCount > 0 ? unitCount : 0), encoding(unitEncoding) {}
    TextRun(std::string_view text, TextEncoding codePage)
        : TextRun(text.data(), static_cast<int32_t>(text.size()), codePage) {}
    TextRun(std::u16string_view text)
        : TextRun(text.data(), static_cast<int32_t>(text.size()), TextEncoding::Wide) {}

    size_t ByteCount() const { return static_cast<size_t>(count) * UnitSizeOf(encoding); }
    // Each for its own kind of encoding.
    std::string_view Bytes() const { return {static_cast<const char*>(units), ByteCount()}; }
    std::u16string_view Wide() const {
        return {static_cast<const char16_t*>(units), static_cast<size_t>(count)};
    }
};

// Of each case there are two tables, which differ in what becomes of accents.
enum class CaseTable { StripAccents, KeepAccents };

}  // namespace kz
