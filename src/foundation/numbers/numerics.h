// The numeric services behind the language's operators and functions.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/pstring.h"
#include "platform/toolbox/numerics.h"

namespace kz {

// Whoever changes the direction sets it back to ToNearest before yielding.
void SetRoundingDirection(RoundingDirection direction);

// Rounds in the current direction and keeps the low 32 bits. What does not fit 64 bits gives 0.
int32_t RoundDoubleToLong(double value);

double CompToDouble(int64_t value);
int64_t DoubleToComp(double value);

double NaturalLog(double x);
double Exponential(double x);
double Cosine(double x);
double Sine(double x);
double Tangent(double x);
double ArcTangent(double x);
double RaiseToPower(double x, double y);

// 0 signalling NaN, 1 quiet NaN, 2 infinite, 3 zero, 4 normal, 5 denormal; negated for a negative
// number.
int16_t ClassifyReal(double value);
bool IsRealNanOrInfinite(double value);

PString255 FormatReal(const DecimalFormat& format, double value);

// A 16.16 fixed-point number, whose whole part is signed.
inline double FixedToReal(Fixed value) {
    return toolbox::FixedToDouble(value);
}

// A NaN or infinite operand gives the other operand.
double RealMax(double a, double b);
double RealMin(double a, double b);

constexpr int16_t MaxShort(int16_t a, int16_t b) {
    return std::max(a, b);
}
constexpr int16_t MinShort(int16_t a, int16_t b) {
    return std::min(a, b);
}
constexpr int32_t MaxLong(int32_t a, int32_t b) {
    return std::max(a, b);
}
constexpr int32_t MinLong(int32_t a, int32_t b) {
    return std::min(a, b);
}

// The largest value of its type marks a missing result.
constexpr bool IsMaxShort(int16_t value) {
    return value == INT16_MAX;
}
constexpr bool IsMaxLong(int32_t value) {
    return value == INT32_MAX;
}

// A counter as records store it: the high word first.
struct Counter64 {
    int32_t high = 0;
    uint32_t low = 0;
};

constexpr bool Counter64Equal(Counter64 a, Counter64 b) {
    return a.high == b.high && a.low == b.low;
}
constexpr bool Counter64Greater(Counter64 a, Counter64 b) {
    return a.high != b.high ? a.high > b.high : a.low > b.low;
}
constexpr void Counter64Increment(Counter64& counter) {
    if (++counter.low == 0) counter.high = static_cast<int32_t>(counter.high + 1u);
}

}  // namespace kz
