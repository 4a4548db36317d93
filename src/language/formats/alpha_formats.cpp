/*
 * Merges a text with a display format character by character, and offers case-insensitive helpers
 * for single characters and for searching. FormatAlpha does the formatting on plain strings, and
 * FormatAlphaText applies it in place to a Pascal string.
 */
#include "language/formats/alpha_formats.h"

#include "foundation/text/characters.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

constexpr char kAlphaPlaceholder = '#';

}  // namespace

std::string FormatAlpha(std::string_view text, std::string_view format) {
    if (format.empty()) return std::string(text);
    if (format.front() == kNamedFormatMark) {
        const std::optional<std::string> named = LookUpNamedFormat(format);
        // A definition that itself begins with the mark is not followed, so the recursion below
        // goes one level deep at most and names cannot refer to each other in a circle.
        if (!named || named->empty() || named->front() == kNamedFormatMark) {
            return std::string(text);
        }
        return FormatAlpha(text, *named);
    }
    std::string result;
    std::string pending;  // Characters of the format that wait for the next placeholder.
    size_t next = 0;
    bool ranOut = false;
    // With the format "(##) ##", the text "123" gives "(12) 3" and "12345" gives "(12) 345".
    // Literal characters wait in `pending` until a placeholder finds a character; once one finds
    // none, the literals at the end are dropped as well.
    for (const char mark : format) {
        if (mark != kAlphaPlaceholder) {
            pending += mark;
        } else if (next < text.size()) {
            result += pending;
            result += text[next++];
            pending.clear();
        } else {
            pending.clear();
            ranOut = true;
        }
    }
    if (!ranOut) result += pending;
    return result + std::string(text.substr(next));
}

void FormatAlphaText(PStringRef text, PStringView format) {
    if (format.empty()) return;
    text.Assign(FormatAlpha(text.View(), format));
}

char UppercaseChar(char character) {
    toolbox::UppercaseText(std::span<char>(&character, 1));
    return character;
}

int32_t TwoByteTextFind(std::string_view pattern, std::string_view text) {
    if (pattern.empty() || pattern.size() > text.size()) return 0;
    for (size_t start = 0; start + pattern.size() <= text.size(); ++start) {
        // A match may neither begin nor end in the middle of a two-byte character, so both edges
        // are tested before the bytes are compared.
        if (ClassifyByte(text, start) == CharacterByte::Second) continue;
        const size_t end = start + pattern.size();
        if (end < text.size() && ClassifyByte(text, end) == CharacterByte::Second) continue;
        bool same = true;
        for (size_t i = 0; i < pattern.size() && same; ++i) {
            // The casts matter: a char above 127 may be negative and would index before the table.
            same = CaseFoldTable[static_cast<uint8_t>(text[start + i])] ==
                   CaseFoldTable[static_cast<uint8_t>(pattern[i])];
        }
        if (same) return static_cast<int32_t>(start + 1);
    }
    return 0;
}

}  // namespace kz
