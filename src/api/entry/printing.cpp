// Printing, backup and the log: not offered by this engine yet; each answers that it is not
// available.
#include "api/entry/selector_table.h"

namespace kz {

namespace {

constexpr SelectorEntry kSelectors[] = {
    {KZEpBeginPrintNesting, AnswerNotAvailable},
    {KZEpEndPrintNesting, AnswerNotAvailable},
    {KZEpGetPrintNesting, AnswerNotAvailable},
    {KZEpReservePrinter, AnswerNotAvailable},
    {KZEpReleasePrinter, AnswerNotAvailable},
    {KZEpApplyLogEntry, AnswerNotAvailable},
    {KZEpTryReservePrinter, AnswerNotAvailable},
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
