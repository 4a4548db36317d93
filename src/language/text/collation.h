// How the language, the indexes and the sorts compare texts: letter case and accents are ignored.
//
// Every character has one weight, and texts are ordered by their weights and then by length. The
// weights of a text are therefore a key for memcmp, and the key of a prefix is a prefix of the key.
// Indexes are stored in this order, so the weights must never change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pstring.h"

namespace kz {

struct ValueCell;

// How the first text stands to the second.
enum class TextOrder : uint8_t { Equal = 0, Greater = 1, Less = 2 };

enum class CompareMode : uint8_t {
    SortOrder = 0,
    Equality = 1,  // The wildcard in the second text stands for any run of characters.
};

extern int16_t QueryWildcardChar;

// The wildcard becomes the first character of item 3 of 'STR#' 106 in the resources open now; it
// stays as it was when that item is empty.
void ReadQueryWildcard();

// Control characters, then the space and the signs, the digits, the letters. Only character 0 has
// weight 0.
extern const std::array<uint8_t, 256> kCollationWeights;

inline uint8_t CollationWeight(char character) {
    return kCollationWeights[static_cast<uint8_t>(character)];
}

// The key is as long as the text.
void WriteSortKey(std::string_view text, uint8_t* key);
std::string MakeSortKey(std::string_view text);

// A text that does not match a pattern is ordered by what stands before the first wildcard.
TextOrder CompareTextCollated(std::string_view first, std::string_view second, CompareMode mode);

inline TextOrder CompareTextForEquality(std::string_view text, std::string_view pattern) {
    return CompareTextCollated(text, pattern, CompareMode::Equality);
}

inline TextOrder ComparePStrings(PStringView text, PStringView pattern) {
    return CompareTextForEquality(text, pattern);
}

inline TextOrder CompareNamePStrings(PStringView name, PStringView pattern) {
    return CompareTextForEquality(name, pattern);
}

// The operator = on two text values (texts, fixed strings); the second may hold the wildcard.
TextOrder CompareTextValueCells(const ValueCell& text, const ValueCell& pattern);

// For variable names, which in compiled code may be encoded references; those are compared by
// their bytes. No wildcard.
TextOrder CompareNamesByReference(PStringView first, PStringView second);

// The operator = on texts.
inline bool TextMatches(std::string_view text, std::string_view pattern) {
    return CompareTextForEquality(text, pattern) == TextOrder::Equal;
}

// Equality and order without the wildcard.
bool SameText(std::string_view first, std::string_view second);

struct CollatedLess {
    using is_transparent = void;
    bool operator()(std::string_view first, std::string_view second) const {
        return CompareTextCollated(first, second, CompareMode::SortOrder) == TextOrder::Less;
    }
};

}  // namespace kz
