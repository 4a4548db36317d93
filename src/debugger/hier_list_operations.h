// Operations on hierarchical lists that the debugger and the editors share: the order marks that a
// user gives rows by clicking them in turn, and moving rows about the tree. Rows count from 1, as
// the list shows them. Nothing here yields.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace kz {

struct HierList;
struct HierListItem;

// Order marks are the positive marks of items, anywhere in the tree.
int CountHierListOrderMarks(HierList* list);
void ClearHierListOrderMarks(HierList* list);
// A row without a mark takes the next number; removing a mark renumbers the higher ones. Answers
// the row's mark afterwards, 0 for none or no such row.
int16_t ToggleHierListOrderMark(HierList* list, int row);

// Takes the item out of the tree without freeing it; the caller owns it then. False when the item
// is not in the list.
bool UnlinkHierListItem(HierList* list, HierListItem* item);
// Frees the row's item with its children.
void DeleteHierListRow(HierList* list, int row);

constexpr int kMoveToEnd = -1;
constexpr int kMoveOutOfTree = -2;
// Moves the row's item after the item of row `after`, to the end of the top level, or out of the
// tree, where the caller owns it. Answers the item moved, null when there was nothing to move or
// `after` lies inside the moved item.
HierListItem* MoveHierListRow(HierList* list, int row, int after);

// The row under a vertical position in the list's content, or -1 above the first row shown or
// past the last row. With `cell`, that row's cell, whose left edge is indented by the row's level
// when the list shows levels.
int TextListRowAt(HierList* list, int vertical, Rect* cell = nullptr);

}  // namespace kz
