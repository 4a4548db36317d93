// The commands that belong to the language itself rather than to a theme.
#include "commands/command_handlers.h"
#include "db/engine/records/transactions.h"
#include "language/errors.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Stops the running methods without counting as a failure.
void Abort(Frame) {
    ErrorVariable = kMethodAborted;
}

// The debugger keeps no trace state that a method may switch, so tracing changes nothing.
void TraceChangesNothing(Frame) {}

void KeepCursor(Frame) {
    CurrentProcess->keepCursor = true;
}

void ReleaseCursor(Frame) {
    CurrentProcess->keepCursor = false;
}

void ValidateRunningTransaction(Frame) {
    SetOKVariable(false);
    SetOKVariable(ValidateTransaction());
}

void CancelRunningTransaction(Frame) {
    CancelTransaction();
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::Abort, Abort},
    {Command::Trace, TraceChangesNothing},
    {Command::NoTrace, TraceChangesNothing},
    {Command::KeepCursor, KeepCursor},
    {Command::ReleaseCursor, ReleaseCursor},
    {Command::True, [](Frame frame) { SetResultBoolean(frame, true); }},
    {Command::False, [](Frame frame) { SetResultBoolean(frame, false); }},
    {Command::ValidateTransaction, ValidateRunningTransaction},
    {Command::CancelTransaction, CancelRunningTransaction},
    {Command::ClearEngineWord, [](Frame) {}},
};

}  // namespace

std::span<const CommandHandlerEntry> LanguageCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
