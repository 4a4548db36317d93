/*
 * Builds list items for forms, each with its number as reference, its table as value and a mark if
 * it is the input or output form. AppendFormItems makes the chain for one table; it is used at
 * level 0 for a list of one table and, through AppendTableFormItems, at level 1 below a table's
 * item. The marks come from the process's own choice in the second case and from the form list's
 * defaults in the first.
 */
#include "forms/runtime/windows/table_forms.h"

#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "platform/toolbox/resources.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {

namespace {

constexpr int16_t kMarksList = 19;
constexpr int kInputFormMark = 1;
constexpr int kOutputFormMark = 2;
constexpr int kBothFormsMark = 17;

// The list draws a negative mark as the character it negates.
int16_t MarkOf(int item) {
    const PString255 text = toolbox::GetIndexedString(kMarksList, item);
    // The unsigned cast comes before the negation, so a character code of 200 gives -200 even
    // where char is signed. An empty string gives 0, no mark.
    return text.empty() ? int16_t{0} : static_cast<int16_t>(-static_cast<uint8_t>(text[0]));
}

int16_t FormMark(int form, int input, int output) {
    // Tested first, since a form in both roles would otherwise get the input mark alone.
    if (form == input && form == output) return MarkOf(kBothFormsMark);
    if (form == input) return MarkOf(kInputFormMark);
    if (form == output) return MarkOf(kOutputFormMark);
    return 0;
}

// Form numbers start at 1, so 0 matches no form.
struct MarkedForms {
    int input = 0;
    int output = 0;
};

// The forms the process uses for the table: the ones it chose, else the form list's defaults.
MarkedForms CurrentForms(const FieldArray& fields, const TableFormList& forms) {
    const SubtableNode& node = FindSubtableNode(fields);
    // Input and output fall back separately: a node with input 3 and output 0, over defaults 1 and
    // 2, gives 3 and 2.
    return {node.inputForm != 0 ? node.inputForm : forms.defaultInputForm,
            node.outputForm != 0 ? node.outputForm : forms.defaultOutputForm};
}

// The forms of the table as a chain made in `list`, at `level`.
HierListItem* AppendFormItems(HierList* list, const FieldArray& fields, TableNumber table,
                              MarkedForms marked, int16_t level) {
    HierListItem* first = nullptr;
    HierListItem* last = nullptr;
    if (fields.formList == nullptr) return nullptr;
    const std::vector<FormListEntry>& forms = fields.formList->forms;
    for (size_t index = 0; index < forms.size(); ++index) {
        const int number = static_cast<int>(index + 1);
        HierListItem* item =
            AppendHierListItem(list,
                               {.text = forms[index].name,
                                .kind = kFormItemKind,
                                .mark = FormMark(number, marked.input, marked.output),
                                .value = table},
                               first, last);
        // A failed item ends the chain early; the items before it are still returned.
        if (item == nullptr) break;
        item->reference = number;
        item->level = level;
    }
    return first;
}

}  // namespace

HierListItem* AppendTableFormItems(const FieldArray& fields, TableNumber table) {
    if (fields.formList == nullptr) return nullptr;
    // Items can only be appended through a list, so a temporary one serves to make the chain.
    HierList* scratch = NewHierList(PresetSelection::No, 255);
    if (scratch == nullptr) return nullptr;
    HierListItem* chain =
        AppendFormItems(scratch, fields, table, CurrentForms(fields, *fields.formList), 1);
    // Detached before the list is freed, so that the chain is not released with it and passes to
    // the caller.
    scratch->firstItem = nullptr;
    scratch->lastItem = nullptr;
    FreeHierList(scratch);
    return chain;
}

void FillTableFormList(HierList& list, TableFormScope scope, const FieldArray* fields) {
    ClearHierList(&list);
    HierListItem* first = nullptr;
    HierListItem* last = nullptr;
    if (scope == TableFormScope::AllTables) {
        for (TableNumber table = 1; table <= TableCount(); ++table) {
            HierListItem* item = AppendHierListItem(
                &list, {.text = TableName(table), .kind = kTableItemKind, .value = table}, first,
                last);
            if (item == nullptr) break;
            item->firstChild = AppendTableFormItems(TableFields(table), table);
            for (HierListItem* child = item->firstChild; child != nullptr; child = child->next) {
                // The chain was made without knowing its table's item, so the parent links are set
                // here.
                child->parent = item;
            }
        }
    } else if (fields != nullptr && fields->formList != nullptr) {
        const TableFormList& forms = *fields->formList;
        first = AppendFormItems(&list, *fields, fields->tableNumber,
                                {forms.defaultInputForm, forms.defaultOutputForm}, 0);
    }
    list.firstItem = first;
    list.hasChildren = scope == TableFormScope::AllTables;
    list.changed = true;
    // Sorting comes last, once the children hang in place. A form's position then no longer tells
    // its number; the item's reference does.
    SortHierList(&list, SortOrder::Ascending);
}

}  // namespace kz
