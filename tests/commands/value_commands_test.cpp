/*
 * Checks the language's number, text, array and currency commands by running small pieces of
 * method text and comparing the result as text. Most cases probe an edge, such as a position
 * outside the text, a negative number, an overflow or a wrong type, and so record whether a
 * command clamps, ignores or refuses it. Array results are read from a process variable after the
 * method has ended, since a local array would be gone by then.
 */
#include <gtest/gtest.h>

#include "language/errors.h"
#include "language/variables/variable_access.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using enum SyntaxError;

using NumberCommands = test::LanguageTest;
using TextCommands = test::LanguageTest;

// Runs the code and shows the process array `a`, which outlives the method.
class ArrayCommands : public test::LanguageTest {
protected:
    static void ExpectArrays(const std::vector<Case>& cases) {
        for (const auto& [source, expected] : cases) {
            // Cleared before each case, so that an array left by the previous one cannot pass for
            // this one's result.
            SetProcessVariableValue("a", OwnedValue());
            const std::string stopped = RunMethod(source);
            // A method that stopped with an error is judged by that error, even if it had already
            // filled the array.
            const std::string shown =
                stopped.starts_with("error") ? stopped : test::Show(GetProcessVariableValue("a"));
            EXPECT_EQ(shown, expected) << source;
        }
    }
};

// Integer part and truncation go down, not towards zero: -2.5 gives -3, while the fraction part
// drops the sign. Halves round away from zero, and 1.005 gives 1.01 although its binary value lies
// slightly below. Truncation forgives a tiny shortfall, so 1.999999999 gives 2. A remainder takes
// the sign of the dividend, and its operands are rounded first: 7.6 becomes 8, and 8 by 3 leaves
// 2.
TEST_F(NumberCommands, PartsRoundingAndRemainders) {
    ExpectValues({
        {"GetIntegerPart(-2.5)", "-3"},
        {"GetFractionPart(-2.25)", "0.25"},
        {"GetFractionPart(7.125)", "0.125"},
        {"RoundNumber(2.5; 0)", "3"},
        {"RoundNumber(2.4999; 0)", "2"},
        {"RoundNumber(-2.5; 0)", "-3"},
        {"RoundNumber(1.005; 2)", "1.01"},
        {"TruncateNumber(1.999999999; 0)", "2"},
        {"TruncateNumber(-2.5; 0)", "-3"},
        {"TruncateNumber(3.14159; 2)", "3.14"},
        // More places than a real holds leave the number as it is.
        {"RoundNumber(1.5; 1000000000)", "1.5"},
        {"RoundNumber(-2.25; 20)", "-2.25"},
        {"RoundNumber(0; 400)", "0"},
        {"TruncateNumber(1.5; 1000000000)", "1.5"},
        {"TruncateNumber(-2.25; 20)", "-2.25"},
        {"GetRemainder(7; -2)", "1"},
        {"GetRemainder(-7; 2)", "-1"},
        {"GetRemainder(7.6; 3)", "2"},
        {"GetAbsoluteValue(-4.5)", "4.5"},
        {"ConvertToNumber(\"-12.5 kg\")", "-12.5"},
        {"ConvertToNumber(True) + ConvertToNumber(False)", "1"},
        {"ConvertToNumber(\"none\")", "0"},
        {"ComputeSine(0) + ComputeCosine(0) + ComputeExponential(0) + ComputeLogarithm(1)", "2"},
        {"RoundNumber(ComputeArcTangent(1) * 4; 5)", "3.14159"},
    });
}

// Negative places round and truncate to tens, hundreds and on; past the smallest power of ten that
// a real holds, no digit of a finite number is left.
TEST_F(NumberCommands, PlacesOfEveryRange) {
    // Truncation goes down here too, so -123.456 to hundreds is -200. Far enough out that rule
    // ends: -5 at -309 places gives 0, since the next step down would be beyond what a real holds.
    // `ComputeExponential(1000)` overflows and serves to produce the infinity.
    ExpectValues({
        {"TruncateNumber(123.456; -1)", "120"},
        {"TruncateNumber(-123.456; -2)", "-200"},
        {"RoundNumber(1250; -2)", "1300"},
        {"RoundNumber(-1249; -2)", "-1200"},
        {"TruncateNumber(5; -308)", "0"},
        {"TruncateNumber(-5; -309)", "0"},
        {"RoundNumber(-7; -400)", "0"},
        {"TruncateNumber(123.456; -2147483647)", "0"},
        {"RoundNumber(123.456; -2147483647)", "0"},
        // Infinities and NaN stay as they are.
        {"TruncateNumber(ComputeExponential(1000); -400)", "inf"},
        {"RoundNumber(-ComputeExponential(1000); -2)", "-inf"},
        {"RoundNumber(ComputeLogarithm(-1); -400)", "-nan"},
    });
}

// A remainder by 0 of whole numbers would trap the machine; it is refused as a division is.
TEST_F(NumberCommands, RemainderByZeroIsADivisionByZero) {
    // `$b` is declared but never assigned, so it holds 0.
    EXPECT_EQ(RunMethod("DeclareLongint($a; $b; $0)\n$a := 7\n$0 := GetRemainder($a; $b)"),
              Error(DivisionByZero));
    EXPECT_EQ(RunMethod("$0 := GetRemainder(7.5; 0)"), Error(DivisionByZero));
    // The smallest 32-bit number divided by -1 has a quotient one too large for the type, which in
    // C++ makes even the remainder undefined. The answer has to be 0 without performing that
    // division.
    EXPECT_EQ(RunMethod("DeclareLongint($a; $b; $0)\n$a := -2147483647 - 1\n$b := -1\n"
                        "$0 := GetRemainder($a; $b)"),
              "0");
}

TEST_F(NumberCommands, RandomNumbersAndThePrecisionOfComparisons) {
    // `$0` is carried through the loop, so a single draw outside 0 to 32767, or one with a
    // fraction, turns the result False for good.
    EXPECT_EQ(RunMethod("$0 := True\nFor ($i; 1; 2000)\n$r := GetRandomNumber\n"
                        "$0 := $0 & $r >= 0 & $r <= 32767 & $r = GetIntegerPart($r)\nEndFor"),
              "True");
    ExpectRuns({
        {"SetRealComparisonPrecision(0.01)\n$0 := 1 = 1.001", "False"},
        {"SetRealComparisonPrecision(0.001)\n$0 := 1 = 1.0009", "True"},
    });
}

// Positions start at 1, and a start of 0 is taken as 1. A count that runs past the end stops
// there, and a start past the end or a negative count gives an empty text.
TEST_F(TextCommands, SubstringClampsItsRange) {
    ExpectValues({
        {R"(ExtractSubstring("engine"; 0; 3))", "eng"},
        {R"(ExtractSubstring("engine"; 5; 99))", "ne"},
        {R"(ExtractSubstring("engine"; 7))", ""},
        {R"(ExtractSubstring("engine"; 2))", "ngine"},
        {R"(ExtractSubstring("engine"; 2; -1))", ""},
    });
}

TEST_F(TextCommands, SearchIgnoresCaseAndAccents) {
    // Positions count characters, not bytes: in "crème" the "me" is at 4 although è takes two
    // bytes in UTF-8. For "AAB" in "xaaab" the match beginning at 2 fails on its third letter, and
    // the search must resume at 3, not after the letters already compared. An empty search text is
    // never found, and a replacement count of 0 replaces nothing.
    ExpectValues({
        {R"(FindTextPosition("CRÈME"; "la crème"))", "4"},
        {R"(FindTextPosition("x"; "la crème"))", "0"},
        {R"(FindTextPosition(""; "abc"))", "0"},
        {R"(FindTextPosition("AAB"; "xaaab"))", "3"},
        {R"(FindTextPosition("ME"; "crème") + FindTextPosition("mes"; "crème"))", "4"},
        {R"(ReplaceText("a-b-c-d"; "-"; "+"; 2))", "a+b+c-d"},
        {R"(ReplaceText("Tea or TEA"; "tea"; "coffee"))", "coffee or coffee"},
        {R"(ReplaceText("abc"; "b"; "x"; 0))", "abc"},
        {R"(ReplaceText("ab"; "abc"; "x"))", "ab"},
    });
}

TEST_F(TextCommands, EditsWithinTheSource) {
    // Insertion clamps its position to either end, whereas overwriting at 0 changes nothing.
    // Overwriting never lengthens the source, so the C of "ABC" is lost. The sum 71 is 6 + 65 + 0,
    // an empty text having code 0, and a character code of 321 wraps by 256 to 65, the letter A.
    ExpectValues({
        {R"(InsertText("engine"; "--"; 3))", "en--gine"},
        {R"(InsertText("engine"; "--"; 99))", "engine--"},
        {R"(InsertText("engine"; "--"; -5))", "--engine"},
        {R"(DeleteText("engine"; 2; 3))", "ene"},
        {R"(DeleteText("engine"; 5; 99))", "engi"},
        {R"(DeleteText("engine"; 9; 1))", "engine"},
        {R"(OverwriteText("engine"; "ABC"; 5))", "engiAB"},
        {R"(OverwriteText("engine"; "ABC"; 0))", "engine"},
        {R"(MeasureText("engine") + GetCharacterCode("A") + GetCharacterCode(""))", "71"},
        {R"(MakeCharacter(65 + 256) + ConvertToUppercase("straße") + ConvertToLowercase("ÉTÉ"))",
         "ASTRASSEété"},
        {R"(ConvertToText(12) + ConvertToText(2.5) + ConvertToText(1234.5; "#,##0.00"))",
         "122.51,234.50"},
    });
}

// A text may not grow past its limit, so an insertion that would is refused and the source kept.
TEST_F(TextCommands, AnInsertionPastTheLimitKeepsTheSource) {
    // The result would have 32770 characters. No error is raised, so a caller notices the refusal
    // only by the unchanged length.
    EXPECT_EQ(
        RunMethod("$t := \"x\" * 32760\n$0 := MeasureText(InsertText($t; \"0123456789\"; 1))"),
        "32760");
}

TEST_F(ArrayCommands, DeclareInsertDeleteAndCount) {
    // In the first case {1, 2, 3} becomes {1, 0, 0, 2, 3} before the 9 is stored. Without a count,
    // one element is inserted or deleted, and a count past the end stops there. Declaring an array
    // again keeps the elements that fit, a new row of a two-dimensional array has as many columns
    // as the others, and a copy does not follow later changes to its source.
    ExpectArrays({
        {"DeclareLongintArray(a; 3)\na{1} := 1\na{2} := 2\na{3} := 3\n"
         "InsertArrayElements(a; 2; 2)\na{2} := 9",
         "{1, 9, 0, 2, 3}"},
        {"DeclareTextArray(a; 4)\na{1} := \"a\"\na{2} := \"b\"\na{3} := \"c\"\na{4} := \"d\"\n"
         "DeleteArrayElements(a; 2; 99)",
         "{a}"},
        {"DeclareTextArray(a; 2)\na{2} := \"b\"\nDeclareTextArray(a; 3)", "{, b, }"},
        {"DeclareBooleanArray(a; 3)\na{2} := True\nInsertArrayElements(a; 1)\n"
         "DeleteArrayElements(a; 4)",
         "{False, False, True}"},
        {"DeclareRealArray(a; 2; 3)\na{1}{3} := 5\nInsertArrayElements(a; 1)",
         "{{0, 0, 0}, {0, 0, 5}, {0, 0, 0}}"},
        {"DeclareStringArray(3; a; 1)\na{1} := \"abcdef\"", "{abc}"},
        {"DeclareLongintArray($b; 3)\n$b{3} := 4\nCopyArray($b; a)\n$b{3} := 5", "{0, 0, 4}"},
    });
}

TEST_F(ArrayCommands, SortAndFind) {
    // The first array is the key and the second is reordered along with it. In the search, "x" is
    // found at 1 and, starting from 2, as "X" at 3, which makes 1 * 10 + 3 = 13; -1 means not
    // found.
    ExpectRuns({
        {"DeclareLongintArray($a; 3)\nDeclareTextArray($b; 3)\n$a{1} := 3\n$a{2} := 1\n"
         "$a{3} := 2\n$b{1} := \"c\"\n$b{2} := \"a\"\n$b{3} := \"b\"\nSortArrays($a; $b)\n"
         "$0 := ConvertToText($a{1}) + $b{1} + $b{3}",
         "1ac"},
        {"DeclareTextArray($a; 3)\n$a{1} := \"x\"\n$a{3} := \"X\"\n"
         "$0 := FindInArray($a; \"x\") * 10 + FindInArray($a; \"x\"; 2)",
         "13"},
        {"DeclareTextArray($a; 1)\n$0 := FindInArray($a; \"q\")", "-1"},
    });
}

TEST_F(ArrayCommands, SortDescendingAfterTheMarker) {
    ExpectArrays(
        {{"DeclareTextArray(a; 3)\na{1} := \"b\"\na{2} := \"c\"\na{3} := \"a\"\n"
          "SortArrays(a; <)",
          "{c, b, a}"}});
}

TEST_F(ArrayCommands, RefuseWhatIsNoArrayOrOutOfRange) {
    // A negative size is ignored and leaves the variable as it was, here the number 1. Unlike a
    // count, the position of a deletion is not clamped, and a text is not converted to search an
    // array of numbers.
    ExpectRuns({
        {"$a := 1\n$0 := CountArrayElements($a)", Error(ArrayExpected)},
        {"$d := 1\nDeclareDateArray($d; -1)\n$0 := $d", "1"},
        {"$a := 1\nSortArrays($a)", Error(ArrayExpected)},
        {"DeclareLongintArray($a; 2)\nDeleteArrayElements($a; 3)", Error(IndexOutOfRange)},
        {"DeclareLongintArray($a; 2)\nDeleteArrayElements($a; 0)", Error(IndexOutOfRange)},
        {"DeclareLongintArray($a; 2)\n$0 := FindInArray($a; \"1\")", Error(WrongValueType)},
    });
    ExpectArrays({{"DeclareLongintArray(a; 2)\na{2} := 6\nDeleteArrayElements(a; 3)",
                   Error(IndexOutOfRange)}});
    // The deletion succeeds and only the search fails, so the expected value is the error and not
    // the remaining {6}.
    ExpectArrays(
        {{"DeclareLongintArray(a; 2)\na{2} := 6\nDeleteArrayElements(a; 1)\n"
          "FindInArray(a; \"6\")",
          Error(WrongValueType)}});
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// The amount in euros between two other currencies is not rounded: 1000 marks are 511.2918...
// euros and give 989999 lire, where 511.29 would give about 989995. The result is rounded to the
// target's own places, but a conversion into the same currency leaves 12.345 whole. An unknown
// code on either side gives 0.
TEST_F(NumberCommands, CurrenciesConvertThroughTheEuro) {
    ExpectValues({
        {"ConvertCurrency(100; \"FRF\"; \"EUR\")", "15.24"},
        {"ConvertCurrency(1; \"EURO\"; \"DEM\")", "1.96"},
        {"ConvertCurrency(1000; \"DEM\"; \"ITL\")", "989999"},
        {"ConvertCurrency(12.345; \"ITL\"; \"ITL\")", "12.345"},
        {"ConvertCurrency(5; \"XXX\"; \"EUR\")", "0"},
        {"ConvertCurrency(5; \"EUR\"; \"XXX\")", "0"},
    });
}

// An unsupported conversion gives an empty text rather than an error, the same answer as for an
// empty source.
TEST_F(TextCommands, CharacterSetsAreConvertedByTheLayer) {
    ExpectValues({
        {"ConvertCharacterSet(\"Kaffee\"; 32768; 0)", "KAFFEE"},
        {"ConvertCharacterSet(\"\"; 32768; 0)", ""},
        {"ConvertCharacterSet(\"Kaffee\"; 7; 0)", ""},
    });
}

}  // namespace
}  // namespace kz
