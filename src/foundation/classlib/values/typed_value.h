// The conversions that a single value and an array element of the same kind have in common.
#pragma once

#include "foundation/classlib/values/value_base.h"

namespace kz {

// How a kind is held in memory.
template <ValueKind Kind>
struct KindStorage {
    using Type = int32_t;
};
template <>
struct KindStorage<ValueKind::Boolean> {
    using Type = uint8_t;
};
template <>
struct KindStorage<ValueKind::Short> {
    using Type = int16_t;
};
template <>
struct KindStorage<ValueKind::Real> {
    using Type = double;
};
template <>
struct KindStorage<ValueKind::Date> {
    using Type = Date;
};

// Answers the getters and setters of ValueBase for whatever Load and Store reach. `Kind` is
// Boolean, Short, Long, Real, Time or Date.
template <ValueKind Kind, typename Base>
class TypedValue : public Base {
public:
    using Type = typename KindStorage<Kind>::Type;

    bool GetBoolean(int32_t index = kCurrentElement) const override;
    int16_t GetShort(int32_t index = kCurrentElement) const override;
    int32_t GetLong(int32_t index = kCurrentElement) const override;
    int32_t GetTime(int32_t index = kCurrentElement) const override;
    double GetReal(int32_t index = kCurrentElement) const override;
    Date GetDate(int32_t index = kCurrentElement) const override;

    void SetBoolean(uint8_t value, int32_t index = kCurrentElement) override;
    void SetShort(int16_t value, int32_t index = kCurrentElement) override;
    void SetLong(int32_t value, int32_t index = kCurrentElement) override;
    void SetTime(int32_t value, int32_t index = kCurrentElement) override;
    void SetReal(double value, int32_t index = kCurrentElement) override;
    void SetDate(Date value, int32_t index = kCurrentElement) override;

    void ConvertTo(ValueBase& destination, int32_t index = kCurrentElement) const override;
    void CopyTo(ValueBase& destination, int32_t index = kCurrentElement) const override;
    void FormatTo(String& text, const String* format = nullptr,
                  int32_t index = kCurrentElement) const override;
    int32_t Compare(const ValueBase& other, LetterCase letterCase = LetterCase::Ignore,
                    int32_t index = kCurrentElement) const override;

protected:
    using Base::Base;

    // Zero when there is nothing at the index.
    virtual Type Load(int32_t index) const = 0;
    virtual void Store(Type value, int32_t index) = 0;

    // Through the source's getter for this kind.
    static Type ValueOf(const ValueBase& source, int32_t index = kCurrentElement);
    // -1, 0 or 1. Reals that are unordered count as equal.
    static int32_t Order(Type a, Type b);
};

// A whole number as a kind holds it: a boolean says whether it is 0, a short keeps its low half.
template <ValueKind Kind>
auto WholeAs(int64_t value) {
    using Type = typename KindStorage<Kind>::Type;
    if constexpr (Kind == ValueKind::Boolean) return Type(value != 0);
    if constexpr (Kind == ValueKind::Short) return static_cast<int16_t>(value);
    if constexpr (Kind == ValueKind::Long || Kind == ValueKind::Time) {
        return static_cast<int32_t>(value);
    }
    if constexpr (Kind == ValueKind::Real) return static_cast<double>(value);
    if constexpr (Kind == ValueKind::Date) return Date{};
}

// Toward zero. What does not fit keeps its low 32 bits; beyond 64 bits the answer is 0.
int32_t TruncateToLong(double value);

}  // namespace kz
