// Keeps the routines of code that has run, so that nothing is translated twice.
#pragma once

#include <memory>

#include "language/runtime/methods.h"
#include "language/translation/routine.h"

namespace kz {

using RoutinePtr = std::shared_ptr<const Routine>;

// Found by content, since forms read their code afresh for every event.
RoutinePtr TranslationOf(const CodeList& code);
RoutinePtr TranslationOf(const MethodCode& formula, FormulaUse use);

// Grows each time that the translations are forgotten; a routine of an earlier generation may name
// commands or methods that are no longer the same.
extern uint64_t TranslationGeneration;

// These raise an error and answer null when the code cannot be read. The answer is good until
// other code runs.
const RoutinePtr& TranslateMethod(ProjectMethod& method);
const RoutinePtr& TranslationOfResource(int16_t codeId);

// Every call of a method asks for its routine, which is mostly at hand.
inline const RoutinePtr& TranslationOf(ProjectMethod& method) {
    const Routine* kept = method.translation.get();
    if (kept != nullptr && kept->generation == TranslationGeneration &&
        kept->kind == RoutineKind::Method) {
        return method.translation;
    }
    return TranslateMethod(method);
}

}  // namespace kz
