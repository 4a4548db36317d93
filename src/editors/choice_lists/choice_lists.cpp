/*
 * Loads, saves, adds and finds the structure's choice lists, and runs the dialogs that choose from
 * them and edit them. Between the file and the screen a list passes through StoredChoiceItem
 * records: AppendItems links them into a HierList and StoredItems turns the chain back, for the
 * resources and the BLOB stream alike. ChoiceListDirectory in memory maps names to ids, and
 * AddChoiceList writes a list's resource before it enters it there. Both dialogs are held by a
 * ShownChoiceList, whose lifetime also marks the list in ListsInUse, and the choice dialog is gone
 * before the editing dialog it leads to is opened.
 */
#include "editors/choice_lists/choice_lists.h"

#include <algorithm>

#include "db/files/stored_choice_list.h"
#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/text/collation.h"
#include "platform/result_code.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// Shorter than kItemTextLength, so the text a caller gets can be a cut of the item's: of 200
// characters it receives the first 80.
constexpr int kChosenTextLength = 80;
constexpr int16_t kMaxListId = 32767;
constexpr int kMaxListCount = 32767;
constexpr int kItemTextLength = 255;

constexpr const char* kChoiceForm = "GetEnumList";
constexpr const char* kListObject = "MyEnumList";
constexpr const char* kListNameVariable = "mess0";
constexpr const char* kModifyButton = "bModify";

// The ids of the lists that the dialogs show, -1 for a free place.
int16_t ListsInUse[2] = {-1, -1};

// Holds a place for the list while a dialog shows it.
class ListInUse {
public:
    // Takes the first free place. When both are taken, place_ stays null and the destructor has
    // nothing to give back.
    explicit ListInUse(int16_t id) {
        for (int16_t& place : ListsInUse) {
            if (place != -1) continue;
            place = id;
            place_ = &place;
            return;
        }
    }
    ~ListInUse() {
        if (place_ != nullptr) *place_ = -1;
    }
    // A copy would free the same place a second time, perhaps after another list has taken it.
    ListInUse(const ListInUse&) = delete;
    ListInUse& operator=(const ListInUse&) = delete;

private:
    int16_t* place_ = nullptr;
};

// Raises the count before encoding, so a caller that gives up after a failure has to lower it
// again, as AddChoiceList does. Bringing the file up to date is also left to the caller.
ResultCode WriteDirectory() {
    ++ChoiceListDirectory.changeCount;
    return WriteOwnResource(StructureResourceFile, kChoiceListDirectoryType, 0,
                            EncodeChoiceListDirectory(ChoiceListDirectory));
}

// Asks for the ids with the structure's file made current. The comparison answers false when it
// could not be made so, which keeps another file's lists from being counted.
bool ListExists(int16_t id) {
    const CurrentResFileScope current(StructureResourceFile);
    return ResFileGetCurrent() == StructureResourceFile &&
           std::ranges::count(ResFileGetIDList(kChoiceListType), id) != 0;
}

// Ids that neither the directory nor the file uses, from 1.
ResultOr<int16_t> FreeListId() {
    const ResourceId fromFile = FreeResourceId(StructureResourceFile, kChoiceListType);
    // Counts in int because an int16_t could never pass 32767 and end the loop. If the file
    // proposes 5 but the directory already lists 5 without a resource, the answer is 6.
    for (int id = std::max<int>(fromFile, 1); id <= kMaxListId; ++id) {
        const auto narrow = static_cast<int16_t>(id);
        if (FindChoiceListIndexById(narrow) == 0 && !ListExists(narrow)) return narrow;
    }
    return Failure{kResFileBadAllocation};
}

// Counts an item before its sublist, so one item with two children adds 3. When an item or sublist
// cannot be made, the rest of that level is dropped, while the levels above carry on.
void AppendItems(HierList* list, const std::vector<StoredChoiceItem>& items, HierListItem*& last,
                 int& count) {
    for (const StoredChoiceItem& stored : items) {
        HierItemFields fields{.text = stored.text,
                              .kind = stored.style,
                              .value = stored.value,
                              .textFace = stored.flags};
        HierListItem* item = AppendHierListItem(list, fields, list->firstItem, last);
        if (item == nullptr) return;
        item->reference = stored.reference;
        ++count;
        // Goes by the flag and not by whether the sublist has items, so that an empty sublist
        // still gets a list of its own.
        if (!stored.hasSublist) continue;
        item->sublist = NewHierList(PresetSelection::No, list->maximumTextLength);
        if (item->sublist == nullptr) return;
        HierListItem* sublistLast = nullptr;
        AppendItems(item->sublist, stored.sublist, sublistLast, count);
        // Set after the sublist is filled, since its first item does not exist before that.
        item->firstChild = item->sublist->firstItem;
    }
}

// The chain from `first` with its sublists, as stored. A list nests no deeper than a reader takes
// back, and one that holds itself as a sublist would nest for ever: either gives nothing.
std::optional<std::vector<StoredChoiceItem>> StoredItems(const HierListItem* first, int depth = 0) {
    // The top level is depth 0. The call below is made for an item without children too, so an
    // item at depth kMaxChoiceListDepth already fails; the deepest that pass are one level above
    // it.
    if (depth > kMaxChoiceListDepth) return std::nullopt;
    std::vector<StoredChoiceItem> items;
    for (const HierListItem* item = first; item != nullptr; item = item->next) {
        StoredChoiceItem& stored = items.emplace_back();
        stored.text = std::string(item->text.View());
        stored.reference = item->reference;
        stored.value = item->value;
        stored.style = static_cast<uint8_t>(item->kind);
        stored.flags = item->textFace;
        // A live sublist is asked for its own first item, of which AppendItems made firstChild a
        // copy. A sublist that is no longer live is not read, and firstChild serves instead.
        const HierListItem* child = item->sublist != nullptr && IsLiveHierList(item->sublist)
                                        ? item->sublist->firstItem
                                        : item->firstChild;
        // True for a sublist without items as well, so that it comes back as an empty sublist when
        // the list is loaded again.
        stored.hasSublist = item->sublist != nullptr || child != nullptr;
        std::optional<std::vector<StoredChoiceItem>> sublist = StoredItems(child, depth + 1);
        if (!sublist) return std::nullopt;
        stored.sublist = std::move(*sublist);
    }
    return items;
}

constexpr const char* kEditForm = "ModifyEnumList";
constexpr std::string_view kInsertButton = "bInsert";
constexpr std::string_view kAppendButton = "bAppend";
constexpr std::string_view kDeleteButton = "bDelete";
constexpr std::string_view kSortButton = "bSort";
constexpr const char* kSaveButton = "bOk";
// Both dialogs end a round accepted on a double click in the list, and cancelled on Tab.
const DialogListChoice kListChoice{.list = PString31(kListObject), .tabCancels = true};

// A list loaded from the structure and shown in one of the two dialogs, with its name as the
// message; the dialog is closed and the list freed with it. `dialog` is null when the list or the
// dialog could not be made. `prepare` runs on the open dialog before it is shown, since opening
// enables its buttons again. The list's object sets the list's own editing switch as the form
// says, so whether the stored list may be changed is kept aside.
struct ShownChoiceList {
    template <typename Prepare>
    ShownChoiceList(int16_t id, const char* form, Prepare prepare) : inUse(id) {
        InitHierList(&list, PresetSelection::No, kItemTextLength);
        // A damaged list is still shown when some items could be read, and so is an empty one that
        // loads without error. Any other failure leaves `dialog` null.
        if (LoadChoiceList(id, &list, ListOptions::Take) != kNoError && list.firstItem == nullptr)
            return;
        modifiable = list.editingAllowed;
        DialogContext* context = NewDialogContext();
        if (context == nullptr) return;
        SetDialogVariableString(*context, kListNameVariable, GetChoiceListName(id));
        SetDialogVariableLong(*context, kListObject, HierListReference(&list));
        dialog = OpenFormDialog(form, {.stayHidden = true}, context);
        if (dialog == nullptr) {
            // No dialog has taken the context over at this point, so it has to be disposed of
            // here.
            DisposeDialogContext(context);
            return;
        }
        prepare(*dialog, *this);
        ShowHiddenDialog(*dialog);
    }
    ~ShownChoiceList() {
        // The dialog's list object refers to `list`, so the dialog has to go before the list is
        // freed.
        CloseFormDialog(dialog);
        DisposeHierList(&list);
    }
    ShownChoiceList(const ShownChoiceList&) = delete;
    ShownChoiceList& operator=(const ShownChoiceList&) = delete;

    // Taken before the list is loaded and given back after the destructor's body has run, so
    // IsChoiceListInUse covers the whole time the dialog is open.
    const ListInUse inUse;
    HierList list;
    bool modifiable = false;
    DialogContext* dialog = nullptr;
};

// The selected item's text, cut to what a chosen text holds; false, with `text` empty, for none.
bool SelectedText(HierList& list, PString255& text) {
    const HierListItem* item = GetSelectedHierListItem(&list);
    text =
        item != nullptr ? PString255(item->text.View().substr(0, kChosenTextLength)) : PString255();
    return item != nullptr;
}

// A new empty item, selected: before `before`, or after the last item for null.
void AddEmptyItem(HierList& list, HierListItem* before) {
    HierListItem* item = nullptr;
    if (before != nullptr) {
        item = NewHierListItem(&list, {});
        if (item != nullptr) InsertHierListItemBefore(&list, before, item);
    } else {
        HierListItem* last = GetLastHierListItem(&list);
        item = AppendHierListItem(&list, {}, list.firstItem, last);
    }
    if (item == nullptr) return;
    (void)UpdateHierListRows(&list);
    (void)SelectHierListItem(&list, item, ExpandSelected::No, kAlwaysScroll);
}

}  // namespace

int FindChoiceListIndexByName(PStringView name) {
    const auto& lists = ChoiceListDirectory.lists;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (CompareNamePStrings(lists[i].name, name) == TextOrder::Equal) {
            // The offset counts from 0 and the index from 1, which leaves 0 free to mean none:
            // lists[2] gives 3.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int16_t FindChoiceListIdByName(PStringView name) {
    const int index = FindChoiceListIndexByName(name);
    return index == 0 ? int16_t{-1} : ChoiceListDirectory.lists[index - 1].id;
}

int FindChoiceListIndexById(int16_t id) {
    const auto& lists = ChoiceListDirectory.lists;
    const auto found = std::ranges::find(lists, id, &ChoiceListDirectoryRecord::Entry::id);
    return found == lists.end() ? 0 : static_cast<int>(found - lists.begin()) + 1;
}

PString31 GetChoiceListNameAtIndex(int index) {
    // The check also serves GetChoiceListName, which passes on the 0 of an id that was not found
    // and relies on getting an empty name for it.
    if (index < 1 || index > std::ssize(ChoiceListDirectory.lists)) return {};
    return ChoiceListDirectory.lists[index - 1].name;
}

PString31 GetChoiceListName(int16_t id) {
    return GetChoiceListNameAtIndex(FindChoiceListIndexById(id));
}

std::optional<ByteVector> GetChoiceListFromDirectory(PString31& name, int16_t& id) {
    if (!name.empty()) {
        const int index = FindChoiceListIndexByName(name);
        id = index == 0 ? int16_t{0} : ChoiceListDirectory.lists[index - 1].id;
        if (index == 0) return std::nullopt;
    } else {
        name = GetChoiceListName(id);
    }
    // Reached with an id that the directory may not list: its resource is still read, and `name`
    // is then empty.
    auto [code, bytes] = ReadOwnResource(StructureResourceFile, kChoiceListType, id);
    if (code) return std::nullopt;
    // The move is needed: a structured binding is not moved from by itself on return, and the
    // bytes would be copied.
    return std::move(bytes);
}

ResultCode AddChoiceList(ByteSpan stored, PStringView name, int16_t& id, int& index) {
    if (StructureResourceFile == kNoResFile) return kResFileNotOpen;
    if (std::ssize(ChoiceListDirectory.lists) >= kMaxListCount) return kMemoryFull;
    // Both places are asked, since a resource can lack an entry and an entry can lack a resource;
    // reusing either's id would mix two lists up.
    if (id == 0 || id == -1 || ListExists(id) || FindChoiceListIndexById(id) != 0) {
        const ResultOr<int16_t> fresh = FreeListId();
        if (fresh.code) return fresh.code;
        id = fresh.value;
    }
    // The resource goes first, so that a failure here leaves no entry naming a list that was never
    // written.
    if (const ResultCode error =
            WriteOwnResource(StructureResourceFile, kChoiceListType, id, stored)) {
        return error;
    }
    ChoiceListDirectory.lists.push_back({.name = PString31(name.substr(0, 31)), .id = id});
    index = static_cast<int>(ChoiceListDirectory.lists.size());
    if (const ResultCode error = WriteDirectory()) {
        // Takes back the entry and the count that WriteDirectory raised, so the directory in
        // memory is again what it was before the call.
        ChoiceListDirectory.lists.pop_back();
        --ChoiceListDirectory.changeCount;
        return error;
    }
    return ResFileUpdateFile(StructureResourceFile);
}

ResultCode LoadChoiceList(int16_t id, HierList* list, ListOptions options) {
    ClearHierList(list);
    const auto [code, bytes] = ReadOwnResource(StructureResourceFile, kChoiceListType, id);
    if (code) return code;
    ByteReader reader(bytes, ByteOrder::Big);
    const StoredChoiceList stored = ReadChoiceList(reader);
    list->triangleIcon = stored.iconId;
    list->minimumRowHeight = stored.rowHeight;
    // With Leave, the list keeps the editing switch that its owner gave it.
    if (options == ListOptions::Take) list->editingAllowed = stored.modifiable;
    HierListItem* last = nullptr;
    int count = 0;
    AppendItems(list, stored.items, last, count);
    MarkHierListChanged(list);
    // The reader is asked last, when the items decoded before any damage are already in the list.
    return reader.Ok() ? kNoError : kResFileDamaged;
}

ResultCode SaveChoiceList(int16_t id, HierList* list) {
    if (StructureResourceFile == kNoResFile) return kResFileNotOpen;
    // Converted before anything is written, so a list that nests too deep leaves the stored one
    // untouched.
    std::optional<std::vector<StoredChoiceItem>> items = StoredItems(list->firstItem);
    if (!items) return kBadParameter;
    StoredChoiceList stored{.iconId = list->triangleIcon,
                            .modifiable = list->editingAllowed,
                            .rowHeight = list->minimumRowHeight,
                            .items = std::move(*items)};
    if (const ResultCode error = WriteOwnResource(StructureResourceFile, kChoiceListType, id,
                                                  EncodeChoiceList(stored))) {
        return error;
    }
    return ResFileUpdateFile(StructureResourceFile);
}

void ReadHierListItems(ByteReader& reader, HierList* list, HierListItem*& last, int& count) {
    std::vector<StoredChoiceItem> items;
    ReadChoiceItems(reader, items);
    // Starting from the present last item puts the new ones after those already there. When
    // nothing is read, `last` stays at that older item.
    last = GetLastHierListItem(list);
    count = 0;
    AppendItems(list, items, last, count);
}

bool WriteHierListItems(ByteWriter& writer, const HierListItem* first) {
    const std::optional<std::vector<StoredChoiceItem>> items = StoredItems(first);
    if (items) WriteChoiceItems(writer, *items);
    return items.has_value();
}

bool IsChoiceListInUse(int16_t id) {
    // Negative ids are turned away first because -1 marks a free place and would otherwise be
    // found.
    return id >= 0 && std::ranges::find(ListsInUse, id) != std::end(ListsInUse);
}

bool ChooseFromChoiceList(int16_t id, PString255& text) {
    text.Clear();
    if (!ListExists(id)) return false;
    bool chosen = false;
    bool modify = false;
    {
        ShownChoiceList shown(id, kChoiceForm, [](DialogContext& context, ShownChoiceList& own) {
            SetDialogVariableLong(context, kModifyButton, 0);
            EnableDialogVariable(context, kModifyButton, own.modifiable);
        });
        if (shown.dialog != nullptr) {
            DialogRound round;
            while (!round.ended && round.object != PStringView(kModifyButton)) {
                round = RunDialogWithListChoice(*shown.dialog, kListChoice);
            }
            modify = round.object == PStringView(kModifyButton) && shown.modifiable;
            // Accepting with nothing selected counts as no choice. The text is copied here because
            // the list is freed at the end of this block.
            if (!round.cancelled && !modify) chosen = SelectedText(shown.list, text);
        }
    }
    if (!modify) return chosen;
    // The choice dialog, its list and its place in ListsInUse are gone by now, so the editing
    // dialog loads the list afresh. It gets a copy of the id, which it may set to -1.
    int16_t modified = id;
    return ModifyChoiceList(modified, text);
}

bool ModifyChoiceList(int16_t& id, PString255& text) {
    text.Clear();
    if (id == -1 || !ListExists(id)) {
        id = -1;
        return false;
    }
    ShownChoiceList shown(id, kEditForm, [](DialogContext& context, ShownChoiceList& own) {
        // Gives the user a row to type in, since an empty list has none to select.
        if (own.list.firstItem == nullptr) AddEmptyItem(own.list, nullptr);
        if (StructureIsReadOnly) EnableDialogVariable(context, kSaveButton, false);
    });
    if (shown.dialog == nullptr) return false;
    DialogContext& dialog = *shown.dialog;
    HierList& list = shown.list;
    DialogRound round;
    while (!round.ended) {
        EnableDialogVariable(dialog, kAppendButton, true);
        round = RunDialogWithListChoice(dialog, kListChoice);
        const PStringView object = round.object.View();
        if (object == kInsertButton || object == kAppendButton) {
            HierListItem* const selected = GetSelectedHierListItem(&list);
            // Insert goes before the selected item, or to the top when there is no selection;
            // Append goes to the end. With the third of five items selected, Insert makes the new
            // one third and Append makes it sixth. In an empty list firstItem is null, so Insert
            // appends as well.
            const bool atTop = selected == nullptr || selected == list.firstItem;
            AddEmptyItem(list, object == kAppendButton ? nullptr
                               : atTop                 ? list.firstItem
                                                       : selected);
            RedrawChangedDialogObjects(dialog);
            BeginDialogListEdit(dialog, kListObject);
            continue;
        }
        if (object == kSortButton) SortHierList(&list, SortOrder::Ascending);
        if (object == kDeleteButton) RemoveSelectedHierListItem(&list);
        if (object == kSortButton || object == kDeleteButton) RedrawChangedDialogObjects(dialog);
        if (object == kSortButton || object == kDeleteButton || object == kListObject) {
            SelectedText(list, text);
        }
    }
    // Set however the dialog ended, so after a cancelled or failed edit `text` can hold the
    // selected item's text; the result tells whether the list was saved.
    SelectedText(list, text);
    // The form's list object may have changed the switch, and SaveChoiceList would store that as
    // the list's own permission.
    list.editingAllowed = shown.modifiable;
    // A cancelled dialog never reaches the save, so the edits are dropped with `shown`.
    return !round.cancelled && SaveChoiceList(id, &list) == kNoError;
}

}  // namespace kz
