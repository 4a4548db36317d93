// Attribute changes of the editor's menus: text font, size, style, colour and justification; pen
// pattern, shade, colour and width; fill pattern, shade and colour; corner radius; line arrows.
// Each acts on what the user has chosen, in this order: the text being edited in place (its
// selected runs), else the selected objects (groups descended; a graph passes the change to its
// selected part), else, with nothing selected, the document's defaults for new objects.
//
// A change of selected objects is one undo step: the values it replaces are kept in an undo
// snapshot (kind 8) first, or, for a graph with a selected part, in the graph's own undo (kind
// 15); a change of the edited text keeps its styles (kind 9). A snapshot that cannot be made is
// skipped and the change still applies.
//
// The calls answer change bits, ORed into `ChartDocument::changeFlags`; none of them yields.
// They invalidate what changed in the current port's view.
#pragma once

#include <cstdint>
#include <functional>

#include "chart/document/chart_document.h"
#include "chart/edit/undo_record.h"
#include "platform/toolbox/text_styles.h"

namespace kz::chart {

// Change bits.
namespace change {
constexpr uint32_t kOrder = 0x1;
constexpr uint32_t kMoved = 0x3C0;
constexpr uint32_t kRotated = 0x400;
constexpr uint32_t kFillPattern = 0x800;
constexpr uint32_t kFillColour = 0x1000;  // also the text colour
constexpr uint32_t kTextColour = 0x1000;
constexpr uint32_t kPenPattern = 0x2000;
constexpr uint32_t kPenColour = 0x4000;
constexpr uint32_t kPenWidth = 0x8000;
constexpr uint32_t kArrows = 0x30000;
constexpr uint32_t kArrowAtEnd = 0x20000;
constexpr uint32_t kTextFont = 0x40000;
constexpr uint32_t kTextSize = 0x80000;
constexpr uint32_t kTextStyle = 0x100000;
constexpr uint32_t kJustification = 0x200000;
constexpr uint32_t kTextAll = 0x3C0000;
constexpr uint32_t kCornerRadius = 0x800000;
constexpr uint32_t kFillShade = 0x4000000;
constexpr uint32_t kPenShade = 0x8000000;
constexpr uint32_t kResized = 0x30003F0;
}  // namespace change

// Kinds by mask: bit k-1 for kind k.
namespace kinds {
constexpr uint32_t kWithPen = 241;      // text, rectangle, polygon, arc, line
constexpr uint32_t kWithFill = 120;     // bitmap, rectangle, polygon, arc
constexpr uint32_t kPatternFill = 112;  // rectangle, polygon, arc
constexpr uint32_t kText = 1;
constexpr uint32_t kRectangles = 16;
constexpr uint32_t kLines = 128;
constexpr uint32_t kAll = 511;
}  // namespace kinds
constexpr uint32_t KindBit(ChartObjectKind kind) {
    return uint32_t{1} << (static_cast<int>(kind) - 1);
}

// What a change does in each of the three places. Any may be empty; an empty one does nothing.
struct SelectionChange {
    std::function<void(ChartSettings& defaults)> forDefaults;
    std::function<void(ChartDocument& document)> forEditedText;
    std::function<uint32_t(ChartDocument& document, ChartObjectList& selection)> forObjects;
};
// The three-way dispatch. Answers the change bits of the objects' branch (0 for the others).
uint32_t ApplyToSelection(ChartDocument& document, const SelectionChange& change);
// The objects' branch alone; nothing without a selection.
uint32_t ApplyToSelectedObjects(
    ChartDocument& document,
    const std::function<uint32_t(ChartDocument&, ChartObjectList&)>& forObjects);

// Face toggles: plain (0) makes the text plain; any other face is added, or taken away where the
// whole selection already has it.
enum class FaceChange : uint8_t { Set, Toggle };

// The menu operations.
void SetSelectionFont(ChartDocument& document, int16_t font);
void SetSelectionTextSize(ChartDocument& document, int16_t size);
void SetSelectionTextStyle(ChartDocument& document, FaceChange change, TextFace face);
void SetSelectionTextColour(ChartDocument& document, int32_t packedColour);
// The attributes of `style` that `mode` names, at once.
void SetSelectionTextFormat(ChartDocument& document, StyleMode mode, const kz::TextStyle& style);
// 0 left, 1 centre, -1 right.
void SetSelectionJustification(ChartDocument& document, int16_t justification);
// Paint kind None or Pattern; a pattern index from 1 takes that pattern of the document's table.
void SetSelectionPenPattern(ChartDocument& document, PaintKind kind, int patternIndex);
void SetSelectionPenShade(ChartDocument& document, int16_t shade);
void SetSelectionPenColour(ChartDocument& document, int32_t packedColour);
void SetSelectionPenWidth(ChartDocument& document, int16_t width);
void SetSelectionArrows(ChartDocument& document, LineArrows arrows);
void SetSelectionFillPattern(ChartDocument& document, PaintKind kind, int patternIndex);
void SetSelectionFillShade(ChartDocument& document, int16_t shade);
void SetSelectionFillColour(ChartDocument& document, int32_t packedColour);
void SetSelectionCornerRadius(ChartDocument& document, DocumentUnit radius);

// The list appliers: the list is walked from its last object to its first, groups recursively (a
// group whose members changed is marked changed and its bounds recomputed). Each answers the OR
// of the change bits of the objects that took the value. `flags` are the bits of the value to
// apply (the paint's kind and pattern, shade, colour; the pen's also width).
uint32_t ApplyPenToList(ChartDocument& document, uint32_t flags, const ChartPen& pen,
                        ChartObjectList& list);
uint32_t ApplyPaintToList(ChartDocument& document, uint32_t flags, const ChartPaint& paint,
                          ChartObjectList& list);
// `mode` names the attributes of `style`: of text objects (the whole text) and graphs' parts.
uint32_t ApplyTextToList(ChartDocument& document, StyleMode mode, const kz::TextStyle& style,
                         ChartObjectList& list);
uint32_t ApplyJustificationToList(ChartDocument& document, int16_t justification,
                                  ChartObjectList& list);
uint32_t ApplyRadiusToList(ChartDocument& document, DocumentUnit radius, ChartObjectList& list);
uint32_t ApplyArrowsToList(ChartDocument& document, LineArrows arrows, ChartObjectList& list);

// Drops the pending undo, then keeps the value of the attribute of every object of the list whose
// kind is in the mask (inside groups too with SnapshotDepth::Deep) as an undo of kind 8. Nothing
// is kept when no object qualifies or memory is short.
enum class SnapshotDepth : uint8_t { TopLevel, Deep };
void MakeUndoSnapshot(ChartDocument& document, SnapshotType type, SnapshotDepth depth,
                      uint32_t kindMask, const ChartObjectList& list);
// Undo and redo of kind 8: every object of the snapshot that is still in the document exchanges
// its value with the saved one and is marked changed; the kind's change bits go to the document.
// Objects no longer found are skipped.
void SwapObjectAttribute(ChartDocument& document, UndoSnapshot& snapshot);

}  // namespace kz::chart
