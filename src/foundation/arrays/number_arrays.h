// Dynamic arrays of numbers, bytes and small keyed entries.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/arrays/dynamic_array.h"
#include "platform/byte_order.h"

namespace kz {

// Elements that begin with an integer, by which they are compared.
template <std::integral Key, typename Element = Key>
class NumberKeyedArray : public DynamicArray {
public:
    explicit NumberKeyedArray(int16_t growStep = 16, InsertionOrder order = InsertionOrder::Sorted)
        : DynamicArray(sizeof(Element), growStep, order) {}

    int Compare(const void* a, const void* b) override {
        const Key first = LoadInteger<Key>(a);
        const Key second = LoadInteger<Key>(b);
        return (first > second) - (first < second);
    }

    int32_t AddValue(Element value) { return Add(&value); }
    int32_t FindValue(Key key) { return Find(&key); }
    Element& operator[](int32_t index) const { return *reinterpret_cast<Element*>(ItemAt(index)); }
};

using SortedShortArray = NumberKeyedArray<int16_t>;
using SortedLongArray = NumberKeyedArray<int32_t>;
using KeyedULongArray = NumberKeyedArray<uint32_t>;

// Table and field numbers, ordered by table and then field.
class FieldPairArray : public KeyedULongArray {
public:
    using KeyedULongArray::KeyedULongArray;

    struct Pair {
        int16_t table = 0;
        int16_t field = 0;
    };
    int32_t AddPair(int16_t table, int16_t field);
    Pair GetPair(int32_t index) const;
};

struct KeyValueEntry {
    uint32_t key;
    int16_t value;
};

// A map from nonzero keys to small numbers. An address is keyed by its Ref32 value.
class KeyValueArray : public NumberKeyedArray<uint32_t, KeyValueEntry> {
public:
    // A key that is present keeps its value. False when the key is 0 or memory has run out.
    bool AddIfAbsent(int16_t value, uint32_t key);
    std::optional<int16_t> FindKey(uint32_t key);
    // Answers the value that the key had, or 0.
    int16_t RemoveKey(uint32_t key);
};

class ByteArray : public DynamicArray {
public:
    explicit ByteArray(int16_t growStep) : DynamicArray(1, growStep) {}
};

// Bytes handled in runs. A run passed in must not lie in the array itself.
class ByteRunArray : public ByteArray {
public:
    using ByteArray::ByteArray;

    // Answers the offset of the run, or -1.
    int32_t AppendBytes(const void* bytes, int32_t count);
    // An offset past the end appends.
    bool InsertBytes(const void* bytes, int32_t offset, int32_t count);
    // These three do nothing unless the whole range is in the array.
    void RemoveBytes(int32_t offset, int32_t count);
    void CopyBytesOut(void* destination, int32_t offset, int32_t count) const;
    void DropTail(int32_t count);

private:
    bool Holds(int32_t offset, int32_t count) const;
};

}  // namespace kz
