// Questions about the structure and about the running process's state of its tables: selections,
// positions, current records and their flags; the default table, and the database's settings.
#include "commands/command_handlers.h"
#include "db/engine/process_state.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/sequence_numbers.h"
#include "db/engine/records/transactions.h"
#include "db/files/database_parameters.h"
#include "db/files/structure.h"
#include "language/fields/field_access.h"
#include "language/runtime/method_context.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Both ends are inclusive. AccessDatabaseParameter refuses 0 and 10, and casts a selector to
// DatabaseParameter only after this check.
constexpr int kFirstParameterSelector = 1;
constexpr int kLastParameterSelector = 9;

// A number that the command cannot give is 0, in the type that the result cell expects.
void SetNoNumber(Frame frame) {
    SetResultLong(frame, 0);
}

// An empty selection counts as before the first record whatever its position says.
// IsBeforeSelection and GetSelectedRecordNumber share this rule and must agree on it.
bool IsBeforeFirst(const TableState& state) {
    return state.position == kBeforeFirstRecord || state.selection.Count() == 0;
}

// Turns an answer with three parameters into a handler of the one-parameter form that kHandlers
// holds; the answer is a template argument, so each use makes a plain function of its own. Table 0
// ends here with a 0 result, so the answers may count on a table other than 0 and on its state.
template <void (*answer)(Frame, TableNumber, TableState&)>
void AnswerForTable(Frame frame) {
    const TableNumber table = GetParamTable(frame).table;
    if (table == 0) return SetNoNumber(frame);
    answer(frame, table, TableStateOf(table));
}

// Positions count from 0. In a selection of 3 the records stand at 0 to 2, and 3 is past the end.
// The position before the first record is a marker, not an index, so it is ruled out before the
// comparison.
void IsEndOfSelection(Frame frame, TableNumber, TableState& state) {
    SetResultBoolean(
        frame, state.position != kBeforeFirstRecord && state.position >= state.selection.Count());
}
// For an empty selection at position 0 both this and IsEndOfSelection answer true.
void IsBeforeSelection(Frame frame, TableNumber, TableState& state) {
    SetResultBoolean(frame, IsBeforeFirst(state));
}
void RecordsInSelection(Frame frame, TableNumber, TableState& state) {
    SetResultLong(frame, state.selection.Count());
}
// Inside a transaction the records that the transaction counts are added to the table's own count:
// 100 in the table and 3 in the transaction give 103.
void RecordsInTable(Frame frame, TableNumber table, TableState&) {
    int32_t count = CountTableRecords(table);
    if (InTransaction()) count += CountTransactionRecords(table);
    SetResultLong(frame, count);
}
// The lock flag means something only while a record is loaded. Without one the answer is false,
// even if the flag is still set.
void IsLocked(Frame frame, TableNumber, TableState& state) {
    SetResultBoolean(frame, state.IsLoaded() && state.lockedElsewhere);
}
void IsRecordModified(Frame frame, TableNumber, TableState& state) {
    SetResultBoolean(frame, state.IsModified());
}
void IsTableReadOnly(Frame frame, TableNumber, TableState& state) {
    SetResultBoolean(frame, state.readOnly);
}
void IsNewRecord(Frame frame, TableNumber, TableState& state) {
    SetResultBoolean(frame, state.recordNumber == kNewRecord);
}
// Only kNoRecord means that there is none, so a record numbered kNewRecord also counts as current.
void HasCurrentRecord(Frame frame, TableNumber, TableState& state) {
    SetResultBoolean(frame, state.recordNumber != kNoRecord);
}
// The markers kNewRecord and kNoRecord share this field with real numbers and reach the method
// unchanged.
void GetRecordNumber(Frame frame, TableNumber, TableState& state) {
    SetResultLong(frame, state.recordNumber);
}
// Needs the table alone; the unused state parameter keeps the signature that AnswerForTable
// requires.
void GetSequenceNumberOf(Frame frame, TableNumber table, TableState&) {
    SetResultLong(frame, GetSequenceNumber(table));
}
// From 1; 0 before the first record and the count + 1 after the last.
void GetSelectedRecordNumber(Frame frame, TableNumber, TableState& state) {
    // Without this test an empty selection would come out as min(position, 0) + 1, which is 1 for
    // position 0, instead of 0.
    if (IsBeforeFirst(state)) return SetResultLong(frame, 0);
    // With 3 records, position 0 gives 1 and position 2 gives 3; position 3 or any later one is
    // capped at 3 and gives 4.
    SetResultLong(frame, std::min(state.position, state.selection.Count()) + 1);
}

// The subrecords of the current record's subselection.
void CountSubrecords(Frame frame) {
    const ResolvedField field =
        ResolveFieldTokenInRecord(GetParamField(frame, parameters::CountSubrecords::kSubtable));
    // A token that resolves to no field answers 0 quietly, while a real field of another type is a
    // syntax error.
    if (field.fields == nullptr || field.number == 0) return SetResultLong(frame, 0);
    if (field.Descriptor().type != FieldType::Subtable)
        return RaiseSyntaxError(SyntaxError::SubtableExpected);
    // The selection is read from the record itself, so it is asked for only when there is one;
    // without a record the count is 0.
    const size_t count =
        field.record != nullptr ? GetSubrecordSelection(*field.record, field.number).size() : 0;
    SetResultLong(frame, static_cast<int32_t>(count));
}

// As it was when the record was loaded. A field without a value of its own is undefined.
void GetOldFieldValue(Frame frame) {
    const ResolvedField field =
        ResolveFieldTokenInRecord(GetParamField(frame, parameters::GetOldFieldValue::kSubject));
    // Returns without storing any result, unlike the cases below, which store a value each time.
    if (field.fields == nullptr || field.number == 0) return;
    const FieldType type = field.Descriptor().type;
    // For these types no earlier value is looked up: the result is set to an empty value cell,
    // whether or not a record is loaded.
    if (IsLargeFieldType(type) || type == FieldType::Subtable || type == FieldType::EightByte)
        return SetResultValue(frame, OwnedValue());
    // With no record the answer is the type's own empty value, not an undefined one, so its type
    // still matches the field.
    if (field.record == nullptr)
        return SetResultValue(frame, CellOfFieldValue(EmptyFieldValue(type), type));
    SetResultValue(frame,
                   CellOfFieldValue(GetOriginalFieldValue(*field.record, field.number), type));
}

// A table given by number, or by a pointer to it or to one of its fields. A variable pointer
// names no table: none, without an error.
struct TableChoice {
    // Stays 0 until ChooseTable has checked the number, and ChooseTable never returns a choice
    // that still holds 0 unless IsTableNumber accepts 0.
    TableNumber table = 0;
    // Tells which form the parameter had. TablePointer and FieldPointer answer in the opposite
    // form, and ChooseField skips the second parameter when it is set.
    bool byPointer = false;
    // Meaningful only with byPointer. It is copied from the pointer and not checked against the
    // table's fields.
    FieldNumber pointerField = 0;
};

// No value covers two cases: a variable pointer, which is silent, and a number out of range, for
// which the error is already raised. Callers simply return in both. The position is read from
// CountFields for every command that calls this, so the table must stay at that same place in all
// of them.
std::optional<TableChoice> ChooseTable(Frame frame) {
    const ValueCell& value = GetParamValue(frame, parameters::CountFields::kTable);
    TableChoice choice;
    int32_t number = 0;
    if (value.type == ValueType::Pointer) {
        const PointerRecord pointer = GetParamPointer(frame, parameters::CountFields::kTable);
        if (pointer.IsVariable()) return std::nullopt;
        number = pointer.field.table;
        choice.byPointer = true;
        choice.pointerField = pointer.field.field;
    } else {
        number = GetParamLong(frame, parameters::CountFields::kTable);
    }
    // Both forms pass through this check, the pointer's table too, since the callers go on to use
    // the number with TableFields and TableName.
    if (!IsTableNumber(number)) {
        RaiseSyntaxError(SyntaxError::IndexOutOfRange);
        return std::nullopt;
    }
    choice.table = static_cast<TableNumber>(number);
    return choice;
}

// Works in both directions: the number 3 gives a pointer to table 3, and a pointer to table 3 or
// to one of its fields gives 3.
void TablePointer(Frame frame) {
    const auto choice = ChooseTable(frame);
    if (!choice) return;
    if (choice->byPointer) return SetResultLong(frame, choice->table);
    SetResultPointer(frame, PointerRecord::To(FieldToken::Of(choice->table)));
}

void CountFields(Frame frame) {
    if (const auto choice = ChooseTable(frame))
        SetResultLong(frame, TableFields(choice->table).FieldCount());
}

void GetTableName(Frame frame) {
    if (const auto choice = ChooseTable(frame))
        SetResultText(frame, std::string_view(TableName(choice->table)));
}

// The field of a pointer, or the number after the table's, which must lie among its fields.
std::optional<FieldNumber> ChooseField(Frame frame, const TableChoice& choice) {
    // The pointer's field is passed on unchecked and the second parameter is not read. A caller
    // that indexes the fields with it must test it first, as GetFieldName does.
    if (choice.byPointer) return choice.pointerField;
    const int32_t field = GetParamLong(frame, parameters::FieldPointer::kField);
    if (!TableFields(choice.table).HasField(field)) {
        RaiseSyntaxError(SyntaxError::IndexOutOfRange);
        return std::nullopt;
    }
    return static_cast<FieldNumber>(field);
}

// The mirror of TablePointer for fields: the numbers 3 and 5 give a pointer to field 5 of table 3,
// and that pointer gives 5.
void FieldPointer(Frame frame) {
    const auto choice = ChooseTable(frame);
    if (!choice) return;
    const auto field = ChooseField(frame, *choice);
    if (!field) return;
    if (choice->byPointer) return SetResultLong(frame, *field);
    SetResultPointer(frame, PointerRecord::To(FieldToken::Of(choice->table, *field)));
}

void GetFieldName(Frame frame) {
    const auto choice = ChooseTable(frame);
    if (!choice) return;
    const auto field = ChooseField(frame, *choice);
    if (!field) return;
    const FieldArray& fields = TableFields(choice->table);
    // A number has been checked by ChooseField but a pointer's field has not, so a field that the
    // table lacks gives an empty text here instead of an index outside the array.
    SetResultText(frame, fields.HasField(*field) ? std::string_view(fields.Field(*field).name)
                                                 : std::string_view());
}

// A variable that holds a longint keeps it; others take a real.
bool SetNumberParam(Frame frame, int index, int32_t number) {
    // A parameter that was left out counts as success, so the caller goes on to the next one. Only
    // a variable that is present and cannot be stored gives false.
    return !HasParam(frame, index) || SetParamVariableLong(frame, index, number);
}

// The field comes as a pointer, or as a table number and a field number; the variables follow,
// counted from the first.
struct GetFieldPropertiesParameter {
    enum : int { kFieldNumber = 2 };
    // Offsets from the first variable, not parameter positions. After a table and a field number
    // the variables start at 3, so type, length and indexed are at 3, 4 and 5; after a pointer
    // they start right behind it.
    enum Property : int { kType = 0, kLength = 1, kIndexed = 2 };
};

// Out of range is no error here: nothing is stored.
void GetFieldProperties(Frame frame) {
    const ValueCell& first = GetParamValue(frame, parameters::GetFieldProperties::kField);
    int32_t table = 0;
    int32_t field = 0;
    // Set for the form with two numbers; the pointer branch moves it back to the place after the
    // pointer.
    int next = GetFieldPropertiesParameter::kFieldNumber + 1;
    if (first.type == ValueType::Pointer) {
        const PointerRecord pointer =
            GetParamPointer(frame, parameters::GetFieldProperties::kField);
        if (pointer.IsVariable()) return;
        table = pointer.field.table;
        field = pointer.field.field;
        next = parameters::GetFieldProperties::kField + 1;
    } else {
        table = GetParamLong(frame, parameters::GetFieldProperties::kField);
        field = GetParamLong(frame, GetFieldPropertiesParameter::kFieldNumber);
    }
    // The order matters: the table's fields may be asked for only once its number is known to be
    // good.
    if (!IsTableNumber(table) || !TableFields(table).HasField(field)) return;
    const FieldDescriptor& descriptor = TableFields(table).Field(field);
    // Only an Alpha field has a declared length. Every other type reports 0.
    const int32_t length = descriptor.type == FieldType::Alpha ? descriptor.alphaLength : 0;
    if (!SetNumberParam(frame, next + GetFieldPropertiesParameter::kType,
                        static_cast<int32_t>(descriptor.type)))
        return;
    // The first variable that cannot be stored ends the command; those stored before it keep their
    // new values.
    if (!SetNumberParam(frame, next + GetFieldPropertiesParameter::kLength, length)) return;
    if (HasParam(frame, next + GetFieldPropertiesParameter::kIndexed))
        (void)SetParamVariableBoolean(frame, next + GetFieldPropertiesParameter::kIndexed,
                                      descriptor.Has(kFieldIndexed));
}

struct SetDefaultTableParameter {
    enum : int { kTable = 1 };
};

// The number goes into the state as it comes. Its readers here, PointerToTableOrNone and
// AccessDatabaseParameter, test it with IsTableNumber, so a number that names no table acts as no
// default.
void SetDefaultTable(Frame frame) {
    CurrentDatabaseState().defaultTable =
        GetParamField(frame, SetDefaultTableParameter::kTable).table;
}

// The pointer that stands for no table: a variable pointer without a name.
PointerRecord PointerToTableOrNone(TableNumber table) {
    if (IsTableNumber(table)) return PointerRecord::To(FieldToken::Of(table));
    PointerRecord none;
    none.kind = PointerKind::Variable;
    none.scope = VariableScope::Process;
    none.element = kNoElement;
    return none;
}

void GetDefaultTablePointer(Frame frame) {
    SetResultPointer(frame, PointerToTableOrNone(CurrentDatabaseState().defaultTable));
}

void GetMethodTablePointer(Frame frame) {
    SetResultPointer(frame, PointerToTableOrNone(CurrentMethodTable()));
}

void SetAutomaticRelations(Frame frame) {
    DatabaseProcessState& state = CurrentDatabaseState();
    // The parameter may hold a number or a Boolean, so it is read both ways and either one turns
    // the setting on: 1 and True both do, 0 and False do not.
    state.allRelationsOne =
        GetParamReal(frame, parameters::SetAutomaticRelations::kRelateOne) != 0 ||
        GetParamBoolean(frame, parameters::SetAutomaticRelations::kRelateOne);
    // Leaving out the second parameter keeps the setting for relate many as it was, while the
    // first setting is stored on each call.
    if (HasParam(frame, parameters::SetAutomaticRelations::kRelateMany))
        state.allRelationsMany =
            GetParamReal(frame, parameters::SetAutomaticRelations::kRelateMany) != 0 ||
            GetParamBoolean(frame, parameters::SetAutomaticRelations::kRelateMany);
}

// The table comes first when it is given, else the default table, else the first.
constexpr int kDatabaseTablePosition = 1;

// Serves both the set and the get command and tells them apart by the command that is running. The
// positions in parameters::SetDatabaseParameter are added to next, which is 1 without a table and
// 2 with one, so they are offsets here and not absolute places.
void AccessDatabaseParameter(Frame frame) {
    const bool setting = RunningCommand(frame) == Command::SetDatabaseParameter;
    int next = kDatabaseTablePosition;
    TableNumber table = CurrentDatabaseState().defaultTable;
    if (IsTableParam(frame, kDatabaseTablePosition)) {
        table = GetParamField(frame, kDatabaseTablePosition).table;
        next = kDatabaseTablePosition + 1;
    }
    // Reached with a default table that was never set or with a number that names no table; table
    // 1 then stands in.
    if (!IsTableNumber(table)) table = 1;
    const int32_t selector =
        GetParamLong(frame, next + parameters::SetDatabaseParameter::kSelector);
    if (selector < kFirstParameterSelector || selector > kLastParameterSelector) {
        RaiseSyntaxError(SyntaxError::SelectorOutOfRange);
        return SetNoNumber(frame);
    }
    const auto parameter = static_cast<DatabaseParameter>(selector);
    // No value means read only. The value parameter is read only for the set command, as the get
    // command does not take one.
    const std::optional<int32_t> value =
        setting
            ? std::optional(GetParamLong(frame, next + parameters::SetDatabaseParameter::kValue))
            : std::nullopt;
    // The call returns the earlier value in both cases, but only the get command hands it to the
    // method.
    const int32_t old = GetSetDatabaseParameter(table, parameter, value);
    if (!setting) SetResultLong(frame, old);
}

void CountTables(Frame frame) {
    SetResultLong(frame, TableCount());
}

void IsInTransaction(Frame frame) {
    SetResultBoolean(frame, InTransaction());
}

// Entries through AnswerForTable get their table resolved first; the others read their parameters
// themselves. The two database parameter commands share one handler, which depends on
// RunningCommand to know its direction.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::CountSubrecords, CountSubrecords},
    {Command::GetOldFieldValue, GetOldFieldValue},
    {Command::IsEndOfSelection, AnswerForTable<IsEndOfSelection>},
    {Command::SetDefaultTable, SetDefaultTable},
    {Command::RecordsInSelection, AnswerForTable<RecordsInSelection>},
    {Command::RecordsInTable, AnswerForTable<RecordsInTable>},
    {Command::IsLocked, AnswerForTable<IsLocked>},
    {Command::IsBeforeSelection, AnswerForTable<IsBeforeSelection>},
    {Command::RecordNumber, AnswerForTable<GetRecordNumber>},
    {Command::SequenceNumber, AnswerForTable<GetSequenceNumberOf>},
    {Command::SelectedRecordNumber, AnswerForTable<GetSelectedRecordNumber>},
    {Command::TablePointer, TablePointer},
    {Command::FieldPointer, FieldPointer},
    {Command::CountTables, CountTables},
    {Command::CountFields, CountFields},
    {Command::TableName, GetTableName},
    {Command::FieldName, GetFieldName},
    {Command::GetFieldProperties, GetFieldProperties},
    {Command::SetAutomaticRelations, SetAutomaticRelations},
    {Command::IsRecordModified, AnswerForTable<IsRecordModified>},
    {Command::IsTableReadOnly, AnswerForTable<IsTableReadOnly>},
    {Command::GetDefaultTablePointer, GetDefaultTablePointer},
    {Command::IsInTransaction, IsInTransaction},
    {Command::GetMethodTablePointer, GetMethodTablePointer},
    {Command::SetDatabaseParameter, AccessDatabaseParameter},
    {Command::GetDatabaseParameter, AccessDatabaseParameter},
    {Command::IsNewRecord, AnswerForTable<IsNewRecord>},
    {Command::HasCurrentRecord, AnswerForTable<HasCurrentRecord>},
};

}  // namespace

// The span refers to a constant array of static lifetime, so it stays valid after the call.
std::span<const CommandHandlerEntry> TableStateCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
