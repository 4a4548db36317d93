// The columns of a transfer taken from the field objects of the table's current forms.
#include <vector>

#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/nodes/form_document.h"
#include "impexp/transfer_session.h"

namespace kz {
namespace {

enum class FormUse { Output, Input };

struct FormField {
    TableNumber table = 0;
    FieldNumber field = 0;
    FieldType type = FieldType::Alpha;
};

void CollectFields(const FormNodeList& nodes, TableNumber ownTable, std::vector<FormField>& out) {
    for (const FormObjectNode* node = nodes.First(); node != nullptr; node = node->next) {
        if (node->IsGroup()) {
            CollectFields(static_cast<const FormGroupNode*>(node)->children, ownTable, out);
            continue;
        }
        if (!node->IsField()) continue;
        const auto* object = static_cast<const FormFieldNode*>(node);
        const TableNumber table = object->table == 0 ? ownTable : object->table;
        const FieldDescriptor* descriptor = FindField(table, object->field);
        if (descriptor == nullptr) continue;
        out.push_back({table, object->field, descriptor->type});
    }
}

// The current form's number, and its field objects from page 0 on; false when the table has no
// such form or it cannot be read.
bool CurrentFormFields(TableNumber table, FormUse use, int16_t& number,
                       std::vector<FormField>& fields) {
    if (!IsTableNumber(table)) return false;
    const FieldArray& array = TableFields(table);
    if (!array.formList) return false;
    const SubtableNode& chosen = FindSubtableNode(array);
    number = use == FormUse::Output ? chosen.outputForm : chosen.inputForm;
    if (number == 0)
        number = use == FormUse::Output ? array.formList->defaultOutputForm
                                        : array.formList->defaultInputForm;
    const FormListEntry* entry = array.formList->Find(number);
    if (entry == nullptr) return false;
    FormDocument document;
    document.SetTable(&array);
    document.SetForm(entry->formId);
    document.SetLoadMessages(FormDocument::LoadMessages::Quiet);
    if (!document.Load()) return false;
    for (int page = 0; page <= document.LastPage(); ++page) {
        if (const FormNodeList* nodes = document.Page(page)) CollectFields(*nodes, table, fields);
    }
    return true;
}

// The fields of the session's current form, which it then uses; false, changing nothing, when
// there is none.
bool UseCurrentForm(ImportExportSession& session, FormUse use, std::vector<FormField>& fields) {
    int16_t number = 0;
    if (!CurrentFormFields(session.tableNumber, use, number, fields)) return false;
    session.useForm = true;
    session.formNumber = number;
    return true;
}

}  // namespace

void ImportExportSession::ExportColumnsFromForm() {
    std::vector<FormField> fields;
    if (!UseCurrentForm(*this, FormUse::Output, fields)) return;
    exportColumns.clear();
    for (const FormField& field : fields) {
        if (!IsTransferableFieldType(field.type)) continue;
        exportColumns.push_back({field.table, field.field, field.type,
                                 FindField(field.table, field.field)->name.ToString()});
    }
}

void ImportExportSession::BindColumnsToForm() {
    std::vector<FormField> fields;
    if (!UseCurrentForm(*this, FormUse::Input, fields)) return;
    for (size_t index = 0; index < importColumns.size(); ++index) {
        TransferColumn& column = importColumns[index];
        column = {};
        if (index >= fields.size()) continue;
        // An import makes records of its own table only.
        const FormField& field = fields[index];
        if (field.table != tableNumber || !IsTransferableFieldType(field.type)) continue;
        column = {field.table, field.field, field.type, {}};
    }
}

}  // namespace kz
