/*
 * Converts dates, times and booleans to text and back under the host's settings in
 * CurrentFormatSettings, which are read afresh at each call. Writing picks a form by code and
 * builds it from small helpers. Reading ignores the separators: DigitGroups reduces the text to
 * numbers, and TextToDate and TextToTime then give those numbers a meaning and check their ranges.
 * PartsInHostOrder serves both directions, so a numeric date is read in the order in which it is
 * written.
 */
#include "language/formats/date_formats.h"

#include <array>
#include <cstdio>
#include <vector>

#include "language/formats/format_settings.h"
#include "language/formats/number_formats.h"
#include "language/text/collation.h"
#include "language/values/date_arithmetic.h"
#include "platform/toolbox/date_time.h"

namespace kz {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr size_t kAbbreviationLength = 3;
constexpr int32_t kHoursInHalfDay = 12;
constexpr int32_t kDaysInWeek = 7;
// 1 January 1904, day 0, was a Friday.
constexpr int32_t kWeekdayOfDayZero = 5;

// The result is cut at 63 characters, which a new format must fit. The arguments must match the
// conversions in type, as with snprintf itself: %lld needs a 64-bit value.
template <typename... Numbers>
std::string Printed(const char* format, Numbers... numbers) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, numbers...);
    return buffer.data();
}

enum class YearWidth { Two, Four };
enum class DateSeparator { None, Host };
enum class DatePart { Day, Month, Year };

std::array<DatePart, 3> PartsInHostOrder() {
    using enum DatePart;
    switch (CurrentFormatSettings.dateOrder) {
        case DateOrder::DayMonthYear: return {Day, Month, Year};
        case DateOrder::YearMonthDay: return {Year, Month, Day};
        case DateOrder::MonthYearDay: return {Month, Year, Day};
        case DateOrder::DayYearMonth: return {Day, Year, Month};
        case DateOrder::YearDayMonth: return {Year, Day, Month};
        default: return {Month, Day, Year};
    }
}

// The three numbers in the host's order, between its separator.
std::string NumericDate(Date date, YearWidth width, DateSeparator separator) {
    // The date is not checked here, which is what lets the empty date come out as zeros.
    const int year = width == YearWidth::Two ? date.year % kYearsInCentury : date.year;
    const std::string between =
        separator == DateSeparator::Host ? std::string(1, CurrentFormatSettings.dateSeparator) : "";
    std::string text;
    for (const DatePart part : PartsInHostOrder()) {
        if (!text.empty()) text += between;
        switch (part) {
            case DatePart::Day: text += Printed("%02d", date.day); break;
            case DatePart::Month: text += Printed("%02d", date.month); break;
            case DatePart::Year:
                text += Printed(width == YearWidth::Two ? "%02d" : "%04d", year);
                break;
        }
    }
    return text;
}

// The month must be from 1 to 12, because it indexes the table unchecked; WordDate makes sure of
// it with IsValidDate. A length of npos gives the whole name.
std::string MonthName(Date date, size_t length) {
    return std::string(kMonthNames[static_cast<size_t>(date.month - 1)]).substr(0, length);
}

std::string DayName(Date date, size_t length) {
    // The remainder of a negative number is negative in C++, so 7 is added and the remainder taken
    // again. Day -6 gives (-6 + 5) % 7 = -1, then 6, a Saturday; day 0 gives 5, a Friday.
    const int32_t weekday =
        ((DateToDayNumber(date) + kWeekdayOfDayZero) % kDaysInWeek + kDaysInWeek) % kDaysInWeek;
    return std::string(kDayNames[static_cast<size_t>(weekday)]).substr(0, length);
}

std::string WordDate(Date date, int16_t code) {
    if (!IsValidDate(date)) return {};
    constexpr size_t kWhole = std::string::npos;
    const std::string tail = Printed(" %d, %d", date.day, date.year);
    switch (code) {
        case 1:
            return DayName(date, kAbbreviationLength) + ", " +
                   MonthName(date, kAbbreviationLength) + tail;
        case 2: return DayName(date, kWhole) + ", " + MonthName(date, kWhole) + tail;
        case 5: return MonthName(date, kWhole) + tail;
        default: return MonthName(date, kAbbreviationLength) + tail;
    }
}

// Any character that is not a digit separates groups, and a sign is not seen here. A width counts
// the digits as written, leading zeros included, so "0024" has the value 24 and the width 4, and a
// caller can tell it from "24".
std::vector<int32_t> DigitGroups(std::string_view text, std::vector<size_t>* widths = nullptr) {
    std::vector<int32_t> groups;
    for (size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        int32_t value = 0;
        const size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Large groups are refused later; they must not overflow on the way.
            if (value < 1000000) value = value * 10 + (text[i] - '0');
        }
        groups.push_back(value);
        if (widths != nullptr) widths->push_back(i - start);
    }
    return groups;
}

}  // namespace

std::string DateToText(Date date, int16_t code) {
    switch (code) {
        case 1:
        case 2:
        case 5:
        case 6: return WordDate(date, code);
        case 4: return NumericDate(date, YearWidth::Two, DateSeparator::Host);
        case 7: return NumericDate(date, YearWidth::Four, DateSeparator::None);
        case 8:
            // The empty date must be caught here, since Printed would write it as zeros.
            return date == Date{} ? std::string()
                                  : Printed("%04d-%02d-%02d", date.year, date.month, date.day);
        case 9:
            return date == Date{}
                       ? std::string()
                       : Printed("%04d-%02d-%02dT00:00:00", date.year, date.month, date.day);
        default: return NumericDate(date, YearWidth::Four, DateSeparator::Host);
    }
}

void DateToText(Date date, PStringRef text, int16_t code) {
    text.Assign(DateToText(date, code));
}

std::string TimeToText(int32_t seconds, int16_t code) {
    const char* sign = seconds < 0 ? "-" : "";
    // Widened before the sign is changed, because the negative of the smallest int32_t does not
    // fit in 32 bits.
    const int64_t magnitude = seconds < 0 ? -int64_t{seconds} : int64_t{seconds};
    const int64_t hours = magnitude / kSecondsInHour;
    const int64_t minutes = magnitude % kSecondsInHour / kSecondsInMinute;
    const int64_t rest = magnitude % kSecondsInMinute;
    const char separator = CurrentFormatSettings.timeSeparator;
    // Hours 0, 12 and 24 show as 12 on a clock, and 13 shows as 1.
    const int64_t clockHour =
        hours % kHoursInHalfDay == 0 ? kHoursInHalfDay : hours % kHoursInHalfDay;
    // A time beyond one day falls in the half of its own day: 25 hours leave 1 after the division
    // by 24, hence AM.
    const char* half = hours % (2 * kHoursInHalfDay) < kHoursInHalfDay ? "AM" : "PM";
    switch (code) {
        // Forms without seconds cut them off and do not round, so 08:30:59 shows as 08:30.
        case 2: return Printed("%s%02lld%c%02lld", sign, hours, separator, minutes);
        case 3:
            return Printed("%s%lld%c%02lld%c%02lld %s", sign, clockHour, separator, minutes,
                           separator, rest, half);
        case 4: return Printed("%s%lld%c%02lld %s", sign, clockHour, separator, minutes, half);
        case 5: return Printed("%d", seconds);
        case 6: return Printed("%s0000-00-00T%02lld:%02lld:%02lld", sign, hours, minutes, rest);
        case 7: return Printed("%s%lld h %lld min %lld s", sign, hours, minutes, rest);
        default:
            return Printed("%s%02lld%c%02lld%c%02lld", sign, hours, separator, minutes, separator,
                           rest);
    }
}

void TimeToText(int32_t seconds, PStringRef text, int16_t code) {
    text.Assign(TimeToText(seconds, code));
}

bool TextToDate(std::string_view text, Date& date) {
    // Cleared first, so that each failing return below leaves the empty date.
    date = {};
    std::vector<size_t> widths;
    const std::vector<int32_t> groups = DigitGroups(text, &widths);
    if (groups.size() < 2 || groups.size() > 3) return false;
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
    const bool yearGiven = groups.size() == 3;
    size_t yearWidth = 0;
    if (yearGiven && widths[0] == 4) {
        yearWidth = 4;
        year = groups[0];
        month = groups[1];
        day = groups[2];
    } else {
        // The groups in the host's order, with the year left out when it is missing.
        size_t next = 0;
        // Without a year, its place in the order is skipped and the two groups fill the others in
        // turn. Under day, month, year, "31/12" gives day 31 and month 12; under year, month, day,
        // the month is read first.
        for (const DatePart part : PartsInHostOrder()) {
            if (!yearGiven && part == DatePart::Year) continue;
            const size_t group = next++;
            switch (part) {
                case DatePart::Day: day = groups[group]; break;
                case DatePart::Month: month = groups[group]; break;
                case DatePart::Year:
                    year = groups[group];
                    yearWidth = widths[group];
                    break;
            }
        }
    }
    if (!yearGiven) {
        year = toolbox::SecondsToDate(toolbox::ReadDateTime()).year;
    } else if (yearWidth <= 2) {
        year = ExpandTwoDigitYear(static_cast<int16_t>(year));
    }
    const Date candidate{static_cast<int16_t>(day), static_cast<int16_t>(month),
                         static_cast<int16_t>(year)};
    // The limits are tested on the wide numbers because the casts above can wrap: a day of 65537
    // would become 1 and pass IsValidDate.
    if (day > 31 || month > 12 || year > INT16_MAX || !IsValidDate(candidate)) return false;
    date = candidate;
    return true;
}

bool TextToTime(std::string_view text, int32_t& seconds) {
    seconds = 0;
    const std::vector<int32_t> groups = DigitGroups(text);
    if (groups.empty() || groups.size() > 3) return false;
    const int32_t minutes = groups.size() > 1 ? groups[1] : 0;
    const int32_t rest = groups.size() > 2 ? groups[2] : 0;
    // One hour less than the quotient leaves room for the minutes and seconds. The limit is 596522
    // hours, and with 59:59 added the total is 2147482799, still below INT32_MAX.
    constexpr int32_t kLargestHour = INT32_MAX / kSecondsInHour - 1;
    if (groups[0] > kLargestHour || minutes >= kSecondsInMinute || rest >= kSecondsInMinute) {
        return false;
    }
    int32_t hours = groups[0];
    const bool afternoon =
        text.find("PM") != std::string_view::npos || text.find("pm") != std::string_view::npos;
    const bool morning =
        text.find("AM") != std::string_view::npos || text.find("am") != std::string_view::npos;
    // 12 counts as 0 before the half day is added, so 12 AM is 0, 12 PM is 12 and 1 PM is 13.
    // Hours above 12 are already on the 24-hour clock and stay as they are, so "13:00 PM" is 13
    // hours.
    if ((afternoon || morning) && hours <= kHoursInHalfDay) {
        if (hours == kHoursInHalfDay) hours = 0;
        if (afternoon) hours += kHoursInHalfDay;
    }
    const size_t firstDigit = text.find_first_of("0123456789");
    // Only a '-' ahead of the first digit is a sign; in "8-30" it merely separates. A digit is
    // sure to exist here, as an empty list of groups was refused above.
    const bool negative = text.substr(0, firstDigit).find('-') != std::string_view::npos;
    const int32_t total = hours * kSecondsInHour + minutes * kSecondsInMinute + rest;
    seconds = negative ? -total : total;
    return true;
}

PString31 BooleanToText(bool flag) {
    return flag ? CurrentFormatSettings.trueWord : CurrentFormatSettings.falseWord;
}

// The words are tried first, and then the text is read as a number. Text that is neither, the word
// for false included, gives false without an error.
bool TextToBoolean(std::string_view text) {
    if (SameText(text, CurrentFormatSettings.trueWord) || SameText(text, "True") ||
        SameText(text, "Yes")) {
        return true;
    }
    double number = 0;
    return TextToReal(text, number) && number != 0;
}

bool DatesEqual(Date first, Date second) {
    return CompareDates(first, second) == std::strong_ordering::equal;
}

// Tested as "not later", so equal dates pass; DateIsOnOrAfter mirrors this, and both hold for the
// same day.
bool DateIsOnOrBefore(Date first, Date second) {
    return CompareDates(first, second) != std::strong_ordering::greater;
}

bool DateIsOnOrAfter(Date first, Date second) {
    return CompareDates(first, second) != std::strong_ordering::less;
}

}  // namespace kz
