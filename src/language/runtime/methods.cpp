#include "language/runtime/methods.h"

#include <algorithm>

#include "db/files/structure.h"
#include "editors/users/access.h"
#include "language/call_frames.h"
#include "language/compiled_code.h"
#include "language/runtime/interpreter.h"
#include "language/runtime/translations.h"
#include "language/text/collation.h"
#include "language/translation/translator.h"
#include "language/values/assignment.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"

namespace kz {
namespace {

// Lets the error-handling method start where the method that failed could not.
constexpr int32_t kStackAllowanceForErrors = 4000;

// Whether more code may start; raises an error when the stack is too full for it.
bool MayStart() {
    static int callsLeft = kStepsBetweenSharing;
    if (ErrorVariable != 0) return false;
    if (GetFreeStackSpace() + CurrentLanguageState().stackAllowance < kStackNeededByMethod) {
        StackFullAlert();
    } else if (--callsLeft == 0) {
        callsLeft = kStepsBetweenSharing;
        ShareProcessor();
    }
    return ErrorVariable == 0;
}

// A compiled method has no tokens, only an activation for its parameters.
const RoutinePtr& CompiledMethodRoutine() {
    static const RoutinePtr routine = Translate({}, RoutineKind::Method);
    return routine;
}

// Runs one call of a method. `passArguments` fills in the parameters, $0 first, and answers whether
// it could. The cell takes the final $0, and may be one of the arguments.
template <typename PassArguments>
void RunMethod(RoutinePtr routine, int16_t codeId, const MethodSetting& setting, size_t count,
               PassArguments passArguments, ValueCell& result) {
    if (routine == nullptr || !MayStart()) return;
    const bool isCompiled = CompiledCodeHook != nullptr && routine == CompiledMethodRoutine();
    const ScopedActivation call(std::move(routine), count);
    static_cast<MethodSetting&>(*call) = setting;
    call->methodNumber = codeId;
    if (!passArguments(call->Parameters())) return;

    StartCallFrame(*call);
    if (isCompiled) {
        const ScopedValue current(CurrentMethodContext, &*call);
        CompiledCodeBlock block{.context = &*call};
        CompiledCodeHook(CompiledRequest::RunMethod, block);
    } else {
        Interpret(*call);
    }
    EndCallFrame();
    MoveValueCell(call->Parameters()->value, result);
}

OwnedValue RunWithCopies(RoutinePtr routine, int16_t codeId, const MethodSetting& setting,
                         MethodArguments arguments, OwnedValue result) {
    const auto passCopies = [&](VariableSlot* parameters) {
        MoveValueCell(*result, parameters->value);
        for (const ValueCell& argument : arguments) {
            if (!DuplicateValueCell(argument, (++parameters)->value))
                return RaiseNoMemoryForValue();
        }
        return true;
    };
    RunMethod(std::move(routine), codeId, setting, arguments.size(), passCopies, *result);
    return result;
}

// Checks the access to the project method and keeps its frame on the call chain while `run` runs
// it.
template <typename Run>
void EnterProjectMethod(int number, Run run) {
    if (number < 1 || number > std::ssize(ProjectMethodTable)) {
        return RaiseSyntaxError(SyntaxError::UnknownMethod);
    }
    ProjectMethod& method = ProjectMethodTable[number - 1];
    if (method.accessGroup != 0 && !CurrentUserInGroup(method.accessGroup)) {
        return RaiseErrorWithText(kMethodAccessErrorItem, kAccessDenied, method.name);
    }
    const int16_t codeId = method.codeId;
    PushProjectMethodFrame(number);
    run(CompiledCodeHook != nullptr ? CompiledMethodRoutine() : TranslationOf(method), codeId);
    PopCallFrame();
}

OwnedValue RunProjectMethodIn(const MethodSetting& setting, int number, MethodArguments arguments,
                              OwnedValue result) {
    EnterProjectMethod(number, [&](RoutinePtr routine, int16_t codeId) {
        result = RunWithCopies(std::move(routine), codeId, setting, arguments, std::move(result));
    });
    return result;
}

MethodSetting CurrentSetting() {
    return CurrentMethodContext != nullptr ? MethodSetting(*CurrentMethodContext) : MethodSetting();
}

bool PassArgument(const Frame& frame, Operand argument, ValueCell& parameter) {
    if (const ValueCell& value = frame.Cell(argument); value.type == ValueType::Real) {
        parameter.type = ValueType::Real;
        parameter.real = value.real;
        return true;
    }
    OwnedValue value;
    if (frame.Take(argument, *value)) MoveAsUndeclared(*value, parameter);
    return ErrorVariable == 0;
}

int16_t CodeIdOf(DatabaseMethod method) {
    return DatabaseMethodTable[static_cast<size_t>(method) - 1];
}

}  // namespace

std::vector<ProjectMethod> ProjectMethodTable;

int FindMethodByName(PStringView name) {
    const auto found = std::ranges::find_if(ProjectMethodTable, [&](const ProjectMethod& method) {
        return SameText(method.name, name);
    });
    if (name.empty() || found == ProjectMethodTable.end()) return 0;
    return static_cast<int>(found - ProjectMethodTable.begin()) + 1;
}

void CallMethod(const Frame& frame, const Call& call, ValueCell& result) {
    const auto passArguments = [&](VariableSlot* parameters) {
        return std::ranges::all_of(call.arguments, [&](const Argument& argument) {
            return PassArgument(frame, argument.value, (++parameters)->value);
        });
    };
    EnterProjectMethod(call.number, [&](RoutinePtr routine, int16_t codeId) {
        RunMethod(std::move(routine), codeId, frame.GetActivation(), call.arguments.size(),
                  passArguments, result);
    });
}

OwnedValue ExecuteMethod(const CodeList& code, int16_t codeId, const MethodSetting& setting,
                         MethodArguments arguments) {
    return RunWithCopies(
        CompiledCodeHook != nullptr ? CompiledMethodRoutine() : TranslationOf(code), codeId,
        setting, arguments, {});
}

OwnedValue ExecuteStoredMethod(int16_t codeId, const MethodSetting& setting,
                               MethodArguments arguments, OwnedValue result) {
    return RunWithCopies(
        CompiledCodeHook != nullptr ? CompiledMethodRoutine() : TranslationOfResource(codeId),
        codeId, setting, arguments, std::move(result));
}

OwnedValue RunProjectMethod(int number, MethodArguments arguments, OwnedValue result) {
    return RunProjectMethodIn(CurrentSetting(), number, arguments, std::move(result));
}

OwnedValue RunTopLevelMethod(int number, MethodArguments arguments, OwnedValue result) {
    return RunProjectMethodIn({}, number, arguments, std::move(result));
}

bool RunProjectMethodByName(PStringView name) {
    const int number = FindMethodByName(name);
    if (number == 0) return false;
    int& running = CurrentLanguageState().methodsRunByName;
    const ScopedValue counted(running, running + 1);
    RunProjectMethod(number);
    return true;
}

bool HasDatabaseMethod(DatabaseMethod method) {
    return CodeIdOf(method) != 0 && CodeIdOf(method) != -1;
}

OwnedValue RunDatabaseMethod(DatabaseMethod method, MethodArguments arguments, OwnedValue result) {
    if (!HasDatabaseMethod(method)) return result;
    PushDatabaseMethodFrame(static_cast<int>(method));
    result = ExecuteStoredMethod(CodeIdOf(method), {}, arguments, std::move(result));
    PopCallFrame();
    return result;
}

bool RunErrorHandlingMethod() {
    LanguageProcessState& state = CurrentLanguageState();
    if (ErrorVariable == 0 || IsDeliberateStop(ErrorVariable) || state.errorMethod.empty() ||
        state.inErrorMethod || CurrentProcess->abortRequested) {
        return false;
    }
    SetProcessLongVariable("Error", std::exchange(ErrorVariable, 0));
    state.deferredError = 0;
    const ScopedValue handling(state.inErrorMethod, true);
    const ScopedValue allowance(state.stackAllowance, kStackAllowanceForErrors);
    const PString31 name = state.errorMethod;
    if (!RunProjectMethodByName(name)) RaiseSyntaxError(SyntaxError::UnknownMethod, name);
    // Its own failure has been shown. The callers must stop without running it again.
    if (ErrorVariable != 0 && !IsDeliberateStop(ErrorVariable)) ErrorVariable = kMethodAborted;
    return ErrorVariable == 0;
}

OwnedValue EvaluateFormula(const MethodCode& code, FormulaUse use, const MethodSetting& setting) {
    if (!MayStart()) return {};
    Activation* const around = FindLocalsOwner(0);
    const ScopedActivation call(TranslationOf(code, use), 0);
    static_cast<MethodSetting&>(*call) = setting;
    call->methodNumber = 0;
    if (around != nullptr) {
        call->owner = around;
        call->parameterCount = around->parameterCount;
    }
    Interpret(*call);
    return ErrorVariable == 0 ? OwnedValue::TakenFrom(call->Parameters()->value) : OwnedValue();
}

OwnedValue EvaluateFormula(const MethodCode& code, FormulaUse use) {
    return EvaluateFormula(code, use, CurrentSetting());
}

OwnedValue EvaluateFormulaInTable(const MethodCode& code, FormulaUse use, int table) {
    MethodSetting setting = CurrentSetting();
    setting.fields = IsTableNumber(table) ? &TableFields(table) : nullptr;
    setting.table = static_cast<int16_t>(table);
    setting.record = nullptr;
    return EvaluateFormula(code, use, setting);
}

}  // namespace kz
