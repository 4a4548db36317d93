/*
 * Fills command lists from two kinds of resource by one scheme: fetch the resource, empty the
 * list, lock the data and turn each complete entry into a command object. LockedResource holds the
 * data for the length of a scope and walks its entries; the readers take the fields in file order,
 * and the New functions build the objects. For named commands, an entry with a negative number
 * causes another resource to be read for its radio group while the first is still locked.
 */
#include "ui/classlib/commands/command_resources.h"

#include <algorithm>
#include <string>

#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_io.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"

namespace kz {

namespace {

constexpr FourCharCode kKeyCommandResource = "XKEY"_code;
constexpr FourCharCode kNamedCommandResource = "XCOM"_code;
constexpr size_t kCommandNameField = 32;

struct KeyCommandEntry {
    int32_t commandId = 0;
    uint8_t key = 0;
    uint8_t flags = 0;
};

struct NamedCommandEntry {
    int32_t commandId = 0;
    std::string name;  // in the file's code page
};

// A locked resource, read in the machine's order, and released when the scope ends.
class LockedResource {
public:
    LockedResource(ResourceFile& file, ResourceHandle resource) : file_(file), resource_(resource) {
        const auto* data = reinterpret_cast<const uint8_t*>(file.LockResource(resource));
        // Data that cannot be locked counts as empty, and so does a negative size; ForEachEntry
        // then hands out nothing.
        const int32_t size = data == nullptr ? 0 : std::max(file.GetResourceSize(resource), 0);
        bytes_ = {data, static_cast<size_t>(size)};
    }
    ~LockedResource() {
        // Unlocked before it is released. Copying is ruled out above because a copy's destructor
        // would release the same resource again.
        file_.UnlockResource(resource_);
        file_.ReleaseResource(resource_);
    }
    LockedResource(const LockedResource&) = delete;
    LockedResource& operator=(const LockedResource&) = delete;

    // Calls `take` with each entry that lies wholly inside the data.
    template <typename Entry, typename Read, typename Take>
    void ForEachEntry(Read read, Take take) const {
        ByteReader reader(bytes_, kNativeOrder);
        const int16_t count = reader.I16();
        for (int16_t index = 0; index < count; ++index) {
            const Entry entry = read(reader);
            // The count is not relied on alone. If it says 3 but there are 14 bytes of key
            // entries, 2 for the count and 6 for each entry, the third read fails and two are
            // taken. A negative count gives none.
            if (!reader.Ok()) return;
            take(entry);
        }
    }

private:
    ResourceFile& file_;
    ResourceHandle resource_;
    ByteSpan bytes_;
};

KeyCommandEntry ReadKeyCommandEntry(ByteReader& reader) {
    KeyCommandEntry entry;
    entry.commandId = reader.I32();
    entry.key = reader.U8();
    entry.flags = reader.U8();
    return entry;
}

NamedCommandEntry ReadNamedCommandEntry(ByteReader& reader) {
    NamedCommandEntry entry;
    entry.commandId = reader.I32();
    entry.name = std::string(reader.ReadPStringField(kCommandNameField));
    return entry;
}

// The bits of an 'XKEY' entry's flags.
namespace key_entry_bit {
constexpr int kCommand = 7;
constexpr int kOption = 6;
constexpr int kShift = 5;
constexpr int kExtra = 4;
constexpr int kCommandMustMatch = 3;
constexpr int kOptionMustMatch = 2;
constexpr int kShiftMustMatch = 1;
}  // namespace key_entry_bit

KeyCommand* NewKeyCommand(const KeyCommandEntry& entry) {
    using namespace key_entry_bit;
    // Flags of 0xA8 have bits 7, 5 and 3 set: command and shift are modifiers, and command must
    // match. Bit 0 is not looked at.
    const auto flag = [&](int bit) { return (entry.flags & (1 << bit)) != 0; };
    KeyModifiers modifiers = KeyModifiers::None;
    if (flag(kCommand)) modifiers = modifiers | KeyModifiers::Command;
    if (flag(kOption)) modifiers = modifiers | KeyModifiers::Option;
    if (flag(kShift)) modifiers = modifiers | KeyModifiers::Shift;
    auto* command = new KeyCommand(entry.commandId, entry.key, modifiers, flag(kExtra) ? 1 : 0);
    if (command == nullptr) return nullptr;
    const uint8_t mustMatch =
        static_cast<uint8_t>((flag(kCommandMustMatch) ? key_modifier::kCommandMustMatch : 0) |
                             (flag(kOptionMustMatch) ? key_modifier::kOptionMustMatch : 0) |
                             (flag(kShiftMustMatch) ? key_modifier::kShiftMustMatch : 0));
    // The second argument names all three must-match bits, including those that the entry leaves
    // clear.
    command->SetModifiers(mustMatch, key_modifier::kCommandMustMatch |
                                         key_modifier::kOptionMustMatch |
                                         key_modifier::kShiftMustMatch);
    return command;
}

// The absolute value; the most negative number has none and stays the largest.
int32_t CommandNumber(int32_t number) {
    if (number >= 0) return number;
    return number == INT32_MIN ? INT32_MAX : -number;
}

// The command's number loses its sign here, so the caller has to settle `leader` from the entry
// beforehand.
NamedCommand* NewNamedCommand(const NamedCommandEntry& entry, TextEncoding codePage, bool leader) {
    Text255 name;
    name.SetPascalEnc(std::string_view(entry.name), codePage);
    return new NamedCommand(CommandNumber(entry.commandId), name, leader);
}

void LoadRadioMembers(ObjectList& commands, ResourceFile& file, NamedCommand& leader,
                      const std::string& groupName) {
    // The group is looked up by the name's bytes as they were read, in the file's code page, not
    // by the converted command name.
    const ResourceHandle resource =
        file.GetResourceByPascalName(kNamedCommandResource, std::string_view(groupName), nullptr);
    if (resource == nullptr) return;
    const LockedResource group(file, resource);
    group.ForEachEntry<NamedCommandEntry>(
        ReadNamedCommandEntry, [&](const NamedCommandEntry& entry) {
            // Never a leader, even if its number is negative, so no further group is read: -21
            // here becomes plain command 21.
            NamedCommand* const member = NewNamedCommand(entry, file.GetBackEndKind(), false);
            if (member == nullptr) return;
            member->SetRadioLeader(&leader);
            commands.Add(member);
            // Both the list and the leader now refer to the member; the list is the one that
            // destroys it.
            leader.AddRadioMember(member);
        });
}

}  // namespace

void LoadKeyCommands(ObjectList& commands, ResourceFile& file, int16_t id) {
    const ResourceHandle resource = file.GetResource(kKeyCommandResource, id, nullptr);
    if (resource == nullptr) return;
    commands.RemoveAll(RemovedObjects::Destroy);
    const LockedResource keys(file, resource);
    keys.ForEachEntry<KeyCommandEntry>(ReadKeyCommandEntry, [&](const KeyCommandEntry& entry) {
        if (KeyCommand* const command = NewKeyCommand(entry)) commands.Add(command);
    });
}

void LoadNamedCommands(ObjectList& commands, ResourceFile& file, int16_t id) {
    const ResourceHandle resource = file.GetResource(kNamedCommandResource, id, nullptr);
    if (resource == nullptr) return;
    commands.RemoveAll(RemovedObjects::Destroy);
    const LockedResource names(file, resource);
    names.ForEachEntry<NamedCommandEntry>(
        ReadNamedCommandEntry, [&](const NamedCommandEntry& entry) {
            const bool leader = entry.commandId < 0;
            NamedCommand* const command = NewNamedCommand(entry, file.GetBackEndKind(), leader);
            if (command == nullptr) return;
            // Added before its members are loaded, which puts them right behind it. Entries 10,
            // -20 and 30, with 21 and 22 in the group of -20, give 10, 20, 21, 22, 30.
            commands.Add(command);
            if (leader) LoadRadioMembers(commands, file, *command, entry.name);
        });
}

}  // namespace kz
