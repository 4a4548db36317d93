/*
 * Fits a form window to its port: it decides which scroll bars stand, sets the form area left
 * beside them, moves or stretches the objects and sets what the bars can scroll over. A full
 * layout goes through LayOutForPort, which works from the port inward, as each step reads the
 * rectangle or flag the one before it wrote. The two Fit...To... entry points for bars settle them
 * again when the page or the selection changes, without the resize event. List windows also share
 * the list state of CurrentFormState(), whose band heights come from the output form's markers.
 * After a scroll, the last two steps compare the present offsets with remembered ones and shift
 * things by the difference.
 */
#include "forms/runtime/windows/layout.h"

#include <algorithm>

#include "api/plugin_areas.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_process_state.h"
#include "forms/lists/record_list.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/scroll_areas.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/text_edit.h"
#include "shell/processes/process_record.h"
#include "shell/shims/controls.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/panels/form_panels.h"

namespace kz {

namespace {

// The room a standing bar takes from the form area. The bars are placed 16 pixels broad, so each
// overlaps the port's edge by one pixel: in a port 400 wide the vertical bar runs from 385 to 401.
constexpr int16_t kScrollBarSpace = 15;

// The subtable node's own output form comes before the table's default, 0 meaning that the node
// names none. Null when the window has no table, the table no form list, or the list no such form;
// each caller has to handle that.
const FormMarkers* OutputFormMarkers(const FormWindow& window) {
    if (window.tableFields == nullptr || window.tableFields->formList == nullptr) return nullptr;
    const TableFormList& forms = *window.tableFields->formList;
    int form = window.subtableNode != nullptr ? window.subtableNode->outputForm : 0;
    if (form == 0) form = forms.defaultOutputForm;
    const FormListEntry* entry = forms.Find(form);
    return entry != nullptr ? &entry->markers : nullptr;
}

// A window without a table counts as an empty selection, so TableStateOf is not asked for table 0
// or below.
int32_t SelectionCount(const FormWindow& window) {
    if (window.tableNumber <= 0) return 0;
    return TableStateOf(window.tableNumber).selection.Count();
}

// Control values are 16 bits wide, so a range too long for them stops at 32767 instead of wrapping
// to a negative number, and a negative one becomes 0.
int16_t ClampToShort(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, 0, 32767));
}

void PlaceControl(ControlHandle control, const Rect& bounds) {
    if (control != nullptr) SetControlRect(control, bounds);
}

void MoveControlBy(ControlHandle control, int dh, int dv) {
    if (control == nullptr) return;
    const Rect& bounds = (*control)->bounds;
    SetControlRect(control, bounds.Moved(dh, dv));
}

// Both rectangles move by the same amount, so text scrolled inside its entry keeps its place
// there. The lines are then calculated again for the new rectangle.
void MoveTextBy(TextEditHandle text, int dh, int dv) {
    if (text == nullptr) return;
    (*text)->destRect = (*text)->destRect.Moved(dh, dv);
    (*text)->viewRect = (*text)->viewRect.Moved(dh, dv);
    toolbox::TextEditCalculateText(text);
}

// An included list's bar stands against the list's right edge, one pixel taller at both ends
// unless the list's flags keep it inside.
void PlaceListScrollBar(IncludedListArea& area, const Rect& shown) {
    // `shown` is the list's rectangle in window coordinates, with the scroll already taken off.
    // For a list ending at 200 the bar runs from 200 to 216.
    if (area.scrollBar == nullptr) return;
    Rect bar = shown;
    // The left edge must be set first, since the next line overwrites the right edge it is taken
    // from.
    bar.left = bar.right;
    bar.right = static_cast<int16_t>(bar.right + 16);
    if ((ObjectAs<IncludedListObject>(area.object).listFlags & (1 << 9)) == 0) {
        bar.top = static_cast<int16_t>(bar.top - 1);
        bar.bottom = static_cast<int16_t>(bar.bottom + 1);
    }
    SetControlRect(area.scrollBar, bar);
}

// A plug-in area draws itself where the page now puts it, over the form area.
void TellPluginAreaToRedraw(FormWindow& window, Handle area) {
    // The event is sent with the drawing offset and drawing rectangle of this window; both are put
    // back on return, so the event being handled goes on with its own.
    const ScopedDrawOffset offset(window);
    const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, window.formArea);
    SendPluginAreaEvent(area, AreaEventKind::Current);
}

// A bar stands along its edge, up to the corner where the other one meets it; without the other it
// runs the length of the edge.
void PlaceScrollBars(FormWindow& window) {
    // Reads the form area's right edge as the vertical bar's left, so the room of the bars must
    // have been taken before this runs. With both bars in a port 400 high, the vertical one ends
    // at 386 and the horizontal one begins at 385, sharing a one-pixel border. A bar that does not
    // stand goes to the parked place instead of being hidden.
    const Rect& port = window.windowRect;
    const bool vertical = ShowsVerticalBar(window);
    const bool horizontal = ShowsHorizontalBar(window);
    PlaceControl(window.vScrollBar,
                 vertical
                     ? Rect(static_cast<int16_t>(window.formArea.top - 1), window.formArea.right,
                            static_cast<int16_t>(port.bottom + (horizontal ? -14 : 1)),
                            static_cast<int16_t>(window.formArea.right + 16))
                     : kParkedScrollBar);
    PlaceControl(window.hScrollBar,
                 horizontal ? Rect(static_cast<int16_t>(port.bottom - kScrollBarSpace), -1,
                                   static_cast<int16_t>(port.bottom + 1),
                                   static_cast<int16_t>(port.right + (vertical ? -14 : 1)))
                            : kParkedScrollBar);
}

// Parks the bars as asked, the form area giving back or taking the room of each bar that goes or
// comes. True when one did.
bool ParkScrollBars(FormWindow& window, bool vertical, bool horizontal) {
    // The state before has to be read ahead of the two flags, as the Shows... tests read those
    // flags.
    const bool verticalBefore = ShowsVerticalBar(window);
    const bool horizontalBefore = ShowsHorizontalBar(window);
    window.vScrollBarParked = vertical;
    window.hScrollBarParked = horizontal;
    // Each difference is 1 when the bar goes, -1 when it comes and 0 when nothing changes. Parking
    // the vertical bar moves a right edge of 385 to 400, and bringing it back makes it 385 again.
    // In a window that asked for no bars both differences stay 0, whatever the flags become.
    const int wider = verticalBefore - ShowsVerticalBar(window);
    const int taller = horizontalBefore - ShowsHorizontalBar(window);
    window.formArea.right = static_cast<int16_t>(window.formArea.right + wider * kScrollBarSpace);
    window.formArea.bottom =
        static_cast<int16_t>(window.formArea.bottom + taller * kScrollBarSpace);
    return wider != 0 || taller != 0;
}

// The form area of a port without bars loses the breadth of each bar that stands.
void TakeRoomOfBars(FormWindow& window) {
    // Expects a form area that still spans the whole port and park flags already decided. A second
    // call on the same area would take the room twice.
    if (ShowsVerticalBar(window)) {
        window.formArea.right = static_cast<int16_t>(window.formArea.right - kScrollBarSpace);
    }
    if (ShowsHorizontalBar(window)) {
        window.formArea.bottom = static_cast<int16_t>(window.formArea.bottom - kScrollBarSpace);
    }
}

// The widest of the objects the list shows: what the horizontal bar scrolls over.
int32_t ListWidth(const FormWindow& window) {
    // The list form noted in the form state goes before the window's own form. Only page 1 is
    // measured, and without a form or objects the width is 0, which needs no horizontal bar.
    const Handle form = CurrentFormState().list.listForm != nullptr
                            ? CurrentFormState().list.listForm
                            : window.formObjects;
    const Handle chain = form != nullptr ? GetPageObjects(form, 1) : nullptr;
    return chain != nullptr ? GetObjectsMaxRight(chain) : 0;
}

// True for a bar that must stand, the reverse of the window's parked flags.
struct ListBars {
    bool vertical = false;
    bool horizontal = false;
};

// The bars a list needs in its port as it is now. Each bar that stands narrows the room the other
// measures, so both are settled together; two rounds settle them, since a bar that the second
// round adds cannot change what the first round found for the other.
ListBars ListBarsNeeded(const FormWindow& window) {
    // Reads `windowRect`, which must already hold the present port. Without markers nothing can be
    // measured, so both bars are said to be needed and none is parked.
    const FormMarkers* markers = OutputFormMarkers(window);
    if (!window.showScrollBars || markers == nullptr) return {true, true};
    const int rowHeight = std::max(markers->detailBottom - markers->headerBottom, 1);
    // Header, break and footer bands take their height from the rows. A band whose marker lies
    // above the one before it counts as 0 instead of giving room back.
    const int bands = std::max<int>(markers->headerBottom, 0) +
                      std::max(markers->breakBottom - markers->detailBottom, 0) +
                      std::max(markers->footerBottom - markers->breakBottom, 0);
    const Rect& port = window.windowRect;
    const int rowsRoom = port.Height() - bands - FormWindowPanelStrip(window);
    // Multiplied in 64 bits, as a long selection of tall rows can pass the 32-bit range.
    const int64_t rowsNeeded = int64_t{rowHeight} * SelectionCount(window);
    const int32_t width = ListWidth(window);
    ListBars bars;
    // Take 260 pixels for rows, 13 rows of 20, and objects 410 wide in a port 400 wide. Round one
    // finds that the rows just fit but the width does not; round two has only 245 pixels for rows,
    // so the vertical bar comes too.
    for (int round = 0; round < 2; ++round) {
        bars.vertical = rowsNeeded > rowsRoom - (bars.horizontal ? kScrollBarSpace : 0);
        bars.horizontal = width > port.right - (bars.vertical ? kScrollBarSpace : 0);
    }
    return bars;
}

// The objects of every page follow the window's growth; only the page shown is redrawn.
void ResizePages(FormWindow& window, int dh, int dv) {
    // The growth is counted from the last layout only, so pages out of sight must be moved now:
    // the next layout would not know what they missed. The page shown goes through its loaded
    // chain, the others through the form's page table.
    if (window.formObjects == nullptr || (dh == 0 && dv == 0)) return;
    const int lastPage = ObjectAs<FormHeader>(window.formObjects).lastPage;
    for (int page = 1; page <= lastPage; ++page) {
        if (page == window.currentPage && window.pageObjects != nullptr) {
            MoveObjectsByResizeFlags(window.pageObjects, dh, dv, &window, ObjectRedraw::Yes);
        } else {
            const FormPage& stored = FormPages(window.formObjects)[static_cast<size_t>(page)];
            MoveObjectsByResizeFlags(stored.first, dh, dv, &window, ObjectRedraw::No);
        }
    }
}

// Cuts the footer off the bottom of the form area, then trims the rest to whole rows. It needs the
// form area already cleared of the bars.
void LayOutListBands(FormWindow& window) {
    if (const FormMarkers* markers = OutputFormMarkers(window)) {
        window.listFooterTop = markers->breakBottom;
        window.listFooterBottom = markers->footerBottom;
    }
    // A footer that ends above its top, as a form without one has it, takes no room: the form
    // area would otherwise reach under the scroll bar and the control panel, and scroll them.
    const int footerHeight = std::max(0, window.listFooterBottom - window.listFooterTop);
    // With a form area from 0 to 385 and a footer 25 high, the rows' area ends at 360 and the
    // footer fills 360 to 385.
    window.listFooterRect = window.formArea;
    window.formArea.bottom = static_cast<int16_t>(window.formArea.bottom - footerHeight);
    window.listFooterRect.top = window.formArea.bottom;
    // Only the band heights are wanted here, as the trimming below needs them; the full pass has
    // to wait until the form area is final.
    ComputeListGeometry(window, ListGeometry::BandsOnly);
    ListDisplayState& list = CurrentFormState().list;
    // The rows' area ends with the last whole row; the footer keeps its place at the bottom.
    const int rowsHeight = window.formArea.Height() - list.headerHeight - list.footerHeight;
    // With 360 pixels, a header of 30, a break band of 20 and rows of 24, 310 pixels are left for
    // rows. The 22 over twelve whole rows come off, and the area ends at 338. An area with room
    // for no more than one row is left as it is.
    if (rowsHeight > list.rowHeight) {
        window.formArea.bottom =
            static_cast<int16_t>(window.formArea.bottom - rowsHeight % list.rowHeight);
    }
    window.headerArea = window.formArea;
    window.headerArea.top = 0;
    window.headerArea.bottom = static_cast<int16_t>(window.formArea.top + list.headerHeight);
    // Every record in sight: nothing is left above the first row.
    if (window.showScrollBars && !ShowsVerticalBar(window)) {
        list.vScroll = 0;
        if (window.vScrollBar != nullptr) toolbox::SetControlValue(window.vScrollBar, 0);
    }
    // Runs last because the horizontal range depends on the final form area, and the state it
    // captures must include the vertical scroll reset above.
    ComputeListGeometry(window, ListGeometry::Full);
}

// Steps of RelayoutForm that do not run methods.
void LayOutForPort(FormWindow& window) {
    // The port is the current one only during the layout. The clip is opened wide so that objects
    // and controls can be moved and drawn anywhere, and ends as the window's rectangle.
    const ScopedPort onWindow(window.window);
    const Rect port = window.window->portRect;
    toolbox::ClipRect(kWholePlane);

    // Must precede the choice of bars, since ListBarsNeeded measures this rectangle.
    window.windowRect = port;
    window.formArea = port;
    window.formArea.left = 0;
    if (window.listMode) {
        const ListBars bars = ListBarsNeeded(window);
        window.vScrollBarParked = !bars.vertical;
        window.hScrollBarParked = !bars.horizontal;
    } else {
        // An input page parks both bars or neither, while a list decides on each bar by itself.
        window.vScrollBarParked = window.hScrollBarParked = PageFitsPort(window);
    }
    TakeRoomOfBars(window);
    // Leaves the room of both bars at the right and bottom even when they are parked, unlike the
    // form area.
    const Rect content{port.top, port.left, static_cast<int16_t>(port.bottom - kScrollBarSpace),
                       static_cast<int16_t>(port.right - kScrollBarSpace)};
    if (CurrentProcess != nullptr) CurrentProcess->contentRect = content;
    CurrentFormState().listArea = content;

    // A window laid out for the first time has not grown.
    const int dv = window.formSize.IsEmpty() ? 0 : port.bottom - window.formSize.bottom;
    const int dh = window.formSize.IsEmpty() ? 0 : port.right - window.formSize.right;
    // Moved or stretched objects can change whether the page fits, so the bars are decided again
    // after them. In a list window that second look does nothing.
    if (window.resizeObjects) {
        ResizePages(window, dh, dv);
        FitScrollBarsToPage(window);
    }
    PlaceScrollBars(window);

    if (window.hasHostedView) RelayoutFormWindowPanel(window);
    // A hosted view in list mode needs the list's figures but no bands cut from the form area; on
    // an input page it needs no scroll ranges either.
    if (ShowsHostedView(window)) {
        if (window.listMode) ComputeListGeometry(window, ListGeometry::Full);
    } else if (window.listMode) {
        LayOutListBands(window);
    } else {
        SetInputScrollRanges(window);
    }

    toolbox::ClipRect(window.windowRect);
    // The next layout measures growth from here. A port bottom going from 300 to 360 then gives a
    // `dv` of 60.
    window.formSize = port;
}

}  // namespace

// True when the page needs no bars in the whole port, their own room included. A scrolled page
// does not count as fitting, since parking its bars would leave the user no bar to scroll back
// with.
bool PageFitsPort(const FormWindow& window) {
    if (!window.showScrollBars || window.listMode || window.window == nullptr) return false;
    if (window.pageObjects == nullptr || window.scrollH != 0 || window.scrollV != 0) return false;
    // Measured by the port's size, since its rectangle moves with the origin: the form begins
    // below the banner and right of a panel at the left (`originH`).
    const Rect& port = window.window->portRect;
    // A port 300 high under the 66-pixel banner leaves 234 for the page, and a page ending exactly
    // there still fits.
    const int height = port.Height() - (window.topBandShown ? kBannerHeight : 0);
    return GetObjectsMaxBottom(window.pageObjects) <= height &&
           GetObjectsMaxRight(window.pageObjects) <= port.Width() - window.originH;
}

// The parked flag counts only when bars were asked for, so code that needs to know whether a bar
// takes room must ask here and not read the flag alone.
bool ShowsVerticalBar(const FormWindow& window) {
    return window.showScrollBars && !window.vScrollBarParked;
}

bool ShowsHorizontalBar(const FormWindow& window) {
    return window.showScrollBars && !window.hScrollBarParked;
}

bool ShowsScrollBars(const FormWindow& window) {
    return ShowsVerticalBar(window) || ShowsHorizontalBar(window);
}

// Changes the park flags and the form area but leaves the controls where they are. After a true
// answer the caller still has to place the bars and set their ranges, as FitScrollBarsToPage does.
bool FitFormAreaToPage(FormWindow& window) {
    if (window.listMode) return false;
    const bool fits = PageFitsPort(window);
    return ParkScrollBars(window, fits, fits);
}

// Does nothing more when no bar came or went. Otherwise the whole port is redrawn, because the
// edges of the form area have moved. The bars are placed by the `windowRect` of the last layout.
void FitScrollBarsToPage(FormWindow& window) {
    if (!FitFormAreaToPage(window) || window.window == nullptr) return;
    PlaceScrollBars(window);
    SetInputScrollRanges(window);
    const ScopedPort onWindow(window.window);
    toolbox::InvalidateRect(window.window->portRect);
}

// For a selection that grew or shrank while the port kept its size. When the bars already match
// the need, the window is left alone; otherwise the whole layout runs, as the bands and whole rows
// depend on the room the bars leave.
void FitListBarsToSelection(FormWindow& window) {
    if (!window.listMode || window.window == nullptr) return;
    const ListBars bars = ListBarsNeeded(window);
    if (bars.vertical == ShowsVerticalBar(window) && bars.horizontal == ShowsHorizontalBar(window))
        return;
    LayOutForPort(window);
    const ScopedPort onWindow(window.window);
    toolbox::InvalidateRect(window.window->portRect);
}

void SetInputScrollRanges(FormWindow& window) {
    if (!window.showScrollBars || window.pageObjects == nullptr) return;
    // How far the page reaches past the form area, or 0 when it ends inside it.
    const int vertical =
        std::max(GetObjectsMaxBottom(window.pageObjects) - window.formArea.bottom, 0);
    const int horizontal =
        std::max(GetObjectsMaxRight(window.pageObjects) - window.formArea.right, 0);
    // The present value is added to what still lies out of sight: 200 pixels below the form area
    // with the bar at 100 give a maximum of 300. The maximum thus does not fall below the value,
    // and setting it does not pull the bar back.
    if (window.vScrollBar != nullptr) {
        toolbox::SetControlMaximum(
            window.vScrollBar,
            ClampToShort(vertical + toolbox::GetControlValue(window.vScrollBar)));
    }
    if (window.hScrollBar != nullptr) {
        toolbox::SetControlMaximum(
            window.hScrollBar,
            ClampToShort(horizontal + toolbox::GetControlValue(window.hScrollBar)));
    }
}

int16_t BannerHeight(const FormEventContext& context) {
    return context.window != nullptr && context.window->topBandShown ? kBannerHeight : int16_t{0};
}

// The context must have a window record, though its Toolbox window may be null, and then nothing
// happens. When the event is not run at once, it is only noted in the context; whoever handles
// that context must call RunResizeEvent before it goes away.
void RelayoutForm(FormEventContext& context, ResizeEvent resizeEvent) {
    FormWindow& window = *context.window;
    if (window.window == nullptr) return;
    LayOutForPort(window);
    if (resizeEvent == ResizeEvent::RunNow) {
        RunResizeEvent(context);
    } else {
        context.resizePending = true;
    }
}

void RunResizeEvent(FormEventContext& context) {
    // Cleared before the methods run, so a relayout they cause can note a new pending event
    // without having it wiped here.
    context.resizePending = false;
    if (context.window == nullptr) return;
    if (context.window->listMode) BuildUserSet(context);
    // The methods are given EndOfEvent for a resize.
    RunFormWindowEvent(*context.window, 0, 0, 0, nullptr, FormEvent::EndOfEvent, context);
}

// Fills the shared list state from the output form's markers and changes nothing without them.
// Markers at 30, 54, 74 and 99 give a header of 30, rows of 24 and a `footerHeight` of 20. That
// last figure is the break band; the footer proper, 74 to 99, is kept by LayOutListBands in
// `listFooterRect`.
void ComputeListGeometry(FormWindow& window, ListGeometry what) {
    const FormMarkers* markers = OutputFormMarkers(window);
    if (markers == nullptr) return;
    ListDisplayState& list = CurrentFormState().list;
    // At least 1, because LayOutListBands takes a remainder by it.
    list.rowHeight = std::max(markers->detailBottom - markers->headerBottom, 1);
    list.headerHeight = std::max<int32_t>(markers->headerBottom, 0);
    list.footerHeight = std::max(markers->breakBottom - markers->detailBottom, 0);
    if (what == ListGeometry::BandsOnly) return;

    // The form itself, not its page: the form's events decide whether its method runs for the
    // header and the rows.
    if (list.listForm == nullptr) list.listForm = window.formObjects;
    const int32_t count = SelectionCount(window);
    list.totalWidth = ListWidth(window);
    list.totalHeight = list.rowHeight * count;
    if (window.vScrollBar != nullptr) {
        // One step of the bar stands for ListScrollFactor() records: with a factor of 10, 5000
        // records give a maximum of 500.
        toolbox::SetControlMaximum(window.vScrollBar, ClampToShort(count / ListScrollFactor()));
    }
    const int32_t wider = list.totalWidth - window.formArea.right;
    if (window.hScrollBar != nullptr) {
        toolbox::SetControlMaximum(window.hScrollBar, wider >= 1 ? ClampToShort(wider) : 0);
        // A full pass starts the list again at its left edge; the bar and `hScroll` are reset
        // together so that they agree.
        toolbox::SetControlValue(window.hScrollBar, 0);
    }
    list.hScroll = 0;
    // Captured after the resets, as MoveAreasAfterScroll measures the next sideways scroll against
    // this state.
    CaptureListDisplayState(window.listState[0]);
}

// The saved offsets are those at which the controls now stand. Scrolling down from 0 to 40 moves
// the entry text, the included lists' bars and the page objects' controls up by 40. Saving the new
// offsets at the end makes a repeated call do nothing.
void ApplyScrollToControls(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.savedScrollH == window.scrollH && window.savedScrollV == window.scrollV) return;
    const int dh = window.savedScrollH - window.scrollH;
    const int dv = window.savedScrollV - window.scrollV;
    MoveTextBy(window.entryText, dh, dv);
    for (IncludedListArea& area : window.includedListAreas) MoveControlBy(area.scrollBar, dh, dv);
    if (window.areaControls != nullptr) {
        const auto* controls = BlockAs<ControlHandle>(window.areaControls);
        for (int i = 0; i < window.areaControlCount; ++i) MoveControlBy(controls[i], dh, dv);
    }
    window.savedScrollH = window.scrollH;
    window.savedScrollV = window.scrollV;
}

// Works on what a scroll leaves behind. An input page updates its previous offsets here, but a
// list's `listState[0]` stays as it was, so the state must be captured again before another call
// or the header's controls move twice.
void MoveAreasAfterScroll(FormWindow& window) {
    int c = 0;
    bool changed = false;
    if (window.listMode) {
        c = CurrentFormState().list.hScroll - window.listState[0].hScroll;
        changed = c != 0;
    } else {
        c = window.scrollH - window.previousScrollH;
        changed =
            window.scrollH != window.previousScrollH || window.scrollV != window.previousScrollV;
        window.previousScrollH = window.scrollH;
        window.previousScrollV = window.scrollV;
    }
    if (!changed) return;
    if (window.listMode && window.areaControls != nullptr) {
        // Of a list's controls only those whose object ends above the header's bottom are moved
        // here; the controls of rows are passed over.
        const int32_t headerBottom = window.formArea.top + CurrentFormState().list.headerHeight;
        const auto* controls = BlockAs<ControlHandle>(window.areaControls);
        for (int i = 0; i < window.areaControlCount; ++i) {
            const ControlHandle control = controls[i];
            if (control == nullptr) continue;
            // The control's reference value holds the handle of the form object it belongs to; 0
            // means none.
            const auto object = reinterpret_cast<Handle>(
                static_cast<intptr_t>(toolbox::GetControlReference(control)));
            if (object != nullptr && ObjectOf(object).rect.bottom < headerBottom) {
                MoveControlBy(control, c, 0);
            }
        }
    }
    // Reached in both modes, and for an input page after a purely vertical scroll too.
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        if (IsPluginAreaObject(object)) TellPluginAreaToRedraw(window, object);
        PlaceObjectHierList(object, window);
    }
}

// `newRect` is in form coordinates and is stored as given. What stands on screen needs the scroll
// taken off: with `scrollV` at 40, a top of 100 shows at 60. A null window is allowed; then the
// scroll counts as 0, and entry text, list bars and plug-in areas are left alone.
void MoveFormObject(FormWindow* window, Handle object, const Rect& newRect, ObjectRedraw redraw) {
    if (object == nullptr) return;
    FormObjectRef(object, window).SetRect(newRect);
    const Rect shown =
        window != nullptr ? newRect.Moved(-window->scrollH, -window->scrollV) : newRect;
    // An open entry follows its object even when no redraw is asked for, or the user would type in
    // the old place. The text keeps its height but starts again at the object's top.
    if (window != nullptr && window->entryObject == object && window->entryText != nullptr) {
        TextEditRecord& text = **window->entryText;
        text.destRect = {shown.top, shown.left,
                         static_cast<int16_t>(shown.top + text.destRect.Height()), shown.right};
        text.viewRect = shown;
        toolbox::TextEditCalculateText(window->entryText);
    }
    // Objects of pages not shown stop here, as they have no bar or area on screen to adjust.
    if (redraw == ObjectRedraw::No) return;
    const FormObject& moved = ObjectOf(object);
    if (moved.kind == FormObjectKind::IncludedList && window != nullptr) {
        for (IncludedListArea& area : window->includedListAreas) {
            if (area.object == object) PlaceListScrollBar(area, shown);
        }
    } else if (moved.kind == FormObjectKind::Active) {
        const auto& active = static_cast<const ActiveObject&>(moved);
        if (active.objectType == active_type::kScrollableArea) RefitScrollArea(object);
        if (IsPluginAreaObject(object) && window != nullptr)
            TellPluginAreaToRedraw(*window, object);
    }
}

// The two axes are independent, and on each one moving wins over stretching. With `dh` at 50, an
// object from 100 to 180 goes to 150 to 230 if it moves and to 100 to 230 if it widens.
void MoveObjectsByResizeFlags(Handle chain, int dh, int dv, FormWindow* window,
                              ObjectRedraw redraw) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        const uint8_t flags = ObjectOf(object).resizeFlags;
        Rect rect = FormObjectRef(object, window).GetRect();
        bool applied = false;
        if ((flags & kResizeMoveRight) != 0) {
            rect = rect.Moved(dh, 0);
            applied = true;
        } else if ((flags & kResizeWiden) != 0) {
            rect.right = static_cast<int16_t>(rect.right + dh);
            applied = true;
        }
        if ((flags & kResizeMoveDown) != 0) {
            rect = rect.Moved(0, dv);
            applied = true;
        } else if ((flags & kResizeHeighten) != 0) {
            rect.bottom = static_cast<int16_t>(rect.bottom + dv);
            applied = true;
        }
        // An object with none of these flags keeps its rectangle and is not placed or redrawn
        // again.
        if (applied) MoveFormObject(window, object, rect, redraw);
    }
}

}  // namespace kz
