// Processes and the environment. A package starts, pauses, delays and ends the engine's
// cooperative processes and reads their state; every number it names is checked against the
// process list, and one that names no process changes nothing.
#include <algorithm>
#include <cstring>
#include <string>

#include "api/bridge/controller/form_controller.h"
#include "api/engine_bridge.h"
#include "api/entry/selector_table.h"
#include "api/packages/package_table.h"
#include "api/process_hooks.h"
#include "db/engine/data_file.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/sequence_numbers.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "editors/pictures/window/picture_editor_alone.h"
#include "editors/users/current_user.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/four_char_code.h"
#include "platform/host/file_system.h"
#include "platform/host/stack_space.h"
#include "platform/host/system_info.h"
#include "platform/result_code.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/folders.h"
#include "shell/application.h"
#include "shell/preferences.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/progress.h"
#include "shell/shell_services.h"
#include "ui/toolkit/looks/look_message.h"
#include "web/gif/gif_writer.h"

namespace kz {

namespace {

// What a package's process runs: its procedure with the parameter that the engine gives it.
using PackageProcedure = void(KZ_CALL*)(int32_t parameter);
constexpr int32_t kPackageProcessParameter = 1;
constexpr int kPackageTimeSlice = -1;
constexpr ResultCode kStackFull = -9996;

void EpReturnOne(EntryParamBlock& block) {
    block.number1 = 1;
}

void EpGetNil(EntryParamBlock& block) {
    block.reference = Ref32<void>(nullptr);
}

// The package whose call is running: its key during a host selector, its routine's declaration
// list during a routine; 0 outside packages.
void EpGetCurrentPackage(EntryParamBlock& block) {
    block.number1 = CurrentPackageKey;
}

// The last loaded package with the resource id in the low word of number1, and its data slot.
void EpFindPackage(EntryParamBlock& block) {
    const int number = FindPackageByResourceId(static_cast<int16_t>(block.number1));
    const PackageEntry* package = FindPackage(number);
    block.number2 = number;
    SetReferenceWord(block, package != nullptr ? package->dataSlot : 0);
}

void EpGetOutputCharMap(EntryParamBlock& block) {
    block.reference = Ref32<void>(static_cast<void*>(CurrentProcess->outputMap.data()));
}

void EpGetInputCharMap(EntryParamBlock& block) {
    block.reference = Ref32<void>(static_cast<void*>(CurrentProcess->inputMap.data()));
}

// Bit 31 - n of the word is flag n.
enum EnvironmentFlag : uint32_t {
    kAlwaysSet = 1u << 30,
    kProgressMessagesOn = 1u << 28,
    kNoScreen = 1u << 24,
};

// The files the engine works with. The data file, its segments and the log are held by no
// reference that a package could use, so their slots are 0; their names and folders are given.
void EpGetEnvironment(EntryParamBlock& block) {
    block.reference = Ref32<void>(nullptr);
    block.longint = ApplicationResourceFile;
    block.integer = 0;
    block.table = StructureResourceFile;
    block.record = 0;
    block.field = 0;
    uint32_t flags = kAlwaysSet;
    if (CurrentProcess->progressAllowed) flags |= kProgressMessagesOn;
    if (CurrentProcess->isWebProcess) flags |= kNoScreen;
    block.number1 = static_cast<int32_t>(flags);
    block.number2 = static_cast<int32_t>(kEngineVersionCode);
    BlockName(block).Assign(StructureFileName.View());
    block.number3 = StructureFolder;
    const std::vector<DataSegment> segments = DataSegmentTable();
    int16_t dataFolder = 0;
    DescribeFile(segments.empty() ? std::string() : segments.front().path, BlockAlpha(block),
                 dataFolder);
    block.number4 = dataFolder;
}

// What the data file keeps for each table, in a handle of the engine's that each call writes
// afresh. The data file's segments and its parameters are held in no record that a package could
// read, so those two slots are 0, as they are for the environment.
void EpGetEngineTables(EntryParamBlock& block) {
    // A package that disposed of it gets a new one.
    static Handle published = nullptr;
    if (!IsLiveHandle(published)) published = toolbox::NewHandle(0);
    std::vector<KZTableCounts> counts(static_cast<size_t>(TableCount()));
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        counts[static_cast<size_t>(table - 1)] = {.recordNumbers = CountRecordNumbers(table),
                                                  .sequenceCounter = GetSequenceCounter(table),
                                                  .reserved = {}};
    }
    const auto size = static_cast<int32_t>(counts.size() * sizeof(KZTableCounts));
    block.number1 = 0;
    block.number2 = 0;
    if (published == nullptr || toolbox::SetHandleSize(published, size) != kNoError) {
        block.reference = Ref32<void>(nullptr);
        block.result = kMemoryFull;
        return;
    }
    std::memcpy(*published, counts.data(), counts.size() * sizeof(KZTableCounts));
    block.reference = Ref32<void>(static_cast<void*>(published));
}

// The block that code outside a package's call is given to find the engine by, as the floating
// windows' handler is: the record of the engine's version and entry point that packages receive
// at their initialisation. It lives as long as the program.
void EpGetCodeResourceBlock(EntryParamBlock& block) {
    block.reference = Ref32<void>(EngineCallbackBlock());
}

// 1 to 4; the default look while none has been selected.
void EpGetInterfaceLook(EntryParamBlock& block) {
    block.number1 =
        CurrentLookDrawer != nullptr ? GetLookNumber(CurrentLookDrawer) : DefaultLookNumber();
}

void EpShowProgressMessages(EntryParamBlock& block) {
    CurrentProcess->progressAllowed = block.number1 != 0;
}

// The names of both lists, each in 32 bytes, the first list first, in a new handle of the
// caller's; 272 and 276 count the two lists.
template <typename Record, auto List>
void HandOutNames(EntryParamBlock& block) {
    constexpr size_t kNameSize = 32;
    static_assert(sizeof(PString31) == kNameSize);
    std::vector<uint8_t> names;
    for (size_t table = 0; table < UserTables.size(); ++table) {
        const std::vector<Record>& records = UserTables[table].*List;
        (table == 0 ? block.number1 : block.number2) = static_cast<int32_t>(records.size());
        for (const Record& record : records) {
            const uint8_t* stored = record.name.Stored();
            names.insert(names.end(), stored, stored + kNameSize);
        }
    }
    const Handle list =
        toolbox::CopyPointerToHandle(names.data(), static_cast<int32_t>(names.size()));
    block.reference = Ref32<void>(static_cast<void*>(list));
    if (list == nullptr) block.result = kMemoryFull;
}

// 1 when the process shows no form.
void EpGetFormPage(EntryParamBlock& block) {
    const FormWindow* window = RunningFormWindow();
    block.number1 = window != nullptr && window->currentPage > 0 ? window->currentPage : 1;
}

// A package's area that is about to read or change the values of the process's form has the form
// drawn again once its call ends: the display of the form's page begins now, once for the call,
// and the end of the area's call draws what changed and closes it. Outside an area's call there
// is nothing to close it, and nothing is begun.
void EpInitFormObjects(EntryParamBlock&) {
    FormWindow* window = RunningFormWindow();
    FormProcessState& state = CurrentFormState();
    if (window == nullptr || !state.insidePluginCall || state.redrawRequested) return;
    if (BeginFormDisplay(window->pageObjects, window->record.get())) state.redrawRequested = true;
}

// The text being edited in the entry of the process's form; 0 while no entry is open. The record
// stays the form window's.
void EpGetEntryTextRecord(EntryParamBlock& block) {
    const FormWindow* window = RunningFormWindow();
    block.reference =
        Ref32<void>(window != nullptr ? static_cast<void*>(window->entryText) : nullptr);
}

// A new GIF image, the package's own, of the picture in its handle at 266; 0 when the picture is
// empty or memory is short.
void EpPictureToGif(EntryParamBlock& block) {
    const Handle picture = LiveHandleFromValue(block.reference.Value());
    block.number1 = 0;
    if (picture == nullptr) {
        block.result = kBadParameter;
        return;
    }
    block.number1 = Ref32<void>(static_cast<void*>(GifWriter(picture))).Value();
}

void EpGetCurrentUser(EntryParamBlock& block) {
    block.number1 = CurrentUserNumber != 0 ? CurrentUserNumber : 1;
}

// The procedure is the package's own code, which the engine cannot confirm; a package is trusted
// to pass one of its functions. Null starts nothing.
void EpNewProcess(EntryParamBlock& block) {
    const auto procedure = reinterpret_cast<PackageProcedure>(block.reference.Get());
    if (procedure == nullptr) {
        block.result = kBadParameter;
        return;
    }
    const int32_t stackSize = block.number3 != 0 ? block.number3 : kDefaultStackSize;
    const ProcessNumber number = NewProcess(
        [procedure] {
            SetProcessKind(CurrentProcess->number, ProcessKind::Package);
            procedure(kPackageProcessParameter);
        },
        kPackageTimeSlice, stackSize, BlockAlpha(block).View());
    block.number1 = number;
    if (number != 0) SetProcessKind(number, ProcessKind::Package);
}

// Nothing after the call runs in the calling process. Outside a process there is none to end.
void EpEndCurrentProcess(EntryParamBlock& block) {
    if (GetCurrentProcessNumber() == 0) {
        block.result = KZResultNoSuchSelector;
        return;
    }
    ExitCurrentProcess();
}

void EpPauseProcess(EntryParamBlock& block) {
    PauseProcess(block.number1);
}

void EpResumeProcess(EntryParamBlock& block) {
    ResumeProcess(block.number1);
}

void EpDelayProcess(EntryParamBlock& block) {
    SetProcessDelay(block.number1, block.number2);
}

void EpGetCurrentProcess(EntryParamBlock& block) {
    block.number1 = GetCurrentProcessNumber();
}

// With no window given: the front one (276 = 0) or the front one that does not float (276 = 1).
void EpGetWindowProcess(EntryParamBlock& block) {
    if (block.reference.Value() == 0) {
        WindowRecord* front = block.number2 == 0   ? toolbox::FrontWindow()
                              : block.number2 == 1 ? GetFrontNonFloatingWindow()
                                                   : nullptr;
        block.reference = Ref32<void>(static_cast<void*>(front));
        if (front == nullptr || FindSchedulerWindow(front) == nullptr) {
            block.number1 = 0;
            return;
        }
    }
    if (WindowRecord* window = BlockWindow(block)) block.number1 = GetWindowProcess(window);
}

void EpSetWindowProcess(EntryParamBlock& block) {
    if (FindLiveProcess(block.number1) == nullptr) {
        block.result = KZResultNoSuchSelector;
        return;
    }
    if (WindowRecord* window = BlockWindow(block)) SetWindowProcess(window, block.number1);
}

void EpYield(EntryParamBlock&) {
    SwitchToSchedulerIfDue();
}

void EpYieldTime(EntryParamBlock&) {
    YieldToScheduler();
}

void EpGetProcessInfo(EntryParamBlock& block) {
    const ProcessRecord* process = FindProcessRecord(block.number1);
    if (process == nullptr) return;
    BlockAlpha(block).Assign(process->name.View());
    block.number2 = static_cast<int32_t>(GetProcessState(block.number1));
    block.number3 = GetProcessTime(block.number1, block.number4);
}

void EpCountProcesses(EntryParamBlock& block) {
    int32_t users = 0;
    for (int number = 1; number <= ProcessCount; ++number) {
        const ProcessRecord* process = FindLiveProcess(number);
        if (process != nullptr && static_cast<int32_t>(process->kind) > 0) ++users;
    }
    block.number1 = ProcessCount;
    block.number2 = users;
}

// A request to stop: the process's waits end and it is told to abort.
void EpStopProcess(EntryParamBlock& block) {
    if (ProcessRecord* process = FindLiveProcess(block.number1)) process->abortRequested = true;
}

void EpGetProcessQuitFlag(EntryParamBlock& block) {
    const ProcessRecord* process =
        block.number1 == 0 ? CurrentProcess : FindProcessRecord(block.number1);
    block.flag1 = process != nullptr && (process->abortRequested || QuitInProgress) ? 1 : 0;
}

int32_t KZ_CALL PurgeForPackage(int32_t /*unused*/, int32_t bytesWanted) {
    return PurgeDatabaseCaches(bytesWanted);
}

// A package that keeps memory of its own frees the engine's unchanged cache pages when it runs
// short, through the routine whose address this gives.
void EpGetPurgeProc(EntryParamBlock& block) {
    const KZPurgeProcedure routine = &PurgeForPackage;
    block.reference = Ref32<void>(reinterpret_cast<void*>(routine));
}

// The event at the reference slot, into the queue of process number1 or, for kFrontProcess, of the
// front one. A number that names no process posts nothing.
void EpPostEvent(EntryParamBlock& block) {
    constexpr int32_t kFrontProcess = -2;
    const auto* event = static_cast<const KZEventRecord*>(block.reference.Get());
    if (event == nullptr) {
        block.result = kBadParameter;
        return;
    }
    const int process = block.number1 == kFrontProcess ? int{FrontProcessNumber} : block.number1;
    PostProcessEvent(FromEntryEvent(*event), process);
}

// Where the running process's next thermometer appears: the low halves of number1 to number4 are
// its left, top, right and bottom.
void EpSetProgressRect(EntryParamBlock& block) {
    SetProgressRect(Rect(int16_t(block.number2), int16_t(block.number1), int16_t(block.number4),
                         int16_t(block.number3)));
}

constexpr FourCharCode kPathRequest = "PATH"_code;

// Into the package's buffer at the address in number3, of number4 bytes: the settings folder and,
// when there is room for it and a zero byte, the maker's folder below it. number4 then holds the
// length written.
void WriteMakerFolderPath(EntryParamBlock& block) {
    constexpr std::string_view kMakerFolder = "\\TEV\\";
    auto* buffer = static_cast<char*>(Ref32<void>::FromValue(block.number3).Get());
    if (buffer == nullptr || block.number4 < 0) {
        block.result = kBadParameter;
        return;
    }
    const size_t capacity = size_t(block.number4);
    std::string path = WindowsToMacText(win32::GetWindowsDirectoryA());
    // The folder, its terminating zero and a byte to spare must fit.
    if (!path.empty() && path.size() + kMakerFolder.size() + 1 < capacity) {
        path.append(kMakerFolder).push_back('\0');
    }
    const size_t written = std::min(path.size(), capacity);
    std::memcpy(buffer, path.data(), written);
    block.number4 = static_cast<int32_t>(written);
}

// The program's own resource file, by its folder and its name; with 'PATH' at number2 the path of
// the maker's folder as well.
void EpGetEngineResourceFile(EntryParamBlock& block) {
    int16_t folder = 0;
    const std::string path = host::JoinPath(host::ProgramFolder(), kProgramResourceFileName);
    DescribeFile(path, BlockName(block), folder);
    block.number1 = folder;
    if (static_cast<FourCharCode>(block.number2) == kPathRequest) WriteMakerFolderPath(block);
}

// The program quits as it does when the system ends the session: the exit method runs, every
// process ends, the database is closed and the program exits. Does not return.
void EpQuit(EntryParamBlock&) {
    QuitForEndSession();
}

void EpCheckStack(EntryParamBlock& block) {
    block.number2 = FreeStackSpace();
    if (block.number2 < block.number1) block.result = kStackFull;
}

// The picture at 266, of the kind at 284, in the stand-alone picture editor titled by the name at
// 10. 272 is then the edited picture (new, the caller's), null when the user declined the changes,
// or the caller's own when the form was left without validating it. A PICT handle that the
// memory manager does not know is refused.
void RunPictureEditor(EntryParamBlock& block, FourCharCode kind) {
    void* given = block.reference.Get();
    EditorPicture picture;
    if (kind == kEditorPictData && IsLiveHandle(given)) {
        picture = EditorPicture::OfData(static_cast<Handle>(given));
    } else if (kind == kEditorPictureValue) {
        picture = EditorPicture::OfValue(static_cast<PictureValue*>(given));
    } else if (kind == kEditorPictureShape) {
        picture = EditorPicture::OfShape(static_cast<PictureShape*>(given));
    }
    MacText255 title;
    title.SetCText(std::string(BlockName(block).View()).c_str(), TextEncoding::Mac);
    PictureEditorAloneDialog dialog(picture, title);
    dialog.DoModal(0);
    void* result = given;
    if (dialog.GetOutcome() == EditorOutcome::Declined) result = nullptr;
    if (dialog.GetOutcome() == EditorOutcome::Saved) {
        EditedPicture edited = dialog.TakeResult();
        if (Handle* data = std::get_if<Handle>(&edited)) result = *data;
        if (auto* value = std::get_if<std::unique_ptr<PictureValue>>(&edited)) {
            result = value->release();
        }
        if (auto* shape = std::get_if<std::unique_ptr<PictureShape>>(&edited)) {
            result = shape->release();
        }
    }
    block.number1 = Ref32<void>(result).Value();
}

bool IsEditorKind(FourCharCode kind) {
    return kind == kEditorPictData || kind == kEditorPictureValue || kind == kEditorPictureShape;
}

// The form named at 10 runs as the modal dialog of a plain form controller of the class library,
// which answers at 272 whether it was accepted. With a picture's kind at 284 in place of a table,
// the picture at 266 is edited instead. The controller reaches the engine through the class
// library's bridge, so without the class library there is none. Yields.
void EpRunFormController(EntryParamBlock& block) {
    if (LiveControllers == nullptr) {
        block.result = KZResultNotAvailable;
        return;
    }
    const auto kind = static_cast<FourCharCode>(block.number4);
    if (IsEditorKind(kind)) return RunPictureEditor(block, kind);
    const std::string form(BlockName(block).View());
    FormController controller(nullptr, form.c_str());
    block.number1 = controller.DoModal(0);
}

// Not offered, each for its reason:
//  - calling a code resource would run the bytes of a resource file as machine code, which nothing
//    has checked; the engine runs only code of the packages it loaded as shared objects;
//  - the platform layer keeps the Toolbox's state itself, at the host's width, so there is no
//    record of four-byte copies of it, and one made for packages would not follow its changes;
//  - no colour sets are named for the table of standard colours, and a made-up one would be read
//    as if it were meant.
constexpr SelectorEntry kSelectors[] = {
    {KZEpGetCurrentPackage, EpGetCurrentPackage},
    {KZEpGetOutputCharMap, EpGetOutputCharMap},
    {KZEpGetInputCharMap, EpGetInputCharMap},
    {KZEpSetUnusedFlag, DoNothing},
    {KZEpReturnOne, EpReturnOne},
    {KZEpGetEnvironment, EpGetEnvironment},
    {KZEpShowProgressMessages, EpShowProgressMessages},
    {KZEpFindPackage, EpFindPackage},
    {KZEpInitFormObjects, EpInitFormObjects},
    {KZEpGetPurgeProc, EpGetPurgeProc},
    {KZEpCallCodeResource, AnswerNotAvailable},
    {KZEpGetCodeResourceBlock, EpGetCodeResourceBlock},
    {KZEpGetFormPage, EpGetFormPage},
    {KZEpGetEntryTextRecord, EpGetEntryTextRecord},
    {KZEpNewProcess, EpNewProcess},
    {KZEpEndCurrentProcess, EpEndCurrentProcess},
    {KZEpPauseProcess, EpPauseProcess},
    {KZEpResumeProcess, EpResumeProcess},
    {KZEpDelayProcess, EpDelayProcess},
    {KZEpGetWindowProcess, EpGetWindowProcess},
    {KZEpGetCurrentProcess, EpGetCurrentProcess},
    {KZEpSetWindowProcess, EpSetWindowProcess},
    {KZEpYield, EpYield},
    {KZEpGetProcessInfo, EpGetProcessInfo},
    {KZEpCountProcesses, EpCountProcesses},
    {KZEpGetNamedData, AnswerNoSuchOperation},
    {KZEpPutNamedData, AnswerNoSuchOperation},
    {KZEpSetUnusedFlagB, DoNothing},
    {KZEpClearUnusedFlagB, DoNothing},
    {KZEpGetUserNames, HandOutNames<UserRecord, &UserTable::users>},
    {KZEpGetEngineTables, EpGetEngineTables},
    {KZEpGetEngineResourceFile, EpGetEngineResourceFile},
    {KZEpSetProgressRect, EpSetProgressRect},
    {KZEpYieldTime, EpYieldTime},
    {KZEpUnsupported127, AnswerNoSuchOperation},
    {KZEpGetNil, EpGetNil},
    {KZEpStopProcess, EpStopProcess},
    {KZEpQuit, EpQuit},
    {KZEpGetGroupNames, HandOutNames<GroupRecord, &UserTable::groups>},
    {KZEpNoOp154, DoNothing},
    {KZEpNoOp155, DoNothing},
    {KZEpStartProcess, EpNewProcess},
    {KZEpGetToolboxInitRecord, AnswerNotAvailable},
    {KZEpGetStandardColors, AnswerNotAvailable},
    {KZEpGetInterfaceLook, EpGetInterfaceLook},
    {KZEpPostEvent, EpPostEvent},
    {KZEpPictureToGif, EpPictureToGif},
    {KZEpCheckStack, EpCheckStack},
    {KZEpGetCurrentUser, EpGetCurrentUser},
    {KZEpRunFormController, EpRunFormController},
    {KZEpGetProcessQuitFlag, EpGetProcessQuitFlag},
    {KZEpUnsupported423, AnswerNoSuchOperation},
};

}  // namespace

std::span<const SelectorEntry> ProcessSelectors() {
    return kSelectors;
}

}  // namespace kz
