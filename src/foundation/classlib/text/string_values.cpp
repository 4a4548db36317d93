// The value half of String: numbers, dates, booleans and display formats as text, and the stream
// form.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/classlib/streams/stream.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/typed_value.h"
#include "foundation/resources.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/script.h"

namespace kz {
namespace {

constexpr int16_t kBooleanWords = 9003;
constexpr int16_t kFalseItem = 1;
constexpr int16_t kTrueItem = 2;
// Used when a caller passes a negative number of digits.
constexpr int32_t kDefaultRealDigits = 14;
// What the parsers and the formatters of the language read at most.
constexpr size_t kParsedLength = 79;

char DecimalSeparator() {
    const char separator = toolbox::GetInternationalFormats().decimalPoint;
    // The format record may have no separator set, which shows as a zero; a point then stands in,
    // so that parsing and formatting still agree.
    return separator != 0 ? separator : '.';
}

// SetBoolean writes this word and GetBoolean compares with it, so both must get it from here. The
// English words step in when the resource gives an empty string.
PString255 BooleanWord(bool value) {
    PString255 word = GetIndStringCached(kBooleanWords, value ? kTrueItem : kFalseItem);
    if (word.empty()) word = value ? "True" : "False";
    return word;
}

// The width both pads and cuts: NumberText adds zeros up to it and drops the digits beyond it.
constexpr int HexWidth(NumberStyle style) {
    switch (style) {
        case NumberStyle::Hex2: return 2;
        case NumberStyle::Hex4: return 4;
        case NumberStyle::Hex8: return 8;
        case NumberStyle::Hex16: return 16;
        default: return 64;  // as many digits as it takes
    }
}

// The text of a whole number, in ASCII.
std::string NumberText(uint64_t magnitude, bool negative, NumberStyle style) {
    std::string text;
    switch (style) {
        case NumberStyle::Decimal:
            text = std::to_string(magnitude);
            // The magnitude comes without a sign, so the minus is put in front afterwards.
            if (negative) text.insert(0, 1, '-');
            return text;
        case NumberStyle::Code:
            // Takes the low 32 bits as four characters, highest byte first: 0x54455854 gives
            // "TEXT".
            for (int shift = 24; shift >= 0; shift -= 8) text += char((magnitude >> shift) & 0xFF);
            return text;
        case NumberStyle::Hex:
        case NumberStyle::Hex2:
        case NumberStyle::Hex4:
        case NumberStyle::Hex8:
        case NumberStyle::Hex16: {
            const int width = HexWidth(style);
            // Digits come off the low end and go in at the front. The loop stops at the width, so
            // 0x1234 as Hex2 gives "34".
            for (int digits = 0; magnitude != 0 && digits < width; ++digits, magnitude >>= 4) {
                text.insert(0, 1, "0123456789ABCDEF"[magnitude & 0xF]);
            }
            // Fills the fixed widths with zeros: 0x2A as Hex4 gives "002A". Plain Hex is left
            // unpadded.
            if (style != NumberStyle::Hex) text.insert(0, size_t(width) - text.size(), '0');
            return text;
        }
        // The real styles do not get this far, because the callers send them to AppendRealText.
        default: return text;
    }
}

// Decides which of two paths a style takes: NumberText for whole numbers or RealText for doubles.
// A new real style must be added both here and to the letters in RealText.
bool IsRealStyle(NumberStyle style) {
    return style == NumberStyle::Fixed || style == NumberStyle::General ||
           style == NumberStyle::Scientific;
}

std::string RealText(double value, NumberStyle style, int32_t digits) {
    if (digits < 0) digits = kDefaultRealDigits;
    const char letter = style == NumberStyle::Fixed     ? 'f'
                        : style == NumberStyle::General ? 'G'
                                                        : 'E';
    // The star takes the precision from the arguments, so one short format serves any number of
    // digits.
    const char format[] = {'%', '.', '*', letter, 0};
    char buffer[512];
    // The cap of 100 digits keeps the longest result inside the buffer. The largest double has 309
    // digits before the point; with a sign, the point and 100 decimals that makes 411 characters.
    const int written = std::snprintf(buffer, sizeof buffer, format, std::min(digits, 100), value);
    // snprintf returns a negative number on failure, and the full length wanted even if it had to
    // cut the text. The clamp turns both into a length that the buffer really holds.
    std::string text(buffer, static_cast<size_t>(std::clamp(written, 0, int(sizeof buffer) - 1)));
    if (text.empty()) text = "0";
    const char separator = DecimalSeparator();
    if (separator != '.') {
        // The text was formatted with a point, and the user's separator replaces it afterwards:
        // with a comma, 3.50 becomes 3,50.
        if (const size_t point = text.find('.'); point != std::string::npos)
            text[point] = separator;
    }
    return text;
}

}  // namespace

// Numbers
// ------------------------------------------------------------------------------------------

void String::FormatNumber(int32_t value, NumberStyle style) {
    if (!IsRealStyle(style)) {
        // Only Decimal shows a sign. The other whole styles show the 32-bit pattern, so -1 as Hex8
        // gives FFFFFFFF.
        const bool negative = value < 0 && style == NumberStyle::Decimal;
        // Widened to 64 bits before the sign is turned, because -2147483648 has no positive
        // counterpart in 32 bits.
        const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(int64_t{value})
                                            : uint64_t{static_cast<uint32_t>(value)};
        Append({NumberText(magnitude, negative, style), Mac});
        return;
    }
    AppendRealText(value, style);
}

void String::SetFromNumber(int32_t value, NumberStyle style) {
    // FormatNumber appends, so the old text has to go first.
    ClearText();
    FormatNumber(value, style);
    SetNull(false);
}

void String::SetFromUnsigned(uint32_t value, NumberStyle style) {
    ClearText();
    if (IsRealStyle(style)) {
        AppendRealText(value, style);
    } else {
        // The value is passed on as unsigned, so 4294967295 prints as such and not as -1.
        Append({NumberText(value, false, style), Mac});
    }
    SetNull(false);
}

void String::AppendRealText(double value, NumberStyle style, int32_t digits) {
    if (!IsRealStyle(style)) {
        // This and FormatNumber hand over to each other, which ends after one step: whole styles
        // are finished there and real styles here.
        FormatNumber(TruncateToLong(value), style);
        return;
    }
    Append({RealText(value, style, digits), Windows});
}

void String::SetFromReal(double value, NumberStyle style, int32_t digits) {
    ClearText();
    AppendRealText(value, style, digits);
    SetNull(false);
}

FourCharCode String::GetFourCharCode() const {
    // The buffer starts as zeros and four bytes are passed on whatever the length, so a text of
    // two characters gives a code that ends in two zero bytes.
    char bytes[5] = {};
    GetCString(bytes, Windows);
    return MakeFourCharCode({bytes, 4});
}

// Characters that are not hex digits are skipped: in "0x1F" the x drops out and 0, 1 and F give
// 31. Beyond eight digits the highest ones are shifted out, and a text without digits gives 0.
uint32_t String::ParseHex() const {
    uint32_t value = 0;
    for (const char character : ToBytes(Windows)) {
        const auto digit = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        if (digit >= '0' && digit <= '9') {
            value = value * 16 + uint32_t(digit - '0');
        } else if (digit >= 'A' && digit <= 'F') {
            value = value * 16 + uint32_t(digit - 'A' + 10);
        }
    }
    return value;
}

int32_t String::GetLong(int32_t) const {
    // Limits the parsing to the first 79 bytes; the rest of a longer text has no influence.
    const std::string text = ToBytes(Windows).substr(0, kParsedLength);
    const char separator = DecimalSeparator();
    uint32_t value = 0;
    bool negative = false;
    for (const char character : text) {
        // Stops at the decimal separator, so the fraction is cut off and not rounded. With a point
        // as separator, "1,234.9" gives 1234, since the comma is merely skipped.
        if (character == separator) break;
        // A minus sign counts as long as the value is still 0; later on, as in "12-3", it is
        // skipped like other characters.
        if (character == '-' && value == 0) {
            negative = true;
        } else if (character >= '0' && character <= '9') {
            value = value * 10 + uint32_t(character - '0');
        }
    }
    // The sum and the change of sign are unsigned, so too many digits wrap around instead of
    // overflowing a signed number, and -2147483648 comes out right.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int16_t String::GetShort(int32_t index) const {
    // Keeps the low 16 bits, with no limit applied: 70000 gives 4464.
    return static_cast<int16_t>(GetLong(index));
}

// Skips what is not part of a number, so that a thousands separator or a currency sign does no
// harm. A minus sign before the first digit makes the number negative, and an exponent follows a
// digit.
double String::GetReal(int32_t) const {
    const std::string text = ToBytes(Windows).substr(0, kParsedLength);
    const char separator = DecimalSeparator();
    // Collects a clean number with a point as separator, the form that from_chars reads. With a
    // point set as separator, "$1,234.50" is gathered as "1234.50".
    std::string number;
    bool negative = false;
    bool digits = false;
    bool fraction = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        if (character >= '0' && character <= '9') {
            number += character;
            digits = true;
        } else if (character == '-' && !digits && !fraction) {
            negative = true;
        } else if (character == separator) {
            // A second separator ends the number, so with a point "1.2.3" gives 1.2.
            if (fraction) break;
            fraction = true;
            number += '.';
        } else if ((character == 'E' || character == 'e') && digits) {
            std::string exponent = "e";
            size_t j = i + 1;
            if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
            const size_t first = j;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent += text[j++];
            // The exponent counts only if at least one digit follows it: "5E" stays 5, while
            // "1.5e3" gives 1500. Parsing ends here in both cases.
            if (j > first) number += exponent;
            break;
        }
    }
    double value = 0;
    if (!digits) return 0;
    // from_chars ignores the locale. It leaves the value alone when the number is out of range, so
    // the 0 set above is then the result.
    std::from_chars(number.data(), number.data() + number.size(), value);
    return negative ? -value : value;
}

bool String::GetBoolean(int32_t) const {
    // Only the word for true, in upper or lower case, counts as true. Any other text, an empty one
    // included, is false.
    return CompareWithPString(BooleanWord(true), Mac, LetterCase::Ignore) == 0;
}

void String::SetBoolean(uint8_t value, int32_t) {
    SetPascal(BooleanWord(value != 0));
}

int32_t String::GetTime(int32_t) const {
    int32_t seconds = 0;
    // The result code is dropped, so a caller cannot tell a text that failed to parse from one
    // that gave the same number of seconds.
    static_cast<void>(TextToTime(ToBytes(Mac).substr(0, kParsedLength + 1), seconds));
    return seconds;
}

Date String::GetDate(int32_t) const {
    Date date;
    static_cast<void>(TextToDate(ToBytes(Mac).substr(0, kParsedLength + 1), date));
    return date;
}

void String::SetFromDate(Date date, int16_t format) {
    SetPascal(DateToText(date, format));
}

void String::SetFromTime(int32_t seconds, int16_t format) {
    SetPascal(TimeToText(seconds, format));
}

void String::ApplyNumberFormat(const String* format) {
    // A null format means that no format applies, and the text stays as it is.
    if (format == nullptr) return;
    // The formatter works on Pascal strings, so the text makes a round trip through at most 255
    // Mac characters.
    PString255 text = ToPascal(Mac);
    FormatNumberText(text, format->ToPascal(Mac));
    SetPascal(text);
}

void String::ApplyAlphaFormat(const String* format) {
    if (format == nullptr) return;
    PString255 text = ToPascal(Mac);
    FormatAlphaText(text, format->ToPascal(Mac));
    SetPascal(text);
}

// As a value
// ---------------------------------------------------------------------------------------

void String::SetNull(bool isNull, int32_t index) {
    // A null string keeps no characters, so setting the flag also gives up the spare room.
    // Clearing the flag leaves the text alone.
    if (isNull) ClearText(SpareRoom::Release);
    ValueBase::SetNull(isNull, index);
}

void String::Clear() {
    ClearText(SpareRoom::Release);
    // ClearText does not touch the null flag, so it is reset here: the result is an empty string,
    // which is not the same as a null one.
    SetNull(false);
}

void String::ConvertTo(ValueBase& destination, int32_t) const {
    // Leaves the conversion to the destination, which knows how to make its own kind of value from
    // text.
    destination.AssignFromString(*this);
}

void String::CopyTo(ValueBase& destination, int32_t) const {
    destination.AssignFromString(*this);
}

void String::FormatTo(String& text, const String* format, int32_t) const {
    // The copy comes first because ApplyAlphaFormat changes its string in place; this string stays
    // as it was.
    text.Assign(*this);
    text.ApplyAlphaFormat(format);
}

void String::AssignFrom(const ValueBase& source, int32_t) {
    // Settles the null flag before any text arrives. A null source has nothing to format, and
    // SetNull has already emptied the string.
    SetNull(source.IsNull());
    if (!source.IsNull()) source.FormatTo(*this);
}

void String::AssignFromString(const String& source, int32_t) {
    Assign(source);
}

void String::AssignFromValue(const ValueBase& source, int32_t) {
    if (source.IsNull()) {
        SetNull(true);
    } else {
        source.FormatTo(*this);
    }
}

int32_t String::Compare(const ValueBase& other, LetterCase letterCase, int32_t) const {
    if (other.GetKind() == ValueKind::String) {
        // The cast relies on the kind just tested. Comparing directly also spares a long string
        // the detour through the scratch text below.
        return CompareWith(static_cast<const String&>(other), letterCase);
    }
    Text255 text;
    // Other kinds are compared by their text, of which the scratch string holds 255 characters at
    // most.
    other.FormatTo(text);
    return CompareWith(text, letterCase);
}

// The stream form
// ----------------------------------------------------------------------------------

ResultCode String::WriteTo(Stream& stream, int32_t mode) {
    // The order is: tags when asked for, length, encoding, then the characters with their closing
    // zero. ReadFrom starts at the length, so the tags must have been read before it is called.
    WriteKindIfTagged(stream, mode);
    if (mode == kTaggedValue)
        DiscardResult(stream.PutLong(static_cast<int32_t>(GetStorageKind())),
                      "the stream keeps its first failure");
    const int32_t length = GetLength();
    DiscardResult(stream.PutLong(length), "the stream keeps its first failure");
    // An empty text consists of its length alone, and ReadFrom likewise expects nothing after a
    // length of 0.
    if (length > 0) {
        DiscardResult(stream.PutLong(static_cast<int32_t>(encoding_)),
                      "the stream keeps its first failure");
        // Wide text goes out as 16-bit units and not as raw bytes, and ReadFrom must use the
        // matching call.
        if (IsUnicode()) {
            DiscardResult(stream.PutShorts(Units(), length + 1),
                          "the stream keeps its first failure");
        } else {
            DiscardResult(stream.PutBytes(Units(), length + 1),
                          "the stream keeps its first failure");
        }
    }
    return stream.CurrentStatus();
}

ResultCode String::ReadFrom(Stream& stream, int32_t) {
    const int32_t length = stream.ReadLong();
    if (!stream.Ok()) return stream.CurrentStatus();
    if (length <= 0) {
        Clear();
        return stream.CurrentStatus();
    }
    const int32_t stored = stream.ReadLong();
    // A number that is neither Mac nor Wide is read as Windows text, with one byte per character.
    const TextEncoding storedEncoding = stored == int32_t(Mac)    ? Mac
                                        : stored == int32_t(Wide) ? Wide
                                                                  : Windows;
    constexpr int32_t kWideUnit = sizeof(char16_t);
    const int32_t unit = UnitSizeOf(storedEncoding);
    // Computed in 64 bits: a length of 2147483647 in wide units comes to 4294967296 bytes, which
    // would not fit in 32.
    const int64_t byteCount = (int64_t{length} + 1) * unit;
    // Before memory is taken for a length that came from outside.
    if (!stream.Require(byteCount)) return stream.CurrentStatus();
    // Fails when the text is longer than this string can hold, for instance 300 characters into a
    // Text255. The characters are then skipped so that the stream stands at the next value.
    if (!SetLength(length)) {
        DiscardResult(stream.Skip(static_cast<int32_t>(byteCount)),
                      "the stream keeps its first failure");
        return stream.CurrentStatus();
    }
    int32_t count = length + 1;
    // With equal encodings the units are read straight into this string's own storage, which
    // SetLength has just made large enough for the closing zero too.
    if (storedEncoding == encoding_) {
        if (unit == kWideUnit) {
            DiscardResult(stream.ReadShorts(Units(), count), "the stream keeps its first failure");
        } else {
            DiscardResult(stream.GetBytes(Units(), count), "the stream keeps its first failure");
        }
        // Sets the closing zero again, so that it is there whatever the last unit in the stream
        // was.
        NullTerminate();
        SetNull(false);
        return stream.CurrentStatus();
    }
    std::vector<uint8_t> units(static_cast<size_t>(byteCount));
    if (unit == kWideUnit) {
        DiscardResult(stream.ReadShorts(units.data(), count), "the stream keeps its first failure");
    } else {
        DiscardResult(stream.GetBytes(units.data(), count), "the stream keeps its first failure");
    }
    // With another encoding the units go through a buffer, and SetText converts them. The length
    // leaves out the zero that was read along with them.
    SetText({units.data(), length, storedEncoding});
    return stream.CurrentStatus();
}

}  // namespace kz
