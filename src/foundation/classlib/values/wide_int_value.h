// Signed integers of a fixed number of bytes, 16 in every value the system makes: two's
// complement, least significant byte first. Results are taken modulo the width.
#pragma once

#include <memory>

#include "foundation/classlib/values/value_base.h"

namespace kz {

class WideIntValue : public ValueBase {
public:
    // The storage stays the caller's, and must outlive the value.
    WideIntValue(int32_t byteCount, uint8_t* storage, InitialContents contents);
    WideIntValue(const WideIntValue&) = delete;
    WideIntValue& operator=(const WideIntValue&) = delete;

    int32_t ByteCount() const { return byteCount_; }
    const uint8_t* Storage() const { return storage_; }

    // Shares the other's storage.
    void AssignCopy(const WideIntValue& other);
    // A narrower value is widened by its sign.
    void CopyBytes(const WideIntValue& other);

    std::unique_ptr<ValueBase> Clone() const override;
    ValueKind GetKind() const override { return ValueKind::WideInt; }
    bool HasValue() const override { return true; }
    void Clear() override;

    // The low 32 bits; a real is read from the decimal text.
    bool GetBoolean(int32_t index = kCurrentElement) const override;
    int16_t GetShort(int32_t index = kCurrentElement) const override;
    int32_t GetLong(int32_t index = kCurrentElement) const override;
    int32_t GetTime(int32_t index = kCurrentElement) const override;
    double GetReal(int32_t index = kCurrentElement) const override;

    void SetBoolean(uint8_t value, int32_t index = kCurrentElement) override;
    void SetShort(int16_t value, int32_t index = kCurrentElement) override;
    void SetLong(int32_t value, int32_t index = kCurrentElement) override;
    // Toward zero; what does not fit keeps its low bits.
    void SetReal(double value, int32_t index = kCurrentElement) override;
    void SetUnsigned(uint32_t value);
    int32_t GetLow32() const;

    // Into a value of any kind, by what that kind can hold.
    void ConvertTo(ValueBase& destination, int32_t index = kCurrentElement) const override;
    void CopyTo(ValueBase& destination, int32_t index = kCurrentElement) const override {
        ConvertTo(destination, index);
    }
    // Decimal, then the number format when one is given.
    void FormatTo(String& text, const String* format = nullptr,
                  int32_t index = kCurrentElement) const override;
    void AssignFrom(const ValueBase& source, int32_t index = kCurrentElement) override;
    void AssignFromValue(const ValueBase& source, int32_t index = kCurrentElement) override {
        AssignFrom(source, index);
    }
    // Reads every digit and each minus sign, and skips the rest: "12-3" is -123.
    void AssignFromString(const String& source, int32_t index = kCurrentElement) override;
    // Converts the other value first, whatever its kind.
    int32_t Compare(const ValueBase& other, LetterCase letterCase = LetterCase::Ignore,
                    int32_t index = kCurrentElement) const override;

    // The bytes alone.
    const uint8_t* UnflattenFrom(const uint8_t* source, int32_t index = kCurrentElement) override;
    uint8_t* FlattenTo(uint8_t* destination, int32_t index = kCurrentElement) const override;
    int32_t GetFlatSize() const override { return byteCount_; }

    bool IsNegative() const { return byteCount_ > 0 && (storage_[byteCount_ - 1] & 0x80) != 0; }
    bool Equals(const WideIntValue& other) const;
    bool IsGreater(const WideIntValue& other) const;
    bool IsLess(const WideIntValue& other) const { return other.IsGreater(*this); }

    // New values of the wider width; null when memory is short. A division by zero gives -1, or
    // 1 for a negative dividend, and the quotient is truncated toward zero.
    std::unique_ptr<WideIntValue> Add(const WideIntValue& other) const;
    std::unique_ptr<WideIntValue> Subtract(const WideIntValue& other) const;
    std::unique_ptr<WideIntValue> Multiply(const WideIntValue& other) const;
    std::unique_ptr<WideIntValue> Divide(const WideIntValue& other) const;
    std::unique_ptr<WideIntValue> Negate() const;
    std::unique_ptr<WideIntValue> ShiftLeft(int32_t count) const;

    // In place, at this value's width.
    void AddTo(const WideIntValue& other);
    void SubtractFrom(const WideIntValue& other);
    void MultiplyBy(const WideIntValue& other);
    void DivideBy(const WideIntValue& other);
    void NegateInPlace();
    void ShiftLeftOne();
    // Shifts `low` and this value as one number, `low` being the lower half.
    void ShiftPairLeft(WideIntValue& low);

private:
    int32_t byteCount_;
    uint8_t* storage_;
};

// A value with its storage inside.
template <int32_t Width>
class InlineWideInt final : public WideIntValue {
public:
    InlineWideInt() : WideIntValue(Width, bytes_, InitialContents::Keep) {}
    InlineWideInt(const InlineWideInt& other) : InlineWideInt() { AssignFrom(other); }
    InlineWideInt& operator=(const InlineWideInt& other) {
        AssignFrom(other);
        return *this;
    }

private:
    uint8_t bytes_[Width] = {};
};

using WideIntValueBox = InlineWideInt<16>;
// The digits that parsing adds.
using WideInt8 = InlineWideInt<8>;

}  // namespace kz
