/*
 * Turns columns and rows of text into the bytes of a dBASE table and back, all in memory. The
 * encoder settles the decimals of real columns, then writes a fixed header, one descriptor for
 * each column, and records of equal length. The decoder walks the same layout and checks it
 * against the lengths in the header before it reads a record. Cell N of a row belongs to column N
 * in both directions. Texts are in the Mac character set on the program's side and in the Windows
 * one in the file.
 */
#include "impexp/formats/dbase_format.h"

#include <cstdio>

#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/character_sets.h"

namespace kz {
namespace {

constexpr uint8_t kVersion = 3;
constexpr uint8_t kDescriptorsEnd = 0x0D;
// The decoder also stops at this byte when it stands where a record would begin, even if the
// header counts more records.
constexpr uint8_t kFileEnd = 0x1A;
constexpr uint8_t kLiveRecord = ' ';
constexpr uint8_t kDeletedRecord = '*';
constexpr size_t kHeaderSize = 32;
constexpr size_t kRecordLengthEnd = 12;
// The header's byte that names the character set of the texts: here the Windows one.
constexpr size_t kCodePageOffset = 29;
constexpr uint8_t kWindowsCodePage = 0x03;
constexpr size_t kDescriptorSize = 32;
constexpr size_t kNameSize = 11;
constexpr size_t kMaxNameLength = 10;
constexpr int16_t kDefaultAlphaLength = 80;
constexpr int16_t kLongestAlpha = 80;
// The widest whole number a longint holds is ten digits and its sign.
constexpr int16_t kLongintWidth = 11;
constexpr size_t kDateDigits = 8;

// The lowest byte goes first: 97 in two bytes is 0x61, 0x00. Bits above the given number of bytes
// are dropped.
void PutLittle(std::string& out, uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) out += static_cast<char>(value >> (8 * index));
}

// Starts at the highest byte and shifts, the reverse of PutLittle. There is no bounds check, so
// the caller must know that `at + count` lies within the bytes.
uint32_t GetLittle(ByteSpan bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int index = count - 1; index >= 0; --index) value = value << 8 | bytes[at + index];
    return value;
}

// The number with the column's decimals, a point for the decimal separator; empty when it does
// not fit the width.
std::string RealText(std::string_view text, size_t width, int16_t decimals) {
    // Text that is no number also gives an empty result, so AppendValue refuses it just as it
    // refuses a number that is too wide.
    double number = 0;
    if (!TextToReal(text, number)) return {};
    // The largest double has 309 digits before the point, which leaves ample room for a sign, the
    // point and the decimals.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, number);
    if (length <= 0 || static_cast<size_t>(length) > width) return {};
    return {buffer, static_cast<size_t>(length)};
}

// The decimals that the column's values need in their shortest exact form, as many as the width
// leaves room for; a reader takes a value's digits beyond the declared decimals for none.
int16_t DecimalsNeeded(const std::vector<TransferRow>& rows, size_t index, int16_t width) {
    constexpr int kPrecision = 15;
    int16_t needed = 0;
    for (const TransferRow& row : rows) {
        double number = 0;
        // Rows without this cell and cells that are no number, empty ones among them, ask for no
        // decimals.
        if (index >= row.size() || !TextToReal(row[index], number)) continue;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", kPrecision, number);
        const std::string_view shortest = buffer;
        const size_t point = shortest.find('.');
        // A whole number has no point. In exponent form the characters after the point are not a
        // count of decimals, so such a value is passed over.
        if (point == std::string_view::npos || shortest.find('e') != std::string_view::npos)
            continue;
        // The widest need in the column wins: 1.5 and 2.25 give 2, and RealText then writes 1.50
        // and 2.25.
        needed = std::max(needed, static_cast<int16_t>(shortest.size() - point - 1));
    }
    // Room for a sign, a digit and the point.
    return std::min<int16_t>(needed, static_cast<int16_t>(std::max(width - 3, 0)));
}

// The value as the file holds it, exactly `column.width` bytes; false when a number is too wide.
bool AppendValue(std::string& out, const DbaseColumn& column, std::string_view value) {
    const auto width = static_cast<size_t>(column.width);
    std::string text;
    bool rightAligned = false;
    switch (column.type) {
        case FieldType::Real:
            text = value.empty() ? "" : RealText(value, width, column.decimals);
            // An empty cell becomes blanks, but a cell with text that gives no number stops the
            // whole encoding.
            if (!value.empty() && text.empty()) return false;
            rightAligned = true;
            break;
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::EightByte:
            // A whole number is copied as text and never cut, because a number that lost digits
            // would be a different number.
            if (value.size() > width) return false;
            text = value;
            rightAligned = true;
            break;
        case FieldType::Date: {
            Date date;
            // A text that is no date leaves the field blank, which the decoder returns as an empty
            // value.
            if (TextToDate(value, date)) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%04d%02d%02d", date.year % 10000,
                              date.month % 100, date.day % 100);
                text.assign(digits, kDateDigits);
            }
            break;
        }
        case FieldType::Boolean: text = TextToBoolean(value) ? "T" : "F"; break;
        default: text = MacToWindowsText(value.substr(0, width)); break;
    }
    // Cutting to the width first keeps the subtraction below from wrapping round, even if a
    // conversion gave more characters than the column holds.
    text.resize(std::min(text.size(), width));
    const std::string pad(width - text.size(), ' ');
    out += rightAligned ? pad + text : text + pad;
    return true;
}

FieldType ImportedType(char letter, int16_t width, int16_t decimals) {
    switch (letter) {
        case 'D': return FieldType::Date;
        case 'F': return FieldType::Real;
        case 'L': return FieldType::Boolean;
        case 'N':
            // A whole number up to eleven characters wide becomes a longint, and one of twelve a
            // real. An eight-byte column, exported with a width of 20, therefore comes back as a
            // real.
            return decimals > 0 || width > kLongintWidth ? FieldType::Real : FieldType::Longint;
        // Any other letter is read as characters: a width of 80 gives an alpha, 81 a text. Times
        // are exported as characters and so return as an alpha of width 8.
        default: return width > kLongestAlpha ? FieldType::Text : FieldType::Alpha;
    }
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

std::string ValueOfBytes(std::string_view bytes, char letter) {
    // Padding is removed for every letter, so leading spaces in a character field are lost as
    // well.
    const std::string_view text = Trimmed(bytes);
    switch (letter) {
        case 'D': {
            // Exactly eight characters must remain, which keeps the fixed positions below within
            // the text. "20240307" splits into 2024, 3 and 7, while a blank date is already empty
            // here and gives an empty value.
            if (text.size() != kDateDigits) return {};
            const auto number = [&](size_t at, size_t count) {
                int value = 0;
                for (size_t index = at; index < at + count; ++index) {
                    // A single character that is no digit makes the part -1, and with it the whole
                    // date empty.
                    if (text[index] < '0' || text[index] > '9') return -1;
                    value = value * 10 + (text[index] - '0');
                }
                return value;
            };
            const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
            if (year < 0 || month < 0 || day < 0) return {};
            return DateToText(Date{static_cast<int16_t>(day), static_cast<int16_t>(month),
                                   static_cast<int16_t>(year)},
                              0);
        }
        case 'L': {
            const bool truth =
                !text.empty() && std::string_view("TtYy").find(text[0]) != std::string_view::npos;
            return BooleanToText(truth).ToString();
        }
        case 'N':
        case 'F': return std::string(text);
        default: return WindowsToMacText(text);
    }
}

// Rows decoded before the damage stay in the result. Record 0 means that the header or the
// descriptors are at fault, and real records count from 1, deleted ones included.
DecodedDbaseFile DamagedAt(DecodedDbaseFile decoded, int32_t record) {
    decoded.file.code = kEndOfFile;
    decoded.file.damagedLine = record;
    return decoded;
}

}  // namespace

// Decimals start at 0, which lets EncodeDbaseFile work them out for a real column. A type without
// a case keeps width 0 and adds no bytes to a record.
DbaseColumn DbaseColumnFor(std::string_view title, FieldType type, int16_t alphaLength) {
    DbaseColumn column{std::string(title.substr(0, kMaxNameLength)), type, 0, 0};
    switch (type) {
        case FieldType::Real: column.width = 16; break;
        case FieldType::Date: column.width = kDateDigits; break;
        case FieldType::Boolean: column.width = 1; break;
        case FieldType::Integer:
        case FieldType::Longint: column.width = kLongintWidth; break;
        // Every eight-byte value fits twenty characters with its sign.
        case FieldType::EightByte: column.width = 20; break;
        case FieldType::Alpha:
            column.width = alphaLength > 0 ? alphaLength : kDefaultAlphaLength;
            break;
        // A text column has a fixed width too, so AppendValue cuts longer texts at 80 characters.
        case FieldType::Text: column.width = kDefaultAlphaLength; break;
        case FieldType::Time: column.width = 8; break;
        default: break;
    }
    return column;
}

// Appends to `out` without clearing it. When a value is refused, the header and the records
// written so far remain there, so the caller must check the code before using the bytes.
ResultCode EncodeDbaseFile(const std::vector<DbaseColumn>& given,
                           const std::vector<TransferRow>& rows, Date today, std::string& out) {
    std::vector<DbaseColumn> columns = given;
    for (size_t index = 0; index < columns.size(); ++index) {
        DbaseColumn& column = columns[index];
        // Decimals that the caller has set are kept. This must come before the descriptors are
        // written, because they and the values have to agree.
        if (column.type == FieldType::Real && column.decimals == 0)
            column.decimals = DecimalsNeeded(rows, index, column.width);
    }
    // The 1 is the mark byte in front of each record, which no column describes.
    size_t recordLength = 1;
    for (const DbaseColumn& column : columns) recordLength += static_cast<size_t>(column.width);
    out += static_cast<char>(kVersion);
    out += static_cast<char>(today.year % 100);
    out += static_cast<char>(today.month);
    out += static_cast<char>(today.day);
    PutLittle(out, static_cast<uint32_t>(rows.size()), 4);
    // The last 1 is the byte that ends the descriptors: two columns give 32 + 64 + 1 = 97, the
    // offset of the first record.
    PutLittle(out, static_cast<uint32_t>(kHeaderSize + kDescriptorSize * columns.size() + 1), 2);
    PutLittle(out, static_cast<uint32_t>(recordLength), 2);
    // Zeros, but for the mark of the character set, which other programs read.
    out.append(kCodePageOffset - kRecordLengthEnd, '\0');
    out += static_cast<char>(kWindowsCodePage);
    out.append(kHeaderSize - kCodePageOffset - 1, '\0');
    for (const DbaseColumn& column : columns) {
        std::string name = MacToWindowsText(column.name.substr(0, kMaxNameLength));
        // With at most ten characters taken above, the eleventh byte is left as the zero that ends
        // the name.
        name.resize(kNameSize, '\0');
        out += name;
        // Reals are numbers with decimals, which every reader of these files takes; the later
        // 'F' is not known to all of them.
        switch (column.type) {
            case FieldType::Date: out += 'D'; break;
            case FieldType::Boolean: out += 'L'; break;
            case FieldType::Real:
            case FieldType::Integer:
            case FieldType::Longint:
            case FieldType::EightByte: out += 'N'; break;
            default: out += 'C'; break;
        }
        // Eleven bytes of name, one of type and these four put the width at offset 16 and the
        // decimals at 17, where the decoder reads them. The fourteen zeros that follow fill the
        // descriptor to 32 bytes.
        out.append(4, '\0');
        out += static_cast<char>(column.width);
        out += static_cast<char>(column.decimals);
        out.append(14, '\0');
    }
    out += static_cast<char>(kDescriptorsEnd);
    for (const TransferRow& row : rows) {
        out += static_cast<char>(kLiveRecord);
        for (size_t index = 0; index < columns.size(); ++index) {
            // A row shorter than the columns is filled with empty values, so that every record
            // keeps its full length. Cells beyond the last column are ignored.
            const std::string_view value =
                index < row.size() ? std::string_view(row[index]) : std::string_view();
            if (!AppendValue(out, columns[index], value)) return kBadParameter;
        }
    }
    out += static_cast<char>(kFileEnd);
    return kNoError;
}

DecodedDbaseFile DecodeDbaseFile(ByteSpan bytes) {
    DecodedDbaseFile decoded;
    // The first byte is compared as a signed number, so 3 to 127 pass and those with the high bit
    // set do not: 0x83 reads as -125. The size check lets the header fields below be read without
    // further tests.
    if (bytes.size() < kHeaderSize || static_cast<int8_t>(bytes[0]) < kVersion) {
        decoded.file.code = kNotThisFormat;
        return decoded;
    }
    const uint32_t recordCount = GetLittle(bytes, 4, 4);
    const size_t headerLength = GetLittle(bytes, 8, 2);
    const size_t recordLength = GetLittle(bytes, 10, 2);
    std::vector<char> letters;
    size_t at = kHeaderSize;
    size_t widths = 1;
    for (;; at += kDescriptorSize) {
        if (at >= bytes.size() || at >= headerLength) return DamagedAt(std::move(decoded), 0);
        // Tested before the room for a whole descriptor, since this byte may be the last of a file
        // without records.
        if (bytes[at] == kDescriptorsEnd) break;
        if (at + kDescriptorSize > bytes.size()) return DamagedAt(std::move(decoded), 0);
        const std::string_view raw(reinterpret_cast<const char*>(bytes.data()) + at, kNameSize);
        const std::string_view name = raw.substr(0, raw.find('\0'));
        const char letter = static_cast<char>(bytes[at + 11]);
        const int16_t width = bytes[at + 16];
        const int16_t decimals = bytes[at + 17];
        decoded.columns.push_back(
            {WindowsToMacText(name), ImportedType(letter, width, decimals), width, decimals});
        letters.push_back(letter);
        widths += static_cast<size_t>(width);
    }
    // The widths must add up to the record length exactly. The loop below tests only whole records
    // against the file's size, and this equality keeps every field inside its record.
    if (widths != recordLength || headerLength > bytes.size())
        return DamagedAt(std::move(decoded), 0);
    // Records begin where the header says, which may be beyond the byte that ends the descriptors.
    at = headerLength;
    for (uint32_t record = 1; record <= recordCount; ++record) {
        if (at < bytes.size() && bytes[at] == kFileEnd) break;
        if (at + recordLength > bytes.size())
            return DamagedAt(std::move(decoded), static_cast<int32_t>(record));
        const uint8_t mark = bytes[at];
        if (mark != kLiveRecord && mark != kDeletedRecord)
            return DamagedAt(std::move(decoded), static_cast<int32_t>(record));
        // The field position is taken before `at` moves on to the next record, so a deleted record
        // can be skipped at once with the position already right.
        size_t field = at + 1;
        at += recordLength;
        if (mark == kDeletedRecord) continue;
        TransferRow row;
        for (size_t index = 0; index < decoded.columns.size(); ++index) {
            const auto width = static_cast<size_t>(decoded.columns[index].width);
            row.push_back(ValueOfBytes({reinterpret_cast<const char*>(bytes.data()) + field, width},
                                       letters[index]));
            field += width;
        }
        decoded.file.rows.push_back(std::move(row));
    }
    return decoded;
}

}  // namespace kz
