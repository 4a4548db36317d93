#include "language/translation/routine_builder.h"

#include <algorithm>
#include <cstdlib>

#include "language/code/literals.h"
#include "language/values/operators.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

// Higher parameters are looked up by name, so that a stray $30000 costs no slots.
constexpr size_t kMaxDirectParameter = 64;

// The index of the key, which is the next free one when the key is new.
template <typename Map>
size_t IndexOf(Map& indexes, std::string key) {
    return indexes.try_emplace(std::move(key), indexes.size()).first->second;
}

std::string ConstantKey(const ValueCell& value) {
    if (value.type == ValueType::Boolean) return value.boolean ? "true" : "false";
    return LiteralText(value);
}

}  // namespace

RoutineBuilder::RoutineBuilder(Routine& routine, std::span<const MethodCode> lines)
    : routine_(routine) {
    if (routine.kind != RoutineKind::Method) return;
    for (const MethodCode& line : lines) CollectLocals(line);
    routine_.slotCount = locals_.size();
}

void RoutineBuilder::CollectLocals(const MethodCode& line) {
    TokenKind previous = TokenKind::End;
    for (const Token& token : ReadTokens(line)) {
        const bool isLocal = token.kind == TokenKind::LocalVariable;
        if (isLocal && IndexOf(locals_, token.text.ToString()) == routine_.localNames.size()) {
            routine_.localNames.emplace_back(token.text);
        }
        if (previous == TokenKind::PointerArrow && (isLocal || token.kind == TokenKind::Parameter ||
                                                    token.kind == TokenKind::ParameterPrefix ||
                                                    token.kind == TokenKind::OpenParenthesis)) {
            exposesLocals_ = true;
        }
        previous = token.kind;
    }
}

void RoutineBuilder::StartLine(size_t line, size_t kept) {
    line_ = line;
    nextSlot_ = locals_.size() + kept;
    lineSlotsEnd_ = nextSlot_;
    nextReference_ = 0;
    lastJumpTarget_ = Position();
}

size_t RoutineBuilder::Emit(Instruction instruction) {
    Insert(Position(), instruction);
    return Position() - 1;
}

void RoutineBuilder::EmitFailure(SyntaxError error, size_t line, std::string detail) {
    Emit({.opcode = Opcode::Fail, .number = static_cast<int32_t>(routine_.errors.size())});
    routine_.instructions.back().line = static_cast<uint16_t>(line);
    routine_.errors.push_back(
        {.error = error, .line = static_cast<int>(line) + 1, .detail = std::move(detail)});
}

void RoutineBuilder::Insert(size_t position, Instruction instruction) {
    instruction.line = static_cast<uint16_t>(line_);
    instruction.relations = RelationsAcceptedBy(instruction.op);
    routine_.instructions.insert(routine_.instructions.begin() + position, instruction);
    if (lastJumpTarget_ > position) ++lastJumpTarget_;
}

void RoutineBuilder::SetJumpTarget(size_t jump, size_t target) {
    routine_.instructions[jump].number = static_cast<int32_t>(target - (jump + 1));
    lastJumpTarget_ = std::max(lastJumpTarget_, target);
}

Instruction* RoutineBuilder::LastIfItGives(Operand temporary) {
    if (!routine_.IsTemporary(temporary) || lastJumpTarget_ >= Position()) return nullptr;
    Instruction& last = routine_.instructions.back();
    return last.a == temporary ? &last : nullptr;
}

Operand RoutineBuilder::NewTemporary() {
    routine_.slotCount = std::max(routine_.slotCount, nextSlot_ + 1);
    lineSlotsEnd_ = std::max(lineSlotsEnd_, nextSlot_ + 1);
    return {Area::Slots, nextSlot_++};
}

Operand RoutineBuilder::ReuseTemporariesFrom(size_t mark) {
    nextSlot_ = mark;
    return NewTemporary();
}

Operand RoutineBuilder::TemporaryUnusedInLine() {
    nextSlot_ = lineSlotsEnd_;
    return NewTemporary();
}

int32_t RoutineBuilder::NewReference() {
    routine_.referenceCount = std::max(routine_.referenceCount, nextReference_ + 1);
    return static_cast<int32_t>(nextReference_++);
}

Operand RoutineBuilder::ConstantOperand(const ValueCell& value) {
    const size_t index = IndexOf(constants_, ConstantKey(value));
    if (index == routine_.constants.size()) {
        ValueCell& constant = routine_.constants.emplace_back().value;
        if (value.IsText()) {
            SetValueCellFixedString(constant, GetValueCellText(value), kMaxPStringLength);
        } else if (value.IsNumber()) {
            SetValueCellReal(constant, GetValueCellReal(value));
        } else if (!OwnsHandles(value.type)) {
            CopyValueCell(value, constant);
        }
    }
    return {Area::Constants, index};
}

Operand RoutineBuilder::VariableOperand(const Token& token) {
    if (routine_.kind == RoutineKind::Method) {
        if (token.kind == TokenKind::LocalVariable) {
            return {Area::Slots, locals_.find(token.text.View())->second};
        }
        const size_t number = std::abs(token.number);
        if (token.kind == TokenKind::Parameter && number <= kMaxDirectParameter) {
            routine_.highestParameter = std::max(routine_.highestParameter, number);
            return {Area::Parameters, number};
        }
    }
    const VariableRef name = MakeVariableRef(token);
    const size_t index =
        IndexOf(namedVariables_, static_cast<char>(name.scope) + name.name.ToString());
    if (index == routine_.namedVariables.size()) routine_.namedVariables.push_back({name});
    return {Area::Named, index};
}

int32_t RoutineBuilder::FieldIndex(const FieldToken& field) {
    const auto found = std::ranges::find(routine_.fields, field);
    const auto index = static_cast<int32_t>(found - routine_.fields.begin());
    if (found == routine_.fields.end()) routine_.fields.push_back(field);
    return index;
}

}  // namespace kz
