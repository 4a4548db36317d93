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

}  // namespace kz
