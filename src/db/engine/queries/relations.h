// Following the relations between tables in the running process. Everything here can yield, and
// raises its failures.
#pragma once

#include <memory>
#include <vector>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/selection.h"

namespace kz {

// While one lives in the running process, each table that following relations reaches from
// another gets its selection, its position and its current record back when it ends. A search
// that loads every record with its related ones uses it, so that a method looping over a related
// table finds that table as it left it. They nest.
class RelatedTablesKeeper {
public:
    RelatedTablesKeeper();
    ~RelatedTablesKeeper();
    RelatedTablesKeeper(const RelatedTablesKeeper&) = delete;
    RelatedTablesKeeper& operator=(const RelatedTablesKeeper&) = delete;

    // Before the first change that following a relation makes to the table.
    void Keep(TableNumber table);

private:
    struct Kept {
        TableNumber table;
        Selection selection;
        int32_t position;
        bool selectionReplaced;
        uint32_t selectionStamp;
        size_t stackDepth;
    };

    RelatedTablesKeeper* outer_;
    std::vector<Kept> kept_;
};

// Follows the automatic relations of the table's current record: to the one record of each table
// that it relates to, and onwards from there; and to the many records of each that relates to it.
// No table is visited twice, so none that is on the way loses its record. Not to the many while
// RelateMany is in progress, which has selected them.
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
