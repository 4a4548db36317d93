/*
 * Folds, compares, searches and converts Mac Roman text by way of byte tables built at compile
 * time. The upper, lower and base tables turn one byte into one byte, so the routines that change
 * case or strip accents work in place and keep the length. Comparison first reads both texts
 * through a further table that can give two letters for one character, and looks at the bytes
 * themselves only when those letters tie. Search and replacement work on a relocatable block,
 * whose address is read again after a resize.
 */
#include "platform/toolbox/text_utilities.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <utility>

#include "platform/byte_io.h"
#include "platform/toolbox/character_tables.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

using namespace character_tables;

constexpr std::u16string_view kLowerCase =
    u"abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïñòóôõöøœùúûüÿ";
constexpr std::u16string_view kUpperCase =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØŒÙÚÛÜŸ";

// Pairs the two lists by position. Only the length of `from` ends the loop, so `to` must be at
// least as long.
constexpr void MapEach(ByteTable& table, std::u16string_view from, auto to) {
    for (size_t i = 0; i < from.size(); ++i) table[ToMacRoman(from[i])] = ToMacRoman(to[i]);
}

constexpr ByteTable MappingTable(std::u16string_view from, std::u16string_view to) {
    ByteTable table = IdentityTable();
    MapEach(table, from, to);
    return table;
}

constexpr ByteTable kToUpper = MappingTable(kLowerCase, kUpperCase);
constexpr ByteTable kToLower = MappingTable(kUpperCase, kLowerCase);
constexpr ByteTable kToBase = [] {
    ByteTable table = MappingTable(u"øØ", u"oO");
    for (const Accent& accent : kAccents) MapEach(table, accent.letters, accent.bases);
    return table;
}();

// What a character counts as when base letters are compared: one byte, or two for a ligature.
struct Spelling {
    uint8_t first = 0;
    uint8_t second = 0;
};

constexpr std::array<Spelling, 256> kSpellings = [] {
    const ByteTable plain = MappingTable(u"\u00A0«»“”‘’ı", u" \"\"\"\"''i");
    std::array<Spelling, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte) {
        // The accent goes first, then the case: é becomes e and then E.
        table[byte].first = kToUpper[kToBase[plain[byte]]];
    }
    // Must follow the loop above, whose one-letter entries for these characters it replaces.
    for (const std::u16string_view row : {u"ÆAE", u"æAE", u"ŒOE", u"œOE", u"ßSS", u"ﬁFI", u"ﬂFL"}) {
        table[ToMacRoman(row[0])] = {static_cast<uint8_t>(row[1]), static_cast<uint8_t>(row[2])};
    }
    return table;
}();

class BaseLetters {
public:
    // Lower than any byte, even 0, so a text that runs out first sorts first: AB against ABC
    // compares -1 with C.
    static constexpr int kEnd = -1;

    explicit BaseLetters(std::string_view text) : rest_(text) {}

    int Next() {
        // The second half of a ligature goes out before another character is read; 0 means that
        // none is waiting.
        if (waiting_ != 0) return std::exchange(waiting_, 0);
        if (rest_.empty()) return kEnd;
        const Spelling spelling = kSpellings[static_cast<uint8_t>(rest_.front())];
        rest_.remove_prefix(1);
        waiting_ = spelling.second;
        return spelling.first;
    }

private:
    std::string_view rest_;
    uint8_t waiting_ = 0;
};

int Sign(int difference) {
    return (difference > 0) - (difference < 0);
}

int CompareBaseLetters(std::string_view a, std::string_view b) {
    BaseLetters left(a);
    BaseLetters right(b);
    while (true) {
        const int letter = left.Next();
        const int difference = letter - right.Next();
        // Equal values end the loop only when both are kEnd, so neither text is read past its end
        // alone.
        if (difference != 0 || letter == BaseLetters::kEnd) return Sign(difference);
    }
}

// For texts with the same base letters, where neither can be a proper prefix of the other.
template <typename Rank>
int CompareRanks(std::string_view a, std::string_view b, Rank rank) {
    // Sizes can still differ here: Æ against AE has equal base letters, but the first bytes, æ and
    // a, already decide.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (const int difference = rank(a[i]) - rank(b[i])) return Sign(difference);
    }
    return 0;
}

}  // namespace

uint8_t MacRomanUpper(uint8_t character) {
    return kToUpper[character];
}

uint8_t MacRomanLower(uint8_t character) {
    return kToLower[character];
}

uint8_t MacRomanBaseLetter(uint8_t character) {
    return kToBase[character];
}

void TbUppercaseText(std::span<char> text) {
    // The parameter type turns the char into 0 to 255, so accented letters index the upper half of
    // the table.
    for (char& character : text) character = static_cast<char>(MacRomanUpper(character));
}

void TbLowercaseText(std::span<char> text) {
    for (char& character : text) character = static_cast<char>(MacRomanLower(character));
}

void TbUprString(PStringRef text, Diacritics diacritics) {
    const std::span characters(text.data(), text.size());
    TbUppercaseText(characters);
    if (diacritics == Diacritics::Respect) return;
    for (char& character : characters) character = static_cast<char>(MacRomanBaseLetter(character));
}

bool TbEqualString(std::string_view a, std::string_view b, LetterCase letterCase,
                   Diacritics diacritics) {
    const auto fold = [&](uint8_t character) {
        if (letterCase == LetterCase::Ignore) character = kToUpper[character];
        return diacritics == Diacritics::Ignore ? kToBase[character] : character;
    };
    // Texts of different length are never equal here, so Æ does not match AE as it does in
    // TbEqualText.
    return std::ranges::equal(a, b, {}, fold, fold);
}

int TbCompareText(std::string_view a, std::string_view b) {
    if (const int order = CompareBaseLetters(a, b)) return order;
    if (const int order = CompareRanks(a, b, MacRomanLower)) return order;
    // By now the texts differ in case at most. A capital ranks 0 and anything else 1, so A comes
    // before a.
    return CompareRanks(a, b, [](uint8_t character) { return kToLower[character] == character; });
}

bool TbEqualText(std::string_view a, std::string_view b) {
    return CompareBaseLetters(a, b) == 0;
}

int32_t TbMunger(Handle text, int32_t offset, std::string_view pattern,
                 std::optional<std::string_view> replacement) {
    constexpr int32_t kNoMatch = -1;
    const std::string_view content = AsText(HandleBytes(text));
    if (TbMemError() != kNoError) return TbMemError();
    // An offset past the end finds nothing, while one equal to the size still matches an empty
    // pattern, which lets a replacement be appended.
    const size_t match = offset < 0 ? std::string_view::npos : content.find(pattern, offset);
    if (match == std::string_view::npos) return kNoMatch;
    if (!replacement) return static_cast<int32_t>(match);

    // A copy, because the replacement may lie in the block that is about to move.
    const std::string rest =
        std::string(*replacement).append(content.substr(match + pattern.size()));
    const size_t newSize = match + rest.size();
    if (newSize > size_t{std::numeric_limits<int32_t>::max()}) return kMemoryFull;
    if (const ResultCode code = TbSetHandleSize(text, static_cast<int32_t>(newSize))) return code;
    // `content` may point to the old place after the resize, so the block is reached through the
    // handle again. Replacing cd by X in abcdef copies Xef to offset 2, leaves abXef and returns
    // 3.
    std::ranges::copy(rest, *text + match);
    return static_cast<int32_t>(match + replacement->size());
}

PString<11> TbNumToString(int32_t number) {
    // Eleven characters hold the longest result, -2147483648.
    PString<11> text;
    const auto written = std::to_chars(text.data(), text.data() + text.capacity(), number);
    text.SetLength(written.ptr - text.data());
    return text;
}

int32_t TbStringToNum(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    uint32_t value = 0;
    for (const char digit : text.substr(0, text.find_first_not_of("0123456789"))) {
        // Unsigned arithmetic wraps without undefined behaviour: 4294967297 gives 1. Text with no
        // leading digits skips the loop and gives 0.
        value = value * 10 + (digit - '0');
    }
    return static_cast<int32_t>(negative ? 0 - value : value);
}

}  // namespace kz
