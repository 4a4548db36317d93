#include "foundation/arrays/owning_arrays.h"

#include <utility>

#include "foundation/swap_stream.h"
#include "platform/toolbox/memory.h"

namespace kz {

OwnedHandleArray::~OwnedHandleArray() {
    if (ownership_ == ElementOwnership::Owned) OwnedHandleArray::DisposeAllHandles();
}

void OwnedHandleArray::DisposeAllHandles() {
    for (Handle& handle : Items<Handle>()) {
        if (handle != nullptr) toolbox::DisposeHandle(std::exchange(handle, nullptr));
    }
}

StreamableObjectArray::StreamableObjectArray(int16_t growStep, ElementOwnership ownership,
                                             StreamKeys keys, InsertionOrder order)
    : DynamicArray(sizeof(BaseObject*), growStep, order), ownership_(ownership), keys_(keys) {}

StreamableObjectArray::~StreamableObjectArray() {
    StreamableObjectArray::RemoveAll();
}

void StreamableObjectArray::RemoveRange(int32_t first, int32_t count) {
    if (ownership_ == ElementOwnership::Owned)
        DisposeRange(first, first + CountWithin(first, count));
    DynamicArray::RemoveRange(first, count);
}

void StreamableObjectArray::RemoveAll() {
    if (ownership_ == ElementOwnership::Owned) DisposeRange(0, GetCount());
    DynamicArray::RemoveAll();
}

void StreamableObjectArray::DisposeRange(int32_t first, int32_t end) {
    for (int32_t index = first; index < end; ++index) DisposeElement(index, ObjectAt(index));
}

ResultCode StreamableObjectArray::WriteToSwapStream(SwapStream& stream) {
    ResultCode status = stream.PutLong(-GetStreamVersion());
    if (status == kNoError) status = stream.PutLong(GetCount());
    for (int32_t index = 0; index < GetCount() && status == kNoError; ++index) {
        BaseObject* const object = ObjectAt(index);
        if (keys_ == StreamKeys::BeforeEachObject) status = stream.PutLong(GetElementKey(object));
        if (status == kNoError) status = object->WriteToSwapStream(stream);
    }
    return status;
}

ResultCode StreamableObjectArray::ReadFromSwapStream(SwapStream& stream, int32_t mode) {
    RemoveAll();
    const ResultCode status = ReadElements(stream, mode);
    if (status != kNoError) {
        // Nobody else has seen these objects, so they go even if the array only borrows.
        DisposeRange(0, GetCount());
        DynamicArray::RemoveAll();
    }
    return status;
}

// The count comes from outside, so room is made only for the objects that really follow.
ResultCode StreamableObjectArray::ReadElements(SwapStream& stream, int32_t mode) {
    int32_t mark = 0;
    if (const ResultCode status = stream.GetLong(mark); status != kNoError) return status;
    if (mark >= 0 || mark == INT32_MIN || !AcceptStreamVersion(-mark)) return kBadStreamVersion;

    int32_t count = 0;
    ResultCode status = stream.GetLong(count);
    for (; count > 0 && status == kNoError; --count) status = ReadElement(stream, mode);
    return status;
}

ResultCode StreamableObjectArray::ReadElement(SwapStream& stream, int32_t mode) {
    int32_t key = 0;
    if (keys_ == StreamKeys::BeforeEachObject) {
        if (const ResultCode status = stream.GetLong(key); status != kNoError) return status;
    }
    BaseObject* const object = CreateElement(key);
    if (object == nullptr) return kMemoryFull;
    ResultCode status = object->ReadFromSwapStream(stream, mode);
    if (status == kNoError && AddObject(object) < 0) status = kMemoryFull;
    if (status != kNoError) delete object;
    return status;
}

BaseObject* StreamableObjectArray::CreateElement(int32_t) {
    return nullptr;
}

int32_t StreamableObjectArray::GetElementKey(BaseObject*) {
    return 0;
}

void StreamableObjectArray::DisposeElement(int32_t, BaseObject* object) {
    delete object;
}

bool StreamableObjectArray::AcceptStreamVersion(int32_t) {
    return true;
}

}  // namespace kz
