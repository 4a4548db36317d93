// What the pointer does in the drawing area: a click selects the object under it (with Shift, adds
// it to the selection or takes it out), a click on bare paper selects nothing, and the arrow keys
// move the selection by one point, never wholly off the page. The selection's handles are drawn in
// exclusive-or, so each change takes them away first and shows them again after.
#include <array>
#include <ranges>

#include "chart/chart_services.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/geometry.h"
#include "chart/objects/objects.h"
#include "platform/toolbox/events.h"

namespace kz::chart {
namespace {

// The arrow keys' characters, and the displacement of each in document units, whose vertical axis
// points up.
constexpr uint8_t kLeftArrow = 0x1C;
constexpr uint8_t kRightArrow = 0x1D;
constexpr uint8_t kUpArrow = 0x1E;
constexpr uint8_t kDownArrow = 0x1F;
constexpr DocumentUnit kNudgeStep = kUnitsPerPoint;
struct ArrowStep {
    uint8_t character;
    DocumentUnit h;
    DocumentUnit v;
};
constexpr std::array<ArrowStep, 4> kArrowSteps{{
    {kLeftArrow, -kNudgeStep, 0},
    {kRightArrow, kNudgeStep, 0},
    {kUpArrow, 0, kNudgeStep},
    {kDownArrow, 0, -kNudgeStep},
}};
// What a move changes: positions, extents and what the publications show of them.
constexpr uint32_t kMoveChanges = 0x3C0;

bool Contains(const Rect& rect, Point point) {
    return point.v >= rect.top && point.v < rect.bottom && point.h >= rect.left &&
           point.h < rect.right;
}

// The frontmost visible object under the point; objects later in the list lie in front.
ChartObject* ObjectAt(ChartDocument& document, Point where) {
    for (ChartObject* object : std::views::reverse(document.objectList.entries)) {
        if (object == nullptr || !ObjectIsVisible(*object)) continue;
        if (object->Has(ObjectFlag::PendingRemoval)) continue;
        if (Contains(ObjectPixelRect(document, *object), where)) return object;
    }
    return nullptr;
}

// Runs the change with the handles taken away, then shows those of the new selection.
template <typename Change>
void ChangeSelection(ChartDocument& document, Change change) {
    if (document.active != 0) ToggleSelectionHandles(document);
    change();
    RebuildSelection(document);
    document.selectionChanged[0] = 1;
    if (document.active != 0) ToggleSelectionHandles(document);
}

enum class Extend : uint8_t { No, Yes };

void SelectByClick(ChartDocument& document, ChartObject* hit, Extend extend) {
    if (extend == Extend::No && hit != nullptr && hit->Has(ObjectFlag::Selected)) return;
    if (extend == Extend::No && hit == nullptr && document.selectionGroup == nullptr) return;
    ChangeSelection(document, [&] {
        if (extend == Extend::No) {
            DeselectAll(document);
            if (hit != nullptr) SetObjectSelected(*hit, true);
        } else if (hit != nullptr) {
            SetObjectSelected(*hit, !hit->Has(ObjectFlag::Selected));
        }
    });
}

// Whether every object of the list, moved by the step, still meets the page.
bool MeetsPageMoved(const ChartDocument& document, const ChartObjectList& list,
                    const ArrowStep& step) {
    return std::ranges::all_of(list.entries, [&](const ChartObject* object) {
        DocumentRect moved = ObjectBounds(*object);
        moved.top += step.v;
        moved.bottom += step.v;
        moved.left += step.h;
        moved.right += step.h;
        return RectsTouch(moved, document.settings.pageBounds);
    });
}

void MarkMoved(ChartObjectList& list) {
    for (ChartObject* object : list.entries) object->Set(ObjectFlag::Changed, true);
}

// True when the key is an arrow; a selection that the step would take wholly off the page stays.
bool NudgeSelection(ChartDocument& document, uint8_t key) {
    const auto step = std::ranges::find(kArrowSteps, key, &ArrowStep::character);
    if (step == kArrowSteps.end()) return false;
    if (document.selectionGroup == nullptr) return true;
    ChartObjectList& members = document.selectionGroup->As<GroupContent>().members;
    if (!MeetsPageMoved(document, members, *step)) return true;
    if (document.active != 0) ToggleSelectionHandles(document);
    InvalObjects(&document, members);
    MoveObjects(step->h, step->v, members);
    MarkMoved(members);
    UpdateSelectionBounds(document);
    InvalObjects(&document, members);
    if (document.active != 0) ToggleSelectionHandles(document);
    document.changeFlags |= kMoveChanges;
    document.redrawPending = 1;
    document.lastAction = static_cast<uint16_t>(DocumentAction::Moved);
    MarkModified(document);
    return true;
}

}  // namespace

void ViewClick(ChartDocument& document, const EventRecord& event) {
    const Extend extend = (event.modifiers & kShiftKey) != 0 ? Extend::Yes : Extend::No;
    SelectByClick(document, ObjectAt(document, event.where), extend);
}

bool ViewKey(ChartDocument& document, const EventRecord& event) {
    if (document.editObject != nullptr) return false;
    return NudgeSelection(document, event.Character());
}

}  // namespace kz::chart
