// The date and time functions. A date is day, month and year, all 0 for the empty date; a time is
// a number of seconds since midnight.
#include <algorithm>
#include <cstdlib>

#include "commands/command_handlers.h"
#include "commands/process_hooks.h"
#include "foundation/numbers/numerics.h"
#include "language/formats/date_formats.h"
#include "language/formats/format_settings.h"
#include "language/values/date_arithmetic.h"
#include "platform/toolbox/date_time.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr int kTimeWithSeconds = 1;

CalendarTime CalendarOf(Date date) {
    return {.year = date.year, .month = date.month, .day = date.day};
}

void GetDay(Frame frame) {
    SetResultLong(frame, GetParamDate(frame, parameters::GetDay::kDate).day);
}
void GetMonth(Frame frame) {
    SetResultLong(frame, GetParamDate(frame, parameters::GetMonth::kDate).month);
}
void GetYear(Frame frame) {
    SetResultLong(frame, GetParamDate(frame, parameters::GetYear::kDate).year);
}

// 1 is Sunday. The calendar carries a day or a month out of range over, as the date's own
// arithmetic does.
void GetDayOfWeek(Frame frame) {
    const CalendarTime calendar = toolbox::SecondsToDate(
        toolbox::DateToSeconds(CalendarOf(GetParamDate(frame, parameters::GetDayOfWeek::kDate))));
    SetResultLong(frame, calendar.dayOfWeek);
}

void GetCurrentDate(Frame frame) {
    const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
    SetResultDate(frame, Date{.day = now.day, .month = now.month, .year = now.year});
}

void GetCurrentTime(Frame frame) {
    const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
    SetResultTime(frame, now.hour * 3600 + now.minute * 60 + now.second);
}

void ConvertTextToDate(Frame frame) {
    Date date;
    (void)TextToDate(GetParamText(frame, parameters::ConvertTextToDate::kSource), date);
    SetResultDate(frame, date);
}

void ConvertTextToTime(Frame frame) {
    int32_t seconds = 0;
    (void)TextToTime(GetParamText(frame, parameters::ConvertTextToTime::kSource), seconds);
    SetResultTime(frame, seconds);
}

void ConvertSecondsToTimeText(Frame frame) {
    SetResultText(frame,
                  TimeToText(GetParamTime(frame, parameters::ConvertSecondsToTimeText::kSeconds),
                             kTimeWithSeconds));
}

// A pivot is a year within the century, so a negative remainder is none.
void SetDefaultCentury(Frame frame) {
    DefaultCentury.century = static_cast<int16_t>(
        std::clamp(GetParamLong(frame, parameters::SetDefaultCentury::kCentury), 0, 32767));
    if (const auto pivot = GetOptionalParamLong(frame, parameters::SetDefaultCentury::kPivot)) {
        DefaultCentury.pivot = static_cast<int16_t>(std::max(*pivot % kYearsInCentury, 0));
    }
}

}  // namespace

// At quit the default century goes back to none, so that the next database reads two-digit years
// as if no method had set one. The resource files that methods opened close with the database.
void ReleaseSystemState() {
    DefaultCentury = {};
}

namespace {

bool DayExists(Date date) {
    return DayNumberToDate(DateToDayNumber(date)) == date;
}

Date AddMonths(Date date, int64_t months) {
    int64_t year = date.year;
    int64_t month = date.month;
    if (months < 0) {
        year -= -months / kMonthsInYear;
        month -= -months % kMonthsInYear;
        if (month < 1) {
            year -= 1;
            month += kMonthsInYear;
        }
    } else {
        const int64_t index = month + months - 1;
        year += index / kMonthsInYear;
        month = index % kMonthsInYear + 1;
    }
    date.year = static_cast<int16_t>(std::clamp<int64_t>(year, INT16_MIN, INT16_MAX));
    date.month = static_cast<int16_t>(month);
    return date;
}

// Months keep the day of the month where the month has it and take the month's last day where it
// has not, so that a month after January 31 is the last day of February.
void AddToDate(Frame frame) {
    Date date = GetParamDate(frame, parameters::AddToDate::kDate);
    if (date == Date{}) return SetResultDate(frame, date);
    const int64_t years = GetParamLong(frame, parameters::AddToDate::kYears);
    date.year = static_cast<int16_t>(std::clamp<int64_t>(date.year + years, INT16_MIN, INT16_MAX));
    date = AddMonths(date, GetParamLong(frame, parameters::AddToDate::kMonths));
    while (date.day > 1 && !DayExists(date)) --date.day;
    if (const int32_t days = GetParamLong(frame, parameters::AddToDate::kDays); days != 0) {
        date = DayNumberToDate(static_cast<int64_t>(DateToDayNumber(date)) + days);
    }
    SetResultDate(frame, date);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::GetDay, GetDay},
    {Command::GetMonth, GetMonth},
    {Command::GetYear, GetYear},
    {Command::GetCurrentDate, GetCurrentDate},
    {Command::ConvertTextToDate, ConvertTextToDate},
    {Command::GetDayOfWeek, GetDayOfWeek},
    {Command::GetCurrentTime, GetCurrentTime},
    {Command::ConvertTextToTime, ConvertTextToTime},
    {Command::ConvertSecondsToTimeText, ConvertSecondsToTimeText},
    {Command::SetDefaultCentury, SetDefaultCentury},
    {Command::AddToDate, AddToDate},
};

}  // namespace

std::span<const CommandHandlerEntry> DateCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
