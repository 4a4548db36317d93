// Single values. A plain class works on storage that someone else owns, such as a field of a
// record; its Box holds the storage itself.
#pragma once

#include "foundation/classlib/values/typed_value.h"

namespace kz {

class NullValue final : public ValueBase {
public:
    std::unique_ptr<ValueBase> Clone() const override { return std::make_unique<NullValue>(); }
    ValueKind GetKind() const override { return ValueKind::Null; }
    bool HasValue() const override { return false; }
    void SetNull(bool, int32_t = kCurrentElement) override {}
    bool IsNull(int32_t = kCurrentElement) const override { return true; }
    int32_t Compare(const ValueBase&, LetterCase = LetterCase::Ignore,
                    int32_t = kCurrentElement) const override {
        return kIncomparable;
    }
    [[nodiscard]] ResultCode ReadFrom(Stream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteTo(Stream& stream, int32_t mode) override;
};

template <ValueKind Kind>
class ScalarValue : public TypedValue<Kind, ValueBase> {
public:
    using Type = typename KindStorage<Kind>::Type;

    // The storage may lie at any alignment. Without storage the value reads as zero and keeps
    // nothing.
    explicit ScalarValue(void* storage, InitialContents contents = InitialContents::Keep);
    ScalarValue(const ScalarValue&) = delete;
    ScalarValue& operator=(const ScalarValue&) = delete;

    // A Box, which is not null whatever this value is.
    std::unique_ptr<ValueBase> Clone() const override;
    ValueKind GetKind() const override { return Kind; }
    bool HasValue() const override { return true; }
    void Clear() override { Store(Type{}, kCurrentElement); }

    // A time is no boolean: it reads as false and ignores the setter.
    bool GetBoolean(int32_t index = kCurrentElement) const override;
    void SetBoolean(uint8_t value, int32_t index = kCurrentElement) override;

    void AssignFrom(const ValueBase& source, int32_t index = kCurrentElement) override;
    void AssignFromString(const String& source, int32_t index = kCurrentElement) override;
    void AssignFromValue(const ValueBase& source, int32_t index = kCurrentElement) override;

    const uint8_t* UnflattenFrom(const uint8_t* source, int32_t index = kCurrentElement) override;
    uint8_t* FlattenTo(uint8_t* destination, int32_t index = kCurrentElement) const override;
    int32_t GetFlatSize() const override { return sizeof(Type); }

    // Reading leaves the null flag alone.
    [[nodiscard]] ResultCode ReadFrom(Stream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteTo(Stream& stream, int32_t mode) override;

    // Local time.
    void SetNow() requires(Kind == ValueKind::Time);
    void SetToday() requires(Kind == ValueKind::Date);
    int32_t CompareDate(Date other) const requires(Kind == ValueKind::Date);

protected:
    Type Load(int32_t index) const override;
    void Store(Type value, int32_t index) override;

private:
    void Put(Type value);

    void* storage_;
};

template <ValueKind Kind>
class ScalarValueBox final : public ScalarValue<Kind> {
public:
    using Type = typename KindStorage<Kind>::Type;

    explicit ScalarValueBox(Type value = {}) : ScalarValue<Kind>(&value_), value_(value) {}

private:
    Type value_;
};

using BooleanValue = ScalarValue<ValueKind::Boolean>;
using ShortValue = ScalarValue<ValueKind::Short>;
using LongValue = ScalarValue<ValueKind::Long>;
using RealValue = ScalarValue<ValueKind::Real>;
using TimeValue = ScalarValue<ValueKind::Time>;
using DateValue = ScalarValue<ValueKind::Date>;

using BooleanValueBox = ScalarValueBox<ValueKind::Boolean>;
using ShortValueBox = ScalarValueBox<ValueKind::Short>;
using LongValueBox = ScalarValueBox<ValueKind::Long>;
using RealValueBox = ScalarValueBox<ValueKind::Real>;
using TimeValueBox = ScalarValueBox<ValueKind::Time>;
using DateValueBox = ScalarValueBox<ValueKind::Date>;

}  // namespace kz
