// A window's table of named commands: entry n - 1 holds the command of id n, or nothing. The
// table owns its commands. It is loaded from an 'XCOM' resource:
//
//   count (s16), then per entry (36 bytes): command id (s32; 0 skips the entry, a negative id
//   leads a radio group), name (a length-prefixed text in a 32-byte field, or a reference
//   ":list,index" to a string-list item).
//
// A leader's members are the entries of the 'XCOM' resource named like the leader. Only whole
// entries are read, ids above 65535 are skipped, and a table that cannot grow keeps the commands
// read so far.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"

namespace kz {

class NamedCommand;
class ResourceFile;
class String;

class CommandTable final : public BaseObject {
public:
    // The edit commands have these ids; bit id - 1 of a command status enables one.
    static constexpr int32_t kUndo = 1;
    static constexpr int32_t kRedo = 2;
    static constexpr int32_t kCut = 3;
    static constexpr int32_t kCopy = 4;
    static constexpr int32_t kPaste = 5;
    static constexpr int32_t kClear = 6;
    static constexpr int32_t kSelectAll = 7;
    static constexpr int32_t kLastEditCommand = kSelectAll;

    // Empty; then loaded from the file's 'XCOM' resource of that id when a file is given.
    CommandTable(ResourceFile* file, int16_t id);
    ~CommandTable() override { Clear(); }
    CommandTable(const CommandTable&) = delete;
    CommandTable& operator=(const CommandTable&) = delete;

    int32_t GetCapacity() const { return capacity_; }
    // Null for an id below 1 or beyond the capacity.
    NamedCommand* GetAt(int32_t id) const;
    // A new command without a radio group; null for an id below 1, an id that has a command (which
    // stays), or a table that cannot grow.
    NamedCommand* AddCommand(int32_t id, const String& name);
    void RemoveCommand(int32_t id);
    // False, with the table unchanged, when it cannot grow to `count` entries.
    [[nodiscard]] bool EnsureCapacity(int32_t count);
    // Destroys every command.
    void Clear();
    void LoadFromResource(ResourceFile& file, int16_t id);

    // Names commands 1 and 2 after the two texts, then, when `flags` differ from the enabled
    // states of commands 1 to 7 or `force` is set, enables each by its bit. Answers whether it
    // set them.
    bool UpdateEditCommands(uint32_t flags, const String& undoText, const String& redoText,
                            bool force);

private:
    void Put(NamedCommand* command);
    void ShrinkTo(int32_t count);

    int32_t capacity_ = 0;
    NamedCommand** entries_ = nullptr;  // from the library's allocator
};

}  // namespace kz
