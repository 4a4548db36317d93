// The table that an import creates when its settings ask for one.
#pragma once

#include "impexp/transfer_session.h"

namespace kz {

// Adds a table named newTableName to the structure and its data file, with one field for each
// bound import column (for every column when none is bound), named after the column's name in the
// file cut to 31 characters or after its number, typed as the column, an alpha as long as the
// column's width or 80. The columns are rebound to the new fields and the session's table becomes
// the new one. False, adding nothing to any existing table, when the structure holds the most
// tables there can be or cannot be written. Does not yield.
[[nodiscard]] bool CreateImportTable(ImportExportSession& session);

// The names of the new table's fields for the columns, in order: each column's name in the file
// cut to 31 characters, or the word for a field followed by the field's number. A name that an
// earlier field has already, capitals and small letters alike, is followed by the lowest number
// from 2 that no field has, so that a file whose titles repeat still names each field apart.
std::vector<PString31> ImportFieldNames(const std::vector<TransferColumn>& columns);

}  // namespace kz
