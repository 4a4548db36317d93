// What each instruction does, for operands of any type.
#include <algorithm>
#include <cstring>
#include <string>

#include "language/fields/field_access.h"
#include "language/runtime/interpreter.h"
#include "language/values/assignment.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// A temporary text that replaces a text trades handles with it, as assignment would not; the
// temporary then has one for the next text that it is given.
bool TradeTexts(const Frame& frame, const Instruction& in) {
    // Trading leaves the source holding something else, which is acceptable for a temporary alone:
    // a variable or a constant in `b` must keep its text.
    if (!frame.GetRoutine().IsTemporary(in.b)) return false;
    ValueCell& text = frame.Cell(in.b);
    VariableSlot* target = frame.Find(in.a);
    // Both cells must hold a Text, since a handle may be traded only for another handle. A named
    // variable that does not exist gives a null target, and false hands the assignment on to
    // TakeDefined and Store.
    if (text.type != ValueType::Text || target == nullptr ||
        target->value.type != ValueType::Text) {
        return false;
    }
    // Length and handle move together. With "abc" in the temporary and "hello" in the target, the
    // target ends with "abc" and the temporary keeps the handle of "hello".
    std::swap(text.text, target->value.text);
    target->MarkChanged();
    return true;
}

// Tries the trade first, then goes by way of a cell of its own, out of which Store takes the
// value. When TakeDefined answers false the error is raised already and the target is left as it
// was.
void Assign(const Frame& frame, const Instruction& in) {
    if (TradeTexts(frame, in)) return;
    OwnedValue value;
    if (frame.TakeDefined(in.b, *value)) frame.Store(in.a, *value);
}

// Makes `text := text + more` cost what is added, not what is there already.
bool AppendInPlace(ValueCell& cell, const ValueCell& more) {
    // An empty text is refused too, because it may have no characters to append to; the ordinary
    // join then makes the result.
    if (cell.type != ValueType::Text || !more.IsText() || cell.text.length <= 0) return false;
    const std::string_view added = GetValueCellText(more);
    // The length is known to be positive here, so it cannot turn into a huge number when it is
    // converted for the unsigned sum.
    const size_t length = cell.text.length + added.size();
    const Handle characters = cell.text.characters;
    // Appending puts the new characters after the handle's last byte, so the handle must be
    // exactly as long as the text. With 12 bytes behind a text of 10, the added part would begin
    // two characters too late. The limit is tested first, before the handle is touched.
    if (length > kMaxTextLength || std::ssize(HandleBytes(characters)) != cell.text.length ||
        toolbox::AppendPointerToHandle(added.data(), characters,
                                       static_cast<int32_t>(added.size())) != kNoError) {
        return false;
    }
    // Set once the characters are in place, so that a failed append leaves the old text valid. The
    // cast relies on `kMaxTextLength` fitting 16 bits.
    cell.text.length = static_cast<int16_t>(length);
    return true;
}

// Value may answer a pointer into the spare that it was given, so both spares must live until the
// operator has run. There are two because both operands may be arrays. The right operand is not
// read when the left one fails, and the first error stands.
bool Evaluate(const Frame& frame, const Instruction& in, ValueCell& result) {
    ValueCell leftSpare, rightSpare;
    const ValueCell* left = frame.Value(in.b, leftSpare);
    const ValueCell* right = left != nullptr ? frame.Value(in.c, rightSpare) : nullptr;
    return right != nullptr && EvaluateOperator(*left, in.op, *right, result);
}

// Whether the operand is a text that is not the target's value.
bool IsOtherText(const VariableSlot* operand, const ValueCell& target) {
    // Cells are compared by address, not by content: two variables that both hold "abc" are still
    // different texts. An operand that does not exist is none.
    return operand != nullptr && &operand->value != &target && operand->value.IsText();
}

// Answers false for `x := y + x`, where writing the result into the target would destroy a text
// that is still to be read.
bool JoinsOtherTexts(const Frame& frame, const Instruction& in, const ValueCell& target) {
    return IsOtherText(frame.Find(in.b), target) && IsOtherText(frame.Find(in.c), target);
}

// Where the operator may write its result as it makes it, with what it held there reused: a
// temporary, or a text variable that is not an operand and that a joined text replaces as an
// assignment would. Null where the result must go through assignment.
VariableSlot* ResultPlace(const Frame& frame, const Instruction& in) {
    // A temporary is its own place whatever the operator, even when it is an operand as well, so
    // EvaluateOperator can be given a result cell that is also one of its inputs.
    if (frame.GetRoutine().IsTemporary(in.a)) return &frame.Slot(in.a);
    if (in.op != Operator::Add) return nullptr;
    VariableSlot* target = frame.Find(in.a);
    // A target of another type needs Store, which applies the rules of assignment; so does a sum
    // that is not a text.
    if (target == nullptr || target->value.type != ValueType::Text) return nullptr;
    return JoinsOtherTexts(frame, in, target->value) ? target : nullptr;
}

// What the text says its length is, without reading its characters: enough to choose a spare.
size_t StatedLength(const ValueCell& text) {
    // A negative length counts as zero, or it would become an enormous size. What is not a Text is
    // read as a short string, so the caller must have seen that the cell holds one or the other.
    return text.type == ValueType::Text ? std::max<int16_t>(text.text.length, 0)
                                        : text.string.text.View().size();
}

// Gives a temporary that holds no handle an empty text in one that the call keeps spare, so that a
// text of `size` characters made into it fills that one rather than making another.
void GiveSpareText(const Frame& frame, size_t size, ValueCell& temporary) {
    // The cell must own no handle on entry, for the spare overwrites whatever handle is there.
    // When the call has no spare the cell stays as it is, and the join has to find its own memory.
    if (const Handle spare = frame.GetActivation().TakeSpareText(size)) {
        SetValueCellEmpty(temporary, ValueType::Text);
        temporary.text = {0, spare};
    }
}

// Prepares a temporary that two texts are to be joined into. The temporary may be one of them,
// and then holds a text of its own already, or a short one without a handle.
void PrepareJoin(const Frame& frame, const Instruction& in, ValueCell& temporary) {
    // A temporary that owns a handle already needs no spare.
    if (in.op != Operator::Add || OwnsHandles(temporary.type)) return;
    // When the temporary is itself an operand, emptying it here would lose one of the texts to be
    // joined.
    if (!JoinsOtherTexts(frame, in, temporary)) return;
    // Texts of 5 and 7 characters ask for a spare that suits 12. Both operands exist, as
    // JoinsOtherTexts has just found.
    GiveSpareText(frame,
                  StatedLength(frame.Find(in.b)->value) + StatedLength(frame.Find(in.c)->value),
                  temporary);
}

}  // namespace

// The interpreter's quick way for adding two texts: it sizes the target's own handle and copies
// both texts into it, without an intermediate value. False raises no error and leaves the join to
// ApplyOperator.
bool JoinTextsInPlace(const Frame& frame, const Instruction& in) {
    VariableSlot* place = frame.Find(in.a);
    if (place == nullptr) return false;
    ValueCell& result = place->value;
    const VariableSlot* left = frame.Find(in.b);
    const VariableSlot* right = frame.Find(in.c);
    // The target may not be an operand, since resizing its handle could cut off or move the
    // characters that `head` and `tail` show.
    if (!IsOtherText(left, result) || !IsOtherText(right, result)) return false;
    const std::string_view head = GetValueCellText(left->value);
    const std::string_view tail = GetValueCellText(right->value);
    const size_t size = head.size() + tail.size();
    // Tested before the target is touched. It also keeps the size within what the casts below can
    // hold.
    if (size > kMaxTextLength) return false;
    // A variable gets no spare: unless it holds a Text already, the result must pass through
    // assignment.
    if (!OwnsHandles(result.type) && frame.GetRoutine().IsTemporary(in.a)) {
        GiveSpareText(frame, size, result);
    }
    // `result` refers to the cell itself, so a spare given just above is seen here as a Text.
    // Anything else yields null and is refused.
    const Handle characters = result.type == ValueType::Text ? result.text.characters : nullptr;
    if (characters == nullptr ||
        toolbox::SetHandleSize(characters, static_cast<int32_t>(size)) != kNoError) {
        return false;
    }
    // An empty text may have no characters to point to.
    if (!head.empty()) std::memcpy(*characters, head.data(), head.size());
    // For "ab" and "cde" the size is 5: the first text fills offsets 0 and 1, the second begins at
    // offset 2.
    if (!tail.empty()) std::memcpy(*characters + head.size(), tail.data(), tail.size());
    // The length follows the copying, and the slot is marked last, when the text is whole.
    result.text.length = static_cast<int16_t>(size);
    place->MarkChanged();
    return true;
}

namespace {

// Tries the cheapest way first: append to the left operand, then write straight into the target,
// and last make a separate result and store it.
void ApplyOperator(const Frame& frame, const Instruction& in) {
    if (in.op == Operator::Add && in.a == in.b &&
        AppendInPlace(frame.Cell(in.a), frame.Cell(in.c))) {
        return;
    }
    // Must come before the operator runs, so that the spare handle is there to be filled.
    if (frame.GetRoutine().IsTemporary(in.a)) PrepareJoin(frame, in, frame.Cell(in.a));
    if (VariableSlot* place = ResultPlace(frame, in)) {
        // The slot counts as changed only when the operator succeeded; otherwise the error has
        // been raised.
        if (Evaluate(frame, in, place->value)) place->MarkChanged();
        return;
    }
    // The result is kept apart from the target until it is complete, so the operands stay readable
    // and a failure changes nothing. Store then converts or refuses it by the rules of assignment.
    OwnedValue result;
    if (Evaluate(frame, in, *result)) frame.Store(in.a, *result);
}

void Negate(const Frame& frame, const Instruction& in) {
    const std::optional<double> number = frame.Number(in.b);
    if (!number) return;
    ValueCell result;
    // Number answers a plain real, so the cell is asked again for its type to let a negated time
    // remain a time.
    if (frame.Cell(in.b).type == ValueType::Time) {
        // Negated in 64 bits because -2147483648 has no positive counterpart in 32; the cast
        // brings that one value back to itself.
        SetValueCellTime(result, static_cast<int32_t>(-int64_t{frame.Cell(in.b).time}));
    } else {
        // Subtracting from 0 turns zero into plain zero, where a minus sign would make a negative
        // zero.
        SetValueCellReal(result, 0 - *number);
    }
    frame.Store(in.a, result);
}

// Whether JumpUnless jumps. For a value that is not a Boolean, Report raises the error and answers
// false, so no jump is asked for.
bool IsFalse(const Frame& frame, Operand condition) {
    const ValueCell& cell = frame.Cell(condition);
    if (cell.type == ValueType::Boolean) return cell.boolean == 0;
    return frame.Report(
        cell.IsUndefined() ? SyntaxError::UndefinedValue : SyntaxError::BooleanExpected, condition);
}

// An error also gives false, so the jump is taken only after a comparison that was made and did
// not hold.
bool ComparisonFails(const Frame& frame, const Instruction& in) {
    ValueCell outcome;
    return Evaluate(frame, in, outcome) && outcome.boolean == 0;
}

// Settles `and` and `or` from the left operand alone. For `or` a true left decides, for the other
// operator a false one. So false on the left of an `and` puts false into `a` and jumps, while true
// leaves the right operand to be worked out. A left that is not a Boolean decides nothing and
// raises no error here.
bool IsDecided(const Frame& frame, const Instruction& in) {
    const ValueCell& left = frame.Cell(in.b);
    const bool decisive = in.op == Operator::Or;
    if (left.type != ValueType::Boolean || (left.boolean != 0) != decisive) return false;
    SetValueCellBoolean(frame.Cell(in.a), decisive);
    return true;
}

// Answers whether the body is to be skipped.
bool EnterCountedLoop(const Frame& frame, const Instruction& in) {
    // Here `b` is the end and `c` the step. Both are rewritten as reals in their own cells because
    // the stepping code reads `.real` from them without looking at the type.
    for (const Operand bound : {in.b, in.c}) {
        const std::optional<double> number = frame.Number(bound);
        if (!number) return false;
        SetValueCellReal(frame.Cell(bound), *number);
    }
    // A counter at 5 with an end of 1 and a step of 1 is past the end at once, so the body is
    // skipped. An error answers false.
    const std::optional<double> count = frame.Number(in.a);
    return count && IsPastEnd(*count, frame.Cell(in.b).real, frame.Cell(in.c).real);
}

// Answers whether the body runs again.
bool StepCountedLoop(const Frame& frame, const Instruction& in) {
    const std::optional<double> count = frame.Number(in.a);
    if (!count) return false;
    const double step = frame.Cell(in.c).real;
    // The sum is made as a real, so going beyond the largest longint does not overflow but can be
    // noticed.
    OwnedValue next = OwnedValue::OfReal(*count + step);
    const bool isOver = IsPastEnd(next->real, frame.Cell(in.b).real, step);
    // A loop may count up to the largest longint.
    if (isOver && CheckAssignment(*next, frame.Find(in.a)->value.type)) return false;
    // The last step is stored too: counting from 1 to 3 leaves the counter at 4 and answers false.
    // With an end of 2147483647 in a longint, the next value cannot be assigned, so the line above
    // ends the loop without an error and the counter stays at the end.
    return frame.Store(in.a, *next) && !isOver;
}

void ReportElement(const Frame& frame, AccessError error, Operand array, int32_t index) {
    if (!error) return;
    // The index goes into the name so that the error tells which element was meant.
    VariableRef name = frame.NameOf(array);
    name.element = index;
    ReportAccess(error, name);
}

void GetElement(const Frame& frame, const Instruction& in) {
    const std::optional<int32_t> index = frame.Index(in.c);
    if (!index) return;
    // An array that does not exist is read as the undefined value, which leaves the choice of
    // error to ReadElement.
    const VariableSlot* array = frame.Find(in.b);
    OwnedValue element;
    ReportElement(frame,
                  ReadElement(array ? array->value : kUndefinedValue, *index, kNoElement, *element),
                  in.b, *index);
    // ReportElement answers nothing, so ErrorVariable tells whether there is an element to store.
    if (ErrorVariable == 0) frame.Store(in.a, *element);
}

void SetElement(const Frame& frame, const Instruction& in) {
    ValueCell spare;
    // The index is worked out before the value, and a failure of either leaves the array
    // untouched. `spare` has to last until WriteElement has read the value.
    const std::optional<int32_t> index = frame.Index(in.c);
    const ValueCell* value = index ? frame.Value(in.b, spare) : nullptr;
    if (value == nullptr) return;
    VariableSlot* array = frame.Find(in.a);
    ReportElement(
        frame,
        array ? WriteElement(*array, *index, kNoElement, *value) : SyntaxError::ArrayExpected, in.a,
        *index);
}

// The offset of character `position` in the text.
std::optional<size_t> LocateCharacter(const Frame& frame, Operand text, Operand position) {
    const std::optional<int32_t> index = frame.Index(position);
    if (!index) return std::nullopt;
    const ValueCell& cell = frame.Cell(text);
    // Positions count from 1: in "cat" position 3 gives offset 2, while 0 and 4 are refused. An
    // empty text has no valid position.
    if (*index >= 1 && *index <= std::ssize(GetValueCellText(cell))) return *index - 1;
    frame.Report(cell.IsText() ? SyntaxError::IndexOutOfRange : SyntaxError::WrongValueType, text);
    return std::nullopt;
}

void GetCharacter(const Frame& frame, const Instruction& in) {
    if (const std::optional<size_t> offset = LocateCharacter(frame, in.b, in.c)) {
        SetValueCellFixedString(frame.Cell(in.a),
                                GetValueCellText(frame.Cell(in.b)).substr(*offset, 1),
                                kMaxPStringLength);
    }
}

void SetCharacter(const Frame& frame, const Instruction& in) {
    const std::optional<size_t> offset = LocateCharacter(frame, in.a, in.c);
    if (!offset) return;
    const std::string_view character = GetValueCellText(frame.Cell(in.b));
    // Only the first character is used: "xyz" put at position 2 of "cat" gives "cxt". An empty
    // text has no first character, so it is refused before `front` is called.
    if (character.empty()) {
        frame.Report(SyntaxError::WrongValueType, in.b);
        return;
    }
    // The temporary owns the characters that it shows.
    const_cast<char&>(GetValueCellText(frame.Cell(in.a))[*offset]) = character.front();
}

void ReferToVariable(const Frame& frame, Operand variable, Reference& reference) {
    // Starts the reference afresh, dropping an element or a field that an earlier use of it left
    // behind.
    reference = {.variable = frame.NameOf(variable)};
    if (reference.variable.scope != VariableScope::Local) return;
    // A local name alone is ambiguous while a routine calls itself, so the serial of the call goes
    // with it. The slot is kept as well, to reach the variable without a search.
    reference.variable.activation = frame.GetActivation().owner->Serial();
    reference.local = frame.Find(variable);
}

void ReferToParameter(const Frame& frame, Operand number, Reference& reference) {
    const std::optional<int32_t> index = frame.Index(number);
    if (!index) return;
    Activation& call = frame.GetActivation();
    // A parameter is named by its number, as "2" for the second. The reference is filled in before
    // the test below so that the error can name it.
    reference = {.variable = {.name = std::to_string(*index),
                              .scope = VariableScope::Local,
                              .activation = call.owner->Serial()},
                 .local = call.Parameter(*index)};
    if (reference.local == nullptr) ReportAccess(SyntaxError::IndexOutOfRange, reference.variable);
}

void ReferToTarget(const Frame& frame, Operand pointer, Reference& reference) {
    const ValueCell& cell = frame.Cell(pointer);
    const PointerRecord target = GetValueCellPointer(cell);
    // Nil stands for two cases here, a pointer to nothing and a value that is no pointer; the type
    // of the cell tells which error to raise. The reference keeps its old content in both.
    if (target.IsNil()) {
        const bool isPointer = cell.type == ValueType::Pointer;
        frame.Report(isPointer ? SyntaxError::NilPointer : SyntaxError::PointerExpected, pointer);
    } else if (target.IsVariable()) {
        reference = {.variable = target.Variable()};
    } else {
        reference = {.isField = true, .field = target.Field()};
    }
}

void ReferToElement(const Frame& frame, Operand number, Reference& reference) {
    const std::optional<int32_t> index = frame.Index(number);
    if (!index) return;
    VariableRef& variable = reference.variable;
    // The first index goes to `element` and the next to `secondElement`, so 2 and then 5 refer to
    // element 5 of row 2. A third index, or one applied to a field, is an error.
    if (reference.isField || variable.secondElement != kNoElement) {
        ReportAccess(SyntaxError::ArrayExpected, variable);
    } else {
        (variable.HasElement() ? variable.secondElement : variable.element) = *index;
    }
}

void SetReferenced(const Frame& frame, const Instruction& in) {
    OwnedValue value;
    // Assigns through the reference that earlier instructions built under the same number. An
    // undefined value raises its error before the target is touched.
    if (frame.TakeDefined(in.b, *value)) frame.GetReference(in.number).Assign(*value);
}

void MakePointer(const Reference& reference, ValueCell& result) {
    const PointerRecord pointer = reference.isField
                                      ? PointerRecord::To(CompleteFieldToken(reference.field))
                                      : PointerRecord::To(reference.variable);
    // A nil record means that the target cannot be expressed as a pointer. For a variable the
    // presence of a second index decides whether the indexes or the name are blamed.
    if (pointer.IsNil() && reference.isField) {
        RaiseSyntaxError(SyntaxError::UnknownField);
    } else if (pointer.IsNil()) {
        const bool hasTwoIndexes = reference.variable.secondElement != kNoElement;
        ReportAccess(hasTwoIndexes ? SyntaxError::IndexOutOfRange : SyntaxError::NameTooLong,
                     reference.variable);
    } else {
        SetValueCellPointer(result, pointer);
        // The record was valid, so a zero value in the cell means that there was no memory to keep
        // it.
        if (result.pointer.Value() == 0) RaiseNoMemoryForValue();
    }
}

}  // namespace

// Does one instruction in full and answers whether to jump; the caller moves on by `number`.
// Errors are left in ErrorVariable, so false alone does not mean failure. The `kz::` is needed
// below because `using enum` brings in opcodes with the same names as the functions.
bool PerformInstruction(const Frame& frame, const Instruction& in) {
    using enum Opcode;
    const Routine& routine = frame.GetRoutine();
    // Looked up on demand, since `number` is a reference's index for some opcodes but a jump's
    // distance or a call's index for others.
    const auto reference = [&]() -> Reference& { return frame.GetReference(in.number); };
    switch (in.opcode) {
        // Take, unlike TakeDefined, lets an undefined value through, so loading one is no error in
        // itself.
        case Load: frame.Take(in.b, frame.Cell(in.a)); break;
        case Assign: kz::Assign(frame, in); break;
        case Add:
        case Subtract:
        case Multiply:
        case Divide:
        case Binary:
        case Compare: ApplyOperator(frame, in); break;
        case Negate: kz::Negate(frame, in); break;

        case Jump:
        case Loop: return true;
        case JumpUnless: return IsFalse(frame, in.b);
        case JumpUnlessCompared: return ComparisonFails(frame, in);
        case JumpIfDecided: return IsDecided(frame, in);
        case EnterFor: return EnterCountedLoop(frame, in);
        case RepeatFor: return StepCountedLoop(frame, in);

        case GetElement: kz::GetElement(frame, in); break;
        case SetElement: kz::SetElement(frame, in); break;
        case GetCharacter: kz::GetCharacter(frame, in); break;
        case SetCharacter: kz::SetCharacter(frame, in); break;
        case GetField: FetchFieldValue(routine.fields[in.number], frame.Cell(in.a)); break;

        case ReferToVariable: kz::ReferToVariable(frame, in.b, reference()); break;
        case ReferToParameter: kz::ReferToParameter(frame, in.b, reference()); break;
        case ReferToField:
            // Here `number` already selects the reference, so the field's index comes from
            // `extra`.
            reference() = {.isField = true, .field = routine.fields[in.extra]};
            break;
        case ReferToTarget: kz::ReferToTarget(frame, in.b, reference()); break;
        case ReferToElement: kz::ReferToElement(frame, in.b, reference()); break;
        case GetReferenced: reference().Read(frame.Cell(in.a)); break;
        case SetReferenced: kz::SetReferenced(frame, in); break;
        case MakePointer: kz::MakePointer(reference(), frame.Cell(in.a)); break;

        case CallCommand: kz::CallCommand(frame, routine.calls[in.number], frame.Cell(in.a)); break;
        case CallMethod: kz::CallMethod(frame, routine.calls[in.number], frame.Cell(in.a)); break;
        case CallRoutine: kz::CallRoutine(frame, routine.calls[in.number], frame.Cell(in.a)); break;

        case Fail:
            // The error was settled when the routine was prepared, and is raised only if execution
            // gets here.
            RaiseSyntaxError(routine.errors[in.number].error, routine.errors[in.number].detail);
            break;
        case Return: break;
    }
    return false;
}

}  // namespace kz
