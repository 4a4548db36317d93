/*
 * Orders texts by comparing them up to three times, each pass looking at a finer difference and
 * running only if the coarser ones found none. The first pass goes by character group and base
 * letter, the second by the lower-case character with its accent, the third by case. Byte strings
 * are widened from Windows-1252 first, so both entry points share one order.
 */
#include "platform/win32/locale.h"

#include <algorithm>
#include <compare>
#include <string>
#include <utility>

#include "platform/host/system_info.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/text_utilities.h"

namespace kz::win32 {
namespace {

enum class CharacterGroup { Symbol, Digit, Letter };

// Where the Latin letters sort that are not an accent on a letter of Mac Roman.
constexpr std::u16string_view kOtherLetters = u"æðœßšþýž";
// Runs parallel to kOtherLetters: the letter at an index there sorts as the one at the same index
// here, 'æ' as 'a' and 'þ' as 't'. Both must keep the same length.
constexpr std::u16string_view kPlacesOfOtherLetters = u"adosstyz";

// A character that Mac Roman lacks is its own base.
char32_t BaseLetter(char32_t lowerCase) {
    const size_t other = kOtherLetters.find(static_cast<char16_t>(lowerCase));
    if (other != std::u16string_view::npos) return kPlacesOfOtherLetters[other];
    const auto byte = UnicodeToMacRoman(lowerCase);
    return byte ? MacRomanToUnicode(MacRomanBaseLetter(*byte)) : lowerCase;
}

// Expects lower case, since 'A' to 'Z' would fall among the symbols. What is left of Latin-1 above
// ASCII counts as a symbol too.
CharacterGroup GroupOf(char32_t base) {
    constexpr char32_t kFirstAfterLatin1 = 0x100;
    constexpr char32_t kGeneralPunctuation = 0x2000;
    constexpr char32_t kHiragana = 0x3040;
    if (base >= '0' && base <= '9') return CharacterGroup::Digit;
    const bool isLetter = (base >= 'a' && base <= 'z') ||
                          (base >= kFirstAfterLatin1 && base < kGeneralPunctuation) ||
                          base >= kHiragana;
    return isLetter ? CharacterGroup::Letter : CharacterGroup::Symbol;
}

// The group comes first in the pair, so '_' (0x5F) sorts before '1' (0x31) despite its higher
// code.
std::pair<CharacterGroup, char32_t> BaseWeight(char16_t character) {
    const char32_t base = BaseLetter(host::LowerCaseOf(character));
    return {GroupOf(base), base};
}

bool IsUpperCase(char16_t character) {
    return host::LowerCaseOf(character) != character;
}

template <typename Weight>
std::strong_ordering CompareBy(std::u16string_view a, std::u16string_view b, Weight weight) {
    return std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](char16_t left, char16_t right) { return weight(left) <=> weight(right); });
}

std::u16string Widened(std::string_view text) {
    std::u16string wide(text.size(), 0);
    std::ranges::transform(text, wide.begin(), Windows1252ToUnicode);
    return wide;
}

}  // namespace

LocaleId GetUserDefaultLCID() {
    return kEnglishUnitedStates;
}

LocaleId GetSystemDefaultLCID() {
    return kEnglishUnitedStates;
}

// "côte" against "cotes" is Less in the first pass, where the accent does not count and the
// shorter text ends first. "Cote" against "cote" is equal until the third pass, where false sorts
// before true and the capital makes it Greater; with kCompareIgnoringCase the answer is Equal.
TextOrder CompareStringW(uint32_t flags, std::u16string_view a, std::u16string_view b) {
    std::strong_ordering order = CompareBy(a, b, BaseWeight);
    if (order == 0) order = CompareBy(a, b, host::LowerCaseOf);
    if (order == 0 && (flags & kCompareIgnoringCase) == 0) order = CompareBy(a, b, IsUpperCase);
    return order < 0 ? TextOrder::Less : order > 0 ? TextOrder::Greater : TextOrder::Equal;
}

TextOrder CompareStringA(uint32_t flags, std::string_view a, std::string_view b) {
    return CompareStringW(flags, Widened(a), Widened(b));
}

}  // namespace kz::win32
