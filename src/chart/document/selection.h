// The selection of a document, its one level of undo, and two-phase deletion. None of these calls
// yields or draws: the selection handles and the invalidation of the screen belong to the view,
// which reads the flags these calls leave.
//
// Invariants: `ChartDocument::selectionGroup` is null or a group whose member list shares the
// selected objects of `objectList`, in document order; it exists only while something is selected
// and is replaced, never edited in place. An object flagged PendingRemoval stays reachable from
// the undo snapshot until the undo kind is committed. One undoable action is kept at a time:
// beginning one commits the one before.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/objects/objects.h"

namespace kz::chart {

// What the pending undo keeps (`ChartDocument::undoKind`; edit/undo_record.h has the details).
enum class ChartUndoKind : uint8_t {
    None = 0,
    Insert = 1,  // the inserted objects
    Clear = 2,   // a snapshot of the document list, deleted objects included
    Cut = 3,
    Move = 4,            // the moved objects and the displacement
    Rotate = 5,          // the turned objects and the angle
    Resize = 6,          // the resized objects and their old rectangle
    LineEnd = 7,         // the line, its old centre, which end and the end's old point
    Attribute = 8,       // the undo snapshot
    TextStyle = 9,       // the styles of the edited text as they were
    TextEditing = 10,    // the edited text as it was
    ToFrontOrBack = 11,  // a snapshot of the document list; kinds 11 and 12 commit alike
    OneStep = 12,
    Group = 13,
    Ungroup = 14,         // the groups taken apart, flagged pending removal
    GraphAttribute = 15,  // kept by the graph itself
};

// Codes of `ChartDocument::lastAction`.
enum class DocumentAction : uint16_t {
    None = 0,
    Pasted = 5,
    Deleted = 6,
    CommandClick = 7,  // a click with the command key down
    Moved = 8,
    Resized = 9,
    SelectionChanged = 11,
    DoubleClicked = 12,
    LineEndMoved = 13,
};

// Stores the group (or none) as the selection, disposing of the one before as a shell. The last
// action becomes SelectionChanged unless the action already recorded is reported to the host.
void SetSelection(ChartDocument& document, ChartObject* group);
// The selected objects; an empty list when nothing is selected.
const ChartObjectList& SelectionMembers(const ChartDocument& document);
enum class AllowGroup : uint8_t { No, Yes };
// The one selected object, when exactly one is and it is not a group (or groups are allowed).
ChartObject* SingleSelected(const ChartDocument& document, AllowGroup allow);
// The selection made again from the Selected flags of the document's objects.
void RebuildSelection(ChartDocument& document);
// Every object is deselected (a graph also loses its selected part) and editing of text ends.
void DeselectAll(ChartDocument& document);
// Every visible object is selected; hidden ones stay out.
void SelectAll(ChartDocument& document);

// What a marquee in pixels hits: the objects whose pixel rectangle lies wholly inside it, or
// those whose rectangle touches it; and what happens to them.
enum class MarqueeMode : uint8_t { Enclosed = 0, Touched = 1 };
enum class MarqueeOperation : uint8_t { Deselect = 0, Select = 1, Toggle = 2 };
enum class OtherObjects : uint8_t { Keep, Deselect };
// Applies the marquee to the document's objects; a hidden object always ends deselected, and a
// graph whose part was selected loses the part. True, with the selection rebuilt, when anything
// changed.
bool SelectInRect(ChartDocument& document, MarqueeMode mode, OtherObjects others,
                  MarqueeOperation operation, const Rect& marquee);
// The selection's bounds: the union of its members'.
void UpdateSelectionBounds(ChartDocument& document);

// Text editing in place, of one text block at a time. Beginning and ending commit the undo; an
// ending that leaves the block without text and references deletes the block. Beginning gives the
// block its live text record (text/text_editing.h), ending writes it back and answers false when
// it deleted the block, which the caller must then no longer touch.
void BeginTextEditing(ChartDocument& document, ChartObject& textBlock);
bool EndTextEditing(ChartDocument& document, ChartObject& textBlock);
// Enters the text undo (kind 10), keeping the edited text, its references and its selection as
// they are now; typing goes on in a pending typing undo that no cut or paste has closed. Every
// other editing (cut, copy, paste) begins a record of its own.
void BeginTextUndo(ChartDocument& document, TextUndoKind editing);

// Each object of the list (not inside groups) keeps its Selected flag in SavedSelection, and
// takes it back; the second answers whether any selection changed.
void SaveSelectionFlags(ChartObjectList& list);
bool RestoreSelectionFlags(ChartObjectList& list);

// Commits the pending undo (if any), then keeps `kept` for an action of `kind` that stands. Every
// object of the document copies its Selected flag into SavedSelection.
void BeginUndoable(ChartDocument& document, ChartUndoKind kind, ChartObjectList kept);
// Makes the pending action final: inserted objects that were undone are disposed of, deleted ones
// that stand are disposed of, groups taken apart are disposed of as shells. Then nothing is kept.
void CommitUndo(ChartDocument& document);

// The document has unsaved changes and is to be written back to its field.
void MarkModified(ChartDocument& document);

enum class PurgeMode : uint8_t { KeepObjects, DisposeObjects };
// Takes the objects flagged PendingRemoval out of the list, disposing of them when asked.
void PurgeDeleted(ChartObjectList& list, PurgeMode mode);
// Deletes the listed objects of the document as an undoable action of `kind` (Clear or Cut): they
// are flagged, kept in a snapshot of the document list (which keeps their selection) and taken out
// of the list; committing disposes of them.
void DeleteObjects(ChartDocument& document, ChartUndoKind kind, const ChartObjectList& objects);
// Commits, then deletes what is selected; the last action becomes Deleted.
void ClearSelection(ChartDocument& document);

// Stamps the document's plane and, on shapes, the current pen and fill (a line: the pen, line
// ends and arrows; a rounded rectangle also the current corner size).
void ApplyCurrentAttributes(const ChartDocument& document, ChartObject& object);

}  // namespace kz::chart
