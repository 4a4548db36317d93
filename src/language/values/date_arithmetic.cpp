/*
 * Turns dates into day counts and back through the calendar of std::chrono, counting from one
 * fixed day so that differences and shifts are plain integer sums.
 */
#include "language/values/date_arithmetic.h"

#include <chrono>
#include <tuple>

namespace kz {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days kDayZero = chrono::year(1904) / 1 / 1;
constexpr chrono::sys_days kFirstDay = chrono::year(1) / 1 / 1;
constexpr chrono::sys_days kLastDay = chrono::year::max() / 12 / 31;
constexpr int kLongestMonth = 31;

std::tuple<int, int, int> MostSignificantFirst(Date date) {
    return {int{date.year}, int{date.month}, int{date.day}};
}

}  // namespace

std::strong_ordering CompareDates(Date first, Date second) {
    return MostSignificantFirst(first) <=> MostSignificantFirst(second);
}

bool IsValidDate(Date date) {
    if (date.year < 1 || date.month < 1 || date.month > kMonthsInYear) return false;
    // The bounds are tested first because chrono::day holds only small numbers; ok() then rejects
    // days such as 30 February.
    if (date.day < 1 || date.day > kLongestMonth) return false;
    return (chrono::year(date.year) / int{date.month} / int{date.day}).ok();
}

int32_t DateToDayNumber(Date date) {
    // Adding months to January carries the year: month 13 of 2023 gives January 2024, and month 0
    // gives December 2022.
    const chrono::year_month month =
        chrono::year(date.year) / chrono::January + chrono::months(date.month - 1);
    const chrono::sys_days day = chrono::sys_days(month / 1) + chrono::days(date.day - 1);
    return static_cast<int32_t>((day - kDayZero).count());
}

Date DayNumberToDate(int64_t dayNumber) {
    // Tested before the conversion, as neither chrono::year nor int16_t holds a year above 32767.
    if (dayNumber < (kFirstDay - kDayZero).count() || dayNumber > (kLastDay - kDayZero).count()) {
        return {};
    }
    const chrono::year_month_day date(kDayZero + chrono::days(dayNumber));
    return {.day = static_cast<int16_t>(unsigned{date.day()}),
            .month = static_cast<int16_t>(unsigned{date.month()}),
            .year = static_cast<int16_t>(int{date.year()})};
}

}  // namespace kz
