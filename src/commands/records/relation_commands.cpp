// Following the relations between fields: to the one record that a field points to, to the many
// records that point to it, and saving the record reached; and going to a record by its number or
// its position in the selection.
#include <utility>

#include "commands/command_handlers.h"
#include "commands/records/selection_moves.h"
#include "db/engine/errors.h"
#include "db/engine/long_operation.h"
#include "db/engine/process_state.h"
#include "db/engine/queries/condition.h"
#include "db/engine/queries/relations.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/files/structure.h"
#include "language/fields/field_access.h"
#include "language/text/collation.h"
#include "language/values/operators.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

enum class Moment { Present, Loaded };

Moment MomentOf(Frame frame) {
    const Command command = RunningCommand(frame);
    return command == Command::OldRelateOne || command == Command::OldRelateMany ? Moment::Loaded
                                                                                 : Moment::Present;
}

// The field's value now, or as it was when its record was loaded.
FieldValue ValueAt(const ResolvedField& field, Moment moment) {
    if (field.record == nullptr) return EmptyFieldValue(field.Descriptor().type);
    return moment == Moment::Loaded ? GetOriginalFieldValue(*field.record, field.number)
                                    : GetRecordFieldValue(*field.record, field.number);
}

// Without a field the default table's current record follows its relations again.
void RelateDefaultTable() {
    const TableNumber table = CurrentDatabaseState().defaultTable;
    if (!IsTableNumber(table)) return RaiseSyntaxError(SyntaxError::NoDefaultTable);
    LoadRecord(kKeepCurrentRecord, table, kWithRelations);
}

// The relation commands take the field that relates first; RelateOne may name the field of the
// related table to match by.
struct RelationParameter {
    enum : int { kField = 1, kBy = 2 };
};

std::optional<ResolvedField> ResolveRelationField(Frame frame) {
    const ResolvedField field =
        ResolveFieldTokenInRecord(GetParamField(frame, RelationParameter::kField));
    if (field.fields == nullptr || field.number == 0) {
        RaiseSyntaxError(SyntaxError::FieldExpected);
        return std::nullopt;
    }
    if (field.Descriptor().type == FieldType::Subtable) return std::nullopt;
    if (!field.Descriptor().HasRelation()) {
        RaiseSyntaxError(SyntaxError::FieldHasNoRelation);
        return std::nullopt;
    }
    return field;
}

// Alphas match as texts do, reals within the precision of comparisons.
bool ValuesMatch(const FieldValue& stored, const FieldValue& wanted, FieldType type) {
    if (type == FieldType::Alpha)
        return TextMatches(FieldValueText(stored), FieldValueText(wanted));
    const std::optional<FieldValue> converted = ConvertFieldValue(wanted, type);
    if (!converted) return false;
    if (const Date* date = std::get_if<Date>(&stored)) {
        const Date* other = std::get_if<Date>(&*converted);
        return other != nullptr && *date == *other;
    }
    return RelateReals(FieldValueNumber(stored), FieldValueNumber(*converted)) == Relation::Equal;
}

// The subrecord of the related table's current record whose related subfield has the value
// becomes current; with none matching, none is. Gives whether one did.
bool RelateToSubrecord(const FieldDescriptor& relation, const FieldValue& value, bool create) {
    TableState& state = TableStateOf(relation.relatedTable);
    if (!state.IsLoaded()) return false;
    RecordBuffer* record = state.record.get();
    const std::vector<FieldNumber>& path = relation.relatedSubtablePath;
    for (size_t level = 0; level + 1 < path.size() && record != nullptr; ++level) {
        const Subtable* subtable = GetSubtable(*record, path[level]);
        record = subtable != nullptr ? subtable->current.get() : nullptr;
    }
    Subtable* subtable = record != nullptr ? GetSubtable(*record, path.back()) : nullptr;
    if (subtable == nullptr) return false;
    const FieldArray* fields = record->Fields().Field(path.back()).subtable.get();
    if (fields == nullptr || !fields->HasField(relation.relatedField)) return false;
    const FieldType type = fields->Field(relation.relatedField).type;
    for (const RecordPtr& subrecord : subtable->stored) {
        if (ValuesMatch(GetRecordFieldValue(*subrecord, relation.relatedField), value, type)) {
            subtable->current = subrecord;
            return true;
        }
    }
    subtable->current = nullptr;
    if (!create) return false;
    const RecordPtr added = AddSubrecord(*record, path.back());
    if (added == nullptr) return false;
    if (const auto converted = ConvertFieldValue(value, type))
        DiscardResult(SetRecordFieldValue(*added, relation.relatedField, *converted),
                      "on failure the field keeps its value, which the method sees");
    MarkFieldChanged(*record, path.back());
    state.modified = true;
    return true;
}

void RelateOne(Frame frame) {
    if (!HasParam(frame, RelationParameter::kField)) return RelateDefaultTable();
    const std::optional<ResolvedField> field = ResolveRelationField(frame);
    if (!field) return;
    const FieldDescriptor& relation = field->Descriptor();
    const FieldValue value = ValueAt(*field, MomentOf(frame));
    if (!relation.relatedSubtablePath.empty()) {
        (void)RelateToSubrecord(relation, value, false);
        return;
    }
    const TableNumber related = relation.relatedTable;
    if (!HasParam(frame, RelationParameter::kBy)) {
        (void)SelectRelatedOne(related, relation.relatedField, value);
        return;
    }
    const FieldToken by = CompleteFieldToken(GetParamField(frame, RelationParameter::kBy));
    if (by.table != related || by.IsSubfield() || !TableFields(related).HasField(by.field))
        return RaiseSyntaxError(SyntaxError::FieldOfOtherTable);
    if (!IsKeyFieldType(TableFields(related).Field(by.field).type))
        return RaiseSyntaxError(SyntaxError::FieldNotSearchable);
    const FieldNumber relatedField = relation.relatedField;
    const FieldNumber own = field->number;
    if (SelectRelatedOne(related, by.field, value) == kNoRecord) return;
    // The record found by the other field gives this one its related value, so that the relation
    // holds from now on.
    const ResolvedField again =
        ResolveFieldTokenInRecord(GetParamField(frame, RelationParameter::kField));
    const TableState& relatedState = TableStateOf(related);
    if (again.record == nullptr || !relatedState.IsLoaded()) return;
    const FieldValue found = GetRecordFieldValue(*relatedState.record, relatedField);
    if (const auto converted = ConvertFieldValue(found, again.Descriptor().type)) {
        DiscardResult(SetRecordFieldValue(*again.record, own, *converted),
                      "on failure the field keeps its value, which the method sees");
        TableStateOf(GetOwningTableNumber(*again.fields)).modified = true;
    }
}

// A new related record is stored at once, without its trigger, with the value that relates it.
void LoadOrCreateRelatedOne(Frame frame) {
    const std::optional<ResolvedField> field = ResolveRelationField(frame);
    if (!field) return;
    const FieldDescriptor& relation = field->Descriptor();
    const FieldValue value = ValueAt(*field, Moment::Present);
    if (!relation.relatedSubtablePath.empty()) {
        (void)RelateToSubrecord(relation, value, true);
        return;
    }
    const TableNumber related = relation.relatedTable;
    const FieldNumber relatedField = relation.relatedField;
    if (SelectRelatedOne(related, relatedField, value) != kNoRecord || ErrorVariable != 0) return;
    LoadRecord(kNewRecord, related);
    TableState& state = TableStateOf(related);
    if (!state.IsLoaded()) return;
    const FieldType type = TableFields(related).Field(relatedField).type;
    if (const auto converted = ConvertFieldValue(value, type))
        DiscardResult(SetRecordFieldValue(*state.record, relatedField, *converted),
                      "on failure the field keeps its value, which the method sees");
    const bool saved = SaveNewRecord(related, Triggers::Skip);
    SelectOneRecord(related, saved ? state.recordNumber : kNoRecord);
}

// Whether the field relates to that field of that table.
bool RelatesTo(const FieldDescriptor& relating, TableNumber table, FieldNumber field) {
    return relating.type != FieldType::Subtable && relating.RelatesToTable() &&
           relating.relatedTable == table && relating.relatedField == field;
}

// Selects the records of `table` that have a subrecord, at the end of `path`, whose relating field
// holds the value; none for std::monostate.
void SelectRecordsWithSubrecordValue(TableNumber table, const QueryFieldPath& path,
                                     FieldNumber field, const FieldValue& value) {
    LongOperation operation(database_text::kSearching, table);
    RecordBitmap records;
    const QueryLine line{
        .path = path, .field = field, .comparison = QueryOperator::Equal, .value = value};
    if (const std::optional<Condition> condition = Condition::Of(line, table);
        condition && !std::holds_alternative<std::monostate>(value)) {
        records = condition->Find(nullptr, operation);
    }
    MakeSelectionFromBitmap(operation.Finish() ? std::move(records) : RecordBitmap(), table);
    LoadSelectedRecord(table);
}

// The relating fields of the subtables below `fields`, which belong to `table`.
void RelateSubtables(TableNumber table, const FieldArray& fields, QueryFieldPath& path,
                     TableNumber owner, FieldNumber number, const FieldValue& value) {
    for (FieldNumber field = 1; field <= fields.FieldCount() && ErrorVariable == 0; ++field) {
        const FieldDescriptor& descriptor = fields.Field(field);
        if (descriptor.subtable) {
            path.push_back(field);
            RelateSubtables(table, *descriptor.subtable, path, owner, number, value);
            path.pop_back();
        } else if (!path.empty() && RelatesTo(descriptor, owner, number)) {
            SelectRecordsWithSubrecordValue(table, path, field, value);
        }
    }
}

// The record follows its automatic relations to one again, as a load does. It stays the buffer it
// was, so that unsaved changes, and a form that shows them, keep it.
void ReloadOwnRecord(TableNumber table) {
    bool& inProgress = CurrentDatabaseState().relationInProgress;
    const bool outer = std::exchange(inProgress, true);
    LoadRecord(kKeepCurrentRecord, table, kWithRelations);
    inProgress = outer;
}

// Every field of every table that points to this one selects the records with its value, those
// of subtables the records that have such a subrecord; then its own record is loaded again.
void RelateMany(Frame frame) {
    if (!HasParam(frame, RelationParameter::kField)) return RelateDefaultTable();
    const ResolvedField field =
        ResolveFieldTokenInRecord(GetParamField(frame, RelationParameter::kField));
    if (field.fields == nullptr || field.number == 0) return;
    const FieldType type = field.Descriptor().type;
    if (IsLargeFieldType(type) || type == FieldType::Subtable) return;
    const TableNumber owner = GetOwningTableNumber(*field.fields);
    if (field.fields->tableNumber == 0) return;
    const FieldValue value =
        field.record != nullptr ? ValueAt(field, MomentOf(frame)) : FieldValue(std::monostate());
    const FieldNumber number = field.number;
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        const FieldArray& fields = TableFields(table);
        for (FieldNumber relating = 1; relating <= fields.FieldCount(); ++relating) {
            if (!RelatesTo(fields.Field(relating), owner, number)) continue;
            SelectRelatedMany(table, relating, value);
            if (ErrorVariable != 0) return;
        }
        QueryFieldPath path;
        RelateSubtables(table, fields, path, owner, number, value);
        if (ErrorVariable != 0) return;
    }
    ReloadOwnRecord(owner);
}

void SaveRelatedOne(Frame frame) {
    const std::optional<ResolvedField> field = ResolveRelationField(frame);
    if (!field) return;
    if (!field->Descriptor().RelatesToTable())
        return RaiseSyntaxError(SyntaxError::FieldHasNoRelation);
    const TableNumber related = field->Descriptor().relatedTable;
    TableState& state = TableStateOf(related);
    if (state.IsNew()) {
        const bool saved = SaveNewRecord(related, Triggers::Skip);
        return SelectOneRecord(related, saved ? state.recordNumber : kNoRecord);
    }
    (void)SaveModifiedRecord(related);
}

void GotoRecord(Frame frame) {
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return;
    UnloadCurrentRecord(table.table);
    const double number = std::trunc(GetParamReal(frame, table.next));
    if (!IsRecordNumberOf(table.table, static_cast<int64_t>(number)))
        return RaiseRecordError(
            database_message::kLoadingRecord, kNoSuchRecord, table.table,
            static_cast<int32_t>(std::clamp<double>(number, INT32_MIN, INT32_MAX)));
    const auto record = static_cast<RecordNumber>(number);
    LoadRecord(record, table.table, {.relateOne = true});
    TableState& state = TableStateOf(table.table);
    if (state.notLoadable || !state.IsLoaded()) {
        SelectOneRecord(table.table, kNoRecord);
        return UnloadCurrentRecord(table.table);
    }
    SelectOneRecord(table.table, record);
}

void GotoSelectedRecord(Frame frame) {
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return;
    UnloadCurrentRecord(table.table);
    TableState& state = TableStateOf(table.table);
    const int32_t position = GetParamLong(frame, table.next);
    if (position >= 1 && position <= state.selection.Count()) state.position = position - 1;
    LoadSelectedRecord(table.table, {.relateOne = true});
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::RelateOne, RelateOne},
    {Command::SaveRelatedOne, SaveRelatedOne},
    {Command::OldRelateOne, RelateOne},
    {Command::SaveOldRelatedOne, SaveRelatedOne},
    {Command::LoadOrCreateRelatedOne, LoadOrCreateRelatedOne},
    {Command::GotoRecord, GotoRecord},
    {Command::GotoSelectedRecord, GotoSelectedRecord},
    {Command::RelateMany, RelateMany},
    {Command::OldRelateMany, RelateMany},
};

}  // namespace

std::span<const CommandHandlerEntry> RelationCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
