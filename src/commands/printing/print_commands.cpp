// The language's printing commands: records through a table's output form, page breaks, the
// print settings, the preview option, and, while records print with break processing, the break
// level, the subtotals and what is accumulated for them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "commands/command_handlers.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "debugger/process_hooks.h"
#include "editors/users/access.h"
#include "foundation/numbers/numerics.h"
#include "language/errors.h"
#include "language/fields/field_access.h"
#include "language/runtime/break_totals.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "print/form_printing.h"
#include "print/labels/label_printing.h"
#include "print/print_job.h"
#include "print/print_process_state.h"
#include "print/quick/report_document.h"
#include "print/quick/report_editor.h"
#include "print/quick/report_run.h"
#include "shell/processes/process_record.h"
#include "shell/shims/printing.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// 'STR#' 91: a page or an area could not be printed; a job could not be ended.
constexpr RuntimeErrorItem kPrintErrorItem = 45;
constexpr RuntimeErrorItem kJobEndErrorItem = 46;
// How a job that the user cancelled is reported when it is ended.
constexpr ResultCode kUserCancelled = -128;
// The marker that keeps the print settings as they are when it comes last.
constexpr Operator kKeepSettingsMarker = Operator::Greater;

struct PrintParams {
    TableNumber table = 0;  // negated to keep the print settings as they are
    PrintDialogs dialogs = PrintDialogs::Shown;
};

// {table} {; form name} {; marker}: a marker skips the dialogs; with more after it, or when it is
// '>', the settings are kept as they are.
PrintParams ReadPrintParams(Frame frame) {
    const TableParam table = GetOptionalParamTable(frame);
    PrintParams params{table.table};
    for (int index = table.next; HasParam(frame, index); ++index) {
        if (!IsOperatorParameter(frame, index)) continue;
        params.dialogs = PrintDialogs::Skipped;
        const bool isLast = !HasParam(frame, index + 1);
        if (!isLast || GetParamMarker(frame, index) == kKeepSettingsMarker) {
            params.table = static_cast<TableNumber>(-params.table);
        }
        break;
    }
    return params;
}

int32_t OutputFormGroup(TableNumber table) {
    const FormListEntry* entry = OutputFormEntry(table);
    return entry != nullptr ? entry->accessGroup : 0;
}

// What stopped a print, unless the user or a method did, or a method has said so already.
void RaisePrintFailure() {
    const ResultCode error = PrintError();
    if (error == kNoError || error == kPrintAborted || ErrorVariable != 0) return;
    if (error == kNotAvailable) return RaiseNotAvailable();
    RaiseRuntimeError(kPrintErrorItem, error);
}

template <RecordsToPrint records>
void PrintThroughForm(Frame frame) {
    const PrintParams params = ReadPrintParams(frame);
    const auto table = static_cast<TableNumber>(std::abs(params.table));
    if (table == 0) return RaiseSyntaxError(SyntaxError::NoDefaultTable);
    if (CurrentPrintState().IsPrinting()) {
        return RaiseSyntaxError(SyntaxError::AlreadyPrinting, TableName(table));
    }
    if (!CurrentUserInGroup(OutputFormGroup(table))) return ReportAccessDenied();
    if (records == RecordsToPrint::CurrentRecord && !TableStateOf(table).IsLoaded()) return;
    HideDebuggerWindow();
    PrintRecordsThroughForm(params.table, params.dialogs, records);
    RaisePrintFailure();
}

// {table} {; document name} {; marker}: labels from the label document that the name gives (an
// empty name asks for one), or, without a name, through the table's output form.
void PrintLabelsOfSelection(Frame frame) {
    const PrintParams params = ReadPrintParams(frame);
    const auto table = static_cast<TableNumber>(std::abs(params.table));
    if (table == 0) return RaiseSyntaxError(SyntaxError::NoDefaultTable);
    if (CurrentPrintState().IsPrinting()) {
        return RaiseSyntaxError(SyntaxError::AlreadyPrinting, TableName(table));
    }
    if (!CurrentUserInGroup(OutputFormGroup(table))) return ReportAccessDenied();
    HideDebuggerWindow();
    const int nameAt = GetOptionalParamTable(frame).next;
    if (HasParam(frame, nameAt) && !IsOperatorParameter(frame, nameAt)) {
        const PString255 name(GetParamText(frame, nameAt));
        PrintLabels(name, params.table, params.dialogs);
    } else {
        PrintLabelsThroughForm(params.table, params.dialogs);
    }
    RaisePrintFailure();
}

// Reports the error of the last step of the process's job, a cancel by the user as such. Whether
// there was one.
bool ReportJobError() {
    const ResultCode error = PrintError();
    if (error == kNoError) return false;
    RaiseRuntimeError(kJobEndErrorItem, error == kPrintAborted ? kUserCancelled : error);
    return true;
}

// The engine's print record as a command found it, put back when the command ends: the pages'
// windows may change it meanwhile, and the job goes on with its own settings.
class [[nodiscard]] KeptPrintRecord {
public:
    KeptPrintRecord() {
        if (const Handle record = EnginePrintRecord(); record != nullptr) {
            const std::span<const uint8_t> bytes = HandleBytes(record);
            if (bytes.size() >= kept_.size()) {
                std::copy_n(bytes.begin(), kept_.size(), kept_.begin());
                held_ = true;
            }
        }
    }
    ~KeptPrintRecord() {
        if (held_) StorePrintRecord(kept_);
    }
    KeptPrintRecord(const KeptPrintRecord&) = delete;
    KeptPrintRecord& operator=(const KeptPrintRecord&) = delete;

private:
    std::array<uint8_t, kPrintRecordSize> kept_{};
    bool held_ = false;
};

// Ends the page and begins the next. An error in either is reported and gives the job up.
void BeginNextPage(Port* port) {
    EndPrintJob(port);
    if (ReportJobError()) return ClosePrintSession();
    BeginPrintJob(port);
    if (ReportJobError()) ClosePrintSession();
}

struct BreakPageParameter {
    enum : int { kOption = 1 };
};

// Ends the page of the process's job. With a parameter other than '*', or while records print
// with breaks, a new one begins. With '*' outside such a print the job is given up.
void BreakPage(Frame frame) {
    PrintJobState& job = PrintJob();
    if (!job.begun || job.owner != CurrentProcessNumber || job.aborted) return;
    const KeptPrintRecord kept;
    Port* port = job.port;
    const bool cancels = HasParam(frame, BreakPageParameter::kOption) &&
                         IsOptionMarkerParam(frame, BreakPageParameter::kOption);
    if (HasParam(frame, BreakPageParameter::kOption) && !cancels) return BeginNextPage(port);
    EndPrintJob(port);
    // A user who cancels in the page's window is not told so again.
    if (PrintError() == kPrintAborted) ErrorVariable = 0;
    if (CurrentPrintState().printingRecords) {
        BeginPrintJob(port);
        return;
    }
    if (!cancels) return;
    AbortPrintJob();
    ClosePrintPort(port);
    CloseJobWindows();
    ReleasePrinter();
}

// Ends the job that the process has open before its settings change under it.
void EndOwnPrintJob() {
    PrintJobState& job = PrintJob();
    if (!job.begun || job.owner != CurrentProcessNumber) return;
    Port* port = job.port;
    EndPrintJob(port);
    static_cast<void>(ReportJobError());
    ClosePrintPort(port);
    CloseJobWindows();
    ReleasePrinter();
}

// The page set-up and print dialogs. Once both are accepted, the next print keeps their settings
// instead of its form's.
void RunPrintSettings(Frame) {
    HideDebuggerWindow();
    EndOwnPrintJob();
    toolbox::SetArrowCursor();
    bool accepted = false;
    if (OpenPrinting() == kNoError) {
        accepted = PageSetupDialog(EnginePrintRecord()) &&
                   PrintJobDialog(EnginePrintRecord(), PreviewChoice::Offered);
    }
    if (accepted) CurrentPrintState().settingsGiven = true;
    SetOKVariable(accepted);
    SyncOKVariable();
    ReleasePrinter();
}

void SetPrintPreviewOption(Frame frame) {
    CurrentPrintState().preview =
        GetParamBoolean(frame, parameters::SetPrintPreviewOption::kPreview);
}

// {table}; document name or '*' {; '*'}: prints the document, without the dialogs after a second
// marker; a document that cannot be loaded opens the editor for the table instead.
void PrintQuickReport(Frame frame) {
    SetOKVariable(false);
    ErrorVariable = 0;
    HideDebuggerWindow();
    const TableParam table = GetOptionalParamTable(frame);
    if (table.table == 0) return RaiseSyntaxError(SyntaxError::NoDefaultTable);
    if (CurrentPrintState().IsPrinting()) {
        return RaiseSyntaxError(SyntaxError::AlreadyPrinting, TableName(table.table));
    }
    const int nameAt = table.next;
    PString255 name;
    if (HasParam(frame, nameAt) && !IsOptionMarkerParam(frame, nameAt)) {
        name = GetParamText(frame, nameAt);
    }
    const bool skipDialogs =
        HasParam(frame, nameAt + parameters::PrintQuickReport::kOption) &&
        IsOptionMarkerParam(frame, nameAt + parameters::PrintQuickReport::kOption);
    std::optional<QuickReportDefinition> definition = LoadQuickReportDocument(name, table.table);
    bool done = false;
    if (definition) {
        done = PrintQuickReportAndDispose(
            table.table, definition, skipDialogs ? ReportDialogs::Skipped : ReportDialogs::Shown);
    } else {
        done = RunQuickReportEditor(table.table);
    }
    SetOKVariable(done);
    SyncOKVariable();
}

// Refused while the table has records in its selection: the report of an empty selection has
// nothing to show.
void PrintQuickReportSelection(Frame frame) {
    SetOKVariable(false);
    const TableParam table = GetOptionalParamTable(frame);
    if (table.table == 0) return RaiseSyntaxError(SyntaxError::NoDefaultTable);
    if (TableStateOf(table.table).selection.Count() > 0) {
        RaiseSyntaxError(SyntaxError::ReportNotAvailable);
    }
}

void GetPrintedPageNumber(Frame frame) {
    SetResultLong(frame, PrintJob().pageCounter);
}

void SetBreakLevel(Frame frame) {
    PrintProcessState& print = CurrentPrintState();
    print.explicitBreakLevels = true;
    print.breakLevelRequest = GetParamShort(frame, parameters::SetBreakLevel::kLevel);
    print.pageBreakLevel = HasParam(frame, parameters::SetBreakLevel::kPageBreakLevel)
                               ? GetParamShort(frame, parameters::SetBreakLevel::kPageBreakLevel)
                               : int16_t{0};
}

void DeclareAccumulators(Frame frame) {
    ResetBreakAccumulators();
    ResetRunningTotals(CurrentPrintState().breakLevelRequest);
    for (int index = 1; HasParam(frame, index); ++index) {
        if (IsFieldParam(frame, index)) {
            DeclareAccumulatedField(CompleteFieldToken(GetParamField(frame, index)));
        } else if (const std::optional<VariableRef> variable = GetParamVariable(frame, index)) {
            DeclareAccumulatedVariable(variable->name);
        }
    }
    CurrentBreakTotals().declared = true;
}

bool IsSubtotalType(FieldType type) {
    using enum FieldType;
    return type == Real || type == Integer || type == Longint || type == Time;
}

void GetSubtotal(Frame frame) {
    if (!CurrentPrintState().printingRecords) {
        return RaiseSyntaxError(SyntaxError::SubtotalOutsideReport);
    }
    if (HasParam(frame, parameters::GetSubtotal::kPageBreakLevel))
        CurrentPrintState().pageBreakLevel =
            GetParamShort(frame, parameters::GetSubtotal::kPageBreakLevel);
    const int16_t level = CurrentBreakTotals().currentLevel;
    if (!IsFieldParam(frame, parameters::GetSubtotal::kSubject)) {
        const std::optional<VariableRef> variable =
            GetParamVariable(frame, parameters::GetSubtotal::kSubject);
        if (!variable) return;
        const double total = GetBreakSubtotal(AccumulatorKind::Sum, {}, level, variable->name);
        const ValueType type = GetParamValue(frame, parameters::GetSubtotal::kSubject).type;
        if (type == ValueType::Time) return SetResultTime(frame, RoundDoubleToLong(total));
        if (type == ValueType::Longint) return SetResultReal(frame, std::round(total));
        return SetResultReal(frame, total);
    }
    const FieldToken token =
        CompleteFieldToken(GetParamField(frame, parameters::GetSubtotal::kSubject));
    const ResolvedField field = ResolveFieldToken(token);
    if (field.fields == nullptr || field.number == 0) {
        return RaiseSyntaxError(SyntaxError::NumericFieldMissing);
    }
    const FieldType type = field.Descriptor().type;
    if (!IsSubtotalType(type)) return RaiseSyntaxError(SyntaxError::NumericFieldExpected);
    const double total = GetBreakSubtotal(AccumulatorKind::Sum, token, level, {});
    if (type == FieldType::Time) return SetResultTime(frame, RoundDoubleToLong(total));
    SetResultReal(frame, total);
}

void GetBreakLevel(Frame frame) {
    if (!CurrentPrintState().printingRecords) return RaiseSyntaxError(SyntaxError::WrongMoment);
    SetResultLong(frame, CurrentBreakTotals().currentLevel);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::PrintSelection, PrintThroughForm<RecordsToPrint::Selection>},
    {Command::PrintRecord, PrintThroughForm<RecordsToPrint::CurrentRecord>},
    {Command::PrintLabels, PrintLabelsOfSelection},
    {Command::BreakPage, BreakPage},
    {Command::RunPrintSettings, RunPrintSettings},
    {Command::SetPrintPreviewOption, SetPrintPreviewOption},
    {Command::GetPrintedPageNumber, GetPrintedPageNumber},
    {Command::SetBreakLevel, SetBreakLevel},
    {Command::DeclareAccumulators, DeclareAccumulators},
    {Command::GetSubtotal, GetSubtotal},
    {Command::GetBreakLevel, GetBreakLevel},
    {Command::PrintQuickReport, PrintQuickReport},
    {Command::PrintQuickReportSelection, PrintQuickReportSelection},
};

}  // namespace

std::span<const CommandHandlerEntry> PrintCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
