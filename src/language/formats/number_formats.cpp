/*
 * Turns reals into text and text into reals, either plainly or through a display format.
 * FormatNumber is the centre: it resolves a named format first, then tries the special '&'
 * formats, and treats what is left as a pattern. A pattern is split into sections, the section is
 * chosen by sign and rounding, and its whole part and fraction are filled separately from the
 * printed digits. Separators and placeholders are read from CurrentFormatSettings at each call, so
 * a change there affects the next conversion. Named formats are read from their resource at each
 * lookup, with nothing cached here.
 */
#include "language/formats/number_formats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/text/number_text.h"
#include "language/formats/date_formats.h"
#include "language/formats/format_settings.h"
#include "language/text/collation.h"
#include "language/values/date_arithmetic.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

// Plain notation covers magnitudes from kSmallestPlainNumber up to, but not including, this bound.
constexpr double kLargestPlainNumber = 1e16;
constexpr double kSmallestPlainNumber = 1e-15;
constexpr char kSpecialFormatMark = '&';
constexpr char kTextReferenceMark = ':';

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

// What remains of the settings' decimal separator after a real is printed in the C locale.
std::string WithDecimalSeparator(std::string text) {
    for (char& character : text) {
        if (character == '.') character = CurrentFormatSettings.decimalSeparator;
    }
    return text;
}

// One section of a pattern: text before the first placeholder, the whole part and the fraction
// (placeholders and the characters between them), and the text after the last placeholder.
struct PatternSection {
    std::string prefix;
    std::string whole;
    std::string fraction;
    std::string suffix;
    bool hasDecimalSeparator = false;
};

// The placeholder characters come from the settings, so the same pattern can parse differently
// after they change.
bool IsPlaceholder(char character) {
    const LanguageFormatSettings& settings = CurrentFormatSettings;
    return character == settings.optionalDigit || character == settings.requiredDigit ||
           character == settings.spacedDigit;
}

// Finds the first and last placeholder and cuts the text around them. For "$#,##0.00 net" the
// prefix is "$", the whole part "#,##0", the fraction "00" and the suffix " net".
PatternSection ParseSection(std::string_view text) {
    PatternSection section;
    const char decimal = CurrentFormatSettings.decimalSeparator;
    size_t first = text.size();
    size_t last = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsPlaceholder(text[i])) continue;
        first = std::min(first, i);
        last = i;
    }
    // Without a placeholder the whole text is a prefix, and both digit parts stay empty.
    if (first == text.size()) {
        section.prefix = text;
        return section;
    }
    // A separator just before the first placeholder starts the fraction, as in ".00".
    if (first > 0 && text[first - 1] == decimal) --first;
    section.prefix = text.substr(0, first);
    section.suffix = text.substr(last + 1);
    const std::string_view body = text.substr(first, last + 1 - first);
    // Only the first decimal separator divides the body; a later one stays in the fraction as an
    // ordinary character. Without one, find gives npos and the whole body becomes the whole part.
    const size_t point = body.find(decimal);
    section.whole = body.substr(0, point);
    if (point != std::string_view::npos) {
        section.hasDecimalSeparator = true;
        section.fraction = body.substr(point + 1);
    }
    return section;
}

size_t CountPlaceholders(std::string_view text) {
    return static_cast<size_t>(std::ranges::count_if(text, IsPlaceholder));
}

// Widens the whole part to the left until it has a placeholder for each digit, repeating its
// leftmost group, so that "#,##0" takes a million as "#,###,##0".
std::string WidenedWholePart(std::string_view whole, size_t digitCount) {
    std::string widened(whole);
    size_t placeholders = CountPlaceholders(whole);
    if (placeholders >= digitCount) return widened;
    // The index of the first character that is no placeholder, which then serves as the group
    // separator; in "#,##0" it is 1.
    size_t literal = 0;
    while (literal < whole.size() && IsPlaceholder(whole[literal])) ++literal;
    size_t groupSize = 0;
    while (literal + 1 + groupSize < whole.size() && IsPlaceholder(whole[literal + 1 + groupSize]))
        ++groupSize;
    // Grouping needs placeholders on both sides of the separator. Otherwise the part is widened
    // with bare optional digits, as when "0" becomes "##0" for three digits.
    const bool grouped = literal > 0 && literal < whole.size() && groupSize > 0;
    size_t leadingRun = grouped ? literal : 0;
    for (; placeholders < digitCount; ++placeholders) {
        // For seven digits "#,##0" starts with a run of 1. Two marks bring it to 3, the group
        // size, so a comma goes in before the third mark.
        if (grouped && leadingRun == groupSize) {
            widened.insert(widened.begin(), whole[literal]);
            leadingRun = 0;
        }
        widened.insert(widened.begin(), CurrentFormatSettings.optionalDigit);
        ++leadingRun;
    }
    return widened;
}

// Works from the right so that the units digit meets the last placeholder, building the text
// reversed. Widening first guarantees a placeholder for each digit, so a short pattern never drops
// leading digits.
std::string FillWholePart(std::string_view digits, std::string_view pattern) {
    const LanguageFormatSettings& settings = CurrentFormatSettings;
    const std::string whole = WidenedWholePart(pattern, digits.size());
    std::string reversed;
    size_t remaining = digits.size();
    for (size_t i = whole.size(); i-- > 0;) {
        const char mark = whole[i];
        if (IsPlaceholder(mark)) {
            // Once the digits run out, the kind of placeholder decides what appears: 5 through
            // "000" gives "005", through "^^0" two spaces and "5", and through "##0" just "5".
            if (remaining > 0) {
                reversed += digits[--remaining];
            } else if (mark == settings.requiredDigit) {
                reversed += '0';
            } else if (mark == settings.spacedDigit) {
                reversed += ' ';
            }
            continue;
        }
        // A literal is kept only if a digit or a required zero still follows to its left. So 5
        // gives "0,005" through "0,000" but "5" through "#,##0".
        const std::string_view left = std::string_view(whole).substr(0, i);
        if (remaining > 0 || left.find(settings.requiredDigit) != std::string_view::npos) {
            // To the left of the digits a literal becomes a space when spaced placeholders remain,
            // which keeps columns aligned.
            reversed += mark;
        } else if (left.find(settings.spacedDigit) != std::string_view::npos) {
            reversed += ' ';
        }
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// Fills from the left, the opposite of the whole part, because the first fraction digit belongs to
// the first placeholder.
std::string FillFraction(std::string_view digits, std::string_view fraction) {
    const LanguageFormatSettings& settings = CurrentFormatSettings;
    std::string marks;
    for (const char mark : fraction) {
        if (IsPlaceholder(mark)) marks += mark;
    }
    // Optional digits at the end drop the zeros that they would show.
    size_t shown = std::min(digits.size(), marks.size());
    // Stops at the first digit that is not zero or mark that is not optional. With digits "50",
    // "##" shows "5" while "#0" shows "50".
    while (shown > 0 && marks[shown - 1] == settings.optionalDigit && digits[shown - 1] == '0') {
        --shown;
    }
    std::string filled;
    size_t next = 0;
    for (const char mark : fraction) {
        if (!IsPlaceholder(mark)) {
            // A literal appears only while digits are still to come, so none is left hanging after
            // dropped zeros.
            if (next < shown) filled += mark;
            continue;
        }
        if (next < shown) {
            filled += digits[next];
        } else if (mark == settings.spacedDigit) {
            filled += ' ';
        }
        ++next;
    }
    return filled;
}

// Expects a magnitude without a sign; FormatWithPattern supplies the minus or picks a section that
// carries its own.
std::string FillSection(const PatternSection& section, double magnitude) {
    const size_t fractionDigits = CountPlaceholders(section.fraction);
    std::array<char, 400> printed{};
    // Printing with exactly as many decimals as the fraction has placeholders does the rounding,
    // and any carry reaches the whole digits: 9.996 through "0.00" prints as "10.00".
    std::snprintf(printed.data(), printed.size(), "%.*f", static_cast<int>(fractionDigits),
                  magnitude);
    std::string_view digits(printed.data());
    const size_t point = digits.find('.');
    std::string_view wholeDigits = digits.substr(0, point);
    const std::string_view fractionText =
        point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    // A lone zero counts as no digits, so the pattern decides whether it shows: 0.5 gives ".5"
    // through "#.0" and "0.5" through "0.0".
    if (wholeDigits == "0") wholeDigits = {};
    std::string text = section.prefix + FillWholePart(wholeDigits, section.whole);
    const std::string fraction = FillFraction(fractionText, section.fraction);
    // When optional digits leave the fraction empty the separator goes too, so 2 through "0.##"
    // gives "2", not "2.".
    if (section.hasDecimalSeparator && !fraction.empty()) {
        text += CurrentFormatSettings.decimalSeparator;
        text += fraction;
    }
    return text + section.suffix;
}

// Scales by the number of fraction placeholders: 0.004 with two of them becomes 0.4 and rounds to
// zero, while 0.006 becomes 0.6 and does not.
bool RoundsToZero(double magnitude, const PatternSection& section) {
    const double scale = std::pow(10.0, static_cast<double>(CountPlaceholders(section.fraction)));
    return std::round(magnitude * scale) == 0;
}

// Expects a finite number; FormatNumber turns others away first.
std::string FormatWithPattern(double number, std::string_view format) {
    std::array<std::string_view, 3> texts{};
    size_t count = 0;
    const char separator = CurrentFormatSettings.formatSeparator;
    for (size_t start = 0; count < texts.size();) {
        // The third section takes all the remaining text, so further separators stay in it as
        // ordinary characters.
        const size_t end =
            count + 1 < texts.size() ? format.find(separator, start) : std::string_view::npos;
        texts[count++] = format.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const PatternSection positive = ParseSection(texts[0]);
    const double magnitude = std::fabs(number);
    // The test uses the decimals of the positive section, whatever the zero section holds. Passing
    // 0 instead of the magnitude lets a section of plain words stand alone: 0 through "#;-#;none"
    // gives "none".
    if (count == 3 && RoundsToZero(magnitude, positive)) {
        return FillSection(ParseSection(texts[2]), 0);
    }
    // A negative number that rounds to zero also comes here, so that -0.3 through "0" reads "0"
    // and not "-0".
    if (number >= 0 || RoundsToZero(magnitude, positive)) return FillSection(positive, magnitude);
    if (count >= 2) return FillSection(ParseSection(texts[1]), magnitude);
    // With a single section the minus goes before the prefix: -5 through "$0" gives "-$5".
    return "-" + FillSection(positive, magnitude);
}

// Clamps to the 32-bit range, since converting a real outside it is undefined. The negated test
// also catches a value that is not a number, which gives INT32_MIN.
int32_t RoundedLong(double number) {
    if (!(number >= INT32_MIN && number <= INT32_MAX)) return number > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int32_t>(std::lround(number));
}

// Answers nullopt for a format that is too short or has an unknown letter; FormatNumber then reads
// the same text as a pattern.
std::optional<std::string> FormatSpecially(double number, std::string_view format) {
    if (format.size() < 2) return std::nullopt;
    // The number of the date or time format follows the letter and is 0 when no digits do: "&d3"
    // gives 3.
    const int16_t code = static_cast<int16_t>(PStringToLong(format.substr(2)));
    switch (format[1]) {
        case 'x':
        case 'X':
            return LongToHexPString(static_cast<uint32_t>(RoundedLong(number)), HexStyle::Prefixed)
                .ToString();
        case '$':
            return LongToHexPString(static_cast<uint32_t>(RoundedLong(number)), HexStyle::Bare)
                .ToString();
        case 'd':
        case 'D': return DateToText(DayNumberToDate(RoundedLong(number)), code);
        case 't':
        case 'T': return TimeToText(RoundedLong(number), code);
        default: return std::nullopt;
    }
}

// A named format's entry: its name, then the format, both length-prefixed.
constexpr FourCharCode kNamedFormatsType = MakeFourCharCode("STKZ");
constexpr size_t kNamedFormatEntrySize = 114;
constexpr size_t kNamedFormatNameSize = 32;

// Calls `visit` with each entry's name and a reader at its format, until it answers true.
template <typename Visit>
void VisitNamedFormats(Visit visit) {
    // The resource holds a 16-bit count followed by entries of fixed size. A missing resource
    // simply yields no entries.
    const Handle formats = toolbox::GetResource(kNamedFormatsType, 0);
    if (formats == nullptr) return;
    ByteReader reader(HandleBytes(formats));
    const int16_t count = reader.I16();
    // A count larger than the data ends the loop as soon as the reader fails, and a negative count
    // never enters it.
    for (int16_t i = 0; i < count && reader.Ok(); ++i) {
        ByteReader entry(reader.Bytes(kNamedFormatEntrySize));
        const PStringView entryName = entry.ReadPStringField(kNamedFormatNameSize);
        if (entry.Ok() && visit(entryName, entry)) return;
    }
}

// For ":128,3" the answer is item 3 of string list 128. Text without the leading mark or without a
// comma is returned as it stands.
std::optional<std::string> ResolveTextReference(std::string_view format) {
    if (format.empty() || format.front() != kTextReferenceMark) return std::string(format);
    const size_t comma = format.find(',');
    if (comma == std::string_view::npos) return std::string(format);
    const auto list = static_cast<int16_t>(PStringToLong(format.substr(1, comma - 1)));
    const auto item = static_cast<int16_t>(PStringToLong(format.substr(comma + 1)));
    return toolbox::GetIndexedString(list, item).ToString();
}

}  // namespace

// Every '-' toggles the sign wherever it stands, so "1-2" gives -12 and "--5" gives 5.
int32_t PStringToLong(PStringView text) {
    uint32_t magnitude = 0;
    bool negative = false;
    for (const char character : text) {
        if (character == '-') negative = !negative;
        if (IsDigit(character)) magnitude = magnitude * 10 + static_cast<uint32_t>(character - '0');
    }
    // Negating in unsigned arithmetic keeps the wraparound defined, where negating a signed
    // minimum would not be.
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

// Builds a clean number in the C locale's form for from_chars, skipping what does not belong: with
// '.' as the separator, "$1,234.50" becomes "1234.50". Later decimal separators are skipped as
// well, so "1.2.3" reads as 1.23.
bool TextToReal(std::string_view text, double& number) {
    number = 0;
    const char decimal = CurrentFormatSettings.decimalSeparator;
    std::string clean;
    bool negative = false;
    bool seenDigit = false;
    bool seenPoint = false;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const char character = text[i];
        if (IsDigit(character)) {
            clean += character;
            seenDigit = true;
        } else if (character == decimal && !seenPoint) {
            clean += '.';
            seenPoint = true;
        } else if (character == '-' && !seenDigit) {
            // Minus signs count only before the first digit and cancel in pairs; later ones are
            // skipped unless they belong to an exponent.
            negative = !negative;
        } else if ((character == 'e' || character == 'E') && seenDigit) {
            size_t next = i + 1;
            std::string exponent = "e";
            if (next < text.size() && (text[next] == '-' || text[next] == '+')) {
                exponent += text[next++];
            }
            // An 'e' without digits after it is an ordinary letter, so reading goes on: "12 eggs"
            // gives 12.
            if (next >= text.size() || !IsDigit(text[next])) continue;
            while (next < text.size() && IsDigit(text[next])) exponent += text[next++];
            clean += exponent;
            // A complete exponent ends the number, and whatever follows it is ignored.
            break;
        }
    }
    if (!seenDigit) return false;
    double value = 0;
    const auto [end, status] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // Beyond the range of reals the answer is the largest real of that sign.
    if (status == std::errc::result_out_of_range) {
        value = clean.find("e-") != std::string::npos ? 0 : HUGE_VAL;
    } else if (status != std::errc()) {
        return false;
    }
    number = negative ? -value : value;
    return true;
}

std::string RealToText(double number) {
    if (std::isnan(number)) return {};
    // Negative zero compares equal to 0, so it is written without a sign.
    if (number == 0) return "0";
    std::array<char, 64> buffer{};
    const double magnitude = std::fabs(number);
    const bool plain = magnitude < kLargestPlainNumber && magnitude >= kSmallestPlainNumber;
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    return WithDecimalSeparator(std::string(buffer.data(), result.ptr));
}

void RealToText(double number, PStringRef text) {
    text.Assign(RealToText(number));
}

std::string FormatNumber(double number, std::string_view format) {
    if (format.empty()) return RealToText(number);
    if (format.front() == kNamedFormatMark) {
        const std::optional<std::string> named = LookUpNamedFormat(format);
        // Refusing a named format that names another limits the recursion to one level and rules
        // out endless loops.
        if (!named || named->empty() || named->front() == kNamedFormatMark) {
            return RealToText(number);
        }
        return FormatNumber(number, *named);
    }
    if (format.front() == kSpecialFormatMark) {
        // Special formats come before the finiteness test because RoundedLong can clamp an
        // infinite number.
        if (auto special = FormatSpecially(number, format)) return *std::move(special);
    }
    if (!std::isfinite(number)) return RealToText(number);
    return FormatWithPattern(number, format);
}

void FormatNumberText(PStringRef text, PStringView format) {
    double number = 0;
    if (format.empty() || !TextToReal(text.View(), number)) return;
    text.Assign(FormatNumber(number, format));
}

std::optional<std::string> LookUpNamedFormat(std::string_view name) {
    if (name.empty() || name.front() != kNamedFormatMark) return std::nullopt;
    std::optional<std::string> found;
    VisitNamedFormats([&](PStringView entryName, ByteReader& entry) {
        // The stored names lack the leading mark, so it is dropped for the comparison. Returning
        // true stops the search, so the first of several matching entries wins.
        if (!SameText(entryName, name.substr(1))) return false;
        found = ResolveTextReference(entry.ReadPString());
        return true;
    });
    return found;
}

std::vector<std::string> NamedFormatNames() {
    std::vector<std::string> names;
    VisitNamedFormats([&](PStringView entryName, ByteReader&) {
        names.push_back(kNamedFormatMark + std::string(entryName));
        // Answering false keeps the visit going through all the entries.
        return false;
    });
    return names;
}

}  // namespace kz
