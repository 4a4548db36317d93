/*
 * Treats the Selected flags of the document's objects as the source of the selection: calls change
 * flags, then RebuildSelection gathers the flagged objects into a new group that SetSelection puts
 * in place of the old one. Deletion flags objects PendingRemoval, takes them out of the links and
 * the object list, and leaves them in the undo snapshot until CommitUndo disposes of them. Text
 * editing shares the same undo state, so beginning or ending it commits what was pending.
 */
#include "chart/document/selection.h"

#include <cassert>

#include "chart/document/hot_links.h"
#include "chart/draw/geometry.h"
#include "chart/graph/graph_record.h"
#include "chart/text/text_editing.h"
#include "chart/text/text_objects.h"

namespace kz::chart {

namespace {

// An action whose code bit is set in the action mask is reported to the host, and stays the
// last action of the event.
bool ActionReported(const ChartDocument& document) {
    const uint16_t code = document.lastAction;
    // Codes count from 1, so code 6 tests bit 5 (mask 0x20). The range check keeps the shift
    // between 0 and 31, and code 0 is not reported.
    return code >= 1 && code <= 32 && (document.actionMask & (1u << (code - 1))) != 0;
}

// Collects pointers, not copies, in document order. Only the list's own entries are looked at, not
// the members of groups.
ChartObjectList SelectedOf(const ChartObjectList& list) {
    ChartObjectList selected;
    for (ChartObject* object : list.entries) {
        if (object != nullptr && object->Has(ObjectFlag::Selected)) {
            selected.entries.push_back(object);
        }
    }
    return selected;
}

// What ending text editing leaves for the view to redraw.
constexpr uint32_t kTextChangeFlags = 0x7C0000;

bool TextBlockEmpty(const ChartObject& textBlock) {
    const auto& content = textBlock.As<TextContent>();
    return content.textBlock.text.empty() && content.references.empty();
}

void DeleteEmptyTextBlock(ChartDocument& document, ChartObject& textBlock) {
    // This deletion enters no undo: EndTextEditing has already committed the pending one, and the
    // block is disposed of at once. Links drop it while it still exists. The selection is rebuilt
    // last, because the old group's member list can still hold the block.
    SetPendingRemoval(textBlock, true);
    RemoveDeletedFromLinks(document, KeepUndoCopy::No);
    PurgeDeleted(document.objectList, PurgeMode::DisposeObjects);
    RebuildSelection(document);
    document.lastAction = static_cast<uint16_t>(DocumentAction::Deleted);
}

void DisposeGroupsTakenApart(ChartObjectList& groups) {
    for (ChartObject*& group : groups.entries) {
        if (group == nullptr || !group->Has(ObjectFlag::PendingRemoval)) continue;
        group->Set(ObjectFlag::PendingRemoval, false);
        DisposeGroupShell(group);
    }
}

}  // namespace

void SaveSelectionFlags(ChartObjectList& list) {
    for (ChartObject* object : list.entries) {
        if (object != nullptr) {
            object->Set(ObjectFlag::SavedSelection, object->Has(ObjectFlag::Selected));
        }
    }
}

bool RestoreSelectionFlags(ChartObjectList& list) {
    bool changed = false;
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        const bool saved = object->Has(ObjectFlag::SavedSelection);
        // Only objects whose flag really flips count as a change. The selection group itself stays
        // as it was until RebuildSelection is called.
        if (saved == object->Has(ObjectFlag::Selected)) continue;
        SetObjectSelected(*object, saved);
        changed = true;
    }
    return changed;
}

void SetSelection(ChartDocument& document, ChartObject* group) {
    assert(group == nullptr || group->kind == ChartObjectKind::Group);
    // Storing the group that is already the selection must not dispose of it.
    if (document.selectionGroup != group) DisposeGroupShell(document.selectionGroup);
    document.selectionGroup = group;
    if (!ActionReported(document)) {
        document.lastAction = static_cast<uint16_t>(DocumentAction::SelectionChanged);
    }
    document.selectionChanged = {1, 1};
    document.pasteOffsetActive = 0;
}

const ChartObjectList& SelectionMembers(const ChartDocument& document) {
    // One shared empty list lets this return a reference in both cases. A reference to real
    // members lasts only until SetSelection replaces the group, so copy the entries before a call
    // that may do so.
    static const ChartObjectList kNothing;
    if (document.selectionGroup == nullptr) return kNothing;
    return document.selectionGroup->As<GroupContent>().members;
}

ChartObject* SingleSelected(const ChartDocument& document, AllowGroup allow) {
    const ChartObjectList& members = SelectionMembers(document);
    if (members.Count() != 1) return nullptr;
    ChartObject* only = members.entries.front();
    if (only->kind == ChartObjectKind::Group && allow == AllowGroup::No) return nullptr;
    return only;
}

void RebuildSelection(ChartDocument& document) {
    ChartObjectList selected = SelectedOf(document.objectList);
    // No selected object gives null rather than an empty group, so a non-null selectionGroup means
    // that something is selected.
    SetSelection(document, selected.Empty() ? nullptr : NewGroup(document, std::move(selected)));
}

void DeselectAll(ChartDocument& document) {
    if (document.selectionGroup == nullptr) return;
    ChartObjectList& members = document.selectionGroup->As<GroupContent>().members;
    // The flags must be cleared before editing ends: an ending that deletes an empty block
    // rebuilds the selection from them. That also disposes of the group `members` belongs to, so
    // `members` must not be used after this line.
    SetListSelected(members, false);
    if (document.editObject != nullptr) EndTextEditing(document, *document.editObject);
    SetSelection(document, nullptr);
}

void SelectAll(ChartDocument& document) {
    if (SelectionMembers(document).Count() == document.objectList.Count()) return;
    for (ChartObject* object : document.objectList.entries) {
        if (object != nullptr) SetObjectSelected(*object, ObjectIsVisible(*object));
    }
    RebuildSelection(document);
}

namespace {

bool MarqueeHits(ChartDocument& document, MarqueeMode mode, const Rect& marquee,
                 const ChartObject& object) {
    const Rect pixels = ObjectPixelRect(document, object);
    return mode == MarqueeMode::Enclosed ? RectEnclosed(pixels, marquee)
                                         : RectsTouch(pixels, marquee);
}

bool WantsSelected(bool hit, bool selected, OtherObjects others, MarqueeOperation operation) {
    // Toggle with OtherObjects::Deselect, for instance, flips the objects that are hit and
    // deselects the rest; with Keep the rest stay as they were.
    if (!hit) return others == OtherObjects::Deselect ? false : selected;
    switch (operation) {
        case MarqueeOperation::Deselect: return false;
        case MarqueeOperation::Select: return true;
        case MarqueeOperation::Toggle: break;
    }
    return !selected;
}

// A selected graph gives up the part of it that was selected; true when it had one.
bool DropGraphPart(ChartObject& object) {
    if (object.kind != ChartObjectKind::Graph || !object.Has(ObjectFlag::Selected)) return false;
    Graph* graph = object.As<GraphContent>().graph.get();
    if (graph == nullptr || SelectedPart(*graph) == 0) return false;
    ClearSelectedPart(*graph);
    return true;
}

}  // namespace

bool SelectInRect(ChartDocument& document, MarqueeMode mode, OtherObjects others,
                  MarqueeOperation operation, const Rect& marquee) {
    bool changed = false;
    for (ChartObject* object : document.objectList.entries) {
        if (object == nullptr) continue;
        const bool selected = object->Has(ObjectFlag::Selected);
        const bool hit = ObjectIsVisible(*object) && MarqueeHits(document, mode, marquee, *object);
        const bool wanted =
            ObjectIsVisible(*object) && WantsSelected(hit, selected, others, operation);
        // Comes before the flag changes, because DropGraphPart acts only on a graph that is still
        // selected, and before the skip below, because a graph that stays selected loses its part
        // too and that counts as a change.
        if (DropGraphPart(*object)) changed = true;
        if (wanted == selected) continue;
        SetObjectSelected(*object, wanted);
        object->Set(ObjectFlag::Changed, true);
        changed = true;
    }
    if (changed) RebuildSelection(document);
    return changed;
}

void UpdateSelectionBounds(ChartDocument& document) {
    if (document.selectionGroup == nullptr) return;
    document.selectionGroup->bounds = ListBounds(SelectionMembers(document));
}

void BeginTextEditing(ChartDocument& document, ChartObject& textBlock) {
    // The other block is ended while editObject still names it; otherwise EndTextEditing would not
    // release its record. If it was left empty, this deletes it.
    if (document.editObject != nullptr && document.editObject != &textBlock) {
        EndTextEditing(document, *document.editObject);
    }
    document.editObject = &textBlock;
    CommitUndo(document);
    textBlock.Set(ObjectFlag::Editing, true);
    AttachEditRecord(document, textBlock);
}

bool EndTextEditing(ChartDocument& document, ChartObject& textBlock) {
    // The live record is written back here, before TextBlockEmpty judges the stored text. A block
    // that is not the edited one skips this step but goes through all the others.
    if (document.editObject == &textBlock) {
        ReleaseEditRecord(document);
        document.editObject = nullptr;
    }
    CommitUndo(document);
    textBlock.Set(ObjectFlag::Editing, false);
    SetObjectChanged(textBlock, true);
    document.changeFlags |= kTextChangeFlags;
    if (!TextBlockEmpty(textBlock)) return true;
    DeleteEmptyTextBlock(document, textBlock);
    return false;
}

void BeginTextUndo(ChartDocument& document, TextUndoKind editing) {
    UndoParameters& param = document.undoParam;
    // Typing three letters calls this three times: the first call keeps the text, the next two
    // return here, and one undo takes back all three. A cut then differs in kind, so it commits
    // the typing and starts a closed record.
    const bool goesOn = document.undoKind == static_cast<uint8_t>(ChartUndoKind::TextEditing) &&
                        document.undoActive != 0 && editing == TextUndoKind::Typing &&
                        param.subKind == static_cast<uint8_t>(TextUndoKind::Typing) &&
                        param.typingClosed == 0;
    if (goesOn) return;
    CommitUndo(document);
    document.undoKind = static_cast<uint8_t>(ChartUndoKind::TextEditing);
    document.undoActive = 1;
    param.subKind = static_cast<uint8_t>(editing);
    param.typingClosed = editing == TextUndoKind::Typing ? 0 : 1;
    document.undoReferences.clear();
    if (ChartObject* edited = document.editObject) {
        // The live record holds the newest text, so it is stored into the block before the block
        // is copied for the undo.
        if (document.editRecord != nullptr) StoreTextRecord(document.editRecord, *edited);
        document.undoText = edited->As<TextContent>().textBlock;
        document.undoReferences = edited->As<TextContent>().references;
        param.range = EditedSelection(document);
    }
    document.menusDirty = 1;
}

void BeginUndoable(ChartDocument& document, ChartUndoKind kind, ChartObjectList kept) {
    // Must come before the new values are stored, since CommitUndo reads undoKind, undoActive and
    // undoObjects to decide what to dispose of.
    CommitUndo(document);
    document.undoKind = static_cast<uint8_t>(kind);
    document.undoActive = 1;
    document.undoObjects = std::move(kept);
    SaveSelectionFlags(document.objectList);
}

void CommitUndo(ChartDocument& document) {
    const auto kind = static_cast<ChartUndoKind>(document.undoKind);
    // Nonzero while the action stands, zero once it has been undone. This decides whether the
    // document or the undo is the last holder of the kept objects.
    const bool stands = document.undoActive != 0;
    ChartObjectList& kept = document.undoObjects;
    switch (kind) {
        case ChartUndoKind::Insert:
            if (!stands) {
                // Undone: the inserted objects left the document and belong to the undo alone.
                SetListPendingRemoval(kept, true);
                // Only the pointers leave the document's list here; the next line disposes of the
                // objects, once each.
                PurgeDeleted(document.objectList, PurgeMode::KeepObjects);
                DisposeObjectList(kept);
            }
            break;
        case ChartUndoKind::Clear:
        case ChartUndoKind::Cut:
            if (stands) {
                // The snapshot holds the whole former list. With A, B and C kept and B flagged,
                // only B is disposed of; A and C are still in the document. After an undo nothing
                // may be disposed of, as B is in use again.
                PurgeDeleted(kept, PurgeMode::DisposeObjects);
                PurgeEmptyLinks(document);
            }
            break;
        case ChartUndoKind::ToFrontOrBack:
        case ChartUndoKind::OneStep:
            if (stands) PurgeEmptyLinks(document);
            break;
        case ChartUndoKind::Group:
            if (stands) SetListPendingRemoval(document.objectList, false);
            break;
        case ChartUndoKind::TextEditing:
            document.undoText = ChartTextBlock{};
            document.undoReferences.clear();
            break;
        case ChartUndoKind::Ungroup:
            if (stands) {
                DisposeGroupsTakenApart(kept);
                PurgeEmptyLinks(document);
            }
            break;
        default: break;
    }
    // Only the list goes, not the objects still in it. undoActive keeps its value, but with
    // undoKind None a second commit matches no case above.
    DisposeListShell(kept);
    document.undoSnapshot = UndoSnapshot{};
    document.undoKind = static_cast<uint8_t>(ChartUndoKind::None);
    document.menusDirty = 1;
}

void MarkModified(ChartDocument& document) {
    document.modified = 1;
    document.writeBackPending = 1;
}

void PurgeDeleted(ChartObjectList& list, PurgeMode mode) {
    // Entries are taken by reference so that one can be cleared in place. The list keeps its
    // length during the loop, and the gaps are closed afterwards.
    for (ChartObject*& object : list.entries) {
        if (object == nullptr || !object->Has(ObjectFlag::PendingRemoval)) continue;
        if (mode == PurgeMode::DisposeObjects) {
            DisposeObject(object);
        } else {
            object = nullptr;
        }
    }
    CompactObjectList(list);
}

// Commit the earlier undo before calling this, as ClearSelection does. The snapshot of an earlier
// Clear shares the objects flagged here, and the commit inside BeginUndoable would dispose of them
// while the new snapshot still holds them.
void DeleteObjects(ChartDocument& document, ChartUndoKind kind, const ChartObjectList& objects) {
    MarkModified(document);
    for (ChartObject* object : objects.entries) {
        if (object != nullptr) SetPendingRemoval(*object, true);
    }
    ChartObjectList snapshot;
    // Taken before the purge, so that the deleted objects keep their places in the drawing order.
    snapshot.entries = document.objectList.entries;
    // BeginUndoable saves the flags again, but by then the deleted objects have left the list;
    // this call is the one that reaches them.
    SaveSelectionFlags(document.objectList);
    RemoveDeletedFromLinks(document, KeepUndoCopy::Yes);
    PurgeDeleted(document.objectList, PurgeMode::KeepObjects);
    RebuildSelection(document);
    BeginUndoable(document, kind, std::move(snapshot));
}

void ClearSelection(ChartDocument& document) {
    CommitUndo(document);
    ChartObjectList selected;
    // A copy, because DeleteObjects replaces the selection group and with it the list
    // SelectionMembers refers to.
    selected.entries = SelectionMembers(document).entries;
    DeleteObjects(document, ChartUndoKind::Clear, selected);
    // Set last, since rebuilding the selection may have recorded SelectionChanged.
    document.lastAction = static_cast<uint16_t>(DocumentAction::Deleted);
}

void ApplyCurrentAttributes(const ChartDocument& document, ChartObject& object) {
    const ChartSettings& settings = document.settings;
    object.userValue = settings.defaultUserValue;
    switch (object.kind) {
        case ChartObjectKind::Rectangle: {
            auto& rectangle = object.As<RectangleContent>();
            rectangle.pen = settings.defaultPen;
            rectangle.fill = settings.defaultFill;
            // A radius of 0 stays 0, so a square-cornered rectangle does not become rounded.
            if (rectangle.cornerRadius != 0) rectangle.cornerRadius = settings.defaultCornerRadius;
            break;
        }
        case ChartObjectKind::Polygon:
        case ChartObjectKind::Arc:
            *object.Pen() = settings.defaultPen;
            *object.Fill() = settings.defaultFill;
            break;
        case ChartObjectKind::Line: {
            auto& line = object.As<LineContent>();
            line.pen = settings.defaultPen;
            line.lineEnds = settings.defaultLineEnds;
            line.arrows = static_cast<LineArrows>(settings.defaultArrows);
            break;
        }
        // Other kinds, such as text, graphs and groups, take only userValue; the members of a
        // group are not visited.
        default: break;
    }
}

}  // namespace kz::chart
