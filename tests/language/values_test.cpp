/*
 * Checks the parts that the language is built on: text comparison and sort keys, text cells,
 * dates, arrays and tables of variables. Expected arrays are written as the text that Show gives,
 * such as {a, b}. Literals with accents are turned from UTF-8 into Mac Roman first, since the code
 * under test compares single-byte characters. Elements and variables are counted from 1. The last
 * tests use a fixture because they look up the variables of a process and the shared ones, while
 * the earlier ones work on values they make themselves.
 */
#include <gtest/gtest.h>

#include "language/code/vocabulary.h"
#include "language/text/collation.h"
#include "language/values/arrays.h"
#include "language/values/date_arithmetic.h"
#include "language/variables/variable.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using test::Show;

// Takes functions instead of values, so a test can name the same maker several times, as in {yes,
// yes, no, no}, and each element gets a fresh value.
OwnedValue ArrayOf(ValueType type, const std::vector<OwnedValue (*)()>& makers, int length = 0) {
    OwnedValue array;
    EXPECT_EQ(CreateArrayValue(*array, type, static_cast<int32_t>(makers.size()),
                               ErrorReport::Quiet, length),
              kNoError);
    int32_t index = 0;
    for (const auto make : makers) {
        EXPECT_EQ(SetArrayElement(AsArray(*array), ++index, *make()), ElementResult::Done);
    }
    return array;
}

// For fixed strings the length is the width, and longer texts are cut to it: "abcdefgh" with 5 is
// stored as "abcde".
OwnedValue Texts(ValueType type, const std::vector<const char*>& texts, int length = 0) {
    OwnedValue array;
    EXPECT_EQ(CreateArrayValue(*array, type, static_cast<int32_t>(texts.size()), ErrorReport::Quiet,
                               length),
              kNoError);
    int32_t index = 0;
    for (const char* text : texts) {
        EXPECT_EQ(
            SetArrayElement(AsArray(*array), ++index, *OwnedValue::OfText(Utf8ToMacRoman(text))),
            ElementResult::Done);
    }
    return array;
}

TEST(Collation, SortKeysOrderAsTheComparisonDoes) {
    const char* ascending[] = {"",    " ",  "_", "1", "10", "2",  "a",
                               "À b", "ab", "Æ", "b", "Éa", "eb", "Z"};
    // Compares neighbours, and each pair must be strictly ascending by both methods. Accents and
    // case do not count here, so "À b" comes before "ab" because a space sorts before b. Digits go
    // one by one, which puts "10" before "2", and "Æ" falls between "ab" and "b".
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const std::string first = Utf8ToMacRoman(ascending[i]);
        const std::string second = Utf8ToMacRoman(ascending[i + 1]);
        EXPECT_EQ(CompareTextCollated(first, second, CompareMode::SortOrder), TextOrder::Less) << i;
        EXPECT_LT(MakeSortKey(first), MakeSortKey(second)) << i;
    }
    EXPECT_EQ(MakeSortKey(Utf8ToMacRoman("Çédille")), MakeSortKey("CEDILLE"));
}

TEST(Collation, WildcardsCountOnlyInThePattern) {
    // An @ stands for any run of characters, also an empty one. For "abab" and "@ab" the first
    // "ab" found is not at the end, so the search has to go on. In "aba" the b cannot serve both
    // halves of "ab@ba". An @ in the text is a plain character, which makes "en@" less than
    // "engine".
    const struct {
        const char* text;
        const char* pattern;
        TextOrder expected;
    } cases[] = {
        {"engine", "EN@", TextOrder::Equal},  {"engine", "@gin@", TextOrder::Equal},
        {"abab", "@ab", TextOrder::Equal},    {"", "@@", TextOrder::Equal},
        {"aba", "ab@ba", TextOrder::Greater}, {"e", "en@", TextOrder::Less},
        {"en@", "engine", TextOrder::Less},   {"f", "en@", TextOrder::Greater},
    };
    for (const auto& [text, pattern, expected] : cases) {
        EXPECT_EQ(CompareTextForEquality(text, pattern), expected) << text << " " << pattern;
    }
    // Sorting knows no wildcards, or texts with an @ would have no fixed place in the order.
    EXPECT_NE(CompareTextCollated("engine", "en@", CompareMode::SortOrder), TextOrder::Equal);
}

TEST(Values, ATextThatReplacesATextKeepsItsHandleUnlessItIsMadeOfIt) {
    OwnedValue text = OwnedValue::OfText("engine");
    const Handle handle = text->text.characters;
    for (const std::string_view replacement : {"run", "a text longer than the first", ""}) {
        ASSERT_TRUE(SetValueCellText(*text, replacement));
        EXPECT_EQ(GetValueCellText(*text), replacement);
        // Variables can thus change their text without a new handle, whether the replacement is
        // longer, shorter or empty.
        EXPECT_EQ(text->text.characters.Get(), handle);
    }
    ASSERT_TRUE(SetValueCellText(*text, "a text longer than the first"));
    // The replacement is a view into the very characters that are being replaced. Resizing or
    // overwriting them first would spoil the source, so this case may not work in place.
    ASSERT_TRUE(SetValueCellText(*text, GetValueCellText(*text).substr(2, 4)));
    EXPECT_EQ(GetValueCellText(*text), "text");
}

TEST(Dates, DayNumbersCountFrom1904) {
    // 1 January 1904 is day 0: 66 years of 365 days make 24090, and the 17 leap days from 1904 to
    // 1968 bring it to 24107.
    EXPECT_EQ(DateToDayNumber({1, 1, 1970}), 24107);
    // Month 14 of 1999 is February 2000. That month has 29 days, so its day 30 runs over to 1
    // March.
    EXPECT_EQ(DayNumberToDate(DateToDayNumber({30, 14, 1999})), (Date{1, 3, 2000}));
    EXPECT_TRUE(IsValidDate({29, 2, 2000}));
    EXPECT_FALSE(IsValidDate({29, 2, 1900}));
    // 257 would turn into 1 if the day were cut to a byte before the check.
    EXPECT_FALSE(IsValidDate({257, 1, 2000}));
}

TEST(Arrays, ElementsThatComeBackAfterShrinkingAreEmpty) {
    const auto yes = [] { return OwnedValue::OfBoolean(true); };
    OwnedValue flags = ArrayOf(ValueType::Boolean, {yes, yes, yes});
    OwnedValue strings = Texts(ValueType::FixedString, {"abcdefgh", "b", "c"}, 5);
    for (OwnedValue* array : {&flags, &strings}) {
        // Elements 2 and 3 are dropped here and come back with the next line. They must not show
        // the old contents that may still lie in memory.
        ASSERT_EQ(ResizeArray(AsArray(**array), 1), kNoError);
        ASSERT_EQ(ResizeArray(AsArray(**array), 3), kNoError);
    }
    EXPECT_EQ(Show(*flags), "{True, False, False}");
    EXPECT_EQ(Show(*strings), "{abcde, , }");
    // The bytes needed for so many strings exceed 32 bits. The size must end in an error and not
    // wrap round to a small one that could be allocated.
    EXPECT_EQ(ResizeArray(AsArray(*strings), INT32_MAX), kMemoryFull);
}

TEST(Arrays, ACopyThatRunsOutOfMemoryLeavesNothingBehind) {
    OwnedValue rows;
    EXPECT_EQ(CreateArrayValue(*rows, ValueType::ArrayOfArrays, 2), kNoError);
    for (int row : {1, 2}) {
        // Release makes the outer array the one owner of the row that the next line stores in it.
        const ValueCell texts = Texts(ValueType::Text, {"a", "b"}).Release();
        *FindArrayRow(AsArray(*rows), row) = AsArray(texts);
    }
    const size_t handles = LiveHandleCount();
    // A copy takes seven allocations: one for the outer array, one for each of the 2 rows and one
    // for each of the 4 texts. Each is made to fail once, and whatever the copy had built up to
    // then has to be freed.
    for (int nth = 1; nth <= 7; ++nth) {
        FailNthAllocation(nth);
        EXPECT_TRUE(OwnedValue::CopyOf(*rows)->IsUndefined()) << nth;
        EXPECT_EQ(LiveHandleCount(), handles) << nth;
    }
    // The last failure has been used up by now, so this copy succeeds, and the source is shown to
    // be unharmed.
    EXPECT_EQ(Show(*OwnedValue::CopyOf(*rows)), "{{a, b}, {a, b}}");
}

TEST(Arrays, SortingIsStableAndMovesTheOthersInStep) {
    const auto yes = [] { return OwnedValue::OfBoolean(true); };
    const auto no = [] { return OwnedValue::OfBoolean(false); };
    OwnedValue keys = Texts(ValueType::Text, {"pear", "Éclair", "apple", "PEAR"});
    OwnedValue flags = ArrayOf(ValueType::Boolean, {yes, yes, no, no});
    OwnedValue tooShort = Texts(ValueType::FixedString, {"x", "y"}, 3);
    // The first array gives the order and the others follow it. The keys appear a second time at
    // the end and must not be rearranged twice, and the array with two elements cannot follow four
    // keys, so it stays as it is.
    ArrayValue* const arrays[] = {&AsArray(*keys), &AsArray(*flags), &AsArray(*tooShort),
                                  &AsArray(*keys)};

    SortArrayValues(arrays, ArrayOrder::Descending);
    // "pear" and "PEAR" compare as equal and keep their order even though the sort is descending.
    // The flags move with them: "PEAR" brings its False to place 2.
    EXPECT_EQ(Show(*keys), "{pear, PEAR, Éclair, apple}");
    EXPECT_EQ(Show(*flags), "{True, False, True, False}");
    EXPECT_EQ(Show(*tooShort), "{x, y}");
    // The search starts at the given element and includes it, so from 2 it finds "PEAR" and from 3
    // nothing is left that matches.
    EXPECT_EQ(FindArrayElement(AsArray(*keys), *OwnedValue::OfText("p@"), 2), 2);
    EXPECT_EQ(FindArrayElement(AsArray(*keys), *OwnedValue::OfText("p@"), 3), -1);
}

TEST(VariableTables, KeepNameOrderAndTellWhenAVariableGoes) {
    VariableTable table;
    // Names ignore case, so "APPLE" replaces the value of "Apple" and the table ends with three
    // variables.
    for (const char* name : {"pear", "Apple", "fig", "APPLE"})
        table.Set(name, OwnedValue::OfText(name));
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(Show(table.At(1).value), "APPLE");
    // A name that is missing gives the negative of the place where it would go: "grape" belongs
    // third, between "fig" and "pear".
    EXPECT_EQ(table.FindVariableIndex("grape"), -3);

    const uint64_t stamp = table.Stamp();
    // Removes two variables from place 1 on, which moves "pear" from 3 to 1. An index remembered
    // from before would now be wrong, and the changed stamp is how its holder can tell.
    table.Remove(1, 2);
    EXPECT_NE(table.Stamp(), stamp);
    EXPECT_EQ(table.FindVariableIndex("Pear"), 1);
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

using VariableLookUp = test::LanguageTest;

TEST_F(VariableLookUp, TellsWhetherTheVariableFoundLastIsDisabled) {
    SetProcessVariableValue("shown", OwnedValue::OfLongint(1));
    // The same name exists in both scopes with different values, and just the one of the process
    // gets disabled.
    SetVariableValue("shown", OwnedValue::OfLongint(2));
    ProcessVariables().Find("shown")->flags |= VariableSlot::kDisabled;
    EXPECT_EQ(Show(GetProcessVariableValue("Shown")), "1");
    EXPECT_TRUE(IsCurrentVariableDisabled(VariableScope::Process));
    EXPECT_EQ(Show(GetVariableValue("shown")), "2");
    EXPECT_FALSE(IsCurrentVariableDisabled(VariableScope::Interprocess));
    // The look-up of the shared variable came in between, so each scope must remember its own last
    // find.
    EXPECT_TRUE(IsCurrentVariableDisabled(VariableScope::Process));
    // Gone since it was found.
    ProcessVariables().Remove(1, 1);
    EXPECT_FALSE(IsCurrentVariableDisabled(VariableScope::Process));
    // A look-up that finds nothing has to replace the remembered variable too.
    GetProcessVariableValue("missing");
    EXPECT_FALSE(IsCurrentVariableDisabled(VariableScope::Process));

    SetProcessVariableValue("kept", OwnedValue::OfText("a"));
    // Replaces a text by a number in the same slot, so the type changes together with the value.
    SetVariableAtIndex(ProcessVariables(), ProcessVariables().FindVariableIndex("kept"),
                       OwnedValue::OfReal(4));
    EXPECT_EQ(Show(GetProcessVariableValue("kept")), "4");
}

TEST_F(VariableLookUp, TheLozengeStandsForTheInterprocessPrefix) {
    const std::string prefix(GetSyntaxText(SyntaxText::InterprocessPrefix));
    // An empty prefix would make several of the cases below pass without telling anything.
    ASSERT_FALSE(prefix.empty());
    // Together with the lozenge this makes 255 characters, the most that the string can hold. If
    // the prefix is longer than the one character it replaces, the end of the name is cut off.
    const std::string longest(254, 'n');
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"\xD7total", prefix + "total"},
        {"\xD7", "\xD7"},  // the lozenge alone is a name of its own
        {prefix + "total", prefix + "total"},
        {"to\xD7tal", "to\xD7tal"},
        {"", ""},
        {"\xD7" + longest, (prefix + longest).substr(0, 255)},
    };
    for (const auto& [name, expected] : cases) {
        PString255 expanded(name);
        ExpandInterprocessPrefix(expanded);
        EXPECT_EQ(expanded.View(), expected) << name;
    }

    // Parsing takes the lozenge off and reports it as the scope. A lozenge with nothing after it
    // stays a name and belongs to the process.
    const VariableRef shared = ParseVariableName("\xD7total");
    EXPECT_EQ(shared.scope, VariableScope::Interprocess);
    EXPECT_EQ(shared.name, "total");
    const std::string full = "\xD7" + std::string(30, 'v');  // fills a name with its lozenge
    // The 31 characters leave no room for a longer prefix. All 30 letters must still arrive, so
    // the name may not be expanded within its own string first.
    EXPECT_EQ(ParseVariableName(PString31(full)).name, std::string(30, 'v'));
    const VariableRef lozenge = ParseVariableName("\xD7");
    EXPECT_EQ(lozenge.scope, VariableScope::Process);
    EXPECT_EQ(lozenge.name, "\xD7");
}

}  // namespace
}  // namespace kz
