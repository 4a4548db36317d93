/*
 * Takes a numbered command from the package entry to its handler and turns the code that comes
 * back into the last error and, on failure, a call of the user's error method. CommandEntry drives
 * the whole path, RunCommand chooses between a plain handler and one that needs a document, and
 * RunDocumentCommand prepares and restores the drawing state around the latter. All of it shares
 * ChartGlobals: the current document, the last code, the error table and the processes now inside
 * an error method. The code is recorded before the error method runs, so that method can already
 * ask for it.
 */
#include "chart/commands/command_dispatch.h"

#include <algorithm>
#include <cstring>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_table.h"
#include "chart/document/documents.h"
#include "chart/document/hot_links.h"
#include "chart/document/selection.h"
#include "chart/draw/own_port.h"
#include "chart/engine/engine_calls.h"
#include "chart/support/chart_defaults.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

// The three parameters of the error method: the document, the code and the message.
constexpr int32_t kErrorMethodParameters = 3;
// The last error's command answers its message in its one argument; the command that names the
// error method takes the method's name.
struct LastErrorParameter {
    enum : int { kMessage = 1 };
};
struct ErrorMethodParameter {
    enum : int { kMethod = 1 };
};
// A process that cannot be told from the others: the engine gave no number.
constexpr int32_t kUnknownProcess = 0;

// Good enough where 0 may stand for an unknown process. RecordProcessError and GetLastError ask
// the engine themselves, since they must tell a failed call from a process number.
int32_t CallingProcess() {
    int32_t process = kUnknownProcess;
    DiscardResult(ChartEpGetCurrentProcess(process), "an unknown process is answered as 0");
    return process;
}

// Answers 0 after a command whose reference named no document, because RunDocumentCommand has then
// cleared the current document.
int32_t CurrentDocumentReference(const ChartGlobals& globals) {
    return globals.currentDocument != nullptr
               ? ReferenceOfDocument(globals, *globals.currentDocument)
               : 0;
}

// A document in a form area on another page than the one shown draws into a hidden window made
// for the command; answers whether one was made.
bool NeedsTemporaryWindow(ChartDocument& document) {
    if (document.inWindow != 0 || document.offscreenWindow != nullptr) return false;
    if (ChartEpGetFormPage() == document.page) return false;
    // A failed MakeOwnPort answers false too, so the command still runs and the caller disposes
    // only of a window that was really made.
    return MakeOwnPort(document) == kNoError;
}

ResultCode RunDocumentCommand(ChartGlobals& globals, CommandHandler handler, int32_t number,
                              const Ref32<void>* arguments, int32_t* result) {
    const void* slot = arguments != nullptr ? arguments[0].Get() : nullptr;
    int32_t reference = 0;
    if (slot != nullptr) std::memcpy(&reference, slot, sizeof reference);
    // A missing slot and a reference that names nothing both end as kNoSuchDocument, but only with
    // a slot are the outputs of a query filled in.
    ChartDocument* document = slot != nullptr ? DocumentFromReference(globals, reference) : nullptr;
    if (document == nullptr) {
        globals.currentDocument = nullptr;
        if (slot != nullptr) AnswerQueryOfNoDocument(number, arguments, result);
        return kNoSuchDocument;
    }
    SetCurrentDocument(globals, *document);
    // Must come before SetPort, so that the port kept is the one the caller was drawing in.
    const ScopedPort keepPort;
    // Made before DrawingPortOf is asked, so that the new window can be the port it answers.
    const bool madeWindow = NeedsTemporaryWindow(*document);
    if (Port* port = DrawingPortOf(*document)) toolbox::SetPort(port);
    ClipToDrawRect(*document);
    if (number != kMenuCommand) CommitUndo(*document);
    CommandContext command{*document, result, arguments};
    const ResultCode code = handler(command);
    // A document that no window shows gets no events to announce its changes after.
    AnnounceChangedPublications(*document);
    // The clip is widened while the document's port is still current, thus before a temporary
    // window is disposed of.
    ClipToPortRect();
    if (madeWindow) DisposeOwnPort(*document);
    return code;
}

bool IsRunningErrorMethod(const ChartGlobals& globals, int32_t process) {
    return std::ranges::find(globals.errorMethodCallers, process) !=
           globals.errorMethodCallers.end();
}

void CallErrorMethod(ChartGlobals& globals, ResultCode code) {
    const int32_t process = CallingProcess();
    // Example: process 5 fails and its error method starts. If a command of that method fails in
    // process 5 too, its code is still recorded, but the search finds 5 here and no second call is
    // made.
    if (IsRunningErrorMethod(globals, process)) return;
    // The check above keeps a process from being listed twice, so the erase by value below takes
    // out this entry alone, even if other processes were added during the call.
    globals.errorMethodCallers.push_back(process);
    if (globals.interfaceVersion >= kModernEngineVersion) {
        CallErrorMethodWithParameters(globals, code);
    } else {
        CallErrorMethodAsText(globals, code);
    }
    // The globals may have been left by a nested quit; the caller's entry is the last one.
    std::erase(globals.errorMethodCallers, process);
}

}  // namespace

std::string ResultMessage(int32_t code) {
    if (code < kFirstMessageCode || code > kLastMessageCode) return {};
    return std::string(
        toolbox::GetIndexedString(kResultMessageList, static_cast<int>(code)).View());
}

void CommandEntry(int32_t number, const Ref32<void>* arguments, int32_t* result) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return;
    // Answered before commandResult is reset, otherwise asking for the last error would wipe it.
    if (number == kGetLastErrorCommand) return GetLastError(arguments, result);
    globals->commandResult = 0;
    ChartDocument* templateDocument = globals->templateDocument;
    const ResultCode code = templateDocument != nullptr
                                ? RunCommand(*templateDocument, number, arguments, result)
                                : ResultCode(kNotAvailable);
    // Written again after the run, since commands nested inside the handler may have set it
    // meanwhile.
    globals->commandResult = static_cast<int16_t>(code);
    if (globals->hasProcessErrors != 0) RecordProcessError(*globals, code);
    if (code != kNoError && !globals->errorMethod.empty()) CallErrorMethod(*globals, code);
}

ResultCode RunCommand(ChartDocument& templateDocument, int32_t number, const Ref32<void>* arguments,
                      int32_t* result) {
    CommandHandler plainHandler = nullptr;
    CommandHandler documentHandler = nullptr;
    LookUpCommand(number, plainHandler, documentHandler);
    if (plainHandler != nullptr) {
        CommandContext command{templateDocument, result, arguments};
        return plainHandler(command);
    }
    // An unknown number counts as success, so it also clears the calling process's entry in the
    // error table.
    if (documentHandler == nullptr) return kNoError;
    return RunDocumentCommand(*CurrentGlobals(), documentHandler, number, arguments, result);
}

void GetLastError(const Ref32<void>* arguments, int32_t* result) {
    const ChartGlobals& globals = *CurrentGlobals();
    int32_t code = globals.commandResult;
    if (globals.hasProcessErrors != 0) {
        int32_t process = kUnknownProcess;
        if (ChartEpGetCurrentProcess(process) == kNoError) {
            const size_t entry = FindProcessError(globals, process);
            // Entries count from 1: entry 3 is processErrors[2]. Entry 0 means no failure, and
            // then commandResult, which may stem from another process, is not used.
            code = entry != 0 ? globals.processErrors[entry - 1].error : 0;
        }
    }
    if (arguments != nullptr && arguments[0].Get() != nullptr) {
        WriteStringArgument(arguments, LastErrorParameter::kMessage, ResultMessage(code));
    }
    if (result != nullptr) *result = code;
}

size_t FindProcessError(const ChartGlobals& globals, int32_t process) {
    const auto found = std::ranges::find(globals.processErrors, process, &ProcessError::process);
    return found == globals.processErrors.end()
               ? 0
               : static_cast<size_t>(found - globals.processErrors.begin()) + 1;
}

// Call it only when FindProcessError answered 0. With two entries for one process, the search
// would see just the first.
void AddProcessError(ChartGlobals& globals, int32_t process, ResultCode code) {
    globals.processErrors.push_back({process, static_cast<int16_t>(code)});
}

void RemoveProcessError(ChartGlobals& globals, size_t entry) {
    // Entry 0 is let through as nothing to do, which lets RecordProcessError pass on a search that
    // found nothing. A removal shifts the later entries down, so entry numbers found earlier no
    // longer hold.
    if (entry < 1 || entry > globals.processErrors.size()) return;
    globals.processErrors.erase(globals.processErrors.begin() + static_cast<ptrdiff_t>(entry - 1));
}

// Example for process 7: code 3 adds an entry, a following code 5 overwrites it, and a following 0
// removes it.
void RecordProcessError(ChartGlobals& globals, ResultCode code) {
    int32_t process = kUnknownProcess;
    if (ChartEpGetCurrentProcess(process) != kNoError) return;
    const size_t entry = FindProcessError(globals, process);
    if (code == kNoError) return RemoveProcessError(globals, entry);
    if (entry == 0) return AddProcessError(globals, process, code);
    globals.processErrors[entry - 1].error = static_cast<int16_t>(code);
}

void CallErrorMethodWithParameters(ChartGlobals& globals, ResultCode code) {
    int32_t method = 0;
    // A name for which the engine gives no method number ends the call silently; the command's own
    // code is already recorded.
    if (ChartEpGetMethodNumber(globals.errorMethod, method) != kNoError || method < 1) return;
    Handle cells = nullptr;
    if (NewValueCellArray(kErrorMethodParameters, cells) != kNoError) return;
    SetLongintCell(*ValueCellArrayAt(1, cells), CurrentDocumentReference(globals));
    SetLongintCell(*ValueCellArrayAt(2, cells), code);
    SetStringCell(*ValueCellArrayAt(3, cells), ResultMessage(code));
    DiscardResult(ChartEpCallMethod(method, cells, kErrorMethodParameters),
                  "the error method's own failure is not reported back");
    toolbox::DisposeHandle(cells);
}

void CallErrorMethodAsText(ChartGlobals& globals, ResultCode code) {
    // With the method named OnErr, document 12 and code 3, the text is OnErr(12;3;"...") with the
    // message between the quotes.
    const std::string statement =
        globals.errorMethod + "(" + std::to_string(CurrentDocumentReference(globals)) + ";" +
        std::to_string(static_cast<int32_t>(code)) + ";\"" + ResultMessage(code) + "\")";
    DiscardResult(ChartEpExecuteText(statement),
                  "the error method's own failure is not reported back");
}

}  // namespace kz::chart

namespace kz::chart::commands {

// CommandEntry reads the name after the handler returns, and this handler succeeds, so the new
// method is first called for a later failure.
ResultCode SetErrorMethod(CommandContext& command) {
    CurrentGlobals()->errorMethod =
        command.StringArgument(ErrorMethodParameter::kMethod).substr(0, kMaxMethodNameLength);
    return kNoError;
}

}  // namespace kz::chart::commands
