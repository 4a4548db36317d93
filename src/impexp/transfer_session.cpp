#include "impexp/transfer_session.h"

#include "db/files/structure.h"
#include "language/process_hooks.h"

namespace kz {

bool IsTransferableFieldType(FieldType type) {
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Real:
        case FieldType::Text:
        case FieldType::Date:
        case FieldType::Boolean:
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::Time:
        case FieldType::EightByte: return true;
        default: return false;
    }
}

ImportExportSession::ImportExportSession(bool fromCommand) : fromCommand(fromCommand) {
    ResetDelimiters();
}

void ImportExportSession::ResetDelimiters() {
    const Delimiters language = GetImportExportDelimiters();
    delimiters.field.assign(1, static_cast<char>(language.field));
    delimiters.record.assign(1, static_cast<char>(language.record));
    if (platform == TextPlatform::Windows && language.record == '\r') delimiters.record += '\n';
    if (formatKind == FormatKind::FormatTextFixed) delimiters.field.clear();
}

void ImportExportSession::ExportColumnsFromFields() {
    exportColumns.clear();
    if (!IsTableNumber(tableNumber)) return;
    const FieldArray& fields = TableFields(tableNumber);
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        const FieldDescriptor& descriptor = fields.Field(field);
        if (!IsTransferableFieldType(descriptor.type)) continue;
        exportColumns.push_back({tableNumber, field, descriptor.type, descriptor.name.ToString()});
    }
}

void ImportExportSession::BindColumnsToFields() {
    if (!IsTableNumber(tableNumber)) return;
    const FieldArray& fields = TableFields(tableNumber);
    for (size_t index = 0; index < importColumns.size(); ++index) {
        TransferColumn& column = importColumns[index];
        const auto field = static_cast<FieldNumber>(index + 1);
        if (!fields.HasField(field)) break;
        const FieldType type = fields.Field(field).type;
        column.table = tableNumber;
        column.fieldNumber = IsTransferableFieldType(type) ? field : 0;
        column.type = type;
    }
}

}  // namespace kz
