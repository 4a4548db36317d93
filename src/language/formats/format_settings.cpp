/*
 * Loads the characters and words used to write and read values into CurrentFormatSettings, and
 * expands short years through DefaultCentury, a separate global that the load leaves alone.
 */
#include "language/formats/format_settings.h"

#include "foundation/resources.h"
#include "language/code/vocabulary.h"
#include "language/values/date_arithmetic.h"

namespace kz {
namespace {

constexpr int16_t kLanguageWordListId = 103;
constexpr int16_t kTrueWordItem = 214;
constexpr int16_t kFalseWordItem = 215;
constexpr int16_t kTwentiethCentury = 19;
constexpr int16_t kDefaultPivot = 30;

}  // namespace

LanguageFormatSettings CurrentFormatSettings;
DefaultCenturySetting DefaultCentury;

void LoadLanguageFormatSettings() {
    LanguageFormatSettings settings;
    const InternationalFormats& host = toolbox::GetInternationalFormats();
    settings.decimalSeparator = host.decimalPoint;
    settings.thousandsSeparator = host.thousandsSeparator;
    settings.dateOrder = host.dateOrder;
    settings.dateSeparator = host.dateSeparator;
    settings.timeSeparator = host.timeSeparator;
    const std::string_view separator = GetSyntaxText(SyntaxText::Separator);
    // The separator is one character, so an empty or longer text leaves the default in place.
    if (separator.size() == 1) settings.formatSeparator = separator.front();
    const PString255 trueWord = GetIndStringCached(kLanguageWordListId, kTrueWordItem);
    const PString255 falseWord = GetIndStringCached(kLanguageWordListId, kFalseWordItem);
    if (!trueWord.empty()) settings.trueWord = trueWord;
    if (!falseWord.empty()) settings.falseWord = falseWord;
    CurrentFormatSettings = settings;
}

int16_t ExpandTwoDigitYear(int16_t year) {
    if (year < 0 || year >= kYearsInCentury) return year;
    // With no century set, 29 gives 20 * 100 + 29 = 2029, and 30 gives 19 * 100 + 30 = 1930.
    if (DefaultCentury.century <= 0) {
        return static_cast<int16_t>(
            (year < kDefaultPivot ? kTwentiethCentury + 1 : kTwentiethCentury) * kYearsInCentury +
            year);
    }
    // With century 19 and pivot 50, the year 49 moves on to 2049 while 50 stays at 1950.
    const int century = DefaultCentury.century + (year < DefaultCentury.pivot ? 1 : 0);
    return static_cast<int16_t>(century * kYearsInCentury + year);
}

}  // namespace kz
