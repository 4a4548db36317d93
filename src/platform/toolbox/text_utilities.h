// Case, order and searching of Mac Roman text, and numbers as text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

enum class LetterCase { Ignore, Respect };
enum class Diacritics { Ignore, Respect };

// A letter without a partner in Mac Roman stays as it is.
uint8_t MacRomanUpper(uint8_t character);
uint8_t MacRomanLower(uint8_t character);
// The letter without its accent, in the same case.
uint8_t MacRomanBaseLetter(uint8_t character);

// These keep accents.
void TbUppercaseText(std::span<char> text);
void TbLowercaseText(std::span<char> text);
// Diacritics::Ignore strips them as well.
void TbUprString(PStringRef text, Diacritics diacritics = Diacritics::Respect);

// Character by character.
bool TbEqualString(std::string_view a, std::string_view b, LetterCase letterCase,
                   Diacritics diacritics);

// The international order, as -1, 0 or 1. Base letters decide first, with ligatures spelled out;
// then accents; then case, upper before lower. Only identical texts give 0.
int TbCompareText(std::string_view a, std::string_view b);
// Equal in base letters alone.
bool TbEqualText(std::string_view a, std::string_view b);

// Searches the block for the pattern from `offset` on and gives the match's offset. With a
// replacement, the match is replaced and the result is the offset just after it. Negative when
// there is no match or no memory. An empty pattern matches at `offset`.
int32_t TbMunger(Handle text, int32_t offset, std::string_view pattern,
                 std::optional<std::string_view> replacement = std::nullopt);

PString<11> TbNumToString(int32_t number);
// An optional sign and the digits that follow it, modulo 2^32.
int32_t TbStringToNum(std::string_view text);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void UppercaseText(std::span<char> text) {
    TbUppercaseText(text);
}
inline void LowercaseText(std::span<char> text) {
    TbLowercaseText(text);
}
inline void UppercaseString(PStringRef text, Diacritics diacritics = Diacritics::Respect) {
    TbUprString(text, diacritics);
}
inline bool EqualString(std::string_view a, std::string_view b, LetterCase letterCase,
                        Diacritics diacritics) {
    return TbEqualString(a, b, letterCase, diacritics);
}
inline int CompareText(std::string_view a, std::string_view b) {
    return TbCompareText(a, b);
}
inline bool EqualText(std::string_view a, std::string_view b) {
    return TbEqualText(a, b);
}

}  // namespace toolbox

}  // namespace kz
