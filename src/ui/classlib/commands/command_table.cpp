/*
 * Keeps commands in a dense array indexed by id - 1, where an empty slot is a null pointer. Every
 * store goes through Put, which expects EnsureCapacity to have made room first. Loading empties
 * the table, takes the commands over from a temporary list, grows the array as ids require and
 * finally trims it to the largest id stored. capacity_ bounds every lookup and loop, and entries_
 * is null exactly when it is 0.
 */
#include "ui/classlib/commands/command_table.h"

#include <cstring>

#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "ui/classlib/commands/command_resources.h"
#include "ui/classlib/commands/named_command.h"

namespace kz {

namespace {

// Room left above the largest id while a resource is read.
constexpr int32_t kLoadingHeadroom = 100;
// The table is dense, so an id read from a resource beyond this is skipped rather than allowed to
// claim gigabytes for one command of a damaged resource.
constexpr int32_t kLargestLoadedId = 65535;

}  // namespace

CommandTable::CommandTable(ResourceFile* file, int16_t id) {
    if (file != nullptr) LoadFromResource(*file, id);
}

NamedCommand* CommandTable::GetAt(int32_t id) const {
    if (id < 1 || id > capacity_) return nullptr;
    return entries_[id - 1];
}

// Grows to exactly count and never shrinks. The new block is zeroed, so the added slots read as
// empty, and the old block is freed only once the new one exists. Growth moves the array, so a
// reference to a slot must not be held across this call.
bool CommandTable::EnsureCapacity(int32_t count) {
    if (count <= capacity_) return true;
    auto* grown = static_cast<NamedCommand**>(NewZeroed(sizeof(NamedCommand*) * size_t(count)));
    if (grown == nullptr) return false;
    if (entries_ != nullptr) std::memcpy(grown, entries_, sizeof(NamedCommand*) * capacity_);
    OperatorDelete(entries_);
    entries_ = grown;
    capacity_ = count;
    return true;
}

// Commands beyond count are destroyed, but the block is kept unless count is 0, so capacity_ may
// be smaller than the memory behind it.
void CommandTable::ShrinkTo(int32_t count) {
    if (count >= capacity_) return;
    for (int32_t index = count; index < capacity_; ++index) delete entries_[index];
    capacity_ = count;
    if (count == 0) {
        OperatorDelete(entries_);
        entries_ = nullptr;
    }
}

void CommandTable::Clear() {
    for (int32_t index = 0; index < capacity_; ++index) delete entries_[index];
    OperatorDelete(entries_);
    entries_ = nullptr;
    capacity_ = 0;
}

// Takes ownership; the id must lie within 1 to capacity_. Storing the pointer already in the slot
// must not delete it, hence the comparison.
void CommandTable::Put(NamedCommand* command) {
    NamedCommand*& entry = entries_[command->GetId() - 1];
    if (entry != command) delete entry;
    entry = command;
}

// Growth is tested last, so a refused id leaves the array as it was. With capacity 10, id 15 grows
// it to 15 and leaves 11 to 14 empty.
NamedCommand* CommandTable::AddCommand(int32_t id, const String& name) {
    if (id < 1 || GetAt(id) != nullptr || !EnsureCapacity(id)) return nullptr;
    auto* command = new NamedCommand(id, name, false);
    if (command != nullptr) Put(command);
    return command;
}

void CommandTable::RemoveCommand(int32_t id) {
    if (id < 1 || id > capacity_) return;
    delete entries_[id - 1];
    entries_[id - 1] = nullptr;
}

void CommandTable::LoadFromResource(ResourceFile& file, int16_t id) {
    Clear();
    ObjectList loaded;
    LoadNamedCommands(loaded, file, id);
    int32_t largest = 0;
    bool full = false;
    // The loop runs over a copy because each command is taken out of the list; from then on this
    // function must store or delete it.
    for (BaseObject* object : std::vector(loaded.begin(), loaded.end())) {
        auto* command = static_cast<NamedCommand*>(object);
        loaded.RemoveObject(command, RemovedObjects::Keep);
        const int32_t commandId = command->GetId();
        // An entry of id 0 or beyond the limit is skipped; a table that cannot grow keeps what it
        // has.
        if (commandId < 1 || commandId > kLargestLoadedId || full ||
            !EnsureCapacity(commandId + kLoadingHeadroom)) {
            // An acceptable id gets here only when growth failed, now or earlier, so all later
            // entries are dropped too. A skipped id leaves the flag alone.
            full = full || (commandId >= 1 && commandId <= kLargestLoadedId);
            delete command;
            continue;
        }
        Text255 name;
        command->GetName(name);
        const std::string reference = name.ToBytes(TextEncoding::Mac);
        if (!reference.empty() && reference.front() == ':') {
            file.ResolveStringRef(name, PStringView(reference));
            command->SetName(name);
        }
        // When two entries share an id, the later one replaces and destroys the earlier.
        Put(command);
        largest = std::max(largest, commandId);
    }
    // A single command of id 40 grew the array to 140; this brings the capacity back to 40. With
    // nothing stored the block is freed.
    ShrinkTo(largest);
}

bool CommandTable::UpdateEditCommands(uint32_t flags, const String& undoText,
                                      const String& redoText, bool force) {
    uint32_t current = 0;
    // Undo, cut and paste enabled give 1 + 4 + 16 = 21. A missing command counts as disabled.
    for (int32_t id = 1; id <= kLastEditCommand; ++id) {
        const NamedCommand* command = GetAt(id);
        if (command != nullptr && command->IsEnabled()) current |= 1u << (id - 1);
    }
    if (NamedCommand* undo = GetAt(kUndo)) undo->SetName(undoText);
    if (NamedCommand* redo = GetAt(kRedo)) redo->SetName(redoText);
    // The mask is 127; without it a higher bit in flags would make the comparison fail every time.
    const uint32_t editBits = (1u << kLastEditCommand) - 1;
    if (!force && (flags & editBits) == current) return false;
    for (int32_t id = 1; id <= kLastEditCommand; ++id) {
        if (NamedCommand* command = GetAt(id))
            command->SetEnabled((flags >> (id - 1) & 1) != 0, force ? Redraw::Now : Redraw::Later);
    }
    return true;
}

}  // namespace kz
