/*
 * Finds, uppercases and decodes text by one of two routes, chosen by TwoByteScript. One-byte text
 * goes through CaseFoldTable or a plain Toolbox call; two-byte text is converted by the script
 * system, and ClassifyByte keeps matches from starting inside a character. The functions share
 * global state that start-up fills, and uppercasing reports its result length in
 * ConvertedTextLength, which the next conversion overwrites.
 */
#include "foundation/text/characters.h"

#include <algorithm>
#include <string>

#include "foundation/resources.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {

namespace {

constexpr int16_t kOperatorNameList = 104;
constexpr int32_t kLongestCharacter = 4;
constexpr size_t kShortTextLength = 15;

// The settings 10 to 12 ask for the phonetic writing systems 4 to 6.
constexpr int16_t kFirstPhoneticSetting = 10;
constexpr int16_t kLastPhoneticSetting = 12;
constexpr uint16_t kFirstPhoneticTarget = 4;
constexpr int32_t kRomanCharacters = 0x01;
constexpr int32_t kPhoneticCharacters = 0xF0;
constexpr int32_t kAnyWidthRomanCharacters = 0x0D;

constexpr std::array<uint8_t, 256> AsciiFolding() {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
    }
    return table;
}

int32_t FindFolded(std::string_view pattern, std::string_view text) {
    // The cast keeps characters above 127 from becoming negative indexes where char is signed.
    const auto fold = [](char character) { return CaseFoldTable[static_cast<uint8_t>(character)]; };
    const auto match = std::ranges::search(text, pattern, {}, fold, fold);
    return match.empty() ? 0 : static_cast<int32_t>(match.begin() - text.begin() + 1);
}

std::string UppercaseCopy(std::string_view text) {
    std::string copy(text);
    UppercaseTextInPlace(copy);
    // The length has to be taken right after the conversion, before another one replaces it.
    copy.resize(static_cast<size_t>(ConvertedTextLength));
    return copy;
}

int32_t FindInTwoByteText(std::string_view pattern, std::string_view text) {
    const std::string upperPattern = UppercaseCopy(pattern);
    const std::string upperText = UppercaseCopy(text);
    size_t offset = upperText.find(upperPattern);
    // A hit on a second byte is only half of a character, so the search resumes one byte further
    // on.
    while (offset != upperText.npos && ClassifyByte(upperText, offset) == CharacterByte::Second) {
        offset = upperText.find(upperPattern, offset + 1);
    }
    return offset == upperText.npos ? 0 : static_cast<int32_t>(offset + 1);
}

// A step that the script system cannot do leaves the text as it was.
void Transliterate(OwnedHandle& text, uint16_t target, int32_t sourceMask) {
    OwnedHandle converted(toolbox::NewHandle(0));
    if (toolbox::TransliterateText(text.get(), converted.get(), target, sourceMask) == kNoError) {
        text = std::move(converted);
    }
}

void UppercaseTwoByteText(std::span<char> text) {
    OwnedHandle copy(toolbox::CopyPointerToHandle(text.data(), static_cast<int32_t>(text.size())));
    // Without memory the text stays as it is, and ConvertedTextLength keeps the full length that
    // UppercaseTextInPlace stored beforehand.
    if (!copy) return;
    Transliterate(copy, kTransliterateToUpper, kRomanCharacters);
    if (CaseConversionScript >= kFirstPhoneticSetting &&
        CaseConversionScript <= kLastPhoneticSetting) {
        // Setting 11, for example, gives target 4 + (11 - 10) = 5.
        Transliterate(copy, kFirstPhoneticTarget + (CaseConversionScript - kFirstPhoneticSetting),
                      kPhoneticCharacters);
        Transliterate(copy, kTransliterateToRoman, kAnyWidthRomanCharacters);
    }
    const std::string_view converted = AsText(HandleBytes(copy.get()));
    // The copy is limited to the caller's buffer. When the result is shorter, the bytes behind it
    // keep their old contents, so callers must go by ConvertedTextLength.
    ConvertedTextLength = static_cast<int32_t>(converted.copy(text.data(), text.size()));
}

}  // namespace

// Initialized at compile time, so searches work even before start-up has loaded anything.
constinit std::array<uint8_t, 256> CaseFoldTable = AsciiFolding();

CharacterByte ClassifyByte(std::string_view text, size_t offset) {
    return TwoByteScript ? toolbox::GetCharacterByte(text, static_cast<int32_t>(offset))
                         : CharacterByte::Single;
}

int32_t TextFindNoCase(std::string_view pattern, std::string_view text) {
    // Needed for the two-byte search, which would find an empty pattern at position 1.
    if (pattern.empty()) return 0;
    return TwoByteScript ? FindInTwoByteText(pattern, text) : FindFolded(pattern, text);
}

void UppercaseTextInPlace(std::span<char> text) {
    ConvertedTextLength = static_cast<int32_t>(text.size());
    TwoByteScript ? UppercaseTwoByteText(text) : toolbox::UppercaseText(text);
}

// Characters after the fifteenth stay unchanged, and ConvertedTextLength is not touched.
void UppercaseShortText(std::span<char> text) {
    PString<kShortTextLength> copy(std::string_view(text.data(), text.size()));
    toolbox::UppercaseString(copy);
    std::ranges::copy(copy, text.begin());
}

int32_t FirstCharCode(PStringView text) {
    // The start of -1 reads from offset 0 but lets a zero character keep code 0.
    return CharCodeAt(text, -1).code;
}

// Joins bytes for as long as the next one is classed as a second byte: 0x82 followed by 0xA0 gives
// code 0x82A0 and a byteCount of 2. A start at or past the end gives 0 for both, so a loop that
// advances by byteCount must stop there.
CharCode CharCodeAt(std::string_view text, int32_t start) {
    size_t offset = static_cast<size_t>(std::max(start, 0));
    if (offset >= text.size()) return {};
    CharCode character;
    do {
        character.code = character.code << 8 | static_cast<uint8_t>(text[offset++]);
    } while (++character.byteCount < kLongestCharacter && offset < text.size() &&
             ClassifyByte(text, offset) == CharacterByte::Second);
    if (character.code == 0 && start >= 0) character.code = 1;
    return character;
}

int16_t FindOperatorByChar(int32_t charCode) {
    const auto codeOf = [](int16_t item) {
        return FirstCharCode(GetIndStringCached(kOperatorNameList, item));
    };
    // The binary search relies on OperatorTable being sorted by the same codes that codeOf
    // computes. It stops at the first code not below the wanted one, hence the test for equality.
    const auto item = std::ranges::lower_bound(OperatorTable, charCode, {}, codeOf);
    return item != OperatorTable.end() && codeOf(*item) == charCode ? *item : 0;
}

}  // namespace kz
