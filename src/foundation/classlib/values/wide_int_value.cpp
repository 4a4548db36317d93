#include "foundation/classlib/values/wide_int_value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/classlib/text/strings.h"

namespace kz {
namespace {

// A number as its bytes, least significant first.
using Digits = std::vector<uint8_t>;

constexpr int32_t kBoxWidth = 16;

Digits Widened(const WideIntValue& value, size_t width) {
    const size_t own = static_cast<size_t>(value.ByteCount());
    Digits bytes(width, value.IsNegative() ? 0xFF : 0x00);
    std::memcpy(bytes.data(), value.Storage(), std::min(own, width));
    return bytes;
}

bool IsNegativeNumber(const Digits& a) {
    return !a.empty() && (a.back() & 0x80) != 0;
}

bool IsZero(const Digits& a) {
    return std::ranges::all_of(a, [](uint8_t byte) { return byte == 0; });
}

Digits Sum(const Digits& a, const Digits& b) {
    Digits result(a.size());
    unsigned carry = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned sum = a[i] + b[i] + carry;
        result[i] = static_cast<uint8_t>(sum);
        carry = sum >> 8;
    }
    return result;
}

Digits Difference(const Digits& a, const Digits& b) {
    Digits result(a.size());
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int difference = a[i] - b[i] - borrow;
        result[i] = static_cast<uint8_t>(difference);
        borrow = difference < 0 ? 1 : 0;
    }
    return result;
}

Digits Negated(const Digits& a) {
    return Difference(Digits(a.size(), 0), a);
}

Digits Product(const Digits& a, const Digits& b) {
    const size_t width = a.size();
    std::vector<uint32_t> sums(width, 0);
    for (size_t i = 0; i < width; ++i) {
        for (size_t j = 0; i + j < width; ++j) sums[i + j] += uint32_t{a[j]} * b[i];
        // Keep each column small by carrying as we go.
        for (size_t k = i; k + 1 < width; ++k) {
            sums[k + 1] += sums[k] >> 8;
            sums[k] &= 0xFF;
        }
    }
    Digits result(width);
    for (size_t i = 0; i < width; ++i) result[i] = static_cast<uint8_t>(sums[i]);
    return result;
}

// Both taken as unsigned numbers.
int CompareMagnitudes(const Digits& a, const Digits& b) {
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

// Shifts left by one; answers the bit that falls out at the top.
uint8_t ShiftedLeft(Digits& a, uint8_t lowestBit) {
    uint8_t carry = lowestBit;
    for (uint8_t& byte : a) {
        const uint8_t top = byte >> 7;
        byte = static_cast<uint8_t>(byte << 1 | carry);
        carry = top;
    }
    return carry;
}

Digits Quotient(const Digits& dividend, const Digits& divisor) {
    const bool negative = IsNegativeNumber(dividend) != IsNegativeNumber(divisor);
    Digits rest = IsNegativeNumber(dividend) ? Negated(dividend) : dividend;
    const Digits by = IsNegativeNumber(divisor) ? Negated(divisor) : divisor;
    Digits remainder(rest.size(), 0);
    // The quotient's bits enter the dividend from the bottom as its own bits leave at the top.
    for (size_t bit = 0; bit < 8 * rest.size(); ++bit) {
        const uint8_t top = ShiftedLeft(rest, 0);
        ShiftedLeft(remainder, top);
        if (CompareMagnitudes(remainder, by) >= 0) {
            remainder = Difference(remainder, by);
            rest[0] |= 1;
        }
    }
    return negative ? Negated(rest) : rest;
}

// The digits of the magnitude, which for the most negative value is one more than the largest.
std::string DecimalText(Digits value) {
    const bool negative = IsNegativeNumber(value);
    if (negative) value = Negated(value);
    std::string digits;
    while (!IsZero(value)) {
        unsigned remainder = 0;
        for (size_t i = value.size(); i-- > 0;) {
            const unsigned current = remainder << 8 | value[i];
            value[i] = static_cast<uint8_t>(current / 10);
            remainder = current % 10;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + remainder));
    }
    if (digits.empty()) return "0";
    if (negative) digits.insert(digits.begin(), '-');
    return digits;
}

std::unique_ptr<WideIntValue> NewValue(const Digits& bytes) {
    auto value = std::make_unique<WideIntValueBox>();
    if (value == nullptr) return nullptr;
    value->UnflattenFrom(bytes.data());
    return value;
}

}  // namespace

WideIntValue::WideIntValue(int32_t byteCount, uint8_t* storage, InitialContents contents)
    : byteCount_(std::max(byteCount, 0)), storage_(storage) {
    if (contents == InitialContents::Clear) Clear();
}

void WideIntValue::AssignCopy(const WideIntValue& other) {
    ValueBase::SetNull(other.IsNull());
    byteCount_ = other.byteCount_;
    storage_ = other.storage_;
}

void WideIntValue::CopyBytes(const WideIntValue& other) {
    const Digits bytes = Widened(other, static_cast<size_t>(byteCount_));
    std::memcpy(storage_, bytes.data(), bytes.size());
}

std::unique_ptr<ValueBase> WideIntValue::Clone() const {
    auto clone = std::make_unique<WideIntValueBox>();
    if (clone != nullptr) clone->AssignFrom(*this);
    return clone;
}

void WideIntValue::Clear() {
    std::memset(storage_, 0, static_cast<size_t>(byteCount_));
}

// Numbers
// ------------------------------------------------------------------------------------------

int32_t WideIntValue::GetLow32() const {
    const Digits bytes = Widened(*this, 4);
    int32_t value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

bool WideIntValue::GetBoolean(int32_t) const {
    return GetLow32() != 0;
}

int16_t WideIntValue::GetShort(int32_t) const {
    return static_cast<int16_t>(GetLow32());
}

int32_t WideIntValue::GetLong(int32_t) const {
    return GetLow32();
}

int32_t WideIntValue::GetTime(int32_t) const {
    return GetLow32();
}

double WideIntValue::GetReal(int32_t) const {
    Digits bytes = Widened(*this, static_cast<size_t>(byteCount_));
    const bool negative = IsNegativeNumber(bytes);
    if (negative) bytes = Negated(bytes);
    double value = 0;
    for (size_t i = bytes.size(); i-- > 0;) value = value * 256 + bytes[i];
    return negative ? -value : value;
}

void WideIntValue::SetLong(int32_t value, int32_t) {
    std::memset(storage_, value < 0 ? 0xFF : 0x00, static_cast<size_t>(byteCount_));
    std::memcpy(storage_, &value, std::min<size_t>(4, static_cast<size_t>(byteCount_)));
    SetNull(false);
}

void WideIntValue::SetBoolean(uint8_t value, int32_t index) {
    SetLong(value, index);
}

void WideIntValue::SetShort(int16_t value, int32_t index) {
    SetLong(value, index);
}

void WideIntValue::SetUnsigned(uint32_t value) {
    std::memset(storage_, 0, static_cast<size_t>(byteCount_));
    std::memcpy(storage_, &value, std::min<size_t>(4, static_cast<size_t>(byteCount_)));
    SetNull(false);
}

void WideIntValue::SetReal(double value, int32_t) {
    Digits bytes(static_cast<size_t>(byteCount_), 0);
    if (std::isfinite(value)) {
        // Dividing by 256 is exact, so every byte of the whole part is.
        double magnitude = std::trunc(std::fabs(value));
        for (uint8_t& byte : bytes) {
            byte = static_cast<uint8_t>(std::fmod(magnitude, 256));
            magnitude = std::floor(magnitude / 256);
        }
        if (value < 0) bytes = Negated(bytes);
    }
    std::memcpy(storage_, bytes.data(), bytes.size());
    SetNull(false);
}

// Between kinds
// ------------------------------------------------------------------------------------

void WideIntValue::ConvertTo(ValueBase& destination, int32_t) const {
    switch (destination.GetKind()) {
        case ValueKind::WideInt: static_cast<WideIntValue&>(destination).CopyBytes(*this); break;
        case ValueKind::String: FormatTo(static_cast<String&>(destination)); break;
        case ValueKind::Real: destination.SetReal(GetReal()); break;
        case ValueKind::Boolean: destination.SetBoolean(GetBoolean()); break;
        case ValueKind::Short: destination.SetShort(GetShort()); break;
        case ValueKind::Long: destination.SetLong(GetLong()); break;
        case ValueKind::Time: destination.SetTime(GetTime()); break;
        default: destination.AssignFromValue(*this); break;
    }
}

void WideIntValue::FormatTo(String& text, const String* format, int32_t) const {
    text.SetCText(DecimalText(Widened(*this, static_cast<size_t>(byteCount_))).c_str());
    text.ApplyNumberFormat(format);
}

void WideIntValue::AssignFrom(const ValueBase& source, int32_t) {
    const bool isNull = source.IsNull();
    if (!isNull) {
        if (source.GetKind() == ValueKind::WideInt) {
            CopyBytes(static_cast<const WideIntValue&>(source));
        } else {
            source.ConvertTo(*this);
        }
    }
    SetNull(isNull);
}

void WideIntValue::AssignFromString(const String& source, int32_t) {
    if (source.IsNull()) {
        SetNull(true);
        return;
    }
    Clear();
    WideIntValueBox ten;
    ten.SetLong(10);
    WideInt8 digit;
    bool negative = false;
    for (const char16_t character : source.ToWide()) {
        if (character == u'-') {
            negative = true;
        } else if (character >= u'0' && character <= u'9') {
            MultiplyBy(ten);
            digit.SetLong(character - u'0');
            AddTo(digit);
        }
    }
    if (negative) NegateInPlace();
    SetNull(false);
}

int32_t WideIntValue::Compare(const ValueBase& other, LetterCase, int32_t) const {
    WideIntValueBox converted;
    other.ConvertTo(converted);
    if (Equals(converted)) return 0;
    return IsGreater(converted) ? 1 : -1;
}

const uint8_t* WideIntValue::UnflattenFrom(const uint8_t* source, int32_t) {
    std::memcpy(storage_, source, static_cast<size_t>(byteCount_));
    SetNull(false);
    return source + byteCount_;
}

uint8_t* WideIntValue::FlattenTo(uint8_t* destination, int32_t) const {
    std::memcpy(destination, storage_, static_cast<size_t>(byteCount_));
    return destination + byteCount_;
}

// Order
// --------------------------------------------------------------------------------------------

bool WideIntValue::Equals(const WideIntValue& other) const {
    const size_t width = static_cast<size_t>(std::max(byteCount_, other.byteCount_));
    return Widened(*this, width) == Widened(other, width);
}

bool WideIntValue::IsGreater(const WideIntValue& other) const {
    if (IsNegative() != other.IsNegative()) return other.IsNegative();
    const size_t width = static_cast<size_t>(std::max(byteCount_, other.byteCount_));
    // Two's complement of one sign orders like the unsigned bytes.
    return CompareMagnitudes(Widened(*this, width), Widened(other, width)) > 0;
}

// Arithmetic
// ---------------------------------------------------------------------------------------

namespace {

template <typename Operation>
std::unique_ptr<WideIntValue> Combined(const WideIntValue& a, const WideIntValue& b,
                                       Operation operation) {
    return NewValue(operation(Widened(a, kBoxWidth), Widened(b, kBoxWidth)));
}

}  // namespace

std::unique_ptr<WideIntValue> WideIntValue::Add(const WideIntValue& other) const {
    return Combined(*this, other, Sum);
}

std::unique_ptr<WideIntValue> WideIntValue::Subtract(const WideIntValue& other) const {
    return Combined(*this, other, Difference);
}

std::unique_ptr<WideIntValue> WideIntValue::Multiply(const WideIntValue& other) const {
    return Combined(*this, other, Product);
}

std::unique_ptr<WideIntValue> WideIntValue::Divide(const WideIntValue& other) const {
    return Combined(*this, other, Quotient);
}

std::unique_ptr<WideIntValue> WideIntValue::Negate() const {
    return NewValue(Negated(Widened(*this, kBoxWidth)));
}

std::unique_ptr<WideIntValue> WideIntValue::ShiftLeft(int32_t count) const {
    Digits bytes = Widened(*this, kBoxWidth);
    for (int32_t i = 0; i < std::min(count, 8 * kBoxWidth); ++i) ShiftedLeft(bytes, 0);
    return NewValue(bytes);
}

void WideIntValue::AddTo(const WideIntValue& other) {
    const size_t width = static_cast<size_t>(byteCount_);
    const Digits result = Sum(Widened(*this, width), Widened(other, width));
    std::memcpy(storage_, result.data(), width);
}

void WideIntValue::SubtractFrom(const WideIntValue& other) {
    const size_t width = static_cast<size_t>(byteCount_);
    const Digits result = Difference(Widened(*this, width), Widened(other, width));
    std::memcpy(storage_, result.data(), width);
}

void WideIntValue::MultiplyBy(const WideIntValue& other) {
    const size_t width = static_cast<size_t>(byteCount_);
    const Digits result = Product(Widened(*this, width), Widened(other, width));
    std::memcpy(storage_, result.data(), width);
}

void WideIntValue::DivideBy(const WideIntValue& other) {
    const size_t width = static_cast<size_t>(byteCount_);
    const Digits result = Quotient(Widened(*this, width), Widened(other, width));
    std::memcpy(storage_, result.data(), width);
}

void WideIntValue::NegateInPlace() {
    const Digits result = Negated(Widened(*this, static_cast<size_t>(byteCount_)));
    std::memcpy(storage_, result.data(), result.size());
}

void WideIntValue::ShiftLeftOne() {
    Digits bytes = Widened(*this, static_cast<size_t>(byteCount_));
    ShiftedLeft(bytes, 0);
    std::memcpy(storage_, bytes.data(), bytes.size());
}

void WideIntValue::ShiftPairLeft(WideIntValue& low) {
    Digits lower = Widened(low, static_cast<size_t>(low.byteCount_));
    const uint8_t carried = ShiftedLeft(lower, 0);
    std::memcpy(low.storage_, lower.data(), lower.size());
    Digits upper = Widened(*this, static_cast<size_t>(byteCount_));
    ShiftedLeft(upper, carried);
    std::memcpy(storage_, upper.data(), upper.size());
}

}  // namespace kz
