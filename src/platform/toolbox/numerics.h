// Floating-point services and fixed-point arithmetic.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

// Governs TbRint and TbDoubleToComp alone; ordinary arithmetic always rounds to nearest.
enum class RoundingDirection : int16_t { ToNearest = 0, Upward = 1, Downward = 2, TowardZero = 3 };
void TbSetRound(RoundingDirection direction);
RoundingDirection TbGetRound();

// To nearest, ties go to the even number.
double TbRint(double value);
double TbXpwrY(double x, double y);

// A comp is a 64-bit integer whose lowest value stands for NaN, and for what is out of range.
int64_t TbDoubleToComp(double value);
double TbCompToDouble(int64_t value);

enum class NumberClass : int16_t {
    SignallingNan = 0,
    QuietNan = 1,
    Infinite = 2,
    Zero = 3,
    Normal = 4,
    Denormal = 5,
};
// The NumberClass, negated for a negative number.
int16_t TbClassDouble(double value);

struct DecimalFormat {
    enum class Style : uint8_t { Floating, Fixed };

    Style style = Style::Floating;
    int16_t digits = 0;  // significant when floating, after the point when fixed
};
// Floating: " 1.50e+2" or "-1.50e-2". Fixed: "150.00". Also "INF" and "NAN"; "?" when 80 characters
// are too few.
PString80 TbNum2Str(DecimalFormat format, double value);

// 16.16 and 2.30 bits. Results are rounded to nearest and stop at the ends of the range, as does a
// division by zero.
using Fixed = int32_t;
using Fract = int32_t;
constexpr Fixed kFixedOne = 1 << 16;
constexpr Fract kFractOne = 1 << 30;

Fixed TbLong2Fix(int32_t value);
int32_t TbFix2Long(Fixed value);
Fixed TbX2Fix(double value);
double TbFix2X(Fixed value);
Fixed TbFixMul(Fixed a, Fixed b);
Fixed TbFixDiv(Fixed dividend, Fixed divisor);
// Truncates.
Fixed TbFixRatio(int16_t numerator, int16_t denominator);
// The product has the format of `value`.
int32_t TbFracMul(Fract factor, int32_t value);
Fract TbFracSin(Fixed radians);
Fract TbFracCos(Fixed radians);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void SetRounding(RoundingDirection direction) {
    TbSetRound(direction);
}
inline double Power(double x, double y) {
    return TbXpwrY(x, y);
}
inline int64_t DoubleToComp(double value) {
    return TbDoubleToComp(value);
}
inline double CompToDouble(int64_t value) {
    return TbCompToDouble(value);
}
inline int16_t ClassifyDouble(double value) {
    return TbClassDouble(value);
}
inline PString80 DecimalToString(DecimalFormat format, double value) {
    return TbNum2Str(format, value);
}
inline Fixed IntegerToFixed(int32_t value) {
    return TbLong2Fix(value);
}
inline int32_t FixedToInteger(Fixed value) {
    return TbFix2Long(value);
}
inline Fixed DoubleToFixed(double value) {
    return TbX2Fix(value);
}
inline double FixedToDouble(Fixed value) {
    return TbFix2X(value);
}
inline Fixed MultiplyFixed(Fixed a, Fixed b) {
    return TbFixMul(a, b);
}
inline Fixed DivideFixed(Fixed dividend, Fixed divisor) {
    return TbFixDiv(dividend, divisor);
}
inline Fixed FixedRatio(int16_t numerator, int16_t denominator) {
    return TbFixRatio(numerator, denominator);
}
inline int32_t MultiplyByFraction(Fract factor, int32_t value) {
    return TbFracMul(factor, value);
}
inline Fract FractionSine(Fixed radians) {
    return TbFracSin(radians);
}
inline Fract FractionCosine(Fixed radians) {
    return TbFracCos(radians);
}

}  // namespace toolbox

}  // namespace kz
