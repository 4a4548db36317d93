/*
 * Carries out edits on the selected objects of a chart document: aligning, snapping, turning,
 * resizing, grouping and changing the stacking order. Changes of position or angle first store
 * undo data and then go through ChangeSelected, which redraws and flags the document only as far
 * as the change reports bits. Changes to the object list itself follow a fixed order: commit the
 * last undo, save the selection flags into the objects, copy the list, rebuild it, call
 * RebuildSelection, and hand the copy to RecordListUndo. The object list is also the stacking
 * order, with the front at its end. Lists hold plain pointers, so a copied list and the live one
 * refer to the same objects and share their flags.
 */
#include "chart/edit/arrange.h"

#include <algorithm>
#include <ranges>
#include <unordered_set>

#include "chart/chart_results.h"
#include "chart/document/hot_links.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/geometry.h"
#include "chart/draw/pen.h"
#include "chart/draw/view.h"
#include "chart/edit/attributes.h"
#include "chart/graph/graph_objects.h"
#include "chart/objects/objects.h"
#include "chart/text/text_objects.h"
#include "platform/scope_guard.h"

namespace kz::chart {

namespace {

constexpr int kFullTurn = 360;
// Bounds the loop of UngroupSelectionFully, which otherwise ends when no selected group is left.
constexpr int kMostUngroupRounds = 32767;
// A list of one object has no order to follow, and a group holds two objects at least.
constexpr int32_t kFewestToOrder = 2;
constexpr int32_t kFewestToGroup = 2;

// The object must be a group, since its content is taken as GroupContent without a look at its
// kind.
ChartObjectList& Members(ChartObject& group) {
    return group.As<GroupContent>().members;
}

// Copies the pointers and not the objects. The copy keeps the order and membership as they were,
// but a flag or bounds changed later shows through it too, which is why selection flags have to be
// saved separately before a change.
ChartObjectList SharedCopy(const ChartObjectList& list) {
    ChartObjectList copy;
    copy.entries = list.entries;
    return copy;
}

DocumentUnit ClampSize(DocumentUnit size) {
    return std::clamp(size, kSmallestObjectSize, kLargestObjectSize);
}

// An absolute value below zero means "leave this dimension alone", so a caller can set the width
// without the height. A relative value is added to the current size and stops at 0 before
// clamping: 500 with -800 gives 0, which ClampSize then raises to kSmallestObjectSize. A kept size
// is clamped as well.
DocumentUnit NewSize(SizeGiven given, DocumentUnit value, DocumentUnit current) {
    if (given == SizeGiven::Absolute) return ClampSize(value < 0 ? current : value);
    return ClampSize(std::max<DocumentUnit>(current + value, 0));
}

// The remainder takes the sign of the dividend, so negative angles need the extra turn: -90 stays
// -90 and becomes 270, 360 becomes 0. The result lies in 0 to 359.
int NormalAngle(int angle) {
    angle %= kFullTurn;
    return angle < 0 ? angle + kFullTurn : angle;
}

// The offset that brings the box's reference point to the target, in the directions aligned.
DocumentPoint AlignDifference(AlignModes modes, DocumentPoint target, const DocumentRect& box) {
    const DocumentPoint reference = AlignOffset(modes, box);
    // DocumentPoint lists v before h, whereas MoveObject takes h first; keep the two apart when
    // passing an offset on. A direction that is not aligned gives 0, so the object stays where it
    // is in that direction.
    return {modes.v == AlignV::None ? 0 : target.v - reference.v,
            modes.h == AlignH::None ? 0 : target.h - reference.h};
}

// The selection changes as one step: its old area and its new area are drawn again.
template <typename Change>
uint32_t ChangeSelected(ChartDocument& document, Change change) {
    // Records no undo itself. Callers have to store the old state before they come here, because
    // the change runs at once.
    if (document.selectionGroup == nullptr) return 0;
    ChartObjectList& members = Members(*document.selectionGroup);
    // The old area has to be marked before the change runs, while the objects still have their old
    // bounds.
    InvalObjects(&document, members);
    const uint32_t bits = change(members);
    // A change that answers 0 leaves the document unmodified and its change flags as they were.
    if (bits == 0) return 0;
    MarkModified(document);
    document.changeFlags |= bits;
    // Members may have moved or turned, so the bounds of the selection group are worked out again
    // from them.
    UpdateSelectionBounds(document);
    InvalObjects(&document, members);
    return bits;
}

// One undo record that keeps a copy of the whole object list as it was (kinds 11 to 14); the
// selection flags were saved into the objects before the change.
void RecordListUndo(ChartDocument& document, ChartUndoKind kind, ChartObjectList before,
                    uint8_t subKind) {
    document.undoKind = static_cast<uint8_t>(kind);
    document.undoActive = 1;
    // The list is moved in, so the caller's copy is empty afterwards. It must have been taken
    // before the list was rebuilt.
    document.undoObjects = std::move(before);
    document.undoParam.subKind = subKind;
    document.menusDirty = 1;
}

// A publication's list follows a change of the order of the document's list: its objects take the
// order they have there. Its list as it was is kept for the undo.
void FollowOrder(ChartDocument& document) {
    for (PublishEntry& entry : document.publishList) {
        // Skipped entries also keep their previousObjects untouched.
        if (entry.objects.Count() < kFewestToOrder) continue;
        entry.previousObjects.entries = entry.objects.entries;
        std::vector<ChartObject*> ordered;
        // Walking the document's list and picking out the publication's objects gives them the
        // document's order: with A, B, C in the document and C, A published, the result is A, C.
        for (ChartObject* object : document.objectList.entries) {
            if (std::ranges::find(entry.objects.entries, object) != entry.objects.entries.end()) {
                ordered.push_back(object);
            }
        }
        // The sizes differ when the publication holds an object that is not in the document's
        // list, or holds one twice. Its old order is then kept rather than losing an entry.
        if (ordered.size() == entry.objects.entries.size()) entry.objects.entries = ordered;
    }
}

bool IsSelected(const ChartObject* object) {
    return object != nullptr && object->Has(ObjectFlag::Selected);
}

// Every selected object already lies at that end: no unselected object beyond a selected one.
bool AlreadyAtEnd(const ChartObjectList& list, ListEnd end) {
    bool seen = false;
    auto walk = [&](auto&& entries) {
        for (const ChartObject* object : entries) {
            if (IsSelected(object)) {
                seen = true;
            } else if (object != nullptr && seen) {
                return false;
            }
        }
        return true;
    };
    // Towards the front the selected objects must close the list; towards the back open it.
    if (end == ListEnd::Front) return walk(list.entries);
    return walk(std::views::reverse(list.entries));
}

// The swaps of one step: forward, each selected object with the unselected one in front of it,
// from the front of the list; backward, from the back. Answers whether any swap happens, and
// makes them unless only asked.
enum class StepPass : uint8_t { Test, Swap };
bool StepSwaps(std::vector<ChartObject*>& entries, StepDirection direction, StepPass pass) {
    bool swapped = false;
    const int count = static_cast<int>(entries.size());
    if (direction == StepDirection::Forward) {
        // Scanning down from the end moves a selected object at most one place, and a block of
        // them moves together. With A and B selected in A, B, C, the first swap gives A, C, B and
        // the second C, A, B. Scanning upwards would carry a single object all the way to the
        // front.
        for (int index = count - 1; index > 0; --index) {
            if (!IsSelected(entries[index]) && IsSelected(entries[index - 1])) {
                swapped = true;
                if (pass == StepPass::Swap) std::swap(entries[index], entries[index - 1]);
            }
        }
    } else {
        // The mirror case scans upwards for the same reason: an object that has moved down one
        // place is not met again in this pass. A null entry counts as unselected and can be
        // swapped with.
        for (int index = 0; index + 1 < count; ++index) {
            if (!IsSelected(entries[index]) && IsSelected(entries[index + 1])) {
                swapped = true;
                if (pass == StepPass::Swap) std::swap(entries[index], entries[index + 1]);
            }
        }
    }
    return swapped;
}

// Marks the selected groups and counts the objects that taking them apart leaves.
int32_t CountAfterUngroup(ChartObjectList& list, bool& anyGroup) {
    int32_t count = 0;
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        const bool taken = IsSelected(object) && object->kind == ChartObjectKind::Group;
        // Sets or clears the mark on each object, so marks left from earlier do not count. The
        // flag anyGroup is only ever raised here; the caller starts it at false.
        object->Set(ObjectFlag::Mark, taken);
        anyGroup |= taken;
        count += taken ? Members(*object).Count() : 1;
    }
    return count;
}

// Relies on the marks set by CountAfterUngroup. Members take their group's place in their own
// order: A, G, B with G holding X and Y becomes A, X, Y, B. Only one level is opened, so a group
// inside a group comes out whole, and null entries of the list are dropped.
std::vector<ChartObject*> WithGroupsTakenApart(const std::vector<ChartObject*>& entries) {
    std::vector<ChartObject*> result;
    for (ChartObject* object : entries) {
        if (object == nullptr) continue;
        if (!object->Has(ObjectFlag::Mark)) {
            result.push_back(object);
            continue;
        }
        for (ChartObject* member : Members(*object).entries) result.push_back(member);
    }
    return result;
}

}  // namespace

// Text and graph objects have their own setters, and a graph gets a fresh layout for its new
// rectangle. Resizing has to come through here rather than set the bounds directly.
void SetObjectRect(ChartDocument& document, const DocumentRect& rect, ChartObject& object) {
    switch (object.kind) {
        case ChartObjectKind::Text: SetTextObjectBounds(document, rect, object); return;
        case ChartObjectKind::Graph:
            SetGraphObjectBounds(document, GraphLayout::Fresh, rect, object);
            return;
        default: SetObjectBounds(document, object, rect); return;
    }
}

// A direction with no alignment leaves that coordinate at its default; AlignDifference disregards
// it.
DocumentPoint AlignOffset(AlignModes modes, const DocumentRect& box) {
    DocumentPoint point;
    switch (modes.h) {
        case AlignH::Left: point.h = box.left; break;
        case AlignH::Centre: point.h = (box.left + box.right) / 2; break;
        case AlignH::Right: point.h = box.right; break;
        case AlignH::None: break;
    }
    switch (modes.v) {
        case AlignV::Top: point.v = box.top; break;
        case AlignV::Centre: point.v = (box.top + box.bottom) / 2; break;
        case AlignV::Bottom: point.v = box.bottom; break;
        case AlignV::None: break;
    }
    return point;
}

uint32_t ApplyAlign(ChartDocument&, AlignModes modes, DocumentPoint target, ChartObjectList& list) {
    uint32_t bits = 0;
    for (ChartObject* object : std::views::reverse(list.entries)) {
        if (object == nullptr) continue;
        // For example, right alignment to 500 of a box whose right edge is at 420 gives a move of
        // 80 across and 0 down.
        const DocumentPoint by = AlignDifference(modes, target, ObjectBounds(*object));
        // Objects already in place are not moved or flagged as changed. If that holds for the
        // whole list the result is 0, and ChangeSelected then leaves the document unmodified.
        if (by == DocumentPoint{}) continue;
        MoveObject(by.h, by.v, *object);
        SetObjectChanged(*object, true);
        bits = change::kMoved;
    }
    return bits;
}

bool AlignStaysInPage(const ChartDocument&, AlignModes modes, DocumentPoint target,
                      const ChartObjectList& list, const DocumentRect& page) {
    // Each object has its own offset, so each is tested alone, in a list of one, with the same
    // difference that ApplyAlign would use. Nothing is moved here.
    return std::ranges::all_of(list.entries, [&](ChartObject* object) {
        if (object == nullptr) return true;
        const DocumentPoint by = AlignDifference(modes, target, ObjectBounds(*object));
        ChartObjectList one;
        one.entries = {object};
        const bool stays = ObjectsOnPlaneAfterMove(one, by.h, by.v, page);
        one.entries.clear();
        return stays;
    });
}

uint32_t AlignSelection(ChartDocument& document, AlignModes modes, DocumentPoint target) {
    if (document.selectionGroup == nullptr) return 0;
    // Taken before ChangeSelected, while the objects still have the positions to go back to. Top
    // level is the depth asked for, since a group is aligned as one box.
    MakeUndoSnapshot(document, SnapshotType::Position, SnapshotDepth::TopLevel, kinds::kAll,
                     Members(*document.selectionGroup));
    return ChangeSelected(document, [&](ChartObjectList& members) {
        return ApplyAlign(document, modes, target, members);
    });
}

// The anchor names the edge or centre that stays put. Centred, 0 to 100 with a width of 40 becomes
// 30 to 70; the right edge is worked out from the new left one, so the width comes out exact. No
// anchor acts as left.
void SetWidthAnchored(DocumentUnit width, AlignH anchor, DocumentRect& rect) {
    switch (anchor) {
        case AlignH::Centre:
            rect.left = (rect.left + rect.right) / 2 - width / 2;
            rect.right = rect.left + width;
            break;
        case AlignH::Right: rect.left = rect.right - width; break;
        case AlignH::Left:
        case AlignH::None: rect.right = rect.left + width; break;
    }
}

// Document v grows upwards, so top is the larger value and heights are subtracted from it.
// Centred, a top of 100 and bottom of 0 with a height of 40 become 70 and 30. No anchor acts as
// top.
void SetHeightAnchored(DocumentUnit height, AlignV anchor, DocumentRect& rect) {
    switch (anchor) {
        case AlignV::Centre:
            rect.top = (rect.top + rect.bottom) / 2 + height / 2;
            rect.bottom = rect.top - height;
            break;
        case AlignV::Bottom: rect.top = rect.bottom + height; break;
        case AlignV::Top:
        case AlignV::None: rect.bottom = rect.top - height; break;
    }
}

uint32_t ResizeObject(ChartDocument& document, SizeGiven given, AlignModes anchors,
                      DocumentUnit width, DocumentUnit height, ChartObject& object) {
    // Both sizes come from the bounds as they were, and the finished rectangle is applied in one
    // call, so a text or graph object is fitted once. The answer is kResized even if the size came
    // out the same.
    DocumentRect rect = object.bounds;
    SetWidthAnchored(NewSize(given, width, rect.Width()), anchors.h, rect);
    SetHeightAnchored(NewSize(given, height, rect.Height()), anchors.v, rect);
    SetObjectRect(document, rect, object);
    SetObjectChanged(object, true);
    return change::kResized;
}

uint32_t ResizeObjects(ChartDocument& document, SizeGiven given, AlignModes anchors,
                       DocumentUnit width, DocumentUnit height, ChartObjectList& list) {
    uint32_t bits = 0;
    for (ChartObject* object : std::views::reverse(list.entries)) {
        if (object != nullptr)
            bits |= ResizeObject(document, given, anchors, width, height, *object);
    }
    return bits;
}

namespace {

// How far the object's centre goes when it turns by `by` degrees about the point, if one is given.
DocumentPoint CentreShift(const ChartObject& object, std::optional<DocumentPoint> about, int by) {
    // Without a point the object turns about its own centre, which does not move.
    if (!about) return {};
    const DocumentPoint centre = object.bounds.Centre();
    const DocumentPoint moved = RotatePoint(centre, *about, by);
    return {moved.v - centre.v, moved.h - centre.h};
}

}  // namespace

// A group goes round the point as a whole first, then its members turn about its centre: its box
// stays the frame they turn in, so that turning back about the same centre puts each one back.
void RotateObject(ChartDocument& document, ChartObject& object, int angle, AngleGiven given,
                  std::optional<DocumentPoint> about) {
    const int turned = NormalAngle(given == AngleGiven::Absolute ? angle : object.angle + angle);
    // The difference can be a whole turn away from the angle asked for: 350 turned by 20 gives
    // 370, normalised to 10, so this is -340. That is the same rotation, and members come out
    // right: one at 30 goes to -310, which is normalised to 50.
    const int by = turned - object.angle;
    const DocumentPoint shift = CentreShift(object, about, by);
    MoveObject(shift.h, shift.v, object);
    object.angle = static_cast<int16_t>(turned);
    // Only a single object has its cached image dropped here; a group passes the turn on, and the
    // recursion drops the caches of the objects inside it.
    if (object.kind != ChartObjectKind::Group) {
        DropImageCache(object);
        return;
    }
    // Read after the group has moved, so that the members turn about its new centre. A group
    // nested inside repeats the same steps, going round this centre first.
    const DocumentPoint centre = object.bounds.Centre();
    for (ChartObject* member : Members(object).entries) {
        if (member != nullptr) RotateObject(document, *member, by, AngleGiven::Relative, centre);
    }
}

uint32_t RotateObjects(ChartDocument& document, AngleGiven given, int angle,
                       ChartObjectList& list) {
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        // No point is given, so each object of the list turns in place about its own centre; the
        // selection does not swing round as a whole.
        RotateObject(document, *object, angle, given, std::nullopt);
        SetObjectChanged(*object, true);
    }
    return change::kRotated;
}

void RotateSelection(ChartDocument& document, int angle, AngleGiven given) {
    if (document.selectionGroup == nullptr) return;
    ChartObjectList& members = Members(*document.selectionGroup);
    // Setting one angle for all overwrites angles that may differ, so each is saved, down into the
    // groups. A relative turn is described by the list and a single angle.
    if (given == AngleGiven::Absolute) {
        MakeUndoSnapshot(document, SnapshotType::Angle, SnapshotDepth::Deep, kinds::kAll, members);
    } else {
        BeginUndoable(document, ChartUndoKind::Rotate, SharedCopy(members));
        document.undoParam.angle = static_cast<int16_t>(angle);
    }
    ChangeSelected(document, [&](ChartObjectList& list) {
        return RotateObjects(document, given, angle, list);
    });
}

void SnapSelectionToGrid(ChartDocument& document) {
    if (document.selectionGroup == nullptr) return;
    MakeUndoSnapshot(document, SnapshotType::Position, SnapshotDepth::TopLevel, kinds::kAll,
                     Members(*document.selectionGroup));
    ChartDocument& view = document;
    ChangeSelected(document, [&](ChartObjectList& members) {
        uint32_t bits = 0;
        // SnapPointToGrid returns the point unchanged while snapping is off, so the setting is
        // switched on for this loop, and the scope puts the user's setting back on the way out.
        const ScopedValue<uint8_t> snapping(view.settings.gridSnap, 1);
        for (ChartObject* object : members.entries) {
            if (object == nullptr) continue;
            const DocumentPoint corner{object->bounds.top, object->bounds.left};
            const DocumentPoint snapped = SnapPointToGrid(view, corner);
            // Objects already on the grid are left alone; if all of them are, the answer is 0 and
            // the document is not marked modified.
            if (snapped == corner) continue;
            MoveObject(snapped.h - corner.h, snapped.v - corner.v, *object);
            SetObjectChanged(*object, true);
            bits = change::kMoved;
        }
        return bits;
    });
}

ResultCode GroupSelection(ChartDocument& document) {
    CommitUndo(document);
    const ChartObjectList& selected = SelectionMembers(document);
    if (selected.Count() < kFewestToGroup) return kNoError;
    // Copied because the new group takes over a list of its own, while the current selection's
    // list is replaced further down.
    ChartObjectList members = SharedCopy(selected);
    // The area is measured while the objects are still selected, and invalidated once the group
    // stands in their place.
    const Rect before = ListInvalRect(document, members);
    ChartObject* group = NewGroup(document, std::move(members));
    // Up to here neither the object list nor the selection flags have changed, so failure leaves
    // the objects as they were.
    if (group == nullptr) return kMemoryFull;
    MarkModified(document);
    group->id = ++document.settings.lastObjectId;
    // Has to come before the flags change below, because the saved list shares its objects with
    // the live one.
    SaveSelectionFlags(document.objectList);
    ChartObjectList saved = SharedCopy(document.objectList);
    std::vector<ChartObject*> entries;
    bool placed = false;
    for (ChartObject* object : document.objectList.entries) {
        if (!IsSelected(object)) {
            entries.push_back(object);
        } else if (!placed) {
            // The group takes the place of the first selected object, the one furthest back. With
            // A and C selected in A, B, C the list becomes group, B, so C now lies behind B.
            entries.push_back(group);
            placed = true;
        }
    }
    document.objectList.entries = std::move(entries);
    for (ChartObject* member : Members(*group).entries) SetObjectSelected(*member, false);
    SetObjectSelected(*group, true);
    SetObjectChanged(*group, true);
    // Runs once the list and the flags agree: the members are deselected and only the group is
    // selected.
    RebuildSelection(document);
    InvalInView(&document, before);
    InvalObject(&document, *group);
    RecordListUndo(document, ChartUndoKind::Group, std::move(saved), 0);
    return kNoError;
}

ResultCode UngroupSelection(ChartDocument& document) {
    CommitUndo(document);
    bool anyGroup = false;
    const int32_t count = CountAfterUngroup(document.objectList, anyGroup);
    // With no group taken no mark was set either, so there is nothing to clear.
    if (!anyGroup) return kNoError;
    if (count > kMaxListEntries) {
        // The count is checked before anything is changed, so a refusal only has to take the marks
        // off again.
        SetListMarked(document.objectList, false);
        return kListFull;
    }
    MarkModified(document);
    SaveSelectionFlags(document.objectList);
    ChartObjectList saved = SharedCopy(document.objectList);
    InvalObjects(&document, document.objectList);
    for (ChartObject* object : document.objectList.entries) {
        if (object == nullptr || !object->Has(ObjectFlag::Mark)) continue;
        // The groups leave the list but stay in the saved copy. This flag tells them apart in the
        // clean-up loop below.
        object->Set(ObjectFlag::PendingRemoval, true);
        for (ChartObject* member : Members(*object).entries) SetObjectSelected(*member, true);
    }
    for (PublishEntry& entry : document.publishList) {
        const bool holds = std::ranges::any_of(entry.objects.entries, [](const ChartObject* o) {
            return o != nullptr && o->Has(ObjectFlag::Mark);
        });
        if (!holds) continue;
        entry.previousObjects.entries = entry.objects.entries;
        // Publications name objects too, so a group they hold is replaced by its members in the
        // same way. Their former list is kept first, and the new one is cut off at
        // kMaxListEntries.
        entry.objects.entries = WithGroupsTakenApart(entry.objects.entries);
        if (entry.objects.Count() > kMaxListEntries) entry.objects.entries.resize(kMaxListEntries);
    }
    document.objectList.entries = WithGroupsTakenApart(document.objectList.entries);
    // Walks the saved list because the groups are no longer in the live one. It has to follow the
    // uses of WithGroupsTakenApart, which read the marks being cleared here.
    for (ChartObject* object : saved.entries) {
        if (object != nullptr) {
            object->Set(ObjectFlag::Mark, false);
            if (object->Has(ObjectFlag::PendingRemoval)) SetObjectSelected(*object, false);
        }
    }
    RebuildSelection(document);
    InvalObjects(&document, document.objectList);
    RecordListUndo(document, ChartUndoKind::Ungroup, std::move(saved), 0);
    return kNoError;
}

ResultCode UngroupSelectionFully(ChartDocument& document) {
    for (int round = 0; round < kMostUngroupRounds; ++round) {
        // The members of a group come out selected, so groups nested among them are found in the
        // next round. Each round commits the undo of the one before, and the record that remains
        // describes the last round.
        const ChartObjectList& selected = SelectionMembers(document);
        const bool anyGroup = std::ranges::any_of(selected.entries, [](const ChartObject* o) {
            return o != nullptr && o->kind == ChartObjectKind::Group;
        });
        if (!anyGroup) return kNoError;
        // A failure stops here with the levels already opened left apart.
        if (const ResultCode result = UngroupSelection(document); result != kNoError) {
            return result;
        }
    }
    return kNoError;
}

namespace {

// Makes ready to change the stacking order of the selection: commits the last undo, marks the
// selected objects for redrawing and answers the list as it was, for the undo of the change.
ChartObjectList BeginReordering(ChartDocument& document) {
    CommitUndo(document);
    MarkModified(document);
    ChartObjectList& members = Members(*document.selectionGroup);
    InvalObjects(&document, members);
    SetListChanged(members, true);
    document.changeFlags |= change::kOrder;
    SaveSelectionFlags(document.objectList);
    return SharedCopy(document.objectList);
}

}  // namespace

ResultCode BringSelectionToEnd(ChartDocument& document, ListEnd end) {
    if (document.selectionGroup == nullptr || AlreadyAtEnd(document.objectList, end)) {
        return kNoError;
    }
    ChartObjectList saved = BeginReordering(document);
    std::vector<ChartObject*> chosen;
    std::vector<ChartObject*> others;
    // Both parts keep their own order. With A and C selected in A, B, C, D, going to the front
    // gives B, D, A, C and going to the back gives A, C, B, D. Null entries go with the unselected
    // ones.
    for (ChartObject* object : document.objectList.entries) {
        (IsSelected(object) ? chosen : others).push_back(object);
    }
    std::vector<ChartObject*>& entries = document.objectList.entries;
    entries = end == ListEnd::Front ? others : chosen;
    const std::vector<ChartObject*>& after = end == ListEnd::Front ? chosen : others;
    entries.insert(entries.end(), after.begin(), after.end());
    // Follows the change of the document's list, from which the publications take their new order.
    FollowOrder(document);
    RebuildSelection(document);
    RecordListUndo(document, ChartUndoKind::ToFrontOrBack, std::move(saved),
                   static_cast<uint8_t>(end));
    return kNoError;
}

ResultCode MoveSelectionOneStep(ChartDocument& document, StepDirection direction) {
    if (document.selectionGroup == nullptr ||
        !StepSwaps(document.objectList.entries, direction, StepPass::Test)) {
        return kNoError;
    }
    ChartObjectList saved = BeginReordering(document);
    StepSwaps(document.objectList.entries, direction, StepPass::Swap);
    FollowOrder(document);
    RebuildSelection(document);
    RecordListUndo(document, ChartUndoKind::OneStep, std::move(saved),
                   static_cast<uint8_t>(direction));
    return kNoError;
}

void DissolveSelectionLinks(ChartDocument& document) {
    if (document.selectionGroup == nullptr) return;
    ChartObjectList& members = Members(*document.selectionGroup);
    // When this answers false the document is neither redrawn nor marked modified. No undo record
    // is made in this function.
    if (!FreezeLinkedContent(document, members)) return;
    InvalObjects(&document, members);
    UpdateSelectionBounds(document);
    MarkModified(document);
}

}  // namespace kz::chart
