// The class library's array: a value whose elements lie in one handle, numbered from 1. Every
// getter and setter of ValueBase works on one element. An index that names none is no error: it
// reads as zero and stores nothing. The classes for each kind are in value_arrays.h and
// object_array.h.
#pragma once

#include <memory>
#include <vector>

#include "foundation/arrays/dynamic_array.h"
#include "foundation/classlib/values/value_base.h"

namespace kz {

enum class SearchDirection { Forward, Backward };

// How the element sought stands to the value. In an ObjectArray it is how the value stands to the
// element.
enum class SearchMode { Equal = 0, Less = 1, LessOrEqual = 2, Greater = -1, GreaterOrEqual = -2 };

// Whether an append grows the arrays linked to this one too.
enum class LinkedArrays { Leave, Grow };

// Whether the handle may stay larger than the elements need.
enum class HandleFit { Loose, Exact };

constexpr int32_t kElementNotFound = -1;

class HandleArray : public ValueBase {
public:
    ~HandleArray() override;
    HandleArray(const HandleArray&) = delete;
    HandleArray& operator=(const HandleArray&) = delete;

    virtual ValueKind GetElementKind() const = 0;
    bool IsArray() const override { return true; }
    bool HasValue() const override { return true; }

    int32_t GetCount() const { return count_; }
    // 0 when there is none.
    int32_t GetCurrent() const { return current_; }
    void SetCurrent(int32_t index);
    // Turns kCurrentElement into its index; 0 for an index that names no element.
    int32_t ResolveIndex(int32_t index) const;

    // New elements are zero. These three answer false, and change nothing, without memory.
    bool SetCount(int32_t count, HandleFit fit = HandleFit::Loose);
    // Before the index, which is brought into range.
    enum class Resort { IfSorted, No };
    bool InsertGap(int32_t index, int32_t count, Resort resort = Resort::IfSorted);
    // Also false for an array of another kind.
    bool CopyFrom(const HandleArray& source);
    void RemoveElements(int32_t index, int32_t count);

    // Each answers the new count, or kElementNotFound without memory.
    int32_t AppendBoolean(uint8_t value, LinkedArrays linked = LinkedArrays::Leave);
    int32_t AppendShort(int16_t value, LinkedArrays linked = LinkedArrays::Leave);
    int32_t AppendLong(int32_t value, LinkedArrays linked = LinkedArrays::Leave);
    int32_t AppendReal(double value, LinkedArrays linked = LinkedArrays::Leave);
    int32_t AppendTime(int32_t value, LinkedArrays linked = LinkedArrays::Leave);
    int32_t AppendDate(Date value, LinkedArrays linked = LinkedArrays::Leave);
    int32_t AppendFrom(const ValueBase& value, LinkedArrays linked = LinkedArrays::Leave);
    int32_t AppendString(const String& value, LinkedArrays linked = LinkedArrays::Leave);

    // The first match on the way from `start`, or kElementNotFound.
    virtual int32_t FindValue(const ValueBase& value, int32_t start = 1,
                              SearchDirection direction = SearchDirection::Forward,
                              SearchMode mode = SearchMode::Equal) const = 0;

    // Leaves this array's group and joins that of the other, if one is given. The arrays of a
    // group are the columns of one table.
    void LinkTo(HandleArray* other);

    // Rearranges the linked arrays too, except arrays of bits; does nothing when their counts
    // differ. The current element stays current.
    virtual void Sort(SortOrder order = SortOrder::Ascending);
    // A sorted array sorts itself again whenever an element is set.
    void SetSorted(bool sorted);
    bool IsSorted() const { return sorted_; }
    void Reverse();

    // A count that the stream cannot back leaves the array as it was.
    [[nodiscard]] ResultCode ReadFrom(Stream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteTo(Stream& stream, int32_t mode) override;

protected:
    explicit HandleArray(int32_t elementBits) : elementBits_(elementBits) {}

    // For copy constructors: the elements and the sorted flag, with the last element current.
    void CopyStructure(const HandleArray& source);
    void ResortIfSorted();
    // Adds an empty element, as the appends do.
    int32_t AppendEmpty(LinkedArrays linked);

    // The byte in which an element begins. Good until the count changes.
    uint8_t* ElementAt(int32_t index) const;
    int64_t BytesFor(int64_t count) const { return (count * elementBits_ + 7) / 8; }

    // The first index on the way from `start` whose order, as `compare` gives it, suits the mode.
    template <typename CompareAt>
    int32_t Search(int32_t start, SearchDirection direction, SearchMode mode,
                   CompareAt compare) const {
        const int32_t step = direction == SearchDirection::Forward ? 1 : -1;
        for (int32_t index = start; index >= 1 && index <= count_; index += step) {
            if (Suits(compare(index), mode)) return index;
        }
        return kElementNotFound;
    }

    // Every index that these are given is valid.
    virtual int32_t CompareElements(int32_t a, int32_t b) const = 0;
    virtual void SwapElements(int32_t a, int32_t b);
    virtual void MoveElements(int32_t from, int32_t to, int32_t count);
    virtual void ZeroElements(int32_t index, int32_t count);
    // For elements that own something: to let go of it, and to replace it by copies after the
    // elements have been copied byte for byte.
    virtual void ReleaseRange(int32_t /*index*/, int32_t /*count*/) {}
    virtual void CloneElements() {}

    // The fewest bytes that so many elements take in a stream.
    virtual int64_t LeastStoredSize(int32_t count) const { return BytesFor(count); }
    [[nodiscard]] virtual ResultCode ReadElements(Stream& stream) = 0;
    virtual void WriteElements(Stream& stream) = 0;

private:
    using Group = std::vector<HandleArray*>;

    static bool Suits(int32_t order, SearchMode mode);
    bool Reserve(int32_t count, HandleFit fit);
    template <typename SetElement>
    int32_t AppendWith(LinkedArrays linked, SetElement set);
    std::vector<int32_t> SortedIndexes(SortOrder order) const;
    void Rearrange(std::vector<int32_t> sources);

    int32_t elementBits_;
    int32_t count_ = 0;
    int32_t current_ = 0;
    Handle elements_ = nullptr;     // until there has been an element
    std::shared_ptr<Group> group_;  // this array included; null when it is not linked
    bool sorted_ = false;
};

}  // namespace kz
