#include "impexp/formats/spreadsheet_formats.h"

#include <charconv>
#include <map>
#include <optional>

#include "platform/toolbox/character_sets.h"
#include "shell/application.h"

namespace kz {
namespace {

constexpr std::string_view kProgramName = "KZ";
// The largest column and row a SYLK cell may name; a file naming more is damaged.
constexpr int32_t kMaxSylkColumn = 511;
constexpr int32_t kMaxSylkRow = 1 << 20;

bool IsNumberType(FieldType type) {
    return type == FieldType::Real || type == FieldType::Integer || type == FieldType::Longint ||
           type == FieldType::EightByte;
}

std::string LineEnd(TextPlatform platform) {
    return platform == TextPlatform::Windows ? "\r\n" : "\r";
}

// "KZ 6.5.8": the last three hexadecimal digits of the version code.
std::string VersionText() {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(kProgramName);
    text += ' ';
    for (int shift = 8; shift >= 0; shift -= 4) {
        text += kDigits[(kEngineVersionCode >> shift) & 0xF];
        if (shift > 0) text += '.';
    }
    return text;
}

enum class Quoting { Dif, Sylk };

// Quoted, with line ends as spaces and a quote inside as it is; SYLK writes a semicolon, its field
// separator, twice.
std::string QuotedText(std::string_view value, TextPlatform platform, Quoting quoting) {
    std::string text = "\"";
    for (const char character : value) {
        if (quoting == Quoting::Sylk && character == ';') text += ';';
        text += character == '\r' || character == '\n' ? ' ' : character;
    }
    text += '"';
    return platform == TextPlatform::Windows ? MacToWindowsText(text) : text;
}

std::string EngineText(std::string_view text, TextPlatform platform) {
    return platform == TextPlatform::Windows ? WindowsToMacText(text) : std::string(text);
}

// The characters of a DIF string line between its first and last quote, a doubled quote read as
// one; a missing closing quote ends the string at the end of the line.
std::string UnquotedDifText(std::string_view line) {
    std::string_view inner = line.substr(1);
    if (inner.ends_with('"')) inner.remove_suffix(1);
    std::string value;
    for (size_t index = 0; index < inner.size(); ++index) {
        value += inner[index];
        if (inner[index] == '"' && index + 1 < inner.size() && inner[index + 1] == '"') ++index;
    }
    return value;
}

// Whether a string line opens a string that goes on to the next line: a quote at its start and
// none at its end.
bool OpensLongString(std::string_view line) {
    return line.starts_with('"') && (line.size() == 1 || !line.ends_with('"'));
}

// Some programs write a line end inside a SYLK string as this escape.
constexpr std::string_view kEscapedLineEnd = "\x1B :";

// A SYLK string from its opening quote: it ends at a quote followed by a single semicolon or by the
// end of the line; a doubled semicolon inside is one. `end` is set behind the closing quote;
// `closed` tells whether one was found.
std::string UnquotedSylkText(std::string_view text, size_t& end, bool& closed) {
    std::string value;
    size_t index = 1;
    closed = false;
    while (index < text.size()) {
        const char character = text[index];
        const bool lastOfLine = index + 1 == text.size();
        const bool beforeField = index + 1 < text.size() && text[index + 1] == ';' &&
                                 (index + 2 >= text.size() || text[index + 2] != ';');
        if (character == '"' && (lastOfLine || beforeField)) {
            closed = true;
            ++index;
            break;
        }
        if (text.substr(index).starts_with(kEscapedLineEnd)) {
            value += '\r';
            index += kEscapedLineEnd.size();
            continue;
        }
        if (character == ';' && index + 1 < text.size() && text[index + 1] == ';') ++index;
        value += character;
        ++index;
    }
    end = index;
    return value;
}

bool ParseNumber(std::string_view text, int32_t& number) {
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && stop == text.data() + text.size();
}

DecodedFile Damaged(DecodedFile file, int32_t line) {
    file.code = kEndOfFile;
    file.damagedLine = line;
    return file;
}

// DIF ----------------------------------------------------------------------------------------

struct DifItem {
    std::string_view topic;
    int32_t number = 0;
    std::string_view text;
};

// An item of two lines in the data, "type,number" and a value; of three in the header.
bool ReadDifPair(TextLines& lines, std::string_view& first, std::string_view& second) {
    return lines.Next(first) && lines.Next(second);
}

bool SplitDifCell(std::string_view line, int32_t& type, std::string_view& number) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    number = line.substr(comma + 1);
    return ParseNumber(line.substr(0, comma), type);
}

// The kinds of a data item: a mark (the start of a tuple, the end of the data), a number, a
// string.
constexpr int32_t kDifMark = -1;
constexpr int32_t kDifNumber = 0;
constexpr int32_t kDifString = 1;

// The header's items up to DATA: TABLE first, and VECTORS and TUPLES somewhere before DATA.
bool ReadDifHeader(TextLines& lines) {
    bool sawTable = false, sawVectors = false, sawTuples = false;
    for (;;) {
        std::string_view topic, numbers, text;
        if (!lines.Next(topic) || !ReadDifPair(lines, numbers, text)) return false;
        if (!sawTable && topic != "TABLE") return false;
        sawTable = true;
        sawVectors = sawVectors || topic == "VECTORS";
        sawTuples = sawTuples || topic == "TUPLES";
        if (topic == "DATA") return sawVectors && sawTuples;
    }
}

// The text of a number or a string item; empty for the kinds a reader does not know.
std::string DifItemText(TextLines& lines, int32_t type, std::string_view number,
                        std::string_view value, TextPlatform platform) {
    // "V" holds a number, and "TRUE" and "FALSE" a boolean as 1 or 0, which a boolean field takes
    // as such; "NA" and "ERROR" and their like stand for none.
    if (type == kDifNumber) {
        const bool holdsValue = value == "V" || value == "TRUE" || value == "FALSE";
        return holdsValue ? std::string(number) : std::string();
    }
    if (type != kDifString) return {};
    // A string that holds line ends goes on over the lines that follow.
    std::string text(value);
    std::string_view more;
    while (OpensLongString(text) && lines.Next(more)) text += '\r' + std::string(more);
    return EngineText(text.starts_with('"') ? UnquotedDifText(text) : text, platform);
}

}  // namespace

void EncodeDifFile(const std::vector<TransferRow>& rows, std::span<const FieldType> types,
                   TextPlatform platform, std::string& out) {
    const std::string end = LineEnd(platform);
    const auto item = [&](std::string_view topic, size_t number, std::string_view text) {
        out += topic;
        out += end + "0," + std::to_string(number) + end;
        out += text;
        out += end;
    };
    item("TABLE", 1, QuotedText(VersionText(), platform, Quoting::Dif));
    item("VECTORS", types.size(), "\"\"");
    item("TUPLES", rows.size(), "\"\"");
    item("DATA", 0, "\"\"");
    for (const TransferRow& row : rows) {
        out += "-1,0" + end + "BOT" + end;
        for (size_t column = 0; column < types.size(); ++column) {
            const std::string_view value =
                column < row.size() ? std::string_view(row[column]) : std::string_view();
            if (IsNumberType(types[column]) && !value.empty()) {
                out += "0," + std::string(value) + end + "V" + end;
            } else {
                out += "1,0" + end + QuotedText(value, platform, Quoting::Dif) + end;
            }
        }
    }
    out += "-1,0" + end + "EOD" + end;
}

DecodedFile DecodeDifFile(ByteSpan bytes) {
    DecodedFile file;
    const TextPlatform platform = DetectPlatform(bytes);
    TextLines lines(bytes);
    if (!ReadDifHeader(lines)) {
        file.code = kNotThisFormat;
        return file;
    }
    TransferRow row;
    bool inTuple = false;
    for (;;) {
        std::string_view cell, value;
        const int32_t line = lines.Number() + 1;
        int32_t type = 0;
        std::string_view number;
        if (!ReadDifPair(lines, cell, value) || !SplitDifCell(cell, type, number))
            return Damaged(std::move(file), line);
        if (type == kDifMark) {
            if (inTuple) file.rows.push_back(std::move(row));
            row.clear();
            if (value == "EOD") return file;
            if (value != "BOT") return Damaged(std::move(file), line + 1);
            inTuple = true;
            continue;
        }
        if (!inTuple) return Damaged(std::move(file), line);
        row.push_back(DifItemText(lines, type, number, value, platform));
    }
}

// SYLK ---------------------------------------------------------------------------------------

void EncodeSylkFile(const std::vector<TransferRow>& rows, std::span<const FieldType> types,
                    TextPlatform platform, std::string& out) {
    const std::string end = LineEnd(platform);
    out += "ID;P" + VersionText() + end;
    for (size_t index = 0; index < rows.size(); ++index) {
        const TransferRow& row = rows[index];
        for (size_t column = 0; column < types.size(); ++column) {
            const std::string_view value =
                column < row.size() ? std::string_view(row[column]) : std::string_view();
            out += column == 0 ? "C;Y" + std::to_string(index + 1) + ";X1"
                               : "C;X" + std::to_string(column + 1);
            out += ";K";
            if (IsNumberType(types[column]) && !value.empty()) {
                out += value;
            } else if (!value.empty() || types[column] != FieldType::Text) {
                out += QuotedText(value, platform, Quoting::Sylk);
            }
            out += end;
        }
    }
    out += "E" + end;
}

namespace {

// The fields of a cell line that a reader uses; the others are passed over.
struct SylkCell {
    int32_t column = 0;  // 0 when the line names none
    int32_t row = 0;
    std::optional<std::string> value;
    bool valueClosed = true;
    bool damaged = false;
};

SylkCell ParseSylkCell(std::string_view line) {
    SylkCell cell;
    size_t index = 1;
    while (index < line.size()) {
        if (line[index] != ';' || index + 1 >= line.size()) {
            ++index;
            continue;
        }
        const char letter = line[index + 1];
        const std::string_view rest = line.substr(index + 2);
        const std::string_view field = rest.substr(0, rest.find(';'));
        size_t length = field.size();
        if (letter == 'K') {
            cell.value = rest.starts_with('"') ? UnquotedSylkText(rest, length, cell.valueClosed)
                                               : std::string(field);
        } else if (letter == 'X' || letter == 'Y') {
            int32_t number = 0;
            const int32_t limit = letter == 'X' ? kMaxSylkColumn : kMaxSylkRow;
            if (!ParseNumber(field, number) || number < 1 || number > limit) cell.damaged = true;
            (letter == 'X' ? cell.column : cell.row) = number;
        }
        index += 2 + length;
    }
    return cell;
}

// The cell of a line, and of the lines after it that a string holding line ends goes on over.
// `joined` is the buffer that the lines are joined in.
SylkCell ReadSylkCell(TextLines& lines, std::string_view line, std::string& joined) {
    joined.assign(line);
    SylkCell cell = ParseSylkCell(joined);
    std::string_view more;
    while (!cell.valueClosed && lines.Next(more)) {
        joined += '\r';
        joined += more;
        cell = ParseSylkCell(joined);
    }
    return cell;
}

// The rows by number; a row that no cell named is empty.
using SylkRows = std::map<int32_t, TransferRow>;

void TakeSylkRows(SylkRows& cells, DecodedFile& file) {
    const int32_t last = cells.empty() ? 0 : cells.rbegin()->first;
    for (int32_t index = 1; index <= last; ++index) {
        const auto found = cells.find(index);
        file.rows.push_back(found == cells.end() ? TransferRow() : std::move(found->second));
    }
}

}  // namespace

// Cells name their row and column in either order; a cell without a row is of the row before,
// one without a column follows the cell before.
DecodedFile DecodeSylkFile(ByteSpan bytes) {
    DecodedFile file;
    const TextPlatform platform = DetectPlatform(bytes);
    TextLines lines(bytes);
    std::string_view line;
    if (!lines.Next(line) || !line.starts_with("ID;")) {
        file.code = kNotThisFormat;
        return file;
    }
    SylkRows cells;
    int32_t row = 1;
    int32_t column = 1;
    const auto finish = [&](DecodedFile result) {
        TakeSylkRows(cells, result);
        return result;
    };
    std::string joined;
    while (lines.Next(line)) {
        if (line.starts_with('E')) return finish(std::move(file));
        if (!line.starts_with('C')) continue;
        const SylkCell cell = ReadSylkCell(lines, line, joined);
        if (cell.damaged || (cell.value && column > kMaxSylkColumn && cell.column == 0)) {
            // The damaged row, and any after it, are not whole.
            cells.erase(cells.lower_bound(cell.row != 0 ? cell.row : row), cells.end());
            return Damaged(finish(std::move(file)), lines.Number());
        }
        if (cell.row != 0 && cell.row != row) {
            row = cell.row;
            column = 1;
        }
        if (cell.column != 0) column = cell.column;
        if (!cell.value) continue;
        TransferRow& values = cells[row];
        if (values.size() < static_cast<size_t>(column)) values.resize(column);
        values[column - 1] = EngineText(*cell.value, platform);
        ++column;
    }
    // Without its end mark the last row may have lost cells.
    cells.erase(row);
    return Damaged(finish(std::move(file)), lines.Number() + 1);
}

}  // namespace kz
