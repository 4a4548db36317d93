/*
 * Keeps a tree of text items, linked through next and firstChild, and flattens it into a vector of
 * the rows now on show. Tree changes set the changed flag, and the next UpdateHierListRows walks
 * the tree afresh and numbers the rows. An item may take its children from another list, its
 * sublist; its own firstChild is then a copy of that list's firstItem, and relinking the head of
 * such a chain updates both. A sublist is looked up in the chain of live lists before it is
 * followed, since it can be disposed of while an item still points at it. The selection is a row
 * number, so finding the selected item brings the rows up to date first. An open edit is stored or
 * cancelled before items are freed.
 */
#include "ui/toolkit/hier/hier_list.h"

#include <new>

#include "foundation/text/characters.h"
#include "foundation/text/pstrings.h"
#include "platform/ref32.h"
#include "shell/interface_fonts.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

// Head of the chain that defines which lists are live; Link and Unlink are what change it.
HierList* FirstLiveList = nullptr;

void Link(HierList* list) {
    list->previousLive = nullptr;
    list->nextLive = FirstLiveList;
    if (FirstLiveList != nullptr) FirstLiveList->previousLive = list;
    FirstLiveList = list;
}

void Unlink(HierList* list) {
    if (list->previousLive != nullptr)
        list->previousLive->nextLive = list->nextLive;
    else
        FirstLiveList = list->nextLive;
    if (list->nextLive != nullptr) list->nextLive->previousLive = list->previousLive;
    list->nextLive = list->previousLive = nullptr;
}

// Clamps the list's setting to what a Pascal string can hold: a maximum of -1 gives 0, one above
// kMaxPStringLength gives kMaxPStringLength.
int TextLimit(const HierList* list) {
    return std::max<int>(0, std::min<int>(list->maximumTextLength, kMaxPStringLength));
}

// The limit is applied when a text is stored, so a later change of maximumTextLength leaves the
// texts already in the tree as they are.
void StoreText(const HierList* list, HierListItem* item, PStringView text) {
    item->text.Assign(text);
    PStrTruncate(item->text, TextLimit(list));
}

// The rows hold items that are about to be freed: an edit is ended while its item still exists,
// and the rows are recomputed before anyone reads them again.
void ForgetRows(HierList* list) {
    if (list->edit != nullptr) EndHierListEdit(list);
    // rowCount keeps its old value here. HierListRowItem also checks the size of the vector, so it
    // answers null until the rows are rebuilt.
    list->rows.clear();
    list->rowsBuilt = false;
    list->changed = true;
}

void FreeChain(HierList* list, HierListItem* item);

// Frees one item with what hangs below it, but does not unlink it. When two items hold the same
// sublist, the first one freed takes the sublist out of the live chain, and the second then finds
// it no longer live and frees only itself.
void FreeItem(HierList* list, HierListItem* item) {
    if (list->itemsShared) {
        if (item->sublist == nullptr) FreeChain(list, item->firstChild);
    } else if (item->sublist == nullptr || IsLiveHierList(item->sublist)) {
        if (item->sublist == nullptr) {
            FreeChain(list, item->firstChild);
        } else {
            // The children are the sublist's items, which the sublist frees itself.
            item->firstChild = nullptr;
            FreeHierList(item->sublist);
        }
    }
    // An item whose sublist is no longer live leaves that record and its items alone.
    delete item;
}

void FreeChain(HierList* list, HierListItem* item) {
    while (item != nullptr) {
        // The link is read before the item that holds it is freed.
        HierListItem* next = item->next;
        FreeItem(list, item);
        item = next;
    }
}

// Prefers the live sublist's current first item to the item's own firstChild, because that copy is
// refreshed only by the row walk, sorting and relinking and may lag behind.
HierListItem* FirstChildOf(const HierListItem* item) {
    if (item->sublist != nullptr && IsLiveHierList(item->sublist)) return item->sublist->firstItem;
    return item->firstChild;
}

// Depth-first through the tree, sublists included; stops when the visitor answers true.
template <typename Visit>
HierListItem* FindInChain(HierListItem* item, Visit& visit) {
    // Neither this walk nor the others check for cycles: a sublist must not lead back to a list
    // that contains it, or the recursion would not end.
    for (; item != nullptr; item = item->next) {
        if (visit(item)) return item;
        if (HierListItem* found = FindInChain(FirstChildOf(item), visit)) return found;
    }
    return nullptr;
}

template <typename Visit>
HierListItem* FindInList(HierList* list, Visit visit) {
    if (!IsLiveHierList(list)) return nullptr;
    return FindInChain(list->firstItem, visit);
}

// The slot that points at the item: a previous sibling's next, a parent's first child or the
// list's first item.
struct Predecessor {
    HierListItem* previous = nullptr;
    HierListItem* parent = nullptr;
    bool found = false;
};

// Searches depth-first by comparing addresses only, so the item sought is not read. For a first
// child, previous is null and parent is set; for the first top-level item both are null, which
// callers take to mean list->firstItem.
bool FindPredecessor(HierListItem* chain, HierListItem* parent, const HierListItem* item,
                     Predecessor& result) {
    HierListItem* previous = nullptr;
    for (HierListItem* each = chain; each != nullptr; previous = each, each = each->next) {
        if (each == item) {
            result = {previous, parent, true};
            return true;
        }
        if (FindPredecessor(FirstChildOf(each), each, item, result)) return true;
    }
    return false;
}

void Unchain(HierList* list, HierListItem* item, const Predecessor& where) {
    if (where.previous != nullptr) {
        where.previous->next = item->next;
    } else if (where.parent != nullptr) {
        where.parent->firstChild = item->next;
        // FirstChildOf reads the head from the sublist, so changing the parent's firstChild alone
        // would leave the removed item reachable.
        if (where.parent->sublist != nullptr && IsLiveHierList(where.parent->sublist)) {
            where.parent->sublist->firstItem = item->next;
            where.parent->sublist->changed = true;
        }
    } else {
        list->firstItem = item->next;
    }
    item->next = nullptr;
}

// Walks to the end of the top level again, since a removal, sort or copy may have left the append
// cursor on an item that is gone or no longer last.
void ResetLastItem(HierList* list) {
    list->lastItem = list->firstItem;
    while (list->lastItem != nullptr && list->lastItem->next != nullptr)
        list->lastItem = list->lastItem->next;
}

// Copies a chain and everything below it. The children of a sublist become plain children of the
// copy, so the result shares no list with the source. When memory runs out the chain ends early,
// and what was copied so far is still well linked.
HierListItem* CopyChain(const HierListItem* source) {
    HierListItem* first = nullptr;
    HierListItem** slot = &first;
    for (; source != nullptr; source = source->next) {
        auto* copy = new (std::nothrow) HierListItem(*source);
        if (copy == nullptr) break;
        copy->next = nullptr;
        copy->sublist = nullptr;
        copy->parent = nullptr;
        copy->firstChild = CopyChain(FirstChildOf(source));
        *slot = copy;
        // The slot moves on to the new item's next, so the first and later items are attached by
        // the same statement.
        slot = &copy->next;
    }
    return first;
}

// Rows

struct RowWalk {
    HierList* list;
    int16_t counter = 0;
};

void HideChildren(HierListItem* parent, HierListItem* chain);

// A sublist that is no longer live is forgotten without touching its record.
bool DropDeadSublist(HierListItem* item) {
    if (item->sublist == nullptr || IsLiveHierList(item->sublist)) return false;
    item->sublist = nullptr;
    item->firstChild = nullptr;
    return true;
}

// Marks a chain below a closed item as hidden with row -1. Children that are themselves parents
// are collapsed, so opening the outer item of a scrolling list again shows only its direct
// children at first.
void HideChildren(HierListItem* parent, HierListItem* chain) {
    for (HierListItem* child = chain; child != nullptr; child = child->next) {
        child->parent = parent;
        child->row = -1;
        if (!HierItemHasChildren(child) && child->sublist == nullptr) continue;
        child->expanded = false;
        if (DropDeadSublist(child)) continue;
        if (child->sublist != nullptr && child->sublist->changed) {
            child->firstChild = child->sublist->firstItem;
            HideChildren(child, child->firstChild);
            child->sublist->rowCount = 0;
            child->sublist->changed = false;
        }
    }
}

// Appends the chain's items to the rows, each followed by its open descendants. If A has two
// childless children on show and B follows A, then A is row 1, the children rows 2 and 3, and B
// row 4; A gets firstChildRow 2 and nextSiblingRow 4, and B gets previousRow 3.
void WalkChain(RowWalk& walk, HierListItem* chain, int16_t depth, HierListItem* parent) {
    HierList* list = walk.list;
    bool chainHasChildren = false;
    for (HierListItem* item = chain; item != nullptr; item = item->next) {
        item->level = depth;
        // The row directly above, which may be a descendant of the previous sibling; 0 for the
        // first row.
        item->previousRow = walk.counter;
        item->parent = parent;
        item->row = ++walk.counter;
        list->rows.push_back(item);
        item->levelHasChildren = false;
        item->firstChildRow = 0;

        const bool deadSublist = DropDeadSublist(item);
        bool sublistChanged = false;
        if (!deadSublist && item->sublist != nullptr && item->sublist->changed) {
            // The sublist may have a new head since the last walk, so the item's copy is renewed
            // before it is tested or followed.
            item->firstChild = item->sublist->firstItem;
            sublistChanged = true;
        }
        if (HierItemHasChildren(item)) {
            list->hasChildren = true;
            chainHasChildren = true;
        }
        // A pop-up shows every level, whatever the items' expanded flags say.
        const bool open = item->expanded || list->kind == HierListKind::Popup;
        const int16_t before = walk.counter;
        if (!deadSublist && item->firstChild != nullptr) {
            if (open) {
                item->firstChildRow = static_cast<int16_t>(walk.counter + 1);
                WalkChain(walk, item->firstChild, static_cast<int16_t>(depth + 1), item);
            } else if (sublistChanged || item->sublist == nullptr) {
                HideChildren(item, item->firstChild);
            }
        }
        if (item->sublist != nullptr) {
            // Counts the rows the sublist takes up in this list, nested ones included: a counter
            // of 4 before and 7 after gives 3.
            item->sublist->rowCount = open ? static_cast<int16_t>(walk.counter - before) : 0;
            item->sublist->changed = false;
        }
        item->nextSiblingRow = item->next != nullptr ? static_cast<int16_t>(walk.counter + 1) : 0;
    }
    // Needs a second pass, because a parent may come late in the chain and the items before it
    // must carry the flag as well.
    if (chainHasChildren) {
        for (HierListItem* item = chain; item != nullptr; item = item->next)
            item->levelHasChildren = true;
    }
}

// Sorting

bool InOrder(const HierListItem* first, const HierListItem* second, SortOrder order) {
    const TextOrder relation = CompareHierTexts(first->text, second->text);
    if (relation == TextOrder::Equal) return true;
    // For Descending, a first text that is greater gives false == false, so the pair is in order.
    return (relation == TextOrder::Less) == (order == SortOrder::Ascending);
}

// -1, 0 or 1 in the order asked for.
int Compare(const HierListItem* first, const HierListItem* second, SortOrder order) {
    const TextOrder relation = CompareHierTexts(first->text, second->text);
    if (relation == TextOrder::Equal) return 0;
    const int ascending = relation == TextOrder::Less ? -1 : 1;
    return order == SortOrder::Ascending ? ascending : -ascending;
}

// Sorts the items from low to high, both included; equal texts may change places. With C, A, B the
// pivot is A: C and A are swapped, giving A, C, B, and the next round sorts the last two with C as
// pivot.
void QuickSort(std::vector<HierListItem*>& items, int low, int high, SortOrder order) {
    while (low < high) {
        // A pointer to the item and not a position, so the swaps below do not change what is
        // compared against.
        const HierListItem* pivot = items[static_cast<size_t>((low + high) / 2)];
        int i = low;
        int j = high;
        while (i <= j) {
            while (Compare(items[static_cast<size_t>(i)], pivot, order) < 0) ++i;
            while (Compare(items[static_cast<size_t>(j)], pivot, order) > 0) --j;
            if (i <= j) std::swap(items[static_cast<size_t>(i++)], items[static_cast<size_t>(j--)]);
        }
        // The smaller side recursively, so that the depth stays logarithmic.
        if (j - low < high - i) {
            QuickSort(items, low, j, order);
            low = i;
        } else {
            QuickSort(items, i, high, order);
            high = j;
        }
    }
}

// Swaps neighbours until a whole pass finds nothing to swap. The time grows with the square of the
// chain's length, the price of keeping equal texts in their order.
void ExchangeSort(std::vector<HierListItem*>& items, SortOrder order) {
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 1; i < items.size(); ++i) {
            if (!InOrder(items[i - 1], items[i], order)) {
                std::swap(items[i - 1], items[i]);
                swapped = true;
            }
        }
    }
}

enum class SortKind { Quick, Stable };

// Sorts one chain through an array of pointers, relinks it, then does the same for each chain
// below. Answers the new head, which the caller must store.
HierListItem* SortChain(HierListItem* chain, SortOrder order, SortKind kind) {
    std::vector<HierListItem*> items;
    bool haveArray = true;
    try {
        for (HierListItem* item = chain; item != nullptr; item = item->next) items.push_back(item);
    } catch (const std::bad_alloc&) {
        // Without memory for the array this chain keeps its order, and the levels below are still
        // tried.
        haveArray = false;
    }
    if (haveArray && items.size() > 1) {
        if (kind == SortKind::Quick)
            QuickSort(items, 0, static_cast<int>(items.size()) - 1, order);
        else
            ExchangeSort(items, order);
        for (size_t i = 0; i + 1 < items.size(); ++i) items[i]->next = items[i + 1];
        // The item now last may have had a successor before the sort, and keeping that link would
        // close the chain into a ring.
        items.back()->next = nullptr;
        chain = items.front();
    }
    for (HierListItem* item = chain; item != nullptr; item = item->next) {
        // The sublist itself is reordered, so any other item that shows it sees the new order too.
        // An item whose sublist is no longer live matches neither branch, and its children are
        // left alone.
        if (item->sublist != nullptr && IsLiveHierList(item->sublist)) {
            item->sublist->firstItem = SortChain(item->sublist->firstItem, order, kind);
            item->sublist->changed = true;
            item->firstChild = item->sublist->firstItem;
        } else if (item->sublist == nullptr) {
            item->firstChild = SortChain(item->firstChild, order, kind);
        }
    }
    return chain;
}

void Sort(HierList* list, SortOrder order, SortKind kind) {
    if (!IsLiveHierList(list)) return;
    if (list->edit != nullptr) EndHierListEdit(list);
    // Remembers the item and not its row number, because sorting gives the row to another item.
    HierListItem* selected = GetSelectedHierListItem(list);
    const bool hadRows = list->rowsBuilt;
    list->changed = true;
    list->firstItem = SortChain(list->firstItem, order, kind);
    ResetLastItem(list);
    if (hadRows) {
        RebuildHierListRows(list);
        if (selected != nullptr)
            SelectHierListItem(list, selected, ExpandSelected::No, kAlwaysScroll);
    }
}

}  // namespace

TextOrder CompareHierTexts(PStringView first, PStringView second) {
    return CompareTextCollated(first, second, CompareMode::SortOrder);
}

// Resets the whole record without freeing items it may still hold, so a filled list is to be
// disposed of before it is initialised again.
HierList* InitHierList(HierList* list, PresetSelection preset, int16_t maximumTextLength) {
    // A live record is taken out first: clearing its links while its neighbours still point at it
    // would break the chain.
    if (IsLiveHierList(list)) Unlink(list);
    *list = HierList{};
    list->magic = kHierListMagic;
    list->presetSelection = preset == PresetSelection::Yes;
    list->maximumTextLength = maximumTextLength;
    list->font = InterfaceFonts.listFont;
    list->size = InterfaceFonts.listSize;
    list->changed = true;
    Link(list);
    return list;
}

void DisposeHierList(HierList* list) {
    if (!IsLiveHierList(list)) return;
    // The items go, so an edit has nowhere to store its text.
    CancelHierListEdit(list);
    // Once unlinked, the list no longer counts as live, so an item below whose sublist is this
    // very list does not free it a second time.
    Unlink(list);
    list->rows.clear();
    list->rowsBuilt = false;
    FreeChain(list, list->firstItem);
    list->firstItem = nullptr;
    list->lastItem = nullptr;
    list->magic = 0;
    list->laidOut = false;
}

// selectedRow is kept. With a rowCount of 0 it is no selection, but it counts again as soon as
// enough rows are built.
void ClearHierList(HierList* list) {
    if (!IsLiveHierList(list)) return;
    ForgetRows(list);
    FreeChain(list, list->firstItem);
    list->firstItem = nullptr;
    list->lastItem = nullptr;
    list->lastScrollKey = 0;
    list->rowCount = 0;
}

// Compares addresses without reading through the argument, so a pointer to a record already freed
// can be asked about. The time grows with the number of live lists.
bool IsLiveHierList(const void* address) {
    if (address == nullptr) return false;
    for (const HierList* list = FirstLiveList; list != nullptr; list = list->nextLive) {
        if (list == address) return true;
    }
    return false;
}

HierList* FirstLiveHierList() {
    return FirstLiveList;
}

HierList* HierListFromReference(int32_t reference) {
    HierList* list = Ref32<HierList>::FromValue(reference).Get();
    return IsLiveHierList(list) ? list : nullptr;
}

int32_t HierListReference(HierList* list) {
    return Ref32<HierList>(list).Value();
}

HierList* NewHierList(PresetSelection preset, int16_t maximumTextLength) {
    auto* list = new (std::nothrow) HierList;
    if (list == nullptr) return nullptr;
    return InitHierList(list, preset, maximumTextLength);
}

// The delete runs even when the list is no longer live, so the record must come from NewHierList
// and not be a member or a local.
void FreeHierList(HierList* list) {
    if (list == nullptr) return;
    DisposeHierList(list);
    delete list;
}

// The same owner may claim again, but claims are not counted: after two successful calls by owner
// 5, one UnlockHierList clears the claim.
bool LockHierList(HierList* list, int32_t owner) {
    if (!IsLiveHierList(list)) return false;
    if (list->owner != 0 && list->owner != owner) return false;
    list->owner = owner;
    return true;
}

bool UnlockHierList(HierList* list, int32_t /*owner*/) {
    if (!IsLiveHierList(list)) return false;
    list->owner = 0;
    return true;
}

// The list must not be null. Fields that HierItemFields lacks, such as reference, icon, editable
// and sublist, keep their defaults for the caller to set.
HierListItem* NewHierListItem(HierList* list, const HierItemFields& fields) {
    list->changed = true;
    auto* item = new (std::nothrow) HierListItem;
    if (item == nullptr) return nullptr;
    StoreText(list, item, fields.text);
    item->kind = fields.kind;
    item->mark = fields.mark;
    item->value = fields.value;
    item->drawProc = fields.drawProc;
    item->selectable = fields.selectable;
    item->thirdButton = fields.thirdButton;
    item->textFace = fields.textFace;
    return item;
}

// On failure first and last stay as they were. A null first makes the item the head, whatever last
// says.
HierListItem* AppendHierListItem(HierList* list, const HierItemFields& fields, HierListItem*& first,
                                 HierListItem*& last) {
    HierListItem* item = NewHierListItem(list, fields);
    if (item == nullptr) return nullptr;
    if (first == nullptr || last == nullptr) {
        if (first == nullptr)
            first = item;
        else {
            // Without a cursor the item goes at the end of the chain.
            HierListItem* end = first;
            while (end->next != nullptr) end = end->next;
            end->next = item;
        }
    } else {
        // This overwrites last->next, so last must be the end of its chain or the items after it
        // are lost.
        last->next = item;
    }
    last = item;
    return item;
}

void SetHierListItemText(HierList* list, HierListItem* item, PStringView text) {
    if (item == nullptr) return;
    StoreText(list, item, text);
    list->changed = true;
}

// The item must not be linked anywhere, as its next is overwritten. When the existing item is not
// in the tree nothing happens, and the new item stays the caller's. The append cursor needs no
// update, since nothing is ever added at the end here.
void InsertHierListItemBefore(HierList* list, HierListItem* existing, HierListItem* item) {
    if (existing == nullptr || item == nullptr) return;
    Predecessor where;
    if (!FindPredecessor(list->firstItem, nullptr, existing, where)) return;
    item->next = existing;
    if (where.previous != nullptr) {
        where.previous->next = item;
    } else if (where.parent != nullptr) {
        where.parent->firstChild = item;
        if (where.parent->sublist != nullptr && IsLiveHierList(where.parent->sublist)) {
            where.parent->sublist->firstItem = item;
            where.parent->sublist->changed = true;
        }
    } else {
        list->firstItem = item;
    }
    list->changed = true;
}

void DeleteHierListItem(HierList* list, HierListItem* item, SublistDisposal sublists) {
    if (item == nullptr) return;
    Predecessor where;
    if (!FindPredecessor(list->firstItem, nullptr, item, where)) return;
    // Comes after the search, so that an item not in this tree leaves the edit and the rows
    // untouched.
    ForgetRows(list);
    Unchain(list, item, where);
    if (sublists == SublistDisposal::Free || item->sublist == nullptr) {
        FreeItem(list, item);
    } else {
        // The sublist stays with whoever else holds it; only the item and its own children go.
        item->firstChild = nullptr;
        delete item;
    }
    ResetLastItem(list);
}

void RemoveHierListItem(HierList* list, HierListItem* item) {
    if (!IsLiveHierList(list) || item == nullptr) return;
    Predecessor where;
    if (!FindPredecessor(list->firstItem, nullptr, item, where)) return;
    ForgetRows(list);
    Unchain(list, item, where);
    // A sublist is left alone here, live or not; only children that belong to the item directly
    // are freed.
    if (item->sublist == nullptr) FreeChain(list, item->firstChild);
    delete item;
    ResetLastItem(list);
    RebuildHierListRows(list);
    // Removing the last of 5 rows while it is selected moves the selection to row 4; removing the
    // only row gives 0, no selection.
    if (list->selectedRow > list->rowCount) list->selectedRow = list->rowCount;
}

void RemoveSelectedHierListItem(HierList* list) {
    RemoveHierListItem(list, GetSelectedHierListItem(list));
}

// The destination is emptied before the source is read, so the source must not be a sublist within
// the destination's tree.
void CopyHierList(HierList* source, HierList* destination) {
    if (source == destination) return;
    if (!IsLiveHierList(source) || !IsLiveHierList(destination)) return;
    ClearHierList(destination);
    destination->firstItem = CopyChain(source->firstItem);
    ResetLastItem(destination);
    destination->changed = true;
}

void MarkHierListChanged(HierList* list) {
    list->changed = true;
}

HierListItem* FindHierListItemByRef(HierList* list, int32_t reference) {
    if (reference == 0) return IsLiveHierList(list) ? list->lastItem : nullptr;
    return FindInList(list, [&](const HierListItem* item) { return item->reference == reference; });
}

HierListItem* FindHierListItemByValue(HierList* list, int32_t value, int16_t kind) {
    return FindInList(list, [&](const HierListItem* item) {
        return item->value == value && (kind == kAnyHierItemKind || item->kind == kind);
    });
}

HierListItem* FindHierListItemByKind(HierList* list, int16_t kind) {
    return FindInList(list, [&](const HierListItem* item) { return item->kind == kind; });
}

HierListItem* FindHierListItemOpening(HierList* list, int32_t value, int16_t kind) {
    if (!IsLiveHierList(list)) return nullptr;
    // The whole top level is tried first, so a match there wins over one below an earlier item.
    for (HierListItem* top = list->firstItem; top != nullptr; top = top->next) {
        if (top->kind == kind && top->value == value) return top;
    }
    auto matches = [&](const HierListItem* item) {
        return item->value == value && (kind == kAnyHierItemKind || item->kind == kind);
    };
    for (HierListItem* top = list->firstItem; top != nullptr; top = top->next) {
        if (HierListItem* found = FindInChain(FirstChildOf(top), matches)) {
            if (!top->expanded) {
                // Levels between the top and the match stay as they are; SelectHierListItem opens
                // those.
                top->expanded = true;
                list->changed = true;
            }
            return found;
        }
    }
    return nullptr;
}

bool HasValidSelection(const HierList* list) {
    return list->selectedRow >= 1 && list->selectedRow <= list->rowCount;
}

HierListItem* HierListRowItem(const HierList* list, int row) {
    if (row < 1 || row > list->rowCount || static_cast<size_t>(row) > list->rows.size())
        return nullptr;
    return list->rows[static_cast<size_t>(row - 1)];
}

bool HierItemHasChildren(const HierListItem* item) {
    return item != nullptr && item->firstChild != nullptr;
}

// May rebuild the rows, which can end an open edit, so it is more than a plain read.
HierListItem* GetSelectedHierListItem(HierList* list) {
    if (!IsLiveHierList(list)) return nullptr;
    UpdateHierListRows(list);
    return HasValidSelection(list) ? HierListRowItem(list, list->selectedRow) : nullptr;
}

HierListItem* GetHierListItemBelowSelection(HierList* list) {
    HierListItem* selected = GetSelectedHierListItem(list);
    if (selected == nullptr) return nullptr;
    if (list->selectedRow == list->rowCount) return selected;
    return HierListRowItem(list, list->selectedRow + 1);
}

HierListItem* GetLastHierListItem(HierList* list) {
    HierListItem* item = list->firstItem;
    while (item != nullptr && item->next != nullptr) item = item->next;
    return item;
}

int16_t FindHierListRow(HierList* list, const HierListItem* item) {
    if (item == nullptr) return 0;
    UpdateHierListRows(list);
    // An item of a sublist that two items show can have several rows; counting down finds the
    // last.
    for (int16_t row = list->rowCount; row >= 1; --row) {
        if (HierListRowItem(list, row) == item) return row;
    }
    return 0;
}

// Recurses to the item and expands its ancestors on the way back, not the item itself. The changed
// flag is set but never cleared, so the caller starts it at false.
bool ExpandHierListParents(HierListItem* chain, const HierListItem* item, bool& changed) {
    for (HierListItem* each = chain; each != nullptr; each = each->next) {
        if (each == item) return true;
        if (ExpandHierListParents(FirstChildOf(each), item, changed)) {
            if (!each->expanded) {
                each->expanded = true;
                changed = true;
            }
            return true;
        }
    }
    return false;
}

// Has no list to mark, so the caller must call MarkHierListChanged for the rows to follow.
void CollapseHierListItem(HierListItem* item) {
    if (item == nullptr) return;
    item->expanded = false;
    for (HierListItem* child = FirstChildOf(item); child != nullptr; child = child->next)
        CollapseHierListItem(child);
}

// Opens the ancestors first, since an item below a closed one has no row to select. Answers false
// when the item is not in the tree.
bool SelectHierListItem(HierList* list, HierListItem* item, ExpandSelected expand,
                        intptr_t scrollKey) {
    if (!IsLiveHierList(list) || item == nullptr) return false;
    bool parentsChanged = false;
    if (!ExpandHierListParents(list->firstItem, item, parentsChanged)) return false;
    if (parentsChanged) list->changed = true;
    if (expand == ExpandSelected::Yes && HierItemHasChildren(item) && !item->expanded) {
        item->expanded = true;
        list->changed = true;
    }
    UpdateHierListRows(list);
    for (int16_t row = 1; row <= list->rowCount; ++row) {
        if (HierListRowItem(list, row) == item) {
            list->selectedRow = row;
            break;
        }
    }
    if (!list->keepEditOnRebuild && list->edit != nullptr) EndHierListEdit(list);

    if (list->kind == HierListKind::Scrolling && HasValidSelection(list)) {
        // Adds one row to the demand when the content reaches the bottom of the item box, so that
        // a selection on the last counted row also scrolls.
        const int partial = list->content.bottom >= list->itemBox.bottom - 1 ? 1 : 0;
        const int wanted = partial + list->selectedRow;
        const bool outOfView =
            list->selectedRow <= list->topRow || wanted > list->topRow + list->visibleRows;
        if (outOfView && (scrollKey != list->lastScrollKey || scrollKey == kAlwaysScroll)) {
            // Places the row near the middle. With 10 visible rows, 30 in all, row 10 selected and
            // partial 1, wanted is 11 and top becomes 11 - 5 = 6. With only 12 rows it is held to
            // 12 - 10 + 1 = 3, and a negative limit ends as 0.
            int top = 0;
            if (wanted > list->visibleRows) top = wanted - list->visibleRows / 2;
            top = std::min(top, list->rowCount - list->visibleRows + 1);
            list->topRow = static_cast<int16_t>(std::max(top, 0));
            SetHierListScrollValue(list, list->topRow);
        }
    }
    // Recorded even when nothing scrolled, so repeating a key leaves the user's own scrolling
    // alone. Key 0 equals the starting value and does not scroll a new or freshly cleared list.
    list->lastScrollKey = scrollKey;
    return true;
}

bool SelectHierListItemByText(HierList* list, PStringView text, ExpandSelected expand) {
    HierListItem* item = FindInList(list, [&](const HierListItem* each) {
        return CompareTextForEquality(each->text, text) == TextOrder::Equal;
    });
    return item != nullptr && SelectHierListItem(list, item, expand, kAlwaysScroll);
}

// The item passed in is a hint, used while it is selectable and still matches, which picks the
// right one among duplicates. It is read, so it must be null or exist. Otherwise the first match
// in depth-first order is taken, selectable or not.
bool SelectHierListItemByValue(HierList* list, int32_t value, int16_t kind, HierListItem* item,
                               ExpandSelected expand) {
    const bool usable = item != nullptr && item->selectable && item->value == value &&
                        (kind == kAnyHierItemKind || item->kind == kind);
    if (!usable) item = FindHierListItemByValue(list, value, kind);
    return item != nullptr && SelectHierListItem(list, item, expand, kAlwaysScroll);
}

void SortHierList(HierList* list, SortOrder order) {
    Sort(list, order, SortKind::Quick);
}

void SortHierListStable(HierList* list, SortOrder order) {
    Sort(list, order, SortKind::Stable);
}

int32_t RebuildHierListRows(HierList* list) {
    // Ended before the rows are cleared, because the edit stores into the selected item, which is
    // found through them.
    if (!list->keepEditOnRebuild && list->edit != nullptr && list->rowsBuilt) EndHierListEdit(list);
    list->hasChildren = false;
    list->rows.clear();
    RowWalk walk{list};
    WalkChain(walk, list->firstItem, 0, nullptr);
    list->rowCount = walk.counter;
    list->rowsBuilt = true;
    if (list->kind == HierListKind::Scrolling && list->scrollBar != nullptr) {
        FitHierListScrollBar(list);
        const int16_t value = HierListScrollValue(list);
        // Fitting the scroll bar may have lowered its value when rows went away, and the top row
        // follows it down.
        if (value < list->topRow) list->topRow = value;
    }
    list->changed = false;
    return ++list->rebuildCount;
}

bool UpdateHierListRows(HierList* list) {
    // An unchanged list that is empty needs no rows built. The flag of a sublist is not looked at,
    // so whoever changes a sublist must also mark the list that shows it.
    if (!list->changed && (list->rowsBuilt || list->firstItem == nullptr)) return false;
    RebuildHierListRows(list);
    return true;
}

}  // namespace kz
