/*
 * Selects the records whose field equals a value and settles on one of them, asking the user only
 * when there are several and a field to list them by.
 */
#include "db/engine/queries/related_lookup.h"

#include "db/engine/errors.h"
#include "db/engine/queries/condition.h"
#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"

namespace kz {

RecordNumber LookUpRelatedRecord(FieldNumber field, TableNumber table, FieldNumber listField,
                                 const FieldValue& value) {
    UnloadCurrentRecord(table);
    const FieldDescriptor* descriptor = FindField(table, field);
    if (!descriptor || !descriptor->HasUsableIndex()) return kNoRecord;

    LongOperation operation(database_text::kSearching, table);
    const QueryLine line{.field = field, .comparison = QueryOperator::Equal, .value = value};
    RecordBitmap matches = Condition::Of(line, table)->Find(nullptr, operation);
    // A stopped or failed search leaves an empty selection, not the one from before.
    MakeSelectionFromBitmap(operation.Finish() ? std::move(matches) : RecordBitmap(), table);

    if (listField == kAnyListField) listField = FirstListableField(table);
    const Selection& selection = TableStateOf(table).selection;
    // `kNoListField` is negative and takes the first match without a dialog, and so does a table
    // where no field can be listed, for which the search gives 0.
    if (selection.Count() <= 1 || listField <= 0) return selection.At(0);
    SelectRecordParams params{.firstField = field, .table = table, .secondField = listField};
    return SelectRecordDialog(params);
}

FieldNumber FirstListableField(TableNumber table) {
    const FieldArray& fields = TableFields(table);
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        using enum FieldType;
        const FieldType type = fields.Field(field).type;
        // A table whose first two fields are a picture and a Boolean gives 3, if the third is of
        // another type.
        if (type != Picture && type != Boolean && type != Subtable && type != Blob) return field;
    }
    return 0;
}

}  // namespace kz
