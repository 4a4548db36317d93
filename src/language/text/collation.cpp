#include "language/text/collation.h"

#include <algorithm>

#include "foundation/resources.h"
#include "language/values/value_cell.h"

namespace kz {
namespace {

// The letters in their order, each with the Mac Roman characters that count as it.
constexpr std::string_view kLetters[] = {
    "Aa\xCB\x88\xE7\x87\xE5\x89\xCC\x8B\x80\x8A\x81\x8C",
    "\xAE\xBE",  // Æ
    "Bb",
    "Cc\x82\x8D",
    "Dd",
    "Ee\xE9\x8F\x83\x8E\xE6\x90\xE8\x91",
    "Ff",
    "Gg",
    "Hh",
    "Ii\xED\x93\xEA\x92\xEB\x94\xEC\x95\xF5",
    "Jj",
    "Kk",
    "Ll",
    "Mm",
    "Nn\x84\x96",
    "Oo\xF1\x98\xEE\x97\xEF\x99\xCD\x9B\x85\x9A\xAF\xBF",
    "\xCE\xCF",  // Œ
    "Pp",
    "Qq",
    "Rr",
    "Ss",
    "\xA7",  // ß
    "Tt",
    "Uu\xF4\x9D\xF2\x9C\xF3\x9E\x86\x9F",
    "Vv",
    "Ww",
    "Xx",
    "Yy\xD9\xD8",
    "Zz",
};

constexpr std::array<uint8_t, 256> MakeWeights() {
    std::array<bool, 256> isSign{};
    isSign.fill(true);
    for (char digit = '0'; digit <= '9'; ++digit) isSign[digit] = false;
    for (const std::string_view forms : kLetters) {
        for (const char form : forms) isSign[static_cast<uint8_t>(form)] = false;
    }

    std::array<uint8_t, 256> weights{};
    uint8_t next = 0;
    for (size_t code = 0; code < weights.size(); ++code) {
        if (isSign[code]) weights[code] = next++;
    }
    for (char digit = '0'; digit <= '9'; ++digit) weights[digit] = next++;
    for (const std::string_view forms : kLetters) {
        for (const char form : forms) weights[static_cast<uint8_t>(form)] = next;
        ++next;
    }
    return weights;
}

template <typename T>
TextOrder OrderOf(T first, T second) {
    if (first == second) return TextOrder::Equal;
    return first < second ? TextOrder::Less : TextOrder::Greater;
}

bool SameWeight(char first, char second) {
    return CollationWeight(first) == CollationWeight(second);
}

TextOrder CompareWeights(std::string_view first, std::string_view second) {
    const auto [inFirst, inSecond] =
        std::mismatch(first.begin(), first.end(), second.begin(), second.end(), SameWeight);
    if (inFirst == first.end() || inSecond == second.end()) {
        return OrderOf(first.size(), second.size());
    }
    return OrderOf(CollationWeight(*inFirst), CollationWeight(*inSecond));
}

// `pattern` is what follows a wildcard. Taking each piece at its first place never loses a match.
bool MatchesAfterWildcard(std::string_view text, std::string_view pattern, char wildcard) {
    for (size_t end; (end = pattern.find(wildcard)) != std::string_view::npos;) {
        const auto place = std::search(text.begin(), text.end(), pattern.begin(),
                                       pattern.begin() + end, SameWeight);
        if (place == text.end() && end != 0) return false;
        text.remove_prefix(static_cast<size_t>(place - text.begin()) + end);
        pattern.remove_prefix(end + 1);
    }
    return text.size() >= pattern.size() &&
           SameText(text.substr(text.size() - pattern.size()), pattern);
}

bool IsEncodedReference(PStringView name) {
    constexpr size_t kEncodedLength = 5;
    constexpr uint8_t kLastReferenceKind = 7;
    return name.size() == kEncodedLength && static_cast<uint8_t>(name[0]) <= kLastReferenceKind;
}

}  // namespace

int16_t QueryWildcardChar = '@';

void ReadQueryWildcard() {
    constexpr int16_t kQueryTextsListId = 106;
    constexpr int16_t kWildcardItem = 3;
    const PString255 wildcard = GetIndStringCached(kQueryTextsListId, kWildcardItem);
    if (!wildcard.empty()) QueryWildcardChar = static_cast<uint8_t>(wildcard[0]);
}

constexpr std::array<uint8_t, 256> kCollationWeights = MakeWeights();

void WriteSortKey(std::string_view text, uint8_t* key) {
    std::transform(text.begin(), text.end(), key, CollationWeight);
}

std::string MakeSortKey(std::string_view text) {
    std::string key(text.size(), 0);
    WriteSortKey(text, reinterpret_cast<uint8_t*>(key.data()));
    return key;
}

TextOrder CompareTextCollated(std::string_view first, std::string_view second, CompareMode mode) {
    const auto wildcard = static_cast<char>(QueryWildcardChar);
    const size_t prefix =
        mode == CompareMode::Equality ? second.find(wildcard) : std::string_view::npos;
    if (prefix == std::string_view::npos) return CompareWeights(first, second);

    const TextOrder order = CompareWeights(first.substr(0, prefix), second.substr(0, prefix));
    if (order != TextOrder::Equal) return order;
    return MatchesAfterWildcard(first.substr(prefix), second.substr(prefix + 1), wildcard)
               ? TextOrder::Equal
               : TextOrder::Greater;
}

TextOrder CompareTextValueCells(const ValueCell& text, const ValueCell& pattern) {
    return CompareTextForEquality(GetValueCellText(text), GetValueCellText(pattern));
}

TextOrder CompareNamesByReference(PStringView first, PStringView second) {
    if (IsEncodedReference(first) || IsEncodedReference(second)) {
        return OrderOf<std::string_view>(first, second);
    }
    return CompareWeights(first, second);
}

bool SameText(std::string_view first, std::string_view second) {
    return std::equal(first.begin(), first.end(), second.begin(), second.end(), SameWeight);
}

}  // namespace kz
