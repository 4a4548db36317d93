/*
 * Keeps a table of the globals that belong to the running process and copies their values to and
 * from a SavedGlobals. Registration gives each global a fixed offset, which is the same in every
 * SavedGlobals. The live variables hold the values of the current process, and the slots hold
 * those of the others. ProcessSwitcher uses this to lend the live variables to another process for
 * a while and then give them back.
 */
#include "shell/processes/switched_globals.h"

#include <cstring>

#include "platform/check.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

struct SwitchedGlobal {
    void* address;
    uint16_t offset;  // In SavedGlobals.
    uint16_t size;
    SwitchedKind kind;
};

// Plain data, so that it is ready before any file's initialisers run.
constexpr size_t kAlignment = 8;
// Each global takes at least 8 of the 1024 bytes, so 128 entries are enough: the capacity check in
// Register fails before the table can overflow.
SwitchedGlobal Globals[SavedGlobals::kCapacity / kAlignment];
SwitchedGlobal* GlobalsEnd = Globals;
size_t BytesUsed = 0;

// The common sizes become single moves.
[[gnu::always_inline]] inline void CopyValue(void* to, const void* from, size_t size) {
    switch (size) {
        case sizeof(uint8_t): std::memcpy(to, from, sizeof(uint8_t)); break;
        case sizeof(uint16_t): std::memcpy(to, from, sizeof(uint16_t)); break;
        case sizeof(uint32_t): std::memcpy(to, from, sizeof(uint32_t)); break;
        case sizeof(uint64_t): std::memcpy(to, from, sizeof(uint64_t)); break;
        default: std::memcpy(to, from, size); break;
    }
}

}  // namespace

bool switched_globals::Register(void* address, size_t size, SwitchedKind kind) {
    for (const SwitchedGlobal* global = Globals; global != GlobalsEnd; ++global) {
        if (global->address == address) Fatal("a switched global is registered twice");
    }
    // Testing the unrounded size is enough, because BytesUsed and the capacity are both multiples
    // of 8.
    if (BytesUsed + size > SavedGlobals::kCapacity) Fatal("SavedGlobals::kCapacity is too small");
    *GlobalsEnd++ = {address, static_cast<uint16_t>(BytesUsed), static_cast<uint16_t>(size), kind};
    // Rounding keeps each offset aligned for types of up to 8 bytes: a global of 12 bytes takes
    // 16.
    BytesUsed += (size + kAlignment - 1) / kAlignment * kAlignment;
    return true;
}

void* switched_globals::Locate(int process, void* address) {
    // The slot of the running process holds only what was last saved, so the live variable is the
    // one to use.
    if (process == CurrentProcessNumber) return address;
    ProcessSlot* const slot = FindSlot(process);
    return slot != nullptr ? slot->globals.Find(address) : nullptr;
}

void SavedGlobals::Save() {
    for (const SwitchedGlobal *global = Globals, *end = GlobalsEnd; global != end; ++global) {
        CopyValue(bytes_ + global->offset, global->address, global->size);
    }
}

void SavedGlobals::Load() const {
    for (const SwitchedGlobal *global = Globals, *end = GlobalsEnd; global != end; ++global) {
        CopyValue(global->address, bytes_ + global->offset, global->size);
    }
}

void SavedGlobals::Load(SwitchedKind kind) const {
    for (const SwitchedGlobal* global = Globals; global != GlobalsEnd; ++global) {
        if (global->kind == kind) CopyValue(global->address, bytes_ + global->offset, global->size);
    }
}

// Changes the saved bytes only; the live globals follow at the next load.
void SavedGlobals::Clear(SwitchedKind kind) {
    for (const SwitchedGlobal* global = Globals; global != GlobalsEnd; ++global) {
        if (global->kind == kind) std::memset(bytes_ + global->offset, 0, global->size);
    }
}

void* SavedGlobals::Find(const void* address) {
    for (const SwitchedGlobal* global = Globals; global != GlobalsEnd; ++global) {
        if (global->address == address) return bytes_ + global->offset;
    }
    Fatal("that global is not switched");
}

void ClearProcessErrorState(int process) {
    if (process == CurrentProcessNumber) {
        SavedGlobals cleared;
        cleared.Clear(SwitchedKind::ErrorState);
        // Only the bytes of this kind have been set in the temporary. A full Load would write
        // indeterminate values into the other globals.
        cleared.Load(SwitchedKind::ErrorState);
    } else if (ProcessSlot* slot = FindSlot(process)) {
        slot->globals.Clear(SwitchedKind::ErrorState);
    }
}

ProcessSwitcher::ProcessSwitcher(int process) {
    ProcessSlot* const slot = FindSlot(process);
    // borrowed_ stays 0 here, which tells the destructor that there is nothing to undo.
    if (slot == nullptr || process == CurrentProcessNumber) return;
    // Must precede the load below, which overwrites the live values. They are kept here as well as
    // in the slot, because the caller may be the main loop or another context without a slot.
    own_.Save();
    // Whoever looks at the previous process meanwhile finds its values in its slot.
    if (ProcessSlot* previous = FindSlot(CurrentProcessNumber)) previous->globals.Save();
    slot->globals.Load();
    borrowed_ = slot->number;
    // A later difference from the slot's lastTurn shows that the process has run on its own stack
    // in the meantime.
    borrowedTurn_ = slot->lastTurn;
    switchWasHeld_ = std::exchange(NoProcessSwitch, true);
}

ProcessSwitcher::~ProcessSwitcher() {
    if (borrowed_ == 0) return;
    // If the process had a turn of its own meanwhile, its own values are the newer ones.
    ProcessSlot* const slot = FindSlot(borrowed_);
    if (slot != nullptr && slot->lastTurn == borrowedTurn_) {
        // The hold comes off before the save. Should the flag itself be a switched global, the
        // process would otherwise keep the hold.
        NoProcessSwitch = switchWasHeld_;
        slot->globals.Save();
    }
    // Needed even if the borrowed process has ended, since the live globals may still hold its
    // values.
    own_.Load();
}

}  // namespace kz
