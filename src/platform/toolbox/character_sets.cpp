/*
 * Converts text between Mac Roman, Windows-1252 and UTF-8. The two single-byte sets are joined by
 * a pair of tables computed at compile time, the second being the first turned round. UTF-8 goes
 * through Unicode characters one at a time: a reader takes them off the front of a view, and a
 * writer appends them to a string. Conversion to Mac Roman has one shared loop, whose result tells
 * the exact variant whether anything was lost.
 */
#include "platform/toolbox/character_sets.h"

#include <bit>

#include "platform/toolbox/character_tables.h"

namespace kz {
namespace {

using namespace character_tables;

constexpr char16_t FromWindows(uint8_t byte) {
    // For a byte below the high range the subtraction wraps to a huge index, so the one comparison
    // below covers bytes on both sides of the table.
    const size_t index = byte - kFirstHighByte;
    return index < kWindowsBeforeLatin1.size() ? kWindowsBeforeLatin1[index] : byte;
}

constexpr ByteTable kWindowsToMac = [] {
    ByteTable table{};
    for (int byte = 0; byte <= UINT8_MAX; ++byte) {
        table[byte] = static_cast<uint8_t>(ToMacRoman(FromWindows(byte)));
    }
    // Has to follow the loop above: a character that Mac Roman lacks comes out of ToMacRoman
    // negative and leaves a meaningless byte, which these pairs overwrite.
    for (const auto [windows, mac] : kUnsharedCharacters) table[windows] = mac;
    return table;
}();

constexpr ByteTable kMacToWindows = [] {
    ByteTable table{};
    // This is a true inverse only while kWindowsToMac is a permutation. If two bytes shared a
    // target, the later would win and another entry would stay 0.
    for (int byte = 0; byte <= UINT8_MAX; ++byte) table[kWindowsToMac[byte]] = byte;
    return table;
}();

constexpr int kBitsPerTrailByte = 6;
constexpr uint8_t kTrailMarker = 0x80;
constexpr uint8_t kTrailBits = 0x3F;
// By the number of bytes in a sequence; anything lower is an overlong form.
constexpr char32_t kLowestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
// A lead byte starts a sequence of this many bytes at least and at most.
constexpr size_t kShortestSequence = 2;
// The table above is indexed by length from 0, so its five entries make the longest sequence 4.
constexpr size_t kLongestSequence = std::size(kLowestOfLength) - 1;

bool IsScalarValue(char32_t character) {
    // The gap from 0xD800 to 0xDFFF holds the surrogates, which are not characters by themselves.
    return character < 0xD800 || (character > 0xDFFF && character <= 0x10FFFF);
}

// The base is a Mac Roman byte already written. Its position in `bases` is also that of the
// accented letter in `letters`, so the two must stay in step.
std::optional<uint8_t> Accented(char base, char32_t combining) {
    for (const Accent& accent : kAccents) {
        if (accent.combining != combining) continue;
        const size_t index = accent.bases.find(base);
        if (index != std::string_view::npos) return UnicodeToMacRoman(accent.letters[index]);
    }
    return std::nullopt;
}

// Returns whether every character had a counterpart.
bool AppendAsMacRoman(std::string& result, std::string_view text) {
    bool exact = true;
    while (!text.empty()) {
        const char32_t character = TakeUtf8Character(text);
        if (const auto byte = UnicodeToMacRoman(character)) {
            result += static_cast<char>(*byte);
        } else if (const auto letter = Accented(result.empty() ? ' ' : result.back(), character)) {
            // The accent replaces the letter written just before it, so the pair yields one byte.
            // This is tried only after the accent has found no byte of its own.
            result.back() = static_cast<char>(*letter);
        } else {
            result += '?';
            exact = false;
        }
    }
    return exact;
}

}  // namespace

char16_t MacRomanToUnicode(uint8_t character) {
    return FromMacRoman(character);
}

std::optional<uint8_t> UnicodeToMacRoman(char32_t character) {
    const int byte = ToMacRoman(character);
    if (byte < 0) return std::nullopt;
    return static_cast<uint8_t>(byte);
}

char16_t Windows1252ToUnicode(uint8_t character) {
    return FromWindows(character);
}

std::optional<uint8_t> UnicodeToWindows1252(char32_t character) {
    // Accepts only characters whose Windows byte has the same number; the rest are looked up in
    // the table.
    if (character <= UINT8_MAX && FromWindows(character) == character) return character;
    for (size_t index = 0; index < kWindowsBeforeLatin1.size(); ++index) {
        if (kWindowsBeforeLatin1[index] == character) return kFirstHighByte + index;
    }
    return std::nullopt;
}

// The lead byte is removed at once and the trail bytes only on success. A malformed sequence thus
// costs one byte, and reading resumes at the next.
char32_t TakeUtf8Character(std::string_view& text) {
    const auto lead = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    if (lead < kFirstHighByte) return lead;

    // The leading one bits give the length: 0xE2 has three. A stray trail byte has one and is
    // rejected below.
    const auto length = static_cast<size_t>(std::countl_one(lead));
    if (length < kShortestSequence || length > kLongestSequence || text.size() < length - 1) {
        return kReplacementCharacter;
    }
    // For 0xE2 0x82 0xAC the mask is 0x0F, leaving 2; the trail bytes add 0x02 and 0x2C, six bits
    // each, which makes 0x20AC.
    char32_t character = lead & (0x7F >> length);
    for (const uint8_t trail : text.substr(0, length - 1)) {
        if ((trail & ~kTrailBits) != kTrailMarker) return kReplacementCharacter;
        character = character << kBitsPerTrailByte | (trail & kTrailBits);
    }
    // 0xC0 0x80 decodes to 0, below the 0x80 that two bytes must reach, and is refused as
    // overlong.
    if (character < kLowestOfLength[length] || !IsScalarValue(character)) {
        return kReplacementCharacter;
    }
    text.remove_prefix(length - 1);
    return character;
}

bool IsWellFormedUtf8(std::string_view text) {
    while (!text.empty()) {
        const size_t before = text.size();
        // A malformed sequence is given up one byte at a time; the replacement character itself
        // takes three.
        if (TakeUtf8Character(text) == kReplacementCharacter && before - text.size() == 1)
            return false;
    }
    return true;
}

void AppendUtf8(std::string& text, char32_t character) {
    if (character < kFirstHighByte) {
        text += static_cast<char>(character);
        return;
    }
    if (!IsScalarValue(character)) character = kReplacementCharacter;
    const int length = character < kLowestOfLength[3] ? 2 : character < kLowestOfLength[4] ? 3 : 4;
    int shift = kBitsPerTrailByte * (length - 1);
    // The cast keeps the low byte of the marker: 0xFF00 >> 3 ends in 0xE0. For 0x20AC the shift is
    // 12, which adds 2 and gives 0xE2.
    text += static_cast<char>(0xFF00 >> length | character >> shift);
    while ((shift -= kBitsPerTrailByte) >= 0) {
        text += static_cast<char>(kTrailMarker | (character >> shift & kTrailBits));
    }
}

void AppendPercentEscaped(std::string& text, std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (const uint8_t byte : bytes) text += {'%', kDigits[byte / 16], kDigits[byte % 16]};
}

std::string MacRomanToUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const uint8_t byte : text) AppendUtf8(result, FromMacRoman(byte));
    return result;
}

std::string Utf8ToMacRoman(std::string_view text) {
    std::string result;
    AppendAsMacRoman(result, text);
    return result;
}

std::optional<std::string> Utf8ToMacRomanExactly(std::string_view text) {
    std::string result;
    if (!AppendAsMacRoman(result, text)) return std::nullopt;
    return result;
}

uint8_t MacToWindowsByte(uint8_t character) {
    return kMacToWindows[character];
}

uint8_t WindowsToMacByte(uint8_t character) {
    return kWindowsToMac[character];
}

void TbConvertCharSet(std::span<char> text) {
    for (char& character : text) character = static_cast<char>(MacToWindowsByte(character));
}

void TbWinTextToMac(std::span<char> text) {
    for (char& character : text) character = static_cast<char>(WindowsToMacByte(character));
}

std::string MacToWindowsText(std::string_view text) {
    std::string result(text);
    TbConvertCharSet(result);
    return result;
}

std::string WindowsToMacText(std::string_view text) {
    std::string result(text);
    TbWinTextToMac(result);
    return result;
}

std::string WithEngineLineEnds(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops only a CR that has an LF after it. That LF becomes the CR on the next turn, so the
        // pair gives one.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines.push_back(text[i] == '\n' ? '\r' : text[i]);
    }
    return lines;
}

}  // namespace kz
