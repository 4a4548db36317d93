// Comparisons for the protocol's own words, which are ASCII: letter case is ignored for A to Z
// alone, whatever the engine's character set makes of the other bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kz {

constexpr char AsciiLower(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

constexpr bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The first position, or npos.
constexpr size_t FindNoCase(std::string_view text, std::string_view pattern, size_t from = 0) {
    if (pattern.size() > text.size()) return std::string_view::npos;
    for (size_t i = from; i + pattern.size() <= text.size(); ++i) {
        if (EqualNoCase(text.substr(i, pattern.size()), pattern)) return i;
    }
    return std::string_view::npos;
}

// A leading run of decimal digits with an optional minus sign; what follows is ignored.
constexpr int32_t LeadingNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    int64_t value = 0;
    for (const char character : text) {
        if (character < '0' || character > '9') break;
        value = std::min<int64_t>(value * 10 + (character - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace kz
