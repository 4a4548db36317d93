// Ticks, milliseconds, dates and random numbers, all from the seam in host/clock.h.
#pragma once

#include <cstdint>

namespace kz {

constexpr int kTicksPerSecond = 60;

// Both counts wrap, milliseconds after 49 days: compare differences, never the counts themselves.
uint32_t TbTickCount();
uint32_t MillisecondCount();
uint64_t MicrosecondCount();

// Negative while `start` lies in the future.
inline int32_t TicksSince(uint32_t start) {
    return static_cast<int32_t>(TbTickCount() - start);
}

// Stops the whole program, every process included.
void TbDelay(int32_t ticks);

// Local time from the start of 1904, negative before it. It is wider than the Toolbox's count,
// which runs out in 2040, so the calls below serve for long dates too.
using DateSeconds = int64_t;

// In the Gregorian calendar, also before its introduction.
struct CalendarTime {
    int16_t year = 1904;
    int16_t month = 1;
    int16_t day = 1;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t dayOfWeek = 0;  // 1 is Sunday; a result only

    friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
};

DateSeconds TbReadDateTime();
// Fields out of range carry over: month 13 is January of the next year, day 0 the day before the
// 1st.
DateSeconds TbDate2Secs(const CalendarTime& time);
CalendarTime TbSecs2Date(DateSeconds seconds);

// To and from the host's seconds from 1970, UTC.
DateSeconds DateSecondsFromHostTime(int64_t hostTime);
int64_t HostTimeFromDateSeconds(DateSeconds seconds);

// From -32767 to 32767.
int16_t TbRandom();

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline uint32_t TickCount() {
    return TbTickCount();
}
inline void Delay(int32_t ticks) {
    TbDelay(ticks);
}
inline DateSeconds ReadDateTime() {
    return TbReadDateTime();
}
inline DateSeconds DateToSeconds(const CalendarTime& time) {
    return TbDate2Secs(time);
}
inline CalendarTime SecondsToDate(DateSeconds seconds) {
    return TbSecs2Date(seconds);
}
inline int16_t Random() {
    return TbRandom();
}

}  // namespace toolbox

}  // namespace kz
