// The fixed texts of replies: the Server line, dates and status lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/application.h"

namespace kz {

constexpr std::string_view kCrLf = "\r\n";

// "Server: TEV-KZ/6.58", without the line end.
std::string FormatServerHeader(uint32_t versionCode = kEngineVersionCode);

// "Sun, 06 Nov 1994 08:49:37 GMT" for seconds from 1970.
std::string FormatHttpDate(int64_t unixSeconds);

enum class DateOffset { None, ContextTimeout, OneDay, OneDayAgo };

// Now, UTC, moved by the offset; empty when the offset is the context's time-out and there is none.
std::string FormatHttpDateOffset(DateOffset offset, int32_t contextTimeoutTicks);

// "07"; "Jan" for month 1.
std::string TwoDigits(int value);
std::string_view MonthAbbreviation(int month);

// Error pages, by the number of their 'Html' resource.
enum class ErrorPage : int16_t {
    StalePage = 44,
    NotFound = 45,
    MemoryFull = 46,
    Busy = 47,  // Asks the browser to come back a little later.
    ContextFailed = 48,
    NoHomePage = 49,
    AuthorizationFailed = 50,
    Failure = 51,
    // A page of a context that has ended: what was typed on it was not saved.
    ContextEnded = 52,
};

// The status line of an error page, without the line end.
std::string_view ErrorPageStatusLine(ErrorPage page);

}  // namespace kz
