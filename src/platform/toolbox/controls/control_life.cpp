// Making controls, the window's list of them, and the calls that change how they look or what
// they hold.
#include <algorithm>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/toolbox/controls/control_parts.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// The record lives in a handle's block, which may move while it is unlocked.
static_assert(std::is_trivially_copyable_v<ControlRecord>);

// Allocated once and never deleted, so the list can still be used by code that runs while the
// program's static objects are being destroyed.
std::vector<ControlHandle>& LiveControls() {
    static auto* const controls = new std::vector<ControlHandle>;
    return *controls;
}

// Stops at the ends of the 16-bit range instead of wrapping: 40000 becomes 32767, where a bare
// cast would give -25536.
int16_t Clamp16(int value) {
    return static_cast<int16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
}

// `link` points at the pointer that leads to the control, first the window's head and then each
// `next`, so removing the head needs no case of its own. A control that is not on the list leaves
// it as it was.
void Unlink(ControlHandle control) {
    WindowPtr window = (*control)->owner;
    if (!TbIsWindow(window)) return;
    ControlHandle* link = &window->controlList;
    while (*link != nullptr && *link != control) link = &(**link)->next;
    if (*link == control) *link = (*control)->next;
}

// Leaves the window's list alone, so callers must first take the control off it or clear the list.
// Once the handle is erased here, TbIsControl refuses it.
void Forget(ControlHandle control) {
    std::erase(LiveControls(), control);
    TbDisposeHandle(AsHandle(control));
}

// A window takes its controls with it, those that callers have taken off its list too.
void DisposeControlsOf(WindowRecord* window) {
    // Collected first, because Forget erases from LiveControls and would upset a loop running over
    // it.
    std::vector<ControlHandle> owned;
    std::ranges::copy_if(LiveControls(), std::back_inserter(owned),
                         [&](ControlHandle control) { return (*control)->owner == window; });
    window->controlList = nullptr;
    for (ControlHandle control : owned) Forget(control);
}

void Redraw(ControlHandle control) {
    if (IsShown(**control)) TbDraw1Control(control);
}

// Keeps the value within the limits, and redraws when anything shown has changed.
void Change(ControlHandle control, const auto& edit) {
    if (!TbIsControl(control)) return;
    ControlRecord& record = **control;
    // A copy, since the edit writes into the record itself. Comparing after the clamp means that
    // setting 150 on a control already at its maximum of 100 draws nothing.
    const ControlRecord before = record;
    edit(record);
    // std::clamp needs its upper limit to be no lower than its lower one. With minimum 10 and
    // maximum 5 the value becomes 10, while the stored maximum stays 5.
    record.value =
        std::clamp(record.value, record.minimum, std::max(record.minimum, record.maximum));
    const bool changed = record.value != before.value || record.minimum != before.minimum ||
                         record.maximum != before.maximum || record.pageSize != before.pageSize ||
                         record.hilite != before.hilite || record.title != before.title;
    if (changed) Redraw(control);
}

}  // namespace

ControlHandle TbNewControl(WindowPtr window, const Rect& bounds, PStringView title, bool visible,
                           int16_t value, int16_t minimum, int16_t maximum, int16_t definition,
                           int32_t referenceValue) {
    if (!TbIsWindow(window)) return nullptr;
    const Handle block = TbNewHandleClear(sizeof(ControlRecord));
    if (block == nullptr) return nullptr;
    const auto control = HandleTo<ControlRecord>(block);
    // Constructs the record in the cleared block, so that the assignments below work on a live
    // object.
    ControlRecord& record = *new (*block) ControlRecord;
    record.owner = window;
    record.bounds = StoredBounds(*window, bounds);
    record.minimum = minimum;
    record.maximum = maximum;
    record.value = std::clamp(value, minimum, std::max(minimum, maximum));
    record.definition = definition;
    record.referenceValue = referenceValue;
    record.title = title;
    // The new control becomes the head of the list and the old head its `next`.
    record.next = std::exchange(window->controlList, control);

    LiveControls().push_back(control);
    // One close action serves all the controls of a window, so it is added with the first of them
    // only.
    if (std::ranges::count(window->closeActions, &DisposeControlsOf) == 0) {
        window->closeActions.push_back(DisposeControlsOf);
    }
    // Comes last, as TbShowControl ignores a handle that is not yet in LiveControls and draws from
    // the finished record.
    if (visible) TbShowControl(control);
    return control;
}

// The order matters: uncovering and unlinking both read the record, which Forget frees.
void TbDisposeControl(ControlHandle control) {
    if (!TbIsControl(control)) return;
    if (IsShown(**control)) UncoverControl(**control);
    Unlink(control);
    Forget(control);
}

// Compares addresses without reading through the one given, so a handle already disposed of can be
// asked about. The other calls here rely on that before they touch a record.
bool TbIsControl(const void* address) {
    return address != nullptr && std::ranges::find(LiveControls(), address) != LiveControls().end();
}

void TbShowControl(ControlHandle control) {
    if (!TbIsControl(control) || IsShown(**control)) return;
    (*control)->visible = kControlShown;
    // The flag has to be set by now, because TbDraw1Control skips a control that is not shown.
    TbDraw1Control(control);
}

void TbHideControl(ControlHandle control) {
    if (!TbIsControl(control) || !IsShown(**control)) return;
    UncoverControl(**control);
    (*control)->visible = 0;
}

void TbMoveControl(ControlHandle control, int left, int top) {
    if (!TbIsControl(control)) return;
    ControlRecord& record = **control;
    const Rect local = LocalBounds(record);
    if (local.left == left && local.top == top) return;
    // Uncovers the old place, so it must run before the bounds change.
    if (IsShown(record)) UncoverControl(record);
    // Shifts by the difference, which keeps the size: from left 10 to left 25 both sides move by
    // 15.
    record.bounds = StoredBounds(*record.owner, local.Moved(left - local.left, top - local.top));
    Redraw(control);
}

void TbSizeControl(ControlHandle control, int width, int height) {
    if (!TbIsControl(control)) return;
    ControlRecord& record = **control;
    if (record.bounds.Width() == width && record.bounds.Height() == height) return;
    if (IsShown(record)) UncoverControl(record);
    // A negative width counts as 0, and the edge stops at the 16-bit limit: left 32000 with width
    // 1000 gives 32767.
    record.bounds.right = Clamp16(record.bounds.left + std::max(width, 0));
    record.bounds.bottom = Clamp16(record.bounds.top + std::max(height, 0));
    Redraw(control);
}

void TbHiliteControl(ControlHandle control, ControlPart state) {
    Change(control, [&](ControlRecord& record) { record.hilite = state; });
}

void TbSetCTitle(ControlHandle control, PStringView title) {
    Change(control, [&](ControlRecord& record) { record.title = title; });
}

void TbDrawControls(WindowPtr window) {
    if (!TbIsWindow(window)) return;
    // The head of the list is the newest, and the newest lies on top.
    std::vector<ControlHandle> order;
    // Ends at null and equally at the first handle that is no longer a live control.
    for (ControlHandle control = window->controlList; TbIsControl(control);
         control = (*control)->next) {
        // A list that leads back into itself would never end, so the walk stops at the first
        // control it meets twice.
        if (std::ranges::find(order, control) != order.end()) break;
        order.push_back(control);
    }
    for (auto control = order.rbegin(); control != order.rend(); ++control) Redraw(*control);
}

void TbDraw1Control(ControlHandle control) {
    if (!TbIsControl(control) || !IsShown(**control) || !TbIsWindow((*control)->owner)) return;
    // DrawControl draws into the current port and expects it to be the owner's.
    const ScopedPort port((*control)->owner);
    DrawControl(**control);
}

// Gives 0 for a handle that is not a control, just as for a control whose value is 0.
int16_t TbGetCtlValue(ControlHandle control) {
    return TbIsControl(control) ? (*control)->value : 0;
}

int16_t TbGetCtlMin(ControlHandle control) {
    return TbIsControl(control) ? (*control)->minimum : 0;
}

int16_t TbGetCtlMax(ControlHandle control) {
    return TbIsControl(control) ? (*control)->maximum : 0;
}

int32_t TbGetCRefCon(ControlHandle control) {
    return TbIsControl(control) ? (*control)->referenceValue : 0;
}

// Limited twice: 70000 on a control that runs from 0 to 100 becomes 32767 here and 100 in Change.
void TbSetCtlValue(ControlHandle control, int value) {
    Change(control, [&](ControlRecord& record) { record.value = Clamp16(value); });
}

// Raising the minimum above the value pulls the value up with it, and lowering it again does not
// bring the old value back.
void TbSetCtlMin(ControlHandle control, int minimum) {
    Change(control, [&](ControlRecord& record) { record.minimum = Clamp16(minimum); });
}

void TbSetCtlMax(ControlHandle control, int maximum) {
    Change(control, [&](ControlRecord& record) { record.maximum = Clamp16(maximum); });
}

// Both fields change in one edit, so there is at most one redraw. A negative page size is stored
// as 0.
void TbSetCtlRange(ControlHandle control, int maximum, int pageSize) {
    Change(control, [&](ControlRecord& record) {
        record.maximum = Clamp16(maximum);
        record.pageSize = Clamp16(std::max(pageSize, 0));
    });
}

// Bypasses Change, since the reference value is not among the fields that call for a redraw.
void TbSetCRefCon(ControlHandle control, int32_t value) {
    if (TbIsControl(control)) (*control)->referenceValue = value;
}

}  // namespace kz
