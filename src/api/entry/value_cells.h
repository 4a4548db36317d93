// Value cells that packages hand to the engine. A package builds them in its own memory, so the
// engine follows none of their handles before checking that each is one it gave out and is large
// enough for what the cell says it holds.
#pragma once

#include "language/values/value_cell.h"

namespace kz {

// Whether the cell may be read: its type is one of the language's and every handle it holds,
// those of its elements included, is alive and covers the sizes and counts that it states. An
// array's current element lies between 0 and its count.
[[nodiscard]] bool IsSoundOutsideCell(const ValueCell& cell);

// The cell at the address in a block's slot; null unless the slot holds an address.
ValueCell* OutsideCellAt(int32_t slot);

}  // namespace kz
