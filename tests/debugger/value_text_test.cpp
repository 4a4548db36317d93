/*
 * Turns values into text and typed text back into values, for whole values and for single elements
 * or bytes, and then runs the scans that judge a tokenized line of code. The value tests write
 * with TextToValue and read the result with ValueToText, so a refused write shows as an unchanged
 * value.
 */
#include <gtest/gtest.h>

#include "debugger/method_scans.h"
#include "debugger/value_text.h"
#include "language/code/command_syntax.h"
#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "platform/toolbox/memory.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

using DebuggerTexts = test::SampleCommandsTest;

TEST_F(DebuggerTexts, ValuesAsTheDebuggerShowsThem) {
    // A time counts seconds: 3661 is 3600 + 60 + 1. 12000 bytes are 11.7 KB, cut down to 11, while
    // 1500 bytes are past 1024 and still shown in bytes.
    const struct {
        OwnedValue value;
        uint16_t flags;
        const char* expected;
    } cases[] = {
        {OwnedValue::OfReal(2.5), 0, "2.5"},
        {OwnedValue::OfText("word"), kQuoteTexts, "\"word\""},
        {OwnedValue::OfFixedString("ab", 12), kWithTypeName, "Alpha(12): ab"},
        {OwnedValue::OfDate({31, 12, 2024}), 0, "12/31/24"},
        {OwnedValue::OfTime(3661), 0, "01:01:01"},
        {OwnedValue::OfLongint(255), kHexadecimal, "0x00FF"},
        {OwnedValue::OfBoolean(false), 0, "False"},
        {OwnedValue(), 0, "Undefined"},
        {OwnedValue::OfBlob(toolbox::NewHandleClear(12000)), 0, "11 KB"},
        {OwnedValue::OfBlob(toolbox::NewHandleClear(1500)), 0, "1,500 bytes"},
        {OwnedValue::OfPointer(PointerRecord::To(VariableRef{.name = "total", .element = 2})), 0,
         "total{2}"},
    };
    for (const auto& [value, flags, expected] : cases) {
        EXPECT_EQ(ValueToText(*value, kWholeValue, 100, flags), expected) << expected;
    }
    // The limit counts one place more than the text that fits: 4 leaves three characters.
    EXPECT_EQ(ValueToText(*OwnedValue::OfText("abcdef"), kWholeValue, 4, 0), "abc");
}

TEST_F(DebuggerTexts, ArraysByTheirParts) {
    OwnedValue array;
    ASSERT_EQ(CreateArrayValue(*array, ValueType::Text, 3), kNoError);
    AsArray(*array).data.current = 2;
    TextToValue("second", *array, 2);
    // This sets the number of the current element, not the text of element 2, which still reads
    // "second" below. The summary shows the 7 as it stands, although the array has three elements.
    TextToValue("7", *array, kCurrentElementNumber);
    EXPECT_EQ(ValueToText(*array, 2, 100, kQuoteTexts), "\"second\"");
    EXPECT_EQ(ValueToText(*array, kCurrentElementNumber, 100, 0), "7");
    EXPECT_EQ(ValueToText(*array, kWholeValue, 100, kWithCurrentElement), "3 elements {7}");
    EXPECT_EQ(ValueToText(*array, 4, 100, 0), "");
    TextToValue("ignored", *array, 9);

    OwnedValue blob = OwnedValue::OfBlob(toolbox::NewHandleClear(4));
    TextToValue("0x7F", *blob, 1);
    // 300 does not fit a byte and is refused, not wrapped: the byte stays 0, where wrapping would
    // give 300 - 256 = 44.
    TextToValue("300", *blob, 2);
    EXPECT_EQ(ValueToText(*blob, 1, 100, 0), "127");
    EXPECT_EQ(ValueToText(*blob, 2, 100, 0), "0");

    OwnedValue number = OwnedValue::OfLongint(0);
    TextToValue("0x10", *number, kWholeValue);
    EXPECT_EQ(ValueToText(*number, kWholeValue, 100, 0), "16");
    EXPECT_EQ(ParseNumberText("-12"), -12);
}

TEST_F(DebuggerTexts, ScansOfCode) {
    // Each source is a single line, so the front of the token lines is all of it. It is returned
    // as a copy, because the list is gone after the call.
    const auto line = [&](const char* source) { return Tokenize(source).front(); };
    EXPECT_TRUE(IsSafeExpression(line("1 + 2 * x")));
    EXPECT_FALSE(IsSafeExpression(line("x := 1")));
    EXPECT_FALSE(IsSafeExpression(line("Abort")));

    // A well-formed line gives 0. The last source has as many opening as closing parentheses and
    // still gives the same 3 as "1 + 2)", so their order matters too.
    const struct {
        const char* source;
        int16_t expected;
    } structures[] = {
        {"(1 + 2) * 3", 0}, {"1 + 2)", 3},    {"(1 + 2", 4}, {"x := 1", 9},
        {"$a{1", 2},        {"1 // note", 7}, {"$t[[1", 6},  {")1 + (2", 3},
    };
    for (const auto& [source, expected] : structures) {
        EXPECT_EQ(CheckMethodStructure(line(source), AssignmentUse::Refused), expected) << source;
    }
    EXPECT_EQ(CheckMethodStructure(line("x := 1"), AssignmentUse::Allowed), 0);

    // Starts as false, so that a true afterwards can only come from the scan.
    bool first = false;
    EXPECT_TRUE(MethodUsesCommand(line("Abort"), FindCommandByName("Abort"), &first));
    EXPECT_TRUE(first);
}

}  // namespace
}  // namespace kz
