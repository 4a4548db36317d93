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

// The name of the new table's field for the column: its name in the file, or the word for a field
// followed by the field's number.
PString31 ImportFieldName(const TransferColumn& column, FieldNumber number);

}  // namespace kz
