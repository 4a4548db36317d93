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

// These two raise an error and answer null when the code cannot be read.
RoutinePtr TranslationOf(ProjectMethod& method);
RoutinePtr TranslationOfResource(int16_t codeId);

}  // namespace kz
