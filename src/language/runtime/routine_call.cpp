// Calls of plug-in routines. Each argument is passed as the address of a value in the form that the
// routine declares, and what the routine writes there goes back to the variable or field.
#include <algorithm>
#include <cstring>

#include "language/runtime/command_call.h"
#include "language/runtime/interpreter.h"
#include "language/runtime/package_routines.h"
#include "language/values/assignment.h"

namespace kz {
namespace {

ValueType TypeOf(RoutineArgKind kind) {
    switch (kind) {
        case RoutineArgKind::Integer: return ValueType::Integer;
        case RoutineArgKind::Longint: return ValueType::Longint;
        case RoutineArgKind::String: return ValueType::FixedString;
        case RoutineArgKind::Text: return ValueType::Text;
        case RoutineArgKind::Date: return ValueType::Date;
        case RoutineArgKind::Picture: return ValueType::Picture;
        case RoutineArgKind::Pointer: return ValueType::Pointer;
        case RoutineArgKind::Number:
        case RoutineArgKind::Real: return ValueType::Real;
        case RoutineArgKind::Blob: return ValueType::Blob;
        case RoutineArgKind::Time: return ValueType::Time;
        default: return ValueType::Undefined;
    }
}

void* AddressOfContents(ValueCell& cell) {
    if (cell.type == ValueType::FixedString) return &cell.string.text;
    if (cell.type == ValueType::Picture || cell.type == ValueType::Blob) return &cell.block.handle;
    return &cell.array;
}

// Makes the cell sound again, whatever the routine has written into it.
void Repair(ValueCell& cell) {
    if (cell.type == ValueType::Text) {
        cell.text.characters = LiveHandleFromValue(cell.text.characters.Value());
        cell.text.length = static_cast<int16_t>(cell.text.View().size());
    } else if (cell.type == ValueType::Picture || cell.type == ValueType::Blob) {
        cell.block.handle = LiveHandleFromValue(cell.block.handle.Value());
        SetValueCellBlock(cell, cell.type, cell.block.handle);
    } else if (cell.type == ValueType::Pointer) {
        cell.pointer = LiveHandleFromValue(cell.pointer.Value());
    }
}

// Exactly, unlike the operator.
bool IsSameValue(const ValueCell& first, const ValueCell& second) {
    if (first.IsText()) return GetValueCellText(first) == GetValueCellText(second);
    if (IsQuantityType(first.type))
        return GetValueCellQuantity(first) == GetValueCellQuantity(second);
    return RelateValues(first, second) == Relation::Equal;
}

class RoutineArgument {
public:
    // Answers with the address to pass, or null when an error was raised. An argument that was left
    // out is passed as an empty value.
    void* Prepare(const CommandFrame& frame, int index, RoutineArgKind kind) {
        if (kind == RoutineArgKind::Variable) return PrepareWholeCell(frame, index);
        SetValueCellEmpty(*passed_, TypeOf(kind));
        if (passed_->type == ValueType::Text) SetValueCellText(*passed_, {});

        const ValueCell& value = GetParamValue(frame, index);
        wasBoolean_ = value.type == ValueType::Boolean && passed_->IsNumber();
        const bool converted =
            value.IsUndefined() ||
            ConvertValueCellToType(wasBoolean_ ? *OwnedValue::OfReal(value.boolean != 0) : value,
                                   *passed_);
        if (!converted) RaiseSyntaxError(SyntaxError::WrongValueType);
        if (IsVariableParam(frame, index) || IsFieldParam(frame, index)) {
            before_ = OwnedValue::CopyOf(*passed_);
            wasUndefined_ = value.IsUndefined();
        }
        return ErrorVariable == 0 ? AddressOfContents(*passed_) : nullptr;
    }

    void WriteBack(const CommandFrame& frame, int index) {
        Repair(*passed_);
        if (before_->IsUndefined() || (!wasUndefined_ && IsSameValue(*before_, *passed_))) return;
        if (wasBoolean_) SetValueCellBoolean(*passed_, GetValueCellReal(*passed_) != 0);
        OwnedValue value;
        MoveAsUndeclared(*passed_, *value);
        SetParamValue(frame, index, std::move(value));
    }

private:
    // The routine works on the variable itself, so that it can resize an array.
    void* PrepareWholeCell(const CommandFrame& frame, int index) {
        const std::optional<VariableRef> variable = GetParamVariable(frame, index);
        if (!variable) {
            passed_ = OwnedValue::CopyOf(GetParamValue(frame, index));
            return &*passed_;
        }
        if (variable->HasElement()) return GetParamArrayForWriting(frame, index);
        VariableSlot* slot = BeginParamVariableWrite(frame, index);
        return slot != nullptr ? &slot->value : nullptr;
    }

    OwnedValue passed_;
    OwnedValue before_;
    bool wasBoolean_ = false;
    bool wasUndefined_ = false;
};

// A result of 32 bits or less is written into the result word; for any other the word holds the
// address to write it to.
bool FitsResultWord(ValueType type) {
    return type != ValueType::Real && type != ValueType::Date && !IsTextType(type);
}

void Invoke(int routine, std::span<const Ref32<void>> addresses, ValueType type,
            ValueCell& result) {
    OwnedValue value;
    SetValueCellEmpty(*value, type);
    void* const contents = AddressOfContents(*value);
    int32_t word = FitsResultWord(type) ? 0 : Ref32<void>(contents).Value();
    CallPackageRoutine(routine, addresses, &word);
    if (FitsResultWord(type)) std::memcpy(contents, &word, sizeof word);
    Repair(*value);
    MoveAsUndeclared(*value, result);
}

}  // namespace

void CallRoutine(const Frame& frame, const Call& call, ValueCell& result) {
    const RoutineEntry* found = FindRoutineEntry(call.number);
    if (found == nullptr) return RaiseSyntaxError(SyntaxError::UnknownRoutine);
    const RoutineEntry entry = *found;
    if (call.arguments.size() > entry.parameterKinds.size()) {
        return RaiseSyntaxError(SyntaxError::TooManyParameters, entry.name);
    }
    std::vector<CommandParameter> parameters(call.arguments.size());
    if (!CommandSyntax(frame, call, parameters)) return;
    const CommandFrame given{.context = &frame.GetActivation(), .parameters = parameters};

    std::vector<RoutineArgument> arguments(entry.parameterKinds.size());
    std::vector<Ref32<void>> addresses;
    for (int index = 0; index < std::ssize(arguments); ++index) {
        addresses.emplace_back(
            arguments[index].Prepare(given, index + 1, entry.parameterKinds[index]));
        if (ErrorVariable != 0) return;
    }
    Invoke(call.number, addresses, TypeOf(entry.resultKind), result);
    CurrentMethodContext = &frame.GetActivation();
    for (int index = 0; index < std::ssize(arguments); ++index) {
        arguments[index].WriteBack(given, index + 1);
    }
}

}  // namespace kz
