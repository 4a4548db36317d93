/*
 * Turns field tokens into a place in the structure plus the current record, then reads or writes
 * the value there. Reading and assigning both go through ResolveValueField, which resolves the
 * token, attaches the record and raises the error when the token is unfit; assigning also demands
 * a record. The table meant by a token without one, and any record standing in for the current
 * one, come from CurrentMethodContext, so results depend on the running method. A successful
 * assignment ends in NoteAssignment.
 */
#include "language/fields/field_access.h"

#include <algorithm>

#include "db/engine/process_state.h"
#include "db/engine/records/record_buffer.h"
#include "db/files/structure.h"
#include "language/code/code_text.h"
#include "language/errors.h"
#include "language/runtime/method_context.h"
#include "language/text/collation.h"
#include "language/values/assignment.h"

namespace kz {
namespace {

// The context's own fields win over the method's table, and that wins over the process's default
// table. Null when none of them gives a valid table, which then makes a token without a table
// resolve to nothing.
FieldArray* ImpliedTable() {
    if (CurrentMethodContext != nullptr && CurrentMethodContext->fields != nullptr) {
        return CurrentMethodContext->fields;
    }
    TableNumber table = CurrentMethodTable();
    if (table == 0) table = CurrentDatabaseState().defaultTable;
    return IsTableNumber(table) ? &TableFields(table) : nullptr;
}

ResolvedField ResolveInMethod(const FieldToken& token) {
    return ResolveFieldToken(token, token.table == 0 ? ImpliedTable() : nullptr);
}

RecordBuffer* CurrentRecordOf(const FieldArray& fields) {
    if (CurrentMethodContext != nullptr) {
        RecordBuffer* standIn = CurrentMethodContext->record.get();
        if (standIn != nullptr && &standIn->Fields() == &fields) return standIn;
    }
    if (fields.parent == nullptr) return TableStateOf(fields.tableNumber).record.get();
    RecordBuffer* parent = CurrentRecordOf(*fields.parent);
    const Subtable* subtable = parent ? GetSubtable(*parent, fields.parentField) : nullptr;
    return subtable != nullptr ? subtable->current.get() : nullptr;
}

// The constant false lets callers whose result is a bool raise the error and leave in one
// statement.
bool Refuse(SyntaxError error, const FieldToken& token) {
    RaiseSyntaxError(error, FieldTokenText(token, ImpliedTable()));
    return false;
}

// A field that holds a value. Raises an error and answers none for anything else.
std::optional<ResolvedField> ResolveValueField(const FieldToken& token) {
    const ResolvedField field = ResolveFieldTokenInRecord(token);
    if (field.fields == nullptr) {
        Refuse(SyntaxError::UnknownField, token);
    } else if (field.number == 0 || field.Descriptor().type == FieldType::Subtable) {
        Refuse(SyntaxError::FieldExpected, token);
    } else {
        return field;
    }
    return std::nullopt;
}

// Reading tolerates a missing record, but an assignment needs one to write to. An error already
// raised by ResolveValueField is passed on as nullopt without raising a second one.
std::optional<ResolvedField> ResolveTargetField(const FieldToken& token) {
    std::optional<ResolvedField> field = ResolveValueField(token);
    if (!field || field->record != nullptr) return field;
    Refuse(SyntaxError::NoCurrentRecord, token);
    return std::nullopt;
}

// Call this only after the record has really changed. The stamp belongs to the owning table even
// when the field lies in a subtable.
void NoteAssignment(const ResolvedField& field) {
    ++TableStateOf(GetOwningTableNumber(*field.fields)).recordStamp;
}

// False without memory. The cell holds the empty value of the field's type.
bool StoreFieldValue(const FieldValue& value, ValueCell& cell) {
    switch (cell.type) {
        case ValueType::FixedString:
        case ValueType::Text: return SetValueCellText(cell, FieldValueText(value));
        case ValueType::Picture:
        case ValueType::Blob: {
            const ByteSpan bytes = AsBytes(FieldValueText(value));
            // The cell is already empty here, so nothing needs to be stored. Without this exit,
            // the size test below would report an empty picture or BLOB as a lack of memory.
            if (bytes.empty()) return true;
            SetValueCellBlock(cell, cell.type, NewHandleFrom(bytes));
            return cell.block.size != 0;
        }
        case ValueType::Date: cell.date = std::get<Date>(value); break;
        case ValueType::Boolean: cell.integer = std::get<bool>(value); break;
        case ValueType::Real: cell.real = std::get<double>(value); break;
        case ValueType::EightByte:
            cell.eightByte = EightByteData::Of(std::get<int64_t>(value));
            break;
        // Integer fields arrive here too, since ValueTypeOfField gives them a longint cell. As in
        // the cases above, std::get throws when the value holds another alternative than the
        // cell's type calls for.
        default: cell.longint = std::get<int32_t>(value); break;
    }
    return true;
}

}  // namespace

TableNumber FindTableByName(std::string_view name) {
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (SameText(TableName(table), name)) return table;
    }
    return 0;
}

FieldNumber FindFieldByName(const FieldArray& fields, std::string_view name) {
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        if (SameText(fields.Field(field).name, name)) return field;
    }
    return 0;
}

// Builds the token from the outside in: the recursion first makes the token of the subtable's
// field in its parent, then this level appends its own field. Field 2 of the subtable in field 5
// of table 3 becomes table 3, field 5, path {2}; with field 0 nothing is appended and the token
// names the subtable itself.
FieldToken MakeFieldToken(const FieldArray& fields, FieldNumber field) {
    if (fields.parent == nullptr) return FieldToken::Of(fields.tableNumber, field);
    FieldToken token = MakeFieldToken(*fields.parent, fields.parentField);
    if (field != 0 && token.pathLength < kMaxSubtablePath) token.path[token.pathLength++] = field;
    return token;
}

ResolvedField ResolveFieldToken(const FieldToken& token, FieldArray* table) {
    if (token.table != 0) table = IsTableNumber(token.table) ? &TableFields(token.table) : nullptr;
    if (table == nullptr || token.IsTable()) return {table};

    ResolvedField field{table, token.field};
    // Each round checks the field reached so far, then either returns it, when the path is used
    // up, or steps into its subtable. For field 5 with path {2}, round 0 moves to field 2 of the
    // subtable and round 1 returns it. A missing field, or a path through a field without a
    // subtable, ends the loop and gives the empty result.
    for (int step = 0; field.fields != nullptr && field.fields->HasField(field.number); ++step) {
        if (step >= std::min<int>(token.pathLength, kMaxSubtablePath)) return field;
        field = {field.Descriptor().subtable.get(), token.path[step]};
    }
    return {};
}

ResolvedField ResolveFieldTokenInRecord(const FieldToken& token) {
    ResolvedField field = ResolveInMethod(token);
    if (field.fields != nullptr) field.record = CurrentRecordOf(*field.fields);
    return field;
}

FieldToken CompleteFieldToken(const FieldToken& token) {
    const ResolvedField field = ResolveInMethod(token);
    return field.fields != nullptr ? MakeFieldToken(*field.fields, field.number) : FieldToken{};
}

ValueType ValueTypeOfField(FieldType type) {
    switch (type) {
        case FieldType::Alpha: return ValueType::FixedString;
        case FieldType::Picture: return ValueType::Picture;
        case FieldType::Integer: return ValueType::Longint;
        case FieldType::Subtable: return ValueType::Undefined;
        // The remaining field types must have the same numbers as their value types. A new field
        // type that breaks this needs a case of its own.
        default: return static_cast<ValueType>(type);
    }
}

bool FetchFieldValue(const FieldToken& token, ValueCell& cell) {
    const std::optional<ResolvedField> field = ResolveValueField(token);
    if (!field) return false;
    // Emptying the cell first gives it the type that StoreFieldValue switches on, and is the whole
    // result when there is no current record. When the token is refused above, the cell keeps its
    // old value.
    SetValueCellEmpty(cell, ValueTypeOfField(field->Descriptor().type));
    if (field->record == nullptr || cell.IsUndefined()) return true;
    return StoreFieldValue(GetRecordFieldValue(*field->record, field->number), cell) ||
           RaiseNoMemoryForValue();
}

bool AssignValueToField(const ValueCell& value, const FieldToken& token) {
    const std::optional<ResolvedField> field = ResolveTargetField(token);
    if (!field) return false;
    const FieldType type = field->Descriptor().type;
    // An integer field is read as a longint, but an assignment is checked against the narrower
    // Integer type.
    const ValueType valueType =
        type == FieldType::Integer ? ValueType::Integer : ValueTypeOfField(type);
    if (const std::optional<SyntaxError> error = CheckAssignment(value, valueType)) {
        return Refuse(*error, token);
    }
    // Checking and converting come before the write, so a refused value leaves both the record and
    // the table's stamp as they were.
    const std::optional<FieldValue> converted = FieldValueOfCell(value, type);
    if (!converted) return Refuse(SyntaxError::WrongValueType, token);
    if (SetRecordFieldValue(*field->record, field->number, *converted) != kNoError) {
        return RaiseNoMemoryForValue();
    }
    NoteAssignment(*field);
    return true;
}

bool AssignHandleToField(Handle handle, ValueType type, const FieldToken& token) {
    const std::optional<ResolvedField> field = ResolveTargetField(token);
    if (!field) return false;
    // The types must be equal, as a handle is stored without conversion. This test has to stay
    // ahead of the adoption, since a refusal leaves the handle with the caller.
    if (ValueTypeOfField(field->Descriptor().type) != type) {
        return Refuse(SyntaxError::WrongTargetType, token);
    }
    AdoptRecordFieldHandle(*field->record, field->number, handle);
    NoteAssignment(*field);
    return true;
}

}  // namespace kz
