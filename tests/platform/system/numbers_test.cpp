/*
 * Checks arithmetic, dates and number formatting mostly against tables of inputs and expected
 * values, then packed bytes and replaceable routines. The clock test runs on a fake clock, so its
 * ticks and seconds can be compared exactly. The rounding direction stays in force after it is
 * set, so the order of the rounding checks matters.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/toolbox/bytes.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/numerics.h"
#include "platform/toolbox/traps.h"
#include "support/fake_clock.h"

namespace kz {
namespace {

using namespace std::chrono_literals;

TEST(Dates, CountSecondsFrom1904InBothDirections) {
    const std::pair<CalendarTime, DateSeconds> cases[] = {
        {{1904, 1, 1, 0, 0, 0, 6}, 0},
        {{1903, 12, 31, 23, 59, 59, 5}, -1},
        {{1970, 1, 1, 0, 0, 0, 5}, 2'082'844'800},
        {{2040, 2, 6, 6, 28, 16, 2}, DateSeconds{1} << 32},
    };
    for (const auto& [time, seconds] : cases) {
        EXPECT_EQ(TbDate2Secs(time), seconds);
        EXPECT_EQ(TbSecs2Date(seconds), time);
    }
    // Fields beyond their range carry over. Month 15 of 1999 is March 2000, whose day 0 is 29
    // February; month 0 of 2000 is December 1999, whose day 32 is 1 January.
    EXPECT_EQ(TbDate2Secs({1999, 15, 0}), TbDate2Secs({2000, 2, 29}));
    EXPECT_EQ(TbDate2Secs({2000, 0, 32}), TbDate2Secs({2000, 1, 1}));
}

TEST(Dates, FollowTheClockAndItsZone) {
    test::FakeClock clock;
    clock.SetZoneOffset(-2h);
    // The fake clock stands at 01:46:40 UTC on 9 September 2001, so two hours to the west it is
    // still the evening before.
    EXPECT_EQ(TbSecs2Date(TbReadDateTime()), (CalendarTime{2001, 9, 8, 23, 46, 40, 7}));
    EXPECT_EQ(HostTimeFromDateSeconds(TbReadDateTime()), 1'000'000'000);

    const uint32_t start = TbTickCount();
    TbDelay(10);
    EXPECT_EQ(TicksSince(start), 10);
    clock.Advance(1s);
    // TbDelay itself moved the fake clock by 10 ticks, and a second adds 60.
    EXPECT_EQ(TicksSince(start), 70);
}

TEST(Numerics, RoundInTheChosenDirection) {
    using enum RoundingDirection;
    const std::tuple<RoundingDirection, double, double> cases[] = {
        {Upward, 3, -2}, {Downward, 2, -3}, {TowardZero, 2, -2}, {ToNearest, 2, -2}};
    // The table ends with ToNearest, which leaves that direction set for the conversions below.
    for (const auto& [direction, positive, negative] : cases) {
        TbSetRound(direction);
        EXPECT_EQ(TbRint(2.5), positive);
        EXPECT_EQ(TbRint(-2.5), negative);
    }
    EXPECT_EQ(TbDoubleToComp(3.5), 4);
    // 1e19 is above the largest signed 64-bit integer, about 9.2e18, so the result is the value
    // that reads back as not a number.
    EXPECT_TRUE(std::isnan(TbCompToDouble(TbDoubleToComp(1e19))));
    EXPECT_EQ(TbClassDouble(-std::numeric_limits<double>::infinity()), -2);
    EXPECT_EQ(TbClassDouble(std::numeric_limits<double>::denorm_min()), 5);
}

TEST(Numerics, FormatReals) {
    constexpr auto kFloating = DecimalFormat::Style::Floating;
    constexpr auto kFixed = DecimalFormat::Style::Fixed;
    // The digits count significant figures in the floating style, so 150 with 3 gives 1.50e+2, and
    // decimals in the fixed style. A blank takes the place of a missing minus sign.
    const std::tuple<DecimalFormat, double, const char*> cases[] = {
        {{kFloating, 3}, 150, " 1.50e+2"},    {{kFloating, 1}, -0.02, "-2e-2"},
        {{kFloating, 2}, 1e100, " 1.0e+100"}, {{kFloating, 2}, 0, " 0.0e+0"},
        {{kFixed, 2}, -1.239, "-1.24"},       {{kFixed, 0}, 1e100, "?"},
        {{kFixed, 2}, HUGE_VAL, "INF"},
    };
    for (const auto& [format, value, text] : cases)
        EXPECT_EQ(TbNum2Str(format, value).View(), text);
}

TEST(Numerics, FixedPointRoundsAndSaturates) {
    // With 16 fraction bits, 1.5 times -2.5 is -3.75, or -0x3C000. Results out of range stop at
    // the nearest limit. For two thirds TbFixDiv rounds to 0xAAAB in size, while TbFixRatio cuts
    // off at 0xAAAA.
    const std::pair<int32_t, int32_t> cases[] = {
        {TbFixMul(0x18000, -0x28000), -0x3C000},
        {TbFixMul(INT32_MIN, INT32_MIN), INT32_MAX},
        {TbFixDiv(2 * kFixedOne, -3 * kFixedOne), -0xAAAB},
        {TbFixRatio(2, 3), 0xAAAA},
        {TbFixDiv(-1, 0), INT32_MIN},
        {TbFix2Long(-0x18000), -2},
        {TbLong2Fix(40000), INT32_MAX},
        {TbX2Fix(-1e30), INT32_MIN},
        {TbFracMul(TbFracCos(0), 1234), 1234},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(PackedBits, RoundTripAndRefuseDamage) {
    ByteVector bytes = {1, 2, 2};
    bytes.resize(133, 9);
    const ByteVector packed = TbPackBits(bytes);
    // The 2 announces three literal bytes, 129 repeats the next byte 257 - 129 = 128 times, and 1
    // announces the last two nines: 3 + 128 + 2 = 133.
    EXPECT_EQ(packed, (ByteVector{2, 1, 2, 2, 129, 9, 1, 9, 9}));

    ByteVector unpacked(bytes.size());
    EXPECT_EQ(TbUnpackBits(packed, unpacked), packed.size());
    EXPECT_EQ(unpacked, bytes);
    EXPECT_EQ(TbUnpackBits(ByteSpan(packed).first(8), unpacked), std::nullopt);
    EXPECT_EQ(TbUnpackBits(packed, MutableByteSpan(unpacked).first(100)), std::nullopt);
}

TEST(Traps, AReplacementCanCallTheRoutineItReplaced) {
    static Trap<int(int)> doubling([](int value) { return 2 * value; });
    {
        // The replacement goes through BuiltIn, since calling doubling itself would lead back into
        // the replacement. The patch lasts as long as this object.
        const ScopedTrapPatch patch(doubling,
                                    [](int value) { return doubling.BuiltIn()(value) + 1; });
        EXPECT_EQ(doubling(5), 11);
    }
    EXPECT_EQ(doubling(5), 10);
}

}  // namespace
}  // namespace kz
