// Runs routines. Each instruction has one general implementation (instructions.cpp); the loop
// itself (interpreter.cpp) only adds short cuts for numbers and booleans, and for joining texts.
#pragma once

#include "language/runtime/frame.h"
#include "language/values/operators.h"

namespace kz {

// Makes the activation current and runs its routine to the end, or until an error stops it.
// Yields: every kStepsBetweenSharing steps of a loop and every so many calls (ShareProcessor),
// and wherever a command or method that it calls yields. The activation stays current across
// those yields; the previous one is current again on return.
void Interpret(Activation& activation);

// Carries out any instruction but Return, and answers whether its jump is to be taken. Yields
// where the command, method or routine that the instruction calls yields.
bool PerformInstruction(const Frame& frame, const Instruction& instruction);

// The short cut of `a := b + c` for two texts, of which neither is a, into a temporary or a text
// variable: the characters go into the handle that it holds or that the call keeps spare. False,
// with nothing raised, where the general way must decide; a temporary may then hold an empty text
// with a spare handle. Does not yield.
bool JoinTextsInPlace(const Frame& frame, const Instruction& instruction);

// Lets other processes run if their turn has come, and stops a process that is asked to abort.
// For every so many turns of a loop, and every so many calls. Yields.
void ShareProcessor();
constexpr int kStepsBetweenSharing = 256;

// The three kinds of call. `result` is a temporary. Each yields where what it calls yields.
void CallCommand(const Frame& frame, const Call& call, ValueCell& result);
void CallMethod(const Frame& frame, const Call& call, ValueCell& result);
void CallRoutine(const Frame& frame, const Call& call, ValueCell& result);

// Whether a counter that moves by `step` has gone past `end`.
inline bool IsPastEnd(double counter, double end, double step) {
    const Relation relation = RelateReals(counter, end);
    return relation != Relation::Equal &&
           relation != (step < 0 ? Relation::Greater : Relation::Less);
}

}  // namespace kz
