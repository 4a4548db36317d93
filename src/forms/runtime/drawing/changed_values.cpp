#include "forms/runtime/drawing/changed_values.h"

#include <algorithm>
#include <optional>

#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/form_process_state.h"
#include "forms/process_hooks.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/entry_text.h"
#include "forms/runtime/lists/scroll_areas.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/form_variables.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/opening.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/drawing/emboss.h"

namespace kz {

namespace {

// What is invalidated around an object that is shown, hidden or moved: its frame and focus ring.
constexpr int kRedrawMargin = 8;
// A level this deep keeps no snapshots: only marked objects and fields count as changed.
constexpr int kDeepestSnapshotLevel = 32;

// Whoever redraws values works through the same context as an event of the window.
struct RedrawContext {
    FormEventContext event;
    explicit RedrawContext(FormWindow* window) {
        event.window = window;
        if (window != nullptr) {
            event.tableFields = window->tableFields;
            event.record = window->record;
        }
    }
};

// Where the object is shown. A row of an included list is drawn at the drawing offsets that place
// the row, for its objects have the list form's coordinates, not the window's.
Rect WindowRectOf(Handle object, const ValueRedrawScope& scope) {
    const FormWindow* window = scope.window;
    if (window != nullptr && window->tableFields == scope.fields) {
        return FormObjectRef(object, scope.window).GetWindowRect();
    }
    return FormObjectRef(object, nullptr).GetRect().Moved(DrawOffsetH, DrawOffsetV);
}

void InvalidateGrown(const Rect& rect) {
    toolbox::InvalidateRect(rect.Inset(-kRedrawMargin, -kRedrawMargin));
}

// The entry leaves an object that can no longer hold it: to the next object that can, else the
// first, else nowhere.
void MoveFocusOn(Handle object, const ValueRedrawScope& scope) {
    FormWindow* window = scope.window;
    if (window == nullptr) return;
    RedrawContext context(window);
    Handle next = NextEntryObject(window->tableFields, window->pageObjects, object,
                                  EntryDirection::Forward, context.event);
    if (next == object) next = nullptr;
    if (next == nullptr) next = FirstEntryObject(context.event, EntryChainScope::CurrentPageFirst);
    if (next == object) next = nullptr;
    window->pendingFocusObject = next;
    window->pendingLeaveEntry = next == nullptr;
}

bool CanStillHoldEntry(Handle object, const ValueRedrawScope& scope) {
    if (ObjectOf(object).hidden != 0) return false;
    if (scope.window == nullptr) return true;
    RedrawContext context(scope.window);
    return CanTakeEntryFocus(scope.fields, object, FocusBy::Click, context.event);
}

bool FieldCountsAsChanged(const FieldObject& field, const ValueRedrawScope& scope,
                          const FieldArray*& fields, const RecordBuffer*& record) {
    if (DisplayLevel > kDeepestSnapshotLevel) return field.changed != 0;
    uint32_t stamp = 0;
    if (field.table != 0 && IsTableNumber(field.table)) {
        fields = &TableFields(field.table);
        const TableState& table = TableStateOf(field.table);
        record = table.record.get();
        return !DisplayStampAt(DisplayLevel, field.table, stamp) || stamp != table.recordStamp;
    }
    const TableNumber table = scope.fields != nullptr ? scope.fields->tableNumber : 0;
    if (record != DisplayRecordAt(DisplayLevel) || !IsTableNumber(table)) return true;
    return !DisplayStampAt(DisplayLevel, table, stamp) || stamp != TableStateOf(table).recordStamp;
}

void RefreshOpenEntryFromField(Handle object, const FieldArray* fields, const RecordBuffer* record,
                               const ValueRedrawScope& scope) {
    if (object != scope.entryObject || scope.entryEdit == nullptr || fields == nullptr) return;
    RefreshEntryFromField(*fields, record, object, scope.entryEdit);
}

void RefreshOpenEntryFromVariable(Handle object, const ValueRedrawScope& scope) {
    if (object != scope.entryObject || scope.entryEdit == nullptr) return;
    RefreshEntryFromVariable(object, scope.entryEdit);
}

// The entry's changed byte then says that it holds typed text not yet accepted, which a redraw must
// neither replace nor take for its own mark. The editor may be parked aside while the window's
// activation methods run (as when an alert in front of it closes), and the text is still typed.
bool IsEditedEntry(Handle object, const ValueRedrawScope& scope) {
    const bool editor = scope.entryEdit != nullptr ||
                        (scope.window != nullptr && scope.window->heldEntryText != nullptr);
    return object == scope.entryObject && editor && ObjectOf(object).changed != 0;
}

// The clip for one object: where it meets the working rectangle, or the list's one.
Rect ObjectClip(const Rect& rect, const ValueRedrawScope& scope) {
    const Rect inClip = rect.Intersection(scope.clip);
    return inClip.IsEmpty() ? rect.Intersection(scope.listRect) : inClip;
}

bool IsDrawnHereType(uint8_t type) {
    switch (type) {
        case active_type::kInvisibleButton:
        case active_type::kAreaButton:
        case active_type::kInvertingButton: return false;
        default: return type < active_type::kTabStrip || type > active_type::kLookPopUpMenu;
    }
}

bool AlwaysConsidered(uint8_t type) {
    return type == active_type::kSeparatorLine || type == active_type::kScrollableArea ||
           type == active_type::kHierarchicalList || type == active_type::kHierarchicalPopUp;
}

bool FocusLeavesDisabled(uint8_t type) {
    switch (type) {
        case active_type::kButton:
        case active_type::kRadioButton:
        case active_type::kCheckBox:
        case active_type::kDropDownList:
        case active_type::kComboBox:
        case active_type::kDefaultButton: return true;
        default: return false;
    }
}

}  // namespace

// A text shown with its own scroll bar: the bar reaches its last line, and an emptied text puts
// the bar back at its top.
void FitTextScrollBar(Handle object, const FieldArray* fields, const RecordBuffer* record) {
    const ControlHandle bar = ObjectScrollBar(object);
    if (bar == nullptr) return;
    const std::optional<int> lines = CountObjectTextLines(object, fields, record);
    if (!lines) return;
    toolbox::SetControlMaximum(bar, *lines);
    if (*lines == 0) toolbox::SetControlValue(bar, 0);
}

void RedrawFieldObject(Handle object, const ValueRedrawScope& scope) {
    FieldObject& field = ObjectAs<FieldObject>(object);
    if (field.field < 1) return;
    const FieldArray* fields = scope.fields;
    const RecordBuffer* record = scope.record;
    const bool changed = FieldCountsAsChanged(field, scope, fields, record);
    if (fields == nullptr || !fields->HasField(field.field)) return;
    if (fields->Field(field.field).type == FieldType::Subtable) return;
    const bool marked = record != nullptr && record->changedSinceShown.test(field.field);
    if (IsEditedEntry(object, scope)) {
        if (changed) RefreshOpenEntryFromField(object, fields, record, scope);
        return;
    }
    if (!changed && !marked && field.changed == 0) return;

    const Rect rect = WindowRectOf(object, scope);
    const bool picture = fields->Field(field.field).type == FieldType::Picture;
    if (picture && PictureDisplayCode(field.format.View()) == kDraggablePictureCode) {
        toolbox::InvalidateRect(rect);
        return;
    }
    if (field.changed == 0) {
        const ScopedClip clip(ObjectClip(rect, scope));
        if (scope.redraw == ValueRedraw::InvalidateAll) {
            toolbox::InvalidateRect(ObjectClip(rect, scope));
            RefreshOpenEntryFromField(object, fields, record, scope);
        } else if (object == scope.entryObject && scope.entryEdit != nullptr) {
            RefreshOpenEntryFromField(object, fields, record, scope);
        } else {
            BeginOffscreenNestRect(ObjectClip(rect, scope));
            DrawFieldObject(field, fields, record, FieldDrawing::WithValue, EntryFocus::Elsewhere);
            EndOffscreenNest();
        }
        FitTextScrollBar(object, scope.fields, scope.record);
    } else {
        // Shown for the first time, moved, or shown or hidden.
        if (object == scope.entryObject && !CanStillHoldEntry(object, scope)) {
            MoveFocusOn(object, scope);
        }
        field.changed = 0;
        InvalidateGrown(rect);
        RefreshOpenEntryFromField(object, fields, record, scope);
    }
    if (object == scope.entryObject && !FieldIsEnterable(field)) MoveFocusOn(object, scope);
}

namespace {

// Whether a list window shows the object: only those of its header and detail bands are.
bool ShownInListBands(const FormObjectRef& ref, const FormWindow* window) {
    return window == nullptr || !window->listMode || ref.IsInListHeader(BandEdge::Top) ||
           ref.IsInListDetail(BandEdge::Top, BelowDetail::Outside);
}

// What a new value asks of the object beyond its drawing: a splitter moves the page, a
// hierarchical list takes its list, and those that draw in layers are drawn whole again; the
// entry leaves an object that can no longer hold it.
void FollowNewValue(Handle object, const ValueCell& value, const FormVariableFacts& facts,
                    const FormObjectRef& ref, const ValueRedrawScope& scope) {
    const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
    FormWindow* window = scope.window;
    if (type == active_type::kSeparatorLine && window != nullptr) {
        NoteSplitterMove(*window, object, GetValueCellLong(value));
    }
    const bool hierarchical =
        type == active_type::kHierarchicalList || type == active_type::kHierarchicalPopUp;
    if (hierarchical && window != nullptr) AttachObjectHierList(object, *window);
    if (type == active_type::kTabStrip || hierarchical) ref.Invalidate();
    if (object == scope.entryObject) {
        if (type == active_type::kNonEnterable || (FocusLeavesDisabled(type) && facts.disabled))
            MoveFocusOn(object, scope);
    }
}

// Draws the object at once within its clip, a scrollable area that has a scroll bar short of it;
// the open entry shows the value in its own editor.
void DrawActiveValueNow(Handle object, const Rect& rect, const ValueRedrawScope& scope) {
    auto& active = ObjectAs<ActiveObject>(object);
    Rect shown = rect;
    if (active.objectType == active_type::kScrollableArea) {
        RefitScrollArea(object);
        if (active.runValue != nullptr) shown.right = static_cast<int16_t>(shown.right - 16);
    }
    const Rect clipped = ObjectClip(shown, scope);
    const ScopedClip clip(clipped);
    if (object == scope.entryObject && scope.entryEdit != nullptr) {
        RefreshOpenEntryFromVariable(object, scope);
        return;
    }
    BeginOffscreenNestRect(clipped);
    PaintLookBackground(clipped, active.lookDrawer);
    DrawActiveObject(object, scope.window->entryObject, ExternalAreas::Drawn);
    EndOffscreenNest();
}

// The object is drawn again later, through its invalid rectangle.
void RedrawActiveObjectLater(Handle object, const Rect& rect, const ValueRedrawScope& scope) {
    InvalidateGrown(rect);
    RefreshOpenEntryFromVariable(object, scope);
    if (ObjectAs<ActiveObject>(object).objectType == active_type::kScrollableArea) {
        RefitScrollArea(object);
    }
}

}  // namespace

void RedrawActiveObject(Handle object, Handle, const ValueRedrawScope& scope) {
    auto& active = ObjectAs<ActiveObject>(object);
    const uint8_t type = active.objectType;
    if (type == active_type::kExternalArea || type == active_type::kPluginArea) return;
    ValueCell value;
    FormVariableFacts facts;
    GetFormVariableValue(active, value, &facts, ClearChangeMark::Yes);
    const bool marked = active.changed != 0 && !IsEditedEntry(object, scope);
    if (!facts.changed && !marked) return;
    if (type == active_type::kPopUpMenu && active.format.View() == "!") return;

    FormWindow* window = scope.window;
    const FormObjectRef ref(object, window);
    if (!ShownInListBands(ref, window)) return;
    const Rect rect = WindowRectOf(object, scope);
    if (!marked && !AlwaysConsidered(type) && rect.Intersection(scope.clip).IsEmpty() &&
        rect.Intersection(scope.listRect).IsEmpty()) {
        return;
    }
    FollowNewValue(object, value, facts, ref, scope);

    if (marked) {
        active.changed = 0;
        InvalidateGrown(rect);
        if (type == active_type::kScrollableArea) RefitScrollArea(object);
        RefreshOpenEntryFromVariable(object, scope);
    } else if (window != nullptr) {
        const bool draggablePicture =
            PictureDisplayCode(active.format.View()) == kDraggablePictureCode &&
            value.type == ValueType::Picture;
        if (scope.redraw == ValueRedraw::Draw && !draggablePicture && IsDrawnHereType(type)) {
            DrawActiveValueNow(object, rect, scope);
        } else {
            RedrawActiveObjectLater(object, rect, scope);
        }
    }
    FitTextScrollBar(object, nullptr, nullptr);
}

namespace {

// Draws the values of the chain's fields and variables again on the port, clipped to the drawing
// rectangle unless they are the window's own; a list's header in list mode.
void RedrawChainValues(WindowPtr port, Handle chain, const ValueRedrawScope& base,
                       FormWindow* window) {
    const ScopedPort onPort(port);
    const Region savedClip = CurrentPort().clip;
    FormProcessState& state = CurrentFormState();
    const bool ownFields = window != nullptr && window->tableFields == base.fields;
    if (!ownFields)
        toolbox::SetClip(savedClip & Region(state.drawRect) & CurrentPort().visibleRegion);
    ValueRedrawScope scope = base;
    scope.clip = state.drawRect;
    if (window != nullptr && window->listMode) {
        scope.clip = window->headerArea;
        scope.listRect = window->formArea;
    } else if (ownFields) {
        scope.clip = window->formArea;
    }
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        switch (ObjectOf(object).kind) {
            case FormObjectKind::Field: RedrawFieldObject(object, scope); break;
            case FormObjectKind::Active: RedrawActiveObject(object, chain, scope); break;
            default: break;
        }
    }
    toolbox::SetClip(savedClip);
}

// What was only invalidated is drawn at once, so that the window shows its values now. True when
// some of it was visible to draw.
bool DrawPendingUpdate(FormWindow& window) {
    bool drewUpdate = false;
    const ScopedPort onWindow(window.window);
    toolbox::BeginUpdate(window.window);
    if (!window.window->visibleRegion.IsEmpty()) {
        window.savedScrollH = window.scrollH;
        window.savedScrollV = window.scrollV;
        toolbox::ClipRect(window.formArea);
        const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, window.formArea);
        const ScopedValue<bool> drawn(window.drawn, false);
        RedrawContext context(&window);
        DrawExposedArea(context.event);
        drewUpdate = true;
    }
    toolbox::EndUpdate(window.window);
    RedrawContext context(&window);
    UpdateWindowKeyFocus(context.event);
    return drewUpdate;
}

}  // namespace

bool RedrawFormValues(Handle chain, const FieldArray* fields, const RecordBuffer* record,
                      Handle entryObject, TextEditHandle entryEdit, TableNumber,
                      FormWindow* window) {
    WindowPtr port = window != nullptr ? window->window : ProcessWindow;
    if (port != nullptr) {
        const ValueRedrawScope scope{.fields = fields,
                                     .record = record,
                                     .entryObject = entryObject,
                                     .entryEdit = entryEdit,
                                     .clip = {},
                                     .listRect = {},
                                     .redraw = ValueRedraw::Draw,
                                     .window = window};
        RedrawChainValues(port, chain, scope, window);
    }
    PopDisplayLevel();
    if (window == nullptr || window->window == nullptr || window->tableFields != fields ||
        !window->drawn || window->listMode) {
        return false;
    }
    return DrawPendingUpdate(*window);
}

}  // namespace kz
