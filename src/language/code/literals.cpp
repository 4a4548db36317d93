/*
 * Converts between literals in source text and value cells, in both directions. ScanLiteral picks
 * a scanner by the first characters, and that scanner returns the value with the length it used,
 * or an error. LiteralText writes a cell in a form the scanners read back. The quote, escape and
 * date signs come from the vocabulary in both directions, so the vocabulary has to be available
 * first.
 */
#include "language/code/literals.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "language/code/vocabulary.h"
#include "language/values/date_arithmetic.h"

namespace kz {
namespace {

// What may follow the escape character, and what each stands for.
constexpr std::string_view kEscapeLetters = "rnt";
// Matched with kEscapeLetters by position, so the two strings must keep the same length and order.
// ScanText looks up the letter and QuotedText the character.
constexpr std::string_view kEscapedCharacters = "\r\n\t";

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

char SignCharacter(SyntaxText item) {
    const std::string_view sign = GetSyntaxText(item);
    return sign.empty() ? '\0' : sign.front();
}

Literal Failed(SyntaxError error) {
    return {.error = error};
}

// from_chars takes no "0x" itself, so the digits start at 2. All 32 bits may be used: 0xFFFFFFFF
// gives -1, while 0x100000000 overflows and is a BadNumber, as is "0x" alone.
Literal ScanHexadecimal(std::string_view text) {
    uint32_t bits = 0;
    const auto [end, status] = std::from_chars(text.begin() + 2, text.end(), bits, 16);
    if (status != std::errc()) return Failed(SyntaxError::BadNumber);
    return {*OwnedValue::OfLongint(static_cast<int32_t>(bits)), size_t(end - text.begin())};
}

// The text starts with a digit here, so no sign is read. An exponent is accepted, but one beyond
// the range of a double, as in 1e999, is a BadNumber.
Literal ScanDecimal(std::string_view text) {
    double number = 0;
    const auto [end, status] = std::from_chars(text.begin(), text.end(), number);
    if (status != std::errc()) return Failed(SyntaxError::BadNumber);
    // A point without a digit after it is not part of the number.
    return {*OwnedValue::OfReal(number), size_t(end - text.begin()) - (end[-1] == '.' ? 1 : 0)};
}

// The character that opens the text also closes it. The limit applies to the characters after
// escapes are resolved: with a backslash as the escape, "a\tb" uses 6 characters of source and
// counts as 3.
Literal ScanText(std::string_view text) {
    const char escape = SignCharacter(SyntaxText::Escape);
    std::string characters;
    for (size_t position = 1; position < text.size(); ++position) {
        char character = text[position];
        if (character == text.front()) {
            if (characters.size() > kMaxPStringLength) return Failed(SyntaxError::TextTooLong);
            return {*OwnedValue::OfFixedString(characters), position + 1};
        }
        // An escape before any other character stands for itself, and the character after it is
        // then read as usual.
        if (character == escape && position + 1 < text.size()) {
            const char next = text[position + 1];
            const size_t letter = kEscapeLetters.find(next);
            if (letter != std::string_view::npos || next == escape || next == text.front()) {
                character = letter != std::string_view::npos ? kEscapedCharacters[letter] : next;
                ++position;
            }
        }
        characters += character;
    }
    return Failed(SyntaxError::UnclosedText);
}

// Empty unless the text is nothing but such numbers.
std::vector<int16_t> ScanNumberGroups(std::string_view text, char separator) {
    std::vector<int16_t> groups;
    // The digit test keeps from_chars from accepting a minus sign, so "2024--5" is refused. The
    // increment steps over the separator; one at the very end leaves nothing to read, and the
    // result is empty.
    for (const char* next = text.begin(); next != text.end() && IsDigit(*next); ++next) {
        // A group too large for 16 bits, such as 40000, fails here and empties the whole result.
        const auto [end, status] = std::from_chars(next, text.end(), groups.emplace_back());
        if (status != std::errc()) break;
        if (end == text.end()) return groups;
        if (*end != separator) break;
        next = end;
    }
    return {};
}

// Tries a date first, then a time. Three dashed groups that make no valid date fall through, fail
// as a time and end in BadDateOrTime.
Literal ScanDateOrTime(std::string_view text) {
    const size_t close = text.find(text.front(), 1);
    if (close == std::string_view::npos) return Failed(SyntaxError::BadDateOrTime);
    const std::string_view inside = text.substr(1, close - 1);

    enum DatePart : size_t { kYear, kMonth, kDay, kDateParts };
    enum TimePart : size_t { kHours, kMinutes, kSeconds, kTimeParts };
    if (const std::vector<int16_t> groups = ScanNumberGroups(inside, '-');
        groups.size() == kDateParts) {
        const Date date{.day = groups[kDay], .month = groups[kMonth], .year = groups[kYear]};
        // An empty date has to be allowed explicitly, since it is accepted without asking
        // IsValidDate.
        if (date == Date{} || IsValidDate(date)) return {*OwnedValue::OfDate(date), close + 1};
    }
    std::vector<int16_t> groups = ScanNumberGroups(inside, ':');
    // The seconds may be left out.
    if (groups.size() == kSeconds) groups.push_back(0);
    // The size is tested first, so the groups are not indexed when there are too few. Hours have
    // no upper limit of a day: 25:00 gives 90000 seconds.
    if (groups.size() != kTimeParts || groups[kMinutes] >= kSecondsInMinute ||
        groups[kSeconds] >= kSecondsInMinute) {
        return Failed(SyntaxError::BadDateOrTime);
    }
    const int32_t seconds =
        groups[kHours] * kSecondsInHour + groups[kMinutes] * kSecondsInMinute + groups[kSeconds];
    return {*OwnedValue::OfTime(seconds), close + 1};
}

template <typename... Numbers>
std::string Printed(const char* format, Numbers... numbers) {
    // snprintf cuts what does not fit, so a longer format needs a larger buffer.
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, numbers...);
    return buffer.data();
}

// The shortest text that reads back as the same number, with an exponent only for the extremes.
std::string RealText(double number) {
    constexpr size_t kLongestPlainNumber = 20;
    std::array<char, 32> buffer{};
    // The limit of 20 characters makes to_chars fail for longer plain forms, and the next call
    // then chooses the form freely: 0.5 stays "0.5", while 1e25 would need 26 digits and becomes
    // "1e+25".
    auto result = std::to_chars(buffer.data(), buffer.data() + kLongestPlainNumber, number,
                                std::chars_format::fixed);
    if (result.ec != std::errc()) result = std::to_chars(buffer.begin(), buffer.end(), number);
    return {buffer.data(), result.ptr};
}

// The reverse of ScanText: whatever would end the text or start an escape gets an escape before
// it.
std::string QuotedText(std::string_view text) {
    const char quote = SignCharacter(SyntaxText::TextDelimiter);
    const char escape = SignCharacter(SyntaxText::Escape);
    std::string quoted(1, quote);
    for (const char character : text) {
        const size_t letter = kEscapedCharacters.find(character);
        const bool isControl = letter != std::string_view::npos;
        if (isControl || character == quote || character == escape) quoted += escape;
        quoted += isControl ? kEscapeLetters[letter] : character;
    }
    return quoted + quote;
}

}  // namespace

std::optional<Literal> ScanLiteral(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Has to come before the digit test, or ScanDecimal would read "0x1F" as 0 and stop at the x.
    if (text.starts_with("0x") || text.starts_with("0X")) return ScanHexadecimal(text);
    if (IsDigit(text.front())) return ScanDecimal(text);
    if (text.front() == SignCharacter(SyntaxText::TextDelimiter)) return ScanText(text);
    if (text.front() == SignCharacter(SyntaxText::DateDelimiter)) return ScanDateOrTime(text);
    return std::nullopt;
}

std::string LiteralText(const ValueCell& value) {
    const char mark = SignCharacter(SyntaxText::DateDelimiter);
    switch (value.type) {
        case ValueType::Real: return RealText(value.real);
        // Plain digits scan as a real, so hexadecimal is what keeps the type: 255 becomes 0xFF,
        // and -1 becomes 0xFFFFFFFF, which scans back to -1.
        case ValueType::Longint: return Printed("0x%X", static_cast<uint32_t>(value.longint));
        case ValueType::Date:
            return Printed("%c%04d-%02d-%02d%c", mark, value.date.year, value.date.month,
                           value.date.day, mark);
        // The value is a count of seconds: 5400 becomes 01:30:00 between the marks.
        case ValueType::Time:
            return Printed("%c%02d:%02d:%02d%c", mark, value.time / kSecondsInHour,
                           value.time % kSecondsInHour / kSecondsInMinute,
                           value.time % kSecondsInMinute, mark);
        default: return QuotedText(GetValueCellText(value));
    }
}

}  // namespace kz
