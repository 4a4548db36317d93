// Arrays of items of any size, kept back to back. Indexes count from 0, and those outside the
// array are ignored. An item passed in must not lie in the array itself.
#pragma once

#include <cstdint>

#include "foundation/arrays/number_arrays.h"
#include "platform/byte_io.h"

namespace kz {

class RunArray : public BaseObject {
public:
    explicit RunArray(InsertionOrder order = InsertionOrder::Unsorted, int16_t itemGrowStep = 16,
                      int16_t byteGrowStep = 256);

    // These answer the item's index, or -1. AddRaw appends even to a sorted array.
    virtual int32_t Add(ByteSpan item);
    virtual int32_t AddRaw(ByteSpan item);
    virtual bool InsertAt(ByteSpan item, int32_t index);
    virtual bool Replace(int32_t index, ByteSpan item);

    // Good until the array changes; empty for an index outside the array.
    virtual ByteSpan ItemPointer(int32_t index) const;
    // Copies as much as fits, and answers how many bytes that was.
    virtual int32_t CopyItemOut(int32_t index, MutableByteSpan destination) const;

    virtual void RemoveAt(int32_t index);
    virtual void RemoveLast();
    virtual void RemoveRange(int32_t first, int32_t count);
    virtual void RemoveAll();

    virtual int32_t GetCount() const { return SlotCount(); }
    virtual int32_t GetByteSize() const { return bytes_.GetCount(); }
    virtual void Lock();
    virtual void Unlock();
    [[nodiscard]] virtual ResultCode EnsureCapacity(int32_t items, int32_t bytes, Growth growth);

    virtual SearchResult BinarySearch(ByteSpan key);
    // Compares the addresses: override it to search by content.
    virtual int Compare(ByteSpan a, ByteSpan b);

protected:
    int32_t SlotCount() const { return offsets_.GetCount(); }

private:
    int32_t StartOf(int32_t index) const;
    void ShiftOffsets(int32_t first, int32_t distance);

    SortedLongArray offsets_;
    ByteRunArray bytes_;
    InsertionOrder order_;
};

// Items are texts, compared in the system's sort order.
class StringRunArray : public RunArray {
public:
    using RunArray::RunArray;
    int Compare(ByteSpan a, ByteSpan b) override;
};

// Items keep their indexes for good: a removed item is emptied, and Add uses its index again.
class RecyclingStringRunArray : public StringRunArray {
public:
    int32_t Add(ByteSpan item) override;
    void RemoveRange(int32_t first, int32_t count) override;
    void RemoveAll() override;
    int32_t GetCount() const override { return SlotCount() - freed_.GetCount(); }

private:
    SortedLongArray freed_{16, InsertionOrder::Unsorted};
};

}  // namespace kz
