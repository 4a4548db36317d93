// The columns of a transfer taken from the field and variable objects of the table's current
// forms.
#include <vector>

#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/form_object.h"
#include "forms/nodes/form_document.h"
#include "impexp/transfer_session.h"
#include "impexp/transfer_values.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

// The direction of the transfer picks the use: export columns come from the output form, and
// import columns are bound by the input form.
enum class FormUse { Output, Input };

// Variables of the pages beyond these are not columns.
constexpr int kLastVariablePage = 1;

// CollectColumns asks this of variables only, and one of these types gives no column. A field
// object is taken without the test.
bool IsButtonType(uint32_t type) {
    using namespace active_type;
    return type == kButton || type == kInvisibleButton || type == kAreaButton ||
           type == kBevelButton || type == kPictureButton || type == kDefaultButton ||
           type == kInvertingButton;
}

// A one-character format is a display format code.
void TakeFormat(const FormActiveNode& object, TransferColumn& column) {
    // The caller must have set the column's type, which decides where the format goes. For a date
    // or a time a single byte becomes formatNumber and anything longer is dropped. For other types
    // a single byte is dropped and a longer format is copied to formatText. The cast through
    // uint8_t keeps a code above 127 positive where char is signed.
    const std::string_view format = object.format.View();
    if (column.type == FieldType::Date || column.type == FieldType::Time) {
        if (format.size() == 1) column.formatNumber = static_cast<uint8_t>(format[0]);
        return;
    }
    if (format.size() > 1) column.formatText = std::string(format);
}

// Walks the nodes in list order and goes into a group at the group's own place, so the columns
// come out in the order of the form's objects. BindColumnsToForm pairs columns by position and
// relies on that order.
void CollectColumns(const FormNodeList& nodes, TableNumber ownTable, int page,
                    std::vector<TransferColumn>& out) {
    for (const FormObjectNode* node = nodes.First(); node != nullptr; node = node->next) {
        if (node->IsGroup()) {
            CollectColumns(static_cast<const FormGroupNode*>(node)->children, ownTable, page, out);
            continue;
        }
        TransferColumn column;
        if (node->IsField()) {
            const auto* object = static_cast<const FormFieldNode*>(node);
            // An object with table 0 belongs to the form's own table, and a field of another table
            // keeps its own number.
            column.table = object->table == 0 ? ownTable : object->table;
            column.fieldNumber = object->field;
            const FieldDescriptor* descriptor = FindField(column.table, column.fieldNumber);
            // A field that the structure does not know gives no column, and the objects after it
            // move up one place.
            if (descriptor == nullptr) continue;
            column.type = descriptor->type;
            column.name = descriptor->name.ToString();
            TakeFormat(*object, column);
        } else if (node->IsVariable() && page <= kLastVariablePage) {
            const auto* object = static_cast<const FormVariableNode*>(node);
            if (IsButtonType(object->objectType) || object->variableName.empty()) continue;
            column.variable = object->variableName.ToString();
            // A variable has no declared type here, so its current value in the process decides.
            // The same form can give another type at another moment.
            column.type = ColumnTypeOfValue(GetProcessVariableValue(object->variableName));
            column.name = column.variable;
            TakeFormat(*object, column);
        } else {
            continue;
        }
        out.push_back(std::move(column));
    }
}

// The number of the table's current form of that use; 0 when it has none.
int16_t CurrentFormNumber(TableNumber table, FormUse use) {
    // The form chosen in the subtable node comes first, and the form list's default is used only
    // when that choice is 0.
    if (!IsTableNumber(table)) return 0;
    const FieldArray& array = TableFields(table);
    if (!array.formList) return 0;
    const SubtableNode& chosen = FindSubtableNode(array);
    const int16_t number = use == FormUse::Output ? chosen.outputForm : chosen.inputForm;
    if (number != 0) return number;
    return use == FormUse::Output ? array.formList->defaultOutputForm
                                  : array.formList->defaultInputForm;
}

}  // namespace

// Appends to the columns and does not clear them. Each false return comes before the first append,
// so a failure leaves them as they were. True with nothing added means that the form has no usable
// objects.
bool FormColumns(TableNumber table, int16_t number, std::vector<TransferColumn>& columns) {
    if (!IsTableNumber(table)) return false;
    const FieldArray& array = TableFields(table);
    if (!array.formList) return false;
    const FormListEntry* entry = array.formList->Find(number);
    if (entry == nullptr) return false;
    FormDocument document;
    document.SetTable(&array);
    document.SetForm(entry->formId);
    document.SetLoadMessages(FormDocument::LoadMessages::Quiet);
    // While a dialog runs, forms are looked for among the dialogs' own, which an editor over this
    // table is; the table's form is the structure's all the same.
    const ScopedValue outsideDialog(CurrentProcess->inDialog, false);
    if (!document.Load()) return false;
    // Page 0 and the last page are both included. A page number without a node list is passed
    // over.
    for (int page = 0; page <= document.LastPage(); ++page) {
        if (const FormNodeList* nodes = document.Page(page))
            CollectColumns(*nodes, table, page, columns);
    }
    return true;
}

namespace {}  // namespace

void ImportExportSession::ExportColumnsFromForm() {
    ExportColumnsFromForm(CurrentFormNumber(tableNumber, FormUse::Output));
}

void ImportExportSession::BindColumnsToForm() {
    BindColumnsToForm(CurrentFormNumber(tableNumber, FormUse::Input));
}

void ImportExportSession::ExportColumnsFromForm(int16_t form) {
    // The columns are gathered aside first, so a form that cannot be read leaves the session's
    // settings and columns unchanged.
    std::vector<TransferColumn> columns;
    if (!FormColumns(tableNumber, form, columns)) return;
    useForm = true;
    formNumber = form;
    exportColumns.clear();
    for (TransferColumn& column : columns) {
        // Only fields are held to the transferable types, and a variable passes whatever its type.
        // A skipped field leaves no gap in the export.
        if (column.IsFieldSource() && !IsTransferableFieldType(column.type)) continue;
        column.width = GetDefaultWidth(column);
        exportColumns.push_back(std::move(column));
    }
}

void ImportExportSession::BindColumnsToForm(int16_t form) {
    std::vector<TransferColumn> columns;
    if (!FormColumns(tableNumber, form, columns)) return;
    useForm = true;
    formNumber = form;
    // Columns pair by position: with five file columns and three form columns, the first three can
    // take a source and the last two end with none. Form columns beyond the file's are ignored.
    for (size_t index = 0; index < importColumns.size(); ++index) {
        TransferColumn& column = importColumns[index];
        // The old source goes before any test, so a column whose form object is refused stays
        // unbound instead of keeping its former field. The next file column still pairs with the
        // next form object.
        column.table = 0;
        column.fieldNumber = 0;
        column.variable.clear();
        if (index >= columns.size()) continue;
        const TransferColumn& object = columns[index];
        // An import makes records of its own table only.
        if (object.IsFieldSource() &&
            (object.table != tableNumber || !IsTransferableFieldType(object.type)))
            continue;
        column.table = object.table;
        column.fieldNumber = object.fieldNumber;
        column.variable = object.variable;
        column.formatText = object.formatText;
        column.formatNumber = object.formatNumber;
    }
}

}  // namespace kz
