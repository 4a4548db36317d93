// The characters and words with which values are written as text and read back. They follow the
// host's country settings and the language's word list, and are read once at start-up; tests may
// change them.
#pragma once

#include <cstdint>

#include "platform/pstring.h"
#include "platform/toolbox/script.h"

namespace kz {

struct LanguageFormatSettings {
    char decimalSeparator = '.';
    char thousandsSeparator = ',';
    // In number formats: a digit or nothing, a digit or a zero, a digit or a space.
    char optionalDigit = '#';
    char requiredDigit = '0';
    char spacedDigit = '^';
    // Between the parts of a boolean format ("Yes;No") and of a number format.
    char formatSeparator = ';';
    DateOrder dateOrder = DateOrder::MonthDayYear;
    char dateSeparator = '/';
    char timeSeparator = ':';
    PString31 trueWord = "True";
    PString31 falseWord = "False";
};

extern LanguageFormatSettings CurrentFormatSettings;

// Reads the host's settings and the words of the language's word list (items 214 and 215).
void LoadLanguageFormatSettings();

// How a year of one or two digits is read. With no century set, years below 30 fall in this
// century's 2000s and the others in the 1900s. Otherwise the year lies in `century`, or in the one
// after when it is below `pivot`. Cleared when the application quits.
struct DefaultCenturySetting {
    int16_t century = 0;
    int16_t pivot = 0;
};

extern DefaultCenturySetting DefaultCentury;

// The four-digit year that a year of at most two digits stands for.
int16_t ExpandTwoDigitYear(int16_t year);

}  // namespace kz
