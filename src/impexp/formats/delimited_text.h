// Delimited text: each value ends with the field delimiter and each record with the record
// delimiter. Nothing is quoted; a writer puts a space where a value holds a delimiter's first
// character, and a reader ends a value at every delimiter.
//
// When the record delimiter is a line end (CR, or CR LF), a reader takes CR, LF and CR LF alike
// as the end of a record, so that files of every platform import. Values are in the engine's
// character set here; the Windows platform converts at the edge. Nothing here yields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_io.h"

namespace kz {

enum class TextPlatform : uint8_t { Macintosh = 1, Windows = 2 };

// Each up to three characters.
struct TextDelimiters {
    std::string field;
    std::string record;
};

// The values of one record of a file, in the engine's character set.
using TransferRow = std::vector<std::string>;

// The longest value a reader keeps, the length of a text field; the rest of a longer value is
// dropped rather than taken for the next column.
constexpr size_t kMaxTransferValueLength = 32767;

// Windows when the first CR of the first 65536 bytes is followed by LF.
TextPlatform DetectPlatform(ByteSpan bytes);

// Reads records one by one, never past the end of `bytes`, which must outlive the reader.
class DelimitedTextReader {
public:
    DelimitedTextReader(ByteSpan bytes, TextDelimiters delimiters, TextPlatform platform);

    // False at the end of the text, when no value is left. A last line without a record delimiter
    // is a record; an empty last line is none.
    bool ReadRecord(TransferRow& row);
    // Passes over one line. False at the end of the text.
    bool SkipRecord();

    // The 1-based line of the record read last.
    int32_t LineNumber() const { return line_; }
    size_t Position() const { return position_; }

private:
    enum class ValueEnd { Field, Record, Text };
    ValueEnd ReadValue(std::string& value);
    ValueEnd ReadLineValue(std::string& value);
    bool RecordDelimiterIsLineEnd() const;

    ByteSpan bytes_;
    TextDelimiters delimiters_;
    TextPlatform platform_;
    size_t position_ = 0;
    int32_t line_ = 0;
    size_t widest_ = 0;
};

// The lines of a text, whatever its platform's line ends: CR, LF or CR LF each end one. Good while
// `bytes` lives.
class TextLines {
public:
    explicit TextLines(ByteSpan bytes) : bytes_(bytes) {}

    // False after the last line; a line end at the end of the text opens no further line.
    bool Next(std::string_view& line);
    // The 1-based line read last.
    int32_t Number() const { return number_; }

private:
    ByteSpan bytes_;
    size_t position_ = 0;
    int32_t number_ = 0;
};

// Writes delimited text for one set of delimiters and a platform.
class DelimitedTextWriter {
public:
    DelimitedTextWriter(TextDelimiters delimiters, TextPlatform platform);

    // Appends the record: the values with the field delimiter between them, then the record
    // delimiter.
    void WriteRecord(std::string& out, const TransferRow& row) const;
    // Appends one value, for headers and titles.
    void WriteValue(std::string& out, std::string_view value) const;

private:
    TextDelimiters delimiters_;
    // What each character of a value is written as: itself, in the platform's character set, or a
    // space for one that begins a delimiter or, where records are lines, breaks a line.
    std::array<char, 256> written_{};
};

}  // namespace kz
