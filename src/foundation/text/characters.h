// Text operations that depend on the system script: case, character codes and the operator table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/pstring.h"
#include "platform/toolbox/script.h"

namespace kz {

// Set at start-up when the system script has two-byte characters.
inline bool TwoByteScript = false;
// Set at start-up when the two-byte character tables were found.
inline bool TwoByteTables = false;

// The comparison form of each character. Folds the ASCII letters until start-up loads the table.
extern std::array<uint8_t, 256> CaseFoldTable;

// The items of the operator name list, sorted by the first character of each name at start-up.
inline std::vector<int16_t> OperatorTable;

// Which form of the phonetic scripts upper-casing converts to in a two-byte script. Start-up
// copies it from the settings.
inline int16_t CaseConversionScript = 0;

// The length of the text that the last UppercaseTextInPlace produced.
inline int32_t ConvertedTextLength = 0;

// What the byte at `offset` is in its character; always Single in a one-byte script.
CharacterByte ClassifyByte(std::string_view text, size_t offset);

// The position from 1 of the pattern, ignoring case; 0 when it is absent or empty.
int32_t TextFindNoCase(std::string_view pattern, std::string_view text);

// In a two-byte script the text may become shorter: see ConvertedTextLength.
void UppercaseTextInPlace(std::span<char> text);
// Converts at most the first 15 characters.
void UppercaseShortText(std::span<char> text);

// The first byte, or the bytes of a two-byte character joined big-endian; 0 for an empty text.
int32_t FirstCharCode(PStringView text);

struct CharCode {
    int32_t code = 0;
    int32_t byteCount = 0;
};

// The character at offset `start`, or at 0 for a start of -1. A zero character at an explicit
// start has code 1, so that the tokenizer does not take it for the end.
CharCode CharCodeAt(std::string_view text, int32_t start);

// The item of the operator name list whose name begins with the character, or 0.
int16_t FindOperatorByChar(int32_t charCode);

}  // namespace kz
