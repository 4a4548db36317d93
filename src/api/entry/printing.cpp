// Printing, backup and the log. Packages share the printer with the engine's own printing; the
// backup and log operations are not offered by this engine and say so.
#include "api/entry/selector_table.h"
#include "print/printer_reservation.h"

namespace kz {

namespace {

void EpBeginPrintNesting(EntryParamBlock&) {
    ++PrintNesting;
}

void EpEndPrintNesting(EntryParamBlock&) {
    --PrintNesting;
}

void EpGetPrintNesting(EntryParamBlock& block) {
    block.number1 = PrintNesting;
}

void EpReservePrinter(EntryParamBlock& block) {
    block.number1 = ReservePrinter();
}

void EpTryReservePrinter(EntryParamBlock& block) {
    block.number1 = TryReservePrinter();
}

void EpReleasePrinter(EntryParamBlock&) {
    ReleasePrinter();
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpBeginPrintNesting, EpBeginPrintNesting},
    {KZEpEndPrintNesting, EpEndPrintNesting},
    {KZEpGetPrintNesting, EpGetPrintNesting},
    {KZEpReservePrinter, EpReservePrinter},
    {KZEpReleasePrinter, EpReleasePrinter},
    {KZEpApplyLogEntry, AnswerNotAvailable},
    {KZEpTryReservePrinter, EpTryReservePrinter},
    {KZEpBackupCall, AnswerNotAvailable},
    {KZEpNewLogFile, AnswerNotAvailable},
    {KZEpGetLogFieldTextByStructure, AnswerNotAvailable},
    {KZEpGetPrintRecord, AnswerNotAvailable},
    {KZEpGetLogHeader, AnswerNotAvailable},
    {KZEpBeginBackupProcess, AnswerNotAvailable},
    {KZEpEndBackup, AnswerNotAvailable},
    {KZEpClearBackupFlag, AnswerNotAvailable},
    {KZEpSetBackupFlag, AnswerNotAvailable},
    {KZEpOpenLogFile, AnswerNotAvailable},
    {KZEpIsBackupRunning, AnswerNotAvailable},
    {KZEpGetLogFieldType, AnswerNotAvailable},
    {KZEpGetLogFieldText, AnswerNotAvailable},
    {KZEpCreateLogFile, AnswerNotAvailable},
    {KZEpStartScheduledBackup, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> PrintingSelectors() {
    return kSelectors;
}

}  // namespace kz
