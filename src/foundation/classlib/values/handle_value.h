// A relocatable block of bytes as a value. It has no order and converts to nothing.
#pragma once

#include "foundation/classlib/values/value_base.h"

namespace kz {

class HandleValue : public ValueBase {
public:
    // Takes the handle, which may be null.
    explicit HandleValue(Handle handle = nullptr);
    // A new block with a copy of `size` bytes of `data`; no block at all when memory is short.
    HandleValue(const void* data, int32_t size);
    ~HandleValue() override;
    HandleValue(const HandleValue&) = delete;
    HandleValue& operator=(const HandleValue&) = delete;

    // A copy of the bytes; an empty value when there are none, and null when memory is short.
    std::unique_ptr<ValueBase> Clone() const override;
    ValueKind GetKind() const override { return ValueKind::Handle; }
    bool HasValue() const override { return false; }
    int32_t Compare(const ValueBase&, LetterCase = LetterCase::Ignore,
                    int32_t = kCurrentElement) const override {
        return kIncomparable;
    }

    Handle GetHandle() const { return handle_; }
    int32_t GetSize() const { return size_; }
    // Null without a handle. Every LockData is paired with one UnlockData.
    uint8_t* LockData();
    void UnlockData();

private:
    Handle handle_;
    int32_t size_;
};

}  // namespace kz
