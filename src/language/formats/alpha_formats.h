// Alpha display formats, and the text helpers that the formats and the searches share.
//
// In an alpha format each '#' takes the next character of the text and every other character is
// written as it stands. Placeholders beyond the text are dropped together with the characters
// between them; characters of the text beyond the placeholders follow at the end, so that nothing
// of the value is lost. A format beginning with '|' is a named format of the structure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pstring.h"

namespace kz {

// An empty format, or a name that the structure does not define, leaves the text unchanged.
void FormatAlphaText(PStringRef text, PStringView format);
std::string FormatAlpha(std::string_view text, std::string_view format);

// The upper-case form of a character of the one-byte script.
char UppercaseChar(char character);

// The 1-based position of the pattern in the text, ignoring case, at character boundaries of the
// two-byte script; 0 when it is absent or empty.
int32_t TwoByteTextFind(std::string_view pattern, std::string_view text);

}  // namespace kz
