/*
 * Gathers names and numbers into pick lists for pictures, forms, subtables and list kinds, and
 * hands such a list to a dialog variable as a text array. Entries go in through Add, which keeps
 * names and numbers in step, and the selection is looked up by number once the list is full. The
 * subtable list is the exception: its entries have no numbers of their own and nothing is
 * selected.
 */
#include "debugger/pick_lists.h"

#include <algorithm>

#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "editors/pictures/library_index.h"
#include "forms/dialogs/dialog_variables.h"
#include "foundation/arrays/typed_arrays.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

constexpr int16_t kFirstPopUpPicture = 652;
constexpr int16_t kLastPopUpPicture = 676;
constexpr int16_t kListKindTexts = 868;
constexpr int kListKinds = 3;

void Add(PickList& list, std::string_view name, int number = 0) {
    list.names.emplace_back(name);
    list.numbers.push_back(number);
}

// Must run after the entries are added. With the numbers 652 and 655, asking for 655 finds index 1
// and selects 2; the first match wins, and a missing number selects 0.
void SelectNumber(PickList& list, int number) {
    const auto found = std::ranges::find(list.numbers, number);
    list.selected =
        found != list.numbers.end() ? static_cast<int>(found - list.numbers.begin()) + 1 : 0;
}

// A missing or undecodable index counts as an empty one, so the picture list then simply lacks
// library entries.
PictureIndex LibraryPictures() {
    const Handle stored = toolbox::GetResource(kPictureIndexType, kPictureIndexId);
    if (stored == nullptr) return {};
    return DecodePictureIndex(HandleBytes(stored)).value_or(PictureIndex());
}

void AddSubtables(PickList& list, const FieldArray& table) {
    for (int field = table.FieldCount(); field >= 1; --field) {
        if (table.Field(field).type == FieldType::Subtable) Add(list, table.Field(field).name);
    }
}

}  // namespace

PickList PicturePickList(int picture) {
    PickList list;
    {
        // Only the names are wanted, so the pictures' data need not be read. The block ends before
        // LibraryPictures runs, since that needs the bytes of its resource.
        const ResourceLoadingOffScope namesOnly;
        for (int16_t id = kFirstPopUpPicture; id <= kLastPopUpPicture; ++id) {
            if (const Handle resource = toolbox::GetResource("PICT"_code, id)) {
                Add(list, toolbox::GetResourceInfo(resource).name, id);
            }
        }
    }
    // The sign keeps the two sources apart: -5 selects library picture 5, whatever the positive
    // ids are.
    for (const LibraryPicture& entry : LibraryPictures()) Add(list, entry.name, -entry.id);
    SelectNumber(list, picture);
    return list;
}

PickList FormPickList(const FieldArray& table, int form) {
    PickList list;
    if (table.formList != nullptr) {
        for (const FormListEntry& entry : table.formList->forms) {
            // The size is taken before the entry goes in: the third form finds 2 names and gets
            // number 3.
            Add(list, entry.name, static_cast<int>(list.names.size()) + 1);
        }
    }
    SelectNumber(list, std::max(form, 1));
    return list;
}

PickList SubtablePickList(const FieldArray& table) {
    PickList list;
    AddSubtables(list, table);
    std::vector<TableNumber> related;
    for (const FieldDescriptor& field : table.descriptors) {
        const TableNumber other = field.relatedTable;
        const bool isNew = std::ranges::find(related, other) == related.end();
        // Tests that the number is a table's before TableFields uses it. A table that several
        // fields relate to is listed once, at the first of them.
        if (!field.RelatesToTable() || !IsTableNumber(other) || !isNew) continue;
        related.push_back(other);
        AddSubtables(list, TableFields(other));
    }
    return list;
}

PickList ListKindPickList(int kind) {
    PickList list;
    for (int item = 1; item <= kListKinds; ++item) {
        Add(list, toolbox::GetIndexedString(kListKindTexts, item), item);
    }
    SelectNumber(list, kind);
    return list;
}

void SetDialogPickList(DialogContext& dialog, PStringView variable, const PickList& list) {
    OwnedValue array;
    // The variable is set only at the very end, so a failure here or in an append leaves it as it
    // was.
    if (!InitTextArray(*array)) return;
    for (const std::string& name : list.names) {
        if (!ArrayAppendPString(*array, name)) return;
    }
    array->array.current = static_cast<int16_t>(list.selected);
    // Release gives the array up to the variable, so the local owner no longer holds it.
    SetDialogVariableValue(dialog, variable, array.Release(), OldValue::Clear);
}

void SetListKindPopup(DialogContext& dialog, PStringView variable, int kind) {
    SetDialogPickList(dialog, variable, ListKindPickList(kind));
}

}  // namespace kz
