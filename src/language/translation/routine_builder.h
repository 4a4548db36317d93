// Assembles a routine: its instructions, and the slots and tables that they refer to.
#pragma once

#include <map>
#include <optional>
#include <span>

#include "language/text/collation.h"
#include "language/translation/routine.h"

namespace kz {

class RoutineBuilder {
public:
    // Gives the locals of the lines their slots.
    RoutineBuilder(Routine& routine, std::span<const MethodCode> lines);

    Routine& GetRoutine() { return routine_; }

    // Frees the temporaries, all but the first `kept`, and the references for the next line.
    void StartLine(size_t line, size_t kept);

    size_t Position() const { return routine_.instructions.size(); }
    // Answers with the instruction's position.
    size_t Emit(Instruction instruction);
    void EmitFailure(SyntaxError error, size_t line, std::string detail = {});
    // Jumps within the instructions from that position on stay right; others must not cross it.
    void Insert(size_t position, Instruction instruction);
    void DiscardFrom(size_t position) { routine_.instructions.resize(position); }

    void SetJumpTarget(size_t jump, size_t target);
    void JumpHere(size_t jump) { SetJumpTarget(jump, Position()); }

    // The last instruction, if the temporary gets its value from that one on every path.
    Instruction* LastIfItGives(Operand temporary);

    Operand NewTemporary();
    // The next temporary that NewTemporary would give.
    size_t NextTemporary() const { return nextSlot_; }
    // Makes the temporaries from `mark` on free again, and gives the one at `mark`. For a part of
    // the line that is done with all the temporaries it made once it has its value.
    Operand ReuseTemporariesFrom(size_t mark);
    // One that no instruction of the line has used, for a value that must live across instructions
    // that are already emitted.
    Operand TemporaryUnusedInLine();
    int32_t NewReference();
    Operand ConstantOperand(const ValueCell& value);
    Operand VariableOperand(const Token& token);
    int32_t FieldIndex(const FieldToken& field);

    // Whether a pointer to a local or a parameter is made anywhere, so that any call may change it.
    bool ExposesLocals() const { return exposesLocals_; }

private:
    void CollectLocals(const MethodCode& line);

    Routine& routine_;
    std::map<std::string, size_t, CollatedLess> locals_;
    std::map<std::string, size_t> constants_;
    std::map<std::string, size_t> namedVariables_;
    size_t line_ = 0;
    size_t nextSlot_ = 0;
    size_t lineSlotsEnd_ = 0;  // Past the highest temporary that the line has used.
    size_t nextReference_ = 0;
    size_t lastJumpTarget_ = 0;
    bool exposesLocals_ = false;
};

}  // namespace kz
