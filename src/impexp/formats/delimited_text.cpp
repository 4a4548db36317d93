/*
 * Cuts the bytes of a text into values, records or lines, and joins values into such a text again.
 * ReadRecord collects values from ReadValue until one ends in something other than a field
 * delimiter; ReadValue hands the common layout to ReadLineValue and otherwise matches delimiters
 * byte by byte. They share position_, which stands behind the delimiter consumed last, so a call
 * goes on where the one before stopped. Windows characters are converted after a value is cut, so
 * delimiters are compared with the raw bytes. The writer settles in its constructor what each
 * character becomes.
 */
#include "impexp/formats/delimited_text.h"

#include <algorithm>

#include "platform/toolbox/character_sets.h"

namespace kz {
namespace {

constexpr uint8_t kReturn = '\r';
constexpr uint8_t kLineFeed = '\n';
constexpr size_t kPlatformScanLimit = 65536;
constexpr size_t kMaxDelimiterLength = 3;

// A running match of a delimiter: falls back to the start on a mismatch, and restarts with the
// byte itself when that begins the delimiter.
class DelimiterMatch {
public:
    explicit DelimiterMatch(std::string_view delimiter) : delimiter_(delimiter) {}

    // True when the byte completes the delimiter.
    bool Feed(uint8_t byte) {
        // An empty delimiter never matches; this test also keeps the indexing below within the
        // string.
        if (delimiter_.empty()) return false;
        if (static_cast<uint8_t>(delimiter_[matched_]) != byte) {
            // With the delimiter "ab" and the bytes "aab", the second 'a' mismatches 'b' but
            // counts as a new first character, so the 'b' after it completes the match.
            matched_ = static_cast<uint8_t>(delimiter_[0]) == byte ? 1 : 0;
        } else {
            ++matched_;
        }
        if (matched_ < delimiter_.size()) return false;
        matched_ = 0;
        return true;
    }
    size_t Length() const { return delimiter_.size(); }

private:
    std::string_view delimiter_;
    size_t matched_ = 0;
};

}  // namespace

TextPlatform DetectPlatform(ByteSpan bytes) {
    const size_t limit = std::min(bytes.size(), kPlatformScanLimit);
    for (size_t index = 0; index < limit; ++index) {
        // The first CR decides alone. A text whose lines end in LF only has none to find and
        // counts as Macintosh, so its values are not converted.
        if (bytes[index] != kReturn) continue;
        // The LF is looked for in the whole text, not within the scan limit, so a CR as the last
        // scanned byte is still judged by what follows it.
        const bool followedByLineFeed = index + 1 < bytes.size() && bytes[index + 1] == kLineFeed;
        return followedByLineFeed ? TextPlatform::Windows : TextPlatform::Macintosh;
    }
    return TextPlatform::Macintosh;
}

DelimitedTextReader::DelimitedTextReader(ByteSpan bytes, TextDelimiters delimiters,
                                         TextPlatform platform)
    : bytes_(bytes), delimiters_(std::move(delimiters)), platform_(platform) {}

bool DelimitedTextReader::RecordDelimiterIsLineEnd() const {
    return delimiters_.record == "\r" || delimiters_.record == "\r\n" || delimiters_.record == "\n";
}

// The usual case, a field delimiter of one character and records of lines, goes by runs of bytes.
DelimitedTextReader::ValueEnd DelimitedTextReader::ReadLineValue(std::string& value) {
    // ReadValue calls this only when the field delimiter is exactly one character and not itself a
    // line end.
    const auto delimiter = static_cast<uint8_t>(delimiters_.field[0]);
    const size_t start = position_;
    while (position_ < bytes_.size()) {
        const uint8_t byte = bytes_[position_];
        if (byte == delimiter || byte == kReturn || byte == kLineFeed) break;
        ++position_;
    }
    // Only the copy is cut to the limit. position_ has already passed the whole value, so the
    // surplus is dropped and does not turn up as the next value.
    value.assign(reinterpret_cast<const char*>(bytes_.data()) + start,
                 std::min(position_ - start, kMaxTransferValueLength));
    if (position_ >= bytes_.size()) return ValueEnd::Text;
    const uint8_t byte = bytes_[position_++];
    if (byte == delimiter) return ValueEnd::Field;
    // CR LF is consumed as one line end; an LF left behind would read as an empty record.
    if (byte == kReturn && position_ < bytes_.size() && bytes_[position_] == kLineFeed) ++position_;
    return ValueEnd::Record;
}

DelimitedTextReader::ValueEnd DelimitedTextReader::ReadValue(std::string& value) {
    value.clear();
    const bool lineEnds = RecordDelimiterIsLineEnd();
    if (lineEnds && delimiters_.field.size() == 1 && delimiters_.field[0] != '\r' &&
        delimiters_.field[0] != '\n') {
        const ValueEnd end = ReadLineValue(value);
        if (platform_ == TextPlatform::Windows) toolbox::ConvertFromWindowsCharacters(value);
        return end;
    }
    DelimiterMatch field(delimiters_.field);
    // Where records are lines, the loop looks for CR and LF itself, and this matcher gets an empty
    // delimiter so that it never reports a match.
    DelimiterMatch record(lineEnds ? std::string_view() : std::string_view(delimiters_.record));
    ValueEnd end = ValueEnd::Text;
    while (position_ < bytes_.size()) {
        const uint8_t byte = bytes_[position_++];
        if (lineEnds && (byte == kReturn || byte == kLineFeed)) {
            if (byte == kReturn && position_ < bytes_.size() && bytes_[position_] == kLineFeed)
                ++position_;
            end = ValueEnd::Record;
            break;
        }
        // Room for a delimiter behind a value at its limit, which is taken off below.
        if (value.size() < kMaxTransferValueLength + kMaxDelimiterLength)
            value.push_back(static_cast<char>(byte));
        if (field.Feed(byte)) {
            // The delimiter's bytes were stored along with the value and come off here. A value of
            // 32766 bytes and a delimiter of 3 make 32769, which goes back to 32766; a longer
            // value stops growing at 32770 and still has 32767 left.
            value.resize(value.size() >= field.Length() ? value.size() - field.Length() : 0);
            end = ValueEnd::Field;
            break;
        }
        if (record.Feed(byte)) {
            value.resize(value.size() >= record.Length() ? value.size() - record.Length() : 0);
            end = ValueEnd::Record;
            break;
        }
    }
    if (value.size() > kMaxTransferValueLength) value.resize(kMaxTransferValueLength);
    if (platform_ == TextPlatform::Windows) toolbox::ConvertFromWindowsCharacters(value);
    return end;
}

bool DelimitedTextReader::ReadRecord(TransferRow& row) {
    row.clear();
    // The end is tested only before a record begins. A text that ends right behind a field
    // delimiter still gets its last, empty value: "a", tab, end of text gives "a" and "".
    if (position_ >= bytes_.size()) return false;
    ++line_;
    // Records mostly have as many values as the widest before them.
    row.reserve(widest_);
    for (;;) {
        std::string value;
        const ValueEnd end = ReadValue(value);
        row.push_back(std::move(value));
        if (end == ValueEnd::Field) continue;
        widest_ = std::max(widest_, row.size());
        return true;
    }
}

bool DelimitedTextReader::SkipRecord() {
    TransferRow ignored;
    // Parses the record in full, so line_ counts it and widest_ may grow from it.
    return ReadRecord(ignored);
}

bool TextLines::Next(std::string_view& line) {
    if (position_ >= bytes_.size()) return false;
    ++number_;
    const size_t start = position_;
    while (position_ < bytes_.size() && bytes_[position_] != kReturn &&
           bytes_[position_] != kLineFeed)
        ++position_;
    // The line is a view into the bytes, not a copy, and leaves out the line end.
    line = {reinterpret_cast<const char*>(bytes_.data()) + start, position_ - start};
    // Steps over one line end: the increment takes the CR or LF, and an LF is taken as well only
    // behind a CR. LF followed by CR therefore ends two lines.
    if (position_ < bytes_.size() && bytes_[position_++] == kReturn && position_ < bytes_.size() &&
        bytes_[position_] == kLineFeed)
        ++position_;
    return true;
}

DelimitedTextWriter::DelimitedTextWriter(TextDelimiters delimiters, TextPlatform platform)
    : delimiters_(std::move(delimiters)) {
    // Reads the member, since the parameter has been moved from. An empty delimiter is represented
    // by NUL, so a NUL in a value is then written as a space.
    const char fieldStart = delimiters_.field.empty() ? '\0' : delimiters_.field[0];
    const char recordStart = delimiters_.record.empty() ? '\0' : delimiters_.record[0];
    const bool lineEnds = recordStart == '\r' || recordStart == '\n';
    for (size_t byte = 0; byte < written_.size(); ++byte) {
        char character = static_cast<char>(byte);
        const bool breaksLine = lineEnds && (character == '\r' || character == '\n');
        // Compared before the conversion, because values and delimiters are both in the engine's
        // character set at this point.
        if (character == fieldStart || character == recordStart || breaksLine) character = ' ';
        if (platform == TextPlatform::Windows)
            character = static_cast<char>(MacToWindowsByte(static_cast<uint8_t>(character)));
        written_[byte] = character;
    }
}

void DelimitedTextWriter::WriteValue(std::string& out, std::string_view value) const {
    const auto writtenAs = [&](char character) {
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        return written_[static_cast<uint8_t>(character)];
    };
    // Most values are written as they are, and go in one piece.
    const bool plain = std::ranges::all_of(
        value, [&](char character) { return writtenAs(character) == character; });
    if (plain) {
        out.append(value);
        return;
    }
    for (const char character : value) out += writtenAs(character);
}

void DelimitedTextWriter::WriteRecord(std::string& out, const TransferRow& row) const {
    for (size_t index = 0; index < row.size(); ++index) {
        // Delimiters are appended as given, past the table, which would turn their first character
        // into a space.
        if (index > 0) out += delimiters_.field;
        WriteValue(out, row[index]);
    }
    out += delimiters_.record;
}

}  // namespace kz
