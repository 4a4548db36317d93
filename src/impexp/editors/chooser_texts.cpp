/*
 * Turns short groups of characters into text and back in one of three notations, and shortens
 * texts and paths to a width that the caller's measure judges. Typed text is cut at the separator,
 * each piece is read as one byte, and the first zero byte ends the group, as it also does when a
 * group is formatted. A path first gives up folders and then goes through the plain truncation.
 * The functions share no state.
 */
#include "impexp/editors/chooser_texts.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace kz {
namespace {

constexpr std::string_view kEllipsis = "...";
constexpr std::string_view kHiddenFolder = "..";
constexpr size_t kShortestCut = 2;

std::vector<std::string_view> Pieces(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // An empty separator would be found at 0 and remove nothing, so the loop below would never
    // end; the whole text counts as one piece instead.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    for (;;) {
        // Separators side by side, or one at the end, give empty pieces, which later read as the
        // character 0.
        const size_t end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + separator.size());
    }
}

// The low byte of the piece's number; 0 when it holds none.
uint8_t CodeOf(std::string_view piece, int base) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    // The value stays 0 when no digit is found or the number overflows, since from_chars then
    // leaves it alone; 300 keeps its low byte, 44.
    uint32_t value = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), value, base);
    return static_cast<uint8_t>(value & 0xFF);
}

uint8_t CharacterOf(std::string_view piece, DelimiterNotation notation) {
    switch (notation) {
        case DelimiterNotation::Characters:
            return piece.empty() ? 0 : static_cast<uint8_t>(piece.front());
        case DelimiterNotation::Decimal: return CodeOf(piece, 10);
        case DelimiterNotation::Hexadecimal: return CodeOf(piece, 16);
    }
    return 0;
}

std::string CodeText(uint8_t code, DelimiterNotation notation) {
    if (notation == DelimiterNotation::Decimal) return std::to_string(code);
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[code >> 4], kDigits[code & 0x0F]};
}

}  // namespace

std::string FormatDelimiterText(std::string_view characters, DelimiterNotation notation,
                                std::string_view separator) {
    characters = characters.substr(0, characters.find('\0'));
    if (notation == DelimiterNotation::Characters) return std::string(characters);
    if (notation != DelimiterNotation::Decimal && notation != DelimiterNotation::Hexadecimal) {
        return {};
    }
    std::string text;
    for (const char character : characters) {
        if (!text.empty()) text += separator;
        text += CodeText(static_cast<uint8_t>(character), notation);
    }
    return text;
}

std::string ParseDelimiterText(std::string_view text, DelimiterNotation notation,
                               std::string_view separator, size_t most) {
    std::string characters;
    if (text.empty()) return characters;
    most = std::min(most, kMostGroupCharacters);
    for (const std::string_view piece : Pieces(text, separator)) {
        if (characters.size() == most) break;
        const uint8_t character = CharacterOf(piece, notation);
        // A zero ends the group, as it does in the stored four bytes.
        if (character == 0) break;
        characters += static_cast<char>(character);
    }
    return characters;
}

std::string TruncateToWidth(std::string text, int width, const TextMeasure& measure) {
    if (measure(text) <= width) return text;
    text.pop_back();
    // The room is what the dots leave: at 8 pixels a character, a width of 80 leaves 56, so 7
    // characters stay.
    const int room = width - measure(kEllipsis);
    while (measure(text) > room && text.size() > kShortestCut) text.pop_back();
    return text + std::string(kEllipsis);
}

std::string ShortenPath(std::string path, int width, const TextMeasure& measure) {
    const auto isSlash = [](char c) { return c == '\\' || c == '/'; };
    // The first folder that may give way follows the root: a drive's, or the first slash.
    size_t folder = path.find_first_of("\\/");
    // C:\Data\Old\a.txt becomes C:\..\Old\a.txt, then C:\..\..\a.txt, and the loop stops as soon
    // as the path fits.
    while (folder != std::string::npos && measure(path) > width) {
        const size_t start = folder + 1;
        size_t end = start;
        while (end < path.size() && !isSlash(path[end])) ++end;
        if (end >= path.size()) break;  // only the file name is left
        if (path.compare(start, end - start, kHiddenFolder) != 0) {
            path.replace(start, end - start, kHiddenFolder);
            // The replacement changes the path's length, so the end must move to the slash after
            // the dots, where the next folder is looked for.
            end = start + kHiddenFolder.size();
        }
        folder = end;
    }
    return TruncateToWidth(std::move(path), width, measure);
}

}  // namespace kz
