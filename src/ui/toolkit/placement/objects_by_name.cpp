/*
 * Finds the form objects that a caller's test accepts and moves, measures or redraws them, and
 * answers questions about single objects. ForEachObjectByName is the one walk over the pages, and
 * both the moving and the measuring by name hand it a visitor. Each move goes through
 * MoveObjectAndRefresh, which keeps the order that matters: invalidate the old place, move the
 * object, bring its control along, invalidate the new place. Rectangles are in form coordinates
 * throughout.
 */
#include "ui/toolkit/placement/objects_by_name.h"

#include <algorithm>
#include <span>
#include <vector>

#include "forms/form_object.h"
#include "forms/runtime/objects/form_variables.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "platform/toolbox/controls.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/placement/splitters.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {
namespace {

// Stops at the limits instead of wrapping: 32760 moved by 20 becomes 32767 and not a large
// negative number.
int16_t ClampToCoordinate(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767));
}

// With offsets, bottom and right take both the shift and the growth. A top of 10 and bottom of 30,
// changed by top 5 and bottom 4, become 15 and 39, so the height grows from 20 to 24. An absolute
// rectangle is passed on as it is.
Rect ChangedRect(const Rect& rect, const Rect& change, RectChange how) {
    if (how == RectChange::Absolute) return change;
    return {ClampToCoordinate(rect.top + change.top), ClampToCoordinate(rect.left + change.left),
            ClampToCoordinate(rect.bottom + change.top + change.bottom),
            ClampToCoordinate(rect.right + change.left + change.right)};
}

// The object's own control keeps its place against the object: a side that lies beyond the
// object's right (bottom) edge follows that edge, every other side the object's edge of the same
// name. So a scroll bar beside a text keeps its width and stays beside it, and a pane over the
// object takes its new rectangle. Both rectangles are the stored ones, as the control's are.
void FollowWithControl(Handle object, const Rect& before, const Rect& after) {
    const ControlHandle control = ObjectScrollBar(object);
    if (control == nullptr) return;
    // A copy, because MoveControl changes the control's own rectangle and the new size is still
    // worked out from the old right and bottom.
    const Rect bounds = (*control)->bounds;
    const int dTop = after.top - before.top;
    const int dLeft = after.left - before.left;
    const int dBottom = after.bottom - before.bottom;
    const int dRight = after.right - before.right;
    // Take an object whose right side goes from 200 to 250, with a bar from 200 to 215. The bar's
    // left is not before 200, so it moves to 250, and its width is 215 + 50 - 250, still 15.
    const int top = bounds.top + (bounds.top >= before.bottom ? dBottom : dTop);
    const int left = bounds.left + (bounds.left >= before.right ? dRight : dLeft);
    toolbox::MoveControl(control, ClampToCoordinate(left), ClampToCoordinate(top));
    toolbox::SizeControl(control, ClampToCoordinate(bounds.right + dRight - left),
                         ClampToCoordinate(bounds.bottom + dBottom - top));
}

}  // namespace

void ForEachObjectByName(FormWindow& window, const ObjectNameTest& matches,
                         const std::function<void(Handle object, bool onShownPage)>& visit) {
    const Handle form = window.formObjects;
    if (form == nullptr || ObjectOf(form).kind != FormObjectKind::Header) return;
    // A page's chain may run on into the page shown after it, so each stops at its own last. The
    // pages are copied, since a visit may grow the header.
    const std::span<const FormPage> stored = FormPages(form);
    const std::vector<FormPage> pages(stored.begin(), stored.end());
    for (size_t page = 0; page < pages.size(); ++page) {
        // Page 0 is shown together with whichever page is current, so its objects always count as
        // shown.
        const bool shown = page == 0 || static_cast<int>(page) == window.currentPage;
        for (Handle object = pages[page].first; object != nullptr; object = ObjectOf(object).next) {
            if (matches(object)) visit(object, shown);
            // Tested after the visit, so that the last object is visited too.
            if (object == pages[page].last) break;
        }
    }
}

void MoveObjectAndRefresh(FormWindow& window, Handle object, const Rect& rect, bool onShownPage) {
    // Must come before the move, while the object still has its old rectangle; otherwise its old
    // image would stay on screen.
    if (onShownPage) RefreshObjectArea(window, object);
    const Rect before = ObjectOf(object).rect;
    MoveFormObject(&window, object, rect, onShownPage ? ObjectRedraw::Yes : ObjectRedraw::No);
    // Reads the rectangle back from the object, so the control follows what was really stored.
    FollowWithControl(object, before, ObjectOf(object).rect);
    ObjectOf(object).changed = 1;
    if (onShownPage) RefreshObjectArea(window, object);
}

void MoveObjectsByName(FormWindow& window, const ObjectNameTest& matches, const Rect& change,
                       RectChange how) {
    ForEachObjectByName(window, matches, [&](Handle object, bool onShownPage) {
        const Rect before = FormObjectRef(object, &window).GetRect();
        MoveObjectAndRefresh(window, object, ChangedRect(before, change, how), onShownPage);
    });
}

Rect GetObjectsBoundsByName(FormWindow& window, const ObjectNameTest& matches) {
    // Starts inside out, so the first object replaces the sides. Tops of 10 and 15 with bottoms of
    // 20 and 40 then give 10 and 40. `found` keeps this start value from being answered when
    // nothing matches.
    Rect bounds{32767, 32767, -32767, -32767};
    bool found = false;
    ForEachObjectByName(window, matches, [&](Handle object, bool) {
        const Rect rect = FormObjectRef(object, &window).GetRect();
        bounds = {std::min(bounds.top, rect.top), std::min(bounds.left, rect.left),
                  std::max(bounds.bottom, rect.bottom), std::max(bounds.right, rect.right)};
        found = true;
    });
    return found ? bounds : Rect{};
}

void RefreshObjectArea(FormWindow& window, Handle object) {
    // Without a current process the object is still invalidated.
    if (CurrentProcess != nullptr && CurrentProcess->isWebProcess) return;
    FormObjectRef(object, &window).Invalidate();
}

bool IsSplitterObject(Handle object, bool* vertical) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return false;
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    const SplitterAxis axis =
        SplitterAxisOf(active.objectType, active.automaticAction, active.rect);
    if (axis == SplitterAxis::None) return false;
    // Written only for a splitter, so after an answer of false the caller's variable holds what it
    // held before.
    if (vertical != nullptr) *vertical = axis == SplitterAxis::Vertical;
    return true;
}

bool IsObjectWithBars(Handle object) {
    // The null test must stay first, as it keeps a null handle from the two calls after it.
    return object != nullptr && !IsPluginAreaObject(object) && ObjectScrollBar(object) != nullptr;
}

bool GetObjectVariableValueChecked(Handle object, ValueCell& value, FormVariableFacts* facts,
                                   ClearChangeMark clear) {
    // Set before any test, so the early returns leave the value undefined. They do not touch
    // `facts`.
    value.type = ValueType::Undefined;
    if (object == nullptr) return false;
    const HandleStateSave lock(object);
    if (ObjectOf(object).kind != FormObjectKind::Active) return false;
    return GetFormVariableValue(ObjectAs<ActiveObject>(object), value, facts, clear);
}

}  // namespace kz
