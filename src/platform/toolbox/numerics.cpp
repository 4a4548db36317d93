#include "platform/toolbox/numerics.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace kz {
namespace {

constexpr int64_t kCompNan = std::numeric_limits<int64_t>::min();

RoundingDirection Direction = RoundingDirection::ToNearest;

NumberClass ClassOf(double value) {
    constexpr uint64_t kQuietBit = uint64_t{1} << 51;
    switch (std::fpclassify(value)) {
        case FP_NAN:
            return (std::bit_cast<uint64_t>(value) & kQuietBit) != 0 ? NumberClass::QuietNan
                                                                     : NumberClass::SignallingNan;
        case FP_INFINITE: return NumberClass::Infinite;
        case FP_ZERO: return NumberClass::Zero;
        case FP_SUBNORMAL: return NumberClass::Denormal;
        default: return NumberClass::Normal;
    }
}

// Returns false when the text cannot hold it.
bool AppendMagnitude(PString80& text, DecimalFormat format, double magnitude) {
    const bool floating = format.style == DecimalFormat::Style::Floating;
    const auto [end, error] =
        std::to_chars(text.end(), text.data() + text.capacity(), magnitude,
                      floating ? std::chars_format::scientific : std::chars_format::fixed,
                      std::max(floating ? format.digits - 1 : format.digits, 0));
    if (error != std::errc()) return false;
    text.SetLength(end - text.data());

    const bool exponentIsPadded = floating && end[-2] == '0' && end[-4] == 'e';
    if (exponentIsPadded) {
        end[-2] = end[-1];
        text.SetLength(text.size() - 1);
    }
    return true;
}

int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t Nearest(double value) {
    if (std::isnan(value)) return INT32_MAX;
    return static_cast<int32_t>(std::clamp<double>(std::round(value), INT32_MIN, INT32_MAX));
}

// Halves go away from zero.
int32_t RoundedQuotient(int64_t dividend, int64_t divisor) {
    if (divisor == 0) return dividend < 0 ? INT32_MIN : INT32_MAX;
    const int64_t half = std::abs(divisor) / 2;
    return Saturated((dividend < 0 ? dividend - half : dividend + half) / divisor);
}

}  // namespace

void TbSetRound(RoundingDirection direction) {
    Direction = direction;
}

RoundingDirection TbGetRound() {
    return Direction;
}

double TbRint(double value) {
    switch (Direction) {
        case RoundingDirection::Upward: return std::ceil(value);
        case RoundingDirection::Downward: return std::floor(value);
        case RoundingDirection::TowardZero: return std::trunc(value);
        default: return std::rint(value);
    }
}

double TbXpwrY(double x, double y) {
    return std::pow(x, y);
}

int64_t TbDoubleToComp(double value) {
    const double whole = TbRint(value);
    return std::fabs(whole) < 0x1p63 ? static_cast<int64_t>(whole) : kCompNan;
}

double TbCompToDouble(int64_t value) {
    return value == kCompNan ? std::numeric_limits<double>::quiet_NaN()
                             : static_cast<double>(value);
}

int16_t TbClassDouble(double value) {
    const auto numberClass = static_cast<int16_t>(ClassOf(value));
    return std::signbit(value) ? static_cast<int16_t>(-numberClass) : numberClass;
}

PString80 TbNum2Str(DecimalFormat format, double value) {
    PString80 text;
    if (value < 0) {
        text.Append('-');
    } else if (format.style == DecimalFormat::Style::Floating) {
        text.Append(' ');
    }
    if (!std::isfinite(value)) {
        text.Append(std::isnan(value) ? "NAN" : "INF");
        return text;
    }
    return AppendMagnitude(text, format, std::fabs(value)) ? text : "?";
}

Fixed TbLong2Fix(int32_t value) {
    return Saturated(int64_t{value} * kFixedOne);
}

int32_t TbFix2Long(Fixed value) {
    return RoundedQuotient(value, kFixedOne);
}

Fixed TbX2Fix(double value) {
    return Nearest(value * kFixedOne);
}

double TbFix2X(Fixed value) {
    return static_cast<double>(value) / kFixedOne;
}

Fixed TbFixMul(Fixed a, Fixed b) {
    return RoundedQuotient(int64_t{a} * b, kFixedOne);
}

Fixed TbFixDiv(Fixed dividend, Fixed divisor) {
    return RoundedQuotient(int64_t{dividend} * kFixedOne, divisor);
}

Fixed TbFixRatio(int16_t numerator, int16_t denominator) {
    if (denominator == 0) return RoundedQuotient(numerator, 0);
    return Saturated(int64_t{numerator} * kFixedOne / denominator);
}

int32_t TbFracMul(Fract factor, int32_t value) {
    return RoundedQuotient(int64_t{factor} * value, kFractOne);
}

Fract TbFracSin(Fixed radians) {
    return Nearest(std::sin(TbFix2X(radians)) * kFractOne);
}

Fract TbFracCos(Fixed radians) {
    return Nearest(std::cos(TbFix2X(radians)) * kFractOne);
}

}  // namespace kz
