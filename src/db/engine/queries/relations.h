// Following the relations between tables in the running process. Everything here can yield, and
// raises its failures.
#pragma once

#include "db/engine/records/current_record.h"

namespace kz {

// Follows the automatic relations of the table's current record: to the one record of each table
// that it relates to, and onwards from there; and to the many records of each that relates to it.
// No table is visited twice, so none that is on the way loses its record.
void LoadRelatedRecords(TableNumber table, LoadOptions options);

// Makes the first record with that value the table's current record and its whole selection, and
// gives its number. A record that is current already keeps its unsaved changes.
RecordNumber SelectRelatedOne(TableNumber table, FieldNumber field, const FieldValue& value);

// Selects the records with that value, or none for std::monostate, and loads the first.
void SelectRelatedMany(TableNumber table, FieldNumber field, const FieldValue& value);

// These two give kNoRelation, kUserCancelled or a failure, without raising it. The selection that
// was asked for is then as it was.

// Selects the records of the field's table that relate to the related table's selection.
[[nodiscard]] ResultCode RelateSelectionByField(TableNumber table, FieldNumber field);

// Selects the records of `target`, and of the tables on the way, that are related to the selection
// of `source`.
[[nodiscard]] ResultCode RelateTables(TableNumber source, TableNumber target);

}  // namespace kz
