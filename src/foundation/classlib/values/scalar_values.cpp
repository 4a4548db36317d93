#include "foundation/classlib/values/scalar_values.h"

#include <cmath>
#include <cstring>
#include <tuple>

#include "foundation/classlib/streams/stream.h"
#include "foundation/classlib/text/strings.h"

namespace kz {

// What a kind reads and writes, shared by single values and array elements ------------------------

template <ValueKind Kind, typename Base>
int32_t TypedValue<Kind, Base>::Order(Type a, Type b) {
    if (a < b) return -1;
    return b < a ? 1 : 0;
}

template <>
int32_t TypedValue<ValueKind::Date, ValueBase>::Order(Date a, Date b) {
    const auto key = [](Date date) { return std::tuple(date.year, date.month, date.day); };
    if (key(a) < key(b)) return -1;
    return key(b) < key(a) ? 1 : 0;
}

template <ValueKind Kind, typename Base>
auto TypedValue<Kind, Base>::ValueOf(const ValueBase& source, int32_t index) -> Type {
    if constexpr (Kind == ValueKind::Boolean) return source.GetBoolean(index) ? 1 : 0;
    if constexpr (Kind == ValueKind::Short) return source.GetShort(index);
    if constexpr (Kind == ValueKind::Long) return source.GetLong(index);
    if constexpr (Kind == ValueKind::Real) return source.GetReal(index);
    if constexpr (Kind == ValueKind::Time) return source.GetTime(index);
    if constexpr (Kind == ValueKind::Date) return source.GetDate(index);
}

template <ValueKind Kind, typename Base>
bool TypedValue<Kind, Base>::GetBoolean(int32_t index) const {
    if constexpr (Kind == ValueKind::Time || Kind == ValueKind::Date) {
        return false;
    } else {
        return Load(index) != 0;
    }
}

template <ValueKind Kind, typename Base>
int32_t TypedValue<Kind, Base>::GetLong(int32_t index) const {
    if constexpr (Kind == ValueKind::Date) {
        return 0;
    } else if constexpr (Kind == ValueKind::Real) {
        return TruncateToLong(Load(index));
    } else {
        return Load(index);
    }
}

template <ValueKind Kind, typename Base>
int16_t TypedValue<Kind, Base>::GetShort(int32_t index) const {
    return static_cast<int16_t>(GetLong(index));
}

template <ValueKind Kind, typename Base>
int32_t TypedValue<Kind, Base>::GetTime(int32_t index) const {
    return GetLong(index);
}

template <ValueKind Kind, typename Base>
double TypedValue<Kind, Base>::GetReal(int32_t index) const {
    if constexpr (Kind == ValueKind::Date) {
        return 0;
    } else {
        return Load(index);
    }
}

template <ValueKind Kind, typename Base>
Date TypedValue<Kind, Base>::GetDate(int32_t index) const {
    if constexpr (Kind == ValueKind::Date) {
        return Load(index);
    } else {
        return {};
    }
}

namespace {

// A whole number as a kind holds it: a boolean says whether it is 0, a short keeps its low half.
template <ValueKind Kind>
auto FromWhole(int64_t value) {
    using Type = typename KindStorage<Kind>::Type;
    if constexpr (Kind == ValueKind::Boolean) return Type(value != 0);
    if constexpr (Kind == ValueKind::Short) return static_cast<int16_t>(value);
    if constexpr (Kind == ValueKind::Long || Kind == ValueKind::Time) {
        return static_cast<int32_t>(value);
    }
    if constexpr (Kind == ValueKind::Real) return static_cast<double>(value);
}

}  // namespace

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetBoolean(uint8_t value, int32_t index) {
    if constexpr (Kind == ValueKind::Time || Kind == ValueKind::Date) return;
    if constexpr (Kind == ValueKind::Boolean) {
        Store(value, index);
    } else if constexpr (Kind != ValueKind::Date && Kind != ValueKind::Time) {
        Store(FromWhole<Kind>(value), index);
    }
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetShort(int16_t value, int32_t index) {
    if constexpr (Kind != ValueKind::Date) Store(FromWhole<Kind>(value), index);
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetLong(int32_t value, int32_t index) {
    if constexpr (Kind != ValueKind::Date) Store(FromWhole<Kind>(value), index);
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetTime(int32_t value, int32_t index) {
    if constexpr (Kind != ValueKind::Date) Store(FromWhole<Kind>(value), index);
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetReal(double value, int32_t index) {
    if constexpr (Kind == ValueKind::Real) {
        Store(value, index);
    } else if constexpr (Kind == ValueKind::Boolean) {
        Store(value != 0.0 ? 1 : 0, index);
    } else if constexpr (Kind != ValueKind::Date) {
        Store(FromWhole<Kind>(TruncateToLong(value)), index);
    }
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetDate(Date value, int32_t index) {
    if constexpr (Kind == ValueKind::Date) Store(value, index);
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::ConvertTo(ValueBase& destination, int32_t index) const {
    if constexpr (Kind == ValueKind::Short) {
        destination.SetShort(Load(index));
    } else if constexpr (Kind == ValueKind::Real) {
        destination.SetReal(Load(index));
    } else if constexpr (Kind == ValueKind::Date) {
        destination.AssignFromValue(*this);
    } else {
        destination.SetLong(Load(index));
    }
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::CopyTo(ValueBase& destination, int32_t index) const {
    const Type value = Load(index);
    if constexpr (Kind == ValueKind::Boolean) destination.SetBoolean(value);
    if constexpr (Kind == ValueKind::Short) destination.SetShort(value);
    if constexpr (Kind == ValueKind::Long) destination.SetLong(value);
    if constexpr (Kind == ValueKind::Real) destination.SetReal(value);
    if constexpr (Kind == ValueKind::Time) destination.SetTime(value);
    if constexpr (Kind == ValueKind::Date) destination.SetDate(value);
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::FormatTo(String& text, const String* format, int32_t index) const {
    CopyTo(text, index);
    if constexpr (Kind == ValueKind::Short || Kind == ValueKind::Long || Kind == ValueKind::Real) {
        text.ApplyNumberFormat(format);
    } else {
        text.ApplyAlphaFormat(format);
    }
}

template <ValueKind Kind, typename Base>
int32_t TypedValue<Kind, Base>::Compare(const ValueBase& other, LetterCase, int32_t index) const {
    const Type value = Load(index);
    if constexpr (Kind == ValueKind::Boolean) {
        if ((value != 0) == other.GetBoolean()) return 0;
        return value != 0 ? 1 : -1;
    } else if constexpr (Kind == ValueKind::Short || Kind == ValueKind::Long) {
        const int32_t widened = value;
        const int32_t theirs = other.GetLong();
        return widened < theirs ? -1 : widened > theirs ? 1 : 0;
    } else if constexpr (Kind == ValueKind::Time) {
        return Order(value, other.GetTime());
    } else {
        return Order(value, ValueOf(other));
    }
}

// Single values ----------------------------------------------------------------------------------

template <ValueKind Kind>
ScalarValue<Kind>::ScalarValue(void* storage, InitialContents contents) : storage_(storage) {
    if (contents == InitialContents::Clear) Clear();
}

template <ValueKind Kind>
std::unique_ptr<ValueBase> ScalarValue<Kind>::Clone() const {
    return std::make_unique<ScalarValueBox<Kind>>(Load(kCurrentElement));
}

template <ValueKind Kind>
auto ScalarValue<Kind>::Load(int32_t) const -> Type {
    Type value{};
    if (storage_ != nullptr) std::memcpy(&value, storage_, sizeof value);
    return value;
}

template <ValueKind Kind>
void ScalarValue<Kind>::Put(Type value) {
    if (storage_ != nullptr) std::memcpy(storage_, &value, sizeof value);
}

template <ValueKind Kind>
void ScalarValue<Kind>::Store(Type value, int32_t) {
    Put(value);
    this->SetNull(false);
}

template <ValueKind Kind>
bool ScalarValue<Kind>::GetBoolean(int32_t index) const {
    return TypedValue<Kind, ValueBase>::GetBoolean(index);
}

template <ValueKind Kind>
void ScalarValue<Kind>::SetBoolean(uint8_t value, int32_t index) {
    TypedValue<Kind, ValueBase>::SetBoolean(value, index);
}

template <ValueKind Kind>
void ScalarValue<Kind>::AssignFromValue(const ValueBase& source, int32_t) {
    Put(this->ValueOf(source));
    this->SetNull(source.IsNull());
}

template <ValueKind Kind>
void ScalarValue<Kind>::AssignFromString(const String& source, int32_t) {
    this->SetNull(source.IsNull());
    if (!source.IsNull()) Put(this->ValueOf(source));
}

template <ValueKind Kind>
void ScalarValue<Kind>::AssignFrom(const ValueBase& source, int32_t) {
    this->SetNull(source.IsNull());
    if (source.IsNull()) return;
    if constexpr (Kind == ValueKind::Real) {
        Put(source.GetReal());
    } else if constexpr (Kind != ValueKind::Date) {
        Put(FromWhole<Kind>(source.GetLong()));
    }
}

template <ValueKind Kind>
const uint8_t* ScalarValue<Kind>::UnflattenFrom(const uint8_t* source, int32_t) {
    Type value;
    std::memcpy(&value, source, sizeof value);
    Store(value, kCurrentElement);
    return source + sizeof value;
}

template <ValueKind Kind>
uint8_t* ScalarValue<Kind>::FlattenTo(uint8_t* destination, int32_t) const {
    const Type value = Load(kCurrentElement);
    std::memcpy(destination, &value, sizeof value);
    return destination + sizeof value;
}

template <ValueKind Kind>
Status ScalarValue<Kind>::WriteTo(Stream& stream, int32_t mode) {
    this->WriteKindIfTagged(stream, mode);
    const Type value = Load(kCurrentElement);
    if constexpr (Kind == ValueKind::Boolean) stream.PutShort(value);
    if constexpr (Kind == ValueKind::Short) stream.PutShort(value);
    if constexpr (Kind == ValueKind::Long || Kind == ValueKind::Time) stream.PutLong(value);
    if constexpr (Kind == ValueKind::Real) stream.PutReal(value);
    if constexpr (Kind == ValueKind::Date) {
        stream.PutShort(value.year);
        stream.PutShort(value.month);
        stream.PutShort(value.day);
    }
    return stream.CurrentStatus();
}

template <ValueKind Kind>
Status ScalarValue<Kind>::ReadFrom(Stream& stream, int32_t) {
    Type value{};
    if constexpr (Kind == ValueKind::Boolean) value = stream.ReadShort() != 0 ? 1 : 0;
    if constexpr (Kind == ValueKind::Short) value = stream.ReadShort();
    if constexpr (Kind == ValueKind::Long || Kind == ValueKind::Time) value = stream.ReadLong();
    if constexpr (Kind == ValueKind::Real) value = stream.ReadReal();
    if constexpr (Kind == ValueKind::Date) {
        value.year = stream.ReadShort();
        value.month = stream.ReadShort();
        value.day = stream.ReadShort();
    }
    if (stream.Ok()) Put(value);
    return stream.CurrentStatus();
}

template <ValueKind Kind>
int32_t ScalarValue<Kind>::CompareDate(Date other) const requires(Kind == ValueKind::Date) {
    return this->Order(Load(kCurrentElement), other);
}

template class TypedValue<ValueKind::Boolean, ValueBase>;
template class TypedValue<ValueKind::Short, ValueBase>;
template class TypedValue<ValueKind::Long, ValueBase>;
template class TypedValue<ValueKind::Real, ValueBase>;
template class TypedValue<ValueKind::Time, ValueBase>;
template class TypedValue<ValueKind::Date, ValueBase>;
template class ScalarValue<ValueKind::Boolean>;
template class ScalarValue<ValueKind::Short>;
template class ScalarValue<ValueKind::Long>;
template class ScalarValue<ValueKind::Real>;
template class ScalarValue<ValueKind::Time>;
template class ScalarValue<ValueKind::Date>;

// The value of no kind ---------------------------------------------------------------------------

Status NullValue::WriteTo(Stream& stream, int32_t mode) {
    WriteKindIfTagged(stream, mode);
    return stream.CurrentStatus();
}

Status NullValue::ReadFrom(Stream& stream, int32_t) {
    return stream.CurrentStatus();
}

std::unique_ptr<ValueBase> NewValueOfKind(ValueKind kind) {
    switch (kind) {
        case ValueKind::Boolean: return std::make_unique<BooleanValueBox>();
        case ValueKind::Short: return std::make_unique<ShortValueBox>();
        case ValueKind::Long: return std::make_unique<LongValueBox>();
        case ValueKind::Real: return std::make_unique<RealValueBox>();
        case ValueKind::Time: return std::make_unique<TimeValueBox>(-1);
        case ValueKind::Date: return std::make_unique<DateValueBox>();
        case ValueKind::String: return std::make_unique<Text255>();
        default: return std::make_unique<NullValue>();
    }
}

}  // namespace kz
