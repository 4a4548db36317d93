/*
 * Turns the columns of an import into the fields of a newly created table. CreateImportTable
 * checks the limits, creates the table, gathers the columns that get a field, has ImportFieldNames
 * name them together, and then adds the fields one by one, rebinding each column as its field is
 * made. The session's own table number changes last, so a failed return leaves it as it was.
 */
#include "impexp/import_table.h"

#include <algorithm>

#include "db/files/structure.h"
#include "db/files/structure_editing.h"
#include "db/files/structure_file.h"
#include "foundation/resources.h"
#include "language/text/collation.h"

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

// Decides between two cases: with at least one bound column the unbound ones are left out, with
// none bound every column counts.
bool AnyColumnBound(const ImportExportSession& session) {
    return std::ranges::any_of(session.importColumns, &TransferColumn::HasSource);
}

}  // namespace

std::vector<PString31> ImportFieldNames(const std::vector<TransferColumn>& columns) {
    std::vector<PString31> names;
    const auto taken = [&names](const PString31& name) {
        return std::ranges::any_of(names, [&name](const PString31& other) {
            return CompareTextCollated(name.View(), other.View(), CompareMode::SortOrder) ==
                   TextOrder::Equal;
        });
    };
    for (const TransferColumn& column : columns) {
        // The cut comes before the trimming, so a space that the cut leaves at the end goes too.
        std::string_view name = std::string_view(column.name).substr(0, kMaxFieldNameLength);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        PString31 wanted(name);
        if (name.empty()) {
            // The number is the field's place among those named here, not the column's place in
            // the file: left-out columns do not count.
            wanted = GetIndStringCached(kFieldNameList, kFieldNameItem);
            wanted.Append(std::to_string(names.size() + 1));
        }
        PString31 unique = wanted;
        // Each try starts again from `wanted`, so suffixes do not pile up: "Name", "name", "NAME"
        // give "Name", "name 2", "NAME 3". For a 31-character title the base is cut to 29 to make
        // room for " 2".
        for (int suffix = 2; taken(unique); ++suffix) {
            const std::string number = " " + std::to_string(suffix);
            std::string_view base = wanted.View().substr(0, kMaxFieldNameLength - number.size());
            while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
            unique = PString31(std::string(base) + number);
        }
        names.push_back(unique);
    }
    return names;
}

NewTable CreateImportTable(ImportExportSession& session) {
    // Tested before anything is created, so this answer leaves the structure untouched.
    if (NewTableFieldCount(session) > static_cast<size_t>(kMostFieldsAdded))
        return NewTable::TooManyFields;
    if (TableCount() >= kMaxTables) return NewTable::NotMade;
    const auto created = CreateNewTable(kNewTableWindow, PString255(session.newTableName));
    if (!created.Ok()) return NewTable::NotMade;
    const TableNumber table = created.value;
    const bool anyBound = AnyColumnBound(session);
    // Points into the session's columns so that the rebinding below reaches them; `importColumns`
    // must not grow or shrink meanwhile. `made`, `madeColumns` and `names` share one index.
    std::vector<TransferColumn*> made;
    std::vector<TransferColumn> madeColumns;
    for (TransferColumn& column : session.importColumns) {
        if (anyBound && !column.HasSource()) continue;
        made.push_back(&column);
        madeColumns.push_back(column);
    }
    const std::vector<PString31> names = ImportFieldNames(madeColumns);
    for (size_t index = 0; index < made.size(); ++index) {
        TransferColumn& column = *made[index];
        const FieldType type = FieldTypeOf(column);
        // A width of 20 is kept; 0, or one above kMaxAlphaLength, gives 80.
        const NewField field{.name = names[index],
                             .type = type,
                             .alphaLength = column.width > 0 && column.width <= kMaxAlphaLength
                                                ? column.width
                                                : kDefaultAlphaLength};
        const auto added = AddFieldToStructure(StructureResourceFile, table, 0, field);
        // The columns that would have no field must not lose their values unnoticed.
        if (!added.Ok()) return NewTable::NotMade;
        column.table = table;
        column.fieldNumber = added.value;
        column.variable.clear();
    }
    session.tableNumber = table;
    return NewTable::Made;
}

// Must choose columns by the same rule as the loop in CreateImportTable, which relies on this
// count for its limit.
size_t NewTableFieldCount(const ImportExportSession& session) {
    if (!AnyColumnBound(session)) return session.importColumns.size();
    return static_cast<size_t>(
        std::ranges::count_if(session.importColumns, &TransferColumn::HasSource));
}

}  // namespace kz
