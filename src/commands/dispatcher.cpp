#include "language/command_dispatcher.h"

#include <array>

#include "commands/command_handlers.h"
#include "commands/table/command_numbers.h"
#include "commands/table/command_table.h"
#include "language/compiled_code.h"
#include "language/errors.h"
#include "language/process_state.h"
#include "language/runtime/method_context.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/main_routine.h"
#include "ui/toolkit/services/animated_cursor.h"

namespace kz {
namespace {

// Numbers 1 to 676, then 2049 to 2065; every other number lies outside the command range.
constexpr int kFirstHighNumber = 2049;
constexpr int kLowCount = 676;
constexpr int kHighCount = 17;

int SlotOf(int number) {
    if (number >= 1 && number <= kLowCount) return number - 1;
    if (number >= kFirstHighNumber && number < kFirstHighNumber + kHighCount)
        return kLowCount + number - kFirstHighNumber;
    return -1;
}

int SlotOf(Command command) {
    return SlotOf(static_cast<int>(command));
}

void RaiseNotAvailableHere(const CommandFrame&) {
    RaiseNotAvailable();
}

using HandlerTable = std::array<CommandHandler, kLowCount + kHighCount>;

// Live numbers without an implementation refuse; dead ones stay null and run nothing.
HandlerTable BuildHandlerTable() {
    HandlerTable table{};
    for (const CommandRow& row : CommandTable()) {
        if (const int slot = SlotOf(row.number); slot >= 0) table[slot] = RaiseNotAvailableHere;
    }
    for (const auto handlers :
         {LanguageCommandHandlers(), NumberCommandHandlers(), TextCommandHandlers(),
          ArrayCommandHandlers(), VariableCommandHandlers(), DateCommandHandlers()}) {
        for (const auto& [command, run] : handlers) table[SlotOf(command)] = run;
    }
    for (const auto handlers :
         {TableStateCommandHandlers(), StatisticsCommandHandlers(), SortCommandHandlers(),
          QueryCommandHandlers(), RecordCommandHandlers(), RelationCommandHandlers(),
          SetCommandHandlers(), SelectionArrayCommandHandlers(), SubrecordCommandHandlers(),
          DataEntryCommandHandlers(), PrintCommandHandlers()}) {
        for (const auto& [command, run] : handlers) table[SlotOf(command)] = run;
    }
    for (const auto handlers :
         {DocumentCommandHandlers(), SystemCommandHandlers(), BlobCommandHandlers(),
          VariablesFileCommandHandlers(), ChannelCommandHandlers(), TransferCommandHandlers(),
          ResourceCommandHandlers(), ProcessCommandHandlers(), EngineCommandHandlers(),
          HandlerCommandHandlers(), WebServerCommandHandlers(), UserCommandHandlers(),
          PictureCommandHandlers(), PictureLibraryCommandHandlers(), OperatorServiceHandlers(),
          ImportExportCommandHandlers(), DossierCommandHandlers(), ChartCommandHandlers()}) {
        for (const auto& [command, run] : handlers) table[SlotOf(command)] = run;
    }
    for (const auto handlers :
         {HierListCommandHandlers(), ClipboardCommandHandlers(), InputCommandHandlers(),
          EnvironmentCommandHandlers(), TextConversionCommandHandlers(), WindowCommandHandlers(),
          FormWindowCommandHandlers()}) {
        for (const auto& [command, run] : handlers) table[SlotOf(command)] = run;
    }
    for (const auto handlers : {AlertCommandHandlers(), MessageCommandHandlers(),
                                MenuCommandHandlers(), FormObjectCommandHandlers(),
                                FormAndTitleCommandHandlers(), InterfaceWindowCommandHandlers()}) {
        for (const auto& [command, run] : handlers) table[SlotOf(command)] = run;
    }
    return table;
}

CommandHandler FindHandler(int number) {
    static const HandlerTable table = BuildHandlerTable();
    const int slot = SlotOf(number);
    return slot >= 0 ? table[slot] : nullptr;
}

// The commands that show or print records through forms. In a process that is being stopped they
// would open a window that nobody answers, so the process only yields, to reach its end.
bool StopsWhenAborting(Command command) {
    switch (command) {
        case Command::EditInDialog:
        case Command::AddRecordThroughForm:
        case Command::ModifyRecordThroughForm:
        case Command::DisplaySelection:
        case Command::ModifySelection: return true;
        default: return false;
    }
}

// A process whose commands have run for this long without waiting for an event shows that it is
// busy.
constexpr uint32_t kTicksBeforeWaitCursor = 90;

// The animation is loaded once, by the first command that needs it, and kept until the program
// quits.
bool WaitCursorLoaded = false;

// A web process has no screen, and the error-handling method runs for a command that has failed,
// not for one that is slow, so neither turns the cursor.
void TurnWaitCursor() {
    ProcessRecord& process = *CurrentProcess;
    if (process.ended || process.isWebProcess || CustSetting16(kWaitCursorOffset) == 0) return;
    const uint32_t now = toolbox::TickCount();
    if (process.busyStartTick == 0) process.busyStartTick = now;
    if (CurrentLanguageState().inErrorMethod) return;
    if (now - process.busyStartTick <= kTicksBeforeWaitCursor) return;
    if (!WaitCursorLoaded) {
        WaitCursorLoaded = true;
        const CurrentResourceFileScope programResources(0);
        LoadAnimatedCursor(nullptr);
        ShowAnimatedCursorFrame();
    }
    SpinAnimatedCursor();
    process.showsWaitCursor = true;
}

// Compiled code learns of a failed command through its hook, after the process's error-handling
// method has had its say; the method can tell the code to stop.
void NoticeFailureToCompiledCode() {
    if (CompiledCodeHook == nullptr || CurrentProcess->ended || ErrorVariable == 0) return;
    CompiledCodeBlock block;
    if (CurrentLanguageState().errorMethod.empty()) {
        return CompiledCodeHook(CompiledRequest::CommandFailed, block);
    }
    static_cast<void>(RunErrorHandlingMethod());
    if (CompiledCodeAnswer == kCompiledCodeMustStop) {
        CompiledCodeHook(CompiledRequest::CommandFailed, block);
    }
}

}  // namespace

void CommandDispatcher(const CommandFrame& frame) {
    CompiledCodeAnswer = 0;
    if (CurrentProcess->abortRequested && StopsWhenAborting(RunningCommand(frame))) {
        YieldToScheduler();
    } else if (const CommandHandler run = FindHandler(frame.commandNumber)) {
        run(frame);
    }
    TurnWaitCursor();
    NoticeFailureToCompiledCode();
    if (CurrentCommandYield == CommandYield::Allowed) SwitchToSchedulerIfDueSoon();
}

}  // namespace kz
