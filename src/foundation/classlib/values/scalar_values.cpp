/*
 * Keeps single values as raw bytes in storage that Load and Put copy from and to. The typed
 * setters end in Store, which puts the value and then clears the null flag, and that calls
 * OnChange. The assignments take the flag from their source and use Put for the value, while
 * ReadFrom uses Put alone. NewValueOfKind turns a kind number into an object with its own storage.
 */
#include "foundation/classlib/values/scalar_values.h"

#include <cmath>
#include <cstring>
#include <tuple>

#include "foundation/classlib/streams/stream.h"
#include "foundation/classlib/text/strings.h"

namespace kz {

// Single values ----------------------------------------------------------------------------------

template <ValueKind Kind>
ScalarValue<Kind>::ScalarValue(void* storage, InitialContents contents) : storage_(storage) {
    // Virtual calls made during construction stop at this class, so an OnChange in a derived class
    // does not hear of this clearing.
    if (contents == InitialContents::Clear) Clear();
}

template <ValueKind Kind>
std::unique_ptr<ValueBase> ScalarValue<Kind>::Clone() const {
    return std::make_unique<ScalarValueBox<Kind>>(Load(kCurrentElement));
}

template <ValueKind Kind>
auto ScalarValue<Kind>::Load(int32_t) const -> Type {
    Type value{};
    // Copied as bytes, because typed access through a misaligned pointer would be undefined.
    if (storage_ != nullptr) std::memcpy(&value, storage_, sizeof value);
    return value;
}

template <ValueKind Kind>
void ScalarValue<Kind>::Put(Type value) {
    if (storage_ != nullptr) std::memcpy(storage_, &value, sizeof value);
}

template <ValueKind Kind>
void ScalarValue<Kind>::Store(Type value, int32_t) {
    // The value goes in first, so that an OnChange called by SetNull already finds it.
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
    // A null source still has its value copied here; AssignFromString and AssignFrom leave the old
    // bytes instead.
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
        // GetLong has already truncated: a real 0.5 gives a boolean 0 here, whereas
        // AssignFromValue asks GetBoolean and gets 1.
        Put(WholeAs<Kind>(source.GetLong()));
    }
}

template <ValueKind Kind>
const uint8_t* ScalarValue<Kind>::UnflattenFrom(const uint8_t* source, int32_t) {
    // The caller vouches for sizeof(Type) readable bytes, in the layout that FlattenTo leaves.
    Type value;
    std::memcpy(&value, source, sizeof value);
    Store(value, kCurrentElement);
    return source + sizeof value;
}

template <ValueKind Kind>
uint8_t* ScalarValue<Kind>::FlattenTo(uint8_t* destination, int32_t) const {
    // Without storage this writes zeros, so the address still advances by GetFlatSize.
    const Type value = Load(kCurrentElement);
    std::memcpy(destination, &value, sizeof value);
    return destination + sizeof value;
}

template <ValueKind Kind>
ResultCode ScalarValue<Kind>::WriteTo(Stream& stream, int32_t mode) {
    this->WriteKindIfTagged(stream, mode);
    const Type value = Load(kCurrentElement);
    // A boolean is one byte in memory but a short in the stream, and ReadFrom relies on that
    // width.
    if constexpr (Kind == ValueKind::Boolean)
        DiscardResult(stream.PutShort(value), "the stream keeps its first failure");
    if constexpr (Kind == ValueKind::Short)
        DiscardResult(stream.PutShort(value), "the stream keeps its first failure");
    if constexpr (Kind == ValueKind::Long || Kind == ValueKind::Time)
        DiscardResult(stream.PutLong(value), "the stream keeps its first failure");
    if constexpr (Kind == ValueKind::Real)
        DiscardResult(stream.PutReal(value), "the stream keeps its first failure");
    // Field by field, in the order in which ReadFrom takes them back.
    if constexpr (Kind == ValueKind::Date) {
        DiscardResult(stream.PutShort(value.year), "the stream keeps its first failure");
        DiscardResult(stream.PutShort(value.month), "the stream keeps its first failure");
        DiscardResult(stream.PutShort(value.day), "the stream keeps its first failure");
    }
    return stream.CurrentStatus();
}

template <ValueKind Kind>
ResultCode ScalarValue<Kind>::ReadFrom(Stream& stream, int32_t) {
    Type value{};
    // Tested before it is narrowed: 256 becomes 1, while a cast to a byte would give 0.
    if constexpr (Kind == ValueKind::Boolean) value = stream.ReadShort() != 0 ? 1 : 0;
    if constexpr (Kind == ValueKind::Short) value = stream.ReadShort();
    if constexpr (Kind == ValueKind::Long || Kind == ValueKind::Time) value = stream.ReadLong();
    if constexpr (Kind == ValueKind::Real) value = stream.ReadReal();
    if constexpr (Kind == ValueKind::Date) {
        value.year = stream.ReadShort();
        value.month = stream.ReadShort();
        value.day = stream.ReadShort();
    }
    // A date that breaks off after its year is dropped whole, and the old value stays. Put sends
    // no OnChange.
    if (stream.Ok()) Put(value);
    return stream.CurrentStatus();
}

template <ValueKind Kind>
int32_t ScalarValue<Kind>::CompareDate(Date other) const requires(Kind == ValueKind::Date) {
    return this->Order(Load(kCurrentElement), other);
}

// Other files link against these instantiations, so a further kind needs its own line. CompareDate
// comes only with Date, since its requires clause rules out the rest.
template class ScalarValue<ValueKind::Boolean>;
template class ScalarValue<ValueKind::Short>;
template class ScalarValue<ValueKind::Long>;
template class ScalarValue<ValueKind::Real>;
template class ScalarValue<ValueKind::Time>;
template class ScalarValue<ValueKind::Date>;

// The value of no kind ---------------------------------------------------------------------------

ResultCode NullValue::WriteTo(Stream& stream, int32_t mode) {
    // Tagged, a null value is only its kind number 0; untagged, it takes no room, which is why
    // ReadFrom reads nothing.
    WriteKindIfTagged(stream, mode);
    return stream.CurrentStatus();
}

ResultCode NullValue::ReadFrom(Stream& stream, int32_t) {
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
        // WideInt, Handle, Picture and the array kinds end here too, so a caller recognises them
        // by GetKind, not by a null pointer.
        default: return std::make_unique<NullValue>();
    }
}

}  // namespace kz
