// The seam for a runtime of compiled methods. The engine has none of its own, so the hook stays
// unset unless a structure brings one. All of this is saved with the process.
#pragma once

#include <cstdint>

#include "language/values/pointer_record.h"
#include "platform/pstring.h"

namespace kz {

struct MethodContext;

enum class CompiledRequest : int16_t {
    RunMethod = 1,
    ResolveProcessVariable = 4,
    CommandFailed = 9,
    ProcessStarted = 11,
    ResolveInterprocessVariable = 13,
    SetRealPrecision = 17,
    NameVariable = 18,
};

struct CompiledCodeBlock {
    PString31 name;  // A variable's name or its encoded reference, in and out.
    double precision = 0;
    MethodContext* context = nullptr;  // RunMethod.
};

using CompiledCodeEntry = void (*)(CompiledRequest request, CompiledCodeBlock& block);

extern CompiledCodeEntry CompiledCodeHook;
extern int16_t CompiledCodeAnswer;
// Variables have fixed types, and their names may be encoded references.
extern bool CompiledMode;

// The answer by which the error-handling method's caller learns that the code must stop.
constexpr int16_t kCompiledCodeMustStop = -2000;

// In compiled mode the encoded reference of the variable; otherwise the name itself.
PString31 ResolveVariableReference(PStringView name, VariableScope scope);
// The way back.
PString31 VariableRefToName(const VariableRef& variable);

}  // namespace kz
