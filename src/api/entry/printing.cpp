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
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/windows.h"
#include "print/printer_reservation.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/shims/printing.h"
#include "shell/win32/frame_area.h"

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

// The window that tells the user which process waits for the printer and which one holds it.
constexpr int16_t kPrinterWaitList = 173;
constexpr int16_t kHolderItem = 2;
constexpr int16_t kWaiterItem = 3;
constexpr int16_t kEngineFont = 1;
constexpr int16_t kEngineFontSize = 12;
constexpr int32_t kPrinterWaitReference = -1710;
constexpr int32_t kRedrawTicks = 300;
// In pixels: the window below the top of the frame, and its two lines of text.
struct WaitWindowLayout {
    int16_t width = 360;
    int16_t height = 56;
    int16_t top = 60;
    int16_t margin = 12;
    int16_t firstBaseline = 22;
    int16_t secondBaseline = 42;
};
constexpr WaitWindowLayout kWaitLayout;

class PrinterWaitWindow {
public:
    PrinterWaitWindow() {
        const Rect frame = GetFrameContentRect();
        const auto left = static_cast<int16_t>((frame.left + frame.right - kWaitLayout.width) / 2);
        const auto top = static_cast<int16_t>(frame.top + kWaitLayout.top);
        const Rect place{top, left, static_cast<int16_t>(top + kWaitLayout.height),
                         static_cast<int16_t>(left + kWaitLayout.width)};
        window_ = TbNewCWindow(nullptr, place, "", true, kDialogBoxWindow, kInFrontOfAll, false,
                               kPrinterWaitReference);
    }
    ~PrinterWaitWindow() {
        if (window_ != nullptr) TbDisposeWindow(window_);
    }
    PrinterWaitWindow(const PrinterWaitWindow&) = delete;
    PrinterWaitWindow& operator=(const PrinterWaitWindow&) = delete;

    void Draw(ProcessNumber holder) const {
        if (window_ == nullptr) return;
        const ScopedPort port(window_);
        const ScopedDrawingState state;
        TbTextFont(kEngineFont);
        TbTextSize(kEngineFontSize);
        TbEraseRect(window_->portRect);
        const ProcessRecord* holding = FindLiveProcess(holder);
        DrawLine(kWaitLayout.firstBaseline, kWaiterItem, CurrentProcess->name.View());
        DrawLine(kWaitLayout.secondBaseline, kHolderItem,
                 holding != nullptr ? holding->name.View() : std::string_view());
    }

private:
    static void DrawLine(int16_t baseline, int16_t item, std::string_view name) {
        std::string line(GetIndStringCached(kPrinterWaitList, item).View());
        line += name;
        TbMoveTo(kWaitLayout.margin, baseline);
        TbDrawString(PString255(line));
    }

    WindowPtr window_ = nullptr;
};

// While another process holds the printer the wait window says so, drawn afresh every few
// seconds; the wait ends when the printer is free, the caller is asked to stop or the program
// quits, or at once where nothing can wait, as on the main stack. Whether the printer is free at
// the end. Yields.
bool WaitForPrinterInWindow() {
    const PrinterWaitWindow window;
    const ProcessRecord* waiter = CurrentProcess;
    const auto waitIsOver = [waiter] {
        return PrinterHolder() == 0 || waiter->abortRequested || QuitInProgress;
    };
    while (!waitIsOver()) {
        window.Draw(PrinterHolder());
        const uint32_t redraw = TbTickCount() + kRedrawTicks;
        const auto redrawDue = [&] { return TbTickCount() >= redraw; };
        WaitUntil([&] { return waitIsOver() || redrawDue(); });
        if (!waitIsOver() && !redrawDue()) break;
    }
    return PrinterHolder() == 0;
}

// 272 is the process that held the printer when the call began. A caller that is asked to stop
// while it waits, or a program that quits, leaves without the printer. Yields.
void EpReservePrinter(EntryParamBlock& block) {
    const ProcessNumber holder = PrinterHolder();
    block.number1 = holder;
    if (holder == 0 || holder == CurrentProcessNumber) {
        ReservePrinter();
        return;
    }
    if (!WaitForPrinterInWindow()) {
        block.result = kPrintAborted;
        return;
    }
    ReservePrinter();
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

// Kinds other than 1 and 2 start nothing and answer 0. Yields.
void EpStartScheduledBackup(EntryParamBlock& block) {
    if (block.number1 != 1 && block.number1 != 2) return;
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
        TbSysBeep(kRefusalBeepTicks);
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
