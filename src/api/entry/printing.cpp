// Printing and backup; the log's selectors are in their own file. Packages share the printer with
// the engine's own printing, and a backup package freezes the database while it copies the files:
// every other process is paused, the cache written out, and the package's procedure called, at once
// or in a process of its own.
#include <cstdlib>
#include <optional>
#include <string>

#include "api/entry/selector_table.h"
#include "db/engine/data_file.h"
#include "db/engine/records/transactions.h"
#include "db/files/backup.h"
#include "db/files/log/log_file.h"
#include "db/files/structure_file.h"
#include "foundation/last_error.h"
#include "foundation/resources.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/printing.h"
#include "print/printer_reservation.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/shims/printing.h"

namespace kz {

namespace {

constexpr int32_t kNewLogBackup = 1;
constexpr ResultCode kApplicationQuitting = -9962;
constexpr ResultCode kNoLogFile = -4;
constexpr ResultCode kTransactionOpen = -2;
constexpr int kRefusalBeepTicks = 8;
constexpr int kBackupTimeSlice = -1;

// number4 tells the package how far the checks before a freeze went.
constexpr int32_t kFreezeNotReached = 0;
constexpr int32_t kFreezeReached = 1;

void EpBeginPrintNesting(EntryParamBlock&) {
    ++PrintNesting;
}

void EpEndPrintNesting(EntryParamBlock&) {
    --PrintNesting;
}

void EpGetPrintNesting(EntryParamBlock& block) {
    block.number1 = PrintNesting;
}

// 272 is the process that held the printer when the call began. A caller that is asked to stop
// while it waits, or a program that quits, leaves without the printer. Yields.
void EpReservePrinter(EntryParamBlock& block) {
    block.number1 = ReservePrinter();
    if (PrinterHolder() != CurrentProcessNumber) block.result = kPrintAborted;
}

void EpTryReservePrinter(EntryParamBlock& block) {
    block.number1 = TryReservePrinter();
}

void EpReleasePrinter(EntryParamBlock&) {
    ReleasePrinter();
}

// The record stays the engine's.
void EpGetPrintRecord(EntryParamBlock& block) {
    block.reference = Ref32<void>(static_cast<void*>(PrintRecord));
}

void EpClearBackupFlag(EntryParamBlock&) {
    BackupFlags.requested = false;
}

void EpSetBackupFlag(EntryParamBlock&) {
    BackupFlags.requested = true;
}

void EpIsBackupRunning(EntryParamBlock& block) {
    block.number1 = BackupFlags.frozen || BackupFlags.hookActive ? 1 : 0;
}

// Kinds other than 1 to kScheduledBackupKinds start nothing and answer 0. Yields.
void EpStartScheduledBackup(EntryParamBlock& block) {
    if (block.number1 < 1 || block.number1 > kScheduledBackupKinds) return;
    block.result = StartScheduledBackup(block.number1);
}

KZBackupEnvironment DescribeFiles(const EntryParamBlock& block) {
    KZBackupEnvironment environment{};
    const std::vector<DataSegment> segments = DataSegmentTable();
    if (!segments.empty()) {
        DescribeFile(segments.front().path, BlockText(environment.dataFileName),
                     environment.dataFolder);
    }
    const std::string_view structureName = StructureFileName.View();
    if (structureName.size() < sizeof environment.structureFileName) {
        PStringRef(environment.structureFileName, sizeof environment.structureFileName - 1)
            .Assign(structureName);
    }
    environment.structureFolder = StructureFolder;
    environment.structureResourceFile = StructureResourceFile;
    environment.fullBackup = 1;
    DescribeFile(LogFilePath(), BlockText(environment.logFileName), environment.logFolder);
    environment.logState = PublishLogState();
    environment.number2 = block.number2;
    environment.number3 = block.number3;
    return environment;
}

// A backup of the log alone copies the log that was put aside, under its new name.
KZBackupEnvironment DescribeLogBackup(const EntryParamBlock& block, const std::string& previous) {
    KZBackupEnvironment environment{};
    DescribeFile(previous, BlockText(environment.logFileName), environment.logFolder);
    environment.logState = PublishLogState();
    environment.number2 = block.number2;
    environment.number3 = block.number3;
    return environment;
}

// The checks that come before a freeze, the freeze and, for a backup of the log alone, a new log.
// The environment of the backup; none after setting the result code, with the database thawed
// again. Yields.
std::optional<KZBackupEnvironment> FreezeForPackage(EntryParamBlock& block) {
    if (BackupFlags.frozen) {
        block.result = kAlreadyFrozen;
        return std::nullopt;
    }
    block.number4 = kFreezeNotReached;
    // The freeze waits for other processes, which only a process can do.
    if (GetCurrentProcessNumber() == 0) {
        block.result = KZResultNoSuchSelector;
        return std::nullopt;
    }
    const bool logOnly = block.number1 == kNewLogBackup;
    if (QuitInProgress || (logOnly && LogFilePath().empty())) {
        block.result = QuitInProgress ? kApplicationQuitting : kNoLogFile;
        return std::nullopt;
    }
    block.number4 = kFreezeReached;
    if (InTransaction()) {
        toolbox::SystemBeep(kRefusalBeepTicks);
        block.result = kTransactionOpen;
        return std::nullopt;
    }
    if ((block.result = FreezeDatabase()) != kNoError) return std::nullopt;
    if (!logOnly) return DescribeFiles(block);
    std::string previous;
    if ((block.result = StartNewLogFile(previous)) != kNoError) {
        ThawDatabase();
        return std::nullopt;
    }
    return DescribeLogBackup(block, previous);
}

KZBackupProcedure BlockBackupProcedure(const EntryParamBlock& block) {
    return reinterpret_cast<KZBackupProcedure>(block.reference.Get());
}

// The procedure is the package's own code, which the engine cannot confirm; null calls nothing.
// Yields.
void EpBackupCall(EntryParamBlock& block) {
    block.number2 = 0;
    block.number3 = 0;
    const KZBackupProcedure procedure = BlockBackupProcedure(block);
    if (procedure == nullptr) {
        block.result = kBadParameter;
        return;
    }
    std::optional<KZBackupEnvironment> environment = FreezeForPackage(block);
    if (!environment) return;
    procedure(&*environment);
    ThawDatabase();
}

// The database stays frozen until the package ends the backup, unless the process cannot start.
// Yields.
void EpBeginBackupProcess(EntryParamBlock& block) {
    const KZBackupProcedure procedure = BlockBackupProcedure(block);
    if (procedure == nullptr) {
        block.result = kBadParameter;
        return;
    }
    const std::optional<KZBackupEnvironment> environment = FreezeForPackage(block);
    if (!environment) return;
    const int32_t stackSize = block.longint != 0 ? std::abs(block.longint) : kDefaultStackSize;
    const ProcessNumber started = NewProcess(
        [procedure, environment = *environment]() mutable {
            SetProcessKind(CurrentProcess->number, ProcessKind::Package);
            procedure(&environment);
        },
        kBackupTimeSlice, -stackSize, BlockName(block).View());
    block.integer = static_cast<int16_t>(started);
    if (started == 0) {
        block.result = LastError != kNoError ? LastError : kMemoryFull;
        ThawDatabase();
        return;
    }
    SetProcessKind(started, ProcessKind::Package);
}

void EpEndBackup(EntryParamBlock&) {
    ThawDatabase();
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpBeginPrintNesting, EpBeginPrintNesting},
    {KZEpEndPrintNesting, EpEndPrintNesting},
    {KZEpGetPrintNesting, EpGetPrintNesting},
    {KZEpReservePrinter, EpReservePrinter},
    {KZEpReleasePrinter, EpReleasePrinter},
    {KZEpTryReservePrinter, EpTryReservePrinter},
    {KZEpBackupCall, EpBackupCall},
    {KZEpGetPrintRecord, EpGetPrintRecord},
    {KZEpBeginBackupProcess, EpBeginBackupProcess},
    {KZEpEndBackup, EpEndBackup},
    {KZEpClearBackupFlag, EpClearBackupFlag},
    {KZEpSetBackupFlag, EpSetBackupFlag},
    {KZEpIsBackupRunning, EpIsBackupRunning},
    {KZEpStartScheduledBackup, EpStartScheduledBackup},
};

}  // namespace

void DescribeFile(const std::string& hostPath, PStringRef name, int16_t& folder) {
    name.Clear();
    folder = 0;
    if (hostPath.empty()) return;
    const std::string own = EngineNameOf(host::LastName(hostPath));
    if (own.size() <= name.capacity()) name.Assign(own);
    const auto [error, directory] = WorkingDirectoryOf(host::ParentFolder(hostPath));
    if (!error) folder = directory;
}

std::span<const SelectorEntry> PrintingSelectors() {
    return kSelectors;
}

}  // namespace kz
