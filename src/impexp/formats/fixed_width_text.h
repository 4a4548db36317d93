// Fixed-width text: each line a record, each column a run of characters of its own width, padded
// with the transfer's pad characters. Alphas and texts are padded on the right; numbers, dates,
// times and booleans on the left. A reader takes CR, LF and CR LF alike as a line end, and drops
// the pads around a value. Values are in the engine's character set here; the Windows platform
// converts at the edge. Nothing here yields.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "db/files/fields.h"
#include "impexp/formats/spreadsheet_formats.h"

namespace kz {

struct FixedWidthPads {
    char alpha = ' ';
    char number = ' ';
    char date = ' ';
};

struct FixedWidthColumn {
    FieldType type = FieldType::Alpha;
    int16_t width = 0;
};

// The line number column of an export: eight characters, padded.
constexpr int16_t kLineNumberWidth = 8;

// The value cut to the column's width and padded to it by its type; a type of no width writes
// nothing.
void AppendFixedWidthValue(std::string& out, std::string_view value, const FixedWidthColumn& column,
                           const FixedWidthPads& pads);

// Appends the record: the values in their columns, the field delimiter (usually none) between
// them, then the record delimiter. Values go through the platform's character set.
void WriteFixedWidthRecord(std::string& out, const TransferRow& row,
                           std::span<const FixedWidthColumn> columns, const FixedWidthPads& pads,
                           const TextDelimiters& delimiters, TextPlatform platform);

// Whether the text is laid out in fixed widths: from its second line on, at least a hundred
// lines as long as the second, none with a control character. A first line of another length is
// a title: `firstLine` becomes 2.
bool LooksFixedWidth(ByteSpan bytes, int32_t& firstLine);

struct FixedWidthHeading {
    std::string name;
    int16_t width = 0;
};

// The columns that a line shows: each value runs until the third pad character within it and the
// run of pads that follows; its width includes that run. At most 511.
std::vector<FixedWidthHeading> FixedWidthColumnsOfLine(std::string_view line, char alphaPad);

// The records from line `firstLine` on, each column cut from its width and stripped of pads.
DecodedFile DecodeFixedWidthFile(ByteSpan bytes, std::span<const int16_t> widths, int32_t firstLine,
                                 char alphaPad, char numberPad);

// The 1-based line of the text, without its line end; empty beyond the last.
std::string_view LineOfText(ByteSpan bytes, int32_t line);

}  // namespace kz
