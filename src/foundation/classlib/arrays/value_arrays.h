// Arrays of booleans, numbers, times and dates.
#pragma once

#include "foundation/classlib/arrays/array_declarations.h"
#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/values/typed_value.h"

namespace kz {

// `Kind` is that of one element. Booleans take one bit each, the lowest bit first.
template <ValueKind Kind>
class ValueArray final : public TypedValue<Kind, HandleArray> {
public:
    using Type = typename KindStorage<Kind>::Type;

    explicit ValueArray(int32_t count = 0);
    ValueArray(const ValueArray& other) : ValueArray() { this->CopyStructure(other); }

    std::unique_ptr<ValueBase> Clone() const override;
    ValueKind GetKind() const override;
    ValueKind GetElementKind() const override { return Kind; }

    // A bit has no text.
    void FormatTo(String& text, const String* format = nullptr,
                  int32_t index = kCurrentElement) const override;
    // Elements have no null flag.
    void AssignFrom(const ValueBase& source, int32_t index = kCurrentElement) override;
    void AssignFromString(const String& source, int32_t index = kCurrentElement) override;
    void AssignFromValue(const ValueBase& source, int32_t index = kCurrentElement) override;

    // Shorts are always searched forward, and bits always for an equal one.
    int32_t Find(Type value, int32_t start = 1,
                 SearchDirection direction = SearchDirection::Forward,
                 SearchMode mode = SearchMode::Equal) const;
    int32_t FindValue(const ValueBase& value, int32_t start = 1,
                      SearchDirection direction = SearchDirection::Forward,
                      SearchMode mode = SearchMode::Equal) const override;

    // Bits are not sorted.
    void Sort(SortOrder order = SortOrder::Ascending) override;

    // The lowest short when there is no element.
    int16_t GetMaximum() const requires(Kind == ValueKind::Short);

private:
    static constexpr bool kIsBits = Kind == ValueKind::Boolean;

    Type Load(int32_t index) const override;
    void Store(Type value, int32_t index) override;
    void Put(Type value, int32_t index);

    int32_t CompareElements(int32_t a, int32_t b) const override;
    void SwapElements(int32_t a, int32_t b) override;
    void MoveElements(int32_t from, int32_t to, int32_t count) override;
    void ZeroElements(int32_t index, int32_t count) override;
    [[nodiscard]] ResultCode ReadElements(Stream& stream) override;
    void WriteElements(Stream& stream) override;
};

}  // namespace kz
