/*
 * Turns the relations between tables into current records and selections. Loading a record starts
 * a walk that goes first to the one record behind each automatic relation, and onwards from there,
 * then to the many that relate back; both passes share one set of visited tables. A keeper
 * registered in the process state is handed each table just before the walk changes it, and its
 * destructor puts the tables back. Whole selections travel as bitmaps instead, one step of a path
 * at a time.
 */
#include "db/engine/queries/relations.h"

#include <algorithm>
#include <bitset>
#include <ranges>
#include <utility>

#include "db/engine/errors.h"
#include "db/engine/process_state.h"
#include "db/engine/queries/related_lookup.h"
#include "db/engine/queries/relation_paths.h"
#include "db/engine/records/record_stack.h"
#include "db/engine/selections/current_selection.h"
#include "db/files/structure.h"
#include "language/errors.h"
#include "language/text/collation.h"

namespace kz {
namespace {

bool HasWildcard(const FieldValue& value) {
    return FieldValueText(value).find(static_cast<char>(QueryWildcardChar)) !=
           std::string_view::npos;
}

class RelationWalk {
public:
    explicit RelationWalk(TableNumber origin) : process_(CurrentDatabaseState()) {
        // Tables that are in a record operation already count as visited, so a walk begun inside
        // one passes them by. The origin counts too: a chain from 1 to 2 and back to 1 ends
        // without reloading table 1.
        visited_ = process_.tablesInRecordOperation;
        Visit(origin);
    }

    // Depth first, and the first way to a table wins. If table 1 relates to 2 and then to 3, and 2
    // relates to 3 as well, then 3 is loaded from the record of 2, and the field in table 1 is
    // skipped.
    void FollowToOne(TableNumber table) {
        // A trigger on the way may unload it.
        const RecordPtr record = TableStateOf(table).record;
        for (FieldNumber number = 1; number <= TableFields(table).FieldCount(); ++number) {
            const FieldDescriptor& field = TableFields(table).Field(number);
            const TableNumber one = field.relatedTable;
            if (!IsAutomatic(field, kFieldAutomaticOne, process_.allRelationsOne)) continue;
            // Visit marks the table at once, so it comes last: a field that is not automatic must
            // not use up the table's one visit.
            if (ErrorVariable || !Visit(one)) continue;
            if (process_.relatedKeeper) process_.relatedKeeper->Keep(one);
            if (record) {
                LoadOne(*record, number);
            } else {
                MakeRecordCurrent(kNoRecord, one, SelectionEffect::ReduceToRecord);
            }
            FollowToOne(one);
        }
    }

    // The relation is declared on the many side, so the fields of every table are searched. It
    // goes one level deep. If a table has two automatic fields relating here, the first one
    // selects its records and the second finds it visited.
    void FollowToMany(TableNumber table) {
        const RecordPtr record = TableStateOf(table).record;
        for (TableNumber many = 1; record && many <= TableCount(); ++many) {
            for (FieldNumber number = 1; number <= TableFields(many).FieldCount(); ++number) {
                const FieldDescriptor& field = TableFields(many).Field(number);
                if (field.relatedTable != table) continue;
                if (!IsAutomatic(field, kFieldAutomaticMany, process_.allRelationsMany)) continue;
                if (ErrorVariable || !Visit(many)) continue;
                if (process_.relatedKeeper) process_.relatedKeeper->Keep(many);
                // Nothing can relate to a record that does not exist yet.
                SelectRelatedMany(many, number,
                                  record->neverStored
                                      ? FieldValue()
                                      : GetRecordFieldValue(*record, field.relatedField));
            }
        }
    }

private:
    static bool IsAutomatic(const FieldDescriptor& field, FieldAttribute attribute, bool allAre) {
        return field.RelatesToTable() && (allAre || field.Has(attribute)) &&
               FindField(field.relatedTable, field.relatedField);
    }

    // False when it has been visited before.
    bool Visit(TableNumber table) {
        const auto bit = static_cast<size_t>(table);
        const bool first = !visited_.test(bit);
        visited_.set(bit);
        return first;
    }

    // A value with wildcards that no record has is completed from the one that the user picks.
    static void LoadOne(RecordBuffer& record, FieldNumber number) {
        const FieldDescriptor& field = record.Fields().Field(number);
        const TableNumber table = field.relatedTable;
        const FieldNumber related = field.relatedField;
        const FieldNumber listed = field.relatedListField;
        const FieldValue value = GetRecordFieldValue(record, number);
        if (SelectRelatedOne(table, related, value) != kNoRecord) return;
        // A value without wildcards that matched nothing ends here, with the related table left
        // without a record.
        if (listed == 0 || !HasWildcard(value) || ErrorVariable) return;

        MakeRecordCurrent(LookUpRelatedRecord(related, table, listed, value), table,
                          SelectionEffect::ReduceToRecord);
        if (const RecordPtr picked = TableStateOf(table).record) {
            SetRecordFieldValue(record, number, GetRecordFieldValue(*picked, related));
        }
    }

    DatabaseProcessState& process_;
    std::bitset<kMaxTables + 1> visited_;
};

// Each step starts from the selection that the one before has just made. On a path from 1 to 2 to
// 3, a failure in the second step leaves 2 with its new selection and 3 untouched. An empty path
// changes nothing.
ResultCode RelateAlong(const RelationPath& path, TableNumber target) {
    LongOperation operation(database_text::kRelating, target);
    for (const RelationStep& step : path) {
        RecordBitmap related =
            FollowRelation(step, TableStateOf(step.fromTable).selection.ToBitmap(), operation);
        if (!operation.Ok()) break;
        MakeSelectionFromBitmap(std::move(related), step.toTable);
    }
    return operation.Result();
}

}  // namespace

// The newest keeper gets the calls to Keep and remembers the one it displaced, so keepers must end
// in the reverse order of their making.
RelatedTablesKeeper::RelatedTablesKeeper()
    : outer_(std::exchange(CurrentDatabaseState().relatedKeeper, this)) {}

RelatedTablesKeeper::~RelatedTablesKeeper() {
    // Done before the tables are restored, so that a relation followed meanwhile cannot add to the
    // list being walked.
    CurrentDatabaseState().relatedKeeper = outer_;
    for (Kept& kept : kept_ | std::views::reverse) {
        TableState& state = TableStateOf(kept.table);
        // The stamp moves on instead of going back: kept at 7 and found at 9, it becomes 10, so
        // that whoever compares stamps sees the restored selection as a change.
        if (state.selectionStamp != kept.selectionStamp) {
            state.selection = std::move(kept.selection);
            ++state.selectionStamp;
            state.selectionReplaced = kept.selectionReplaced;
        }
        // The depth was taken after Keep's own push, so that entry is popped too: kept at 3 and
        // now at 5, the stack goes down to 2.
        state.position = kept.position;
        while (state.recordStack.size() >= kept.stackDepth) PopRecord(kept.table);
    }
}

void RelatedTablesKeeper::Keep(TableNumber table) {
    if (std::ranges::find(kept_, table, &Kept::table) != kept_.end()) return;
    TableState& state = TableStateOf(table);
    // A copy stays current, unsaved changes and all; without one the record goes aside as it is.
    if (!PushRecord(table)) {
        state.recordStack.push_back(std::exchange(static_cast<LoadedRecord&>(state), {}));
    }
    kept_.push_back({table, state.selection, state.position, state.selectionReplaced,
                     state.selectionStamp, state.recordStack.size()});
}

void LoadRelatedRecords(TableNumber table, LoadOptions options) {
    RelationWalk walk(table);
    if (options.relateOne) walk.FollowToOne(table);
    if (options.relateMany && !CurrentDatabaseState().relationInProgress) walk.FollowToMany(table);
}

RecordNumber SelectRelatedOne(TableNumber table, FieldNumber field, const FieldValue& value) {
    LongOperation operation(database_text::kSearching, table);
    RecordNumber record = FindRecordWithValue(table, field, value, operation);
    if (!operation.Finish()) record = kNoRecord;
    const TableState& state = TableStateOf(table);
    // Loading is skipped in one case, when the record found is already current and modified. A
    // failed search or load ends as kNoRecord, which is then selected as well.
    if (record == kNoRecord || state.recordNumber != record || !state.IsModified()) {
        if (!LoadRecord(record, table)) record = kNoRecord;
    }
    SelectOneRecord(table, record);
    return record;
}

void SelectRelatedMany(TableNumber table, FieldNumber field, const FieldValue& value) {
    LongOperation operation(database_text::kSearching, table);
    RecordBitmap records = FindRecordsWithValue(table, field, value, operation);
    // Unlike RelateAlong, a stopped or failed search empties the selection here instead of leaving
    // the old one.
    MakeSelectionFromBitmap(operation.Finish() ? std::move(records) : RecordBitmap(), table);
    LoadSelectedRecord(table);
}

ResultCode RelateSelectionByField(TableNumber table, FieldNumber field) {
    const FieldDescriptor* many = FindField(table, field);
    if (!many || !many->RelatesToTable() || !FindField(many->relatedTable, many->relatedField)) {
        return kNoRelation;
    }
    // The field is on the many side, so the step runs backwards, from the table it relates to into
    // its own.
    return RelateAlong({{many->relatedTable, many->relatedField, table, field}}, table);
}

ResultCode RelateTables(TableNumber source, TableNumber target) {
    const std::optional<RelationPath> path = FindRelationPath(source, target);
    return path ? RelateAlong(*path, target) : kNoRelation;
}

}  // namespace kz
