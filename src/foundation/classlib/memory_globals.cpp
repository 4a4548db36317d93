#include "foundation/classlib/memory_globals.h"

#include <cstring>
#include <utility>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/block_heap.h"
#include "foundation/classlib/handle_manager.h"

namespace kz {

namespace {

BlockHeap& EnsureObjectHeap() {
    if (ObjectHeap == nullptr) ObjectHeap = new BlockHeap;
    return *ObjectHeap;
}

}  // namespace

void StartClassLibraryMemory() {
    EnsureObjectHeap();
    if (TheHandleManager == nullptr) TheHandleManager = new HandleManager;
}

void StopClassLibraryMemory() {
    delete std::exchange(TheHandleManager, nullptr);
    if (ObjectHeap != nullptr && ObjectHeap->Statistics().usedBlocks == 0) {
        delete std::exchange(ObjectHeap, nullptr);
    }
}

void* OperatorNew(size_t size) noexcept {
    return EnsureObjectHeap().AllocateWithHandler(size);
}

void* NewZeroed(size_t size) noexcept {
    void* const block = OperatorNew(size);
    if (block != nullptr) std::memset(block, 0, size);
    return block;
}

void OperatorDelete(void* block) noexcept {
    if (block != nullptr) ObjectHeap->Free(block);
}

}  // namespace kz
