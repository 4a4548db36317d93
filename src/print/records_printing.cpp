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

bool HasRecordsToPrint(TableNumber table, RecordsToPrint records) {
    const TableState& state = TableStateOf(table);
    return records == RecordsToPrint::CurrentRecord ? state.IsLoaded()
                                                    : state.selection.Count() > 0;
}

// With the printer open: the dialogs, then the records through the form. Whether they printed.
bool PrintWithPrinter(TableNumber owner, const FormListEntry& entry, PrintDialogs dialogs,
                      RecordsToPrint records) {
    if (!HasRecordsToPrint(owner, records)) return false;
    if (!SettingsChosen(dialogs)) {
        PrintJob().aborted = true;  // the dialog's error says why
        return false;
    }
    static_cast<void>(LoadForm(entry.formId));
    Handle form = std::exchange(LoadedFormObjects, nullptr);
    if (form == nullptr) return false;
    const ScopedValue named(PrintJob().documentName, std::string(entry.name.View()));
    RecordsPrinter(owner, entry, form).Print(records);
    CloseFormObjects(form);
    DisposeFormObjectList(form);
    return !PrintJob().aborted;
}

// Through the output form of the table, with the form's stored set-up unless one was given; a
// negative number names the same table, but skipped dialogs then leave the set-up unchecked.
// Whether it printed.
bool PrintThroughOutputForm(TableNumber table, PrintDialogs dialogs, RecordsToPrint records) {
    const auto owner = static_cast<TableNumber>(std::abs(table));
    const FormListEntry* entry = OutputFormEntry(owner);
    if (entry == nullptr) return false;
    if (!CurrentPrintState().settingsGiven && !IsAllZero(entry->printSettings) &&
        EnginePrintRecord()) {
        StorePrintRecord(entry->printSettings);
    }
    FinishOwnOpenPage();
    if (OpenPrinting() != kNoError) return false;
    if (dialogs == PrintDialogs::Skipped && table > 0)
        toolbox::ValidatePrintRecord(EnginePrintRecord());
    const bool printed = PrintWithPrinter(owner, *entry, dialogs, records);
    ReleasePrinter();
    return printed;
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
    static_cast<void>(toolbox::ValidatePrintRecord(EnginePrintRecord()));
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
    PrintProcessState& print = CurrentPrintState();
    ++PrintNesting;
    if (!print.explicitBreakLevels) print.pageBreakLevel = 0;
    print.printingRecords = true;
    PrintJob().aborted = false;
    const bool printed = PrintThroughOutputForm(table, dialogs, records);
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
