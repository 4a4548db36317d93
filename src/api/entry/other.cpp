// The web server and the other services: named selections, paths, the current user. The
// selectors of the virtual structure are served with the structure's. What this engine does not
// offer answers that it is not available.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>

#include "api/entry/selector_table.h"
#include "api/packages/package_table.h"
#include "db/engine/errors.h"
#include "db/engine/selections/named_sets.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "editors/process_hooks.h"
#include "editors/tip_window.h"
#include "editors/users/current_user.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/dragging.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/window_kinds.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "platform/byte_io.h"
#include "platform/result_code.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/win32/folders.h"
#include "platform/win32/libraries.h"
#include "shell/menus/application_menu.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/startup/menu_bars.h"
#include "shell/win32/frame_area.h"
#include "ui/toolkit/services/small_services.h"
#include "web/http/web_text.h"
#include "web/net/package_transport.h"
#include "web/process_hooks.h"
#include "web/server/web_connection.h"
#include "web/server/web_filters.h"
#include "web/server/web_settings.h"

namespace kz {

namespace {

// With flag 8 the selection is copied, without it moved.
void EpCopyNamedSelection(EntryParamBlock& block) {
    if (!CheckEntryTable(block)) return;
    const PString31 name(BlockName(block).View());
    if (block.flag1 != 0) {
        CopyToNamedSelection(name, block.table);
    } else {
        CutToNamedSelection(name, block.table);
    }
}

void EpUseNamedSelection(EntryParamBlock& block) {
    if (UseNamedSelectionByName(PString31(BlockName(block).View())) != kNoError) {
        block.result = kNoSuchNamedSelection;
    }
}

void EpClearNamedSelection(EntryParamBlock& block) {
    ErrorVariable = 0;
    const ResultCode cleared = ClearNamedSelectionByName(PString31(BlockName(block).View()));
    block.result = cleared != kNoError ? cleared : ResultCode(ErrorVariable);
}

void EpGetWebServerState(EntryParamBlock& block) {
    block.number1 = StructureHeader.webServerPort;
    block.number2 = WebListenerProcessNumber;
}

// The user is told when there is no network component to serve with. Yields.
void EpStartWebServer(EntryParamBlock& block) {
    if (StartWebServer(WebStartReport::Alert)) return;
    block.result = LastError != kNoError ? LastError : KZResultNotAvailable;
}

static_assert(std::is_same_v<KZWebFilter, WebFilter> &&
              std::is_same_v<KZWebFilterRelease, WebFilterRelease>);

template <typename Procedure>
Procedure ProcedureAt(int32_t slot) {
    return reinterpret_cast<Procedure>(Ref32<void>::FromValue(slot).Get());
}

static_assert(std::is_same_v<KZTransportAccept, TransportAccept> &&
              std::is_same_v<KZTransportReceive, TransportReceive> &&
              std::is_same_v<KZTransportSend, TransportSend>);

// A null accept procedure gives the transport back to the network components. Takes effect from
// the next start of the server.
void EpSetWebTransport(EntryParamBlock& block) {
    SetWebTransportHooks({.accept = ProcedureAt<TransportAccept>(block.number1),
                          .close = ProcedureAt<TransportClose>(block.number2),
                          .receive = ProcedureAt<TransportReceive>(block.number3),
                          .send = ProcedureAt<TransportSend>(block.number4),
                          .idle = ProcedureAt<TransportIdle>(block.longint),
                          .notice = ProcedureAt<TransportNotice>(block.record)});
}

// Null procedures remove the filters; with number4 not 0 the reply filter sees the reply before
// it is converted to the browser's character set.
void EpSetWebHooks(EntryParamBlock& block) {
    SetWebFilterHooks({
        .request = reinterpret_cast<WebFilter>(Ref32<void>::FromValue(block.number1).Get()),
        .reply = reinterpret_cast<WebFilter>(Ref32<void>::FromValue(block.number2).Get()),
        .release = reinterpret_cast<WebFilterRelease>(Ref32<void>::FromValue(block.number3).Get()),
        .replyBeforeMapping = static_cast<int16_t>(block.number4) != 0,
    });
}

// The client's address as its two 16-bit halves, and both as text joined by a full stop; zeros and
// an empty text outside a web connection.
void EpGetWebClientAddress(EntryParamBlock& block) {
    const uint32_t address = CurrentProcess->isWebProcess ? CurrentWeb().accepted.clientAddress : 0;
    block.number1 = static_cast<int32_t>(address >> 16);
    block.number2 = static_cast<int32_t>(address & 0xFFFF);
    BlockName(block).Assign(
        address != 0 ? std::to_string(block.number1) + "." + std::to_string(block.number2) : "");
}

void EpSetWebServerPort(EntryParamBlock& block) {
    StructureHeader.webServerPort = static_cast<uint16_t>(static_cast<int16_t>(block.number1));
}

// Yields until the listener and every connection process have ended.
void EpStopWebServer(EntryParamBlock&) {
    StopWebServer();
}

// In seconds for the package, in ticks for the server; 272 = -1 only reads it.
void EpWebContextTimeout(EntryParamBlock& block) {
    constexpr int32_t kTicksPerSecond = 60;
    constexpr int32_t kReadOnly = -1;
    if (block.number1 != kReadOnly) {
        CurrentWebSettings.contextTimeout =
            block.number1 > 0 && block.number1 < kNoContextTimeout / kTicksPerSecond
                ? block.number1 * kTicksPerSecond
                : kNoContextTimeout;
    }
    const int32_t ticks = CurrentWebSettings.contextTimeout;
    block.number2 = ticks == kNoContextTimeout ? 0 : ticks / kTicksPerSecond;
}

void EpGetCurrentUserName(EntryParamBlock& block) {
    const UserRecord* user = GetUserRecord(CurrentUserNumber);
    BlockName(block).Assign(user != nullptr ? user->name.View() : std::string_view());
}

void EpGetApplicationPath(EntryParamBlock& block) {
    BlockName(block).Assign(win32::GetModuleFileNameA());
}

// The engine's Edit menu as a package's area or window wants it: bit 0 of number1 enables the
// first item, which takes the name as its text when that is not empty, and bits 2 to 6 the items 3
// to 7, the second item being a line. Nothing while there is no Edit menu.
void EpSetEditMenu(EntryParamBlock& block) {
    constexpr int kFirstItem = 1;
    constexpr int kFirstCommandItem = 3;
    constexpr int kLastCommandItem = 7;
    const MenuHandle menu = toolbox::GetMenuHandle(kEditMenuId);
    if (menu == nullptr) return;
    const auto enable = [&](int item) {
        const int bit = item - 1;
        if ((block.number1 >> bit & 1) != 0) {
            toolbox::EnableMenuItem(menu, item);
        } else {
            toolbox::DisableMenuItem(menu, item);
        }
    };
    enable(kFirstItem);
    if (!BlockName(block).empty()) toolbox::SetMenuItemText(menu, kFirstItem, BlockName(block));
    for (int item = kFirstCommandItem; item <= kLastCommandItem; ++item) enable(item);
}

bool ToolBarShown() {
    return ToolBarWindow != nullptr;
}

void EpGetToolBarState(EntryParamBlock& block) {
    block.number1 = ToolBarShown() ? 1 : 0;
    block.number2 = kToolBarHeight;
}

// number1 0 hides the tool bar, 1 shows it and 2 turns it over; other numbers change nothing.
void EpShowToolBar(EntryParamBlock& block) {
    enum : int32_t { kHide = 0, kShow = 1, kToggle = 2 };
    const bool show = block.number1 == kShow || (block.number1 == kToggle && !ToolBarShown());
    const bool hide = block.number1 == kHide || (block.number1 == kToggle && ToolBarShown());
    if (hide) HideToolBar();
    if (show && ShowToolBar() == nullptr) block.result = KZResultNotAvailable;
}

// The document or address named by the text in the package's handle, opened as the desktop opens
// such things; opening it is the package's request, so the text is not judged beyond that. No
// handle opens nothing.
void EpShellOpen(EntryParamBlock& block) {
    if (block.reference.Value() == 0) return;
    const Handle text = LiveHandleFromValue(block.reference.Value());
    if (text == nullptr) {
        block.result = kEmptyHandle;
        return;
    }
    const ScopedHandleLock lock(text);
    ShellOpenDocument(AsText(HandleBytes(text)));
}

// The folder of the settings that are the maker's own, below the folder of the user's settings.
// Empty when the path does not fit.
void EpGetMakerFolderPath(EntryParamBlock& block) {
    constexpr std::string_view kMakerFolder = "\\TEV\\";
    const std::string path = win32::GetWindowsDirectoryA() + std::string(kMakerFolder);
    BlockName(block).Clear();
    if (path.size() <= kMaxPStringLength) BlockName(block).Assign(path);
}

// Empty while no structure is open or its folder has no path that fits.
void EpGetStructureFolderPath(EntryParamBlock& block) {
    BlockName(block).Clear();
    if (StructureFileName.empty()) return;
    const auto [code, folder] = HostPathOf("", StructureFolder);
    if (code != kNoError) return;
    const std::string path = EngineFolderPathOf(folder);
    if (path.size() <= kMaxPStringLength) BlockName(block).Assign(path);
}

// The form of the running process takes the entry at the object of the variable named in the
// block, the instance in the low byte of number1 (0 for the first); nothing while no form runs.
void EpFormGotoObject(EntryParamBlock& block) {
    FormWindow* const window = CurrentFormState().currentFormWindow;
    if (!IsLiveFormWindow(window)) return;
    window->pendingFocusName = PString31(BlockName(block).View());
    window->pendingFocusIndex = static_cast<uint8_t>(block.number1);
    SendFormWindowEvent(*window, form_window_event::kApplyPending);
}

// Every package here is a shared object, which packages know as code of this kind.
constexpr int32_t kSharedObjectCodeKind = 2;

// What the table of loaded packages holds of package `number1`; an index that names no package
// leaves the name empty and the other answers 0.
void EpGetPackageInfo(EntryParamBlock& block) {
    const PackageEntry* package = FindPackage(block.number1);
    BlockName(block).Clear();
    block.reference = Ref32<void>(nullptr);
    block.number2 = 0;
    block.number3 = 0;
    block.number4 = 0;
    if (package == nullptr) return;
    BlockName(block).Assign(package->name.View());
    block.number1 = package->resourceId;
    SetReferenceWord(block, package->dataSlot);
    block.number2 = Ref32<void>(reinterpret_cast<void*>(package->entry)).Value();
    block.number3 = kSharedObjectCodeKind;
    block.number4 = package->resourceFile;
}

// While the package's area handles a mouse-down of the process's form, it has a row of its own
// dragged out of the object the click hit: the row's outline at the address in number1, in the
// window's coordinates, the row's number in number2, and the point where the mouse went down,
// global, as number4 (vertical) and number3 (horizontal). Outside a mouse-down nothing happens.
// Yields while the drag runs.
void EpSendFormContextMessage(EntryParamBlock& block) {
    const auto* outline = static_cast<const Rect*>(Ref32<void>::FromValue(block.number1).Get());
    if (outline == nullptr) {
        block.result = kBadParameter;
        return;
    }
    DragRequestedRow(
        {.outline = *outline,
         .row = block.number2,
         .where = Point(static_cast<int16_t>(block.number4), static_cast<int16_t>(block.number3))});
}

// Waits for the user, yielding meanwhile.
void EpShowAbout(EntryParamBlock&) {
    ShowAbout();
}

// The tip for the rectangle at the address in number1, in the current port's coordinates: below
// and right of the mouse, or with the code 'WHER' in number2 at the point whose horizontal and
// vertical coordinates are number3 and number4. While tips are off or another tip shows, nothing
// shows, and that is not reported.
void EpShowTip(EntryParamBlock& block) {
    constexpr FourCharCode kAtPoint = "WHER"_code;
    const auto* anchor = static_cast<const Rect*>(Ref32<void>::FromValue(block.number1).Get());
    if (anchor == nullptr) {
        block.result = kBadParameter;
        return;
    }
    const bool atPoint = static_cast<FourCharCode>(block.number2) == kAtPoint;
    static_cast<void>(ShowTipWindow(BlockAlpha(block).View(), *anchor,
                                    atPoint ? static_cast<int16_t>(block.number3) : kNoTipPlace,
                                    atPoint ? static_cast<int16_t>(block.number4) : kNoTipPlace));
}

// The next event of the mask for the running process, waiting up to number2 ticks while other
// processes run; with number3 set, the floating windows' handler takes theirs first. The event,
// a null one when none came, goes to the package's record at 266, and number4 says whether one
// came. Yields.
void EpGetNextEvent(EntryParamBlock& block) {
    auto* record = static_cast<KZEventRecord*>(block.reference.Get());
    if (record == nullptr) {
        block.result = kBadParameter;
        return;
    }
    EventRecord event;
    const bool came = GetEventFilteredSleep(
        static_cast<EventMask>(block.number1), event, std::max(0, block.number2),
        block.number3 != 0 ? FloatingFilterUse::Ask : FloatingFilterUse::Skip);
    *record = ToEntryEvent(came ? event : EventRecord{});
    block.number4 = came ? 1 : 0;
}

// The layer that the next window takes, and whether windows are made as floating tool windows
// from then on, by the window type a package names. A type outside the table puts both back to
// their defaults.
struct NextWindowType {
    WindowLayer layer;
    bool toolWindows;
};

constexpr WindowLayer kPopUpLayer = static_cast<WindowLayer>(6);
constexpr WindowLayer kTopLayer = static_cast<WindowLayer>(9);

constexpr NextWindowType kNextWindowTypes[] = {
    {WindowLayer::None, false},    {WindowLayer::Ordinary, false}, {WindowLayer::Tool, true},
    {WindowLayer::Modal, false},   {WindowLayer::Modal, false},    {WindowLayer::Modal, false},
    {WindowLayer::Capture, false}, {WindowLayer::ToolBar, false},  {kPopUpLayer, true},
    {WindowLayer::Overlay, false}, {WindowLayer::Topmost, false},  {kTopLayer, false},
};

void EpSetNextWindowType(EntryParamBlock& block) {
    const int32_t type = block.number1;
    const bool known = type >= 0 && type < int32_t(std::size(kNextWindowTypes));
    const NextWindowType chosen = known ? kNextWindowTypes[type] : kNextWindowTypes[0];
    SetNextWindowLayer(chosen.layer);
    CreatingToolWindows = chosen.toolWindows;
}

// The windows that process 272 owns are lent to the owner at 276 (a process or a window kind)
// while flag 8 is clear, and come back to it when it is set.
void EpReassignProcessWindows(EntryParamBlock& block) {
    if (FindLiveProcess(block.number1) == nullptr) {
        block.result = KZResultNoSuchSelector;
        return;
    }
    LendOwnerWindows(block.number1, block.number2,
                     block.flag1 != 0 ? OwnerLending::GiveBack : OwnerLending::Lend);
}

// The package's action procedure while it tracks a control, and the control as the package named
// it, which is what the procedure is given back.
struct PackageTracking {
    KZControlActionProcedure action = nullptr;
    uint32_t control = 0;
};
PackageTracking CurrentTracking;

void CallPackageAction(ControlHandle, ControlPart part) {
    if (CurrentTracking.action != nullptr) CurrentTracking.action(CurrentTracking.control, part);
}

// The control at number1, which must be one that the engine made, follows the mouse from the point
// whose vertical and horizontal halves are the two words of number2, local to its window. The
// action procedure at number3, when there is one, runs while the mouse stays on a part, throttled
// as every tracking is. The part where the mouse was released, or 0, is answered at 308. Yields.
void EpTrackControl(EntryParamBlock& block) {
    void* const control = Ref32<void>::FromValue(block.number1).Get();
    if (!toolbox::IsControl(control)) {
        block.result = kBadParameter;
        return;
    }
    std::array<int16_t, 2> where{};
    std::memcpy(where.data(), &block.number2, sizeof where);
    const PackageTracking outer = CurrentTracking;
    CurrentTracking = {.action = ProcedureAt<KZControlActionProcedure>(block.number3),
                       .control = static_cast<uint32_t>(block.number1)};
    block.integer =
        TrackControlThrottled(static_cast<ControlHandle>(control), Point(where[0], where[1]),
                              CurrentTracking.action != nullptr ? &CallPackageAction : nullptr);
    CurrentTracking = outer;
}

// Not offered: an assignment over a range of the selection, whose rows carry a text, a number and
// a byte with no stated part in the value assigned. Guessing them would write wrong values into
// records.
constexpr SelectorEntry kSelectors[] = {
    {KZEpModifyRecordRange, AnswerNotAvailable},
    {KZEpGetPackageInfo, EpGetPackageInfo},
    {KZEpSetWebTransport, EpSetWebTransport},
    {KZEpSetWebHooks, EpSetWebHooks},
    {KZEpStartWebServer, EpStartWebServer},
    {KZEpStopWebServer, EpStopWebServer},
    {KZEpGetWebServerState, EpGetWebServerState},
    {KZEpSetWebServerPort, EpSetWebServerPort},
    {KZEpGetWebClientAddress, EpGetWebClientAddress},
    {KZEpWebContextTimeout, EpWebContextTimeout},
    {KZEpGetToolBarState, EpGetToolBarState},
    {KZEpShowToolBar, EpShowToolBar},
    {KZEpSendFormContextMessage, EpSendFormContextMessage},
    {KZEpShowAbout, EpShowAbout},
    {KZEpShellOpen, EpShellOpen},
    {KZEpTrackControl, EpTrackControl},
    {KZEpShowTip, EpShowTip},
    {KZEpFormGotoObject, EpFormGotoObject},
    {KZEpSetEditMenu, EpSetEditMenu},
    {KZEpGetApplicationPath, EpGetApplicationPath},
    {KZEpNoOp344, DoNothing},
    {KZEpNoOp345, DoNothing},
    {KZEpCopyNamedSelection, EpCopyNamedSelection},
    {KZEpUseNamedSelection, EpUseNamedSelection},
    {KZEpClearNamedSelection, EpClearNamedSelection},
    {KZEpSetNextWindowType, EpSetNextWindowType},
    {KZEpGetNextEvent, EpGetNextEvent},
    {KZEpGetCurrentUserName, EpGetCurrentUserName},
    {KZEpReassignProcessWindows, EpReassignProcessWindows},
    {KZEpGetStructureFolderPath, EpGetStructureFolderPath},
    {KZEpNoOp415, DoNothing},
    {KZEpGetMakerFolderPath, EpGetMakerFolderPath},
    {KZEpUnsupported435, AnswerNoSuchOperation},
    {KZEpUnsupported436, AnswerNoSuchOperation},
};

}  // namespace

std::span<const SelectorEntry> OtherSelectors() {
    return kSelectors;
}

}  // namespace kz
