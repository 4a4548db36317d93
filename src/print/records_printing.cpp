// Records printed through a table's output form, and the form's page set-up. The printer itself,
// by its steps, is in print/records/.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>

#include "forms/form_loader.h"
#include "forms/runtime/objects/object_setup.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "print/break_printing.h"
#include "print/print_process_state.h"
#include "print/printer_reservation.h"
#include "print/process_hooks.h"
#include "print/records/records_printer.h"
#include "shell/processes/process_record.h"
#include "shell/shims/printing.h"

namespace kz {
namespace {

using record_printing::RecordsPrinter;

bool IsAllZero(std::span<const uint8_t> bytes) {
    return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; });
}

// Whether the dialogs were accepted, or were not to be shown.
bool SettingsChosen(PrintDialogs dialogs) {
    if (dialogs == PrintDialogs::Skipped) return true;
    return PageSetupDialog(EnginePrintRecord()) &&
           PrintJobDialog(EnginePrintRecord(), PreviewChoice::Offered);
}

}  // namespace

const FormListEntry* OutputFormEntry(TableNumber table) {
    const FieldArray& fields = TableFields(table);
    if (fields.formList == nullptr) return nullptr;
    int number = FindSubtableNode(fields).outputForm;
    if (number == 0) number = fields.formList->defaultOutputForm;
    return fields.formList->Find(number);
}

ResultCode PrintFormDetail(TableNumber table, int16_t form) {
    const FieldArray& fields = TableFields(table);
    const FormListEntry* entry = fields.formList != nullptr ? fields.formList->Find(form) : nullptr;
    if (entry == nullptr) return kResourceNotFound;
    static_cast<void>(LoadForm(entry->formId));
    Handle objects = std::exchange(LoadedFormObjects, nullptr);
    if (objects == nullptr) return kResourceNotFound;
    PrintProcessState& print = CurrentPrintState();
    ResultCode result = kNoError;
    {
        const ScopedValue printing(print.printingForm, true);
        const ScopedValue named(PrintJob().documentName, std::string(entry->name.View()));
        result = RecordsPrinter(table, *entry, objects).PrintDetailAlone();
    }
    CloseFormObjects(objects);
    DisposeFormObjectList(objects);
    return result;
}

ResultCode UseFormPageSetup(TableNumber table, int16_t form) {
    const FieldArray& fields = TableFields(table);
    const FormListEntry* entry = fields.formList != nullptr ? fields.formList->Find(form) : nullptr;
    if (entry == nullptr) return kResourceNotFound;
    // A job of the process's own keeps the printer; otherwise it is taken only for the change.
    const bool held = CurrentProcessOwnsPrinting();
    if (!held) {
        if (const ResultCode error = OpenPrinting(); error != kNoError) {
            ReleasePrinter();
            return error;
        }
    }
    if (!IsAllZero(entry->printSettings) && EnginePrintRecord() != nullptr) {
        StorePrintRecord(entry->printSettings);
    }
    static_cast<void>(TbPrValidate(EnginePrintRecord()));
    if (!held) ReleasePrinter();
    // The next print keeps this set-up instead of its own form's.
    CurrentPrintState().settingsGiven = true;
    return kNoError;
}

PrintProcessState& CurrentPrintState() {
    return *CurrentProcess->print;
}

bool PrintsRecordsWithBreaks() {
    return CurrentPrintState().printingRecords;
}

bool PrintsFormsWithoutButtons() {
    return LeaveButtonsOutOfPrintedForms;
}

void PrintRecordsThroughForm(TableNumber table, PrintDialogs dialogs, RecordsToPrint records) {
    const auto owner = static_cast<TableNumber>(std::abs(table));
    PrintProcessState& print = CurrentPrintState();
    ++PrintNesting;
    if (!print.explicitBreakLevels) print.pageBreakLevel = 0;
    print.printingRecords = true;
    PrintJob().aborted = false;
    bool printed = false;

    if (const FormListEntry* entry = OutputFormEntry(owner)) {
        if (!print.settingsGiven && !IsAllZero(entry->printSettings) && EnginePrintRecord()) {
            StorePrintRecord(entry->printSettings);
        }
        if (PrintJob().begun && PrintJob().owner == CurrentProcessNumber &&
            !PrintJob().pageClosed) {
            Port* port = PrintJob().port;
            EndPrintJob(port);
            ClosePrintPort(port);
            ReleasePrinter();
        }
        if (OpenPrinting() == kNoError) {
            if (dialogs == PrintDialogs::Skipped && table > 0) TbPrValidate(EnginePrintRecord());
            const TableState& state = TableStateOf(owner);
            const bool hasRecords = records == RecordsToPrint::CurrentRecord
                                        ? state.IsLoaded()
                                        : state.selection.Count() > 0;
            if (hasRecords && SettingsChosen(dialogs)) {
                static_cast<void>(LoadForm(entry->formId));
                Handle form = std::exchange(LoadedFormObjects, nullptr);
                if (form != nullptr) {
                    const ScopedValue named(PrintJob().documentName,
                                            std::string(entry->name.View()));
                    RecordsPrinter(owner, *entry, form).Print(records);
                    CloseFormObjects(form);
                    DisposeFormObjectList(form);
                    printed = !PrintJob().aborted;
                }
            } else if (hasRecords) {
                PrintJob().aborted = true;  // the dialog's error says why
            }
            ReleasePrinter();
        }
    }

    // Nothing printed is no success, whether for want of a form, of records or of a printer.
    CurrentProcess->okFlag = printed ? 1 : 0;
    SyncOKVariable();
    print.printingRecords = false;
    PrintJob().aborted = false;
    if (table > 0) print.settingsGiven = false;
    print.explicitBreakLevels = false;
    --PrintNesting;
}

}  // namespace kz
