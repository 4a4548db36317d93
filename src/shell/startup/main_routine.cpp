/*
 * Brings the engine up, runs it and takes it down again on one thread stack. StartEngineGlobals
 * loads the two settings handles, fills their gaps with defaults and derives the memory sizes and
 * the background window from them. RunOuterLoop then creates the user and cache-flush processes
 * and drives the main loop until QuitInProgress and UserProcessFinished are both set or no process
 * is left. StopEngineGlobals releases what was loaded, so nothing that reads the settings may be
 * moved outside these two calls unless it can cope with a null handle.
 */
#include "shell/startup/main_routine.h"

#include <cstdlib>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "db/engine/flush_process.h"
#include "db/files/close_database.h"
#include "foundation/resources.h"
#include "foundation/window/windows.h"
#include "language/code/vocabulary.h"
#include "platform/byte_io.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/application.h"
#include "shell/memory/engine_heap.h"
#include "shell/menus/help_menu.h"
#include "shell/preferences.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/quit.h"
#include "shell/processes/scheduler.h"
#include "shell/resources/res_file.h"
#include "shell/resources/swap_templates.h"
#include "shell/shell_services.h"
#include "shell/shims/printing.h"
#include "shell/startup/application_setup.h"
#include "shell/startup/environment.h"
#include "shell/startup/menu_bars.h"
#include "shell/win32/frame_area.h"
#include "shell/window_titles.h"
#include "ui/toolkit/drawing/system_colors.h"

namespace kz {

// Ends the outer loop only together with QuitInProgress; by itself it changes nothing there.
bool UserProcessFinished = false;
WindowRecord* BackgroundWindow = nullptr;
// Wide limits that hold until StartEngineGlobals sets them to the frame's content rectangle.
Rect DragBounds{-32000, -32000, 32000, 32000};

namespace {

// Ten seconds, at 60 ticks a second.
constexpr int32_t kPatienceTicks = 600;
constexpr int32_t kFlushStackSize = 12000;
constexpr int32_t kLeastUserStack = 50000;
constexpr int32_t kLeastCacheSize = 300000;
constexpr int32_t kMostCacheSize = 6000000;
constexpr int16_t kStartupMessages = 80;

Handle MemoryReserve = nullptr;

// A resource of the program's files, copied and made `size` bytes long; the bytes it lacks are 0.
Handle LoadSettingsResource(FourCharCode type, size_t size) {
    const Handle stored = toolbox::GetResource(type, 0);
    // The defaults are later written into the handle, so it has to be a copy and not the resource
    // itself. A missing resource starts empty and ends up all zeros, which the default steps then
    // fill in.
    Handle copy = stored != nullptr ? toolbox::CopyHandle(stored) : toolbox::NewHandle(0);
    if (copy == nullptr) return nullptr;
    const size_t had = HandleBytes(copy).size();
    if (toolbox::SetHandleSize(copy, static_cast<int32_t>(size)) != kNoError) return copy;
    if (had < size)
        std::fill(HandleBytes(copy).begin() + static_cast<ptrdiff_t>(had), HandleBytes(copy).end(),
                  0);
    return copy;
}

// The offset counts bytes from the start of the settings. The handle must be loaded already;
// CustSetting16 is the reader that checks.
template <std::integral T>
T ReadSetting(Handle settings, size_t offset) {
    ByteReader reader(HandleBytes(settings), kNativeOrder);
    reader.Seek(offset);
    return reader.Integer<T>();
}

template <std::integral T>
void WriteSetting(Handle settings, size_t offset, T value) {
    StoreInteger(HandleBytes(settings).subspan(offset, sizeof value).data(), value, kNativeOrder);
}

// Zero counts as not set, so a zero stored on purpose is replaced as well. Negative values stay.
void DefaultSetting16(Handle settings, size_t offset, int16_t fallback) {
    if (ReadSetting<int16_t>(settings, offset) == 0) WriteSetting(settings, offset, fallback);
}

void LoadCustSettings() {
    CustSettings = LoadSettingsResource("CUST"_code, kCustSettingsSize);
    DefaultSetting16(CustSettings, kHeapUnitsOffset, 64);
    DefaultSetting16(CustSettings, kPoolBlocksOffset, 2);
    DefaultSetting16(CustSettings, kPoolBlockKbOffset, 768);
}

// A memory preference of 0 is filled in from the program's own settings before it is used.
void FillMemoryPreference(int16_t id, int32_t fromSettings) {
    // Once written, the preference wins over the settings: a later change to the program's
    // resource has no effect on a user whose preference is no longer 0.
    if (GetPreferenceLong("mem!"_code, id, 0) != 0) return;
    // A preference file that cannot be written leaves the default in force, which is all it would
    // have held.
    DiscardResult(SetPreferenceLong("mem!"_code, id, fromSettings),
                  "a setting that cannot be kept is asked for again next time");
}

// With the defaults, 768 KB gives blocks of 786432 bytes, and 2 of them make a pool of 1572864.
// The fallbacks of 0xC0000 and 5 count only where a preference cannot be found even after it was
// filled in.
void ReadMemoryPreferences() {
    FillMemoryPreference(0, ReadSetting<int16_t>(CustSettings, kPoolBlockKbOffset) * 1024);
    FillMemoryPreference(1, ReadSetting<int16_t>(CustSettings, kPoolBlocksOffset));
    FillMemoryPreference(-2, ReadSetting<int16_t>(CustSettings, kHeapUnitsOffset) * 16384);
    const int32_t blockSize = GetPreferenceLong("mem!"_code, 0, 0xC0000);
    const int32_t blockCount = GetPreferenceLong("mem!"_code, 1, 5);
    // The product is taken in 64 bits because two large preferences can exceed 32. It is then held
    // between 0 and INT32_MAX.
    MemoryPoolSize =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{blockSize} * blockCount, 0, INT32_MAX));
}

// Leaves from the middle of the start, so StopEngineGlobals does not run after it.
[[noreturn]] void RefuseToStart(std::string_view reason) {
    host::WriteDiagnostic("KZ: " + std::string(reason));
    ExitProgram(EXIT_FAILURE);
}

void ApplyMemoryDefaults() {
    // A cache below 300000 is raised without a word, but one above 6000000 is not lowered: it
    // stops the start below.
    const int32_t cache =
        std::max(ReadSetting<int32_t>(CustSettings, kCacheSizeOffset), kLeastCacheSize);
    WriteSetting(CustSettings, kCacheSizeOffset, cache);
    if (ReadSetting<int32_t>(CustSettings, kUserStackOffset) == 0) {
        WriteSetting(CustSettings, kUserStackOffset, kLeastUserStack);
    }
    if (cache > kMostCacheSize) RefuseToStart(GetIndStringCached(kStartupMessages, 1).View());
}

void LoadIntkSettings() {
    IntkSettings = LoadSettingsResource("INTK"_code, kIntkSettingsSize);
    // Each row holds an offset, the least value allowed and the value used in place of a smaller
    // one, which need not be the least. At offset 2 a 0 becomes 12; at offset 6 a 0 stays and a -1
    // becomes 4. There is no upper limit.
    const struct {
        size_t offset;
        int16_t least;
        int16_t fallback;
    } kRanges[] = {{0, 0, 1}, {2, 1, 12}, {4, 1, 9}, {6, 0, 4}, {8, 1, 9}};
    for (const auto& [offset, least, fallback] : kRanges) {
        if (ReadSetting<int16_t>(IntkSettings, offset) < least) {
            WriteSetting(IntkSettings, offset, fallback);
        }
    }
}

// The window behind all document windows: the frame's content, in front of all, without a close
// box. It starts far off the screen; the user process places it. A window made first only to be
// measured gives the height of a title bar.
void MakeBackgroundWindow() {
    const WindowPtr measured =
        toolbox::NewWindow(nullptr, {-20000, -20000, -19800, -19800}, "", WindowShown::No,
                           kZoomDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
    // The structure region includes the title bar and the content region does not, so the
    // difference in height is what the window's decoration takes up.
    TitleBarHeight = static_cast<int16_t>(measured->structureRegion.Bounds().Height() -
                                          measured->contentRegion.Bounds().Height());
    const Rect content = GetFrameContentRect();
    // Keeps the size of the frame's content and puts its corner at -10000, -10000. A left edge of
    // 4, for example, is moved by -10004.
    const Rect bounds = content.Moved(-10000 - content.left, -10000 - content.top);
    BackgroundWindow = toolbox::NewWindow(
        nullptr, bounds, GetIndStringCached(kWindowTitlesListId, kApplicationNameItem),
        WindowShown::Yes, kZoomDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
    toolbox::SelectWindow(BackgroundWindow);
    toolbox::DisposeWindow(measured);
    toolbox::SetPort(BackgroundWindow);
}

void ReadWindowPlacement() {
    // Five 16-bit fields in a row, from byte 26 to byte 35. CustSettings must be loaded before
    // this runs.
    DefaultWindowPlacement = {
        .mode = static_cast<WindowPlacement::Mode>(ReadSetting<int16_t>(CustSettings, 26)),
        .bounds = {ReadSetting<int16_t>(CustSettings, 28), ReadSetting<int16_t>(CustSettings, 30),
                   ReadSetting<int16_t>(CustSettings, 32), ReadSetting<int16_t>(CustSettings, 34)},
    };
}

// The order carries dependencies. The settings are loaded before the placement, the memory sizes
// and the cache are read from them, and the windows are initialized before the background window
// is made.
void StartEngineGlobals() {
    ApplicationResourceFile = toolbox::CurrentResourceFile();
    StartClassLibrary(EntryPointDispatcher);
    UserLoopIdle = true;
    if (LoadSwapTemplates(0) != kNoError) RefuseToStart("the byte-swap templates cannot be read");
    LoadLanguageResources();
    ReadEnvironment();
    ApplicationSignature = "KZ06"_code;
    InitPreferencesAndFolders();
    ForcedStopRequested = false;
    InstallStartupHooks();
    FlushProcessNumber = 0;
    toolbox::InitializeWindows();
    LoadSystemColors();
    MemoryReserve = toolbox::NewHandle(64000);
    DragBounds = GetFrameContentRect();
    CheckLayerVersion();
    LoadEnvironmentPalette();
    LoadCustSettings();
    ReadWindowPlacement();
    ReadMemoryPreferences();
    ApplyMemoryDefaults();
    ResFileInit();
    InitHelpMenu();
    LoadIntkSettings();
    MakeBackgroundWindow();
    QuitInProgress = false;
    UserProcessFinished = false;
    InitApplication();
    InitScheduler();
}

// Each global is null before its handle is disposed of, so code that runs later finds no stale
// handle, and CustSetting16 answers 0 again.
void StopEngineGlobals() {
    RestorePatchesAtExit();
    toolbox::DisposeHandle(std::exchange(MemoryReserve, nullptr));
    toolbox::DisposeHandle(std::exchange(CustSettings, nullptr));
    toolbox::DisposeHandle(std::exchange(IntkSettings, nullptr));
    toolbox::DisposeHandle(std::exchange(PrintRecord, nullptr));
    StopClassLibrary();
}

void StartOuterLoopProcesses(const ProcessBody& userProcessBody) {
    // The flags are cleared before any process exists, since a value left set would end the outer
    // loop before its first pass.
    ForcedStopRequested = false;
    QuitInProgress = false;
    UserProcessFinished = false;
    FlushProcessNumber = 0;

    // Covers a stack setting that is too small but not 0, which ApplyMemoryDefaults leaves alone:
    // 20000 becomes 50000 here.
    const int32_t userStack =
        std::max(kLeastUserStack, ReadSetting<int32_t>(CustSettings, kUserStackOffset));
    UserProcessNumber =
        NewProcess(userProcessBody, 1, userStack, GetIndStringCached(kProcessNamesListId, 2));
    SetProcessKind(UserProcessNumber, ProcessKind::Main);
    FlushProcessNumber = NewProcess(CacheFlushProcessBody, 1, kFlushStackSize,
                                    GetIndStringCached(kProcessNamesListId, 1));
    SetProcessKind(FlushProcessNumber, ProcessKind::CacheFlush);
}

bool UserProcessIsThrough() {
    return (QuitInProgress && UserProcessFinished) || LiveProcessCount == 0;
}

void RunOuterLoop(const ProcessBody& userProcessBody) {
    StartOuterLoopProcesses(userProcessBody);
    while (!UserProcessIsThrough()) {
        // ForceEndProcesses sets both flags that end this loop, so after a forced stop one more
        // pass runs and the loop is left.
        if (ForcedStopRequested) ForceEndProcesses();
        RunMainLoopPass(EventFetch::Wait);
    }
    // A quit sequence already under way is only driven to its end, because starting another would
    // ask the user twice. Without one, the quit starts here.
    if (QuitSequenceRunning) {
        while (QuitSequenceRunning && LiveProcessCount > 0) RunMainLoopPass(EventFetch::Wait);
        return;
    }
    QuitRequested = true;
    QuitApplication(QuitManner::AskFirst);
}

}  // namespace

// Only marks the processes; each has to notice the request during the passes below. The time is
// checked between passes, so a single long pass can exceed the limit.
void ForceEndProcesses() {
    for (ProcessRecord* record : ProcessList) {
        if (record->inUse && !record->ended) record->abortRequested = true;
    }
    const uint32_t start = toolbox::TickCount();
    while (!(QuitInProgress && UserProcessFinished) &&
           std::abs(TicksSince(start)) <= kPatienceTicks) {
        RunMainLoopPass(EventFetch::Wait);
    }
    // Set even when the time ran out, so that the outer loop does not go on waiting for a user
    // process that never answered.
    QuitInProgress = true;
    UserProcessFinished = true;
}

int16_t CustSetting16(size_t offset) {
    // The field must fit whole: with 92 bytes, offset 90 is the last that can be read and 91
    // answers 0.
    if (CustSettings == nullptr || offset + sizeof(int16_t) > HandleBytes(CustSettings).size()) {
        return 0;
    }
    return ReadSetting<int16_t>(CustSettings, offset);
}

int MainRoutine(const ProcessBody& userProcessBody) {
    StartEngineGlobals();
    RunOuterLoop(userProcessBody);
    StopEngineGlobals();
    return EXIT_SUCCESS;
}

}  // namespace kz
