#include "foundation/numbers/numerics.h"

#include <cmath>
#include <cstdint>

namespace kz {

void SetRoundingDirection(RoundingDirection direction) {
    toolbox::SetRounding(direction);
}

int32_t RoundDoubleToLong(double value) {
    // Counters, positions and lengths are mostly whole already, which every rounding keeps.
    if (value >= INT32_MIN && value <= INT32_MAX) {
        const auto whole = static_cast<int32_t>(value);
        if (whole == value) return whole;
    }
    return static_cast<int32_t>(toolbox::DoubleToComp(value));
}

double CompToDouble(int64_t value) {
    return toolbox::CompToDouble(value);
}
int64_t DoubleToComp(double value) {
    return toolbox::DoubleToComp(value);
}

double NaturalLog(double x) {
    return std::log(x);
}
double Exponential(double x) {
    return std::exp(x);
}
double Cosine(double x) {
    return std::cos(x);
}
double Sine(double x) {
    return std::sin(x);
}
double Tangent(double x) {
    return std::tan(x);
}
double ArcTangent(double x) {
    return std::atan(x);
}
double RaiseToPower(double x, double y) {
    return toolbox::Power(x, y);
}

int16_t ClassifyReal(double value) {
    return toolbox::ClassifyDouble(value);
}

bool IsRealNanOrInfinite(double value) {
    return !std::isfinite(value);
}

PString255 FormatReal(const DecimalFormat& format, double value) {
    return toolbox::DecimalToString(format, value);
}

double RealMax(double a, double b) {
    if (IsRealNanOrInfinite(a)) return b;
    return IsRealNanOrInfinite(b) || a > b ? a : b;
}

double RealMin(double a, double b) {
    if (IsRealNanOrInfinite(a)) return b;
    return IsRealNanOrInfinite(b) || a < b ? a : b;
}

}  // namespace kz
