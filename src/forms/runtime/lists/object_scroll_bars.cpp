// The scroll bars of text objects and the controls of variable objects. A text field or a text
// variable area shows its text from the line its bar gives: through the edit record while the
// entry is open in it, else drawn into its rectangle from that line. A scrollable area's bar moves
// its rows (scroll_areas.h).
#include <algorithm>

#include "db/files/fields.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/events/mouse.h"
#include "forms/runtime/lists/scroll_areas.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_edit.h"

#include "ui/toolkit/hier/hier_list_events.h"

namespace kz {
namespace {

// The object and event whose bar the control tracker is following.
struct TrackedBar {
    Handle object = nullptr;
    FormEventContext* context = nullptr;
};
// A control action is given the bar and the part but no object, so HandleObjectScrollBar leaves
// the object and its event here for ScrollObjectText to find. The context is borrowed and has to
// outlive the tracking call.
TrackedBar Tracked;

// What the text of a field or variable object is drawn with, and where its scroll is kept.
struct TextLook {
    Rect rect;
    int16_t font = 0;
    int16_t size = 0;
    uint8_t style = 0;
    // Points at the object's own scroll, so writing through it changes the object. It counts
    // pixels, while the bar counts lines.
    int16_t* scroll = nullptr;
};

TextLook LookOf(Handle object) {
    FormObject& record = ObjectOf(object);
    if (record.kind == FormObjectKind::Field) {
        FieldObject& field = static_cast<FieldObject&>(record);
        return {field.rect, field.font, field.size, field.style, &field.textScroll};
    }
    ActiveObject& active = static_cast<ActiveObject&>(record);
    return {active.rect, active.font, active.size, active.style, &active.textScroll};
}

// Both tests matter: callers dereference `entryText` as soon as this is true, and an entry object
// without an edit record is handled as drawn text.
bool HoldsOpenEntry(const FormWindow& window, Handle object) {
    return window.entryObject == object && window.entryText != nullptr;
}

// The font's ascent, descent and leading.
int LineHeightOf(const TextLook& look) {
    const ScopedTextState textState;
    toolbox::SetTextFont(look.font);
    toolbox::SetTextSize(look.size);
    toolbox::SetTextFace(look.style);
    const FontInfo info = toolbox::GetFontInfo();
    // At least 1, because callers divide by the result.
    return std::max(1, info.ascent + info.descent + info.leading);
}

// While the entry is open, the edit record's own line height is used, so that steps match the
// lines it lays out; otherwise the height is measured from the object's font.
int LineHeightOf(const FormWindow& window, Handle object) {
    if (HoldsOpenEntry(window, object)) return std::max<int>(1, (*window.entryText)->lineHeight);
    return LineHeightOf(LookOf(object));
}

// The text of an object that does not hold the entry, drawn from its scroll by the form's own
// drawing of the object, where the form draws it: moved by the window's scroll, or in a list by its
// band's shift. The text then stands as it does when the whole form is drawn again.
void DrawScrolledText(Handle object, FormEventContext& context) {
    FormWindow& window = *context.window;
    const FormObjectRef placed(object, &window);
    const Rect stored = placed.GetRect();
    const Rect shown = placed.GetWindowRect();
    // The object is drawn from its stored rectangle, so the difference between the two rectangles
    // is set as the drawing offset: stored left 20 and shown left 5 give -15. The clip below is
    // the shown rectangle, which keeps scrolled lines from running over neighbouring objects.
    const ScopedDrawOffset offset(static_cast<int16_t>(shown.left - stored.left),
                                  static_cast<int16_t>(shown.top - stored.top));
    const ScopedClip clip(shown);
    if (ObjectOf(object).kind == FormObjectKind::Field) {
        const ObjectTarget target =
            FieldObjectContext(window.tableFields, window.record, object, 0, window);
        // A field whose table gives no fields has no value to draw, and what is on the screen
        // stays.
        if (target.fields == nullptr) return;
        DrawFieldObject(ObjectAs<FieldObject>(object), target.fields, target.record.get(),
                        FieldDrawing::WithValue, EntryFocus::Elsewhere);
    } else {
        DrawActiveObject(object, nullptr, ExternalAreas::Skipped);
    }
}

// Arrow and page parts run `action` repeatedly while the mouse is held, and the part's highlight
// is taken off afterwards. The thumb is tracked without an action; `action` then runs once, and
// not at all when the mouse is released too far from the bar.
void TrackBarPart(ControlHandle bar, ControlPart part, Point local, ControlAction action) {
    if (part == kThumbPart) {
        if (toolbox::TrackControl(bar, local, nullptr) != kNoControlPart) action(bar, kThumbPart);
        return;
    }
    (void)toolbox::TrackControl(bar, local, action);
    toolbox::HighlightControl(bar, kNoControlPart);
}

void ScrollAreaStep(ControlHandle bar, ControlPart part) {
    ScrollAreaAction(bar, part);
}

// Goes through the page's objects and compares bars; null means that the control belongs to none
// of them.
Handle ObjectOfControl(const FormWindow& window, ControlHandle control) {
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectScrollBar(object) == control) return object;
    }
    return nullptr;
}

}  // namespace

void SetObjectTextScroll(Handle object, int16_t value, FormEventContext& context) {
    FormWindow& window = *context.window;
    const ControlHandle bar = ObjectScrollBar(object);
    if (object == nullptr || bar == nullptr) return;
    // The line is held to the bar's range, so a caller may pass a value below zero or past the
    // end.
    const int line = std::clamp<int>(value, 0, toolbox::GetControlMaximum(bar));
    if (HoldsOpenEntry(window, object)) {
        const TextEditRecord& record = **window.entryText;
        const int lineHeight = std::max<int>(1, record.lineHeight);
        const int shown = (record.viewRect.top - record.destRect.top) / lineHeight;
        toolbox::TextEditScroll(0, (shown - line) * lineHeight, window.entryText);
        SyncTextScrollBar(window.entryText, bar, object, context);
        return;
    }
    *LookOf(object).scroll = static_cast<int16_t>(line * LineHeightOf(window, object));
    toolbox::SetControlValue(bar, static_cast<int16_t>(line));
    DrawScrolledText(object, context);
}

void ScrollObjectTextLines(Handle object, int16_t lines, ScrollDirection direction,
                           FormEventContext& context) {
    const ControlHandle bar = ObjectScrollBar(object);
    if (bar == nullptr || lines <= 0) return;
    const int current = toolbox::GetControlValue(bar);
    const int wanted = direction == ScrollDirection::Up ? current - lines : current + lines;
    const int line = std::clamp<int>(wanted, 0, toolbox::GetControlMaximum(bar));
    if (line != current) SetObjectTextScroll(object, static_cast<int16_t>(line), context);
}

// The action that runs during tracking. It does nothing unless the bar is that of the object in
// `Tracked`, whose context it needs for scrolling.
void ScrollObjectText(ControlHandle control, ControlPart part) {
    if (Tracked.object == nullptr || Tracked.context == nullptr) return;
    if (ObjectScrollBar(Tracked.object) != control) return;
    FormEventContext& context = *Tracked.context;
    const int lineHeight = LineHeightOf(*context.window, Tracked.object);
    // A page is the number of whole lines that fit in the object, and at least one, so that an
    // object lower than a line still scrolls.
    const auto page =
        static_cast<int16_t>(std::max(1, LookOf(Tracked.object).rect.Height() / lineHeight));
    switch (part) {
        case kUpArrowPart:
            ScrollObjectTextLines(Tracked.object, 1, ScrollDirection::Up, context);
            break;
        case kDownArrowPart:
            ScrollObjectTextLines(Tracked.object, 1, ScrollDirection::Down, context);
            break;
        case kPageUpPart:
            ScrollObjectTextLines(Tracked.object, page, ScrollDirection::Up, context);
            break;
        case kPageDownPart:
            ScrollObjectTextLines(Tracked.object, page, ScrollDirection::Down, context);
            break;
        case kThumbPart:
            // The tracker has already moved the bar to its new value, so a relative step would see
            // no change; the value is applied directly instead.
            SetObjectTextScroll(Tracked.object, toolbox::GetControlValue(control), context);
            break;
        default: break;
    }
}

void HandleObjectScrollBar(Handle object, FormEventContext& context) {
    FormWindow& window = *context.window;
    const ControlHandle bar = ObjectScrollBar(object);
    if (bar == nullptr || window.window == nullptr) return;
    // The port has to be set first, since GlobalToLocal converts into the coordinates of the
    // current port.
    const ScopedPort port(window.window);
    const Point local = toolbox::GlobalToLocal(context.event.where);
    const ControlHit hit = toolbox::FindControl(local, window.window);
    if (hit.control != bar) return;
    // Holds for this tracking call and then puts the previous value back, so no pointer to this
    // event is left behind.
    const ScopedValue tracked(Tracked, TrackedBar{object, &context});
    TrackBarPart(bar, hit.part, local, ScrollObjectText);
}

// Starts from the control under the mouse and finds its object, where HandleObjectScrollBar starts
// from a known object. The object's kind and type then decide who tracks the bar; other types
// ignore the click.
void HandleVariableControl(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.window == nullptr) return;
    const ScopedPort port(window.window);
    const Point local = toolbox::GlobalToLocal(context.event.where);
    const ControlHit hit = toolbox::FindControl(local, window.window);
    if (hit.control == nullptr) return;
    const Handle object = ObjectOfControl(window, hit.control);
    if (object == nullptr) return;
    if (ObjectOf(object).kind == FormObjectKind::Field)
        return HandleObjectScrollBar(object, context);
    if (ObjectOf(object).kind != FormObjectKind::Active) return;
    switch (ObjectAs<ActiveObject>(object).objectType) {
        case active_type::kEnterable:
        case active_type::kNonEnterable: HandleObjectScrollBar(object, context); break;
        case active_type::kScrollableArea:
            TrackBarPart(hit.control, hit.part, local, ScrollAreaStep);
            break;
        case active_type::kHierarchicalList:
            // The list tracks its own bar.
            if (HierList* list = GetObjectHierList(object)) {
                PlaceObjectHierList(object, window);
                // The event is copied because the list is given the point in window coordinates,
                // while the context's event keeps its global point.
                EventRecord event = context.event;
                event.where = local;
                int itemHit = 0;
                static_cast<void>(HierListClick(list, event, itemHit));
            }
            break;
        default: break;
    }
}

}  // namespace kz
