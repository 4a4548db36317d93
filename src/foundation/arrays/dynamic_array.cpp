/*
 * Keeps the elements packed at the front of one relocatable handle, with a count of those in use
 * and a capacity that may be larger. An insertion first secures capacity, then moves the tail up
 * to open a gap, then fills it, so a failure comes before anything has moved. Removing a range
 * closes the gap and keeps the spare room. Searching and sorting go through the virtual Compare
 * and hold a lock meanwhile, because they pass raw element addresses to it.
 */
#include "foundation/arrays/dynamic_array.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/memory/bytes.h"
#include "platform/toolbox/memory.h"

namespace kz {

// A step of at least 1 guarantees that GrowByOne really makes room. The handle may be null when
// memory is short; SetCapacity tries again to create it.
DynamicArray::DynamicArray(int16_t elementSize, int16_t growStep, InsertionOrder order)
    : data_(toolbox::NewHandle(0)),
      growStep_(std::max<int16_t>(growStep, 1)),
      elementSize_(elementSize),
      order_(order) {
    KZ_ASSERT(elementSize > 0);
}

DynamicArray::~DynamicArray() {
    if (data_ != nullptr) toolbox::DisposeHandle(data_);
}

// Adding and removing ----------------------------------------------------------------------------

int32_t DynamicArray::Add(const void* element) {
    if (order_ == InsertionOrder::Unsorted) return Append(element);
    // Equal elements are all kept: a new one goes in at the position of the equal element that the
    // search met.
    const int32_t position = BinarySearch(element).position;
    return InsertAt(element, position) ? position : -1;
}

// Does not look at the insertion order. On a sorted array the caller must append in order or sort
// afterwards, or searches will miss elements.
int32_t DynamicArray::Append(const void* element) {
    return Insert(element, count_) ? count_ - 1 : -1;
}

bool DynamicArray::InsertAt(const void* element, int32_t index) {
    if (index >= count_) return Append(element) >= 0;
    return index >= 0 && Insert(element, index);
}

bool DynamicArray::Insert(const void* element, int32_t index) {
    // One of our own elements would move from under the caller's pointer.
    std::vector<uint8_t> copy;
    // This must come before growing, which may move the block and leave `element` pointing at the
    // old place.
    if (const auto* bytes = static_cast<const uint8_t*>(element);
        bytes >= Data() && bytes < Slot(count_)) {
        copy.assign(bytes, bytes + elementSize_);
        element = copy.data();
    }
    if (!GrowByOne()) return false;
    CopyBytes(element, OpenGap(index, 1), elementSize_);
    return true;
}

// A count of 0 succeeds and answers the current count. The elements go at the end whatever the
// insertion order, so a sorted array needs a Sort once they are filled in.
int32_t DynamicArray::AddElements(int32_t count, NewElements contents) {
    if (count < 0 || EnsureCapacity(count, Growth::Exact) != kNoError) return -1;
    const int32_t first = count_;
    const Ptr added = OpenGap(first, count);
    if (contents == NewElements::Zeroed) ZeroBytes(added, count * elementSize_);
    return first;
}

void DynamicArray::SetAt(int32_t index, const void* element) {
    if (index >= 0 && index < count_) CopyBytes(element, Slot(index), elementSize_);
}

void DynamicArray::RemoveAt(int32_t index) {
    RemoveRange(index, 1);
}

void DynamicArray::RemoveRange(int32_t first, int32_t count) {
    CloseGap(first, CountWithin(first, count));
}

void DynamicArray::RemoveLast() {
    // On an empty array this passes -1, which CountWithin turns into a count of 0.
    RemoveAt(count_ - 1);
}

void DynamicArray::RemoveAll() {
    // With the lock count at 0, an ArrayLock that is still alive does nothing harmful when its
    // scope ends: Unlock ignores the surplus call.
    if (std::exchange(lockCount_, 0) > 0) toolbox::UnlockHandle(data_);
    count_ = 0;
    DiscardResult(SetCapacity(0), "shrinking the block, which cannot fail");
}

int32_t DynamicArray::CountWithin(int32_t first, int32_t count) const {
    // With 10 elements, 5 from index 8 gives 2. A negative count gives 0.
    return first >= 0 && first < count_ ? std::clamp(count, 0, count_ - first) : 0;
}

Ptr DynamicArray::OpenGap(int32_t index, int32_t count) {
    KZ_ASSERT(count <= capacity_ - count_);
    // The gap still holds old bytes, which the caller must overwrite or clear.
    BlockMoveFast(Slot(index), Slot(index + count), (count_ - index) * elementSize_);
    count_ += count;
    return Slot(index);
}

void DynamicArray::CloseGap(int32_t index, int32_t count) {
    if (count <= 0) return;
    // The count is lowered first so that count_ - index is the length of the tail: closing 3 at
    // index 2 of 10 moves 5 elements from 5 down to 2.
    count_ -= count;
    BlockMoveFast(Slot(index + count), Slot(index), (count_ - index) * elementSize_);
}

// The handle -------------------------------------------------------------------------------------

ResultCode DynamicArray::SetCapacity(int64_t capacity) {
    if (data_ == nullptr) data_ = toolbox::NewHandle(0);
    // Computed in 64 bits, so that a size beyond what a handle can have is refused instead of
    // overflowing. The capacity changes only once the resize has succeeded.
    const int64_t bytes = capacity * elementSize_;
    if (data_ == nullptr || bytes > INT32_MAX) return kMemoryFull;
    const ResultCode result = toolbox::SetHandleSize(data_, static_cast<int32_t>(bytes));
    if (result == kNoError) capacity_ = static_cast<int32_t>(capacity);
    return result;
}

bool DynamicArray::GrowByOne() {
    return count_ < capacity_ || SetCapacity(int64_t{capacity_} + growStep_) == kNoError;
}

ResultCode DynamicArray::EnsureCapacity(int32_t count, Growth growth) {
    const int64_t needed = int64_t{count_} + count;
    if (needed <= capacity_) return kNoError;
    // With 10 elements, room for 12 and a step of 16, asking for 5 more gives a capacity of 15
    // when exact and 31 with the step.
    return SetCapacity(growth == Growth::WithStep ? needed + growStep_ : needed);
}

void DynamicArray::Lock() {
    if (lockCount_++ == 0) toolbox::LockHandle(data_);
}

void DynamicArray::Unlock() {
    if (lockCount_ > 0 && --lockCount_ == 0) toolbox::UnlockHandle(data_);
}

int32_t DynamicArray::GetByteSize() const {
    return toolbox::GetHandleSize(data_);
}

// The caller owns the handle from here on. It leaves unlocked and trimmed to the elements in use.
Handle DynamicArray::DetachHandle() {
    if (std::exchange(lockCount_, 0) > 0) toolbox::UnlockHandle(data_);
    DiscardResult(SetCapacity(count_), "shrinking the block, which cannot fail");
    count_ = capacity_ = 0;
    return std::exchange(data_, toolbox::NewHandle(0));
}

void DynamicArray::AdoptHandle(Handle handle) {
    // Adopting the handle already held must not free it.
    if (data_ != nullptr && data_ != handle) toolbox::DisposeHandle(data_);
    data_ = handle;
    // Bytes beyond the last whole element are not counted: 50 bytes of 4-byte elements make 12. A
    // sorted array expects the contents to be in order already.
    count_ = capacity_ = toolbox::GetHandleSize(handle) / elementSize_;
    lockCount_ = 0;
}

// Searching and sorting --------------------------------------------------------------------------

int DynamicArray::Compare(const void* a, const void* b) {
    return (a > b) - (a < b);
}

// Among equal elements an unsorted array answers the first, a sorted one whichever the bisection
// meets.
int32_t DynamicArray::Find(const void* key) {
    if (order_ == InsertionOrder::Sorted) {
        const SearchResult result = BinarySearch(key);
        return result.found ? result.position : -1;
    }
    const ArrayLock lock(*this);
    for (int32_t index = 0; index < count_; ++index) {
        if (Compare(Slot(index), key) == 0) return index;
    }
    return -1;
}

SearchResult DynamicArray::BinarySearch(const void* key) {
    const ArrayLock lock(*this);
    // The key goes first, as Bisect expects a negative result when it lies before the element.
    // This relies on ascending order, so it does not work after a descending sort.
    return Bisect(count_, [&](int32_t index) { return Compare(key, Slot(index)); });
}

void DynamicArray::Sort(SortOrder order) {
    const ArrayLock lock(*this);
    order == SortOrder::Ascending ? SortRangeAscending(0, count_) : SortRangeDescending(0, count_);
}

void DynamicArray::SortRangeAscending(int32_t first, int32_t end) {
    QuickSort(first, end, SortOrder::Ascending);
}

void DynamicArray::SortRangeDescending(int32_t first, int32_t end) {
    QuickSort(first, end, SortOrder::Descending);
}

void DynamicArray::SwapElements(void* a, void* b) const {
    if (a == b) return;
    std::swap_ranges(static_cast<Ptr>(a), static_cast<Ptr>(a) + elementSize_, static_cast<Ptr>(b));
}

// Recursing only into the shorter part keeps the depth logarithmic on a small process stack.
void DynamicArray::QuickSort(int32_t first, int32_t end, SortOrder order) {
    while (end - first > 1) {
        // The pivot is already in its final place and belongs to neither part, so each pass
        // shrinks the range even when one part is empty.
        const int32_t pivot = Partition(first, end, order);
        if (pivot - first < end - pivot) {
            QuickSort(first, pivot, order);
            first = pivot + 1;
        } else {
            QuickSort(pivot + 1, end, order);
            end = pivot;
        }
    }
}

// The pivot comes from the middle and both scans stop at its equals, so that neither sorted nor
// uniform input is slow. Answers where the pivot ends up.
int32_t DynamicArray::Partition(int32_t first, int32_t end, SortOrder order) {
    // The pivot waits in the first slot, out of the way of the scans. Its address stays good
    // because Sort holds the lock.
    const Ptr pivot = Slot(first);
    SwapElements(pivot, Slot(first + (end - first) / 2));
    const auto precedes = [&](const void* a, const void* b) {
        return order == SortOrder::Ascending ? Compare(a, b) < 0 : Compare(a, b) > 0;
    };
    int32_t low = first + 1;
    int32_t high = end - 1;
    for (;;) {
        while (low <= high && precedes(Slot(low), pivot)) ++low;
        while (low <= high && precedes(pivot, Slot(high))) --high;
        // The scans can meet only on an equal of the pivot; otherwise they have crossed. Either
        // way `high` is the last slot that does not belong after the pivot. For 4 9 5 1 7 the
        // pivot 5 ends at index 2, giving 4 1 5 9 7.
        if (low >= high) break;
        SwapElements(Slot(low++), Slot(high--));
    }
    SwapElements(pivot, Slot(high));
    return high;
}

}  // namespace kz
