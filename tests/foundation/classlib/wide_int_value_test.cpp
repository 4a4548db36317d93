#include "foundation/classlib/values/wide_int_value.h"

#include <gtest/gtest.h>

#include "foundation/classlib/text/strings.h"

namespace kz {
namespace {

WideIntValueBox FromText(const char* text) {
    WideIntValueBox value;
    value.AssignFromString(WinText80(text));
    return value;
}

std::string TextOf(const WideIntValue& value) {
    WinText80 text;
    value.FormatTo(text);
    return text.ToBytes(TextEncoding::Windows);
}

TEST(WideIntValues, FormatAndParseEveryMagnitude) {
    const char* const texts[] = {
        "0",
        "-1",
        "18446744073709551616",                      // 2^64
        "170141183460469231731687303715884105727",   // the largest
        "-170141183460469231731687303715884105728",  // the smallest
        "-987654321987654321",
    };
    for (const char* text : texts) EXPECT_EQ(TextOf(FromText(text)), text);

    WideIntValueBox minusOne;
    minusOne.SetLong(-1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(minusOne.Storage()[i], 0xFF) << i;
    EXPECT_EQ(minusOne.GetLong(), -1);

    const WideIntValueBox power = FromText("18446744073709551616");
    EXPECT_EQ(power.Storage()[8], 1);
    EXPECT_EQ(power.GetLong(), 0);
    EXPECT_FALSE(power.GetBoolean());
    EXPECT_EQ(TextOf(FromText("1 234")), "1234");
    EXPECT_EQ(TextOf(FromText("12-3")), "-123");
    EXPECT_EQ(TextOf(FromText("none")), "0");

    WinText8 null;
    null.SetNull(true);
    WideIntValueBox fromNull;
    fromNull.AssignFromString(null);
    EXPECT_TRUE(fromNull.IsNull());
}

TEST(WideIntValues, DivideTowardZeroAndWrap) {
    const struct {
        const char *a, *b, *quotient;
    } cases[] = {{"-7", "2", "-3"}, {"7", "-2", "-3"},
                 {"-7", "-2", "3"}, {"7", "0", "-1"},
                 {"-7", "0", "1"},  {"100000000000000000000", "3", "33333333333333333333"}};
    for (const auto& [a, b, quotient] : cases) {
        EXPECT_EQ(TextOf(*FromText(a).Divide(FromText(b))), quotient) << a << " / " << b;
    }
    const WideIntValueBox largest = FromText("170141183460469231731687303715884105727");
    WideIntValueBox one;
    one.SetLong(1);
    EXPECT_EQ(TextOf(*largest.Add(one)), "-170141183460469231731687303715884105728");
    EXPECT_EQ(TextOf(*FromText("-123456789").Multiply(FromText("-1000000000000"))),
              "123456789000000000000");
    EXPECT_EQ(TextOf(*FromText("5").Subtract(FromText("9"))), "-4");
    EXPECT_EQ(TextOf(*FromText("3").ShiftLeft(70)), "3541774862152233910272");

    WideIntValueBox low = FromText("-1");  // every bit set
    WideIntValueBox high;
    high.ShiftPairLeft(low);
    EXPECT_EQ(TextOf(high), "1");
    EXPECT_EQ(TextOf(low), "-2");
}

TEST(WideIntValues, OrderAndConvertByKind) {
    const WideIntValueBox minusTwo = FromText("-2");
    const WideIntValueBox three = FromText("3");
    EXPECT_TRUE(three.IsGreater(minusTwo));
    EXPECT_TRUE(minusTwo.IsLess(three));
    EXPECT_TRUE(FromText("-5").IsLess(minusTwo));
    EXPECT_EQ(three.Compare(WinText8("3")), 0);
    EXPECT_EQ(minusTwo.Compare(WinText8("-1")), -1);
    EXPECT_EQ(three.Compare(minusTwo), 1);

    // Reals are truncated, their sign kept.
    WideIntValueBox real;
    real.SetReal(1.5);
    EXPECT_EQ(TextOf(real), "1");
    real.SetReal(-1e20);
    EXPECT_EQ(TextOf(real), "-100000000000000000000");
    EXPECT_EQ(real.GetReal(), -1e20);

    // Another kind takes the number, not the bytes.
    WinText31 text("unchanged");
    three.ConvertTo(text);
    EXPECT_EQ(text.ToBytes(TextEncoding::Windows), "3");
    EXPECT_EQ(text.GetKind(), ValueKind::String);

    const auto clone = minusTwo.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Compare(minusTwo), 0);
    uint8_t flat[16] = {};
    EXPECT_EQ(minusTwo.FlattenTo(flat), flat + 16);
    EXPECT_EQ(flat[0], 0xFE);
    EXPECT_EQ(minusTwo.GetFlatSize(), 16);
}

}  // namespace
}  // namespace kz
