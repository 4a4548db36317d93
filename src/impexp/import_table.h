// The table that an import creates when its settings ask for one.
#pragma once

#include "impexp/transfer_session.h"

namespace kz {

// What CreateImportTable did.
enum class NewTable : uint8_t {
    Made,
    // The structure holds the most tables there can be or cannot be written.
    NotMade,
    // The columns would need more fields than a table can be given; nothing was made.
    TooManyFields,
};

// Adds a table named newTableName to the structure and its data file, with one field for each
// bound import column (for every column when none is bound), named after the column's name in the
// file cut to 31 characters or after its number, typed as the column, an alpha as long as the
// column's width or 80. The columns are rebound to the new fields and the session's table becomes
// the new one. Adds nothing to any existing table. A table that could not take all its fields is
// left without the rest, and not made the session's. Does not yield.
[[nodiscard]] NewTable CreateImportTable(ImportExportSession& session);

// The number of fields that CreateImportTable would give the new table.
size_t NewTableFieldCount(const ImportExportSession& session);

// The names of the new table's fields for the columns, in order: each column's name in the file
// cut to 31 characters, or the word for a field followed by the field's number. A name that an
// earlier field has already, capitals and small letters alike, is followed by the lowest number
// from 2 that no field has, so that a file whose titles repeat still names each field apart.
std::vector<PString31> ImportFieldNames(const std::vector<TransferColumn>& columns);

}  // namespace kz
