// Display levels: the nesting of form displays, and what each level remembers so that its redraw
// shows only what changed since that form was last drawn.
//
// A form can be drawn while another is being drawn or its entry accepted: an output list draws
// one form per record, an included list draws inside its parent, a dialog opens from a method run
// while a form is shown. DisplayLevel counts those nested displays. Each level from 1 to 31 keeps
// a snapshot of every table's record stamp (for field objects) and owns one mark bit in every
// process variable (for active objects): bit 31 for level 1, bit 30 for level 2 and so on, so that
// LevelMask(n) covers the levels 1 to n.
//
// Every push is paired with exactly one pop, whatever the push answered; the counter is raised
// even when no level could be opened, so the pop always balances it. Nothing here yields.
#pragma once

#include <array>
#include <cstdint>

#include "db/engine/numbers.h"
#include "platform/handle.h"

namespace kz {

class RecordBuffer;
struct ListDisplayState;

// 0 when no form display is in progress.
inline int16_t DisplayLevel = 0;
constexpr int kDeepestDisplayLevel = 31;

// Mask n has its n most significant bits set: mask 0 is 0, mask 1 0x80000000, mask 32 all ones.
constexpr std::array<uint32_t, 33> LevelMasks = [] {
    std::array<uint32_t, 33> masks{};
    for (int level = 1; level <= 32; ++level) masks[level] = ~uint32_t{0} << (32 - level);
    return masks;
}();

// The mask of the current level; levels beyond 32 count as 32, below 0 as 0.
uint32_t CurrentLevelMask();

// Raises DisplayLevel. True when a level from 1 to 31 was opened; then, with a structure open, the
// level holds a snapshot of every table's record stamp (none when memory ran short).
bool PushDisplayLevel();
// Frees the snapshot of the current level and lowers DisplayLevel.
void PopDisplayLevel();

// A display of its own for the scope: pushed when made, popped when gone, so that a display too
// deep to open is closed all the same.
class [[nodiscard]] ScopedDisplayLevel {
public:
    ScopedDisplayLevel() { static_cast<void>(PushDisplayLevel()); }
    ~ScopedDisplayLevel() { PopDisplayLevel(); }
    ScopedDisplayLevel(const ScopedDisplayLevel&) = delete;
    ScopedDisplayLevel& operator=(const ScopedDisplayLevel&) = delete;
};

// Opens the drawing of a form's page: pushes a level, notes the record that the form shows at that
// level, and clears the marks of that level and all deeper ones in the process variables that the
// chain's active objects show (the companion row-count variable of a scrollable area too), so that
// the redraw can tell which of them change from now on. Answers the push.
bool BeginFormDisplay(Handle chain, RecordBuffer* record);

// The record that the form at the level shows, null when none; and the snapshot of the table's
// record stamp that the level took, or nothing when the level holds no snapshot for it.
RecordBuffer* DisplayRecordAt(int level);
bool DisplayStampAt(int level, TableNumber table, uint32_t& stamp);

// Copy the list display values between the running process and a window's record, so that drawing
// one more level of list can be undone exactly.
void CaptureListDisplayState(ListDisplayState& state);
void RestoreListDisplayState(const ListDisplayState& state);

// The record of the subtable that the running process's current form shows, reached from the
// table's current record along the process's subtable path. Null when the current form is a list,
// or a record on the way is missing.
RecordBuffer* FindSubtableRecord(TableNumber table);

}  // namespace kz
