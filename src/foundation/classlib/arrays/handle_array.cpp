/*
 * Keeps equal-sized elements in one resizable handle and does the counting, moving, sorting and
 * streaming that do not depend on their kind. InsertGap, the appends and ReadFrom grow the array
 * through SetCount; RemoveElements closes the gap first and then lets SetCount cut off the tail.
 * Comparing, releasing and cloning elements is left to virtual hooks. Linked arrays share one list
 * of members, so that a sort of one can carry its rearrangement over to the others.
 */
#include "foundation/classlib/arrays/handle_array.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/streams/stream.h"
#include "platform/result_code.h"

namespace kz {

HandleArray::~HandleArray() {
    // Comes first, so that no linked array keeps a pointer to this one. Elements that own
    // something must have been released by the derived destructor, because a virtual call from
    // here no longer reaches its ReleaseRange.
    LinkTo(nullptr);
    HandleManager::DisposeHandle(elements_);
}

void HandleArray::SetCurrent(int32_t index) {
    current_ = std::clamp(index, 0, count_);
}

int32_t HandleArray::ResolveIndex(int32_t index) const {
    if (index == kCurrentElement) index = current_;
    return index >= 1 && index <= count_ ? index : 0;
}

uint8_t* HandleArray::ElementAt(int32_t index) const {
    // The product is taken in 64 bits, since the offset in bits can pass the 32-bit range when the
    // bytes do not. With 32-bit elements index 3 gives 2 * 32 / 8 = 8; with one-bit elements index
    // 10 gives 9 / 8 = 1, the second byte.
    return *elements_ + (int64_t{index - 1} * elementBits_) / 8;
}

bool HandleArray::Reserve(int32_t count, HandleFit fit) {
    const int64_t bytes = BytesFor(count);
    if (bytes > INT32_MAX) return false;
    if (elements_ == nullptr) {
        elements_ = HandleManager::NewHandleClear(static_cast<int32_t>(bytes));
        return elements_ != nullptr;
    }
    const int32_t size = HandleManager::GetHandleSize(elements_);
    if (bytes <= size && fit == HandleFit::Loose) return true;
    return HandleManager::SetHandleSizeZeroed(elements_, static_cast<int32_t>(bytes));
}

bool HandleArray::SetCount(int32_t count, HandleFit fit) {
    count = std::max(count, 0);
    if (count == count_ && fit == HandleFit::Loose) return true;
    if (count < count_) ReleaseRange(count + 1, count_ - count);
    const int32_t old = count_;
    if (!Reserve(count, fit)) return false;
    count_ = count;
    // Needed even when the handle did not grow: after going from 5 elements to 3 and back to 5, a
    // loose handle may still hold the old fourth and fifth.
    if (count > old) ZeroElements(old + 1, count - old);
    current_ = std::min(current_, count_);
    return true;
}

bool HandleArray::InsertGap(int32_t index, int32_t count, Resort resort) {
    if (count <= 0) return true;
    index = std::clamp(index, 1, count_ + 1);
    const int32_t old = count_;
    if (!SetCount(old + count)) return false;
    if (index <= old) {
        MoveElements(index, index + count, old - index + 1);
        ZeroElements(index, count);
        if (current_ >= index) current_ += count;
    }
    if (resort == Resort::IfSorted) ResortIfSorted();
    return true;
}

bool HandleArray::CopyFrom(const HandleArray& source) {
    if (&source == this) return true;
    if (source.GetKind() != GetKind()) return false;
    // The copy is made before anything is released, so a failure leaves this array intact. It
    // holds the source's bytes, pointers included, until CloneElements gives the array elements of
    // its own.
    const Handle copy =
        source.elements_ != nullptr ? HandleManager::DuplicateHandle(source.elements_) : nullptr;
    if (source.elements_ != nullptr && copy == nullptr) return false;
    ReleaseRange(1, count_);
    HandleManager::DisposeHandle(elements_);
    elements_ = copy;
    count_ = source.count_;
    current_ = source.current_;
    CloneElements();
    return true;
}

// Releases no old elements, and so suits only an array that has none. Without memory the array
// stays empty.
void HandleArray::CopyStructure(const HandleArray& source) {
    const Handle copy =
        source.elements_ != nullptr ? HandleManager::DuplicateHandle(source.elements_) : nullptr;
    if (source.elements_ != nullptr && copy == nullptr) return;
    HandleManager::DisposeHandle(elements_);
    elements_ = copy;
    count_ = source.count_;
    current_ = count_;
    sorted_ = source.sorted_;
    CloneElements();
}

void HandleArray::RemoveElements(int32_t index, int32_t count) {
    if (index < 1 || index > count_ || count <= 0) return;
    count = std::min(count, count_ - index + 1);
    ReleaseRange(index, count);
    const int32_t behind = count_ - index - count + 1;
    // The move clears the slots it vacates. Otherwise the release in SetCount would meet owned
    // elements that now also lie further down, and let go of them.
    if (behind > 0) MoveElements(index + count, index, behind);
    // With 2 and 3 removed, a current 5 becomes 3, while a current 3 falls back to 1, the element
    // before the gap.
    if (current_ >= index + count) {
        current_ -= count;
    } else if (current_ >= index) {
        current_ = index - 1;
    }
    static_cast<void>(SetCount(count_ - count, HandleFit::Exact));
}

int32_t HandleArray::AppendEmpty(LinkedArrays linked) {
    // No sorting yet: the caller still has to fill the element at this very index, and a sort
    // could carry the empty one elsewhere.
    if (!InsertGap(count_ + 1, 1, Resort::No)) return kElementNotFound;
    if (linked == LinkedArrays::Grow && group_ != nullptr) {
        for (HandleArray* other : *group_) {
            if (other != this)
                static_cast<void>(other->InsertGap(other->count_ + 1, 1, Resort::No));
        }
    }
    return count_;
}

template <typename SetElement>
int32_t HandleArray::AppendWith(LinkedArrays linked, SetElement set) {
    const int32_t index = AppendEmpty(linked);
    if (index == kElementNotFound) return kElementNotFound;
    set(index);
    return count_;
}

int32_t HandleArray::AppendBoolean(uint8_t value, LinkedArrays linked) {
    return AppendWith(linked, [&](int32_t index) { SetBoolean(value, index); });
}
int32_t HandleArray::AppendShort(int16_t value, LinkedArrays linked) {
    return AppendWith(linked, [&](int32_t index) { SetShort(value, index); });
}
int32_t HandleArray::AppendLong(int32_t value, LinkedArrays linked) {
    return AppendWith(linked, [&](int32_t index) { SetLong(value, index); });
}
int32_t HandleArray::AppendReal(double value, LinkedArrays linked) {
    return AppendWith(linked, [&](int32_t index) { SetReal(value, index); });
}
int32_t HandleArray::AppendTime(int32_t value, LinkedArrays linked) {
    return AppendWith(linked, [&](int32_t index) { SetTime(value, index); });
}
int32_t HandleArray::AppendDate(Date value, LinkedArrays linked) {
    return AppendWith(linked, [&](int32_t index) { SetDate(value, index); });
}
int32_t HandleArray::AppendFrom(const ValueBase& value, LinkedArrays linked) {
    return AppendWith(linked, [&](int32_t index) { AssignFrom(value, index); });
}
int32_t HandleArray::AppendString(const String& value, LinkedArrays linked) {
    return AppendWith(linked, [&](int32_t index) { AssignFromString(value, index); });
}

void HandleArray::LinkTo(HandleArray* other) {
    if (group_ != nullptr) {
        std::erase(*group_, this);
        // A group of one is dissolved, so that a null group_ means not linked. The last member
        // drops its reference while this array still keeps the list alive.
        if (group_->size() == 1) group_->front()->group_.reset();
        group_.reset();
    }
    if (other == nullptr || other == this) return;
    if (other->group_ == nullptr) other->group_ = std::make_shared<Group>(Group{other});
    group_ = other->group_;
    group_->push_back(this);
}

void HandleArray::SetSorted(bool sorted) {
    const bool starts = sorted && !sorted_;
    sorted_ = sorted;
    if (starts) Sort(SortOrder::Ascending);
}

void HandleArray::ResortIfSorted() {
    if (sorted_) Sort(SortOrder::Ascending);
}

void HandleArray::Reverse() {
    for (int32_t a = 1, b = count_; a < b; ++a, --b) SwapElements(a, b);
}

bool HandleArray::Suits(int32_t order, SearchMode mode) {
    switch (mode) {
        case SearchMode::Equal: return order == 0;
        case SearchMode::Less: return order < 0;
        case SearchMode::LessOrEqual: return order <= 0;
        case SearchMode::Greater: return order > 0;
        case SearchMode::GreaterOrEqual: return order >= 0;
    }
    return true;
}

std::vector<int32_t> HandleArray::SortedIndexes(SortOrder order) const {
    std::vector<int32_t> indexes(static_cast<size_t>(count_));
    std::iota(indexes.begin(), indexes.end(), 1);
    const int32_t direction = order == SortOrder::Descending ? -1 : 1;
    // Equal elements keep their order in both directions, as only the sign of the comparison is
    // turned. The values 20, 10, 30 give 2, 1, 3 ascending and 3, 1, 2 descending.
    std::stable_sort(indexes.begin(), indexes.end(),
                     [&](int32_t a, int32_t b) { return direction * CompareElements(a, b) < 0; });
    return indexes;
}

// Element i takes the old element sources[i - 1], by exchanges, so that any kind of element can
// follow.
void HandleArray::Rearrange(std::vector<int32_t> sources) {
    const auto apply = [&](HandleArray& array) {
        const size_t count = sources.size();
        // at[p] is the old index of the element now at p, and where[e] is the place where old
        // element e now lies. For sources 3, 1, 2 the first exchange is of places 1 and 3, the
        // second of 2 and 3, and the last element is then in place. Old element 1 ends at 2, so a
        // current index of 1 becomes 2.
        std::vector<int32_t> at(count + 1), where(count + 1);
        for (size_t i = 1; i <= count; ++i) at[i] = where[i] = static_cast<int32_t>(i);
        const int32_t current = array.current_;
        for (size_t i = 1; i <= count; ++i) {
            const int32_t wanted = sources[i - 1];
            const int32_t from = where[static_cast<size_t>(wanted)];
            if (from == static_cast<int32_t>(i)) continue;
            array.SwapElements(static_cast<int32_t>(i), from);
            const int32_t displaced = at[i];
            at[static_cast<size_t>(from)] = displaced;
            where[static_cast<size_t>(displaced)] = from;
            at[i] = wanted;
            where[static_cast<size_t>(wanted)] = static_cast<int32_t>(i);
        }
        if (current > 0) array.current_ = where[static_cast<size_t>(current)];
    };
    if (group_ == nullptr) {
        apply(*this);
        return;
    }
    for (HandleArray* array : *group_) {
        if (array == this || array->GetElementKind() != ValueKind::Boolean) apply(*array);
    }
}

void HandleArray::Sort(SortOrder order) {
    // Fewer elements are in order already.
    constexpr int32_t kFewestToOrder = 2;
    if (count_ < kFewestToOrder) return;
    if (group_ != nullptr) {
        // The rearrangement applies this array's indexes to the linked ones, so they must all be
        // equally long.
        for (const HandleArray* array : *group_) {
            if (array->count_ != count_) return;
        }
    }
    Rearrange(SortedIndexes(order));
}

void HandleArray::SwapElements(int32_t a, int32_t b) {
    const size_t size = static_cast<size_t>(elementBits_ / 8);
    // An element narrower than a byte gives a size of 0 and nothing is exchanged, so a kind stored
    // in bits has to override this.
    std::swap_ranges(ElementAt(a), ElementAt(a) + size, ElementAt(b));
}

void HandleArray::MoveElements(int32_t from, int32_t to, int32_t count) {
    if (from == to || count <= 0) return;
    const size_t size = static_cast<size_t>(elementBits_ / 8);
    std::memmove(ElementAt(to), ElementAt(from), size * static_cast<size_t>(count));
    // What the move left behind is cleared.
    if (from < to) {
        // For 3 elements moved from 2 to 4 this clears 2 and 3 only, since 4 already holds a moved
        // one.
        ZeroElements(from, std::min(count, to - from));
    } else {
        // For 3 elements moved from 4 to 2, places 2 to 4 are filled, which leaves 5 and 6 to
        // clear.
        const int32_t firstLeft = std::max(from, to + count);
        ZeroElements(firstLeft, from + count - firstLeft);
    }
}

void HandleArray::ZeroElements(int32_t index, int32_t count) {
    if (count <= 0) return;
    std::memset(ElementAt(index), 0, static_cast<size_t>(elementBits_ / 8) * size_t(count));
}

ResultCode HandleArray::WriteTo(Stream& stream, int32_t mode) {
    WriteKindIfTagged(stream, mode);
    DiscardResult(stream.PutLong(count_), "the stream keeps its first failure");
    if (count_ > 0) WriteElements(stream);
    return stream.CurrentStatus();
}

ResultCode HandleArray::ReadFrom(Stream& stream, int32_t) {
    const int32_t count = stream.ReadLong();
    if (!stream.Ok()) return stream.CurrentStatus();
    // A negative count is damage, which the stream reports as the end of its data.
    if (!stream.Require(count < 0 ? -1 : LeastStoredSize(count))) return stream.CurrentStatus();
    // Memory is taken only after the stream has been asked for the least bytes that so many
    // elements need, so a count it cannot back never gets here.
    if (!SetCount(count)) return kMemoryFull;
    if (count > 0) return ReadElements(stream);
    return stream.CurrentStatus();
}

}  // namespace kz
