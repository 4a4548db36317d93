// Order and arithmetic of dates.
#pragma once

#include <compare>
#include <cstdint>

#include "foundation/date.h"

namespace kz {

constexpr int32_t kSecondsInMinute = 60;
constexpr int32_t kSecondsInHour = 3600;
constexpr int32_t kMonthsInYear = 12;
constexpr int32_t kYearsInCentury = 100;

// The empty date comes before every other.
std::strong_ordering CompareDates(Date first, Date second);

bool IsValidDate(Date date);

// Days since 1 January 1904. A day or a month out of range carries over, so that the 32nd of
// January is the 1st of February.
int32_t DateToDayNumber(Date date);
// The empty date when the year would lie outside 1..32767.
Date DayNumberToDate(int64_t dayNumber);

}  // namespace kz
