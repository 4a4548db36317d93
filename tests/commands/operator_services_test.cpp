#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using enum SyntaxError;

class OperatorServices : public test::LanguageTest {};

TEST_F(OperatorServices, ComparisonsAnswerMinusOneZeroOrOne) {
    ExpectValues({
        {"CompareTextCells(\"apple\"; \"Banana\")", "-1"},
        {"CompareTextCells(\"Pear\"; \"pear\")", "0"},
        {"CompareTextCells(\"pear\"; \"p@\")", "0"},
        {"CompareStrings(\"b\"; \"A\")", "1"},
        {"CompareStringToText(\"\"; \"x\")", "-1"},
        {"CompareTextToString(\"x\"; \"\")", "1"},
        {"CompareTextToString(\"\"; \"\")", "0"},
    });
}

TEST_F(OperatorServices, TextsRepeatAndDatesMove) {
    ExpectValues({
        {"RepeatText(\"ab\"; 3)", "ababab"},
        {"RepeatText(2; \"xy\")", "xyxy"},
        {"RepeatText(\"ab\"; 0)", ""},
        {"RepeatText(\"ab\"; -4)", ""},
        {"MeasureText(RepeatText(\"abc\"; 20000))", "32766"},
        {"DateDifference('2024-03-01'; '2024-02-01')", "29"},
        {"DateDifference('2024-03-01'; '2024-03-01')", "0"},
        {"AddDays('2024-02-28'; 2)", "'2024-03-01'"},
        {"SubtractDays('2024-01-01'; 1)", "'2023-12-31'"},
        {"TwoOperandOperator(2; 1; 3)", "5"},
        {"TwoOperandOperator(\"a\"; 1; \"b\")", "ab"},
        {"TwoOperandOperator(7; 15; 4)", "3"},
        {"TwoOperandOperator(1; 99; 2)", Error(WrongValueType)},
    });
}

TEST_F(OperatorServices, FieldsAreFetchedStoredAndOrdered) {
    ASSERT_EQ(
        test::OpenTables(
            "  - {name: People, fields: [{name: Id, type: longint}, {name: Name, type: alpha}]}\n"),
        "");
    constexpr TableNumber people = 1;
    AddRecord(people, {7, test::Alpha("Ada")});
    ExpectRuns({
        {"GotoRecord([People]; 0)\n$0 := FetchFieldValue([People]Name)", "Ada"},
        {"GotoRecord([People]; 0)\nStoreFieldValue([People]Name; \"Bo\")\n$0 := [People]Name",
         "Bo"},
        {"$0 := CompareFieldTokens([People]Name; [People]Id)", "1"},
        {"$0 := CompareFieldTokens([People]Id; [People]Id)", "0"},
    });
}

TEST_F(OperatorServices, ARaisedErrorIsShownAndTheErrorVariableKept) {
    EXPECT_EQ(RunMethod("$0 := 1\nRaiseError(0)\n$0 := 2"), "2");
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices().back().code, 0);
    EXPECT_EQ(RunMethod("$0 := 1\nRaiseError(15)\n$0 := $0 + 1"), "2");
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices().back().code, 15);
}

}  // namespace
}  // namespace kz
