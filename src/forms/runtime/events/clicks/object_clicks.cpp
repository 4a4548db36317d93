#include "forms/runtime/events/clicks/object_clicks.h"

#include <algorithm>
#include <cstdlib>

#include "db/files/fields.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/picture_objects.h"
#include "forms/form_process_state.h"
#include "forms/lists/drop_down_list.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/clicks/click_families.h"
#include "forms/runtime/events/dragging.h"
#include "forms/runtime/events/picture_tracking.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/row_full_form.h"
#include "foundation/window/object_extras.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz::clicks {
namespace {

// The entry moves into an object of the page (not an included list) unless it is there already.
bool MoveEntryIntoObject(Handle hit, ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (hit != window.entryObject) {
        const bool real = !IsSyntheticClick(context.event.where.h);
        if (!LeaveEntryKeepingClick(LeaveList::No, context)) return false;
        SetRowDrawing(0, context);
        EnterObject(window.tableFields, window.record, hit, context);
        if (real && toolbox::StillDown() && IsObjectDraggable(hit, HierListDrag::Include) != 0) {
            TrackObjectDrag(nullptr, hit, window, context.event);
        }
    }
    target = FieldObjectContext(window.tableFields, window.record, hit, 0, window);
    return window.entryObject == hit;
}

void ClickInEntryField(Handle object, const ObjectTarget& target, ObjectClick& click) {
    ClickInEntryObject(object, target, *click.context);
}

// A hierarchical list handles its own clicks and runs its methods when the user chose in it.
void ClickInEntryVariable(Handle object, const ObjectTarget& target, ObjectClick& click) {
    if (ObjectAs<ActiveObject>(object).objectType != active_type::kHierarchicalList) {
        ClickInEntryObject(object, target, *click.context);
        return;
    }
    if (!IsSyntheticClick(click.context->event.where.h)) ClickHierList(object, click);
    RunActiveObjectClick(click);
}

// In an output list an object is shown where its band is: the header scrolls sideways with the
// rows, the footer lies below them. The click tracks and draws the object there, clipped to its
// band, which the object's methods then draw in too.
void SetBandDrawing(Handle object, FormWindow& window) {
    const FormObjectRef ref(object, &window);
    const Rect stored = ref.GetRect();
    const Rect shown = ref.GetWindowRect();
    DrawOffsetH = static_cast<int16_t>(shown.left - stored.left);
    DrawOffsetV = static_cast<int16_t>(shown.top - stored.top);
    if (ref.IsInListBottomBand()) {
        window.bandArea = ref.ListBottomBandArea();
    } else {
        window.bandArea =
            ref.IsInListHeader(BandEdge::Top) ? window.headerArea : window.listFooterRect;
    }
    CurrentFormState().drawRect = window.bandArea;
    toolbox::ClipRect(window.bandArea);
}

// A click outside the entry first has the entry's value accepted; a refused value ends the click
// and the cancel it may have started. Then `clickObject`, when given, handles the click in the
// object, and the object's methods run for a real click.
void ClickAfterAccepting(Handle hit, ObjectClick& click,
                         void (*clickObject)(Handle, ObjectClick&)) {
    FormEventContext& context = *click.context;
    FormWindow& window = *context.window;
    if (!ValidateEntryKeepingClick(context)) {
        window.cancelled = false;
        return;
    }
    SetRowDrawing(0, context);
    if (window.listMode) SetBandDrawing(hit, window);
    if (clickObject != nullptr) clickObject(hit, click);
    if (!IsSyntheticClick(context.event.where.h)) RunActiveObjectClick(click);
}

void ClickOutsideEntryField(Handle hit, ObjectClick& click) {
    ClickAfterAccepting(hit, click, nullptr);
}

// A cancel button is tracked before the entry's value is accepted.
void ClickOutsideEntryVariable(Handle hit, ObjectClick& click) {
    if (!IsSyntheticClick(click.context->event.where.h) &&
        IsCancelButton(ObjectAs<ActiveObject>(hit))) {
        ClickCancelButton(hit, click);
        return;
    }
    ClickAfterAccepting(hit, click, ClickVariable);
}

// What a click does to each kind of object that it can reach: how the entry moves into it, what
// the click does there once it holds the entry (nothing for an included list, whose row's object
// then holds it), and what it does when the object does not take the entry, or in list mode.
struct KindClicks {
    FormObjectKind kind;
    bool (*moveEntry)(Handle hit, ObjectTarget& target, FormEventContext& context);
    void (*inEntry)(Handle object, const ObjectTarget& target, ObjectClick& click);
    void (*outsideEntry)(Handle hit, ObjectClick& click);
};

constexpr KindClicks kKindClicks[] = {
    {FormObjectKind::Field, MoveEntryIntoObject, ClickInEntryField, ClickOutsideEntryField},
    {FormObjectKind::Active, MoveEntryIntoObject, ClickInEntryVariable, ClickOutsideEntryVariable},
    {FormObjectKind::IncludedList, MoveEntryIntoList, nullptr, PickListRow},
};
// Any other kind is moved into and accepted like a field, and takes no click of its own.
constexpr KindClicks kOtherKindClicks{FormObjectKind::Field, MoveEntryIntoObject, nullptr,
                                      ClickOutsideEntryField};

const KindClicks& ClicksOf(Handle object) {
    const auto row = std::ranges::find(kKindClicks, ObjectOf(object).kind, &KindClicks::kind);
    return row != std::end(kKindClicks) ? *row : kOtherKindClicks;
}

// A real click on the object clicked last, soon enough and where that click was, is a double
// click; an included list counts its own, by row.
bool IsSecondClick(Handle hit, const FormEventContext& context) {
    const FormWindow& window = *context.window;
    return hit != nullptr && !IsSyntheticClick(context.event.where.h) &&
           !IsKind(hit, FormObjectKind::IncludedList) && hit == window.lastClickObject &&
           IsDoubleClickTime(context.event.when, window.lastClickTime) &&
           IsDoubleClickPlace(context.event.where, window.lastClickWhere);
}

// The entry moves into the object the click hit, a button that holds it is tracked, and the click
// goes on in the object that holds the entry now.
void ClickTakingEntry(Handle hit, const KindClicks& kind, ObjectClick& click) {
    FormEventContext& context = *click.context;
    ObjectTarget target;
    const bool moved = kind.moveEntry(hit, target, context);
    Handle entry = context.hitObject;
    const int16_t h = context.event.where.h;
    const bool tracked = !IsSyntheticClick(h) && h > kUntrackedClickLimit;
    if (entry != nullptr && IsKind(entry, FormObjectKind::Active) && tracked) {
        TrackEntryButton(entry, click);
    }
    if (!moved || entry == nullptr) return;
    const ScopedHandleLock lock(entry);
    const auto inEntry = ClicksOf(entry).inEntry;
    if (inEntry != nullptr) inEntry(entry, target, click);
}

void ClickOn(Handle hit, FormEventContext& context) {
    if (IsRowDoubleClick(hit, context)) {
        OpenRowByDoubleClick(hit, context);
        return;
    }
    const FormWindow& window = *context.window;
    ObjectClick click{.context = &context};
    const KindClicks& kind = ClicksOf(hit);
    const bool takesEntry =
        !window.listMode && CanTakeEntryFocus(window.tableFields, hit, FocusBy::Click, context);
    if (takesEntry) {
        ClickTakingEntry(hit, kind, click);
    } else {
        kind.outsideEntry(hit, click);
    }
}

}  // namespace

const ObjectExtras* ExtrasOf(Handle object) {
    Handle extras = nullptr;
    if (IsKind(object, FormObjectKind::Field)) extras = ObjectAs<FieldObject>(object).extras;
    if (IsKind(object, FormObjectKind::Active)) extras = ObjectAs<ActiveObject>(object).extras;
    return extras != nullptr ? BlockAs<ObjectExtras>(extras) : nullptr;
}

bool IsDoubleClickTime(uint32_t now, uint32_t before) {
    return now - before < toolbox::GetDoubleClickTime();
}

// A hand that clicks twice moves by a pixel or two; a row of a list is taller than this.
constexpr int kDoubleClickSlop = 4;

bool IsDoubleClickPlace(Point now, Point before) {
    return std::abs(now.h - before.h) <= kDoubleClickSlop &&
           std::abs(now.v - before.v) <= kDoubleClickSlop;
}

Point LocalPoint(const FormEventContext& context) {
    const ScopedPort port(context.window->window);
    return toolbox::GlobalToLocal(context.event.where);
}

bool ValidateEntryKeepingClick(FormEventContext& context) {
    const EventRecord saved = context.event;
    const bool stands = ValidateEntryObject(context);
    context.event = saved;
    return stands;
}

}  // namespace kz::clicks

namespace kz {

using namespace clicks;

Handle FindClickableObjectAt(Point where, FormEventContext& context) {
    const FormWindow& window = *context.window;
    const Point point{static_cast<int16_t>(where.v + window.scrollV),
                      static_cast<int16_t>(where.h + window.scrollH)};
    Handle found = nullptr;
    for (Handle handle = window.pageObjects; handle != nullptr; handle = ObjectOf(handle).next) {
        const FormObjectKind kind = ObjectOf(handle).kind;
        if (kind != FormObjectKind::Field && kind != FormObjectKind::Active &&
            kind != FormObjectKind::IncludedList) {
            continue;
        }
        // An output list's header and footer are not where the form has them: the header
        // scrolls sideways with the rows, the footer lies below them.
        const bool under =
            window.listMode ? FormObjectRef(handle, context.window).GetWindowRect().Contains(where)
                            : GetFormObjectRect(handle).Contains(point);
        if (!under) continue;
        if (IsObjectClickable(handle, context) ||
            IsObjectDraggable(handle, HierListDrag::Include) != 0) {
            found = handle;
        }
    }
    return found;
}

bool IsObjectClickable(Handle object, const FormEventContext& context) {
    if (object == nullptr || ObjectOf(object).hidden != 0) return false;
    const FormWindow& window = *context.window;
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field: {
            if (window.keepTitle) return false;
            const ObjectExtras* extras = ExtrasOf(object);
            return extras == nullptr || extras->enterable != 0;
        }
        case FormObjectKind::Active:
            return ObjectAs<ActiveObject>(object).objectType != active_type::kNonEnterable;
        case FormObjectKind::IncludedList:
            return !window.keepTitle && !window.listMode &&
                   (ObjectAs<IncludedListObject>(object).listFlags &
                    (kListRowsPicked | kListRowsEntered)) != 0;
        default: return false;
    }
}

void HandleObjectClick(FormEventContext& context) {
    FormWindow& window = *context.window;
    const int16_t h = context.event.where.h;
    Handle hit = nullptr;
    if (h == kClickEntryObject) {
        hit = window.entryObject;
    } else if (h == kClickEntryList) {
        hit = window.entryList;
    } else {
        hit = FindClickableObjectAt(LocalPoint(context), context);
    }
    HandleClickOnObject(hit, context);
}

void HandleClickOnObject(Handle hit, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool real = !IsSyntheticClick(context.event.where.h);
    context.hitObject = hit;
    if (IsSecondClick(hit, context)) window.doubleClick = true;
    if (hit != nullptr) ClickOn(hit, context);
    window.lastClickObject = real ? hit : nullptr;
    window.lastClickTime = context.event.when;
    window.lastClickWhere = context.event.where;
    if (window.listMode) window.bandArea = window.listFooterRect;
}

bool ValidateEntryObject(FormEventContext& context) {
    FormWindow& window = *context.window;
    Handle entry = window.entryObject;
    if (entry == nullptr) return true;
    if (IsKind(entry, FormObjectKind::Active)) {
        const ActiveObject& variable = ObjectAs<ActiveObject>(entry);
        const uint8_t type = variable.objectType;
        if (type == active_type::kEnterable || type == active_type::kHierarchicalList ||
            type == active_type::kComboBox) {
            window.clickedObjectName = variable.variableName;
        }
    }
    if (window.entryList == nullptr) {
        const ObjectTarget target =
            FieldObjectContext(window.tableFields, window.record, entry, 0, window);
        return AcceptEnteredValue(target.fields, target.record, entry, window.entryText, 0, -1,
                                  target.recordNumber, target.tableNumber, Leaving::No, context);
    }
    int16_t number = 0;
    IncludedListArea* area = AreaOf(window.entryList, window, number);
    if (area == nullptr) return true;
    const ObjectTarget target =
        FieldObjectContext(area->sourceFields, area->currentRecord, entry, number, window);
    return AcceptEnteredValue(target.fields, target.record, entry, window.entryText, number,
                              area->currentRow, target.recordNumber, target.tableNumber,
                              Leaving::No, context);
}

}  // namespace kz
