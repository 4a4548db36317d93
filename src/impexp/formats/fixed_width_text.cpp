/*
 * Writes records as columns of set widths, and recognises and reads such text. For export,
 * WriteFixedWidthRecord cleans each value and lets AppendFixedWidthValue cut and pad it. For
 * import, LooksFixedWidth judges the layout, FixedWidthColumnsOfLine derives names and widths from
 * one line, and DecodeFixedWidthFile cuts lines by the widths it is given. The functions keep no
 * state between calls; those that read a whole text walk it from its start with TextLines.
 */
#include "impexp/formats/fixed_width_text.h"

#include <algorithm>

#include "platform/toolbox/character_sets.h"

namespace kz {
namespace {

// A fixed layout is seen only over this many lines after the second.
constexpr int kLinesCompared = 100;
constexpr size_t kLongestScannedLine = 1024;
// A value of a title or first line ends at its third pad character.
constexpr int kPadsThatEndAValue = 3;
constexpr size_t kMostColumns = 511;

// The side of a value that its padding goes on; None marks a type that has no fixed-width form.
enum class PadSide { Right, Left, None };

PadSide SideOf(FieldType type) {
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Text: return PadSide::Right;
        case FieldType::Real:
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::EightByte:
        case FieldType::Date:
        case FieldType::Boolean:
        case FieldType::Time: return PadSide::Left;
        // AppendFixedWidthValue then adds nothing, not even padding, though WriteFixedWidthRecord
        // still puts the field delimiter between such a column and its neighbours.
        default: return PadSide::None;
    }
}

char PadOf(FieldType type, const FixedWidthPads& pads) {
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Text: return pads.alpha;
        case FieldType::Date:
        case FieldType::Boolean:
        case FieldType::Time: return pads.date;
        default: return pads.number;
    }
}

// Texts are filled on the right and numbers on the left, so a pad that is also a digit or a letter
// of the value (a number filled with zeros ending in 0) is taken only from its own side.
std::string_view Stripped(std::string_view value, char alphaPad, char numberPad) {
    // With a space as alpha pad and '0' as number pad, "000120" becomes "120": the zero at the end
    // stays, for zeros are taken from the front only. Spaces go from both sides whatever the pads,
    // and a value of nothing but pads comes out empty.
    while (!value.empty() && (value.back() == alphaPad || value.back() == ' '))
        value.remove_suffix(1);
    while (!value.empty() && (value.front() == numberPad || value.front() == ' '))
        value.remove_prefix(1);
    return value;
}

}  // namespace

void AppendFixedWidthValue(std::string& out, std::string_view value, const FixedWidthColumn& column,
                           const FixedWidthPads& pads) {
    const PadSide side = SideOf(column.type);
    // A width below zero must not reach the cast below, which would make it a huge size.
    if (side == PadSide::None || column.width <= 0) return;
    const auto width = static_cast<size_t>(column.width);
    // Cutting first keeps width - cut.size() from wrapping below zero. With width 5 and the number
    // pad '0', an integer "42" gets three pads in front: "00042".
    const std::string_view cut = value.substr(0, width);
    const std::string padding(width - cut.size(), PadOf(column.type, pads));
    if (side == PadSide::Left) out += padding;
    out += cut;
    if (side == PadSide::Right) out += padding;
}

void WriteFixedWidthRecord(std::string& out, const TransferRow& row,
                           std::span<const FixedWidthColumn> columns, const FixedWidthPads& pads,
                           const TextDelimiters& delimiters, TextPlatform platform) {
    for (size_t index = 0; index < columns.size(); ++index) {
        if (index > 0) out += delimiters.field;
        // A row shorter than the columns is filled up with empty values, which become pads, so
        // that the columns behind keep their positions. Values beyond the columns are not written.
        std::string value = index < row.size() ? row[index] : std::string();
        // A line end inside a value would split the record. One character replaces one, so the
        // width holds.
        std::ranges::replace(value, '\r', ' ');
        std::ranges::replace(value, '\n', ' ');
        std::string cell;
        AppendFixedWidthValue(cell, value, columns[index], pads);
        out += platform == TextPlatform::Windows ? MacToWindowsText(cell) : cell;
    }
    out += delimiters.record;
}

bool LooksFixedWidth(ByteSpan bytes, int32_t& firstLine) {
    TextLines lines(bytes);
    std::string_view first, second, line;
    // Both lines must exist before anything is compared; the second one sets the length that the
    // others must have.
    if (!lines.Next(first) || !lines.Next(second) || second.size() > kLongestScannedLine)
        return false;
    for (int count = 0; count < kLinesCompared; ++count) {
        // A text that runs out here is refused, so it takes at least 102 lines: the first, the
        // second and the hundred compared.
        if (!lines.Next(line) || line.size() != second.size()) return false;
        // Compared as unsigned, since accented characters would be negative where char is signed
        // and would pass for control characters.
        const bool control = std::ranges::any_of(
            line, [](char c) { return static_cast<uint8_t>(c) < static_cast<uint8_t>(' '); });
        if (control) return false;
    }
    // Set only on success and only for a title; otherwise the caller's value stays as it was.
    if (first.size() != second.size()) firstLine = 2;
    return true;
}

std::vector<FixedWidthHeading> FixedWidthColumnsOfLine(std::string_view line, char alphaPad) {
    std::vector<FixedWidthHeading> columns;
    size_t at = 0;
    while (at < line.size() && columns.size() < kMostColumns) {
        const size_t start = at;
        // Counts the pads within one value whether or not they adjoin, so "First Name" followed by
        // three spaces stays one column, 13 wide.
        int pads = 0;
        // Starts behind the value's first character, which is neither tested nor counted. In "Name
        // City" with a space as pad, the third pad is at index 6 and the run ends at 7, giving
        // "Name" with width 7 and then "City" with width 4.
        for (++at; at < line.size(); ++at) {
            if (line[at] == alphaPad && ++pads == kPadsThatEndAValue) break;
        }
        while (at < line.size() && line[at] == alphaPad) ++at;
        const std::string_view value = line.substr(start, at - start);
        const std::string_view name = Stripped(value, alphaPad, alphaPad);
        if (name.empty()) continue;
        columns.push_back({std::string(name), static_cast<int16_t>(value.size())});
    }
    return columns;
}

std::string_view LineOfText(ByteSpan bytes, int32_t number) {
    TextLines lines(bytes);
    std::string_view line;
    for (int32_t index = 1; index <= number; ++index) {
        if (!lines.Next(line)) return {};
    }
    return line;
}

DecodedFile DecodeFixedWidthFile(ByteSpan bytes, std::span<const int16_t> widths, int32_t firstLine,
                                 char alphaPad, char numberPad) {
    DecodedFile file;
    const TextPlatform platform = DetectPlatform(bytes);
    TextLines lines(bytes);
    std::string_view line;
    // Both loops draw on the same TextLines, so reading goes on behind the skipped lines. A
    // firstLine of 1 or less skips none.
    for (int32_t skipped = 1; skipped < firstLine && lines.Next(line); ++skipped) {
    }
    while (lines.Next(line)) {
        TransferRow row;
        size_t at = 0;
        for (const int16_t width : widths) {
            const auto count = static_cast<size_t>(std::max<int16_t>(width, 0));
            // substr throws when its start lies beyond the end, so a line too short for a column
            // gives an empty value instead; each row thus has as many values as there are widths.
            const std::string_view value =
                at < line.size() ? line.substr(at, count) : std::string_view();
            at += count;
            const std::string_view stripped = Stripped(value, alphaPad, numberPad);
            row.push_back(platform == TextPlatform::Windows ? WindowsToMacText(stripped)
                                                            : std::string(stripped));
        }
        file.rows.push_back(std::move(row));
    }
    return file;
}

}  // namespace kz
