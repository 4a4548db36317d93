// The numeric functions. A result goes into a longint when the result cell arrives as one, and
// into a real otherwise; where the decimal text of a number decides a whole part, the number is
// cut there rather than rounded, so that a real shown as 3 is taken as 3.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "commands/command_handlers.h"
#include "foundation/numbers/numerics.h"
#include "language/formats/format_settings.h"
#include "language/formats/number_formats.h"
#include "language/values/operators.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr double kLargestCutByText = 1e13;
constexpr double kLargestFractionByText = 1e18;
constexpr double kLargestComparisonPrecision = 0.001;
constexpr FourCharCode kEuroRateType = "euro"_code;

bool ArrivesAsLongint(const ValueCell& cell) {
    return cell.type == ValueType::Longint;
}

ValueType ResultType(Frame frame) {
    return frame.result != nullptr ? frame.result->type : ValueType::Undefined;
}

// The whole part, as its decimal text shows it.
double CutAtSeparator(double x) {
    const std::string text = RealToText(x);
    double whole = 0;
    (void)TextToReal(text.substr(0, text.find(CurrentFormatSettings.decimalSeparator)), whole);
    return whole;
}

double IntegerPart(double x) {
    return x > 0 && x < kLargestCutByText ? CutAtSeparator(x) : std::floor(x);
}

double FractionPart(double x) {
    if (x > 0 && x < kLargestFractionByText) {
        const std::string text = RealToText(x);
        const size_t separator = text.find(CurrentFormatSettings.decimalSeparator);
        if (separator == std::string::npos) return 0;
        double fraction = 0;
        (void)TextToReal("0" + text.substr(separator), fraction);
        return fraction;
    }
    return std::fabs(x) - std::floor(std::fabs(x));
}

// True when the number, moved `scale` places up, has no fraction left to cut: beyond 2^52 a real
// holds whole numbers only, and more places than a real can hold overflow the scale.
bool HasNoFractionAt(double value, double scale) {
    const double scaled = std::fabs(value * scale);
    return !std::isfinite(scaled) || scaled >= 0x1p52;
}

// Fractions from 0.4999999 on go up, so that a half lost to binary fractions still rounds away.
double RoundHalfAway(double value) {
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    const double rounded =
        std::floor(magnitude - whole >= 0.4999999 ? magnitude + 0.51 : magnitude + 0.5);
    return value < 0 ? -rounded : rounded;
}

// Downward, after a little is added, so that 1.999999999 gives 2 as it is shown.
double TruncateDown(double value) {
    return std::floor(value + 9e-9);
}

// The number moved `places` decimal places up (down, to tens and hundreds, for negative places),
// rounded or truncated there and moved back. Fewer places than the smallest power of ten a real
// holds leave no digit of a finite number, which gives 0; infinities and NaN stay as they are.
double CutAtPlaces(double value, int32_t places, double (*cut)(double)) {
    if (!std::isfinite(value)) return value;
    if (places < -std::numeric_limits<double>::max_exponent10) return 0;
    const double scale = std::pow(10.0, places);
    if (HasNoFractionAt(value, scale)) return value;
    return cut(value * scale) / scale;
}

void SetNumber(Frame frame, double number) {
    SetResultReal(frame, number);
}

void ComputeIntegerPart(Frame frame) {
    const ValueCell& number = GetParamValue(frame, parameters::GetIntegerPart::kNumber);
    if (ResultType(frame) == ValueType::EightByte) return;
    if (ArrivesAsLongint(number)) return SetResultLong(frame, number.longint);
    SetNumber(frame, IntegerPart(GetParamReal(frame, parameters::GetIntegerPart::kNumber)));
}

void ComputeFractionPart(Frame frame) {
    if (ArrivesAsLongint(GetParamValue(frame, parameters::GetFractionPart::kNumber)) ||
        ResultType(frame) == ValueType::Longint)
        return SetResultLong(frame, 0);
    SetNumber(frame, FractionPart(GetParamReal(frame, parameters::GetFractionPart::kNumber)));
}

void ComputeRound(Frame frame) {
    SetNumber(frame,
              CutAtPlaces(GetParamReal(frame, parameters::RoundNumber::kNumber),
                          GetParamLong(frame, parameters::RoundNumber::kPlaces), RoundHalfAway));
}

void ComputeTruncate(Frame frame) {
    SetNumber(frame,
              CutAtPlaces(GetParamReal(frame, parameters::TruncateNumber::kNumber),
                          GetParamLong(frame, parameters::TruncateNumber::kPlaces), TruncateDown));
}

// The remainder has the sign of the number. A divisor of 0 is refused like a division by 0.
void ComputeRemainder(Frame frame) {
    const ValueCell& number = GetParamValue(frame, parameters::GetRemainder::kNumber);
    const ValueCell& divisor = GetParamValue(frame, parameters::GetRemainder::kDivisor);
    if (number.type == ValueType::EightByte && divisor.type == ValueType::EightByte) return;
    const bool wholeNumbers = ArrivesAsLongint(number) && ArrivesAsLongint(divisor) &&
                              ResultType(frame) == ValueType::Longint;
    if (wholeNumbers) {
        if (divisor.longint == 0) return RaiseSyntaxError(SyntaxError::DivisionByZero);
        if (divisor.longint == -1) return SetResultLong(frame, 0);
        return SetResultLong(frame, number.longint % divisor.longint);
    }
    const double x = std::nearbyint(GetParamReal(frame, parameters::GetRemainder::kNumber));
    const double d = std::nearbyint(GetParamReal(frame, parameters::GetRemainder::kDivisor));
    if (d == 0) return RaiseSyntaxError(SyntaxError::DivisionByZero);
    const double q = x / d;
    const double whole = std::fabs(q) < kLargestFractionByText
                             ? (q < 0 ? -CutAtSeparator(-q) : CutAtSeparator(q))
                             : std::floor(q);
    SetNumber(frame, x - whole * d);
}

void ComputeAbsolute(Frame frame) {
    const ValueCell& number = GetParamValue(frame, parameters::GetAbsoluteValue::kNumber);
    if (ArrivesAsLongint(number) && number.longint != INT32_MIN)
        return SetResultLong(frame, std::abs(number.longint));
    SetNumber(frame, std::fabs(GetParamReal(frame, parameters::GetAbsoluteValue::kNumber)));
}

void ConvertToNumber(Frame frame) {
    const ValueCell& source = GetParamValue(frame, parameters::ConvertToNumber::kSource);
    if (source.type == ValueType::Boolean) return SetResultLong(frame, source.boolean != 0);
    if (!source.IsText()) return;
    const std::string_view text = GetParamText(frame, parameters::ConvertToNumber::kSource);
    if (ResultType(frame) == ValueType::Longint)
        return SetResultLong(frame, PStringToLong(PString255(text.substr(0, kMaxPStringLength))));
    double number = 0;
    if (!TextToReal(text, number) || IsRealNanOrInfinite(number)) number = 0;
    SetNumber(frame, number);
}

template <double (*function)(double)>
void ComputeMath(Frame frame) {
    SetResultReal(frame, function(GetParamReal(frame, 1)));
}

void GetRandomNumber(Frame frame) {
    SetResultLong(frame, toolbox::Random() & 0x7FFF);
}

void SetRealComparisonPrecision(Frame frame) {
    const double precision =
        GetParamReal(frame, parameters::SetRealComparisonPrecision::kPrecision);
    if (precision >= 0 && precision <= kLargestComparisonPrecision)
        RealComparisonPrecision = precision;
}

// Units of the currency to one euro, from the program's 'euro' resources; 0 when it has none.
double EuroRate(std::string_view code) {
    const CurrentResourceFileScope rates(ApplicationResourceFile);
    const Handle resource = toolbox::GetNamedResourceInCurrentFile(kEuroRateType, PString31(code));
    if (resource == nullptr) return 0;
    ByteReader reader(HandleBytes(resource), kNativeOrder);
    const double rate = reader.Double();
    return reader.Ok() ? rate : 0;
}

int CurrencyDecimals(std::string_view code) {
    for (const std::string_view whole : {"ESP", "BEF", "ITL", "LUF"}) {
        if (code == whole) return 0;
    }
    return 2;
}

double ToEuro(double amount, std::string_view from) {
    const double rate = EuroRate(from);
    return rate != 0 ? amount / rate : 0;
}

// Between two former currencies the amount passes through the euro unrounded.
void ConvertCurrency(Frame frame) {
    constexpr std::string_view kEuro = "EUR";
    const double amount = GetParamReal(frame, parameters::ConvertCurrency::kAmount);
    const std::string_view from =
        GetParamText(frame, parameters::ConvertCurrency::kFrom).substr(0, 3);
    const std::string_view to = GetParamText(frame, parameters::ConvertCurrency::kTo).substr(0, 3);
    if (from == to) return SetNumber(frame, amount);
    if (to == kEuro) return SetNumber(frame, CutAtPlaces(ToEuro(amount, from), 2, RoundHalfAway));
    const double euros = from == kEuro ? amount : ToEuro(amount, from);
    SetNumber(frame, CutAtPlaces(euros * EuroRate(to), CurrencyDecimals(to), RoundHalfAway));
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::GetIntegerPart, ComputeIntegerPart},
    {Command::GetFractionPart, ComputeFractionPart},
    {Command::ConvertToNumber, ConvertToNumber},
    {Command::ComputeSine, ComputeMath<Sine>},
    {Command::ComputeCosine, ComputeMath<Cosine>},
    {Command::ComputeTangent, ComputeMath<Tangent>},
    {Command::ComputeArcTangent, ComputeMath<ArcTangent>},
    {Command::ComputeExponential, ComputeMath<Exponential>},
    {Command::ComputeLogarithm, ComputeMath<NaturalLog>},
    {Command::Not, [](Frame frame) { SetResultBoolean(frame, !GetParamBoolean(frame, 1)); }},
    {Command::RoundNumber, ComputeRound},
    {Command::TruncateNumber, ComputeTruncate},
    {Command::GetRemainder, ComputeRemainder},
    {Command::GetAbsoluteValue, ComputeAbsolute},
    {Command::GetRandomNumber, GetRandomNumber},
    {Command::SetRealComparisonPrecision, SetRealComparisonPrecision},
    {Command::ConvertCurrency, ConvertCurrency},
};

}  // namespace

std::span<const CommandHandlerEntry> NumberCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
