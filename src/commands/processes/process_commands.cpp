// Starting, inspecting and steering processes, moving values between the variables of two
// processes, running a text as a statement, and named semaphores. Process numbers count from 1;
// the first two are the user process and the cache flush, which some commands leave alone.
#include <algorithm>
#include <vector>

#include "commands/command_handlers.h"
#include "language/code/tokenizer.h"
#include "language/process_state.h"
#include "language/runtime/method_context.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/resources/semaphores.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// These handlers turn language commands into calls on the scheduler, the windows, the semaphores
// and the process records. A new process runs a method in a body that owns copies of its
// arguments, since the command that started it may be over by then. Pausing and delaying change
// the process first and then yield, while aborting just sets a flag in the record. Variables move
// between processes by exchanging the running process's variable tables for the other's for a
// moment, so the order of reading, swapping and storing matters. The handlers are reached through
// the table at the end.
constexpr int32_t kSmallestProcessStack = 16000;
constexpr RuntimeErrorItem kStartProcessErrorItem = 96;
constexpr RuntimeErrorItem kHideProcessErrorItem = 101;
constexpr size_t kLongestProcessName = 80;
constexpr size_t kLongestSemaphoreName = 31;
// The user process and the cache flush.
constexpr int kFirstSteerableProcess = 3;
// Pausing and aborting both test for this number, but in pausing it selects the long sleep and
// pauses no process.
constexpr int kEveryProcess = -1;

// The text is read in the table of the running method, and the statement sees the current records
// as they are when it runs, which it may change.
void ExecuteTextStatement(Frame frame) {
    // Outside a method there is no table, and the text is read without one.
    const FieldArray* table =
        CurrentMethodContext != nullptr ? CurrentMethodContext->fields : nullptr;
    TokenizedLine line =
        TokenizeText(GetParamText(frame, parameters::ExecuteTextStatement::kStatement), table);
    // A text that cannot be read raises its error with the detail found, and nothing of it is run.
    if (line.error) return RaiseSyntaxError(line.error->error, PString255(line.error->detail));
    (void)EvaluateFormula(line.code, FormulaUse::Statement);
}

// Longer names are cut to 80 characters. Starting and finding a process both use this, so a
// process started with a name of 90 characters is found again by the same text.
PString80 ProcessNameParam(Frame frame, int index) {
    return PString80(GetParamText(frame, index).substr(0, kLongestProcessName));
}

// Gives the number of the new process, or of the one already running under a name that was to be
// unique. The result is 0 when the method does not exist or the process could not be made.
void StartMethodProcess(Frame frame) {
    const PString31 methodName(GetParamText(frame, parameters::StartProcess::kMethod));
    // Smaller requests, 0 among them, are raised to the minimum: 8000 becomes 16000.
    const int32_t stack =
        std::max(GetParamLong(frame, parameters::StartProcess::kStack), kSmallestProcessStack);
    PString80 processName;
    bool unique = false;
    // Shared with the process body, which keeps the values alive after this command has returned.
    auto arguments = std::make_shared<std::vector<OwnedValue>>();
    for (int index = parameters::StartProcess::kName; index <= frame.ParameterCount(); ++index) {
        // The marker is accepted at any place from the name on and is not passed to the method. In
        // the place of the name it leaves the name empty, and then no search for an existing
        // process is made.
        if (IsOptionMarkerParam(frame, index)) {
            unique = true;
        } else if (index == parameters::StartProcess::kName) {
            processName = ProcessNameParam(frame, parameters::StartProcess::kName);
        } else {
            // Copied, because the cells of the frame belong to the calling method and the new
            // process reads them later.
            arguments->push_back(OwnedValue::CopyOf(GetParamValue(frame, index)));
        }
    }
    ProcessNumber number = 0;
    // If a process with this name is found, its number is the result: no method is started and the
    // arguments are dropped.
    if (unique && !processName.empty()) number = FindProcessByName(processName);
    if (number == 0) {
        const int method = FindMethodByName(methodName);
        // An unknown method is answered with 0 and raises no error.
        if (method == 0) return SetResultReal(frame, 0);
        number = NewProcess(MethodProcessBody([method, arguments] {
                                // The cells are built when the process runs and refer to values
                                // that arguments owns. The body holds arguments, so they outlast
                                // the method's run.
                                std::vector<ValueCell> cells;
                                for (const OwnedValue& value : *arguments) cells.push_back(*value);
                                (void)RunTopLevelMethod(method, cells);
                            }),
                            1, stack, processName);
        // The kind marks the process as started by a method; the process properties report it and
        // the count of user processes tests it.
        if (number != 0) {
            SetProcessKind(number, ProcessKind::Method);
        } else if (ErrorVariable == 0) {
            RaiseRuntimeError(kStartProcessErrorItem, kMemoryFull);
        }
    }
    SetResultReal(frame, number);
}

// -1 lets the main loop sleep until the next event instead of polling.
void PauseProcessCommand(Frame frame) {
    const int number = GetParamLong(frame, parameters::PauseProcess::kProcess);
    if (number == kEveryProcess) return EnterLongSleep();
    // Numbers below 3 are ignored without an error, which covers 0 and the negative numbers other
    // than -1 as well as the first two processes.
    if (number < kFirstSteerableProcess) return;
    PauseProcess(number);
    // Yields after the process is marked, so that the scheduler can act on the pause at once even
    // when a process pauses itself.
    YieldToScheduler();
}

void DelayProcessCommand(Frame frame) {
    const int number = GetParamLong(frame, parameters::DelayProcess::kProcess);
    // Here -1 has no special meaning and is ignored with the other numbers below 3.
    if (number < kFirstSteerableProcess) return;
    // The delay must be set before the yield, or the scheduler would choose the next process
    // without knowing of it.
    SetProcessDelay(number, GetParamLong(frame, parameters::DelayProcess::kTicks));
    YieldToScheduler();
}

void HideProcessCommand(Frame frame) {
    const int number = GetParamLong(frame, parameters::HideProcess::kProcess);
    // The limit is lower than for pausing: the user process is left alone, but number 2 is passed
    // on.
    if (number <= 1) return;
    if (const ResultCode code = HideProcess(number); code != kNoError)
        RaiseRuntimeError(kHideProcessErrorItem, code);
}

// The presence of this parameter is what counts; its value is not read.
struct GetFrontmostProcessParameter {
    enum : int { kDocumentWindows = 1 };
};

void GetFrontmostProcessCommand(Frame frame) {
    const WindowPtr window = HasParam(frame, GetFrontmostProcessParameter::kDocumentWindows)
                                 ? GetFrontNonFloatingWindow()
                                 : toolbox::FrontWindow();
    // Without a window in front the answer is 0, which is no process number.
    SetResultLong(frame, window == nullptr ? 0 : GetWindowProcess(window));
}

// -1 asks every process to stop.
void AbortProcessCommand(Frame frame) {
    const int number = GetParamLong(frame, parameters::AbortProcess::kProcess);
    if (number == kEveryProcess) {
        // This sets the flag in the running process too. Nothing stops here: the flag is a request
        // that a method can ask about with the command for an aborting process.
        for (ProcessRecord* process : ProcessList) {
            if (process->inUse && !process->ended) process->abortRequested = true;
        }
        return;
    }
    // The number of an ended or unknown process is ignored without an error.
    if (ProcessRecord* process = FindLiveProcess(number)) process->abortRequested = true;
}

void GetProcessPropertiesCommand(Frame frame) {
    const int number = GetParamLong(frame, parameters::GetProcessProperties::kProcess);
    ProcessRecord* process = FindProcessRecord(number);
    // An unknown number raises no error; the caller recognises it by the state NoSuchProcess and
    // the empty name. Optional parameters are written just when they were passed.
    if (process == nullptr) {
        SetParamVariableText(frame, parameters::GetProcessProperties::kName, "");
        SetParamVariableLong(frame, parameters::GetProcessProperties::kState,
                             static_cast<int32_t>(ProcessState::NoSuchProcess));
        if (HasParam(frame, parameters::GetProcessProperties::kVisible))
            SetParamVariableBoolean(frame, parameters::GetProcessProperties::kVisible, false);
        if (HasParam(frame, parameters::GetProcessProperties::kId))
            SetParamVariableLong(frame, parameters::GetProcessProperties::kId, 0);
        if (HasParam(frame, parameters::GetProcessProperties::kOrigin))
            SetParamVariableLong(frame, parameters::GetProcessProperties::kOrigin, 0);
        return;
    }
    // Passed in a variable of its own; what the call may leave in it is not used.
    int32_t recent = kSkipRecentTicks;
    SetParamVariableText(frame, parameters::GetProcessProperties::kName, process->name);
    SetParamVariableLong(frame, parameters::GetProcessProperties::kState,
                         static_cast<int32_t>(GetProcessState(number)));
    SetParamVariableLong(frame, parameters::GetProcessProperties::kTime,
                         GetProcessTime(number, recent));
    if (HasParam(frame, parameters::GetProcessProperties::kVisible))
        SetParamVariableBoolean(frame, parameters::GetProcessProperties::kVisible,
                                IsProcessVisible(number));
    if (HasParam(frame, parameters::GetProcessProperties::kId))
        SetParamVariableLong(frame, parameters::GetProcessProperties::kId, process->uniqueId);
    // The number of the enumeration value is what methods see, so reordering ProcessKind would
    // change the meaning of this result for them.
    if (HasParam(frame, parameters::GetProcessProperties::kOrigin))
        SetParamVariableLong(frame, parameters::GetProcessProperties::kOrigin,
                             static_cast<int32_t>(process->kind));
}

// The user process counts with those that methods, menus and services start; the cache writer
// and the indexing process are the engine's own.
int CountUserProcesses() {
    int count = 0;
    // Process numbers are used directly, so the loop starts at 1 and includes ProcessCount. With a
    // user process, a cache flush, an indexing process and one started by a method, the result is
    // 2.
    for (int number = 1; number <= ProcessCount; ++number) {
        const ProcessRecord* process = FindLiveProcess(number);
        if (process == nullptr) continue;
        if (process->kind != ProcessKind::CacheFlush && process->kind != ProcessKind::Indexing)
            ++count;
    }
    return count;
}

// The variables of another process are reached by making its tables the running process's own
// for the length of one transfer, which does not yield.
class OtherProcessVariables {
public:
    // The other process must have a language state, and its tables must stay in place while this
    // object lives. The exchange saves the running process's table pointer in the same step.
    explicit OtherProcessVariables(ProcessRecord& other)
        : saved_(std::exchange(CurrentLanguageState().variables,
                               other.language->ownVariables.get())) {}
    // Restores the tables on every way out of the block; otherwise the running process would go on
    // working with the other's variables.
    ~OtherProcessVariables() { CurrentLanguageState().variables = saved_; }
    OtherProcessVariables(const OtherProcessVariables&) = delete;
    OtherProcessVariables& operator=(const OtherProcessVariables&) = delete;

private:
    // Borrowed, not owned: the tables are neither copied nor freed here.
    VariableTable* saved_;
};

// In all three directions the first of a pair names the variable of the other process. Copying
// needs a variable of the running process as the second, setting also accepts a plain value there,
// and getting stores into it.
enum class Direction : uint8_t { CopyVariables, SetValues, GetValues };

// Writes the value into the variable, converted to the type that it has, if any.
void StoreConverted(const VariableRef& variable, OwnedValue value) {
    // The old value serves twice: it gives the type to convert to, and it receives the converted
    // value.
    OwnedValue current = GetVariableByRef(variable);
    // An undefined variable or an array takes the new value as it is, and so does a variable whose
    // type the value cannot be converted to. In the remaining case the variable keeps its type, so
    // a Longint stays a Longint.
    if (!current->IsUndefined() && !current->IsArray() &&
        ConvertValueCellToType(*value, *current)) {
        value = std::move(current);
    }
    (void)SetVariableByRef(variable, std::move(value));
}

// After the process come pairs: a variable of one process and its counterpart of the other.
constexpr int kPair = 2;

void TransferVariables(Frame frame, Direction direction) {
    // The sign of the number is dropped, so -4 means process 4. An ended or unknown process makes
    // the command do nothing.
    ProcessRecord* other = FindLiveProcess(
        std::abs(GetParamLong(frame, parameters::CopyVariablesToProcess::kProcess)));
    if (other == nullptr) return;
    // The process and complete pairs make an odd count: 3 or 5 parameters pass, 4 are refused. The
    // other two directions skip a last parameter that has no partner.
    if (direction == Direction::SetValues && frame.ParameterCount() % kPair == 0)
        return RaiseSyntaxError(SyntaxError::WrongValueType);
    // Stops at the first error. Pairs transferred before it are not undone.
    for (int index = parameters::CopyVariablesToProcess::kTarget;
         index + 1 <= frame.ParameterCount() && ErrorVariable == 0; index += kPair) {
        const std::optional<VariableRef> first = GetParamVariable(frame, index);
        const std::optional<VariableRef> second = GetParamVariable(frame, index + 1);
        // Copying ends quietly at a parameter that is not a variable, while the other directions
        // raise an error.
        if (direction == Direction::CopyVariables && (!first || !second)) return;
        if (!first) return RaiseSyntaxError(SyntaxError::VariableExpected);
        if (direction == Direction::GetValues) {
            if (!second) return RaiseSyntaxError(SyntaxError::VariableExpected);
            // Declared outside the inner block so that the value outlives the swap. The block ends
            // before the store, because the second variable belongs to the running process.
            OwnedValue value;
            {
                const OtherProcessVariables swapped(*other);
                value = GetVariableByRef(*first);
            }
            StoreConverted(*second, std::move(value));
        } else {
            // Read before the swap: afterwards the same reference would be looked up in the other
            // process's tables.
            OwnedValue value = second ? GetVariableByRef(*second)
                                      : OwnedValue::CopyOf(GetParamValue(frame, index + 1));
            // Stays in force through the conversion, since StoreConverted must see the type that
            // the variable has in the other process.
            const OtherProcessVariables swapped(*other);
            StoreConverted(*first, std::move(value));
        }
    }
}

// Names that agree in their first 31 characters mean the same semaphore. Setting, clearing and
// testing all read the name through this one, so the three commands must have it at the same
// place.
PString31 SemaphoreName(Frame frame) {
    return PString31(
        GetParamText(frame, parameters::AcquireSemaphore::kName).substr(0, kLongestSemaphoreName));
}

void AcquireSemaphoreCommand(Frame frame) {
    // A missing or negative number of ticks becomes 0.
    const int32_t ticks =
        HasParam(frame, parameters::AcquireSemaphore::kTicks)
            ? std::max(GetParamLong(frame, parameters::AcquireSemaphore::kTicks), 0)
            : 0;
    SetResultBoolean(frame, SetSemaphore(SemaphoreName(frame), ticks));
}

// A number that the table keeps for a command that does nothing.
void EmptyCommand318(Frame) {}

// Unlike pausing, this passes the number on unchecked, without the limit for the first two
// processes.
void ResumeProcessCommand(Frame frame) {
    ResumeProcess(GetParamLong(frame, parameters::ResumeProcess::kProcess));
}

void GetCurrentProcessCommand(Frame frame) {
    SetResultLong(frame, CurrentProcess->number);
}

void ShowProcessCommand(Frame frame) {
    ShowProcess(GetParamLong(frame, parameters::ShowProcess::kProcess));
}

void BringProcessToFrontCommand(Frame frame) {
    BringProcessToFront(GetParamLong(frame, parameters::BringProcessToFront::kProcess));
}

void GetProcessStateCommand(Frame frame) {
    SetResultLong(frame, static_cast<int32_t>(GetProcessState(
                             GetParamLong(frame, parameters::GetProcessState::kProcess))));
}

// Gives the same upper limit that CountUserProcesses walks up to, without leaving out ended
// processes or the engine's own.
void CountProcessesCommand(Frame frame) {
    SetResultLong(frame, ProcessCount);
}

// One user works with the engine at a time.
void CountUsersCommand(Frame frame) {
    SetResultLong(frame, 1);
}

void CountUserProcessesCommand(Frame frame) {
    SetResultLong(frame, CountUserProcesses());
}

// Serves two commands, which take no account of their parameters and raise the same error.
void RefuseUnsupportedCommand(Frame) {
    RaiseNotAvailable();
}

void FindProcessByNameCommand(Frame frame) {
    SetResultLong(frame,
                  FindProcessByName(ProcessNameParam(frame, parameters::FindProcessByName::kName)));
}

// This and the next two differ in the direction alone. They share the parameter places of
// CopyVariablesToProcess, so all three commands must keep the process and the pairs at the same
// places.
void CopyVariablesToProcess(Frame frame) {
    TransferVariables(frame, Direction::CopyVariables);
}

void SetProcessVariables(Frame frame) {
    TransferVariables(frame, Direction::SetValues);
}

void GetProcessVariables(Frame frame) {
    TransferVariables(frame, Direction::GetValues);
}

// Asks about the running process itself, so a long method can notice a request to stop and finish
// its work first.
void IsProcessAbortingCommand(Frame frame) {
    SetResultBoolean(frame, CurrentProcess->abortRequested);
}

void ClearSemaphoreCommand(Frame frame) {
    ClearSemaphore(SemaphoreName(frame));
}

void TestSemaphoreCommand(Frame frame) {
    // The comparison turns the number that the test returns into a Boolean: any value other than 0
    // is true.
    SetResultBoolean(frame, TestSemaphore(SemaphoreName(frame)) != 0);
}

// A handler may stand here more than once: StartMethodProcess serves two commands and treats their
// parameters alike, so a change to it affects both.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::ExecuteTextStatement, ExecuteTextStatement},
    {Command::AcquireSemaphore, AcquireSemaphoreCommand},
    {Command::ClearSemaphore, ClearSemaphoreCommand},
    {Command::StartProcess, StartMethodProcess},
    {Command::Empty, EmptyCommand318},
    {Command::PauseProcess, PauseProcessCommand},
    {Command::ResumeProcess, ResumeProcessCommand},
    {Command::GetCurrentProcess, GetCurrentProcessCommand},
    {Command::DelayProcess, DelayProcessCommand},
    {Command::HideProcess, HideProcessCommand},
    {Command::ShowProcess, ShowProcessCommand},
    {Command::BringProcessToFront, BringProcessToFrontCommand},
    {Command::GetFrontmostProcess, GetFrontmostProcessCommand},
    {Command::AbortProcess, AbortProcessCommand},
    {Command::GetProcessState, GetProcessStateCommand},
    {Command::CountProcesses, CountProcessesCommand},
    {Command::GetProcessProperties, GetProcessPropertiesCommand},
    {Command::CountUsers, CountUsersCommand},
    {Command::CountUserProcesses, CountUserProcessesCommand},
    {Command::UnsupportedCommand, RefuseUnsupportedCommand},
    {Command::UnsupportedCommandTwo, RefuseUnsupportedCommand},
    {Command::SetProcessVariables, SetProcessVariables},
    {Command::GetProcessVariables, GetProcessVariables},
    {Command::FindProcessByName, FindProcessByNameCommand},
    {Command::StartNamedProcess, StartMethodProcess},
    {Command::CopyVariablesToProcess, CopyVariablesToProcess},
    {Command::TestSemaphore, TestSemaphoreCommand},
    {Command::IsProcessAborting, IsProcessAbortingCommand},
};

}  // namespace

// Refers to the constant array above, which lasts as long as the program, so nothing is copied.
std::span<const CommandHandlerEntry> ProcessCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
