// Dates, times and booleans as text, and back.
//
// Date format codes; the numeric forms follow the host's date order and separator, shown here for
// month, day, year:
//   0, 15  12/31/2024     4  12/31/24        7  12312024 (for entry filters of eight digits)
//   1      Tue, Dec 31, 2024                 2  Tuesday, December 31, 2024
//   5      December 31, 2024                 6  Dec 31, 2024
//   8      2024-12-31     9  2024-12-31T00:00:00
// Other codes give the form of code 0. The empty date is "00/00/00" in the numeric forms (with the
// width of their year) and the empty text in the others.
//
// Time format codes; a time may pass 24 hours and may be negative:
//   0, 1   08:30:00       2  08:30           3  8:30:00 AM        4  8:30 AM
//   5      30600 (the seconds)               6  0000-00-00T08:30:00
//   7      8 h 30 min 0 s
// Other codes give the form of code 0.
//
// Nothing here yields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/date.h"
#include "platform/pstring.h"

namespace kz {

std::string DateToText(Date date, int16_t code);
void DateToText(Date date, PStringRef text, int16_t code);
std::string TimeToText(int32_t seconds, int16_t code);
void TimeToText(int32_t seconds, PStringRef text, int16_t code);

// Up to three groups of digits in the host's date order; a group of four digits first is a year
// first, as in "2024-12-31". A missing year is the current one, and a year of one or two digits
// falls in the default century. Anything that is no valid date gives the empty date and false.
bool TextToDate(std::string_view text, Date& date);
// Hours, then minutes and seconds when given, followed by "AM" or "PM" or not. A leading '-'
// makes the time negative. False, and 0, when the text holds no digit or a group is out of range.
bool TextToTime(std::string_view text, int32_t& seconds);

// The language's words for true and false.
PString31 BooleanToText(bool flag);
// True for the word for true, "True" and "Yes" whatever their case, and a number that is not 0.
bool TextToBoolean(std::string_view text);

bool DatesEqual(Date first, Date second);
bool DateIsOnOrBefore(Date first, Date second);
bool DateIsOnOrAfter(Date first, Date second);

}  // namespace kz
