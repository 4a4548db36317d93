// A day of the calendar, laid out as records, arrays and plug-ins hold it.
#pragma once

#include <cstdint>

namespace kz {

// All zeros is the empty date.
struct Date {
    int16_t day = 0;
    int16_t month = 0;
    int16_t year = 0;

    bool operator==(const Date&) const = default;
};

static_assert(sizeof(Date) == 6);

}  // namespace kz
