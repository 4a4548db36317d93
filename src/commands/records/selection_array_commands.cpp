// Between selections and arrays: the values of fields over a selection, sets and named selections
// as arrays; and selections made through relations and indexes, and who holds a record.
#include <cmath>

#include "commands/command_handlers.h"
#include "commands/records/selection_moves.h"
#include "db/engine/queries/array_transfer.h"
#include "db/engine/queries/distinct_values.h"
#include "db/engine/queries/relations.h"
#include "db/engine/queries/sort.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/form_window.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/fields/field_access.h"
#include "language/variables/variable.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Moves data between a table's records and a method's arrays, builds selections from relations or
// from an index, tells who holds the current record, and highlights a set in an output list. The
// handlers read their parameters from the frame, let the engine do the work and write results back
// through the parameters. Transfers between a selection and arrays share AddTransferPairs, which
// checks the pairs before data moves. Handlers that build a selection set OK to 0 first, and after
// success make the first record current, which can yield. The table at the end binds handlers to
// commands.
constexpr size_t kLongestName = 80;
constexpr RuntimeErrorItem kRelateErrorItem = 83;
constexpr RuntimeErrorItem kNamedSelectionArrayErrorItem = 87;

// A field of a table, not of a subtable; a subtable field itself is refused too.
std::optional<FieldToken> GetParamTableField(Frame frame, int index) {
    // A token that names no field gives a null descriptor, so the null test has to stand before
    // the type is read. The error is already raised when this returns nothing, and callers just
    // return.
    const FieldToken field = GetParamField(frame, index);
    const FieldDescriptor* descriptor = FindField(field.table, field.field);
    if (field.IsSubfield() || descriptor == nullptr || descriptor->type == FieldType::Subtable) {
        RaiseSyntaxError(SyntaxError::NumericFieldExpected);
        return std::nullopt;
    }
    return field;
}

// The pairs from `first` on: a field and an array, or for writing an array and a field.
enum class PairOrder { FieldFirst, ArrayFirst };

// The two members run parallel: arrays[1] is the parameter that receives TakeArray(1), the array
// of the second pair. An entry added to one without the other would deliver arrays to the wrong
// variables.
struct TransferPairs {
    std::unique_ptr<SelectionArrayTransfer> transfer;
    std::vector<int> arrays;  // The parameter of each entry's array.
};

// Collects the pairs and returns at the first bad one, before Run or Apply is reached. A last
// parameter without a partner is ignored: with first = 1 and five parameters the pairs are 1-2 and
// 3-4, and index 5 ends the loop because 6 is more than 5.
std::optional<TransferPairs> AddTransferPairs(Frame frame, int first, PairOrder order) {
    TransferPairs pairs;
    for (int index = first; index + 1 <= frame.ParameterCount(); index += 2) {
        const int fieldIndex = order == PairOrder::FieldFirst ? index : index + 1;
        const int arrayIndex = order == PairOrder::FieldFirst ? index + 1 : index;
        const std::optional<FieldToken> field = GetParamTableField(frame, fieldIndex);
        if (!field) return std::nullopt;
        const std::optional<VariableRef> variable = GetParamVariable(frame, arrayIndex);
        if (!variable) {
            RaiseSyntaxError(SyntaxError::ArrayExpected);
            return std::nullopt;
        }
        // An array to be filled may be missing yet; its kind then follows the field's.
        const bool mayBeMissing =
            order == PairOrder::FieldFirst && GetParamValue(frame, arrayIndex).IsUndefined();
        if (!mayBeMissing && GetParamArray(frame, arrayIndex) == nullptr) return std::nullopt;
        // The first pair's field decides the table of the whole transfer. Later fields are passed
        // with their own table, so that AddEntry can judge them against it.
        if (!pairs.transfer)
            pairs.transfer = std::make_unique<SelectionArrayTransfer>(field->table);
        if (!pairs.transfer->AddEntry(field->table, field->field, GetVariableByRef(*variable))) {
            RaiseSyntaxError(SyntaxError::WrongValueType);
            return std::nullopt;
        }
        pairs.arrays.push_back(arrayIndex);
    }
    // Without one complete pair there is nothing to transfer. No error is raised here, and the
    // command ends without effect.
    if (!pairs.transfer) return std::nullopt;
    return pairs;
}

// begin and end count positions from 0, and end itself is excluded. Run builds the arrays before
// the first parameter is written, so a failed run delivers none of them. A failed write ends the
// loop, and the arrays delivered before it stay.
void FillArrays(Frame frame, int first, int32_t begin, int32_t end) {
    std::optional<TransferPairs> pairs = AddTransferPairs(frame, first, PairOrder::FieldFirst);
    if (!pairs || !pairs->transfer->Run(begin, end)) return;
    for (size_t entry = 0; entry < pairs->arrays.size(); ++entry) {
        if (!SetParamValue(frame, pairs->arrays[entry], pairs->transfer->TakeArray(entry))) return;
    }
}

struct SelectionToArraysParameter {
    enum : int { kPairs = 1 };
};

void SelectionToArraysCommand(Frame frame) {
    // The largest end stands for the whole selection, which relies on Run stopping at the
    // selection's own end.
    FillArrays(frame, SelectionToArraysParameter::kPairs, 0, INT32_MAX);
}

struct SelectionRangeToArraysParameter {
    enum : int { kPairs = 3 };
};

// Positions from 1; a last one before the first gives empty arrays.
void SelectionRangeToArraysCommand(Frame frame) {
    const int32_t first = GetParamLong(frame, parameters::SelectionRangeToArrays::kFirst);
    const int32_t last = GetParamLong(frame, parameters::SelectionRangeToArrays::kLast);
    // Turns an inclusive range from 1 into one from 0 whose end is excluded: first 3 and last 5
    // give begin 2 and end 5, three records. First 0 is taken as 1. With first 3 and last 1, the
    // end is raised to begin, 2, so the range is empty and does not run backwards.
    const int32_t begin = std::max(first - 1, 0);
    FillArrays(frame, SelectionRangeToArraysParameter::kPairs, begin, std::max(last, begin));
}

struct ArraysToSelectionParameter {
    enum : int { kPairs = 1 };
};

void ArraysToSelectionCommand(Frame frame) {
    std::optional<TransferPairs> pairs =
        AddTransferPairs(frame, ArraysToSelectionParameter::kPairs, PairOrder::ArrayFirst);
    if (pairs) static_cast<void>(pairs->transfer->Apply());
}

// An omitted parameter gives the fallback, which is empty unless the caller passes one. The text
// is cut to its first 80 to fit PString80, so names that differ only after that count as the same.
PString80 GetParamName(Frame frame, int index, PStringView fallback = {}) {
    if (!HasParam(frame, index)) return PString80(std::string_view(fallback));
    return PString80(GetParamText(frame, index).substr(0, kLongestName));
}

// Element i, from 0, tells whether record i is in the set.
void SetToBooleanArrayCommand(Frame frame) {
    // A missing set does not end the command at once: the variable still receives an array, with
    // element 0 alone, and the error is raised last.
    const NamedSet* set =
        FindNamedSet(GetParamName(frame, parameters::SetToBooleanArray::kSet, kUserSetName));
    const int32_t records = set != nullptr ? CountRecordNumbers(set->table) : 0;
    OwnedValue array;
    // Element 0 exists beside the size, so 5 record numbers need size 4, elements 0 to 4. The
    // lower bound keeps the size from becoming -1 when there are no records.
    if (CreateArrayValue(*array, ValueType::BooleanArray, std::max(records - 1, 0)) != kNoError)
        return;
    // Only the true elements are written; the others keep the value that CreateArrayValue gave
    // them.
    for (int32_t record = 0; set != nullptr && record < records; ++record) {
        if (set->records.Contains(record))
            (void)SetArrayElement(AsArray(*array), record, *OwnedValue::OfBoolean(true));
    }
    if (!SetParamValue(frame, parameters::SetToBooleanArray::kBits, std::move(array))) return;
    if (set == nullptr) RaiseSyntaxError(SyntaxError::NoSuchSet);
}

// Element 0 is -1, and the record numbers follow in the order of the selection. Without a table
// given or by default, the named selection's own serves.
void NamedSelectionToArrayCommand(Frame frame) {
    const TableParam table = GetOptionalParamTable(frame);
    // The offsets count from table.next, because a leading table, if given, shifts the parameters
    // after it.
    const PString80 name =
        GetParamName(frame, table.next + parameters::NamedSelectionToArray::kName);
    if (name.empty() && table.table == 0) return RaiseSyntaxError(SyntaxError::NoDefaultTable);
    const NamedSelection* named = FindNamedSelection(name);
    // A table given or set by default goes before the one stored with the named selection. If
    // there is neither, the owner is 0 and the outcome is left to NamedSelectionRecordNumbers.
    const TableNumber owner = table.table != 0 ? table.table : named ? named->table : 0;
    const ResultOr<std::vector<RecordNumber>> records = NamedSelectionRecordNumbers(owner, name);
    if (!records.Ok()) return RaiseRuntimeError(kNamedSelectionArrayErrorItem, records.code);
    OwnedValue array;
    const auto count = static_cast<int32_t>(records.value.size());
    if (CreateArrayValue(*array, ValueType::LongintArray, count) != kNoError) return;
    (void)SetArrayElement(AsArray(*array), 0, *OwnedValue::OfLongint(-1));
    // The loop starts at 1 because element 0 is taken, so element 1 holds records.value[0]; three
    // records give size 3.
    for (int32_t index = 1; index <= count; ++index) {
        (void)SetArrayElement(
            AsArray(*array), index,
            *OwnedValue::OfLongint(records.value[static_cast<size_t>(index - 1)]));
    }
    (void)SetParamValue(frame, table.next, std::move(array));
}

struct DistinctValuesParameter {
    enum : int { kField = 1 };
};

// OK starts at 0 so that each early return reports failure. It becomes 1 only when at least one
// value was found and the array was stored.
void DistinctValuesCommand(Frame frame) {
    SetOKVariable(false);
    const ResolvedField field =
        ResolveFieldToken(GetParamField(frame, DistinctValuesParameter::kField));
    if (field.fields == nullptr || field.number == 0)
        return RaiseSyntaxError(SyntaxError::FieldExpected);
    // An index is demanded only where the fields have table number 0; a field of a numbered table
    // passes without one.
    if (field.fields->tableNumber == 0 && !field.Descriptor().HasIndex())
        return RaiseSyntaxError(SyntaxError::FieldNotIndexed);
    VariableSlot* slot = BeginParamVariableWrite(frame, parameters::DistinctValues::kValues);
    if (slot == nullptr) return;
    // An array already in the variable goes along as the pattern for the result, and otherwise the
    // undefined value does. The reference may point into the slot, so it must not be used after
    // SetParamValue has written the parameter.
    const ValueCell& like = slot->value.IsArray() ? slot->value : kUndefinedValue;
    OwnedValue values = GetDistinctFieldValues(*field.fields, field.number, like);
    // An error already reported through ErrorVariable goes first and leaves the variable
    // unwritten. A result that is no array without such an error is taken as lack of memory.
    if (ErrorVariable != 0) return;
    if (!values->IsArray()) return RaiseRuntimeError(kArrayErrorItem, kMemoryFull);
    // The count has to be read here, because the next statement moves the values away.
    const bool found = AsArray(*values).data.count > 0;
    if (SetParamValue(frame, parameters::DistinctValues::kValues, std::move(values)))
        SetOKVariable(found);
}

// The relation must lead from a field of the table itself.
std::optional<FieldToken> GetParamRelationField(Frame frame, int index) {
    const FieldToken field = GetParamField(frame, index);
    if (field.IsSubfield()) {
        RaiseSyntaxError(SyntaxError::SubfieldNotAllowed);
        return std::nullopt;
    }
    const FieldDescriptor* descriptor = FindField(field.table, field.field);
    // An unknown field, a subtable and a field without a relation all get the same error. The null
    // test stands first because the other two read through the descriptor.
    if (descriptor == nullptr || descriptor->type == FieldType::Subtable ||
        !descriptor->HasRelation()) {
        RaiseSyntaxError(SyntaxError::RelationFieldExpected);
        return std::nullopt;
    }
    return field;
}

// A stop is no error, but the selection is then as it was and OK is 0.
void FinishRelating(ResultCode code, TableNumber table) {
    if (code != kNoError && code != kUserCancelled) RaiseRuntimeError(kRelateErrorItem, code);
    SetOKVariable(code == kNoError);
    // The move happens only after success: it sets the position to 0, which would lose the place
    // in a selection that was not replaced.
    if (code == kNoError) MakeFirstSelectedRecordCurrent(table);
}

struct RelateSelectionByFieldParameter {
    enum : int { kField = 1 };
};

void RelateSelectionByFieldCommand(Frame frame) {
    SetOKVariable(false);
    const std::optional<FieldToken> field =
        GetParamRelationField(frame, RelateSelectionByFieldParameter::kField);
    if (field) FinishRelating(RelateSelectionByField(field->table, field->field), field->table);
}

void RelateTablesCommand(Frame frame) {
    SetOKVariable(false);
    // Both parameters are read as field tokens, but only their tables count; a field number in
    // them is ignored.
    const TableNumber source = GetParamField(frame, parameters::RelateTables::kSource).table;
    const TableNumber target = GetParamField(frame, parameters::RelateTables::kTarget).table;
    if (!IsTableNumber(source) || !IsTableNumber(target))
        return RaiseSyntaxError(SyntaxError::TableExpected);
    // The target's selection is the one that changes, so the target and not the source gets a new
    // current record.
    FinishRelating(RelateTables(source, target), target);
}

struct SelectByIndexOrderParameter {
    enum : int { kField = 1 };
};

void SelectByIndexOrderCommand(Frame frame) {
    SetOKVariable(false);
    const FieldToken field = GetParamField(frame, SelectByIndexOrderParameter::kField);
    if (field.IsSubfield()) return RaiseSyntaxError(SyntaxError::SubfieldNotAllowed);
    const FieldDescriptor* descriptor = FindField(field.table, field.field);
    if (descriptor == nullptr) return RaiseSyntaxError(SyntaxError::FieldExpected);
    if (!descriptor->HasIndex()) return RaiseSyntaxError(SyntaxError::FieldNotIndexed);
    // Only the marker Less gives descending order; with another marker the order is ascending.
    const SortDirection direction =
        GetParamMarker(frame, parameters::SelectByIndexOrder::kOrder) == Operator::Less
            ? SortDirection::Descending
            : SortDirection::Ascending;
    const bool done =
        SelectRecordsByIndexOrder(field.table, field.field, direction,
                                  GetParamLong(frame, parameters::SelectByIndexOrder::kCount));
    SetOKVariable(done);
    if (done) MakeFirstSelectedRecordCurrent(field.table);
}

// -1 for a record that has been deleted meanwhile. Users and machines have no names here.
void GetRecordLockerCommand(Frame frame) {
    const TableParam table = GetOptionalParamTable(frame);
    if (table.table == 0) return;
    const RecordNumber record = TableStateOf(table.table).recordNumber;
    // Ends as a positive number for a holder, as 0 when nobody holds the record or there is no
    // current record, and as -1 when the record is gone. Existence is tested only if no holder was
    // found, so a holder takes precedence.
    int32_t process = 0;
    if (record >= 0) {
        process = GetRecordLockingProcess(table.table, record);
        if (process == 0 && !RecordExists(record, table.table)) process = -1;
    }
    // The values 0 and -1 name no process and are not looked up. If the lookup finds nothing, the
    // process name is delivered empty.
    const ProcessRecord* holder = process > 0 ? FindProcessRecord(process) : nullptr;
    const int next = table.next;
    // The results are written one after another, and the first failed write ends the command with
    // the later variables untouched.
    if (!SetParamVariableLong(frame, next + parameters::GetRecordLocker::kProcess, process)) return;
    if (!SetParamVariableText(frame, next + parameters::GetRecordLocker::kUser, {})) return;
    if (!SetParamVariableText(frame, next + parameters::GetRecordLocker::kMachine, {})) return;
    (void)SetParamVariableText(
        frame, next + parameters::GetRecordLocker::kProcessName,
        holder != nullptr ? std::string_view(holder->name) : std::string_view());
}

struct HighlightSetParameter {
    enum : int { kSet = 1 };
};

// Only an output list shows highlighted records; in any other form, or none, nothing happens. The
// list redraws the highlight at its next update. A list keeps the process's highlight alone: no
// setting of the structure gives it a second one, from the interprocess set of the same name.
void HighlightSetCommand(Frame frame) {
    const FormWindow* window = RunningFormWindow();
    if (window == nullptr || !window->listMode) return;
    const NamedSet* set =
        FindNamedSet(GetParamName(frame, HighlightSetParameter::kSet, kUserSetName));
    if (set == nullptr) return RaiseSyntaxError(SyntaxError::NoSuchSet);
    const TableNumber table = window->tableNumber;
    if (set->table != table) return RaiseSyntaxError(SyntaxError::SetsOfDifferentTables);
    // The tests above come before this call, so a missing set or one of another table leaves the
    // existing highlight as it was. Clearing first makes the set replace the highlight instead of
    // adding to it.
    ClearHighlightedRecords(table);
    const int32_t records = CountRecordNumbers(table);
    for (const RecordNumber record : set->records) {
        // Leaving the loop here relies on the set giving its records in ascending order: after the
        // first number beyond the table's count, the rest are beyond it too.
        if (record >= records) break;
        MarkRecordHighlighted(record, table);
    }
    TableStateOf(table).highlightRequested = true;
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::SelectionToArrays, SelectionToArraysCommand},
    {Command::ArraysToSelection, ArraysToSelectionCommand},
    {Command::DistinctValues, DistinctValuesCommand},
    {Command::RelateSelectionByField, RelateSelectionByFieldCommand},
    {Command::RelateTables, RelateTablesCommand},
    {Command::SelectByIndexOrder, SelectByIndexOrderCommand},
    {Command::GetRecordLocker, GetRecordLockerCommand},
    {Command::SelectionRangeToArrays, SelectionRangeToArraysCommand},
    {Command::SetToBooleanArray, SetToBooleanArrayCommand},
    {Command::NamedSelectionToArray, NamedSelectionToArrayCommand},
    {Command::HighlightSet, HighlightSetCommand},
};

}  // namespace

// The span points to a constexpr array with static storage, so callers may keep it. A new handler
// can be reached through it only once it has an entry in the array.
std::span<const CommandHandlerEntry> SelectionArrayCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
