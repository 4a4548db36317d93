/*
 * Repaints a form window and keeps the clip and the global draw offsets in step with what is being
 * drawn. DrawExposedArea runs the full order: scrolled parts are placed, then the page, the entry
 * highlight, the controls and the banner are drawn. The page goes through the offscreen nest, so
 * its result reaches the window in one copy that is clipped around the native controls. An entry
 * inside an included list is drawn relative to its row, which SetRowDrawing sets up for the
 * highlight and for ClipToEntry. The two hooks at the end turn scheduler calls into window events.
 */
#include "forms/runtime/drawing/redraw.h"

#include <algorithm>
#include <optional>

#include "api/plugin_areas.h"
#include "db/files/fields.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/text_edit.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/panels/form_panels.h"

namespace kz {

// The offsets are the negated scroll: with scrollV at 40, an object at 100 in the form is drawn at
// 60.
ScopedDrawOffset::ScopedDrawOffset(const FormWindow& window)
    : ScopedDrawOffset(static_cast<int16_t>(-window.scrollH),
                       static_cast<int16_t>(-window.scrollV)) {}

namespace {

// Field objects with a scroll bar and active objects with a control are this much wider.
constexpr int kControlMargin = 16;
// The highlight of the entry reaches this far around the object.
constexpr int kEntryClipMargin = 3;

FormWindow& WindowOf(FormEventContext& context) {
    return *context.window;
}

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536. The lower
// limit is -32767, so the result can be negated and still fit in 16 bits.
int16_t ToShort(int value) {
    return static_cast<int16_t>(std::clamp(value, -32767, 32767));
}

// Changes the globals for good. A caller that needs the old offsets afterwards must hold a
// ScopedDrawOffset around the call.
void SetScrollOffsets(const FormWindow& window) {
    DrawOffsetH = ToShort(-window.scrollH);
    DrawOffsetV = ToShort(-window.scrollV);
}

// The pointer goes into the window's own array and is good only while that array stays as it is.
IncludedListArea* AreaHoldingEntry(FormWindow& window) {
    if (window.entryList == nullptr) return nullptr;
    for (IncludedListArea& area : window.includedListAreas) {
        if (area.object == window.entryList) return &area;
    }
    // An entry list without a matching area is treated by the callers like no list: the entry is
    // placed as an object of the page.
    return nullptr;
}

// Counts from 1 so that 0 can mean no area; SetRowDrawing takes the 1 off again. The pointer must
// come from this window's array, since the number is a pointer difference.
int AreaNumberOf(const FormWindow& window, const IncludedListArea* area) {
    if (area == nullptr) return 0;
    return static_cast<int>(area - window.includedListAreas.data()) + 1;
}

Rect ShownRect(const FormWindow& window, Handle object) {
    return FormObjectRef(object, const_cast<FormWindow*>(&window))
        .GetRect()
        .Moved(-window.scrollH, -window.scrollV);
}

// The list's rectangle without its margins, cut to the form area.
Rect AreaRowsRect(const FormWindow& window, const IncludedListArea& area) {
    // A list shown from 50 to 250 with margins of 20 and 10 has rows from 70 to 240, before the
    // cut to the form area.
    Rect rows = ShownRect(window, area.object);
    rows.top = ToShort(rows.top + area.topMargin);
    rows.bottom = ToShort(rows.bottom - area.bottomMargin);
    return rows.Intersection(window.formArea);
}

// The active types that DrawEntryHighlight leaves without any highlight.
bool IsPlainButtonType(uint8_t type) {
    switch (type) {
        case active_type::kButton:
        case active_type::kRadioButton:
        case active_type::kCheckBox:
        case active_type::kDropDownList:
        case active_type::kLookPopUpMenu:
        case active_type::kDefaultButton:
        case active_type::kSeparatorLine: return true;
        default: return false;
    }
}

// Needs a non-null entry object. The kind is tested before the cast, because only a field object
// may be read as FieldObject.
bool EntryIsBooleanField(const FormWindow& window) {
    const FormObject& entry = ObjectOf(window.entryObject);
    if (entry.kind != FormObjectKind::Field) return false;
    return FieldIsBoolean(ObjectAs<FieldObject>(window.entryObject), window.tableFields);
}

// Inverting is its own undo: a second call over unchanged pixels takes the highlight away again.
void InvertEntry(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    Rect highlight = ShownRect(window, window.entryObject).Intersection(window.formArea);
    // Objects in a list are placed relative to their row, so the page position worked out above is
    // wrong for them. The offsets and clip set for the row are needed only to compute the
    // rectangle and end with this block; the inversion itself runs under the caller's clip.
    if (IncludedListArea* area = AreaHoldingEntry(window)) {
        const ScopedDrawOffset offset;
        const ScopedClip clip;
        SetRowDrawing(AreaNumberOf(window, area), context);
        const Rect list = ShownRect(window, area->object).Intersection(window.formArea);
        highlight = FormObjectRef(window.entryObject, &window)
                        .GetRect()
                        .Moved(DrawOffsetH, DrawOffsetV)
                        .Intersection(list);
    }
    if (EntryIsBooleanField(window) || window.heldEntryText != nullptr) return;
    toolbox::InvertRect(highlight);
}

void DrawControlOf(ControlHandle control) {
    if (control != nullptr) DrawControlIfVisible(control);
}

}  // namespace

void DrawExposedArea(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    // Scroll is applied to the controls before the page is drawn, because DrawFormPage cuts their
    // bounds out of its final copy.
    ApplyScrollToControls(context);
    MoveAreasAfterScroll(window);
    SetScrollOffsets(window);
    const Rect drawRect = CurrentFormState().drawRect;
    DrawFormPage(context);
    toolbox::ClipRect(drawRect);
    DrawEntryHighlight(context);
    // Controls may lie outside the rectangle being redrawn, so the clip is widened to the window
    // for them and narrowed again for the banner.
    toolbox::ClipRect(window.windowRect);
    DrawFormControls(context);
    toolbox::ClipRect(drawRect);
    DrawInfoBanner(context);
}

void DrawFormPage(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    if (window.window == nullptr) return;
    Port& previous = CurrentPort();
    // In list mode only the footer is drawn here, not the whole form area.
    const Rect area = window.listMode ? window.listFooterRect : window.formArea;
    const Rect shown = previous.visibleRegion.Bounds().Intersection(area);

    // A method may have moved a hierarchical list's object since it was drawn.
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        PlaceObjectHierList(object, window);
    }
    FormProcessState& state = CurrentFormState();
    // Until this method returns, whatever reads the process's drawing rectangle sees only the
    // visible part of the area.
    const ScopedValue<Rect> drawRect(state.drawRect, shown);
    SetScrollOffsets(window);
    // From here the current port may be the offscreen world, so the window's port is reached by
    // name. When `shown` is empty and no nest is open, no world is made, and the matching end
    // finds no owner and does nothing.
    BeginOffscreenNestInPort(shown, window.window);
    const Region windowClip = window.window->clip;
    // Taken from the port that was current on entry, since the world's own clip is just `shown`.
    Region clip = previous.clip;
    if (!window.queryMode) {
        // A global raised for this one call; a return added before it is lowered would leave it on
        // for later drawing.
        DrawingRows = true;
        ListContextTable = 0;
        DrawFormObjects(window.tableFields, window.record.get(), window.pageObjects,
                        FormValues::Shown, ListPlaceholders::Hidden, &window, ExternalAreas::Drawn);
        DrawingRows = false;
    }
    // A current port other than the window means that the drawing goes offscreen.
    if (toolbox::GetPort() != window.window) {
        // The copy to the window must leave its native controls as they are.
        clip = clip - ControlsRegion(window, context);
        window.window->clip = clip;
    }

    for (IncludedListArea& listArea : window.includedListAreas) {
        if (listArea.object == nullptr) continue;
        if (ShownRect(window, listArea.object).Intersection(shown).IsEmpty()) continue;
        // Offscreen, `clip` already lacks the controls, so rows are not drawn where the copy would
        // leave them out anyway.
        const ScopedClip listClip(Region(window.formArea) & clip);
        DrawIncludedListRows(listArea.object, RowClip::No, context);
    }
    EndOffscreenNest();
    // Must follow the end of the nest: the copy obeys the window's clip, and restoring it earlier
    // would let the copy paint over the controls.
    window.window->clip = windowClip;
    // Drawn after the copy, straight onto the window, because a later XOR has to meet the same
    // pixels to remove it.
    if (window.entryList != nullptr && window.markerBlink) DrawListMarker(context);
}

void DrawListMarker(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    if (window.entryList == nullptr) return;
    const Rect list = ShownRect(window, window.entryList);
    const Rect square{list.top, ToShort(list.left - 16), ToShort(list.top + 16), list.left};
    if (square.Intersection(window.formArea).IsEmpty()) return;
    const ScopedClip clip(square);
    const ScopedPen pen;
    toolbox::SetPenMode(TransferMode::PatternXor);
    // A triangle pointing at the list; drawn twice it is gone.
    for (int row = 0; row < 8; ++row) {
        // The rows do not overlap, so each pixel is inverted once. With the list's left at 100 the
        // square starts at 84; row 0 paints 88 to 89 and row 7 paints 88 to 96.
        toolbox::PaintRect({ToShort(square.top + 4 + row), ToShort(square.left + 4),
                            ToShort(square.top + 5 + row), ToShort(square.left + 5 + row)});
    }
}

// Text being edited is repainted even in an inactive window; the inverted highlight appears only
// in the active one.
void DrawEntryHighlight(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    if (!window.entryEventFlag || window.entryObject == nullptr) return;
    const bool active = IsWindowActive(window.window);
    const FormObject& entry = ObjectOf(window.entryObject);
    if (entry.kind == FormObjectKind::Active) {
        const uint8_t type = ObjectAs<ActiveObject>(window.entryObject).objectType;
        if (IsPlainButtonType(type)) return;
        // A hierarchical list shows its focus in its own drawing.
        if (window.hierListEditing || type == active_type::kHierarchicalList) return;
    }
    if (window.entryText != nullptr) {
        // Saved first because ClipToEntry replaces the clip, and put back whether or not there was
        // anything to draw.
        const Region saved = CurrentPort().clip;
        if (ClipToEntry(context)) {
            const ScopedClip clip(saved);
            const ScopedColors colors;
            SetFormObjectColors(window.entryForeColor, window.entryBackColor, &entry,
                                window.tableFields);
            toolbox::EraseRect((*window.entryText)->viewRect);
            toolbox::TextEditUpdate((*window.entryText)->viewRect, window.entryText);
        }
        toolbox::SetClip(saved);
        return;
    }
    if (IsPluginAreaObject(window.entryObject) || !active) return;
    InvertEntry(context);
}

void DrawFormControls(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    DrawFormWindowPanel(window);
    // With a hosted view the panel is all that is drawn; scroll bars and page controls are
    // skipped.
    if (ShowsHostedView(window)) return;
    for (const IncludedListArea& area : window.includedListAreas) DrawControlOf(area.scrollBar);
    if (window.areaControls != nullptr) {
        const auto* controls = BlockAs<ControlHandle>(window.areaControls);
        for (int i = 0; i < window.areaControlCount; ++i) DrawControlOf(controls[i]);
    }
    DrawPageControls(window, window.currentPage);
    DrawControlOf(window.vScrollBar);
    DrawControlOf(window.hScrollBar);
}

// Empty when there is no window or no shown control, so subtracting it then changes nothing.
Region ControlsRegion(const FormWindow& window, FormEventContext&) {
    Region region;
    if (window.window == nullptr) return region;
    const Point origin = window.window->portRect.TopLeft();
    for (ControlHandle control = window.window->controlList; control != nullptr;
         control = (*control)->next) {
        if ((*control)->visible != kControlShown) continue;
        // Control bounds count from the port's corner, while a clip is in the port's local
        // coordinates: with portRect starting at 20 down, a control top of 5 becomes 25.
        region = region | Region((*control)->bounds.Moved(origin.h, origin.v));
    }
    return region;
}

namespace {

// The position of the area's current row: its row for a related source, its subrecord's place
// in the field's selection for a subtable.
int CurrentRowPosition(const IncludedListArea& area, FormEventContext& context) {
    // A negative currentRow means that the row is found through its subrecord instead.
    return area.currentRow >= 0 ? area.currentRow
                                : SubrecordPosition(area.object, area.currentRecord.get(), context);
}

// The band of the row at `position` as the list draws it, within the rows and the form area. A
// row's cells may be taller than the row, so that their frames meet those of the next row; what is
// drawn for the row stays in its band and leaves the top of the row below as the list drew it.
Rect AreaRowBand(const FormWindow& window, const IncludedListArea& area, int position) {
    return IncludedListRowRect(window, area, position).Intersection(AreaRowsRect(window, area));
}

}  // namespace

// Leaves the clip changed, and for an entry in a list the draw offsets too; the caller restores
// what it needs. False means no entry object, and then nothing was touched.
bool ClipToEntry(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    if (window.entryObject == nullptr) return false;
    if (IncludedListArea* area = AreaHoldingEntry(window)) {
        // Comes first because it sets the offsets used below; the row clip it also sets is then
        // narrowed to the object.
        SetRowDrawing(AreaNumberOf(window, area), context);
        const Rect band = AreaRowBand(window, *area, CurrentRowPosition(*area, context));
        toolbox::ClipRect(FormObjectRef(window.entryObject, &window)
                              .GetRect()
                              .Moved(DrawOffsetH, DrawOffsetV)
                              .Intersection(band));
        return true;
    }
    Rect rect = ShownRect(window, window.entryObject);
    const FormObject& entry = ObjectOf(window.entryObject);
    if (entry.kind == FormObjectKind::Field &&
        ObjectAs<FieldObject>(window.entryObject).textScroll) {
        // A scrolling field from 10 to 110 is widened to 126 for its bar, then the margin of 3 on
        // each side makes it 7 to 129.
        rect.right = ToShort(rect.right + kControlMargin);
    }
    rect = rect.Inset(-kEntryClipMargin, -kEntryClipMargin);
    toolbox::ClipRect(rect.Intersection(window.formArea));
    return true;
}

void SetRowDrawing(int areaNumber, FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    // A number outside the areas, 0 included, selects the page: scroll offsets and, except in list
    // mode, the form area as clip.
    if (areaNumber <= 0 || areaNumber > static_cast<int>(window.includedListAreas.size())) {
        SetScrollOffsets(window);
        if (!window.listMode) toolbox::ClipRect(window.formArea);
        return;
    }
    const IncludedListArea& area = window.includedListAreas[static_cast<size_t>(areaNumber - 1)];
    const Rect list = ShownRect(window, area.object);
    const int position = CurrentRowPosition(area, context);
    DrawOffsetH = list.left;
    // With the list's top at 100, rows 20 high and row 5 first visible, row 7 starts at 140 and
    // row 4, scrolled out above, at 80.
    DrawOffsetV = ToShort(list.top + (position - area.firstVisibleRow) * area.rowHeight);
    toolbox::ClipRect(AreaRowBand(window, area, position));
}

void ClipToEntryList(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    // Saved even when no list holds the entry, so RestoreClip can follow in either case. There is
    // one slot: a second call before RestoreClip overwrites the first clip.
    context.savedClip = CurrentPort().clip;
    if (IncludedListArea* area = AreaHoldingEntry(window)) {
        toolbox::ClipRect(ShownRect(window, area->object).Intersection(window.formArea));
    }
}

// Call it after ClipToEntryList with the same port current, because the clip is set on whichever
// port is current.
void RestoreClip(FormEventContext& context) {
    toolbox::SetClip(context.savedClip);
}

void RedrawEntryPluginArea(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    if (window.losingEntry || !IsPluginAreaObject(window.entryObject)) return;
    // The offsets and the drawing rectangle are swapped only while the area handles the event.
    const ScopedDrawOffset offset(ToShort(-window.scrollH), ToShort(-window.scrollV));
    const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, window.formArea);
    SendPluginAreaEvent(window.entryObject, AreaEventKind::Current);
}

void FreeEnteredTextCopy(FormEventContext& context) {
    FormWindow& window = WindowOf(context);
    // The field is cleared before the handle is disposed, so the window never holds a freed
    // handle.
    if (window.undoText != nullptr) toolbox::DisposeHandle(std::exchange(window.undoText, nullptr));
    window.undoAvailable = false;
}

namespace {

// The scheduler calls the hooks outside the dialog's own round, when the process yields: a dialog
// is entered around the event, so that its objects read the dialog's variables and not the
// process's.
void HandleHookedEvent(FormWindow& window, EventRecord& event) {
    // Lives to the end of the function, so the dialog stays entered for the whole event; it
    // remains empty for a window without a dialog context.
    std::optional<DialogEntered> entered;
    if (window.dialogContext != nullptr) entered.emplace(*window.dialogContext);
    HandleFormWindowEvent(window, event);
}

}  // namespace

void FormUpdateHook(void* data, WindowPtr) {
    auto* window = static_cast<FormWindow*>(data);
    // The liveness test comes before any member is read, since the window may have closed while
    // the hook still held its pointer.
    if (window == nullptr || !IsLiveFormWindow(window)) return;
    // Before the first drawing the update is only noted in the window, not handled.
    if (!window->drawn) {
        window->updatePending = true;
        return;
    }
    EventRecord update;
    update.what = EventKind::Update;
    update.message = Ref32<WindowRecord>(window->window).Value();
    HandleHookedEvent(*window, update);
}

void FormClickHook(const EventRecord& event, void* data) {
    auto* window = static_cast<FormWindow*>(data);
    // Unlike an update, a click that comes before the first drawing is dropped and not remembered.
    if (window == nullptr || !IsLiveFormWindow(window) || !window->drawn) return;
    // The handler takes a modifiable event, so it gets a copy and the scheduler's own stays
    // unchanged.
    EventRecord click = event;
    HandleHookedEvent(*window, click);
}

}  // namespace kz
