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

// The status line of a numbered error page, without the line end.
std::string_view ErrorPageStatusLine(int16_t page);

}  // namespace kz
