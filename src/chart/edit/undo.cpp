// Undo and redo of the document's one undo record. While the record is in force, Undo takes the
// change back; once undone, the same item redoes it. The kinds that keep a copy of the whole
// object list (clear, cut, restacking, grouping, ungrouping) are undone by putting the copy back
// and redone by running their command again on the selection they had, which records a new
// record; the others exchange what they kept with what is there, so that the record serves both.
#include "chart/chart_services.h"
#include "chart/document/clipboard.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/geometry.h"
#include "chart/edit/arrange.h"
#include "chart/edit/attributes.h"
#include "chart/edit/edit_menu.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_objects.h"
#include "chart/objects/objects.h"
#include "chart/support/busy_cursor.h"
#include "chart/text/text_editing.h"
#include "chart/text/text_objects.h"

namespace kz::chart {

namespace {

// What `lastAction` says after an undo or redo of a move, a turn, a resize and a line end.
constexpr uint16_t kMovedAction = 8;
constexpr uint16_t kResizedAction = 9;
constexpr uint16_t kTurnedAction = 10;
constexpr uint16_t kLineEndAction = 13;

enum class Direction : uint8_t { Undo, Redo };

// The record keeps the change as it was made, so undo negates it: a move of 30 is undone by -30
// and redone by 30.
int Sign(Direction direction) {
    return direction == Direction::Undo ? -1 : 1;
}

// Decides the path in UndoLastEdit. A kind whose record holds the whole object list must be named
// here, or its copy is not put back and its redo does not run the command.
bool KeepsListCopy(ChartUndoKind kind) {
    switch (kind) {
        case ChartUndoKind::Clear:
        case ChartUndoKind::Cut:
        case ChartUndoKind::ToFrontOrBack:
        case ChartUndoKind::OneStep:
        case ChartUndoKind::Group:
        case ChartUndoKind::Ungroup: return true;
        default: return false;
    }
}

Rect SelectionArea(ChartDocument& document) {
    return ListInvalRect(document, SelectionMembers(document));
}

// The flags on the objects come first, because the selection is rebuilt from them.
void RestoreSelection(ChartDocument& document) {
    RestoreSelectionFlags(document.objectList);
    RebuildSelection(document);
}

// The objects of the current list that the copy does not hold: the groups a grouping made.
void DisposeGroupsNotIn(ChartDocument& document, const ChartObjectList& kept) {
    for (ChartObject*& object : document.objectList.entries) {
        if (object == nullptr || std::ranges::find(kept.entries, object) != kept.entries.end()) {
            continue;
        }
        // The shell alone goes; the members live on in the kept copy.
        if (object->kind == ChartObjectKind::Group) DisposeGroupShell(object);
    }
}

// The kept copy becomes the document's list again; the list it replaces only shared its objects.
void PutListCopyBack(ChartDocument& document, ChartUndoKind kind) {
    // Invalidated while the list still holds the objects as they are now shown.
    InvalObjects(&document, document.objectList);
    // Has to come before the move below, which empties the copy that tells old groups from new
    // ones.
    if (kind == ChartUndoKind::Group) DisposeGroupsNotIn(document, document.undoObjects);
    document.objectList.entries = std::move(document.undoObjects.entries);
    // A moved-from container has no guaranteed content. Clearing it makes it surely empty, which
    // UndoLastEdit tests later.
    document.undoObjects.entries.clear();
    // Takes off any removal mark left by the command, so that a later purge does not take the
    // restored objects out again.
    SetListPendingRemoval(document.objectList, false);
}

enum class Republish : uint8_t { No, Yes };
// An entry without previous objects was not changed by the command and is left alone. The previous
// list is emptied once used, so a second call finds nothing to put back.
void PutPublishedListsBack(ChartDocument& document, Republish republish) {
    for (PublishEntry& entry : document.publishList) {
        if (entry.previousObjects.Empty()) continue;
        entry.objects.entries = std::move(entry.previousObjects.entries);
        entry.previousObjects.entries.clear();
        if (republish == Republish::Yes) entry.republishPending = 1;
    }
}

// Redo of the kinds that keep a list copy: their command once more.
ResultCode RunAgain(ChartDocument& document, ChartUndoKind kind) {
    // The meaning depends on the kind: a ListEnd, a StepDirection, or for a cut of objects nonzero
    // for ScrapObjects::Left.
    const uint8_t option = document.undoParam.subKind;
    switch (kind) {
        case ChartUndoKind::Clear: ClearSelection(document); return kNoError;
        case ChartUndoKind::Cut:
            // A text open in the editor takes the cut, as it does for the menu command.
            if (document.editObject != nullptr) return CutText(*CurrentGlobals(), document);
            return CutObjects(*CurrentGlobals(), document,
                              option != 0 ? ScrapObjects::Left : ScrapObjects::Carried);
        case ChartUndoKind::ToFrontOrBack:
            return BringSelectionToEnd(document, static_cast<ListEnd>(option));
        case ChartUndoKind::OneStep:
            return MoveSelectionOneStep(document, static_cast<StepDirection>(option));
        case ChartUndoKind::Group: return GroupSelection(document);
        case ChartUndoKind::Ungroup: return UngroupSelection(document);
        default: return kNoError;
    }
}

// The one object, or the group of several, and the recorded rectangle exchange places.
void SwapObjectGeometry(ChartDocument& document) {
    ChartObjectList& objects = document.undoObjects;
    DocumentRect& recorded = document.undoGeometry.oldRect;
    if (objects.Count() == 1) {
        ChartObject& object = *objects.entries.front();
        // Saved before the rectangle is applied, then recorded, so that the next call reverses
        // this one.
        const DocumentRect current = object.bounds;
        InvalObject(&document, object);
        SetObjectRect(document, recorded, object);
        recorded = current;
        return;
    }
    // Several objects are resized as one through a temporary group. It gets a copy of the entries,
    // so the undo record keeps its own list; afterwards the shell is thrown away and the members
    // stay.
    ChartObjectList members;
    members.entries = objects.entries;
    ChartObject* group = NewGroup(document, std::move(members));
    // Without a group nothing is exchanged, and the record keeps its old rectangle.
    if (group == nullptr) return;
    const DocumentRect current = group->bounds;
    InvalObjects(&document, objects);
    SetObjectBounds(document, *group, recorded);
    recorded = current;
    DisposeGroupShell(group);
}

// The recorded end of the line and its present end exchange places; the line is then moved so
// that its centre is the recorded one.
void SwapLinePoint(ChartDocument& document) {
    if (document.undoObjects.Empty()) return;
    ChartObject& object = *document.undoObjects.entries.front();
    if (object.kind != ChartObjectKind::Line) return;
    GeometryUndo& recorded = document.undoGeometry;
    auto& line = object.As<LineContent>();
    InvalObject(&document, object);
    DocumentPoint& end = recorded.lineEnd == 0 ? line.start : line.end;
    // Afterwards the record holds the end that was just replaced, ready for the opposite
    // direction.
    std::swap(end, recorded.oldEnd);
    // Read before UpdateObjectBounds, so this is still the centre from before the swap. It is
    // recorded below for the next one.
    const DocumentPoint centre = object.bounds.Centre();
    UpdateObjectBounds(document, object);
    const DocumentPoint now = object.bounds.Centre();
    // With a recorded centre at h 100 and a new one at h 120, the line moves by -20.
    MoveObject(recorded.oldCentre.h - now.h, recorded.oldCentre.v - now.v, object);
    recorded.oldCentre = centre;
    DropImageCache(object);
}

void SwapTextStyle(ChartDocument& document) {
    ChartObject* edited = document.editObject;
    if (edited == nullptr || document.editRecord == nullptr) return;
    // The block must match the edit record before the swap, or the styles recorded for redo would
    // be out of date.
    StoreTextRecord(document.editRecord, *edited);
    ChartTextBlock& block = edited->As<TextContent>().textBlock;
    std::swap(block.styles, document.undoText.styles);
    std::swap(block.justification, document.undoText.justification);
    // Read before the record is loaded again, since loading can disturb the selection. The
    // recorded range is then selected and this one takes its place.
    const TextRange selection = EditedSelection(document);
    LoadTextRecord(*edited, document.editRecord);
    SelectTextRange(document, document.undoParam.range.start, document.undoParam.range.end);
    document.undoParam.range = selection;
    FitTextObjectHeight(document, *edited);
    InvalObject(&document, *edited);
}

void UndoEditedText(ChartDocument& document) {
    if (document.editObject == nullptr) return;
    // A copy changed no text, so just the selected ranges change places.
    if (document.undoParam.subKind == static_cast<uint8_t>(TextUndoKind::Copy)) {
        const TextRange selection = EditedSelection(document);
        SelectTextRange(document, document.undoParam.range.start, document.undoParam.range.end);
        document.undoParam.range = selection;
        return;
    }
    SwapEditedText(document);
}

// The graph keeps its own undo state, so this works on the one selected graph and does nothing
// when the selection is something else.
void UndoSelectedGraph(ChartDocument& document) {
    ChartObject* object = SingleSelected(document, AllowGroup::No);
    if (object == nullptr || object->kind != ChartObjectKind::Graph) return;
    Graph* graph = object->As<GraphContent>().graph.get();
    if (graph == nullptr || !UndoGraphChange(&document, *graph)) return;
    // Invalidated before and after, because fitting the object to its graph may change its area.
    InvalObject(&document, *object);
    TouchObject(document, *object);
    FitObjectToGraph(*object);
    InvalObject(&document, *object);
}

// The change itself, by kind.
void SwapByKind(ChartDocument& document, ChartUndoKind kind, Direction direction) {
    ChartObjectList& objects = document.undoObjects;
    const bool undo = direction == Direction::Undo;
    switch (kind) {
        case ChartUndoKind::Insert:
            InvalObjects(&document, objects);
            if (undo) {
                // The marks tell the purge which entries to take off the list. KeepObjects leaves
                // the objects themselves alive, as the undo record needs them for redo, and the
                // marks are then removed.
                SetListPendingRemoval(objects, true);
                PurgeDeleted(document.objectList, PurgeMode::KeepObjects);
                SetListPendingRemoval(objects, false);
            } else {
                // Redo appends the same objects to the list again.
                DiscardResult(AppendObjectList(objects, document.objectList),
                              "the objects came from this list");
            }
            RebuildSelection(document);
            break;
        case ChartUndoKind::Clear:
        // The object list is already back at this point. This case sees undo alone, because
        // UndoLastEdit sends redo of these kinds to RunAgain.
        case ChartUndoKind::Cut:
            PutPublishedListsBack(document, Republish::Yes);
            document.dependenciesPending = 1;
            break;
        case ChartUndoKind::Move:
            InvalObjects(&document, objects);
            MoveObjects(Sign(direction) * document.undoGeometry.dh,
                        Sign(direction) * document.undoGeometry.dv, objects);
            document.lastAction = kMovedAction;
            break;
        case ChartUndoKind::Rotate:
            InvalObjects(&document, objects);
            // A turn of 30 degrees is undone by a relative turn of -30.
            RotateObjects(document, AngleGiven::Relative,
                          Sign(direction) * document.undoParam.angle, objects);
            document.lastAction = kTurnedAction;
            break;
        case ChartUndoKind::Resize:
            SwapObjectGeometry(document);
            document.lastAction = kResizedAction;
            break;
        case ChartUndoKind::LineEnd:
            SwapLinePoint(document);
            document.lastAction = kLineEndAction;
            break;
        case ChartUndoKind::Attribute: SwapObjectAttribute(document, document.undoSnapshot); break;
        case ChartUndoKind::TextStyle: SwapTextStyle(document); break;
        case ChartUndoKind::TextEditing: UndoEditedText(document); break;
        case ChartUndoKind::ToFrontOrBack:
        case ChartUndoKind::OneStep:
        case ChartUndoKind::Ungroup: PutPublishedListsBack(document, Republish::No); break;
        case ChartUndoKind::GraphAttribute: UndoSelectedGraph(document); break;
        // A grouping ends here: putting the list copy back has already undone it.
        default: break;
    }
    UpdateSelectionBounds(document);
}

}  // namespace

// Runs in one of two ways. Redo of a kind with a list copy restores the selection and runs the
// command again; everything else goes through SwapByKind, which leaves the record ready for the
// opposite direction.
ResultCode UndoLastEdit(ChartDocument& document) {
    const auto kind = static_cast<ChartUndoKind>(document.undoKind);
    if (kind == ChartUndoKind::None) return kNoError;
    MarkModified(document);
    // Taken before anything changes, so that the area the selection leaves is redrawn.
    const Rect former = SelectionArea(document);
    // A nonzero undoActive means the change is in force and can be undone.
    const Direction direction = document.undoActive != 0 ? Direction::Undo : Direction::Redo;
    // The list goes back first, since the selection is then rebuilt from the objects in it.
    if (direction == Direction::Undo && KeepsListCopy(kind)) PutListCopyBack(document, kind);
    if (direction == Direction::Undo || KeepsListCopy(kind)) RestoreSelection(document);
    if (direction == Direction::Redo && KeepsListCopy(kind)) {
        InvalInView(&document, former);
        // Returns before undoActive is flipped: the command makes its own record, and flipping
        // would turn that one round.
        return RunAgain(document, kind);
    }
    BeginBusy();
    SwapByKind(document, kind, direction);
    // The record now stands for the opposite step, so the next call reverses this one.
    document.undoActive = document.undoActive != 0 ? 0 : 1;
    // Empty after a list copy was put back, and for attribute changes, which mark their objects in
    // SwapObjectAttribute.
    if (!document.undoObjects.Empty()) {
        SetListChanged(document.undoObjects, true);
        document.changeFlags |= 1;
    }
    InvalInView(&document, former);
    // The selection is invalidated again at its new place, which may differ from the former area.
    InvalObjects(&document, SelectionMembers(document));
    EndBusy();
    document.menusDirty = 1;
    UpdateUndoItem(document);
    return kNoError;
}

}  // namespace kz::chart
