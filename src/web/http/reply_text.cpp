/*
 * Builds the fixed lines of a reply from numbers: a packed version code, a time or an error page.
 * FormatHttpDateOffset moves the present time and leaves the wording to FormatHttpDate, which
 * remembers its last answer in statics without a lock, so calls must not overlap.
 */
#include "web/http/reply_text.h"

#include "platform/host/clock.h"
#include "platform/toolbox/date_time.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

// 66 years with 17 leap days are 24107 days of 86400 seconds.
constexpr int64_t kSecondsFrom1904To1970 = 2082844800;
// The top digit of a version code that marks a beta, whose number follows in the third digit.
constexpr uint32_t kBetaStage = 0xB;
constexpr int kStageShift = 28;
constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// Keeps the last two digits, so 123 gives "23"; the value must not be negative.
std::string TwoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// Adding 11 is taking 1 away without a negative index: month 1 gives 0, month 12 gives 11.
std::string_view MonthAbbreviation(int month) {
    return kMonthNames[(month + 11) % 12];
}

// The low half holds the version in hexadecimal digits: 0x0658 gives "6.58" and 0x0650 gives
// "6.5", as a last digit of zero is dropped.
std::string FormatServerHeader(uint32_t versionCode) {
    const uint32_t major = versionCode >> 8 & 0xff;
    const uint32_t tens = versionCode >> 4 & 0xf;
    const uint32_t units = versionCode & 0xf;
    std::string line = "Server: TEV-KZ/" + std::to_string(major) + "." +
                       std::to_string(units != 0 ? tens * 10 + units : tens);
    // The beta's number is in bits 16 to 19: 0xB0020658 ends in "6.58b2".
    if ((versionCode >> kStageShift) == kBetaStage)
        line += "b" + std::to_string(versionCode >> 16 & 0xf);
    return line;
}

std::string FormatHttpDate(int64_t unixSeconds) {
    // Every reply is dated now, so the text of the last second asked for is kept.
    static int64_t lastSeconds = -1;
    static std::string lastText;
    if (unixSeconds == lastSeconds) return lastText;
    // The calendar has no zone, so the seconds of UTC give the date of UTC.
    const CalendarTime time = toolbox::SecondsToDate(unixSeconds + kSecondsFrom1904To1970);
    // Days count from 1 for Sunday: 1 + 6 leaves 0 after division by 7.
    std::string text = kDayNames[(time.dayOfWeek + 6) % 7];
    text += ", " + TwoDigits(time.day) + " " + std::string(MonthAbbreviation(time.month)) + " " +
            std::to_string(time.year) + " " + TwoDigits(time.hour) + ":" + TwoDigits(time.minute) +
            ":" + TwoDigits(time.second) + " GMT";
    lastSeconds = unixSeconds;
    lastText = text;
    return text;
}

// Without a context time-out both ContextTimeout and OneDay give no date; None and OneDayAgo do
// not look at it.
std::string FormatHttpDateOffset(DateOffset offset, int32_t contextTimeoutTicks) {
    int64_t now = std::chrono::duration_cast<std::chrono::seconds>(host::Time().WallTime()).count();
    switch (offset) {
        case DateOffset::None: break;
        case DateOffset::ContextTimeout:
            if (contextTimeoutTicks == kNoContextTimeout) return {};
            // Whole seconds only; a remainder of ticks is dropped.
            now += contextTimeoutTicks / kTicksPerSecond;
            break;
        case DateOffset::OneDay:
            if (contextTimeoutTicks == kNoContextTimeout) return {};
            now += 86400;
            break;
        case DateOffset::OneDayAgo: now -= 86400; break;
    }
    return FormatHttpDate(now);
}

// A stale page and one of an ended context are sent as successful replies, so they leave the
// switch for the 200 line.
std::string_view ErrorPageStatusLine(ErrorPage page) {
    switch (page) {
        case ErrorPage::NotFound: return "HTTP/1.0 404 Not Found";
        case ErrorPage::Busy: return "HTTP/1.0 503 Service Unavailable";
        case ErrorPage::MemoryFull:
        case ErrorPage::ContextFailed:
        case ErrorPage::NoHomePage:
        case ErrorPage::AuthorizationFailed:
        case ErrorPage::Failure: return "HTTP/1.0 500 Internal Server Error";
        case ErrorPage::StalePage:
        case ErrorPage::ContextEnded: break;
    }
    return "HTTP/1.0 200 OK";
}

}  // namespace kz
