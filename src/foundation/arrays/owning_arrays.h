// Dynamic arrays that may own what their elements point to.
#pragma once

#include <cstdint>

#include "foundation/arrays/dynamic_array.h"
#include "foundation/arrays/number_arrays.h"

namespace kz {

enum class ElementOwnership { Borrowed, Owned };

// Elements are Handles, compared by address.
class OwnedHandleArray : public NumberKeyedArray<uintptr_t, Handle> {
public:
    OwnedHandleArray(int16_t growStep, ElementOwnership ownership,
                     InsertionOrder order = InsertionOrder::Unsorted)
        : NumberKeyedArray(growStep, order), ownership_(ownership) {}
    ~OwnedHandleArray() override;

    // Leaves null in every element.
    virtual void DisposeAllHandles();

private:
    ElementOwnership ownership_;
};

// Whether each streamed object is preceded by a key that tells which class to make for it.
enum class StreamKeys { None, BeforeEachObject };

// Elements are BaseObject pointers. Owned objects are disposed of when they are removed; a class
// that overrides DisposeElement calls RemoveAll in its own destructor.
//
// Streamed as 32-bit values: the negated version, the count, then for each object its key (if
// keyed) and what the object writes.
class StreamableObjectArray : public DynamicArray {
public:
    StreamableObjectArray(int16_t growStep, ElementOwnership ownership, StreamKeys keys,
                          InsertionOrder order = InsertionOrder::Unsorted);
    ~StreamableObjectArray() override;

    int32_t AddObject(BaseObject* object) { return Add(&object); }
    BaseObject* ObjectAt(int32_t index) const {
        return *reinterpret_cast<BaseObject**>(ItemAt(index));
    }

    void RemoveRange(int32_t first, int32_t count) override;
    void RemoveAll() override;

    // A failure leaves the array empty: kBadStreamVersion, kMemoryFull or the stream's error.
    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    static constexpr ResultCode kBadStreamVersion = -1;

protected:
    virtual BaseObject* CreateElement(int32_t key);
    virtual int32_t GetElementKey(BaseObject* object);
    virtual void DisposeElement(int32_t index, BaseObject* object);
    virtual int32_t GetStreamVersion() const { return 1; }
    virtual bool AcceptStreamVersion(int32_t version);

private:
    [[nodiscard]] ResultCode ReadElements(SwapStream& stream, int32_t mode);
    [[nodiscard]] ResultCode ReadElement(SwapStream& stream, int32_t mode);
    void DisposeRange(int32_t first, int32_t end);

    ElementOwnership ownership_;
    StreamKeys keys_;
};

}  // namespace kz
