/*
 * Answers the events that the host sends to an area showing a chart. HandleAreaEvent reads the
 * four slots of a call, finds the document through the reference kept in the area's data word, and
 * either creates a document or passes the event to DocumentEvent. From there the document's host
 * kind picks the full, compact or print handler. Answers go back through the host's own event
 * record, mostly in `message`, so a handler may overwrite what it was given. What happened to the
 * document is left in its lastAction, which NotifyAreaEvent reports once the event is handled.
 */
#include "chart/package/area_events.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "api/entry_block.h"
#include "chart/chart_services.h"
#include "chart/document/clipboard.h"
#include "chart/document/document_files.h"
#include "chart/document/documents.h"
#include "chart/document/hot_links.h"
#include "chart/document/menu_state.h"
#include "chart/draw/tool_row.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/editor_menus.h"
#include "chart/editor/page_setup.h"
#include "chart/engine/engine_calls.h"
#include "chart/objects/objects.h"
#include "chart/support/busy_cursor.h"
#include "chart/support/chart_defaults.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

// How a document shows in its area.
constexpr HostKind kFullMode = HostKind::Host;
// Taken for a small area in a form when the option asks for it: the area shows a label, and a
// click on that label opens the chart in an editor window.
constexpr HostKind kCompactMode = HostKind::HostKeepKind;
constexpr HostKind kPrintMode = HostKind::Offscreen;

// The last-event codes a document reports to the application.
enum class AreaAction : uint16_t {
    // TakeAreaRect puts this back at the start of a document's event, so that an earlier code is
    // not reported with it.
    None = 0,
    Created = 1,
    Closing = 2,
    Activated = 3,
    Deactivated = 4
};

// The table number of an area that is a window of its own, and the print flag of a load event.
constexpr int32_t kWindowArea = -1;
constexpr int16_t kMadeForPrinting = 0;

// The window and pictures of an event: in `when` at the update, 1 the links and 2 a reload.
constexpr int32_t kUpdateLinks = 1;
constexpr int32_t kUpdateReload = 2;
// An update whose modifiers pass this asks for the field references too.
constexpr int16_t kUpdateReferences = 255;
// The scroll bars' corner, which takes no click.
constexpr int16_t kScrollCornerSize = 13;
// The chart's Edit menu and the items that the host's edit events stand for.
struct EditEventItem {
    int16_t event;
    int16_t item;
};
// `item` serves twice: as the Edit menu item that EditEvent runs and as the bit number that
// AdjustHostEditMenu tests. A new entry needs its partner at the same place in kHostEditItems.
constexpr EditEventItem kEditEvents[] = {
    {KZAreaUndo, 1},  {KZAreaCut, 3},   {KZAreaCopy, 4},
    {KZAreaPaste, 5}, {KZAreaClear, 6}, {KZAreaSelectAll, 9},
};
// The host's Edit menu items that follow the chart's Edit menu, in the order of kEditEvents.
constexpr int16_t kHostEditItems[] = {1, 3, 4, 5, 6, 7};
// The message of a select or deselect event that changes no edit state.
constexpr int32_t kQuietSelection = 1;
// The value of the close-confirmation flag that asks.
constexpr uint8_t kConfirmOnClose = 1;
// Answers of the host's events.
constexpr int32_t kAnswerTakesEvents = 357;
constexpr int32_t kAnswerDesigned = 102;
constexpr int16_t kEventsOfDesign = 26;
constexpr int16_t kEventPageChange = 71;
constexpr int16_t kEventRefreshReferences = 70;
constexpr int16_t kEventModifiersQuery = 128;
constexpr int16_t kModifiersAnswer = 3;
constexpr int16_t kEventPicture = 129;
constexpr int16_t kEventReleasePicture = 130;
constexpr int16_t kEventTips = 131;
// The picture handed out at event 129 carries this trailer of zeros.
constexpr int32_t kPictureTrailer = 6;

// The event, rectangle and data word refer to the host's own memory, so writing to them answers
// the host directly and the block must not outlive the call. The name alone is a copy.
struct AreaCallBlock {
    KZAreaEvent& event;
    const KZRect& rect;
    std::string name;
    int32_t& dataWord;
};

Rect ToRect(const KZRect& rect) {
    return {rect.top, rect.left, rect.bottom, rect.right};
}

// The frame of a window area is one unit larger on each side than the host's rectangle.
// SetDocumentFields and TakeAreaRect must both apply this; otherwise the width would differ by 2
// and the area would seem resized.
Rect Grown(Rect rect) {
    return {static_cast<int16_t>(rect.top - 1), static_cast<int16_t>(rect.left - 1),
            static_cast<int16_t>(rect.bottom + 1), static_cast<int16_t>(rect.right + 1)};
}

EventRecord EventOf(const KZAreaEvent& event) {
    return FromEntryEvent({.what = event.what,
                           .message = event.message,
                           .when = event.when,
                           .whereV = event.whereV,
                           .whereH = event.whereH,
                           .modifiers = event.modifiers});
}

// Null when a slot is missing: the host always gives all four.
std::optional<AreaCallBlock> ReadAreaCall(const Ref32<void>* slots) {
    auto* event = static_cast<KZAreaEvent*>(slots[0].Get());
    const auto* rect = static_cast<const KZRect*>(slots[1].Get());
    const auto* name = static_cast<const uint8_t*>(slots[2].Get());
    auto* word = static_cast<int32_t*>(slots[3].Get());
    if (event == nullptr || rect == nullptr || name == nullptr || word == nullptr) {
        return std::nullopt;
    }
    // The name's first byte is its length and the characters follow without a terminator; the
    // length is capped at kMaxMethodNameLength.
    const size_t length = std::min<size_t>(name[0], kMaxMethodNameLength);
    return AreaCallBlock{*event, *rect,
                         std::string(reinterpret_cast<const char*>(name + 1), length), *word};
}

// The document in the area's word, when it is still open.
ChartDocument* DocumentOfWord(const ChartGlobals& globals, int32_t word) {
    // A word of 0 stands for no document: it is what a failed creation and a finished release
    // leave there.
    return word > 0 ? DocumentFromReference(globals, word) : nullptr;
}

bool CompactSmallAreas(const ChartGlobals& globals) {
    return (globals.optionFlags & kCompactSmallAreas) != 0;
}

bool Editable(const ChartDocument& document) {
    return document.settings.editingAllowed != 0 && document.offscreenWindow == nullptr;
}

// Event 26: the area as the form editor shows it.
void DrawInFormEditor(const ChartGlobals& globals, AreaCallBlock& call) {
    const Rect area = ToRect(call.rect);
    // Option and size are tested as in CreateAreaDocument, so the form editor shows a small area
    // in its compact form too.
    if (CompactSmallAreas(globals) && !AreaIsLargeEnough(area)) {
        DrawCompactPlaceholder(area, call.name);
    } else {
        DrawDesignPlaceholder(area, call.name);
    }
    call.event.message = kAnswerDesigned;
}

void SetDocumentFields(ChartGlobals& globals, ChartDocument& document, const AreaCallBlock& call,
                       HostKind mode, bool windowDocument) {
    document.inWindow = windowDocument ? 1 : 0;
    document.hostKind = mode;
    // In the load event `when` holds the table number, or -1 for a window area. The field number
    // starts at -1, so ReleaseAreaDocument counts the document as unbound until both numbers are
    // at least 1.
    document.tableNumber = static_cast<int16_t>(call.event.when);
    document.fieldNumber = -1;
    document.port = globals.hostPort;
    document.name = call.name;
    document.frameRect = windowDocument ? Grown(ToRect(call.rect)) : ToRect(call.rect);
    document.lastAction = static_cast<uint16_t>(AreaAction::None);
    document.printPosition = -1;
    document.openBoxShown = windowDocument ? 0 : 1;
    document.settings.scrollBarsShown = {};
    document.menusRestricted = 0;
    document.drawnFlag = 0;
}

// Event 16: a document for the area, or none for an unnamed area of a form.
ChartDocument* CreateAreaDocument(ChartGlobals& globals, const AreaCallBlock& call) {
    const bool windowDocument = call.event.when == kWindowArea;
    if (!windowDocument && call.name.empty()) return nullptr;
    HostKind mode = kFullMode;
    // Printing is tested first, so it wins over the compact form however small the area is. A
    // window area is never made compact.
    if (call.event.modifiers == kMadeForPrinting) {
        mode = kPrintMode;
    } else if (CompactSmallAreas(globals) && !windowDocument &&
               !AreaIsLargeEnough(ToRect(call.rect))) {
        mode = kCompactMode;
    }
    ResultOr<ChartDocument*> made = NewOffscreenDocument(globals);
    if (!made.Ok()) return nullptr;
    ChartDocument& document = *made.value;
    // The calls that follow are not given the event block, so the name, mode and rectangle have to
    // be in the document before they run.
    SetDocumentFields(globals, document, call, mode, windowDocument);
    TakeEnginePrintRecord(document);
    LayoutAreaDocument(document);
    LayoutTools(document);
    LoadAreaDocument(globals, document, AreaLoad::First);
    UpdateOptionItems(document);
    ClipToPortRect();
    return &document;
}

// Event 17: false when the user refused to let the document go.
bool ReleaseAreaDocument(ChartGlobals& globals, ChartDocument*& document, AreaCallBlock& call) {
    const bool mayAsk =
        document->hostKind == kFullMode && document->settings.confirmClose == kConfirmOnClose;
    // Bound means that both a table and a field are known. Table 3 with field -1 is unbound, so a
    // modified document there asks before it closes; table 3 with field 2 does not ask, unless the
    // document is in a window.
    const bool unbound = document->tableNumber < 1 || document->fieldNumber < 1;
    const bool ask = mayAsk && (document->inWindow != 0 || (document->modified != 0 && unbound));
    const CancelChoice cancel =
        call.event.message == KZAreaForced ? CancelChoice::NotAllowed : CancelChoice::Allowed;
    bool cancelled = false;
    // On a refusal the document stays open and the data word keeps its reference, so the area goes
    // on working after the event.
    if (ask && !ConfirmSaveChanges(*document, cancel, cancelled)) {
        call.event.message = KZAreaRefuse;
        return false;
    }
    // The closing is reported while the document still exists, because CloseDocumentRecord ends
    // it. The word is cleared last, so later events for the area find no document.
    document->lastAction = static_cast<uint16_t>(AreaAction::Closing);
    if (NotifyAreaEvent(globals, *document)) call.event.message = KZAreaRequest;
    CloseDocumentRecord(globals, document);
    call.dataWord = 0;
    return true;
}

// The window rectangle read back, and whether the area's size changed.
bool TakeAreaRect(ChartDocument& document, const AreaCallBlock& call) {
    if (call.event.what != KZAreaRelease && document.hostKind != kPrintMode) {
        RefreshWindowRect(document);
    }
    const Rect area = document.inWindow != 0 ? Grown(ToRect(call.rect)) : ToRect(call.rect);
    const Rect& old = document.frameRect;
    // Only the size counts: an area that moves from 10..210 to 50..250 is still 200 wide and is
    // not laid out again. `old` refers to the stored frame, so the comparison has to come before
    // the new frame is stored.
    const bool resized = (area.right - area.left) != (old.right - old.left) ||
                         (area.bottom - area.top) != (old.bottom - old.top);
    document.frameRect = area;
    document.lastAction = static_cast<uint16_t>(AreaAction::None);
    return resized;
}

void RefreshLinks(ChartDocument& document, int16_t modifiers) {
    // The limit itself does not count: modifiers of 255 refresh the subscriptions only, while 256
    // includes the references, provided the document shows values.
    const bool references = modifiers > kUpdateReferences && document.settings.showValues != 0;
    RefreshLinkedObjects(document,
                         references ? LinkRefresh::WithReferences : LinkRefresh::Subscriptions);
}

void UpdateArea(ChartGlobals& globals, ChartDocument& document, const KZAreaEvent& event) {
    BeginBusy();
    CheckScreenDepth(document);
    // Links are refreshed or the document reloaded before the drawing, so that the same update
    // already shows the new content. `when` holds one value, so at most one of the two is done.
    if (event.when == kUpdateLinks) RefreshLinks(document, event.modifiers);
    if (event.when == kUpdateReload) LoadAreaDocument(globals, document, AreaLoad::Reload);
    DrawArea(document);
    document.drawnFlag = 1;
    EndBusy();
}

void ClickInEditMode(ChartGlobals& globals, ChartDocument& document, const EventRecord& event) {
    const bool editable = Editable(document);
    // The click is dropped only when editing is off and there is an offscreen window. With just
    // one of these the menu bar, open box and scroll bars still respond, and the last line alone
    // keeps the click from the view.
    if (document.settings.editingAllowed == 0 && document.offscreenWindow != nullptr) return;
    CountClicks(document, event.when, event.where);
    const Point where = event.where;
    switch (HitTestArea(document, where)) {
        case AreaPart::MenuBar: {
            const MenuPick choice = TrackAreaMenuBar(document);
            if (choice.menu == 0) return;
            // Set before the command runs, so that the command can tell it came from the menu with
            // the mouse.
            globals.commandOrigin = CommandOrigin::MenuWithMouse;
            return ReportMenuFailure(document, RunMenuCommand(document, choice.menu, choice.item));
        }
        case AreaPart::OpenBox:
            // The window is not opened here; FinishDocumentEvent acts on the request once the
            // click has been handled.
            if (TrackOpenBox(document, where)) document.openInWindowRequest = 1;
            return;
        case AreaPart::ScrollCorner: return;
        default: break;
    }
    // The scroll bars have first claim, and only a click they do not take reaches the view.
    if (document.settings.scrollBarsEnabled != 0 && ClickScrollBars(document, where)) return;
    if (editable) ViewClick(document, event);
}

void AnswerSizeQuery(KZAreaEvent& event) {
    event.modifiers = KZAreaSizeAnswer;
    // The width goes in the high 16 bits and the height in the low 16: a width of 200 and a height
    // of 100 would give 200 x 65536 + 100 = 13107300.
    event.message = static_cast<int32_t>(static_cast<uint32_t>(kMinimumChartHeight) |
                                         static_cast<uint32_t>(kMinimumChartWidth) << 16);
}

// The host's Edit menu follows the chart's: item i when bit i of its enable flags is set.
void AdjustHostEditMenu(ChartDocument& document, KZAreaEvent& event) {
    // An inactive document leaves the host's menu as it is, since the edit commands are not meant
    // for it.
    if (document.active == 0) return;
    const uint32_t flags = EditMenuFlags(document);
    auto* menu = static_cast<MenuRecord**>(Ref32<void>::FromValue(event.message).Get());
    for (size_t at = 0; at < std::size(kEditEvents); ++at) {
        // For Select All the chart's item is 9, so bit 9 of the flags decides whether the host's
        // item 7 is enabled.
        const bool enabled = (flags >> kEditEvents[at].item & 1u) != 0;
        if (enabled) {
            toolbox::EnableMenuItem(menu, kHostEditItems[at]);
        } else {
            toolbox::DisableMenuItem(menu, kHostEditItems[at]);
        }
    }
}

void HandOutPicture(ChartDocument& document, KZAreaEvent& event) {
    // The answer is cleared first, so each early return below hands out no picture.
    event.message = event.when = 0;
    event.whereV = event.whereH = event.modifiers = 0;
    if (document.objectList.Empty()) return;
    const ResultOr<ByteVector> drawn = PictureOfObjects(document, document.objectList);
    if (!drawn.Ok()) return;
    const Handle picture = NewHandleFrom(drawn.value);
    if (picture == nullptr) return;
    const uint8_t trailer[kPictureTrailer] = {};
    DiscardResult(toolbox::AppendPointerToHandle(trailer, picture, kPictureTrailer),
                  "a short picture still shows");
    // The trailer is added before this point because growing a handle can move its block. Locking
    // then keeps the address in `message` valid while the host uses the picture, until
    // ReleasePicture disposes of the handle.
    toolbox::LockHandle(picture);
    event.message = Ref32<void>(HandleBytes(picture).data()).Value();
    event.when = toolbox::GetHandleSize(picture);
    const int32_t slot = Ref32<void>(static_cast<void*>(picture)).Value();
    // The 32-bit value of the handle is laid over the four bytes that start at whereV.
    // ReleasePicture reads it back from there, so the host has to return those bytes unchanged.
    std::memcpy(&event.whereV, &slot, sizeof slot);
}

void ReleasePicture(const KZAreaEvent& event) {
    int32_t slot = 0;
    std::memcpy(&slot, &event.whereV, sizeof slot);
    const Handle picture = LiveHandleFromValue(slot);
    if (picture != nullptr) toolbox::DisposeHandle(picture);
}

void EditEvent(ChartDocument& document, int16_t what) {
    const auto found = std::ranges::find(kEditEvents, what, &EditEventItem::event);
    if (found == std::end(kEditEvents)) return;
    // Copying changes nothing in the document and so works without editing rights. The other
    // events of the table, Select All included, need an editable document.
    if (what != KZAreaCopy && !Editable(document)) return;
    ReportMenuFailure(document, RunMenuCommand(document, kEditMenu, found->item));
}

void HandleEditModeEvent(ChartGlobals& globals, ChartDocument& document, KZAreaEvent& event) {
    const EventRecord record = EventOf(event);
    switch (event.what) {
        case KZAreaIdle:
            if (document.active == 0) return;
            EditIdle(document);
            return TrackTips(document, std::nullopt);
        case KZAreaMouseDown: return ClickInEditMode(globals, document, record);
        case KZAreaKeyDown:
        case KZAreaAutoKey:
            // A document that cannot be edited never passes the key to ViewKey; the host is told
            // that the key was not handled, just as when the view declines it.
            if (!Editable(document) || !ViewKey(document, record))
                event.message = KZAreaKeyNotHandled;
            return;
        case KZAreaUpdate: return UpdateArea(globals, document, event);
        case KZAreaMouseMoved:
            if (document.active != 0) return SetToolCursor(document);
            return EndBusy();
        case KZAreaSelect:
            globals.lastDeactivated = nullptr;
            // A quiet selection skips the edit state and the reported action, but lastDeactivated
            // is cleared all the same. The deselect below likewise still records the document and
            // saves it.
            if (event.message != kQuietSelection && document.active == 0) {
                EnterEditState(document, EditState::Enter);
                document.lastAction = static_cast<uint16_t>(AreaAction::Activated);
            }
            return;
        case KZAreaDeselect:
            globals.lastDeactivated = &document;
            if (event.message != kQuietSelection && document.active != 0) {
                EnterEditState(document, EditState::Leave);
                document.lastAction = static_cast<uint16_t>(AreaAction::Deactivated);
            }
            AutoSave(document);
            return;
        case KZAreaPrintLoaded:
        case KZAreaPrintHeight:
        case KZAreaPrint: event.message = 0; return;
        case KZAreaAdjustMenus: return AdjustHostEditMenu(document, event);
        case KZAreaSizeQuery: return AnswerSizeQuery(event);
        case kEventRefreshReferences:
            return RefreshLinkedObjects(document, LinkRefresh::WithReferences);
        case kEventPageChange: {
            if (document.page == 0) return;
            // The scroll bars show only on the page where the document was last drawn: with
            // document.page 2, an event for page 3 hides both. The page is 0 when the document has
            // no form page, and the event is then ignored.
            const uint8_t shown = event.when == document.page ? 1 : 0;
            document.settings.scrollBarsShown = {shown, shown};
            return;
        }
        case kEventModifiersQuery: event.modifiers = kModifiersAnswer; return;
        case kEventPicture: return HandOutPicture(document, event);
        case kEventReleasePicture: return ReleasePicture(event);
        case kEventTips: return TrackTips(document, record.where);
        default: return EditEvent(document, event.what);
    }
}

void HandleCompactModeEvent(ChartDocument& document, KZAreaEvent& event) {
    switch (event.what) {
        case KZAreaMouseDown:
            // The label cannot be edited in place, so the click only asks for the editor window,
            // which FinishDocumentEvent opens within the same event.
            if (TrackCompactLabel(document, EventOf(event).where)) {
                document.active = 1;
                document.openInWindowRequest = 1;
            }
            return;
        case KZAreaKeyDown:
        case KZAreaAutoKey: event.message = KZAreaKeyNotHandled; return;
        case KZAreaUpdate:
            CheckScreenDepth(document);
            return DrawCompactPlaceholder(document.frameRect, document.name);
        case KZAreaMouseMoved: return EndBusy();
        case KZAreaPrintLoaded:
        case KZAreaPrintHeight:
        case KZAreaPrint: event.message = 0; return;
        default: return;
    }
}

void HandlePrintModeEvent(ChartDocument& document, KZAreaEvent& event) {
    // The loaded event sets the printed height back to 0, so it has to come before the slices.
    // After that the host can ask for the height that remains and have a slice printed, in turn.
    switch (event.what) {
        case KZAreaUpdate: return StartAreaPrinting(document);
        case KZAreaPrintLoaded:
            event.message = 0;
            document.printedHeight = 0;
            return;
        case KZAreaPrintHeight: event.message = RemainingPrintHeight(document); return;
        case KZAreaPrint: return PrintAreaSlice(document);
        default: return;
    }
}

void FinishDocumentEvent(ChartGlobals& globals, ChartDocument& document, int16_t what) {
    globals.started = 1;
    if (document.openInWindowRequest != 0) {
        // The request is cleared before the window opens, so an event handled in the meantime
        // would not open it again. The pending dependencies and selection flags below are cleared
        // ahead of their work too.
        document.openInWindowRequest = 0;
        OpenInEditorWindow(document);
        // A compact label takes no deselection, which would save it: what was edited in the
        // window goes back into its field now.
        if (document.hostKind == kCompactMode) AutoSave(document);
    }
    document.redrawPending = 0;
    AnnounceChangedPublications(document);
    if (document.dependenciesPending != 0) {
        document.dependenciesPending = 0;
        RegisterFieldDependencies(document);
    }
    if (document.selectionChanged[0] != 0 || document.selectionChanged[1] != 0) {
        document.selectionChanged = {};
        UpdateMenus(document);
    }
    if (what != KZAreaIdle) ClipToPortRect();
}

void DispatchDocumentEvent(ChartGlobals& globals, ChartDocument& document, KZAreaEvent& event) {
    if (document.started == 0) {
        document.started = 1;
        SetDocumentTitle(document, WindowTitle::Replace);
    }
    // Answered before the port, the clipboard and FinishDocumentEvent come into play, so this
    // event only sets the title, if it is the document's first, and the answer.
    if (event.what == KZAreaLoaded) {
        event.message = kAnswerTakesEvents;
        return;
    }
    const ScopedPort keepPort;
    if (event.what == KZAreaUpdate) {
        document.page = ChartEpGetFormPage();
        toolbox::EraseRect(document.frameRect);
    } else {
        ClipToView(&document);
        if (document.offscreenWindow != nullptr) toolbox::SetPort(document.offscreenWindow);
    }
    // A new scrap count means that the clipboard was filled anew, so the chart's own copy of the
    // objects no longer matches it. It is dropped before the handler runs, so that a paste in this
    // very event does not use it.
    const int16_t scrapCount = toolbox::GetScrapInfo().count;
    if (scrapCount != globals.scrapCount) {
        DisposeObjectList(globals.clipboardObjects);
        globals.clipboardReferences.clear();
        globals.scrapCount = scrapCount;
    }
    if (document.hostKind == kCompactMode) {
        HandleCompactModeEvent(document, event);
    } else {
        HandleEditModeEvent(globals, document, event);
    }
    FinishDocumentEvent(globals, document, event.what);
}

// The area's document becomes current while the host's port stays the one its events draw in:
// the host may draw an area elsewhere than in the window it was made in.
void MakeCurrentInHostPort(ChartGlobals& globals, ChartDocument& document) {
    const ScopedPort hostPort;
    SetCurrentDocument(globals, document);
}

// A click on another document than the last deactivated one deactivates that one first, in its
// own port, then activates the clicked one.
void SwitchClickedDocument(ChartGlobals& globals, ChartDocument& document) {
    if (globals.lastDeactivated == &document) return;
    KZAreaEvent synthesised{};
    // The remembered pointer may belong to a document closed since, so it is used only after
    // IsOpenDocument has found it among the open ones.
    if (ChartDocument* previous = globals.lastDeactivated;
        previous != nullptr && IsOpenDocument(globals, previous)) {
        synthesised.what = KZAreaDeselect;
        {
            // The inner scope gives the host's port back before the clicked document becomes
            // current.
            const ScopedPort hostPort;
            SetCurrentDocument(globals, *previous);
            DispatchDocumentEvent(globals, *previous, synthesised);
        }
        MakeCurrentInHostPort(globals, document);
    }
    // The record is cleared because the deselect may have written answers into it. A message of 0
    // differs from kQuietSelection, so a full-mode document that is not yet active enters the edit
    // state.
    synthesised = KZAreaEvent{};
    synthesised.what = KZAreaSelect;
    DispatchDocumentEvent(globals, document, synthesised);
}

void DocumentEvent(ChartGlobals& globals, ChartDocument& document, AreaCallBlock& call) {
    MakeCurrentInHostPort(globals, document);
    const bool resized = TakeAreaRect(document, call);
    if (call.event.what == KZAreaRelease) {
        // The release works through a pointer of its own. `document` may refer to a closed record
        // afterwards, so the function returns at once, without the notification at its end.
        ChartDocument* closing = &document;
        ReleaseAreaDocument(globals, closing, call);
        return;
    }
    const ScopedPort keepPort;
    if (document.hostKind == kPrintMode) {
        HandlePrintModeEvent(document, call.event);
    } else {
        if (document.offscreenWindow != nullptr) toolbox::SetPort(document.offscreenWindow);
        if (resized) {
            RelayoutDocument(document);
        } else {
            RefreshAreaRect(document);
        }
        // Activation comes before the click itself, so the click is handled by a document that is
        // already selected.
        if (call.event.what == KZAreaMouseDown) SwitchClickedDocument(globals, document);
        DispatchDocumentEvent(globals, document, call.event);
    }
    // A true result replaces the answer that the handler left in `message`.
    if (NotifyAreaEvent(globals, document)) call.event.message = KZAreaRequest;
}

}  // namespace

bool AreaIsLargeEnough(const Rect& area) {
    // An area of exactly the minimum width and height is large enough; falling short in either one
    // makes it small.
    return area.right - area.left >= kMinimumChartWidth &&
           area.bottom - area.top >= kMinimumChartHeight;
}

void HandleAreaEvent(ChartGlobals& globals, const Ref32<void>* slots) {
    std::optional<AreaCallBlock> read = ReadAreaCall(slots);
    if (!read) return;
    AreaCallBlock& call = *read;
    ChartDocument* document = DocumentOfWord(globals, call.dataWord);
    // The form editor's event needs no document and is answered whatever the data word holds.
    if (call.event.what == kEventsOfDesign) return DrawInFormEditor(globals, call);
    const ScopedClip keepClip;
    if (call.event.what == KZAreaInitialise) {
        ChartDocument* made = CreateAreaDocument(globals, call);
        // When creation fails or an unnamed form area gets no document, the word becomes 0 and
        // later events for the area are ignored.
        call.dataWord = made != nullptr ? ReferenceOfDocument(globals, *made) : 0;
        if (made == nullptr) return;
        // This has to follow the creation, because SetDocumentFields resets the code to None.
        made->lastAction = static_cast<uint16_t>(AreaAction::Created);
        if (NotifyAreaEvent(globals, *made)) call.event.message = KZAreaRequest;
        return;
    }
    if (document != nullptr) DocumentEvent(globals, *document, call);
}

}  // namespace kz::chart
