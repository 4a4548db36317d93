// The commands on hierarchical lists: making and disposing of them, their items, properties and
// order, and their exchange with arrays and named choice lists.
//
// A method names a list by a number. Every command first asks the chain of live lists whether the
// number is one of them, and refuses anything else with NoSuchList before it changes a thing. A
// list hung under an item belongs to that item from then on, so a list is hung in one place only,
// and never anywhere below itself: a tree that holds itself would be walked and freed for ever.
#include <algorithm>
#include <string>
#include <vector>

#include "commands/array_results.h"
#include "commands/command_handlers.h"
#include "db/files/stored_choice_list.h"
#include "editors/choice_lists/choice_lists.h"
#include "language/compiled_code.h"
#include "language/errors.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr int16_t kListTextLength = 255;
constexpr size_t kChoiceListNameLength = 80;
constexpr size_t kArrayChoiceListNameLength = 30;
constexpr RuntimeErrorItem kSaveListErrorItem = 77;
constexpr ResultCode kChoiceListInUse = -9957;
// The marks of the expand and collapse boxes in each appearance.
constexpr int32_t kTriangleMarkIcon = 140;
constexpr int32_t kBoxMarkIcon = 138;

// Lists
// --------------------------------------------------------------------------------------------

// A list as the language makes one: it frees the lists hung under its items, and shows itself in
// the colours of list objects, taking typing keys itself. Null without memory.
HierList* MakeList(int16_t maximumTextLength = kListTextLength) {
    HierList* list = NewHierList(PresetSelection::No, maximumTextLength);
    if (list == nullptr) return nullptr;
    list->itemsShared = false;
    list->inDialog = false;
    return list;
}

// The live list that the parameter names; null, with NoSuchList raised, for any other number.
HierList* ListParam(Frame frame, int index) {
    HierList* list = HierListFromReference(GetParamLong(frame, index));
    if (list == nullptr) RaiseSyntaxError(SyntaxError::NoSuchList);
    return list;
}

// The item of a reference, or the selected one for the option marker. Null when there is none.
HierListItem* ItemParam(Frame frame, HierList* list, int index) {
    if (IsOptionMarkerParam(frame, index)) return GetSelectedHierListItem(list);
    return FindHierListItemByRef(list, GetParamLong(frame, index));
}

HierListItem* LastOfChain(HierListItem* item) {
    while (item != nullptr && item->next != nullptr) item = item->next;
    return item;
}

// The children of an item, from its own sublist when it has a live one.
HierListItem* ChildrenOf(const HierListItem* item) {
    if (item->sublist != nullptr && IsLiveHierList(item->sublist)) return item->sublist->firstItem;
    return item->firstChild;
}

// Whether `target` is hung anywhere below the chain. `seen` stops at a list met twice.
bool ChainHolds(const HierListItem* chain, const HierList* target,
                std::vector<const HierList*>& seen) {
    for (const HierListItem* item = chain; item != nullptr; item = item->next) {
        const HierList* sublist = item->sublist;
        if (sublist != nullptr && IsLiveHierList(sublist)) {
            if (sublist == target) return true;
            if (std::ranges::find(seen, sublist) != seen.end()) continue;
            seen.push_back(sublist);
        }
        if (ChainHolds(ChildrenOf(item), target, seen)) return true;
    }
    return false;
}

// The item that holds the list as its sublist, in any live list other than through `except`.
bool IsHungElsewhere(const HierList* sublist, const HierListItem* except) {
    struct Search {
        const HierList* sublist;
        const HierListItem* except;
        bool Finds(const HierListItem* chain) const {
            for (const HierListItem* item = chain; item != nullptr; item = item->next) {
                if (item->sublist == sublist && item != except) return true;
                // Sublists are lists of the chain themselves and are searched there.
                if (item->sublist == nullptr && Finds(item->firstChild)) return true;
            }
            return false;
        }
    } search{sublist, except};
    for (const HierList* list = FirstLiveHierList(); list != nullptr; list = list->nextLive) {
        if (search.Finds(list->firstItem)) return true;
    }
    return false;
}

// The list that the parameter offers as the sublist of `item` (null for an item yet to be made)
// in `owner`. 0 offers none. Anything but a live list that may hang there raises NoSuchList.
bool SublistParam(Frame frame, int index, HierList* owner, const HierListItem* item,
                  HierList*& sublist) {
    sublist = nullptr;
    const int32_t reference = GetParamLong(frame, index);
    if (reference == 0) return true;
    HierList* offered = HierListFromReference(reference);
    std::vector<const HierList*> seen;
    if (offered == nullptr || offered == owner || ChainHolds(offered->firstItem, owner, seen) ||
        IsHungElsewhere(offered, item)) {
        RaiseSyntaxError(SyntaxError::NoSuchList);
        return false;
    }
    sublist = offered;
    return true;
}

// Frees children that the item holds without a list record of their own.
void FreeOwnChildren(HierListItem* item) {
    if (item->sublist != nullptr || item->firstChild == nullptr) return;
    HierList* holder = MakeList();
    if (holder == nullptr) return;
    holder->firstItem = item->firstChild;
    item->firstChild = nullptr;
    FreeHierList(holder);
}

// Lets go of the item's sublist, which stays a list of its own, or frees its own children.
void DetachSublist(HierList* list, HierListItem* item) {
    FreeOwnChildren(item);
    item->sublist = nullptr;
    item->firstChild = nullptr;
    item->expanded = false;
    MarkHierListChanged(list);
}

void HangSublist(HierListItem* item, HierList* sublist, bool expanded) {
    item->sublist = sublist;
    item->firstChild = sublist->firstItem;
    item->expanded = expanded;
    MarkHierListChanged(sublist);
}

// Every item that still points at the list forgets it, so that a record made later at the same
// address is never taken for it.
void ForgetSublistEverywhere(const HierList* sublist) {
    struct Forget {
        const HierList* sublist;
        void In(HierList* list, HierListItem* chain) const {
            for (HierListItem* item = chain; item != nullptr; item = item->next) {
                if (item->sublist == sublist) {
                    item->sublist = nullptr;
                    item->firstChild = nullptr;
                    item->expanded = false;
                    MarkHierListChanged(list);
                } else if (item->sublist == nullptr) {
                    In(list, item->firstChild);
                }
            }
        }
    } forget{sublist};
    for (HierList* list = FirstLiveHierList(); list != nullptr; list = list->nextLive) {
        if (list != sublist) forget.In(list, list->firstItem);
    }
}

// Gives every list record below the item back to itself: they outlive the item.
void ReleaseSublistsBelow(HierListItem* chain) {
    for (HierListItem* item = chain; item != nullptr; item = item->next) {
        if (item->sublist != nullptr) {
            item->sublist = nullptr;
            item->firstChild = nullptr;
        } else {
            ReleaseSublistsBelow(item->firstChild);
        }
    }
}

HierListItem* NewItem(HierList* list, std::string_view text, int32_t reference) {
    HierItemFields fields{.text = text};
    HierListItem* item = NewHierListItem(list, fields);
    if (item == nullptr) return nullptr;
    item->reference = reference;
    item->editable = true;
    return item;
}

HierListItem* AppendItem(HierList* list, std::string_view text, int32_t reference) {
    HierItemFields fields{.text = text};
    HierListItem* item = AppendHierListItem(list, fields, list->firstItem, list->lastItem);
    if (item == nullptr) return nullptr;
    item->reference = reference;
    item->editable = true;
    return item;
}

HierListItem* FindParent(HierListItem* chain, const HierListItem* item, HierListItem* parent) {
    for (HierListItem* each = chain; each != nullptr; each = each->next) {
        if (each == item) return parent;
        if (HierListItem* found = FindParent(ChildrenOf(each), item, each)) return found;
    }
    return nullptr;
}

// Making and disposing ----------------------------------------------------------------------------

void NewListCommand(Frame frame) {
    SetResultLong(frame, HierListReference(MakeList()));
}

struct CopyListParameter {
    enum : int { kList = 1 };
};

void CopyListCommand(Frame frame) {
    SetResultLong(frame, 0);
    HierList* source = ListParam(frame, CopyListParameter::kList);
    if (source == nullptr) return;
    HierList* copy = MakeList(source->maximumTextLength);
    if (copy == nullptr) return;
    CopyHierList(source, copy);
    SetResultLong(frame, HierListReference(copy));
}

struct ClearListParameter {
    enum : int { kList = 1, kKeepSublists = 2 };
};

void ClearListCommand(Frame frame) {
    HierList* list = ListParam(frame, ClearListParameter::kList);
    if (list == nullptr) return;
    if (HasParam(frame, ClearListParameter::kKeepSublists)) list->itemsShared = true;
    ForgetSublistEverywhere(list);
    FreeHierList(list);
}

struct IsAListParameter {
    enum : int { kList = 1 };
};

bool IsAList(Frame frame) {
    return HierListFromReference(GetParamLong(frame, IsAListParameter::kList)) != nullptr;
}

void IsAListCommand(Frame frame) {
    SetResultBoolean(frame, IsAList(frame));
}

// Items
// --------------------------------------------------------------------------------------------

struct AppendListItemParameter {
    enum : int { kList = 1, kText = 2, kReference = 3, kSublist = 4, kExpanded = 5 };
};

void AppendListItemCommand(Frame frame) {
    HierList* list = ListParam(frame, AppendListItemParameter::kList);
    if (list == nullptr) return;
    HierList* sublist = nullptr;
    if (HasParam(frame, AppendListItemParameter::kSublist) &&
        !SublistParam(frame, AppendListItemParameter::kSublist, list, nullptr, sublist))
        return;
    HierListItem* item = AppendItem(list, GetParamText(frame, AppendListItemParameter::kText),
                                    GetParamLong(frame, AppendListItemParameter::kReference));
    if (item != nullptr && sublist != nullptr)
        HangSublist(item, sublist, GetParamBoolean(frame, AppendListItemParameter::kExpanded));
}

struct InsertListItemParameter {
    enum : int { kList = 1, kBefore = 2, kText = 3, kReference = 4, kSublist = 5, kExpanded = 6 };
};

void InsertListItemCommand(Frame frame) {
    HierList* list = ListParam(frame, InsertListItemParameter::kList);
    if (list == nullptr) return;
    HierList* sublist = nullptr;
    if (HasParam(frame, InsertListItemParameter::kSublist) &&
        !SublistParam(frame, InsertListItemParameter::kSublist, list, nullptr, sublist))
        return;
    MarkHierListChanged(list);
    HierListItem* before = ItemParam(frame, list, 2);
    if (before == nullptr) return;
    HierListItem* item = NewItem(list, GetParamText(frame, InsertListItemParameter::kText),
                                 GetParamLong(frame, InsertListItemParameter::kReference));
    if (item == nullptr) return;
    InsertHierListItemBefore(list, before, item);
    if (sublist != nullptr)
        HangSublist(item, sublist, GetParamBoolean(frame, InsertListItemParameter::kExpanded));
}

struct SetListItemParameter {
    enum : int { kList = 1, kItem = 2, kText = 3, kReference = 4, kSublist = 5, kExpanded = 6 };
};

void SetListItemCommand(Frame frame) {
    HierList* list = ListParam(frame, SetListItemParameter::kList);
    if (list == nullptr) return;
    HierListItem* item = ItemParam(frame, list, 2);
    if (item == nullptr) return;
    constexpr int32_t kKeepSublist = -1;
    const bool changesSublist = HasParam(frame, SetListItemParameter::kSublist) &&
                                GetParamLong(frame, SetListItemParameter::kSublist) != kKeepSublist;
    HierList* sublist = nullptr;
    if (changesSublist && !SublistParam(frame, SetListItemParameter::kSublist, list, item, sublist))
        return;
    SetHierListItemText(list, item, GetParamText(frame, SetListItemParameter::kText));
    item->reference = GetParamLong(frame, SetListItemParameter::kReference);
    if (changesSublist && sublist != item->sublist) DetachSublist(list, item);
    if (sublist != nullptr)
        HangSublist(item, sublist, GetParamBoolean(frame, SetListItemParameter::kExpanded));
    MarkHierListChanged(list);
}

struct DeleteListItemParameter {
    enum : int { kList = 1, kItem = 2, kKeepSublists = 3 };
};

void DeleteListItemCommand(Frame frame) {
    HierList* list = ListParam(frame, DeleteListItemParameter::kList);
    if (list == nullptr) return;
    UpdateHierListRows(list);
    HierListItem* item = ItemParam(frame, list, 2);
    if (item == nullptr) return;
    if (!HasParam(frame, DeleteListItemParameter::kKeepSublists)) {
        // The lists hung below it stay alive under their own references.
        if (item->sublist != nullptr) {
            item->sublist = nullptr;
            item->firstChild = nullptr;
        } else {
            ReleaseSublistsBelow(item->firstChild);
        }
    }
    DeleteHierListItem(list, item, SublistDisposal::Free);
    MarkHierListChanged(list);
}

struct GetListItemParameter {
    enum : int { kList = 1, kRow = 2, kReference = 3, kText = 4, kSublist = 5, kExpanded = 6 };
};

void GetListItemCommand(Frame frame) {
    HierList* list = ListParam(frame, GetListItemParameter::kList);
    if (list == nullptr) return;
    UpdateHierListRows(list);
    HierListItem* item = HierListRowItem(list, GetParamLong(frame, GetListItemParameter::kRow));
    if (item == nullptr) return;
    SetParamVariableLong(frame, GetListItemParameter::kReference, item->reference);
    if (HasParam(frame, GetListItemParameter::kText))
        SetParamVariableText(frame, GetListItemParameter::kText, item->text.View());
    if (HasParam(frame, GetListItemParameter::kSublist)) {
        if (item->sublist == nullptr && item->firstChild != nullptr) {
            // The children get a record of their own, which a method can name.
            if (HierList* sublist = MakeList(list->maximumTextLength)) {
                sublist->firstItem = item->firstChild;
                sublist->lastItem = LastOfChain(item->firstChild);
                item->sublist = sublist;
                MarkHierListChanged(list);
            }
        }
        SetParamVariableLong(frame, GetListItemParameter::kSublist,
                             HierListReference(item->sublist));
    }
    if (HasParam(frame, GetListItemParameter::kExpanded))
        SetParamVariableBoolean(frame, GetListItemParameter::kExpanded, item->expanded);
}

struct SetListItemPropertiesParameter {
    enum : int { kList = 1, kItem = 2, kEditable = 3, kStyle = 4, kIcon = 5 };
};

void SetListItemPropertiesCommand(Frame frame) {
    HierList* list = ListParam(frame, SetListItemPropertiesParameter::kList);
    if (list == nullptr) return;
    HierListItem* item = ItemParam(frame, list, 2);
    if (item == nullptr) return;
    item->editable = GetParamBoolean(frame, SetListItemPropertiesParameter::kEditable);
    item->textFace = static_cast<TextFace>(
        static_cast<uint8_t>(GetParamLong(frame, SetListItemPropertiesParameter::kStyle)));
    item->icon = GetParamLong(frame, SetListItemPropertiesParameter::kIcon);
    MarkHierListChanged(list);
}

struct GetListItemPropertiesParameter {
    enum : int { kList = 1, kItem = 2, kEditable = 3, kStyle = 4, kIcon = 5 };
};

void GetListItemPropertiesCommand(Frame frame) {
    HierList* list = ListParam(frame, GetListItemPropertiesParameter::kList);
    if (list == nullptr) return;
    const HierListItem* item = ItemParam(frame, list, 2);
    if (item == nullptr) return;
    SetParamVariableBoolean(frame, GetListItemPropertiesParameter::kEditable, item->editable);
    if (HasParam(frame, GetListItemPropertiesParameter::kStyle))
        SetParamVariableLong(frame, GetListItemPropertiesParameter::kStyle,
                             static_cast<uint8_t>(item->textFace));
    if (HasParam(frame, GetListItemPropertiesParameter::kIcon))
        SetParamVariableLong(frame, GetListItemPropertiesParameter::kIcon, item->icon);
}

struct ListItemParentParameter {
    enum : int { kList = 1, kItem = 2 };
};

void ListItemParentCommand(Frame frame) {
    SetResultLong(frame, 0);
    HierList* list = ListParam(frame, ListItemParentParameter::kList);
    if (list == nullptr) return;
    const HierListItem* item = ItemParam(frame, list, 2);
    if (item == nullptr) return;
    if (const HierListItem* parent = FindParent(list->firstItem, item, nullptr))
        SetResultLong(frame, parent->reference);
}

// Rows and the selection
// ---------------------------------------------------------------------------

struct SelectedListItemParameter {
    enum : int { kList = 1 };
};

void SelectedListItemCommand(Frame frame) {
    HierList* list = ListParam(frame, SelectedListItemParameter::kList);
    SetResultLong(frame, list == nullptr ? 0 : list->selectedRow);
}

struct CountListItemsParameter {
    enum : int { kList = 1 };
};

void CountListItemsCommand(Frame frame) {
    HierList* list = ListParam(frame, CountListItemsParameter::kList);
    if (list != nullptr) UpdateHierListRows(list);
    SetResultLong(frame, list == nullptr ? 0 : list->rowCount);
}

struct SelectListItemParameter {
    enum : int { kList = 1, kRow = 2 };
};

// The row is stored as given: a row outside the list is no selection until rows reach it.
void SelectListItemCommand(Frame frame) {
    HierList* list = ListParam(frame, SelectListItemParameter::kList);
    if (list == nullptr) return;
    UpdateHierListRows(list);
    list->selectedRow = static_cast<int16_t>(std::clamp<int32_t>(
        GetParamLong(frame, SelectListItemParameter::kRow), INT16_MIN, INT16_MAX));
}

struct SelectListItemByRefParameter {
    enum : int { kList = 1, kItem = 2 };
};

void SelectListItemByRefCommand(Frame frame) {
    HierList* list = ListParam(frame, SelectListItemByRefParameter::kList);
    if (list == nullptr) return;
    UpdateHierListRows(list);
    SelectHierListItem(list, ItemParam(frame, list, 2), ExpandSelected::Yes, kAlwaysScroll);
}

struct ListItemPositionParameter {
    enum : int { kList = 1, kItem = 2 };
};

// A hidden item is shown, to learn its row, and the selection is put back; its parents stay open.
void ListItemPositionCommand(Frame frame) {
    SetResultLong(frame, 0);
    HierList* list = ListParam(frame, ListItemPositionParameter::kList);
    if (list == nullptr) return;
    UpdateHierListRows(list);
    HierListItem* item = ItemParam(frame, list, 2);
    if (item == nullptr) return;
    int16_t row = FindHierListRow(list, item);
    if (row == 0) {
        HierListItem* selected = GetSelectedHierListItem(list);
        const int16_t selectedRow = list->selectedRow;
        if (SelectHierListItem(list, item, ExpandSelected::No, kAlwaysScroll))
            row = list->selectedRow;
        if (selected != nullptr)
            SelectHierListItem(list, selected, ExpandSelected::No, kAlwaysScroll);
        else
            list->selectedRow = selectedRow;
    }
    SetResultLong(frame, row);
}

struct RedrawListParameter {
    enum : int { kList = 1 };
};

void RedrawListCommand(Frame frame) {
    const std::optional<VariableRef> variable = GetParamVariable(frame, RedrawListParameter::kList);
    HierList* list = ListParam(frame, RedrawListParameter::kList);
    if (list == nullptr || !variable) return;
    UpdateHierListRows(list);
    MarkHierListChanged(list);
    // Storing the same number again tells the objects that show the variable to redraw.
    SetParamValue(frame, RedrawListParameter::kList, GetVariableByRef(*variable));
}

struct SortListParameter {
    enum : int { kList = 1, kOrder = 2 };
};

void SortListCommand(Frame frame) {
    HierList* list = ListParam(frame, SortListParameter::kList);
    if (list == nullptr) return;
    const bool descending = GetParamMarker(frame, SortListParameter::kOrder) == Operator::Less;
    SortHierList(list, descending ? SortOrder::Descending : SortOrder::Ascending);
}

// Appearance
// ---------------------------------------------------------------------------------------

enum class Appearance : int32_t { Unchanged = 0, Triangles = 1, Boxes = 2, Outline = 3 };

struct SetListPropertiesParameter {
    enum : int { kList = 1, kAppearance = 2, kIcon = 3, kRowHeight = 4 };
};

void SetListPropertiesCommand(Frame frame) {
    HierList* list = ListParam(frame, SetListPropertiesParameter::kList);
    if (list == nullptr) return;
    const auto appearance =
        static_cast<Appearance>(GetParamLong(frame, SetListPropertiesParameter::kAppearance));
    switch (appearance) {
        case Appearance::Triangles:
            list->triangleStyle = true;
            list->outlineStyle = false;
            break;
        case Appearance::Boxes:
            list->triangleStyle = false;
            list->outlineStyle = false;
            break;
        case Appearance::Outline:
            list->triangleStyle = true;
            list->outlineStyle = true;
            break;
        default: break;
    }
    if (appearance != Appearance::Unchanged) list->appearanceSet = true;
    if (!HasParam(frame, SetListPropertiesParameter::kIcon)) {
        list->triangleIcon = list->triangleStyle ? kTriangleMarkIcon : kBoxMarkIcon;
    } else if (const int32_t icon = GetParamLong(frame, SetListPropertiesParameter::kIcon);
               icon != 0) {
        list->triangleIcon = icon;
    }
    if (HasParam(frame, SetListPropertiesParameter::kRowHeight))
        list->minimumRowHeight = GetParamShort(frame, SetListPropertiesParameter::kRowHeight);
    MarkHierListChanged(list);
}

struct GetListPropertiesParameter {
    enum : int { kList = 1, kAppearance = 2, kIcon = 3, kRowHeight = 4 };
};

void GetListPropertiesCommand(Frame frame) {
    HierList* list = ListParam(frame, GetListPropertiesParameter::kList);
    if (list == nullptr) return;
    const Appearance appearance = list->outlineStyle    ? Appearance::Outline
                                  : list->triangleStyle ? Appearance::Triangles
                                                        : Appearance::Boxes;
    SetParamVariableLong(frame, GetListPropertiesParameter::kAppearance,
                         static_cast<int32_t>(appearance));
    if (HasParam(frame, GetListPropertiesParameter::kIcon))
        SetParamVariableLong(frame, GetListPropertiesParameter::kIcon, list->triangleIcon);
    if (HasParam(frame, GetListPropertiesParameter::kRowHeight))
        SetParamVariableLong(frame, GetListPropertiesParameter::kRowHeight, list->minimumRowHeight);
}

// Choice lists
// -------------------------------------------------------------------------------------

std::string_view Cut(std::string_view text, size_t length) {
    return text.substr(0, std::min(text.size(), length));
}

// The id of the named choice list, listing it with an empty list first when it is new.
ResultCode ChoiceListIdFor(PStringView name, int16_t& id) {
    id = FindChoiceListIdByName(name);
    if (id >= 0) return kNoError;
    id = 0;
    int index = 0;
    return AddChoiceList(EncodeChoiceList(StoredChoiceList{}), name, id, index);
}

struct LoadListParameter {
    enum : int { kName = 1 };
};

void LoadListCommand(Frame frame) {
    SetResultLong(frame, 0);
    const int16_t id = FindChoiceListIdByName(
        Cut(GetParamText(frame, LoadListParameter::kName), kChoiceListNameLength));
    if (id < 0) return;
    HierList* list = MakeList();
    if (list == nullptr) return;
    if (const ResultCode error = LoadChoiceList(id, list, ListOptions::Take)) {
        FreeHierList(list);
        return RaiseRuntimeError(kArrayErrorItem, error);
    }
    SetResultLong(frame, HierListReference(list));
}

struct SaveListParameter {
    enum : int { kList = 1, kName = 2 };
};

void SaveListCommand(Frame frame) {
    HierList* list = ListParam(frame, SaveListParameter::kList);
    if (list == nullptr) return;
    int16_t id = 0;
    ResultCode error = ChoiceListIdFor(
        Cut(GetParamText(frame, SaveListParameter::kName), kChoiceListNameLength), id);
    if (!error) error = SaveChoiceList(id, list);
    if (error) RaiseRuntimeError(kSaveListErrorItem, error);
}

// The list that a parameter names by reference or, when it is a text, a list filled from the
// choice list of that name: that one is the command's and is freed with it.
struct ListOrChoiceList {
    HierList* list = nullptr;
    bool temporary = false;
    PString31 name;
    ResultCode loadError = kNoError;

    ListOrChoiceList(const ListOrChoiceList&) = delete;
    ListOrChoiceList& operator=(const ListOrChoiceList&) = delete;
    ListOrChoiceList(Frame frame, int index) {
        const ValueType type = GetParamValue(frame, index).type;
        if (type == ValueType::Real || type == ValueType::Longint) {
            list = ListParam(frame, index);
            return;
        }
        name = Cut(GetParamText(frame, index), kArrayChoiceListNameLength);
        list = MakeList();
        if (list == nullptr) {
            RaiseRuntimeError(kArrayErrorItem, kMemoryFull);
            return;
        }
        temporary = true;
        if (const int16_t id = FindChoiceListIdByName(name); id >= 0)
            loadError = LoadChoiceList(id, list, ListOptions::Take);
    }
    ~ListOrChoiceList() {
        if (temporary) FreeHierList(list);
    }
};

struct ArrayToListParameter {
    enum : int { kTexts = 1, kList = 2, kReferences = 3 };
};

void ArrayToListCommand(Frame frame) {
    SetOKVariable(false);
    const ArrayValue* texts = GetParamArray(frame, ArrayToListParameter::kTexts);
    const ArrayValue* references = HasParam(frame, ArrayToListParameter::kReferences)
                                       ? GetParamArray(frame, ArrayToListParameter::kReferences)
                                       : nullptr;
    if (texts == nullptr ||
        (HasParam(frame, ArrayToListParameter::kReferences) && references == nullptr))
        return;
    ListOrChoiceList target(frame, ArrayToListParameter::kList);
    if (target.list == nullptr) return;

    ClearHierList(target.list);
    for (int32_t i = 1; i <= texts->data.count; ++i) {
        int32_t reference = i;
        if (references != nullptr && i <= references->data.count) {
            reference =
                static_cast<int32_t>(GetValueCellQuantity(ViewArrayElement(*references, i)));
        }
        AppendItem(target.list, GetValueCellText(ViewArrayElement(*texts, i)), reference);
    }
    SetOKVariable(true);
    if (!target.temporary) return;

    int16_t id = FindChoiceListIdByName(target.name);
    if (id >= 0 && IsChoiceListInUse(id)) {
        SetOKVariable(false);
        return RaiseRuntimeError(kSaveListErrorItem, kChoiceListInUse);
    }
    ResultCode error = ChoiceListIdFor(target.name, id);
    if (!error) error = SaveChoiceList(id, target.list);
    if (error) {
        SetOKVariable(false);
        RaiseRuntimeError(kSaveListErrorItem, error);
    }
}

bool IsStringArray(ValueType type) {
    return type == ValueType::TextArray || type == ValueType::FixedStringArray;
}
bool IsNumberArray(ValueType type) {
    return type == ValueType::RealArray || type == ValueType::IntegerArray ||
           type == ValueType::LongintArray;
}

struct ListToArrayParameter {
    enum : int { kList = 1, kTexts = 2, kReferences = 3 };
};

void ListToArrayCommand(Frame frame) {
    const ValueType textKind = GetParamValue(frame, ListToArrayParameter::kTexts).type;
    const ValueType numberKind = HasParam(frame, ListToArrayParameter::kReferences)
                                     ? GetParamValue(frame, ListToArrayParameter::kReferences).type
                                     : ValueType::LongintArray;
    if (CompiledMode && (!IsStringArray(textKind) || !IsNumberArray(numberKind)))
        return RaiseSyntaxError(SyntaxError::WrongDeclaredType);
    ListOrChoiceList source(frame, ListToArrayParameter::kList);
    if (source.list == nullptr) return;
    std::vector<std::string> texts;
    std::vector<int32_t> references;
    for (const HierListItem* item = source.list->firstItem; item != nullptr; item = item->next) {
        texts.emplace_back(item->text.View());
        references.push_back(item->reference);
    }
    if (!StoreTextArrayParam(frame, ListToArrayParameter::kTexts, texts)) return;
    if (HasParam(frame, ListToArrayParameter::kReferences) &&
        !StoreNumberArrayParam(frame, ListToArrayParameter::kReferences, references))
        return;
    if (source.loadError) RaiseRuntimeError(kArrayErrorItem, source.loadError);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::ArrayToList, ArrayToListCommand},
    {Command::ListToArray, ListToArrayCommand},
    {Command::NewList, NewListCommand},
    {Command::AppendListItem, AppendListItemCommand},
    {Command::ClearList, ClearListCommand},
    {Command::GetListItem, GetListItemCommand},
    {Command::SelectedListItem, SelectedListItemCommand},
    {Command::CountListItems, CountListItemsCommand},
    {Command::SelectListItem, SelectListItemCommand},
    {Command::RedrawList, RedrawListCommand},
    {Command::LoadList, LoadListCommand},
    {Command::SaveList, SaveListCommand},
    {Command::SetListItem, SetListItemCommand},
    {Command::SetListItemProperties, SetListItemPropertiesCommand},
    {Command::SetListProperties, SetListPropertiesCommand},
    {Command::SortList, SortListCommand},
    {Command::IsAList, IsAListCommand},
    {Command::DeleteListItem, DeleteListItemCommand},
    {Command::InsertListItem, InsertListItemCommand},
    {Command::CopyList, CopyListCommand},
    {Command::ListItemPosition, ListItemPositionCommand},
    {Command::SelectListItemByRef, SelectListItemByRefCommand},
    {Command::GetListItemProperties, GetListItemPropertiesCommand},
    {Command::GetListProperties, GetListPropertiesCommand},
    {Command::ListItemParent, ListItemParentCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> HierListCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
