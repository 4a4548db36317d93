/*
 * Turns numbers, dates, times, Booleans and character strings into text and reads them back.
 * Formats and separators come from global settings, which some tests change halfway through; the
 * fixture restores them when a test ends. Tables of cases cover the usual patterns and the edges,
 * among them rounding, missing parts and values out of range. Where reading fails, the tests also
 * check what is left in the output variable.
 */
#include <gtest/gtest.h>

#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/format_settings.h"
#include "language/formats/number_formats.h"

namespace kz {
namespace {

class Formats : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so changed settings do not reach the next test.
    ~Formats() override {
        CurrentFormatSettings = {};
        DefaultCentury = {};
    }
};

TEST_F(Formats, NumberPatterns) {
    // The parts between semicolons are for positive, negative and zero values, and the choice is
    // made after rounding: 0.001 with two decimals counts as zero, and -0.001 loses its minus
    // sign. A # leaves out a missing digit, 0 writes it, and ^ puts a blank. Grouping goes on past
    // the pattern, as in 1,234,567.9.
    const struct {
        double number;
        const char* format;
        const char* expected;
    } cases[] = {
        {1234.5, "###,##0.00", "1,234.50"},
        {12, "###,##0.00", "12.00"},
        {0.5, "#.##", ".5"},
        {0.5, "0.##", "0.5"},
        {1234567.891, "#,##0.0", "1,234,567.9"},
        {-42, "###0", "-42"},
        {-42, "###0;(###0)", "(42)"},
        {0, "###0;(###0);nothing", "nothing"},
        {0.001, "0.00;-0.00;zero", "zero"},
        {-0.001, "0.00", "0.00"},
        {7, "^^^0", "   7"},
        {12345, "### ##0 ms/s", "12 345 ms/s"},
        {2.675, "$0.00", "$2.67"},  // Printed as the double it is: 2.67499...
        {255, "&x", "0x00FF"},
        {255, "&$", "FF"},
        {3600, "&t2", "01:00"},
        {1e300, "#,##0", ""},
    };
    for (const auto& [number, format, expected] : cases) {
        // An empty expectation stands for a result too long to spell out; it just must not be
        // empty.
        if (std::string_view(expected).empty()) {
            EXPECT_FALSE(FormatNumber(number, format).empty()) << format;
            continue;
        }
        EXPECT_EQ(FormatNumber(number, format), expected) << number << " " << format;
    }
}

TEST_F(Formats, NumberTextFollowsTheDecimalSeparator) {
    CurrentFormatSettings.decimalSeparator = ',';
    CurrentFormatSettings.thousandsSeparator = '.';
    EXPECT_EQ(RealToText(1.25), "1,25");
    // The text holds "1234,5" and is formatted in place, so it has to be read with the same
    // separators that wrote it. The pattern uses them too.
    PString255 text(RealToText(1234.5));
    FormatNumberText(text, "#.##0,00");
    EXPECT_EQ(text, "1.234,50");
    double number = 0;
    EXPECT_TRUE(TextToReal("1.234,5", number));
    EXPECT_EQ(number, 1234.5);
}

TEST_F(Formats, RealsReadAndWrittenAsText) {
    // Negative zero loses its sign, and large numbers keep plain digits at 1e15 but have an
    // exponent at 1e20.
    const struct {
        double number;
        const char* text;
    } written[] = {{0, "0"},
                   {-0.0, "0"},
                   {0.1, "0.1"},
                   {-2.5, "-2.5"},
                   {1e15, "1000000000000000"},
                   {1e20, "1e+20"},
                   {1.5e-20, "1.5e-20"},
                   {123456789012.25, "123456789012.25"}};
    for (const auto& [number, text] : written) EXPECT_EQ(RealToText(number), text) << text;
    // A value that is not a number gives no text at all.
    EXPECT_EQ(RealToText(std::nan("")), "");

    // An exponent without digits is ignored, and so is one without a number before it: "2e" is 2
    // and "e5" is 5. Numbers too large or too small are still valid and become infinity or 0.
    const struct {
        const char* text;
        bool valid;
        double number;
    } read[] = {
        {"12.5", true, 12.5}, {"$1,234.50", true, 1234.5},
        {"-3e2", true, -300}, {"2e", true, 2},
        {"e5", true, 5},      {"", false, 0},
        {"abc", false, 0},    {"1e999", true, HUGE_VAL},
        {"1e-999", true, 0},  {"- 4", true, -4},
    };
    for (const auto& [text, valid, number] : read) {
        // Starts at -1 to show that text without a number sets the value to 0 instead of leaving
        // it alone.
        double value = -1;
        EXPECT_EQ(TextToReal(text, value), valid) << text;
        EXPECT_EQ(value, number) << text;
    }
}

TEST_F(Formats, LongsFromDigits) {
    // Digits are picked out from between other characters, and each minus sign turns the sign
    // around, so two cancel out.
    EXPECT_EQ(PStringToLong("a1b2c3"), 123);
    EXPECT_EQ(PStringToLong("-12"), -12);
    EXPECT_EQ(PStringToLong("--12"), 12);
    EXPECT_EQ(PStringToLong("none"), 0);
    // Too many digits wrap around instead of overflowing.
    EXPECT_EQ(PStringToLong("4294967297"), 1);
}

TEST_F(Formats, DatesAsText) {
    const Date date{31, 12, 2024};
    // A code without a format of its own, such as 99, falls back to the format of code 0.
    const struct {
        int16_t code;
        const char* expected;
    } cases[] = {
        {0, "12/31/2024"},  {1, "Tue, Dec 31, 2024"}, {2, "Tuesday, December 31, 2024"},
        {4, "12/31/24"},    {5, "December 31, 2024"}, {6, "Dec 31, 2024"},
        {7, "12312024"},    {8, "2024-12-31"},        {9, "2024-12-31T00:00:00"},
        {15, "12/31/2024"}, {99, "12/31/2024"},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(DateToText(date, code), expected) << code;
    // The empty date shows zeros in a format of digits, but has no month or weekday to name, so
    // the long format gives nothing.
    EXPECT_EQ(DateToText(Date{}, 4), "00/00/00");
    EXPECT_EQ(DateToText(Date{}, 2), "");
    EXPECT_EQ(DateToText({1, 1, 1904}, 1), "Fri, Jan 1, 1904");
    CurrentFormatSettings.dateOrder = DateOrder::DayMonthYear;
    CurrentFormatSettings.dateSeparator = '.';
    EXPECT_EQ(DateToText(date, 0), "31.12.2024");
}

TEST_F(Formats, DatesFromText) {
    const struct {
        const char* text;
        Date expected;
    } cases[] = {
        {"12/31/2024", {31, 12, 2024}},
        {"2024-12-31", {31, 12, 2024}},
        {"1.2.05", {2, 1, 2005}},
        {"3/4/75", {4, 3, 1975}},
        {"2/30/2024", {}},
        {"13/1/2024", {}},
        {"12", {}},
        {"", {}},
        {"1/2/3/4", {}},
        {"99999999/1/1", {}},
    };
    for (const auto& [text, expected] : cases) {
        // Starts with a real date, so a failed reading has to be seen to empty it.
        Date date{1, 1, 1};
        EXPECT_EQ(TextToDate(text, date), expected != Date{}) << text;
        EXPECT_EQ(date, expected) << text;
    }
    // Short years from 50 on belong to the 1800s and those below 50 to the century after: 60 is
    // 1860 and 20 is 1920.
    DefaultCentury = {18, 50};
    Date date;
    ASSERT_TRUE(TextToDate("1/1/60", date));
    EXPECT_EQ(date.year, 1860);
    ASSERT_TRUE(TextToDate("1/1/20", date));
    EXPECT_EQ(date.year, 1920);
    // Every date text reads back as its date.
    DefaultCentury = {};
    // Code 4 writes the year as 28, which the default century reads as 2028 again. The leap day
    // also shows that day and month are not mixed up.
    for (int16_t code : {0, 4, 8, 15}) {
        ASSERT_TRUE(TextToDate(DateToText({29, 2, 2028}, code), date)) << code;
        EXPECT_EQ(date, (Date{29, 2, 2028})) << code;
    }
}

TEST_F(Formats, TimesAsTextAndBack) {
    const int32_t seconds = 8 * 3600 + 30 * 60 + 5;
    const struct {
        int16_t code;
        const char* expected;
    } cases[] = {{0, "08:30:05"},
                 {1, "08:30:05"},
                 {2, "08:30"},
                 {3, "8:30:05 AM"},
                 {4, "8:30 AM"},
                 {5, "30605"},
                 {6, "0000-00-00T08:30:05"},
                 {7, "8 h 30 min 5 s"}};
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(TimeToText(seconds, code), expected) << code;
    }
    // The sign is written once in front of the whole time. Hours are not reduced to a day, so 30
    // hours stay 30.
    EXPECT_EQ(TimeToText(-90, 1), "-00:01:30");
    EXPECT_EQ(TimeToText(30 * 3600, 1), "30:00:00");
    EXPECT_EQ(TimeToText(0, 4), "12:00 AM");
    EXPECT_EQ(TimeToText(13 * 3600, 4), "1:00 PM");
    // This number has no positive counterpart in 32 bits, so turning the sign around before
    // splitting it would overflow.
    EXPECT_EQ(TimeToText(INT32_MIN, 1), "-596523:14:08");

    const struct {
        const char* text;
        bool valid;
        int32_t seconds;
    } read[] = {{"08:30:05", true, seconds},
                {"8:30", true, 30600},
                {"1:00 PM", true, 13 * 3600},
                {"12:15 AM", true, 900},
                {"-0:01:30", true, -90},
                {"8:75", false, 0},
                {"", false, 0},
                {"1:2:3:4", false, 0},
                {"9999999:00", false, 0}};
    for (const auto& [text, valid, expected] : read) {
        // Starts at -1, because a reading that fails must set 0. The last text fails since its
        // hours come to more seconds than 32 bits hold.
        int32_t value = -1;
        EXPECT_EQ(TextToTime(text, value), valid) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

TEST_F(Formats, Booleans) {
    EXPECT_EQ(BooleanToText(true), "True");
    CurrentFormatSettings.falseWord = "Faux";
    EXPECT_EQ(BooleanToText(false), "Faux");
    // A number other than 0 counts as true, even -0.5, which would be 0 if it were cut to a whole
    // number first.
    for (const char* text : {"True", "yes", "1", "-0.5"}) EXPECT_TRUE(TextToBoolean(text)) << text;
    for (const char* text : {"False", "no", "0", ""}) EXPECT_FALSE(TextToBoolean(text)) << text;
}

TEST_F(Formats, AlphaFormats) {
    const struct {
        const char* text;
        const char* format;
        const char* expected;
    } cases[] = {
        {"5551234567", "(###) ###-####", "(555) 123-4567"},
        {"55512", "(###) ###-####", "(555) 12"},
        {"555123456789", "(###) ###-####", "(555) 123-456789"},
        {"", "(###)", ""},
        {"abc", "", "abc"},
        {"ab", "#-#!", "a-b!"},
    };
    for (const auto& [text, format, expected] : cases) {
        EXPECT_EQ(FormatAlpha(text, format), expected) << text << " " << format;
    }
    PString80 text("abc");
    // This format does not apply, so the text must stay as it was instead of being replaced by the
    // format itself.
    FormatAlphaText(text, "|missing");
    EXPECT_EQ(text, "abc");
}

TEST_F(Formats, DefaultCenturyExpandsShortYears) {
    // The default splits between 29 and 30. With a split at 0, as set below, all short years fall
    // into the century given, and a year of four digits is left alone.
    EXPECT_EQ(ExpandTwoDigitYear(29), 2029);
    EXPECT_EQ(ExpandTwoDigitYear(30), 1930);
    DefaultCentury = {20, 0};
    EXPECT_EQ(ExpandTwoDigitYear(99), 2099);
    EXPECT_EQ(ExpandTwoDigitYear(1999), 1999);
}

}  // namespace
}  // namespace kz
