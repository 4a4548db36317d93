// The executed form of a method or a formula: instructions for a register machine whose registers
// are the slots of one call. Names of locals, commands and methods are resolved; types are not,
// since any variable may hold anything.
//
// Every slot owns its value. An instruction reads its operands where they lie and replaces the
// value of its target, so a temporary needs no instruction to free it: the next write does, or the
// end of the call.
#pragma once

#include <cstdint>
#include <vector>

#include "language/code/command_syntax.h"
#include "language/code/tokenizer.h"
#include "language/values/pointer_record.h"
#include "language/variables/variable.h"

namespace kz {

enum class Area : uint8_t {
    Slots,       // The locals of the call, then its temporaries.
    Parameters,  // $0 first.
    Constants,
    Named,  // Routine::namedVariables. Only where an instruction says "variable".
};

// An area and an index, kept as the byte offset that the interpreter adds to the area's start.
class Operand {
public:
    Operand() = default;
    Operand(Area area, size_t index)
        : bits_(static_cast<uint32_t>(index * StepIn(area)) | static_cast<uint32_t>(area)) {}

    Area GetArea() const { return static_cast<Area>(bits_ & kAreaMask); }
    size_t Offset() const { return bits_ & ~kAreaMask; }
    size_t Index() const { return Offset() / StepIn(GetArea()); }
    // Whether it is the slot with that index or a later one, without the division of Index().
    bool IsSlotFrom(size_t index) const {
        return GetArea() == Area::Slots && Offset() >= index * StepIn(Area::Slots);
    }
    bool operator==(const Operand&) const = default;
    // Offset() of an operand in Area::Slots, whose area bits are 0.
    size_t SlotOffset() const { return bits_; }

private:
    static constexpr uint32_t kAreaMask = 3;
    static constexpr size_t StepIn(Area area) {
        return area == Area::Named ? kAreaMask + 1 : sizeof(VariableSlot);
    }

    uint32_t bits_ = 0;
};

// a, b and c are the operands. "Reference n" is entry `number` of the call's references. A jump
// goes `number` instructions on from the next one.
enum class Opcode : uint8_t {
    Load,    // Temporary a := variable b, which may be undefined.
    Assign,  // Variable a := variable b. A temporary b gives up its value.

    // a := b op c. The first four are Binary with a quick way for numbers.
    Add,
    Subtract,
    Multiply,
    Divide,
    Binary,
    Compare,
    Negate,  // a := -b

    Jump,
    Loop,                // A jump back, where other processes get their turn.
    JumpUnless,          // Unless b is true.
    JumpUnlessCompared,  // Unless b op c.
    JumpIfDecided,       // If b alone settles the operator & or |: a := b, and jump.
    EnterFor,            // Variable a counts to b by c. Jumps if it is past the end.
    RepeatFor,           // Steps it, and loops unless it is past the end.

    GetElement,    // a := variable b{c}
    SetElement,    // Variable a{c} := b
    GetCharacter,  // a := b[[c]]
    SetCharacter,  // Temporary a[[c]] := b
    GetField,      // Temporary a := Routine::fields[number]

    ReferToVariable,   // Reference n := variable b
    ReferToParameter,  // Reference n := ${b}
    ReferToField,      // Reference n := Routine::fields[extra]
    ReferToTarget,     // Reference n := b->
    ReferToElement,    // Reference n := reference n{b}
    GetReferenced,     // Temporary a := reference n
    SetReferenced,     // Reference n := b
    MakePointer,       // Temporary a := ->reference n

    // Temporary a := the result of Routine::calls[number].
    CallCommand,
    CallMethod,
    CallRoutine,

    Fail,  // Raises Routine::errors[number].
    Return,
};

// Where the operands of a calculation or a counted loop lie, as far as the translator can tell.
// The interpreter reaches operands of a known form without decoding their areas.
enum class OperandForm : uint8_t {
    Any,
    Slots,              // a, b and c are slots of the call.
    RealConstantRight,  // a and b are slots of the call; c is a constant real.
};

struct Instruction {
    Opcode opcode;
    Operator op = Operator::None;
    uint8_t relations = 0;  // RelationsAcceptedBy(op).
    OperandForm form = OperandForm::Any;
    uint16_t line = 0;  // From 0.
    uint16_t extra = 0;
    Operand a;
    Operand b;
    Operand c;
    int32_t number = 0;
};

// A process or interprocess variable, or in a formula a local of the method around it.
struct NamedVariable {
    VariableRef name;
    // Where it was found last; good while the table in use has this stamp.
    mutable uint64_t stamp = 0;
    mutable VariableSlot* slot = nullptr;
};

struct Argument {
    enum class Form : uint8_t { Value, Reference, Marker, Formula };

    Form form = Form::Value;
    Operator marker = Operator::None;
    bool isParameterRange = false;
    int32_t reference = 0;
    Operand value;
    Operand copy;  // A temporary for the value of a reference.
    // Its tokens, if it stands where the command may want a formula.
    MethodCode code;
};

struct Call {
    int number = 0;  // Of the command, the method or the plug-in routine.
    CommandSignature signature;
    std::vector<Argument> arguments;
    bool isStatement = false;
    // For each argument, the forms of the rule that it meets first. Filled when every argument is a
    // value and the rules, so met, take them all; a call whose values have those forms then needs
    // no further check of its signature.
    std::vector<ParameterForms> quickForms;
};

enum class RoutineKind : uint8_t { Method, Expression, Statement };

// Never changes once it is made, and is shared by every process that runs it.
class Routine {
public:
    RoutineKind kind = RoutineKind::Method;
    uint64_t generation = 0;  // See ForgetTranslatedCode.

    std::vector<Instruction> instructions;
    std::vector<VariableSlot> constants;  // They own no handles.
    std::vector<NamedVariable> namedVariables;
    std::vector<FieldToken> fields;
    std::vector<Call> calls;
    std::vector<SourceError> errors;

    std::vector<PString31> localNames;  // Of the first slots.
    size_t slotCount = 0;
    size_t highestParameter = 0;
    size_t referenceCount = 0;

    CodeList source;
    // By line: the instruction at which the method goes on once an error there has been handled.
    // For a line that steers a block it lies after the whole block.
    std::vector<size_t> resumeAt;

    bool IsTemporary(Operand operand) const { return operand.IsSlotFrom(localNames.size()); }
};

}  // namespace kz
