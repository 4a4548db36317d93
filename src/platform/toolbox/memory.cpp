// A slot of the master table is in one of three states:
//
//   free     size is kFreeSlot, block is null; waits in the queue of free slots
//   empty    size is 0, block is null
//   filled   block holds at least `size` bytes from the C allocator
#include "platform/toolbox/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/host/address_space.h"
#include "platform/scope_guard.h"

namespace kz {
namespace {

constexpr int kSlotIndexBits = 24;
constexpr uint32_t kMaxSlots = 1u << kSlotIndexBits;
constexpr uint32_t kSlotsPerPage = 1u << 16;
constexpr int32_t kFreeSlot = -1;
constexpr HandleState kStateMask = kHandleLocked | kHandlePurgeable | kHandleIsResource;
constexpr int64_t kNominalHeapSize = int64_t{1} << 30;

// A freed slot waits behind this many others, so that a stale handle finds an empty slot instead
// of somebody else's block.
constexpr uint32_t kQuarantinedSlots = 512;

struct Slot {
    Ptr block;
    int32_t size;
    uint32_t state : 8;
    uint32_t nextFree : kSlotIndexBits;
};
static_assert(sizeof(Slot) == 16 && offsetof(Slot, block) == 0);

Slot* Slots = nullptr;
uint32_t SlotsUsed = 0;
uint32_t FreeSlotCount = 0;
uint32_t OldestFreeSlot = 0;
uint32_t NewestFreeSlot = 0;

int64_t BytesInHandles = 0;
ResultCode LastResult = kNoError;
GrowZoneRoutine GrowZone = nullptr;
Handle ProtectedHandle = nullptr;
bool MakingRoom = false;
void (*ResourceDisposalObserver)(Handle) = nullptr;

int AttemptsBeforeFailure = 0;
int FailuresToInject = 0;

uintptr_t OffsetInTable(const void* address) {
    return reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(Slots);
}

Slot* LiveSlot(const void* address) {
    const uintptr_t offset = OffsetInTable(address);
    if (offset >= SlotsUsed * sizeof(Slot) || offset % sizeof(Slot) != 0) return nullptr;
    Slot* slot = Slots + offset / sizeof(Slot);
    return slot->size == kFreeSlot ? nullptr : slot;
}

// The first step of every call on a handle: sets the result code.
Slot* CheckedSlot(Handle handle) {
    Slot* slot = LiveSlot(handle);
    LastResult = slot != nullptr ? kNoError : handle == nullptr ? kEmptyHandle : kStaleHandle;
    return slot;
}

Slot* FilledSlot(Handle handle) {
    Slot* slot = CheckedSlot(handle);
    if (slot == nullptr || slot->block != nullptr) return slot;
    LastResult = kEmptyHandle;
    return nullptr;
}

Slot* TakeSlot() {
    if (FreeSlotCount > kQuarantinedSlots) {
        Slot* slot = &Slots[OldestFreeSlot];
        OldestFreeSlot = slot->nextFree;
        --FreeSlotCount;
        return slot;
    }
    if (SlotsUsed % kSlotsPerPage == 0) {
        if (SlotsUsed == kMaxSlots) return nullptr;
        if (Slots == nullptr) {
            Slots = static_cast<Slot*>(host::ReserveAddressSpace(kMaxSlots * sizeof(Slot)));
        }
        host::DeclarePointerTable(Slots + SlotsUsed, kSlotsPerPage * sizeof(Slot));
    }
    return &Slots[SlotsUsed++];
}

void ReturnSlot(Slot& slot) {
    slot = {.block = nullptr, .size = kFreeSlot};
    const auto index = static_cast<uint32_t>(&slot - Slots);
    if (FreeSlotCount++ == 0) {
        OldestFreeSlot = index;
    } else {
        Slots[NewestFreeSlot].nextFree = index;
    }
    NewestFreeSlot = index;
}

void SetBlock(Slot& slot, Ptr block, int32_t size) {
    BytesInHandles += size - slot.size;
    slot.block = block;
    slot.size = size;
}

void FreeBlock(Slot& slot) {
    std::free(slot.block);
    SetBlock(slot, nullptr, 0);
}

// Returns whether anything was purged.
bool PurgeBlocks(int64_t bytesWanted) {
    bool purged = false;
    for (Slot& slot : std::span(Slots, SlotsUsed)) {
        if (bytesWanted <= 0) break;
        const bool mayPurge = (slot.state & (kHandleLocked | kHandlePurgeable)) == kHandlePurgeable;
        if (!mayPurge || slot.block == nullptr || &slot.block == ProtectedHandle) continue;
        bytesWanted -= slot.size;
        FreeBlock(slot);
        purged = true;
    }
    return purged;
}

bool InjectedFailure() {
    if (AttemptsBeforeFailure > 0) {
        --AttemptsBeforeFailure;
        return false;
    }
    --FailuresToInject;
    return true;
}

Ptr TryAllocate(Ptr old, int32_t size) {
    if (FailuresToInject > 0 && InjectedFailure()) return nullptr;
    const auto bytes = static_cast<size_t>(std::max(size, 1));
    return static_cast<Ptr>(old == nullptr ? std::malloc(bytes) : std::realloc(old, bytes));
}

[[gnu::cold]] Ptr AllocateAfterMakingRoom(Ptr old, int32_t size, Handle inUse) {
    if (MakingRoom) return nullptr;
    const ScopedValue making(MakingRoom, true);
    const ScopedValue protecting(ProtectedHandle, inUse);
    while (PurgeBlocks(size) || (GrowZone != nullptr && GrowZone(size) > 0)) {
        if (Ptr block = TryAllocate(old, size)) return block;
    }
    return nullptr;
}

// A new block, or `old` enlarged. `inUse` survives whatever is done to make room.
Ptr Allocate(Ptr old, int32_t size, Handle inUse) {
    Ptr block = nullptr;
    if (size >= 0) {
        block = TryAllocate(old, size);
        if (block == nullptr) block = AllocateAfterMakingRoom(old, size, inUse);
    }
    LastResult = block != nullptr ? kNoError : kMemoryFull;
    return block;
}

Handle NewHandleFor(Ptr block, int32_t size) {
    Slot* slot = TakeSlot();
    if (slot == nullptr) {
        std::free(block);
        LastResult = kMemoryFull;
        return nullptr;
    }
    *slot = {.block = block, .size = size};
    BytesInHandles += size;
    return &slot->block;
}

void Shrink(Slot& slot, int32_t size) {
    Ptr smaller = nullptr;
    if (size != slot.size && (slot.state & kHandleLocked) == 0) {
        smaller = static_cast<Ptr>(std::realloc(slot.block, std::max(size, 1)));
    }
    SetBlock(slot, smaller != nullptr ? smaller : slot.block, size);
}

void ChangeState(Handle handle, HandleState mask, HandleState bits) {
    if (Slot* slot = CheckedSlot(handle)) slot->state = (slot->state & ~mask) | (bits & mask);
}

}  // namespace

ResultCode TbMemError() {
    return LastResult;
}

Handle TbNewHandle(int32_t size) {
    Ptr block = Allocate(nullptr, size, nullptr);
    return block != nullptr ? NewHandleFor(block, size) : nullptr;
}

Handle TbNewHandleClear(int32_t size) {
    Handle handle = TbNewHandle(size);
    if (handle != nullptr) std::memset(*handle, 0, size);
    return handle;
}

Handle TbNewEmptyHandle() {
    LastResult = kNoError;
    return NewHandleFor(nullptr, 0);
}

void TbDisposeHandle(Handle handle) {
    Slot* slot = CheckedSlot(handle);
    if (slot == nullptr) return;
    if ((slot->state & kHandleIsResource) != 0 && ResourceDisposalObserver != nullptr) {
        ResourceDisposalObserver(handle);
        if (CheckedSlot(handle) == nullptr) return;
    }
    FreeBlock(*slot);
    ReturnSlot(*slot);
}

int32_t TbGetHandleSize(Handle handle) {
    const Slot* slot = FilledSlot(handle);
    return slot != nullptr ? slot->size : 0;
}

std::span<uint8_t> HandleBytes(Handle handle) {
    const Slot* slot = FilledSlot(handle);
    if (slot == nullptr) return {};
    return {slot->block, static_cast<size_t>(slot->size)};
}

ResultCode TbSetHandleSize(Handle handle, int32_t size) {
    Slot* slot = FilledSlot(handle);
    if (slot == nullptr) return LastResult;
    if (size >= 0 && size <= slot->size) {
        Shrink(*slot, size);
    } else if ((slot->state & kHandleLocked) != 0) {
        LastResult = kMemoryFull;
    } else if (Ptr block = Allocate(slot->block, size, handle)) {
        SetBlock(*slot, block, size);
    }
    return LastResult;
}

void TbEmptyHandle(Handle handle) {
    Slot* slot = CheckedSlot(handle);
    if (slot == nullptr || slot->block == nullptr) return;
    if ((slot->state & kHandleLocked) != 0) {
        LastResult = kBlockLocked;
        return;
    }
    FreeBlock(*slot);
}

ResultCode TbReallocateHandle(Handle handle, int32_t size) {
    Slot* slot = CheckedSlot(handle);
    if (slot == nullptr) return LastResult;
    if (slot->block != nullptr && (slot->state & kHandleLocked) != 0) {
        return LastResult = kBlockLocked;
    }
    if (Ptr block = Allocate(nullptr, size, handle)) {
        std::free(slot->block);
        SetBlock(*slot, block, size);
    }
    return LastResult;
}

Handle TbHandToHand(Handle original) {
    const Slot* slot = FilledSlot(original);
    if (slot == nullptr) return nullptr;
    Ptr block = Allocate(nullptr, slot->size, original);
    if (block == nullptr) return nullptr;
    std::memcpy(block, slot->block, slot->size);
    return NewHandleFor(block, slot->size);
}

Handle TbPtrToHand(const void* bytes, int32_t count) {
    Handle handle = TbNewHandle(count);
    if (handle != nullptr) TbBlockMove(bytes, *handle, count);
    return handle;
}

Handle NewHandleFrom(std::span<const uint8_t> bytes) {
    const bool fits = bytes.size() <= size_t{std::numeric_limits<int32_t>::max()};
    return TbPtrToHand(bytes.data(), fits ? static_cast<int32_t>(bytes.size()) : -1);
}

ResultCode TbPtrAndHand(const void* bytes, Handle handle, int32_t count) {
    const Slot* slot = FilledSlot(handle);
    if (slot == nullptr) return LastResult;
    const int32_t oldSize = slot->size;
    if (count < 0 || count > std::numeric_limits<int32_t>::max() - oldSize) {
        return LastResult = kMemoryFull;
    }
    const uintptr_t offset =
        reinterpret_cast<uintptr_t>(bytes) - reinterpret_cast<uintptr_t>(slot->block);
    if (TbSetHandleSize(handle, oldSize + count) != kNoError) return LastResult;
    const bool wasInside = offset < static_cast<uintptr_t>(oldSize);
    TbBlockMove(wasInside ? slot->block + offset : bytes, slot->block + oldSize, count);
    return kNoError;
}

void TbLockHandle(Handle handle) {
    ChangeState(handle, kHandleLocked, kHandleLocked);
}

void TbUnlockHandle(Handle handle) {
    ChangeState(handle, kHandleLocked, 0);
}

void TbHPurge(Handle handle) {
    ChangeState(handle, kHandlePurgeable, kHandlePurgeable);
}

void TbHNoPurge(Handle handle) {
    ChangeState(handle, kHandlePurgeable, 0);
}

HandleState TbHGetState(Handle handle) {
    const Slot* slot = CheckedSlot(handle);
    return slot != nullptr ? slot->state : 0;
}

void TbHSetState(Handle handle, HandleState state) {
    ChangeState(handle, kStateMask, state);
}

bool IsLayerHandle(const void* address) {
    return OffsetInTable(address) < SlotsUsed * sizeof(Slot);
}

bool IsLiveHandle(const void* address) {
    return LiveSlot(address) != nullptr;
}

Handle LiveHandleFromValue(int32_t value) {
    Slot* slot = LiveSlot(Ref32<void>::FromValue(value).Get());
    return slot != nullptr ? &slot->block : nullptr;
}

Ptr TbNewPtr(int32_t size) {
    return Allocate(nullptr, size, nullptr);
}

Ptr TbNewPtrClear(int32_t size) {
    Ptr block = TbNewPtr(size);
    if (block != nullptr) std::memset(block, 0, size);
    return block;
}

void TbDisposePtr(void* block) {
    std::free(block);
    LastResult = kNoError;
}

LargeBlock NewLargeBlock(size_t size) {
    return LargeBlock(static_cast<uint8_t*>(host::AllocateLargePages(size)),
                      LargeBlockRelease{size});
}

void LargeBlockRelease::operator()(uint8_t* block) const {
    host::FreeLargePages(block, size);
}

void TbBlockMove(const void* source, void* destination, ptrdiff_t count) {
    if (count > 0) std::memmove(destination, source, count);
}

void TbSetGrowZone(GrowZoneRoutine routine) {
    GrowZone = routine;
}

Handle TbGetZone() {
    return ProtectedHandle;
}

void TbPurgeMem(int32_t bytesNeeded) {
    PurgeBlocks(bytesNeeded - (kNominalHeapSize - BytesInHandles));
    LastResult = TbFreeMem() >= bytesNeeded ? kNoError : kMemoryFull;
}

int32_t TbFreeMem() {
    return static_cast<int32_t>(std::max<int64_t>(kNominalHeapSize - BytesInHandles, 0));
}

int32_t TbMaxBlock() {
    return TbFreeMem();
}

int32_t TbTempFreeMem() {
    return TbFreeMem();
}

void SetResourceDisposalObserver(void (*observer)(Handle handle)) {
    ResourceDisposalObserver = observer;
}

size_t LiveHandleCount() {
    return SlotsUsed - FreeSlotCount;
}

void FailNthAllocation(int nth, int failures) {
    AttemptsBeforeFailure = nth - 1;
    FailuresToInject = nth > 0 ? failures : 0;
}

bool AllocationFailurePending() {
    return FailuresToInject > 0;
}

ScopedHandleLock::ScopedHandleLock(Handle handle) {
    Slot* slot = LiveSlot(handle);
    if (slot == nullptr || (slot->state & kHandleLocked) != 0) return;
    slot->state |= kHandleLocked;
    toUnlock_ = handle;
}

ScopedHandleLock::~ScopedHandleLock() {
    if (Slot* slot = LiveSlot(toUnlock_)) slot->state &= ~kHandleLocked;
}

ScopedHandleState::ScopedHandleState(Handle handle)
    : handle_(handle), saved_(TbHGetState(handle)) {}

ScopedHandleState::~ScopedHandleState() {
    const ScopedValue keep(LastResult, kNoError);
    ChangeState(handle_, kHandleLocked | kHandlePurgeable, saved_);
}

void HandleDisposer::operator()(Handle handle) const {
    const ScopedValue keep(LastResult, kNoError);
    TbDisposeHandle(handle);
}

}  // namespace kz
