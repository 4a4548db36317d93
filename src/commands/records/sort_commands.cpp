// Ordering a table's selection by fields, formulas or an index, and finding records through the
// indexes of fields.
#include <memory>

#include "commands/command_handlers.h"
#include "commands/records/selection_moves.h"
#include "db/engine/indexes/index_key.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/queries/distinct_values.h"
#include "db/engine/queries/record_walks.h"
#include "db/engine/queries/sort.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/files/structure.h"
#include "debugger/process_hooks.h"
#include "editors/query_editors.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/code/method_code.h"
#include "language/fields/field_access.h"
#include "language/text/collation.h"
#include "language/variables/variable.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Handlers that put a table's selection in a new order or replace it through an index search, and
// two that look into an index for a record number or for the values of a field. The order-by
// handlers collect criteria in the table's state, where they can outlast one command, and then
// share one path: ask the user when there are none, sort, and go to the first record. The index
// handlers check the field and its index before they use either. kHandlers ties the functions to
// their commands, and one function may serve two of them.
constexpr int16_t kSortTextsList = 160;
constexpr int16_t kSortNotRunItem = 3;
constexpr int16_t kSortNotRunInTransactionItem = 4;

// Just '<' means descending. Every other operator gives ascending, so a marker is never refused
// here.
SortDirection DirectionOfMarker(Operator marker) {
    return marker == Operator::Less ? SortDirection::Descending : SortDirection::Ascending;
}

// Adds a field of the sorted table, or of one that it relates to. False after raising an error.
bool AddFieldCriterion(TableNumber table, const FieldToken& field) {
    // Tested before the criterion is built, so a full list stays as it is and the command ends
    // with the error.
    if (TableStateOf(table).sortCriteria.criteria.size() >= kMaxSortCriteria) {
        RaiseSyntaxError(SyntaxError::TooManySortCriteria);
        return false;
    }
    SortCriterion criterion{.field = field.field};
    // The criterion names a table just when the field belongs to another one than the table being
    // sorted. For the table's own fields that member keeps its default.
    if (field.table != table) criterion.table = field.table;
    // A subfield is turned away before AddSortCriterion runs, so the list is not changed for it.
    // Both refusals give the same error.
    if (field.IsSubfield() || !AddSortCriterion(table, criterion)) {
        RaiseSyntaxError(SyntaxError::CannotSortField);
        return false;
    }
    return true;
}

// With no criterion yet the marker has no effect. Of two markers in a row, the later one decides.
void SetLastDirection(TableNumber table, SortDirection direction) {
    std::vector<SortCriterion>& criteria = TableStateOf(table).sortCriteria.criteria;
    if (!criteria.empty()) criteria.back().direction = direction;
}

// With no criteria the user gives them, and OK says whether the editor was accepted (1) or
// cancelled (0). Then the first record of the new order becomes current.
void SortAndGoToFirst(TableNumber table) {
    if (TableStateOf(table).sortCriteria.criteria.empty()) {
        // OK is set only while no error stands. A cancelled editor ends the command here, with the
        // selection and the current record not yet touched by it.
        const bool accepted = RunOrderByDialog(table);
        if (ErrorVariable == 0) SetOKVariable(accepted);
        if (!accepted) return;
    }
    // After a failed sort the current record is not moved.
    if (!SortSelection(table)) return;
    MakeFirstSelectedRecordCurrent(table);
}

// A marker where a field should be keeps the criteria for the next order-by command, which adds
// to them.
void OrderByFields(Frame frame) {
    TableNumber table = 0;
    // True only straight after a field. It decides what a marker means: after a field it is that
    // field's direction, anywhere else it defers the sort. So (field, '<', marker) sorts nothing
    // yet: '<' makes the field descending and resets the flag, and the second marker then sets
    // `deferred`.
    bool afterField = false;
    bool deferred = false;
    for (int index = 1; index <= frame.ParameterCount() && ErrorVariable == 0; ++index) {
        if (IsOperatorParameter(frame, index)) {
            if (afterField)
                SetLastDirection(table, DirectionOfMarker(GetParamMarker(frame, index)));
            else
                deferred = true;
            afterField = false;
            continue;
        }
        const FieldToken field = GetParamField(frame, index);
        if (field.table == 0) return RaiseSyntaxError(SyntaxError::FieldExpected);
        // The first field or table settles which table is sorted; later fields are added to that
        // table's criteria even when they belong to another one.
        if (table == 0) {
            table = field.table;
            SortCriteria& criteria = TableStateOf(table).sortCriteria;
            // A kept list is added to once. The flag is dropped here, so unless this command
            // defers too, the next one starts from an empty list. The same holds when this command
            // stops halfway with an error.
            if (criteria.kept)
                criteria.kept = false;
            else
                ClearSortCriteria(table);
        }
        // A table as a parameter only chooses the table. It adds no criterion, and a marker after
        // it defers the sort.
        afterField = !field.IsTable();
        if (afterField && !AddFieldCriterion(table, field)) return;
    }
    if (ErrorVariable != 0) return;
    // Reached when no field or table came up in the loop, as with no parameters or with markers
    // alone.
    if (table == 0) table = GetParamTable(frame).table;
    if (table == 0) return;
    if (deferred) {
        TableStateOf(table).sortCriteria.kept = true;
        return;
    }
    SortAndGoToFirst(table);
}

// Each criterion after the table is a field, a marker for the direction of the one before, or a
// formula.
void OrderByCriteria(Frame frame) {
    const TableNumber table = GetParamTable(frame).table;
    if (table == 0) return;
    // Unlike OrderByFields, this starts from an empty list whether or not criteria were kept. With
    // the table as the only parameter the list stays empty, and for OrderBy the user is then
    // asked.
    ClearSortCriteria(table);
    for (int index = 2; index <= frame.ParameterCount(); ++index) {
        switch (GetParamKind(frame, index)) {
            case ParameterKind::Marker:
                SetLastDirection(table, DirectionOfMarker(GetParamMarker(frame, index)));
                break;
            case ParameterKind::Field:
            case ParameterKind::Table:
                if (!AddFieldCriterion(table, GetParamField(frame, index))) return;
                break;
            default: {
                // AddFieldCriterion makes this test for fields; a formula does not pass through it
                // and needs its own.
                if (TableStateOf(table).sortCriteria.criteria.size() >= kMaxSortCriteria)
                    return RaiseSyntaxError(SyntaxError::TooManySortCriteria);
                // The criterion shares ownership of a MethodCode object made for it, as the
                // criteria stay in the table's state after this loop.
                auto formula = std::make_shared<const MethodCode>(GetParamFormula(frame, index));
                (void)AddSortCriterion(table, {.formula = std::move(formula)});
            }
        }
    }
    // Both commands build the criteria in the same way, but only OrderBy sorts. The other one
    // leaves them set and shows an alert, whose text depends on whether a transaction is open.
    if (RunningCommand(frame) == Command::OrderBy) return SortAndGoToFirst(table);
    const int16_t item = InTransaction() ? kSortNotRunInTransactionItem : kSortNotRunItem;
    ShowAttentionAlert(GetIndStringCached(kSortTextsList, item));
}

// Both are needed: the field must be marked as indexed, and its index must be fit for use.
bool HasUsableIndex(const FieldDescriptor& field) {
    return field.Has(kFieldIndexed) && field.HasUsableIndex();
}

// Parameter positions count from 1. The unscoped enum inside a struct keeps the name local yet
// converts to int without a cast.
struct OrderByIndexParameter {
    enum : int { kField = 1 };
};

void OrderByIndex(Frame frame) {
    // Set first, so that each early return below leaves OK at false without setting it again.
    SetOKVariable(false);
    const ResolvedField field =
        ResolveFieldToken(GetParamField(frame, OrderByIndexParameter::kField));
    if (field.fields == nullptr || field.number == 0 || field.fields->tableNumber == 0) return;
    const FieldDescriptor& descriptor = field.Descriptor();
    // EightByte is shut out by name, whatever IsKeyFieldType says of it.
    if (!IsKeyFieldType(descriptor.type) || descriptor.type == FieldType::EightByte ||
        !HasUsableIndex(descriptor))
        return;
    const TableNumber table = field.fields->tableNumber;
    SetOKVariable(true);
    // A selection of one record or none is already in order: the index is not read and the
    // direction is not looked at, but OK is still true.
    if (TableStateOf(table).selection.Count() > 1) {
        const SortDirection direction =
            DirectionOfMarker(GetParamMarker(frame, parameters::OrderByIndex::kOrder));
        if (!SortSelectionByIndex(table, field.number, direction)) return SetOKVariable(false);
    }
    MakeFirstSelectedRecordCurrent(table);
}

// One criterion of a search by index: the records whose key lies in the range.
std::optional<RecordBitmap> RunIndexCriterion(TableNumber table, FieldNumber field,
                                              const ValueCell& low, const ValueCell* high) {
    const FieldDescriptor& descriptor = TableFields(table).Field(field);
    const std::optional<FieldValue> first = FieldValueOfCell(low, descriptor.type);
    // Without an upper value the range ends where it starts, so the one test below covers both
    // forms.
    const std::optional<FieldValue> last =
        high != nullptr ? FieldValueOfCell(*high, descriptor.type) : first;
    // The value is judged before the index: an unsuitable value on a field without an index
    // reports the value.
    if (!first || !last || IsLargeFieldType(descriptor.type)) {
        RaiseSyntaxError(SyntaxError::ValueDoesNotSuitField);
        return std::nullopt;
    }
    if (!HasUsableIndex(descriptor)) {
        RaiseSyntaxError(SyntaxError::FieldNotIndexed);
        return std::nullopt;
    }
    // The ends of a range are taken as they are. Only the search for a single value goes through
    // SearchForEqual and its wildcards.
    if (high != nullptr) return IndexScanRange(table, field, KeyRange::Between(*first, *last));
    // An alpha may hold the wildcard: the index narrows the search down, and where that is not
    // enough the records are tested.
    const KeySearch search = SearchForEqual(*first);
    std::optional<RecordBitmap> records = IndexScanRange(table, field, search.range);
    if (!records || search.exact) return records;
    // The index result may hold too many records when the search is not exact. Each is read and
    // its text compared with the pattern; a record that can't be read is left out without stopping
    // the search.
    RecordBitmap matching;
    for (const RecordNumber record : *records) {
        const ResultOr<RecordPtr> read = ReadRecordQuietly(record, table);
        if (read.Ok() && read.value &&
            TextMatches(FieldValueText(GetRecordFieldValue(*read.value, field)),
                        FieldValueText(*first)))
            matching.Add(record);
    }
    return matching;
}

// Each criterion is a field, a comparison and its value, or "=" with the values of a range.
struct IndexCriterionParameter {
    // Offsets from the start of a criterion, not positions in the whole parameter list.
    enum : int { kField = 0, kComparison = 1, kLow = 2, kHigh = 3 };
};

// Criteria of another table than the first are passed over. A search that fails leaves the
// selection as it was.
void SearchByIndex(Frame frame) {
    if (frame.ParameterCount() == 0) {
        const TableNumber table = GetParamTable(frame).table;
        if (table == 0) return;
        // With no parameters the user states the search in a dialog. The current record is put
        // away before the dialog opens, and a record is loaded again after it closes.
        UnloadCurrentRecord(table);
        HideDebuggerWindow();
        RunIndexedSearchDialog(table);
        return LoadSelectedRecord(table);
    }
    TableNumber table = 0;
    std::optional<RecordBitmap> found;
    for (int index = 1; index <= frame.ParameterCount();) {
        const FieldToken field = GetParamField(frame, index + IndexCriterionParameter::kField);
        if (!IsFieldParam(frame, index + IndexCriterionParameter::kField) || field.IsSubfield())
            return RaiseSyntaxError(SyntaxError::FieldExpected);
        const bool isRange =
            GetParamMarker(frame, index + IndexCriterionParameter::kComparison) == Operator::Range;
        // A criterion takes three parameters, or four with a range. With a plain criterion at 1
        // and a range after it, index goes from 1 to 1 + 2 + 1 = 4, then to 4 + 3 + 1 = 8, which
        // is past the seven parameters given.
        const int next =
            index + (isRange ? IndexCriterionParameter::kHigh : IndexCriterionParameter::kLow) + 1;
        if (table == 0) table = field.table;
        if (field.table == table) {
            const ValueCell& low = GetParamValue(frame, index + IndexCriterionParameter::kLow);
            const ValueCell* high =
                isRange ? &GetParamValue(frame, index + IndexCriterionParameter::kHigh) : nullptr;
            std::optional<RecordBitmap> records = RunIndexCriterion(table, field.field, low, high);
            if (!records) return;
            // Criteria are joined by "and": records {1, 2, 5} met by {2, 5, 9} leave {2, 5}. The
            // first result is taken over whole, as there is nothing yet to intersect it with.
            if (found)
                found->IntersectWith(*records);
            else
                found = std::move(records);
        }
        index = next;
    }
    // The table's state is changed from here on, after every criterion has succeeded. `found`
    // holds a value by now, since the first criterion sets `table` itself and so is never passed
    // over.
    UnloadCurrentRecord(table);
    MakeSelectionFromBitmap(*std::move(found), table);
    MakeFirstSelectedRecordCurrent(table);
}

struct FindRecordByKeyParameter {
    enum : int { kField = 1 };
};

void FindRecordByKey(Frame frame) {
    const ResolvedField field =
        ResolveFieldToken(GetParamField(frame, FindRecordByKeyParameter::kField));
    // A field array without a table number is refused, because the search below needs the table.
    if (field.fields == nullptr || field.number == 0 || field.fields->tableNumber == 0)
        return RaiseSyntaxError(SyntaxError::FieldExpected);
    const FieldDescriptor& descriptor = field.Descriptor();
    if (!descriptor.HasIndex()) return RaiseSyntaxError(SyntaxError::FieldNotIndexed);
    const FieldType type = descriptor.type;
    const std::optional<FieldValue> key =
        FieldValueOfCell(GetParamValue(frame, parameters::FindRecordByKey::kKey), type);
    if (!key || IsLargeFieldType(type)) return RaiseSyntaxError(SyntaxError::ValueDoesNotSuitField);
    const FieldValue value = *key;
    const RecordNumber found = FindFirstRecordByKey(value, field.number, field.fields->tableNumber);
    // After an error the command sets no result.
    if (ErrorVariable != 0) return;
    if (found != kNoRecord && type == FieldType::Alpha)
        (void)SetParamValue(frame, parameters::FindRecordByKey::kKey,
                            CellOfFieldValue(value, type));
    // When no record has the key, kNoRecord itself is the result. The handler gives back a number
    // and does not make the record current.
    SetResultLong(frame, found);
}

// Stricter than the conversions allow: the array must be of the field's own kind.
bool IsArrayOfFieldKind(ValueType array, FieldType field) {
    switch (field) {
        case FieldType::Real: return array == ValueType::RealArray;
        case FieldType::Integer: return array == ValueType::IntegerArray;
        case FieldType::Longint:
        // Times go into the same kind of array as longints.
        case FieldType::Time: return array == ValueType::LongintArray;
        case FieldType::Date: return array == ValueType::DateArray;
        case FieldType::Alpha:
            return array == ValueType::TextArray || array == ValueType::FixedStringArray;
        case FieldType::Boolean: return array == ValueType::BooleanArray;
        case FieldType::EightByte: return array == ValueType::EightByteArray;
        default: return false;
    }
}

struct ListDistinctValuesParameter {
    enum : int { kField = 1 };
};

void ListDistinctValues(Frame frame) {
    const ResolvedField field =
        ResolveFieldToken(GetParamField(frame, ListDistinctValuesParameter::kField));
    // The table number is not tested, as OrderByIndex and FindRecordByKey do: the index is reached
    // through the field array itself.
    if (field.fields == nullptr || field.number == 0)
        return RaiseSyntaxError(SyntaxError::FieldExpected);
    if (!field.Descriptor().HasIndex()) return RaiseSyntaxError(SyntaxError::FieldNotIndexed);
    const ArrayValue* array = GetParamArray(frame, parameters::ListDistinctValues::kValues);
    if (array == nullptr) return;
    if (!IsArrayOfFieldKind(array->type, field.Descriptor().type))
        return RaiseSyntaxError(SyntaxError::WrongValueType);
    // The write begins after the field, its index and the array's kind have been accepted, so a
    // refused call does not open the variable for writing.
    const VariableSlot* slot =
        BeginParamVariableWrite(frame, parameters::ListDistinctValues::kValues);
    if (slot == nullptr) return;
    // The present array serves as the pattern for the new one. If the slot does not hold an array
    // now, the undefined value is passed instead.
    const ValueCell& like = slot->value.IsArray() ? slot->value : kUndefinedValue;
    OwnedValue values = ListIndexValues(*field.fields, field.number, like);
    // After an error, or when no array came back, the variable is not assigned.
    if (ErrorVariable == 0 && values->IsArray())
        (void)SetParamValue(frame, parameters::ListDistinctValues::kValues, std::move(values));
}

// OrderByFormula and OrderBy share one function, which asks RunningCommand which of them is
// running.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::OrderByFields, OrderByFields},     {Command::SearchByIndex, SearchByIndex},
    {Command::OrderByIndex, OrderByIndex},       {Command::OrderByFormula, OrderByCriteria},
    {Command::OrderBy, OrderByCriteria},         {Command::ListDistinctValues, ListDistinctValues},
    {Command::FindRecordByKey, FindRecordByKey},
};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const CommandHandlerEntry> SortCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
