#include "debugger/hier_list_operations.h"

#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

template <typename Visit>
void VisitChain(HierListItem* item, Visit& visit) {
    for (; item != nullptr; item = item->next) {
        visit(item);
        VisitChain(item->firstChild, visit);
    }
}

template <typename Visit>
void VisitAll(HierList* list, Visit visit) {
    if (IsLiveHierList(list)) VisitChain(list->firstItem, visit);
}

bool Contains(const HierListItem* chain, const HierListItem* item) {
    for (; chain != nullptr; chain = chain->next) {
        if (chain == item || Contains(chain->firstChild, item)) return true;
    }
    return false;
}

// The slot that points at the item.
HierListItem** SlotOf(HierListItem** slot, const HierListItem* item) {
    for (; *slot != nullptr; slot = &(*slot)->next) {
        if (*slot == item) return slot;
        // The children of a sublist belong to that list.
        if ((*slot)->sublist != nullptr) continue;
        if (HierListItem** inner = SlotOf(&(*slot)->firstChild, item)) return inner;
    }
    return nullptr;
}

void ResetLastItem(HierList* list) {
    list->lastItem = GetLastHierListItem(list);
}

HierListItem* RowItem(HierList* list, int row) {
    if (!IsLiveHierList(list)) return nullptr;
    UpdateHierListRows(list);
    return HierListRowItem(list, row);
}

}  // namespace

int CountHierListOrderMarks(HierList* list) {
    int count = 0;
    VisitAll(list, [&](const HierListItem* item) { count += item->mark > 0 ? 1 : 0; });
    return count;
}

void ClearHierListOrderMarks(HierList* list) {
    VisitAll(list, [](HierListItem* item) {
        if (item->mark > 0) item->mark = 0;
    });
    if (IsLiveHierList(list)) MarkHierListChanged(list);
}

int16_t ToggleHierListOrderMark(HierList* list, int row) {
    HierListItem* item = RowItem(list, row);
    if (item == nullptr) return 0;
    if (item->mark <= 0) {
        item->mark = static_cast<int16_t>(CountHierListOrderMarks(list) + 1);
    } else {
        const int16_t removed = item->mark;
        item->mark = 0;
        VisitAll(list, [&](HierListItem* each) {
            if (each->mark > removed) --each->mark;
        });
    }
    MarkHierListChanged(list);
    return item->mark;
}

bool UnlinkHierListItem(HierList* list, HierListItem* item) {
    if (!IsLiveHierList(list) || item == nullptr) return false;
    HierListItem** slot = SlotOf(&list->firstItem, item);
    if (slot == nullptr) return false;
    // The rows may hold the item and its children, which are no longer the list's.
    if (list->edit != nullptr) EndHierListEdit(list);
    *slot = item->next;
    item->next = nullptr;
    item->parent = nullptr;
    list->rows.clear();
    list->rowsBuilt = false;
    ResetLastItem(list);
    MarkHierListChanged(list);
    return true;
}

void DeleteHierListRow(HierList* list, int row) {
    if (HierListItem* item = RowItem(list, row))
        DeleteHierListItem(list, item, SublistDisposal::Free);
}

HierListItem* MoveHierListRow(HierList* list, int row, int after) {
    HierListItem* item = RowItem(list, row);
    if (item == nullptr) return nullptr;
    HierListItem* target = nullptr;
    if (after != kMoveToEnd && after != kMoveOutOfTree) {
        target = RowItem(list, after);
        if (target == nullptr || target == item || Contains(item->firstChild, target))
            return nullptr;
    }
    if (!UnlinkHierListItem(list, item)) return nullptr;
    if (after == kMoveOutOfTree) return item;
    if (target != nullptr) {
        item->next = target->next;
        target->next = item;
    } else {
        HierListItem* last = GetLastHierListItem(list);
        if (last == nullptr)
            list->firstItem = item;
        else
            last->next = item;
    }
    ResetLastItem(list);
    MarkHierListChanged(list);
    return item;
}

int TextListRowAt(HierList* list, int vertical, Rect* cell) {
    UpdateHierListRows(list);
    if (list->rowHeight <= 0 || vertical < list->content.top) return -1;
    const int row = (vertical - list->content.top) / list->rowHeight + list->topRow + 1;
    if (row > list->rowCount) return -1;
    if (cell != nullptr) {
        *cell = HierListRowRect(list, row);
        if (list->hasChildren) {
            const int indent = HierListRowItem(list, row)->level * GetHierListIndent(list);
            cell->left = static_cast<int16_t>(cell->left + indent);
        }
    }
    return row;
}

}  // namespace kz
