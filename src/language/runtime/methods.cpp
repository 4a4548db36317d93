#include "language/runtime/methods.h"

#include <algorithm>
#include <utility>

#include "db/engine/access_groups.h"
#include "db/files/structure.h"
#include "language/call_frames.h"
#include "language/compiled_code.h"
#include "language/runtime/interpreter.h"
#include "language/runtime/translations.h"
#include "language/text/collation.h"
#include "language/translation/translator.h"
#include "language/values/assignment.h"
#include "language/variables/variable_access.h"
#include "platform/host/stack_space.h"
#include "platform/scope_guard.h"

// Every call of a method passes through these, which are small.
#define KZ_ON_EVERY_CALL [[gnu::always_inline]] inline

namespace kz {
namespace {

// Lets the error-handling method start where the method that failed could not.
constexpr int32_t kStackAllowanceForErrors = 4000;

// GetFreeStackSpace, which every method's start calls. The call chain keeps the least measured;
// only a new least is news to it.
KZ_ON_EVERY_CALL int32_t MeasureFreeStack(LanguageProcessState& state) {
    const int32_t space = FreeStackSpace();
    if (space < state.leastFreeStack) {
        state.leastFreeStack = space;
        NoteFreeStack(space);
    }
    return space;
}

// Whether more code may start; raises an error when the stack is too full for it. Can yield, so
// it comes before the code that is to run is looked up.
KZ_ON_EVERY_CALL bool MayStart() {
    static int callsLeft = kStepsBetweenSharing;
    if (ErrorVariable != 0) return false;
    LanguageProcessState& state = CurrentLanguageState();
    if (MeasureFreeStack(state) + state.stackAllowance < kStackNeededByMethod) [[unlikely]] {
        StackFullAlert();
        return ErrorVariable == 0;
    }
    if (--callsLeft == 0) [[unlikely]] {
        callsLeft = kStepsBetweenSharing;
        ShareProcessor();
        return ErrorVariable == 0;
    }
    return true;
}

// A compiled method has no tokens, only an activation for its parameters.
const RoutinePtr& CompiledMethodRoutine() {
    static const RoutinePtr routine = Translate({}, RoutineKind::Method);
    return routine;
}

// $0 goes back to the caller's cell.
KZ_ON_EVERY_CALL void ReturnResult(ValueCell& returned, ValueCell& result) {
    if (returned.type == ValueType::Real && !OwnsHandles(result.type)) {
        result.type = ValueType::Real;
        result.declaredArrayType = returned.declaredArrayType;
        result.real = returned.real;
        returned.type = ValueType::Undefined;
    } else {
        MoveValueCell(returned, result);
    }
}

// Which frame of the call chain a call runs in: one that its caller has pushed, or that of the
// project method with this number, which the runner pushes once the method is about to run.
struct ChainFrame {
    int projectMethod = 0;
};

// A project method's frame pushes and starts, and ends and pops: two changes each time.
constexpr uint32_t kChainChangesOfAStep = 2;

// The frame waits in the activation for the chain to look at it.
KZ_ON_EVERY_CALL void StartProjectMethodFrame(LanguageProcessState& state, Activation& call,
                                              int method) {
    if (CompiledCodeHook != nullptr) return;
    call.pendingProjectMethod = method;
    call.chainChangesBefore = state.unrecordedChainChanges;
    state.unrecordedChainChanges += kChainChangesOfAStep;
}

KZ_ON_EVERY_CALL void EndProjectMethodFrame(LanguageProcessState& state, Activation& call) {
    if (call.frameRecorded) [[unlikely]] {
        call.frameRecorded = false;
        return EndAndPopCallFrame();
    }
    if (call.pendingProjectMethod == 0) return;
    call.pendingProjectMethod = 0;
    state.unrecordedChainChanges += kChainChangesOfAStep;
}

// Runs one call of a method, once MayStart has let it. `passArguments` fills in the parameters,
// $0 first, and answers whether it could. The cell takes the final $0, and may be one of the
// arguments.
template <typename PassArguments>
KZ_ON_EVERY_CALL void RunMethod(const RoutinePtr& routine, int16_t codeId, ChainFrame chainFrame,
                                const MethodSetting& setting, size_t count,
                                PassArguments passArguments, ValueCell& result) {
    if (routine == nullptr) return;
    const bool isCompiled = CompiledCodeHook != nullptr && routine == CompiledMethodRoutine();
    const ScopedActivation call(routine, count);
    static_cast<MethodSetting&>(*call) = setting;
    call->methodNumber = codeId;
    if (!passArguments(call->Parameters())) return;

    if (chainFrame.projectMethod != 0) {
        StartProjectMethodFrame(call.ProcessState(), *call, chainFrame.projectMethod);
    } else {
        StartCallFrame(*call);
    }
    if (isCompiled) {
        const ScopedValue current(CurrentMethodContext, &*call);
        CompiledCodeBlock block{.context = &*call};
        CompiledCodeHook(CompiledRequest::RunMethod, block);
    } else {
        Interpret(*call);
    }
    if (chainFrame.projectMethod != 0) {
        EndProjectMethodFrame(call.ProcessState(), *call);
    } else {
        EndCallFrame();
    }
    ReturnResult(call->Parameters()->value, result);
}

OwnedValue RunWithCopies(const RoutinePtr& routine, int16_t codeId, ChainFrame chainFrame,
                         const MethodSetting& setting, MethodArguments arguments,
                         OwnedValue result) {
    const auto passCopies = [&](VariableSlot* parameters) {
        MoveValueCell(*result, parameters->value);
        for (const ValueCell& argument : arguments) {
            if (!DuplicateValueCell(argument, (++parameters)->value))
                return RaiseNoMemoryForValue();
        }
        return true;
    };
    RunMethod(routine, codeId, chainFrame, setting, arguments.size(), passCopies, *result);
    return result;
}

// The project method, once its access is checked; null, with an error raised, when it may not run.
ProjectMethod* CheckedMethodToRun(int number) {
    if (number < 1 || number > std::ssize(ProjectMethodTable)) {
        RaiseSyntaxError(SyntaxError::UnknownMethod);
        return nullptr;
    }
    ProjectMethod& method = ProjectMethodTable[number - 1];
    if (method.accessGroup != 0 && !CurrentUserInGroup(method.accessGroup)) {
        RaiseErrorWithText(kMethodAccessErrorItem, kAccessDenied, method.name);
        return nullptr;
    }
    return &method;
}

// The same, with the way of most calls first.
KZ_ON_EVERY_CALL ProjectMethod* MethodToRun(int number) {
    if (number >= 1) {
        ProjectMethod* const row = ProjectMethodTable.data() + (number - 1);
        if (row < std::to_address(ProjectMethodTable.end()) && row->accessGroup == 0) return row;
    }
    return CheckedMethodToRun(number);
}

// Null, with an error raised, when its code cannot be read. After that the row must not be
// touched, since showing the error can yield.
KZ_ON_EVERY_CALL const RoutinePtr& RoutineOf(ProjectMethod& method) {
    return CompiledCodeHook != nullptr ? CompiledMethodRoutine() : TranslationOf(method);
}

OwnedValue RunProjectMethodIn(const MethodSetting& setting, int number, MethodArguments arguments,
                              OwnedValue result) {
    if (!MayStart()) return result;
    ProjectMethod* method = MethodToRun(number);
    if (method == nullptr) return result;
    const int16_t codeId = method->codeId;
    return RunWithCopies(RoutineOf(*method), codeId, {.projectMethod = number}, setting, arguments,
                         std::move(result));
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

void RecordPendingCallFrames() {
    LanguageProcessState* const state =
        CurrentProcess != nullptr ? CurrentProcess->language.IfMade() : nullptr;
    if (state == nullptr || state->unrecordedChainChanges == 0) return;
    const uint32_t changes = std::exchange(state->unrecordedChainChanges, 0);
    // The frames that wait lie above every frame that the chain holds, since whatever else
    // changes the chain brings it up to date first.
    for (size_t depth = 0; depth < state->callDepth; ++depth) {
        Activation& call = *state->activations[depth];
        if (call.pendingProjectMethod == 0) continue;
        RecordStartedProjectMethodFrame(std::exchange(call.pendingProjectMethod, 0), call,
                                        call.chainChangesBefore);
        call.frameRecorded = true;
    }
    CountCallChainChanges(changes);
}

int32_t GetFreeStackSpace() {
    return MeasureFreeStack(CurrentLanguageState());
}

int FindMethodByName(PStringView name) {
    const auto found = std::ranges::find_if(ProjectMethodTable, [&](const ProjectMethod& method) {
        return SameText(method.name, name);
    });
    if (name.empty() || found == ProjectMethodTable.end()) return 0;
    return static_cast<int>(found - ProjectMethodTable.begin()) + 1;
}

void CallMethod(const Frame& frame, const Call& call, ValueCell& result) {
    if (!MayStart()) return;
    ProjectMethod* method = MethodToRun(call.number);
    if (method == nullptr) return;
    const int16_t codeId = method->codeId;
    const auto passArguments = [&](VariableSlot* parameters) {
        return std::ranges::all_of(call.arguments, [&](const Argument& argument) {
            return PassArgument(frame, argument.value, (++parameters)->value);
        });
    };
    RunMethod(RoutineOf(*method), codeId, {.projectMethod = call.number}, frame.GetActivation(),
              call.arguments.size(), passArguments, result);
}

OwnedValue ExecuteMethod(const CodeList& code, int16_t codeId, const MethodSetting& setting,
                         MethodArguments arguments) {
    if (!MayStart()) return {};
    return RunWithCopies(
        CompiledCodeHook != nullptr ? CompiledMethodRoutine() : TranslationOf(code), codeId, {},
        setting, arguments, {});
}

OwnedValue ExecuteStoredMethod(int16_t codeId, const MethodSetting& setting,
                               MethodArguments arguments, OwnedValue result) {
    if (!MayStart()) return result;
    return RunWithCopies(
        CompiledCodeHook != nullptr ? CompiledMethodRoutine() : TranslationOfResource(codeId),
        codeId, {}, setting, arguments, std::move(result));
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
