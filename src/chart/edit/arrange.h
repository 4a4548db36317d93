// Arranging objects: aligning them on a reference line, resizing them to a width and height about
// an anchor, turning them (each about its own centre, a group's members about one point), grouping
// the selection and taking groups apart, restacking (to the front or back, one step forward or
// backward), snapping to the grid and dissolving hot links and references into plain content.
// All but the last record one undo step before they change anything (undo_record.h) and report
// change bits (attributes.h).
//
// Object sizes lie between 1024 units (1 point) and 7962624 units (7776 points); a size outside
// is brought to the nearer limit. Lists keep their objects back to front. None of these calls
// yields; they invalidate what changed in the current port's view.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/document/chart_document.h"
#include "platform/result_code.h"

namespace kz::chart {

constexpr DocumentUnit kSmallestObjectSize = 1024;
constexpr DocumentUnit kLargestObjectSize = 7962624;

// Fits an object into the rectangle by its kind: text is laid out again, a graph afresh; polygons,
// arcs, lines and groups are moved and scaled to it; the others take it as their bounds.
void SetObjectRect(ChartDocument& document, const DocumentRect& rect, ChartObject& object);

enum class AlignH : int16_t { None = 0, Left = 1, Centre = 2, Right = 3 };
enum class AlignV : int16_t { None = 0, Top = 1, Centre = 2, Bottom = 3 };
struct AlignModes {
    AlignH h = AlignH::None;
    AlignV v = AlignV::None;
    bool None() const { return h == AlignH::None && v == AlignV::None; }
};

// The box's reference point by the modes: left, centre or right; top, centre or bottom; 0 in a
// direction whose mode is None.
DocumentPoint AlignOffset(AlignModes modes, const DocumentRect& box);
// Moves each object whose reference point differs from the target by the difference; answers
// change::kMoved when any moved.
uint32_t ApplyAlign(ChartDocument& document, AlignModes modes, DocumentPoint target,
                    ChartObjectList& list);
// Whether every object, moved so, would still meet the page.
bool AlignStaysInPage(const ChartDocument& document, AlignModes modes, DocumentPoint target,
                      const ChartObjectList& list, const DocumentRect& page);
// Keeps the selection's positions for undo, then aligns it. Answers the change bits.
uint32_t AlignSelection(ChartDocument& document, AlignModes modes, DocumentPoint target);

// Sizes are given as they should be (a negative one keeps the current), or as amounts to add.
enum class SizeGiven : uint8_t { Relative, Absolute };
// Width with the horizontal anchor: Left keeps the left edge, Centre the centre, Right the right
// edge; height likewise with the vertical one. Answers change::kResized.
uint32_t ResizeObject(ChartDocument& document, SizeGiven given, AlignModes anchors,
                      DocumentUnit width, DocumentUnit height, ChartObject& object);
uint32_t ResizeObjects(ChartDocument& document, SizeGiven given, AlignModes anchors,
                       DocumentUnit width, DocumentUnit height, ChartObjectList& list);
void SetWidthAnchored(DocumentUnit width, AlignH anchor, DocumentRect& rect);
void SetHeightAnchored(DocumentUnit height, AlignV anchor, DocumentRect& rect);

enum class AngleGiven : uint8_t { Relative, Absolute };
// The new angle, brought to 0..359; with a point, the object's centre turns about it by the
// change of angle. A group keeps its box, which turns with its members: turned back about the
// same point, each member is where it was.
void RotateObject(ChartDocument& document, ChartObject& object, int angle, AngleGiven given,
                  std::optional<DocumentPoint> about);
// Each object about its own centre, marked changed; answers change::kRotated.
uint32_t RotateObjects(ChartDocument& document, AngleGiven given, int angle, ChartObjectList& list);
// The selection, recorded for undo (a relative turn as kind 5, an absolute one as a snapshot of
// the angles).
void RotateSelection(ChartDocument& document, int angle, AngleGiven given);

// Each selected object whose top left corner is off the grid moves onto it (undoable).
void SnapSelectionToGrid(ChartDocument& document);

// The selection (two objects or more) becomes one group, selected, at the place of the backmost
// selected object (undo kind 13). kMemoryFull leaves the document as it was.
[[nodiscard]] ResultCode GroupSelection(ChartDocument& document);
// Every selected group is replaced by its members, selected, in its place (undo kind 14); kListFull
// when the list would grow beyond kMaxListEntries.
[[nodiscard]] ResultCode UngroupSelection(ChartDocument& document);
// Ungroups until no selected group is left (at most 32767 rounds).
[[nodiscard]] ResultCode UngroupSelectionFully(ChartDocument& document);

enum class ListEnd : uint8_t { Back = 0, Front = 1 };
enum class StepDirection : uint8_t { Backward = 0, Forward = 1 };
// Nothing (and no undo) when the selected objects already are at that end. Undo kind 11.
[[nodiscard]] ResultCode BringSelectionToEnd(ChartDocument& document, ListEnd end);
// Each selected object swaps places with the unselected one in front of (or behind) it. Undo
// kind 12; nothing when no swap would happen.
[[nodiscard]] ResultCode MoveSelectionOneStep(ChartDocument& document, StepDirection direction);

// The selected objects lose their hot links and field references, keeping what they show. Not
// undoable: the caller has dropped the pending undo.
void DissolveSelectionLinks(ChartDocument& document);

}  // namespace kz::chart
