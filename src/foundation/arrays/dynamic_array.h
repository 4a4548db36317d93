// A growable array of fixed-size, trivially copyable elements in one handle. Indexes count from 0.
// An element's address holds until the array grows. What fails leaves the array as it was.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/classlib/base_object.h"
#include "foundation/sort_order.h"
#include "platform/check.h"
#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

// Whether Add keeps the elements in the order of Compare.
enum class InsertionOrder { Unsorted, Sorted };
enum class NewElements { Uninitialised, Zeroed };
enum class Growth { Exact, WithStep };

struct SearchResult {
    bool found = false;
    int32_t position = 0;  // of the element, or where it would go
};

// Searches the indexes below `count`. `compareKeyWith(index)` is negative, 0 or positive.
template <typename CompareKeyWith>
SearchResult Bisect(int32_t count, CompareKeyWith compareKeyWith) {
    int32_t low = 0;
    for (int32_t high = count; low < high;) {
        const int32_t middle = low + (high - low) / 2;
        const int order = compareKeyWith(middle);
        if (order == 0) return {true, middle};
        if (order < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return {false, low};
}

class DynamicArray : public BaseObject {
public:
    DynamicArray(int16_t elementSize, int16_t growStep,
                 InsertionOrder order = InsertionOrder::Unsorted);
    ~DynamicArray() override;
    DynamicArray(const DynamicArray&) = delete;
    DynamicArray& operator=(const DynamicArray&) = delete;

    // These answer the index of the (first) new element, or -1.
    virtual int32_t Add(const void* element);
    virtual int32_t Append(const void* element);
    virtual int32_t AddElements(int32_t count, NewElements contents);

    // An index past the end appends; a negative one fails.
    virtual bool InsertAt(const void* element, int32_t index);
    // These ignore what lies outside the array. RemoveAt and RemoveLast go through RemoveRange.
    virtual void SetAt(int32_t index, const void* element);
    virtual void RemoveAt(int32_t index);
    virtual void RemoveRange(int32_t first, int32_t count);
    virtual void RemoveLast();
    // Also gives up every lock and all capacity.
    virtual void RemoveAll();

    // The index of an element that compares equal, or -1.
    virtual int32_t Find(const void* key);
    SearchResult BinarySearch(const void* key);
    virtual void Sort(SortOrder order);
    // Negative, 0 or positive. Compares the addresses: override it to search or sort by content.
    virtual int Compare(const void* a, const void* b);

    // Makes room for `count` more elements.
    [[nodiscard]] virtual ResultCode EnsureCapacity(int32_t count, Growth growth);

    // Locks nest. A locked array cannot grow beyond its capacity.
    virtual void Lock();
    virtual void Unlock();

    virtual int32_t GetCount() const { return count_; }
    // Of the whole handle, spare capacity included.
    virtual int32_t GetByteSize() const;
    // How many of the `count` elements from `first` exist; 0 unless the first does.
    int32_t CountWithin(int32_t first, int32_t count) const;
    int32_t ElementSize() const { return elementSize_; }

    Ptr Data() const { return data_ ? *data_ : nullptr; }
    Ptr ItemAt(int32_t index) const {
        KZ_ASSERT(index >= 0 && index < count_);
        return Slot(index);
    }
    template <typename T>
    std::span<T> Items() const {
        KZ_ASSERT(sizeof(T) == static_cast<size_t>(elementSize_));
        return {reinterpret_cast<T*>(Data()), static_cast<size_t>(count_)};
    }

    // Hands the elements over in a handle of just their size, and starts again empty.
    [[nodiscard]] Handle DetachHandle();
    // Frees the elements and takes those in `handle` instead.
    void AdoptHandle(Handle handle);

protected:
    // Of the elements first .. end - 1.
    virtual void SortRangeAscending(int32_t first, int32_t end);
    virtual void SortRangeDescending(int32_t first, int32_t end);
    void SwapElements(void* a, void* b) const;

    bool GrowByOne();
    [[nodiscard]] ResultCode SetCapacity(int64_t capacity);
    // Moves the elements from `index` up by `count`; the capacity must be there.
    Ptr OpenGap(int32_t index, int32_t count);
    void CloseGap(int32_t index, int32_t count);

    int32_t Capacity() const { return capacity_; }
    int32_t GrowStep() const { return growStep_; }

private:
    Ptr Slot(int32_t index) const { return Data() + static_cast<ptrdiff_t>(index) * elementSize_; }
    bool Insert(const void* element, int32_t index);
    void QuickSort(int32_t first, int32_t end, SortOrder order);
    int32_t Partition(int32_t first, int32_t end, SortOrder order);

    int32_t count_ = 0;
    int32_t capacity_ = 0;
    Handle data_;
    int16_t growStep_;
    int16_t elementSize_;
    int16_t lockCount_ = 0;
    InsertionOrder order_;
};

// Holds Lock() on an array until the scope ends.
template <typename Array>
class [[nodiscard]] ArrayLock {
public:
    explicit ArrayLock(Array& array) : array_(array) { array_.Lock(); }
    ~ArrayLock() { array_.Unlock(); }
    ArrayLock(const ArrayLock&) = delete;
    ArrayLock& operator=(const ArrayLock&) = delete;

private:
    Array& array_;
};

}  // namespace kz
