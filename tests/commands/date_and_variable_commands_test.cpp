/*
 * Runs short methods through the language fixture and compares the shown form of each result with
 * expected text, for date, time, variable, type-code and pointer commands. Value cases pair one
 * expression with its result, while run cases give a method of several lines that leaves its
 * answer in `$0`. Process variables and the default century outlive a single method run, so within
 * a test the order of the runs matters. Both fixture names are aliases of the same class and
 * differ only in how the tests are grouped.
 */
#include <gtest/gtest.h>

#include "commands/process_hooks.h"
#include "language/formats/format_settings.h"
#include "language/variables/variable_access.h"
#include "support/application_text.h"
#include "support/fake_clock.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using DateCommands = test::LanguageTest;
using VariableCommands = test::LanguageTest;

// Days of the week count from Sunday as 1 to Saturday as 7, so Monday 1900-01-01 gives 2. The null
// date has day 0 and raises no error.
TEST_F(DateCommands, PartsOfADateAndTheDayOfTheWeek) {
    ExpectValues({
        {"GetDay('2024-02-29')", "29"},
        {"GetMonth('2024-02-29')", "2"},
        {"GetYear('2024-02-29')", "2024"},
        {"GetDayOfWeek('2024-03-03')", "1"},  // a Sunday
        {"GetDayOfWeek('2024-03-09')", "7"},
        {"GetDayOfWeek('1900-01-01')", "2"},
        {"GetDay('0000-00-00')", "0"},
    });
}

// The numbers after the date are years, months and days, and may be negative. A day that the
// target month lacks is cut to its last day: 2000-03-31 less 13 months lands in February 1999 and
// becomes the 28th. The null date stays null whatever is added.
TEST_F(DateCommands, AddingMonthsKeepsTheDayWithinTheMonth) {
    ExpectValues({
        {"AddToDate('2024-01-31'; 0; 1; 0)", "'2024-02-29'"},
        {"AddToDate('2023-01-31'; 0; 1; 0)", "'2023-02-28'"},
        {"AddToDate('2000-01-15'; 0; -1; 0)", "'1999-12-15'"},
        {"AddToDate('2000-03-31'; 0; -13; 0)", "'1999-02-28'"},
        {"AddToDate('2000-01-15'; 0; 25; 0)", "'2002-02-15'"},
        {"AddToDate('2024-02-29'; 1; 0; 0)", "'2025-02-28'"},
        {"AddToDate('2024-12-31'; 0; 0; 1)", "'2025-01-01'"},
        {"AddToDate('2024-03-01'; 0; 0; -1)", "'2024-02-29'"},
        {"AddToDate('2024-05-17'; 0; 0; 0)", "'2024-05-17'"},
        {"AddToDate('2024-01-31'; 1; 1; 1)", "'2025-03-01'"},
        {"AddToDate('0000-00-00'; 1; 1; 1)", "'0000-00-00'"},
    });
}

TEST_F(DateCommands, TheClockGivesTodayAndTheTimeOfDay) {
    test::FakeClock clock;
    // The wall time is fixed before the methods run, so both commands have one exact answer.
    clock.SetWallTime(std::chrono::sys_days(std::chrono::year(2026) / 3 / 14) +
                      std::chrono::hours(15) + std::chrono::minutes(9) + std::chrono::seconds(26));
    ExpectValues({
        {"GetCurrentDate", "'2026-03-14'"},
        {"GetCurrentTime", "'15:09:26'"},
    });
}

// Text that names no real date or time gives the null value instead of an error, as 2/30 does.
// Seconds are rounded before they are split, so 59.6 becomes 60 and carries into the minutes.
// Hours do not wrap at 24.
TEST_F(DateCommands, TextToDatesAndTimesAndBack) {
    ExpectValues({
        {"ConvertTextToDate(\"12/31/2024\")", "'2024-12-31'"},
        {"ConvertTextToDate(\"2/30/2024\")", "'0000-00-00'"},
        {"ConvertTextToTime(\"8:30 PM\")", "'20:30:00'"},
        {"ConvertTextToTime(\"none\")", "'00:00:00'"},
        {"ConvertSecondsToTimeText(3723)", "01:02:03"},
        {"ConvertSecondsToTimeText(59.6)", "00:01:00"},
        {"ConvertSecondsToTimeText('30:00:05')", "30:00:05"},
    });
}

// With a pivot, years below it belong to the following century: for 19 and 50, 05 becomes 2005 and
// 75 stays in 1975. With the century alone, 05 stays in it, so 18 gives 1805.
TEST_F(DateCommands, TheDefaultCenturyDecidesTwoDigitYears) {
    ExpectRuns({
        {"SetDefaultCentury(18)\n$0 := ConvertTextToDate(\"1/2/05\")", "'1805-01-02'"},
        {"SetDefaultCentury(19; 50)\n$0 := ConvertTextToDate(\"1/2/05\")", "'2005-01-02'"},
        {"SetDefaultCentury(19; 50)\n$0 := ConvertTextToDate(\"1/2/75\")", "'1975-01-02'"},
    });
    // Arguments out of range are adjusted without an error: -3 is stored as century 0, 250 as
    // pivot 50 and -5 as pivot 0. The result is "undefined" because the method never assigns `$0`.
    EXPECT_EQ(RunMethod("SetDefaultCentury(-3; 250)"), "undefined");
    EXPECT_EQ(DefaultCentury.century, 0);
    EXPECT_EQ(DefaultCentury.pivot, 50);
    EXPECT_EQ(RunMethod("SetDefaultCentury(19; -5)"), "undefined");
    EXPECT_EQ(DefaultCentury.pivot, 0);

    // Quitting forgets the century that a method set.
    EXPECT_EQ(RunMethod("SetDefaultCentury(18)\n$0 := ConvertTextToDate(\"1/2/05\")"),
              "'1805-01-02'");
    ReleaseSystemState();
    EXPECT_EQ(RunMethod("$0 := ConvertTextToDate(\"1/2/05\")"), "'2005-01-02'");
}

TEST_F(VariableCommands, ClearingVariablesByReferenceAndByName) {
    // Clearing one element resets it to zero but keeps the array's size, so the sum is 0 + 0 + 0 +
    // 3. Clearing the array itself leaves the variable undefined.
    ExpectRuns({
        {"$a := 5\nClearVariable($a)\n$0 := IsValueUndefined($a)", "True"},
        {"DeclareLongintArray($a; 3)\n$a{2} := 7\nClearVariable($a{2})\n$0 := $a{1} + $a{2} + "
         "$a{3} + CountArrayElements($a)",
         "3"},
        {"DeclareLongintArray($a; 2)\n$a{2} := 7\nClearVariable($a)\n$0 := IsValueUndefined($a)",
         "True"},
    });
    const auto names = [] {
        std::string text;
        // Variables are numbered from 1, and each name is followed by a space.
        for (int index = 1; index <= ProcessVariables().Count(); ++index)
            text += std::string(std::string_view(ProcessVariables().At(index).name)) + " ";
        return text;
    };
    (void)RunMethod("alpha := 1\nalps := 2\nbeta := 3\nbox := 4\nbravo := 5");
    (void)RunMethod("ClearVariable(\"zz\")");
    // OK is there from the process's start.
    EXPECT_EQ(names(), "alpha alps beta box bravo OK ");
    (void)RunMethod("ClearVariable(\"AL\")");
    // The text matches the start of a name whatever its case, so "AL" removed both alpha and alps.
    EXPECT_EQ(names(), "beta box bravo OK ");
    (void)RunMethod("ClearVariable(\"b@x\")");
    // The @ stands for a run of characters, so "b@x" takes box but leaves beta and bravo, which do
    // not end in x.
    EXPECT_EQ(names(), "beta bravo OK ");
    (void)RunMethod("ClearVariable(\"\")");
    EXPECT_EQ(names(), "");
}

TEST_F(VariableCommands, TypeCodesOfValuesAndFields) {
    ASSERT_EQ(test::OpenTables(R"(  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Born, type: date}
      - {name: Photo, type: picture}
)"),
              "");
    // Some cases pack two codes into one number as first * 100 + second: 622 is 6 for a Boolean
    // element and 22 for the whole array, and 4 is 0 for the alpha field and 4 for the date. A
    // variable that was never assigned has code 5 and raises no error.
    ExpectRuns({
        {"$0 := GetValueTypeCode([People]Name) * 100 + GetValueTypeCode([People]Born)", "4"},
        {"$0 := GetValueTypeCode([People]Photo)", "3"},
        {"DeclarePicture($p)\n$0 := GetValueTypeCode($p)", "3"},
        {"$t := \"x\"\n$0 := GetValueTypeCode($t)", "2"},
        {"$0 := GetValueTypeCode($never)", "5"},
        {"DeclareIntegerArray($a; 2)\n$0 := GetValueTypeCode($a{1})", "8"},
        {"DeclareBooleanArray($a; 2)\n$0 := GetValueTypeCode($a{1}) * 100 + GetValueTypeCode($a)",
         "622"},
    });
}

TEST_F(VariableCommands, PointersToVariablesAndTablesResolveBack) {
    ASSERT_EQ(test::OpenTables("  - {name: People, fields: [{name: Name, type: alpha}, {name: Age, "
                               "type: longint}]}\n"),
              "");
    // ResolvePointer fills a name, a table number and a field number. A variable gives its name,
    // -1 and 0; the second field of the first table gives no name, 1 and 2; a nil pointer gives
    // table 0. The prefixes `<>` and `$` are kept in the name.
    ExpectRuns({
        {"count := 4\n$p := GetVariablePointer(\"count\")\n$0 := $p->", "4"},
        {"<>shared := 9\n$p := GetVariablePointer(\"<>shared\")\n$0 := $p->", "9"},
        {"$p := GetVariablePointer(\"<>shared\")\nResolvePointer($p; $name; $t; $f)\n"
         "$0 := $name + \"/\" + ConvertToText($t) + \"/\" + ConvertToText($f)",
         "<>shared/-1/0"},
        {"$p := ->[People]Age\nResolvePointer($p; $name; $t; $f)\n"
         "$0 := \"[\" + $name + \"]\" + ConvertToText($t) + \"/\" + ConvertToText($f)",
         "[]1/2"},
        {"$p := ->$local\nResolvePointer($p; $name; $t; $f)\n$0 := $name", "$local"},
        {"DeclarePointer($p)\nResolvePointer($p; $name; $t; $f)\n$0 := ConvertToText($t) + $name",
         "0"},
        {"$0 := IsVariablePointer(GetVariablePointer(\"x\")) & Not(IsVariablePointer(->[People]))",
         "True"},
        {"DeclarePointer($p)\n$0 := IsNilPointer($p) & Not(IsNilPointer(->[People]Name))", "True"},
        {"$0 := IsNilPointer(GetSelfPointer)", "True"},
    });
}

}  // namespace
}  // namespace kz
