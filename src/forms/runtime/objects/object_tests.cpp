/*
 * The answers start from an object's kind: a handle is cast to a field, an active object or a
 * header only once its kind is known, so another kind gives a neutral answer. FormObjectRef builds
 * its geometry in layers: GetRect undoes the shift of hidden objects, GetWindowRect adds scrolling
 * or the list band, and GetUpdateRect grows the result into what Invalidate marks for redrawing.
 * Events for plug-in areas end in SendPluginAreaEvent, which works on the shared form state and
 * redraws or refreshes the window after the call. The page control and splitter lists hang off the
 * form window and are made when the first entry is added.
 */
#include "forms/runtime/objects/object_tests.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "api/plugin_areas.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/runtime/drawing/changed_values.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/form_variables.h"
#include "forms/runtime/windows/form_window.h"
#include "language/compiled_code.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz {

namespace {

// A form header keeps its event bits in formFlags, so one bit test serves all three kinds. Any
// other kind gives 0, in which no event's bit is set.
uint32_t EventMaskOf(const FormObject& object) {
    switch (object.kind) {
        case FormObjectKind::Field: return static_cast<const FieldObject&>(object).eventMask;
        case FormObjectKind::Active: return static_cast<const ActiveObject&>(object).eventMask;
        case FormObjectKind::Header: return static_cast<const FormHeader&>(object).formFlags;
        default: return 0;
    }
}

// The event number is taken modulo 32 so that the shift stays within the mask's width: event 33
// tests the same bit as event 1.
bool MaskHas(uint32_t mask, FormEvent event) {
    return ((mask >> (static_cast<unsigned>(FormEventNumber(event)) % 32)) & 1) != 0;
}

}  // namespace

bool IsPluginAreaObject(Handle object) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return false;
    const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
    return type == active_type::kExternalArea || type == active_type::kPluginArea;
}

// The null test comes first, so a null object refuses even Unmasked and During.
bool IsFormEventEnabled(Handle object, FormEvent event) {
    if (object == nullptr) return false;
    if (event == FormEvent::Unmasked || event == FormEvent::During) return true;
    const FormObject& record = ObjectOf(object);
    if (record.kind != FormObjectKind::Header) return true;
    const uint32_t mask = EventMaskOf(record);
    if (MaskHas(mask, event)) return true;
    // A header whose mask holds the click's bit but not the double click's still receives double
    // clicks. The reverse does not hold: a mask with only the double click's bit refuses a click.
    return event == FormEvent::DoubleClick && MaskHas(mask, FormEvent::Click);
}

bool IsObjectEventEnabled(Handle object, FormEvent event, FormEvent* effective) {
    // Written before any test, so the caller finds a value there whatever the answer. For a double
    // click without its own bit it becomes Click before the click's bit is tested, so it can read
    // Click even when the answer is false.
    if (effective != nullptr) *effective = event;
    if (event == FormEvent::Unmasked || event == FormEvent::During) return true;
    const uint32_t mask = object != nullptr ? EventMaskOf(ObjectOf(object)) : 0;
    if (MaskHas(mask, event)) return true;
    if (event != FormEvent::DoubleClick) return false;
    if (effective != nullptr) *effective = FormEvent::Click;
    return MaskHas(mask, FormEvent::Click);
}

// Compares field numbers only, not the request's table. With nothing pending the stored number is
// 0, so every real field number differs from it.
bool IsNotGotoField(int16_t field) {
    return field != PendingGotoField.field;
}

// The walk goes on after a hit, so where areas overlap the one later in the chain wins. The clip
// is the current form state's drawRect, which the caller must have set for the window in question.
Handle FindPluginAreaAt(Handle chain, int16_t offsetH, int16_t offsetV, Point point) {
    if (!CurrentFormState().drawRect.Contains(point)) return nullptr;
    Handle found = nullptr;
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        const FormObject& record = ObjectOf(object);
        if (record.kind != FormObjectKind::Active) continue;
        if (static_cast<const ActiveObject&>(record).objectType != active_type::kExternalArea) {
            continue;
        }
        // Rectangles are in form coordinates and the point in the window's: with offsetH 100, an
        // area whose left is 300 is tested at 200.
        if (record.rect.Moved(-offsetH, -offsetV).Contains(point)) found = object;
    }
    return found;
}

// The event is posted first and the modifiers are then written into the posted record; without a
// record there is nothing to write to.
void PostKeyEvent(uint8_t character, uint16_t modifiers) {
    EventRecord* event = toolbox::PostEvent(EventKind::KeyDown, character);
    if (event != nullptr) event->modifiers = modifiers;
}

ControlHandle ObjectScrollBar(Handle object) {
    if (object == nullptr) return nullptr;
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field:
            return static_cast<ControlHandle>(ObjectAs<FieldObject>(object).runState);
        case FormObjectKind::Active:
            return static_cast<ControlHandle>(ObjectAs<ActiveObject>(object).runValue);
        default: return nullptr;
    }
}

// Only the pointer is stored. A control that was in the slot before is neither hidden nor
// disposed, so the caller must deal with it first. Kinds without a slot are left alone.
void SetObjectScrollBar(Handle object, ControlHandle control) {
    if (object == nullptr) return;
    if (ObjectOf(object).kind == FormObjectKind::Field) {
        ObjectAs<FieldObject>(object).runState = control;
    } else if (ObjectOf(object).kind == FormObjectKind::Active) {
        ObjectAs<ActiveObject>(object).runValue = control;
    }
}

int32_t SendAreaEventInWindow(Handle area, int16_t what, int32_t message,
                              const FormWindow& window) {
    return SendAreaEventInWindow(area, AreaEvent{.what = what, .message = message}, window);
}

// The event travels through the global CurrentAreaEvent in both directions: it is filled before
// the call, and the routine's answer is read from its message afterwards. The draw offset and clip
// rectangle set here last until the return.
int32_t SendAreaEventInWindow(Handle area, const AreaEvent& event, const FormWindow& window) {
    const ScopedDrawOffset offset(window);
    const ScopedValue drawn(CurrentFormState().drawRect, window.formArea);
    CurrentAreaEvent = event;
    SendPluginAreaEvent(area, AreaEventKind::Current);
    return CurrentAreaEvent.message;
}

void SendPluginAreaEvent(Handle area, AreaEventKind kind) {
    FormProcessState& state = CurrentFormState();
    // The former value is kept and put back, so when one plug-in call runs inside another the flag
    // stays true until the outermost one ends.
    const bool outer = std::exchange(state.insidePluginCall, true);
    DispatchPluginAreaEvent(area, kind);
    state.insidePluginCall = outer;
    // Asked for after the dispatch and not before, because the package's code can yield and the
    // running window may be another one by then.
    FormWindow* window = RunningFormWindow();
    if (window != nullptr && state.redrawRequested) {
        const Rect savedRect = std::exchange(state.drawRect, window->formArea);
        // While a subrecord is being entered, the values on screen come from the subtable's record
        // and not from the window's own.
        RecordPtr record = window->subrecordEntry
                               ? FindWindowSubtableRecord(window->tableNumber, *window)
                               : window->record;
        RedrawFormValues(window->pageObjects, window->tableFields, record.get(),
                         window->entryObject, window->entryText, window->tableNumber, window);
        state.drawRect = savedRect;
    } else if (window != nullptr) {
        RefreshWindowRecord(*window);
    }
    // Cleared on every path, also without a window, so that a request does not carry over to the
    // next area's event.
    state.redrawRequested = false;
}

// A hidden object stored with its left at -9900 is reported at 100, where it would be if shown.
Rect FormObjectRef::GetRect() const {
    if (object_ == nullptr) return {};
    const FormObject& record = ObjectOf(object_);
    return record.hidden != 0 ? record.rect.Moved(kHiddenObjectOffset, kHiddenObjectOffset)
                              : record.rect;
}

// Takes the place the object has when shown and stores it shifted if it is hidden, so a hidden
// object can be moved without coming into view.
void FormObjectRef::SetRect(const Rect& rect) {
    if (object_ == nullptr) return;
    FormObject& record = ObjectOf(object_);
    record.rect =
        record.hidden != 0 ? rect.Moved(-kHiddenObjectOffset, -kHiddenObjectOffset) : rect;
}

Rect FormObjectRef::GetWindowRect() const {
    const Rect rect = GetRect();
    if (window_ == nullptr) return rect;
    if (!window_->listMode) return rect.Moved(-window_->scrollH, -window_->scrollV);
    // The bottom band is tested before the header, since an object whose top is above
    // listFooterTop would otherwise be taken for a header object. With a header of 20, a row of
    // 30, a footer of 15 and a form area ending at 400, the band starts at 50 in the form and at
    // 385 in the window, so a top of 55 becomes 390.
    if (IsInListBottomBand()) {
        const ListDisplayState& list = window_->listState[0];
        return rect.Moved(-list.hScroll,
                          ListBottomBandArea().top - (list.headerHeight + list.rowHeight));
    }
    if (IsInListHeader(BandEdge::Top)) return rect.Moved(-window_->listState[0].hScroll, 0);
    // The footer is drawn in its strip below the rows, which the rows' last whole row ends above.
    if (IsInListDetail(BandEdge::Top, BelowDetail::Outside)) {
        // With listFooterTop 100 and the footer strip starting at 260, an object at 110 is placed
        // at 270.
        return rect.Moved(0, window_->listFooterRect.top - window_->listFooterTop);
    }
    return rect;
}

Rect FormObjectRef::GetUpdateRect() const {
    if (object_ == nullptr) return {};
    // An object of a list window in neither of these bands has no single place in the window, so
    // the whole form area below the list's header is answered.
    if (window_ != nullptr && window_->listMode && !IsInListHeader(BandEdge::Top) &&
        !IsInListDetail(BandEdge::Top, BelowDetail::Outside)) {
        Rect area = window_->formArea;
        area.top = static_cast<int16_t>(area.top + window_->listState[0].headerHeight);
        return area;
    }
    Rect rect = GetWindowRect();
    const FormObject& record = ObjectOf(object_);
    const bool defaultButton =
        record.kind == FormObjectKind::Active &&
        static_cast<const ActiveObject&>(record).objectType == active_type::kDefaultButton;
    // A negative inset grows the rectangle by 4 on each side: 10 to 50 becomes 6 to 54.
    if (HasCustomLook() || defaultButton) rect = rect.Inset(-4, -4);
    if (ObjectScrollBar(object_) != nullptr || IsPluginAreaObject(object_)) {
        // Added after the inset, so an object with both a custom look and a control gets both
        // enlargements.
        rect.right = static_cast<int16_t>(rect.right + kScrollBarWidth);
    }
    return rect;
}

void FormObjectRef::Invalidate() const {
    if (window_ == nullptr || window_->window == nullptr) return;
    // The rectangle is taken in the coordinates of the current port, so the window's port must be
    // set before the call.
    const ScopedPort port(window_->window);
    toolbox::InvalidateRect(GetUpdateRect());
}

// The limit itself is outside: with listFooterTop 100, an edge at 99 is in the header and one at
// 100 is not. An object from 95 to 105 is therefore in it by its top but not by its bottom. List
// mode is not tested here; that is left to the caller.
bool FormObjectRef::IsInListHeader(BandEdge edge) const {
    if (window_ == nullptr) return false;
    const Rect rect = GetRect();
    return (edge == BandEdge::Top ? rect.top : rect.bottom) < window_->listFooterTop;
}

bool FormObjectRef::IsInListBottomBand() const {
    if (window_ == nullptr || !window_->listMode) return false;
    const ListDisplayState& list = window_->listState[0];
    const int detailBottom = list.headerHeight + list.rowHeight;
    const int top = GetRect().top;
    // The range is half open: with a header of 20, a row of 30 and a footer of 15, tops from 50 to
    // 64 belong to the band. A footer height of 0 means that there is no band.
    return list.footerHeight > 0 && top >= detailBottom && top < detailBottom + list.footerHeight;
}

Rect FormObjectRef::ListBottomBandArea() const {
    if (window_ == nullptr) return {};
    Rect area = window_->formArea;
    area.top = static_cast<int16_t>(area.bottom - window_->listState[0].footerHeight);
    return area;
}

// Both limits count as inside: with listFooterTop 100 and listFooterBottom 140, edges from 100 to
// 140 answer true. An edge at 99 answers false whatever `below` says, and one at 141 answers true
// only for Inside.
bool FormObjectRef::IsInListDetail(BandEdge edge, BelowDetail below) const {
    if (window_ == nullptr) return false;
    const Rect rect = GetRect();
    const int16_t at = edge == BandEdge::Top ? rect.top : rect.bottom;
    if (window_->listFooterTop > at) return false;
    if (window_->listFooterBottom < at) return below == BelowDetail::Inside;
    return true;
}

void FormObjectRef::SetValue(OwnedValue value) const {
    if (object_ == nullptr || ObjectOf(object_).kind != FormObjectKind::Active) return;
    // The variable's present value supplies the target type and then receives the converted value.
    // When the conversion fails in compiled mode, the variable keeps what it had.
    OwnedValue current = GetObjectVariable(object_);
    if (ConvertValueCellToType(*value, *current)) {
        SetObjectVariable(object_, std::move(current));
    } else if (!CompiledMode) {
        SetObjectVariable(object_, std::move(value));
    }
}

double FormObjectRef::GetNumber() const {
    ValueCell value;
    // Read without clearing the change mark, so asking for the number does not hide a change from
    // whoever looks at the mark later. A failed read gives 0, the same as a variable that holds 0.
    if (!GetObjectVariableValueChecked(object_, value, nullptr, ClearChangeMark::No)) return 0;
    switch (value.type) {
        case ValueType::Real: return value.real;
        case ValueType::Integer: return value.integer;
        case ValueType::Longint: return value.longint;
        default: return value.IsArray() ? value.array.current : 0;
    }
}

void FormObjectRef::SetLong(int32_t value) const {
    SetValue(OwnedValue::OfLongint(value));
}

bool FormObjectRef::HasCustomLook() const {
    if (object_ == nullptr || ObjectOf(object_).kind != FormObjectKind::Active) return false;
    return HasObjectCustomLook(ObjectAs<ActiveObject>(object_));
}

// The outputs are left untouched when the answer is false. True promises the field number only:
// without a window, and without a table of the object's own, fields and record are null.
bool FormObjectRef::GetFieldRef(const FieldArray*& fields, int16_t& field,
                                RecordBuffer*& record) const {
    if (object_ == nullptr || ObjectOf(object_).kind != FormObjectKind::Field) return false;
    const auto& object = ObjectAs<FieldObject>(object_);
    field = object.field;
    // A table named by the object wins over the window. A number that is no table's falls through
    // to the window's own sources.
    if (object.table != 0 && IsTableNumber(object.table)) {
        fields = &TableFields(object.table);
        record = TableStateOf(object.table).record.get();
        return true;
    }
    if (window_ == nullptr) {
        fields = nullptr;
        record = nullptr;
        return true;
    }
    for (const IncludedListArea& area : window_->includedListAreas) {
        // Without an entry list an area whose object is null would match by accident, so that case
        // is ruled out first.
        if (window_->entryList == nullptr || area.object != window_->entryList) continue;
        fields = area.sourceFields;
        record = area.currentRecord.get();
        return true;
    }
    fields = window_->tableFields;
    record = window_->record.get();
    return true;
}

void AddPageControl(FormWindow& window, ControlHandle control, int16_t page) {
    if (window.hostedControls == nullptr) window.hostedControls = new PageControlList;
    auto& controls = window.hostedControls->controls;
    // Finds the control's sorted position, which is also where an existing entry would be, so a
    // control is held once at most.
    const auto at = std::lower_bound(
        controls.begin(), controls.end(), control, [](const PageControl& entry, ControlHandle key) {
            // Compared as integers, because the order of unrelated pointers under "<" is not
            // specified by the language.
            return reinterpret_cast<uintptr_t>(entry.control) < reinterpret_cast<uintptr_t>(key);
        });
    if (at != controls.end() && at->control == control) {
        // Only the page changes. The withdrawn mark stays, so a control that was hidden by a page
        // change can still be given back.
        at->page = page;
        return;
    }
    controls.insert(at, PageControl{.control = control, .page = page});
}

bool IsPageControl(const FormWindow& window, ControlHandle control) {
    if (window.hostedControls == nullptr) return false;
    const auto& controls = window.hostedControls->controls;
    return std::any_of(controls.begin(), controls.end(),
                       [control](const PageControl& entry) { return entry.control == control; });
}

// Frees the entries only; the native controls are not disposed here. A null list is accepted.
void DestroyPageControlList(PageControlList* list) {
    delete list;
}

void DisposePageControls(FormWindow& window) {
    DestroyPageControlList(std::exchange(window.hostedControls, nullptr));
}

void DrawPageControls(FormWindow& window, int16_t page) {
    if (window.hostedControls == nullptr) return;
    for (const PageControl& entry : window.hostedControls->controls) {
        if (entry.page == page && !entry.withdrawn) toolbox::DrawOneControl(entry.control);
    }
}

void ShowPageControls(FormWindow& window, int16_t page) {
    if (window.hostedControls == nullptr) return;
    for (PageControl& entry : window.hostedControls->controls) {
        if (entry.control == nullptr) continue;
        if (entry.page != page) {
            // A control that is already hidden for another reason is not marked, so coming back to
            // its page does not show it. Only those hidden here are given back: a visible control
            // of page 2 is marked and hidden when page 1 is shown, then unmarked and shown with
            // page 2.
            if (entry.withdrawn || (*entry.control)->visible != kControlShown) continue;
            entry.withdrawn = true;
            toolbox::HideControl(entry.control);
        } else if (entry.withdrawn) {
            entry.withdrawn = false;
            toolbox::ShowControl(entry.control);
        }
    }
}

void DestroySplitterMoves(SplitterMoves* moves) {
    delete moves;
}

// Moves are not merged: two moves of the same object are kept as two entries and applied
// separately.
void NoteSplitterMove(FormWindow& window, Handle object, int32_t value) {
    if (window.disposableObject == nullptr) window.disposableObject = new SplitterMoves;
    window.disposableObject->moves.push_back({.object = object, .value = value});
}

void ApplySplitterMoves(FormWindow& window) {
    if (window.disposableObject == nullptr) return;
    // The moves are taken out before the first is applied, so one noted while objects are being
    // moved joins the window's list for the next call and does not disturb this loop.
    std::vector<SplitterMove> moves = std::move(window.disposableObject->moves);
    // A vector that was moved from has no guaranteed content, so it is emptied explicitly.
    window.disposableObject->moves.clear();
    for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
        // The low word is read as a signed distance: 0x0001FFFF gives -1, while 0x00050000 gives 0
        // and is skipped. The callee gets the whole value, high word included.
        const auto distance = static_cast<int16_t>(move->value & 0xFFFF);
        if (distance != 0) MoveObjectsForSplitter(move->object, window, move->value);
    }
}

}  // namespace kz
