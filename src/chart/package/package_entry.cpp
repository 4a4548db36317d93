/*
 * Sorts the engine's calls by selector into start, quit, area events, hot-link requests and
 * commands. One heap record of globals serves them all, and apart from the start a call goes ahead
 * only if its data slot names that record. Around the routed work the entry counts nesting and
 * remembers the current document, so that a call made from within another hands the document back.
 * Quitting closes the documents while the off-screen port, editor and host still stand, then takes
 * those down; the record itself is freed only by the next start.
 */
#include "chart/package/package_entry.h"

#include "api/entry_block.h"
#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/command_dispatch.h"
#include "chart/document/clipboard.h"
#include "chart/document/documents.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/editor_menus.h"
#include "chart/engine/engine_calls.h"
#include "chart/objects/objects.h"
#include "chart/package/area_events.h"
#include "chart/package/package_host.h"
#include "chart/support/chart_defaults.h"
#include "platform/ref32.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/environment.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/scrap.h"

namespace kz::chart {
namespace {

// The one globals record of the package, which the data slot names. It outlives a quit, as the
// slot does, and is replaced at the next start.
ChartGlobals* PackageGlobals = nullptr;

// Bit 26 of the engine's environment flags.
constexpr uint32_t kEnvironmentFlagBit = 1u << 26;
// The note that an off-screen document was still open at the end: item 4 of the package's list.
constexpr int16_t kPackageStrings = 14510;
constexpr int16_t kOpenOffscreenItem = 4;
constexpr int kOpenOffscreenAlert = 14536;

// The globals that the slot names: only ever the package's own record.
ChartGlobals* BindGlobals(const int32_t* data) {
    if (data == nullptr || PackageGlobals == nullptr) return nullptr;
    // The slot's value is only compared here, not followed, so a stale or foreign reference ends
    // the call without being read through.
    if (Ref32<ChartGlobals>::FromValue(*data).Get() != PackageGlobals) return nullptr;
    // Code that is not handed the globals, such as the package host's link methods, finds them
    // through this setting.
    SetCurrentGlobals(PackageGlobals);
    return PackageGlobals;
}

void StartPackage(int32_t* data) {
    // A repeated start first releases what the old record owns, then frees it; the release works
    // through the record, so the two cannot be swapped.
    if (PackageGlobals != nullptr) {
        ReleaseChartPackage(*PackageGlobals);
        delete PackageGlobals;
    }
    PackageGlobals = new ChartGlobals();
    // This has to follow the release above, whose last step removes the host.
    InstallPackageHost();
    *data = Ref32<ChartGlobals>(PackageGlobals).Value();
    SetCurrentGlobals(PackageGlobals);
    PackageGlobals->hostPort = toolbox::GetPort();
    PackageGlobals->nestingDepth = 0;
    // The record stays in the slot even when this fails. RunSelector then checks ready before it
    // runs a command, but not before area events or link requests.
    DiscardResult(InitChartGlobals(*PackageGlobals), "the host does not read the start's status");
}

// A hot-link request carries the address of its kind and name in the result word; the process
// end shares selector -4 and carries -1 there instead.
bool IsHotLinkRequest(int32_t selector, const int32_t* result) {
    if (selector != KZPackFieldLinkData && selector != KZPackFileLinkData &&
        selector != KZPackSubscriberLinkData) {
        return false;
    }
    return result != nullptr && *result > 0;
}

// The parameter word has two readings: the address of the slots for areas and commands, and a
// plain number for link requests. The slots pointer is formed before the selector is known, so it
// must not be used in the link branch.
void RunSelector(ChartGlobals& globals, int32_t selector, uint32_t params, int32_t* result) {
    const auto* slots =
        static_cast<const Ref32<void>*>(Ref32<void>::FromValue(static_cast<int32_t>(params)).Get());
    if (selector == kAreaRoutine) {
        if (slots != nullptr) HandleAreaEvent(globals, slots);
    } else if (IsHotLinkRequest(selector, result)) {
        ServeHotLinkRequest(globals, selector, static_cast<int32_t>(params), result);
    } else if (selector >= kFirstCommand && selector <= kLastCommand && globals.ready != 0) {
        globals.commandOrigin = CommandOrigin::Language;
        CommandEntry(selector, slots, result);
    }
}

}  // namespace

void ChartPackageEntry(int32_t selector, uint32_t params, int32_t* data, int32_t* result) {
    // The start is handled before binding, because no record exists yet for the slot to name.
    if (selector == KZPackInit) {
        if (data != nullptr) StartPackage(data);
        return;
    }
    ChartGlobals* globals = BindGlobals(data);
    if (globals == nullptr) return;
    // Making a document current sets its port; the caller gets its own back.
    const ScopedPort callersPort;
    // Taken afresh on every call, before a document can set its own port.
    globals->hostPort = toolbox::GetPort();
    if (selector == KZPackQuit) return ReleaseChartPackage(*globals);
    ++globals->nestingDepth;
    // Saved before the work runs, since an area event or command may make another document
    // current.
    ChartDocument* outerDocument = globals->currentDocument;
    RunSelector(*globals, selector, params, result);
    // The inner call may have closed the outer document, so the saved pointer is checked before
    // use. For example, a command on A at depth 1 causes an event on B at depth 2; when the event
    // ends, A is current again and the count returns to 1. At depth 1 nothing is restored.
    if (globals->nestingDepth > 1 && outerDocument != nullptr &&
        IsOpenDocument(*globals, outerDocument)) {
        SetCurrentDocument(*globals, *outerDocument);
    }
    --globals->nestingDepth;
}

ResultCode InitChartGlobals(ChartGlobals& globals) {
    ReadSystemFacts(globals);
    globals.commandOrigin = CommandOrigin::None;
    EngineEnvironment environment;
    DiscardResult(ChartEpGetEnvironment(environment), "an engine without one is too old");
    globals.interfaceVersion = environment.version;
    globals.environmentFlag = (environment.flags & kEnvironmentFlagBit) != 0 ? 1 : 0;
    // This return and the one for low memory leave all later steps undone, including the opening
    // of the off-screen port.
    if (globals.interfaceVersion < kOldestEngineVersion) return kEngineTooOld;
    globals.hasColor = toolbox::GetSystemEnvironment().hasColorDrawing ? 1 : 0;
    if (toolbox::FreeMemory() < kMinimumFreeHeap) return kHeapTooSmall;
    LoadChartDefaults(globals);
    LoadMenuStyle(globals);
    OpenOffscreenPort(globals);
    StartPackageValues(globals);
    LoadLocalChars(globals);
    // Free memory is measured again because the steps above have used some since the first test.
    return StartEditor(globals, toolbox::FreeMemory());
}

void StartPackageValues(ChartGlobals& globals) {
    globals.currentDocument = nullptr;
    // Clearing drops the records without closing windows, so this suits only a start, when no
    // document is open.
    globals.documentList.clear();
    ClearChartClipboard(globals);
    globals.scrapCount = toolbox::GetScrapInfo().count;
    globals.busyNesting = 0;
    globals.palette = globals.useColorMenus != 0 ? PackagePalette() : std::span<const int32_t>{};
}

void CloseAllDocuments(ChartGlobals& globals) {
    bool offscreenLeftOpen = false;
    // The front is read anew on each pass, and the loop ends only because CloseDocumentRecord
    // takes the record off the list.
    while (!globals.documentList.empty()) {
        ChartDocument* document = globals.documentList.front().get();
        SetCurrentDocument(globals, *document);
        CloseChartWindow(*document);
        // The template is exempt from the note. The test stands before the record is closed, after
        // which the pointer must not be used.
        if (document->hidden != 0 && document != globals.templateDocument) {
            offscreenLeftOpen = true;
        }
        CloseDocumentRecord(globals, document);
    }
    // The loop made each document current in turn, so the pointer would otherwise still name the
    // last one closed.
    globals.currentDocument = nullptr;
    if (!offscreenLeftOpen) return;
    toolbox::SetParameterText(toolbox::GetIndexedString(kPackageStrings, kOpenOffscreenItem));
    DiscardResult(ResultCode(toolbox::Alert(kOpenOffscreenAlert, AlertIcon::Note)),
                  "a note has one button");
}

// A start that follows a quit runs this a second time on the same record, so every step must bear
// being repeated on emptied globals.
void ReleaseChartPackage(ChartGlobals& globals) {
    DisposeObjectList(globals.clipboardObjects);
    globals.clipboardReferences.clear();
    globals.scrapCount = toolbox::GetScrapInfo().count;
    CloseAllDocuments(globals);
    CloseOffscreenPort(globals);
    globals.processErrors.clear();
    globals.errorMethod.clear();
    globals.actionMethod.clear();
    StopEditor(globals);
    ReleaseEditorMenus(globals);
    RemovePackageHost();
}

}  // namespace kz::chart
