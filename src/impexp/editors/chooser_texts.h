// The texts of the editors' choosers of delimiters and pad characters, and paths and titles
// shortened to fit the objects that show them. Nothing here yields.
//
// A chooser shows its characters in the session's notation: as they are, as decimal codes or as
// hexadecimal codes, the codes parted by the language's list separator ("13-10" is CR LF). What
// the user types is cut at each separator, and each piece gives one character.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "impexp/transfer_session.h"

namespace kz {

// A delimiter, a pad or the end-of-file text holds at most this many characters.
constexpr size_t kMostGroupCharacters = 3;

// The characters in the notation; empty for a notation the editors do not know.
std::string FormatDelimiterText(std::string_view characters, DelimiterNotation notation,
                                std::string_view separator);

// The characters that the typed text gives, at most `most` of them: pieces beyond are dropped.
// A piece that reads as nothing gives the character 0, which ends the group, so that "0" and an
// empty text alike mean no delimiter. Hexadecimal digits may be of either case.
std::string ParseDelimiterText(std::string_view text, DelimiterNotation notation,
                               std::string_view separator, size_t most);

// The width of a text as the dialog's font draws it, in pixels.
using TextMeasure = std::function<int(std::string_view)>;

// A text that is too wide loses characters from its end, never below two, and ends with "...".
std::string TruncateToWidth(std::string text, int width, const TextMeasure& measure);

// A path that is too wide gives up its folders to "..", from the first after the root on, the
// file name staying whole; what is still too wide is cut at its end.
std::string ShortenPath(std::string path, int width, const TextMeasure& measure);

}  // namespace kz
