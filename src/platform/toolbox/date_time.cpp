/*
 * Derives ticks, dates and random numbers from the host's clock and random source. Counts come
 * from the host's uptime and dates from its wall time, so setting a date never enters into the
 * tick count. Dates pass through the host's seconds from 1970, with the zone offset and the
 * distance between the two epochs added or taken away.
 */
#include "platform/toolbox/date_time.h"

#include <algorithm>

#include "platform/host/clock.h"

namespace kz {
namespace {

namespace chrono = std::chrono;
using Ticks = chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;

constexpr chrono::sys_seconds kEpoch = chrono::sys_days(chrono::January / 1 / 1904);
// The 1904 epoch lies before 1970, so its count is negative and the sign is turned: 2082844800
// seconds.
constexpr int64_t kHostEpochInDateSeconds = -kEpoch.time_since_epoch().count();

int64_t ZoneOffsetAt(int64_t hostTime) {
    return host::Time().ZoneOffset(chrono::seconds(hostTime)).count();
}

}  // namespace

// Whole ticks only: 16 ms is still 0 and 17 ms is 1. The cast to 32 bits makes the count wrap
// after about 828 days.
uint32_t TbTickCount() {
    return static_cast<uint32_t>(chrono::duration_cast<Ticks>(host::Time().Uptime()).count());
}

uint32_t MillisecondCount() {
    return static_cast<uint32_t>(MicrosecondCount() / 1000);
}

uint64_t MicrosecondCount() {
    return host::Time().Uptime().count();
}

void TbDelay(int32_t ticks) {
    // Rounds up so that the sleep is not shorter than asked: one tick becomes 16667 microseconds.
    // Zero or less returns at once.
    if (ticks > 0) host::Time().Sleep(chrono::ceil<chrono::microseconds>(Ticks(ticks)));
}

DateSeconds TbReadDateTime() {
    return DateSecondsFromHostTime(chrono::floor<chrono::seconds>(host::Time().WallTime()).count());
}

DateSeconds TbDate2Secs(const CalendarTime& time) {
    // Months and days are added to January and to the 1st, which is what carries them over: 30
    // February 1904 becomes 1 March. `dayOfWeek` is not read.
    const auto month = chrono::year(time.year) / chrono::January + chrono::months(time.month - 1);
    const auto day = chrono::sys_days(month / 1) + chrono::days(time.day - 1);
    const auto clock =
        chrono::hours(time.hour) + chrono::minutes(time.minute) + chrono::seconds(time.second);
    return (day + clock - kEpoch).count();
}

CalendarTime TbSecs2Date(DateSeconds seconds) {
    // About thirty thousand years, so that the year fits its field.
    constexpr DateSeconds kFarthest = 950'000'000'000;
    const auto moment = kEpoch + chrono::seconds(std::clamp(seconds, -kFarthest, kFarthest));
    // Rounds towards the past, so the time of day is not negative before 1904 either: -1 gives
    // 23:59:59 on 31 December 1903.
    const auto day = chrono::floor<chrono::days>(moment);
    const chrono::year_month_day date(day);
    const chrono::hh_mm_ss clock(moment - day);
    return {.year = static_cast<int16_t>(int{date.year()}),
            .month = static_cast<int16_t>(unsigned{date.month()}),
            .day = static_cast<int16_t>(unsigned{date.day()}),
            .hour = static_cast<int16_t>(clock.hours().count()),
            .minute = static_cast<int16_t>(clock.minutes().count()),
            .second = static_cast<int16_t>(clock.seconds().count()),
            .dayOfWeek = static_cast<int16_t>(chrono::weekday(day).c_encoding() + 1)};
}

DateSeconds DateSecondsFromHostTime(int64_t hostTime) {
    return hostTime + ZoneOffsetAt(hostTime) + kHostEpochInDateSeconds;
}

int64_t HostTimeFromDateSeconds(DateSeconds seconds) {
    // The offset depends on the result; a first guess settles it, even next to a change of season.
    const int64_t local = seconds - kHostEpochInDateSeconds;
    // Say the offset goes from one hour to two at T. For ten minutes before T, `local` is T + 50
    // min; the guess takes off two hours, lands before T and so finds the right offset of one
    // hour.
    return local - ZoneOffsetAt(local - ZoneOffsetAt(local));
}

int16_t TbRandom() {
    constexpr int kLargest = INT16_MAX;
    // The remainder runs from 0 to 65534, so taking off 32767 centres it on zero and -32768 never
    // comes up.
    return static_cast<int16_t>(static_cast<int>(host::Randomness().Next() % (2 * kLargest + 1)) -
                                kLargest);
}

}  // namespace kz
