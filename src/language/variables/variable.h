// Variables and the name-sorted tables that hold them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "language/values/value_cell.h"
#include "platform/pstring.h"

namespace kz {

// One bit to a display level for a process variable, one to a process for an interprocess one. An
// assignment sets them all, and the forms clear theirs as they redraw.
using VariableLevelMarks = uint32_t;
constexpr VariableLevelMarks kAllLevelMarks = 0xFFFFFFFF;

// A value with what the language and the forms note about it. Local variables are bare slots.
struct alignas(8) VariableSlot {
    static constexpr uint16_t kDisabled = 0x8000;  // The objects bound to it are disabled.
    // Disabled by its dialog or a method: the form's own dimming of buttons with an automatic
    // action leaves it disabled until they enable it again.
    static constexpr uint16_t kKeptDisabled = 0x1000;
    static constexpr uint16_t kChanged = 0x4000;
    static constexpr uint16_t kEdited = 0x2000;
    static constexpr uint16_t kDeclared = 0x0020;  // Assignments keep its type.

    VariableLevelMarks levelMarks = 0;
    uint16_t flags = 0;
    ValueCell value;

    bool IsDisabled() const { return (flags & kDisabled) != 0; }
    bool IsKeptDisabled() const { return (flags & kKeptDisabled) != 0; }
    // Disabling by the program sets both bits, enabling clears both; true when that changed them.
    bool KeepDisabled(bool disabled) {
        const uint16_t bits = kDisabled | kKeptDisabled;
        const auto wanted = static_cast<uint16_t>(disabled ? flags | bits : flags & ~bits);
        if (wanted == flags) return false;
        flags = wanted;
        return true;
    }
    bool IsDeclared() const { return (flags & kDeclared) != 0; }
    // To be called by whoever changes the value in place.
    void MarkChanged() {
        flags |= kChanged;
        levelMarks = kAllLevelMarks;
    }
};

struct Variable : VariableSlot {
    PString31 name;
};

// Owns its variables and their values. Names are cut to 31 characters and match as SameText does.
// A variable stays at its address until it is removed.
class VariableTable {
public:
    VariableTable();
    ~VariableTable();
    VariableTable(const VariableTable&) = delete;
    VariableTable& operator=(const VariableTable&) = delete;

    int Count() const { return static_cast<int>(variables_.size()); }
    // Indexes count from 1.
    Variable& At(int index) const { return *variables_[index - 1]; }

    // The index, or the negated index at which the name would be inserted.
    int FindVariableIndex(PStringView name) const;
    Variable* Find(PStringView name) const;
    // A new variable is undefined.
    Variable& FindOrCreate(PStringView name);

    // Borrowed; undefined when there is no such variable.
    const ValueCell& Get(PStringView name) const;
    // Replaces the value whatever its type, and marks the variable changed.
    void Set(PStringView name, OwnedValue value);

    void Remove(int first, int last);
    void Clear() { Remove(1, Count()); }

    // Differs between any two tables, and changes whenever a variable is removed: while it is the
    // same, an address found earlier is still good.
    uint64_t Stamp() const { return stamp_; }

private:
    std::vector<std::unique_ptr<Variable>> variables_;
    uint64_t stamp_;
};

}  // namespace kz
