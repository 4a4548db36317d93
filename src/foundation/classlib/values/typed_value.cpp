/*
 * Getters shape what Load answers, setters shape their argument for Store, and if constexpr
 * branches choose the conversion by kind. Load and Store are virtual, so the same code serves a
 * single value and an array element. Narrowing runs through GetLong, TruncateToLong and WholeAs.
 * ConvertTo, CopyTo and FormatTo push the value into another object, while Compare pulls the other
 * value through its getters.
 */
#include "foundation/classlib/values/typed_value.h"

#include <tuple>
#include <type_traits>

#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/text/string.h"

namespace kz {

// What a kind reads and writes, shared by single values and array elements ------------------------

template <ValueKind Kind, typename Base>
int32_t TypedValue<Kind, Base>::Order(Type a, Type b) {
    if constexpr (Kind == ValueKind::Date) {
        // Tuples compare the year first, then the month, then the day: (5, 12, 31) against (6, 1,
        // 1) gives -1 by the year alone.
        const auto key = [](Date date) { return std::tuple(date.year, date.month, date.day); };
        if (key(a) < key(b)) return -1;
        return key(b) < key(a) ? 1 : 0;
    } else {
        // Subtracting instead would overflow for longs such as -2000000000 and 2000000000. With a
        // NaN both tests fail, which gives 0.
        if (a < b) return -1;
        return b < a ? 1 : 0;
    }
}

template <ValueKind Kind, typename Base>
auto TypedValue<Kind, Base>::ValueOf(const ValueBase& source, int32_t index) -> Type {
    // The source does the converting, so a getter that its kind does not support yields zero, as
    // when a long is drawn from a date.
    if constexpr (Kind == ValueKind::Boolean) return source.GetBoolean(index) ? 1 : 0;
    if constexpr (Kind == ValueKind::Short) return source.GetShort(index);
    if constexpr (Kind == ValueKind::Long) return source.GetLong(index);
    if constexpr (Kind == ValueKind::Real) return source.GetReal(index);
    if constexpr (Kind == ValueKind::Time) return source.GetTime(index);
    if constexpr (Kind == ValueKind::Date) return source.GetDate(index);
}

// A single time is no boolean, though an element of a time array is.
template <ValueKind Kind, typename Base>
constexpr bool kHasBoolean = Kind != ValueKind::Date &&
                             (Kind != ValueKind::Time || std::is_same_v<Base, HandleArray>);

template <ValueKind Kind, typename Base>
bool TypedValue<Kind, Base>::GetBoolean(int32_t index) const {
    if constexpr (!kHasBoolean<Kind, Base>) {
        return false;
    } else {
        // The stored value itself is tested, not GetLong, so a real 0.5 is true although its long
        // is 0.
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
    // A real 70000.9 is 70000 as a long, and its low half is 70000 - 65536 = 4464.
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
        // A double holds every int32_t exactly, so whole kinds lose nothing here.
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

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetBoolean(uint8_t value, int32_t index) {
    if constexpr (Kind == ValueKind::Boolean) {
        // The byte is kept as given: 5 stays 5, where WholeAs would make it 1. Readers must
        // therefore test for nonzero and not for 1.
        Store(value, index);
    } else if constexpr (kHasBoolean<Kind, Base>) {
        // Dates and single times get neither branch; without a Store their null flag stays as it
        // was, too.
        Store(WholeAs<Kind>(value), index);
    }
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetShort(int16_t value, int32_t index) {
    if constexpr (Kind != ValueKind::Date) Store(WholeAs<Kind>(value), index);
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetLong(int32_t value, int32_t index) {
    // A long 70000 leaves 4464 in a short, and 256 leaves 1 in a boolean. A date ignores the call,
    // null flag included.
    if constexpr (Kind != ValueKind::Date) Store(WholeAs<Kind>(value), index);
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetTime(int32_t value, int32_t index) {
    if constexpr (Kind != ValueKind::Date) Store(WholeAs<Kind>(value), index);
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::SetReal(double value, int32_t index) {
    if constexpr (Kind == ValueKind::Real) {
        Store(value, index);
    } else if constexpr (Kind == ValueKind::Boolean) {
        // Tested as a real, because truncating first would turn 0.5 into 0 and store false.
        Store(value != 0.0 ? 1 : 0, index);
    } else if constexpr (Kind != ValueKind::Date) {
        Store(WholeAs<Kind>(TruncateToLong(value)), index);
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
        // A date has no plain number to hand over, so the destination pulls it by its own kind.
        destination.AssignFromValue(*this);
    } else {
        // Booleans, longs and times arrive alike as a long, so the destination cannot tell them
        // apart; CopyTo keeps the difference by calling the setter of the kind.
        destination.SetLong(Load(index));
    }
}

template <ValueKind Kind, typename Base>
void TypedValue<Kind, Base>::CopyTo(ValueBase& destination, int32_t index) const {
    // The index picks the element to read. The setters below are called without one, so the
    // destination is written at its current element.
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
    // The text is filled first, since the format is then applied to what it holds.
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
        // Compared by truth and not by byte, so that a stored 5 equals a stored 1.
        if ((value != 0) == other.GetBoolean()) return 0;
        return value != 0 ? 1 : -1;
    } else if constexpr (Kind == ValueKind::Short || Kind == ValueKind::Long) {
        const int32_t widened = value;
        // The other side is read as a long even for a short: 4464 against 70000 gives -1, where
        // GetShort would cut 70000 to 4464 and call them equal. A real is truncated, so a long 2
        // equals 2.9.
        const int32_t theirs = other.GetLong();
        return widened < theirs ? -1 : widened > theirs ? 1 : 0;
    } else if constexpr (Kind == ValueKind::Time) {
        return Order(value, other.GetTime());
    } else {
        // The index belongs to this value alone; the other one is read at its current element.
        return Order(value, ValueOf(other));
    }
}

// Each kind is built once for single values and once for array elements. The bodies are in this
// file, so a new kind or base needs its line here to link.
template class TypedValue<ValueKind::Boolean, ValueBase>;
template class TypedValue<ValueKind::Short, ValueBase>;
template class TypedValue<ValueKind::Long, ValueBase>;
template class TypedValue<ValueKind::Real, ValueBase>;
template class TypedValue<ValueKind::Time, ValueBase>;
template class TypedValue<ValueKind::Date, ValueBase>;
template class TypedValue<ValueKind::Boolean, HandleArray>;
template class TypedValue<ValueKind::Short, HandleArray>;
template class TypedValue<ValueKind::Long, HandleArray>;
template class TypedValue<ValueKind::Real, HandleArray>;
template class TypedValue<ValueKind::Time, HandleArray>;
template class TypedValue<ValueKind::Date, HandleArray>;

}  // namespace kz
