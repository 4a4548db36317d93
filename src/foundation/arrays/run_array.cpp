#include "foundation/arrays/run_array.h"

#include <algorithm>

#include "foundation/memory/bytes.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {

namespace {

int32_t SizeOf(ByteSpan bytes) {
    return static_cast<int32_t>(bytes.size());
}

}  // namespace

RunArray::RunArray(InsertionOrder order, int16_t itemGrowStep, int16_t byteGrowStep)
    : offsets_(itemGrowStep, InsertionOrder::Unsorted), bytes_(byteGrowStep), order_(order) {}

int32_t RunArray::Add(ByteSpan item) {
    if (order_ == InsertionOrder::Unsorted) return AddRaw(item);
    const int32_t position = BinarySearch(item).position;
    return InsertAt(item, position) ? position : -1;
}

int32_t RunArray::AddRaw(ByteSpan item) {
    const int32_t index = SlotCount();
    return InsertAt(item, index) ? index : -1;
}

bool RunArray::InsertAt(ByteSpan item, int32_t index) {
    if (index < 0) return false;
    index = std::min(index, SlotCount());
    const int32_t start = StartOf(index);
    if (!offsets_.InsertAt(&start, index)) return false;
    if (Replace(index, item)) return true;
    offsets_.RemoveAt(index);
    return false;
}

// The new bytes go in before the old ones go out, so that a failure loses nothing.
bool RunArray::Replace(int32_t index, ByteSpan item) {
    if (index < 0 || index >= SlotCount()) return false;
    const int32_t start = StartOf(index);
    const int32_t oldSize = StartOf(index + 1) - start;
    if (!bytes_.InsertBytes(item.data(), start, SizeOf(item))) return false;
    bytes_.RemoveBytes(start + SizeOf(item), oldSize);
    ShiftOffsets(index + 1, SizeOf(item) - oldSize);
    return true;
}

ByteSpan RunArray::ItemPointer(int32_t index) const {
    if (index < 0 || index >= SlotCount()) return {};
    return {bytes_.Data() + StartOf(index), bytes_.Data() + StartOf(index + 1)};
}

int32_t RunArray::CopyItemOut(int32_t index, MutableByteSpan destination) const {
    const ByteSpan item = ItemPointer(index);
    const int32_t count = std::min(SizeOf(item), SizeOf(destination));
    CopyBytes(item.data(), destination.data(), count);
    return count;
}

void RunArray::RemoveAt(int32_t index) {
    RemoveRange(index, 1);
}

void RunArray::RemoveLast() {
    RemoveAt(SlotCount() - 1);
}

void RunArray::RemoveRange(int32_t first, int32_t count) {
    count = offsets_.CountWithin(first, count);
    if (count == 0) return;
    const int32_t size = StartOf(first + count) - StartOf(first);
    bytes_.RemoveBytes(StartOf(first), size);
    offsets_.RemoveRange(first, count);
    ShiftOffsets(first, -size);
}

void RunArray::RemoveAll() {
    offsets_.RemoveAll();
    bytes_.RemoveAll();
}

void RunArray::Lock() {
    offsets_.Lock();
    bytes_.Lock();
}

void RunArray::Unlock() {
    bytes_.Unlock();
    offsets_.Unlock();
}

ResultCode RunArray::EnsureCapacity(int32_t items, int32_t bytes, Growth growth) {
    const ResultCode result = offsets_.EnsureCapacity(items, growth);
    return result != kNoError ? result : bytes_.EnsureCapacity(bytes, growth);
}

SearchResult RunArray::BinarySearch(ByteSpan key) {
    const ArrayLock lock(*this);
    return Bisect(SlotCount(), [&](int32_t index) { return Compare(key, ItemPointer(index)); });
}

int RunArray::Compare(ByteSpan a, ByteSpan b) {
    return (a.data() > b.data()) - (a.data() < b.data());
}

int32_t RunArray::StartOf(int32_t index) const {
    return index < SlotCount() ? offsets_[index] : bytes_.GetCount();
}

void RunArray::ShiftOffsets(int32_t first, int32_t distance) {
    for (int32_t& offset : offsets_.Items<int32_t>().subspan(first)) offset += distance;
}

int StringRunArray::Compare(ByteSpan a, ByteSpan b) {
    return toolbox::CompareText(AsText(a), AsText(b));
}

int32_t RecyclingStringRunArray::Add(ByteSpan item) {
    if (freed_.GetCount() == 0) return AddRaw(item);
    const int32_t index = freed_[freed_.GetCount() - 1];
    if (!Replace(index, item)) return -1;
    freed_.RemoveLast();
    return index;
}

void RecyclingStringRunArray::RemoveRange(int32_t first, int32_t count) {
    if (first < 0) return;
    for (int32_t index = first; index < SlotCount() && index - first < count; ++index) {
        Replace(index, {});
        if (freed_.FindValue(index) < 0) freed_.AddValue(index);
    }
}

void RecyclingStringRunArray::RemoveAll() {
    RunArray::RemoveAll();
    freed_.RemoveAll();
}

}  // namespace kz
