#include "impexp/import_table.h"

#include <algorithm>

#include "db/files/structure.h"
#include "db/files/structure_editing.h"
#include "db/files/structure_file.h"
#include "foundation/resources.h"

namespace kz {
namespace {

constexpr int16_t kFieldNameList = 79;
constexpr int16_t kFieldNameItem = 4;
constexpr size_t kMaxFieldNameLength = 31;
constexpr int16_t kDefaultAlphaLength = 80;
constexpr Rect kNewTableWindow{20, 20, 75, 220};

// A file's text column becomes a text field; its other types are those of fields already.
FieldType FieldTypeOf(const TransferColumn& column) {
    return IsTransferableFieldType(column.type) ? column.type : FieldType::Alpha;
}

bool AnyColumnBound(const ImportExportSession& session) {
    return std::ranges::any_of(session.importColumns, &TransferColumn::HasSource);
}

}  // namespace

PString31 ImportFieldName(const TransferColumn& column, FieldNumber number) {
    std::string_view name = std::string_view(column.name).substr(0, kMaxFieldNameLength);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) return PString31(name);
    PString31 numbered = GetIndStringCached(kFieldNameList, kFieldNameItem);
    numbered.Append(std::to_string(number));
    return numbered;
}

NewTable CreateImportTable(ImportExportSession& session) {
    if (NewTableFieldCount(session) > static_cast<size_t>(kMostFieldsAdded))
        return NewTable::TooManyFields;
    if (TableCount() >= kMaxTables) return NewTable::NotMade;
    const auto created = CreateNewTable(kNewTableWindow, PString255(session.newTableName));
    if (!created.Ok()) return NewTable::NotMade;
    const TableNumber table = created.value;
    const bool anyBound = AnyColumnBound(session);
    FieldNumber number = 0;
    for (TransferColumn& column : session.importColumns) {
        if (anyBound && !column.HasSource()) continue;
        const FieldType type = FieldTypeOf(column);
        const PString31 name = ImportFieldName(column, static_cast<FieldNumber>(number + 1));
        const NewField field{.name = name,
                             .type = type,
                             .alphaLength = column.width > 0 && column.width <= kMaxAlphaLength
                                                ? column.width
                                                : kDefaultAlphaLength};
        const auto added = AddFieldToStructure(StructureResourceFile, table, 0, field);
        // The columns that would have no field must not lose their values unnoticed.
        if (!added.Ok()) return NewTable::NotMade;
        number = added.value;
        column.table = table;
        column.fieldNumber = added.value;
        column.variable.clear();
    }
    session.tableNumber = table;
    return NewTable::Made;
}

size_t NewTableFieldCount(const ImportExportSession& session) {
    if (!AnyColumnBound(session)) return session.importColumns.size();
    return static_cast<size_t>(
        std::ranges::count_if(session.importColumns, &TransferColumn::HasSource));
}

}  // namespace kz
