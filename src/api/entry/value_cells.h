// Value cells that packages hand to the engine. A package builds them in its own memory, so the
// engine follows none of their handles before checking that each is one it gave out and is large
// enough for what the cell says it holds.
#pragma once

#include <optional>

#include "language/values/value_cell.h"

namespace kz {

struct EntryParamBlock;

// Whether the cell may be read: its type is one of the language's and every handle it holds,
// those of its elements included, is alive and covers the sizes and counts that it states. An
// array's current element lies between 0 and its count.
[[nodiscard]] bool IsSoundOutsideCell(const ValueCell& cell);

// The cell at the address in a block's slot; null unless the slot holds an address.
ValueCell* OutsideCellAt(int32_t slot);

// The cell at the address in a slot, which the selector fills; null after setting the result code
// when there is none.
ValueCell* TargetCell(EntryParamBlock& block, int32_t slot);
// The same for a cell that the selector reads: it must be sound as well.
const ValueCell* SourceCell(EntryParamBlock& block, int32_t slot);

// A deep copy of the cell that the slot points at, which must be sound; none after setting the
// result code when it is not, or when memory runs out.
std::optional<OwnedValue> CopyOfSourceCell(EntryParamBlock& block, int32_t slot);

// Gives the package a deep copy, which it owns; an undefined cell when memory runs out. What the
// cell held before is overwritten, not freed: it is the package's.
void HandOutCopy(const ValueCell& value, ValueCell& cell);

}  // namespace kz
