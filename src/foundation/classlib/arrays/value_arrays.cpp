#include "foundation/classlib/arrays/value_arrays.h"

#include <cstring>

#include "foundation/classlib/streams/stream.h"
#include "foundation/classlib/text/string.h"

namespace kz {
namespace {

template <ValueKind Kind>
constexpr int32_t kElementBits =
    Kind == ValueKind::Boolean ? 1 : int32_t{sizeof(typename KindStorage<Kind>::Type)} * 8;

constexpr ValueKind ArrayKindOf(ValueKind element) {
    switch (element) {
        case ValueKind::Boolean: return ValueKind::BoolArray;
        case ValueKind::Short: return ValueKind::ShortArray;
        case ValueKind::Long: return ValueKind::LongArray;
        case ValueKind::Real: return ValueKind::RealArray;
        case ValueKind::Time: return ValueKind::TimeArray;
        default: return ValueKind::DateArray;
    }
}

}  // namespace

template <ValueKind Kind>
ValueArray<Kind>::ValueArray(int32_t count) : TypedValue<Kind, HandleArray>(kElementBits<Kind>) {
    static_cast<void>(this->SetCount(count));
    this->SetCurrent(0);
}

template <ValueKind Kind>
std::unique_ptr<ValueBase> ValueArray<Kind>::Clone() const {
    return std::make_unique<ValueArray>(*this);
}

template <ValueKind Kind>
ValueKind ValueArray<Kind>::GetKind() const {
    return ArrayKindOf(Kind);
}

template <ValueKind Kind>
auto ValueArray<Kind>::Load(int32_t index) const -> Type {
    index = this->ResolveIndex(index);
    if (index == 0) return Type{};
    const uint8_t* place = this->ElementAt(index);
    if constexpr (kIsBits) {
        return (*place >> ((index - 1) % 8)) & 1;
    } else {
        Type value;
        std::memcpy(&value, place, sizeof value);
        return value;
    }
}

template <ValueKind Kind>
void ValueArray<Kind>::Put(Type value, int32_t index) {
    uint8_t* place = this->ElementAt(index);
    if constexpr (kIsBits) {
        const uint8_t bit = uint8_t(1u << ((index - 1) % 8));
        *place = value != 0 ? (*place | bit) : (*place & ~bit);
    } else {
        std::memcpy(place, &value, sizeof value);
    }
}

template <ValueKind Kind>
void ValueArray<Kind>::Store(Type value, int32_t index) {
    index = this->ResolveIndex(index);
    if (index == 0) return;
    Put(value, index);
    if constexpr (Kind != ValueKind::Date) this->ResortIfSorted();
}

template <ValueKind Kind>
void ValueArray<Kind>::FormatTo(String& text, const String* format, int32_t index) const {
    if constexpr (kIsBits) {
        text.Clear();
    } else {
        TypedValue<Kind, HandleArray>::FormatTo(text, format, index);
    }
}

template <ValueKind Kind>
void ValueArray<Kind>::AssignFrom(const ValueBase& source, int32_t index) {
    if constexpr (Kind == ValueKind::Date) return;
    if constexpr (Kind == ValueKind::Real) {
        Store(source.GetReal(), index);
    } else if constexpr (Kind == ValueKind::Time) {
        Store(source.GetTime(), index);
    } else if constexpr (Kind == ValueKind::Boolean) {
        Store(source.GetLong() != 0, index);
    } else if constexpr (Kind != ValueKind::Date) {
        Store(static_cast<Type>(source.GetLong()), index);
    }
}

template <ValueKind Kind>
void ValueArray<Kind>::AssignFromString(const String& source, int32_t index) {
    AssignFromValue(source, index);
}

template <ValueKind Kind>
void ValueArray<Kind>::AssignFromValue(const ValueBase& source, int32_t index) {
    if constexpr (Kind == ValueKind::Long) {
        Store(source.GetLong(), index);
    } else {
        Store(this->ValueOf(source), index);
    }
}

template <ValueKind Kind>
int32_t ValueArray<Kind>::Find(Type value, int32_t start, SearchDirection direction,
                               SearchMode mode) const {
    if constexpr (kIsBits) mode = SearchMode::Equal;
    if constexpr (Kind == ValueKind::Short) direction = SearchDirection::Forward;
    return this->Search(start, direction, mode,
                        [&](int32_t index) { return this->Order(Load(index), value); });
}

template <ValueKind Kind>
int32_t ValueArray<Kind>::FindValue(const ValueBase& value, int32_t start,
                                    SearchDirection direction, SearchMode mode) const {
    return Find(this->ValueOf(value, start), start, direction, mode);
}

template <ValueKind Kind>
void ValueArray<Kind>::Sort(SortOrder order) {
    if constexpr (!kIsBits) HandleArray::Sort(order);
}

template <ValueKind Kind>
int16_t ValueArray<Kind>::GetMaximum() const requires(Kind == ValueKind::Short) {
    int16_t maximum = INT16_MIN;
    for (int32_t index = 1; index <= this->GetCount(); ++index) {
        maximum = std::max(maximum, Load(index));
    }
    return maximum;
}

template <ValueKind Kind>
int32_t ValueArray<Kind>::CompareElements(int32_t a, int32_t b) const {
    if constexpr (kIsBits) return 0;
    return this->Order(Load(a), Load(b));
}

template <ValueKind Kind>
void ValueArray<Kind>::SwapElements(int32_t a, int32_t b) {
    if constexpr (kIsBits) {
        const Type first = Load(a);
        Put(Load(b), a);
        Put(first, b);
    } else {
        HandleArray::SwapElements(a, b);
    }
}

template <ValueKind Kind>
void ValueArray<Kind>::MoveElements(int32_t from, int32_t to, int32_t count) {
    if constexpr (kIsBits) {
        // In the order that never overwrites a bit before it is moved.
        if (to > from) {
            for (int32_t i = count - 1; i >= 0; --i) Put(Load(from + i), to + i);
        } else {
            for (int32_t i = 0; i < count; ++i) Put(Load(from + i), to + i);
        }
    } else {
        HandleArray::MoveElements(from, to, count);
    }
}

template <ValueKind Kind>
void ValueArray<Kind>::ZeroElements(int32_t index, int32_t count) {
    if constexpr (kIsBits) {
        for (int32_t i = 0; i < count; ++i) Put(0, index + i);
    } else {
        HandleArray::ZeroElements(index, count);
    }
}

template <ValueKind Kind>
ResultCode ValueArray<Kind>::ReadElements(Stream& stream) {
    int32_t count = this->GetCount();
    void* const elements = this->ElementAt(1);
    if constexpr (kIsBits) {
        int32_t bytes = (count + 7) / 8;
        DiscardResult(stream.GetBytes(elements, bytes), "the stream keeps its first failure");
    } else if constexpr (Kind == ValueKind::Short) {
        DiscardResult(stream.ReadShorts(elements, count), "the stream keeps its first failure");
    } else if constexpr (Kind == ValueKind::Long || Kind == ValueKind::Time) {
        DiscardResult(stream.ReadLongs(elements, count), "the stream keeps its first failure");
    } else if constexpr (Kind == ValueKind::Real) {
        DiscardResult(stream.ReadReals(static_cast<double*>(elements), count),
                      "the stream keeps its first failure");
    } else {
        int32_t fields = 3 * count;
        DiscardResult(stream.ReadShorts(elements, fields), "the stream keeps its first failure");
    }
    return stream.CurrentStatus();
}

template <ValueKind Kind>
void ValueArray<Kind>::WriteElements(Stream& stream) {
    const int32_t count = this->GetCount();
    const void* const elements = this->ElementAt(1);
    if constexpr (kIsBits) {
        DiscardResult(stream.PutBytes(elements, (count + 7) / 8),
                      "the stream keeps its first failure");
    } else if constexpr (Kind == ValueKind::Short) {
        DiscardResult(stream.PutShorts(elements, count), "the stream keeps its first failure");
    } else if constexpr (Kind == ValueKind::Long || Kind == ValueKind::Time) {
        DiscardResult(stream.PutLongs(elements, count), "the stream keeps its first failure");
    } else if constexpr (Kind == ValueKind::Real) {
        DiscardResult(stream.PutReals(static_cast<const double*>(elements), count),
                      "the stream keeps its first failure");
    } else {
        DiscardResult(stream.PutShorts(elements, 3 * count), "the stream keeps its first failure");
    }
}

template class ValueArray<ValueKind::Boolean>;
template class ValueArray<ValueKind::Short>;
template class ValueArray<ValueKind::Long>;
template class ValueArray<ValueKind::Real>;
template class ValueArray<ValueKind::Time>;
template class ValueArray<ValueKind::Date>;

}  // namespace kz
