// Text is Mac Roman inside the engine, Windows-1252 in Win32 calls and UTF-8 at the host.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kz {

// 0xDB is the currency sign.
char16_t MacRomanToUnicode(uint8_t character);
std::optional<uint8_t> UnicodeToMacRoman(char32_t character);

char16_t Windows1252ToUnicode(uint8_t character);
std::optional<uint8_t> UnicodeToWindows1252(char32_t character);

// Line ends are left as they are.
std::string MacRomanToUtf8(std::string_view text);
// A letter followed by a combining accent becomes the accented letter. What Mac Roman lacks, and
// each malformed byte, becomes '?'.
std::string Utf8ToMacRoman(std::string_view text);
// Nothing when a character would be lost.
std::optional<std::string> Utf8ToMacRomanExactly(std::string_view text);

// Removes one character from the front of a text that is not empty. A malformed byte gives
// kReplacementCharacter.
constexpr char32_t kReplacementCharacter = 0xFFFD;
char32_t TakeUtf8Character(std::string_view& text);
// Every byte belongs to a character that UTF-8 encodes in the shortest way.
bool IsWellFormedUtf8(std::string_view text);
void AppendUtf8(std::string& text, char32_t character);
// Each byte as %XX.
void AppendPercentEscaped(std::string& text, std::string_view bytes);

// The two directions are inverse permutations of the 256 bytes: the characters that only one set
// has are paired off, so that any text survives the round trip. Line ends are left as they are.
uint8_t MacToWindowsByte(uint8_t character);
uint8_t WindowsToMacByte(uint8_t character);
std::string MacToWindowsText(std::string_view text);
std::string WindowsToMacText(std::string_view text);

// Each line end of the text, CR LF, LF or CR, as the engine ends its lines: one CR.
std::string WithEngineLineEnds(std::string_view text);

// In place: Mac to Windows, and Windows to Mac.
void TbConvertCharSet(std::span<char> text);
void TbWinTextToMac(std::span<char> text);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void ConvertToWindowsCharacters(std::span<char> text) {
    TbConvertCharSet(text);
}
inline void ConvertFromWindowsCharacters(std::span<char> text) {
    TbWinTextToMac(text);
}

}  // namespace toolbox

}  // namespace kz
