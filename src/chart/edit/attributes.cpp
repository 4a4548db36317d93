/*
 * Turns one attribute value into a change of the edited text, the selected objects or the
 * document's defaults. The SetSelection functions pack the value and hand ApplyToSelection a set
 * of callbacks, of which it runs at most one. The objects' callback is wrapped by WithUndo, so
 * that the undo step begins before a list applier writes anything. The appliers walk the selection
 * through ForEachInList and answer change bits, from which ApplyToSelectedObjects decides whether
 * to mark the document modified and redraw. Graphs take the same values through their own
 * messages, with the flags translated both ways.
 */
#include "chart/edit/attributes.h"

#include <ranges>

#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/geometry.h"
#include "chart/draw/text_records.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_objects.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/objects.h"
#include "chart/support/chart_platform.h"
#include "chart/text/text_editing.h"
#include "chart/text/text_objects.h"

namespace kz::chart {

namespace {

// The flags of the graph messages, by what they change.
constexpr int16_t kGraphPaintKind = 1;
constexpr int16_t kGraphShade = 2;
constexpr int16_t kGraphColour = 4;
constexpr int16_t kGraphWidth = 8;

using ListRoutine = std::function<uint32_t(ChartDocument&, ChartObjectList&)>;
// What one object does with the value; answers its change bits.
using ObjectRoutine = std::function<uint32_t(ChartDocument&, ChartObject&)>;

bool Has(uint32_t bits, uint32_t bit) {
    return (bits & bit) != 0;
}

// Null both for another kind of object and for a graph object that holds no graph; the list
// appliers then go on to treat the object as an ordinary one. The pointer is borrowed, and the
// object's content keeps ownership.
Graph* GraphOf(ChartObject& object) {
    if (object.kind != ChartObjectKind::Graph) return nullptr;
    return object.As<GraphContent>().graph.get();
}

// The list from its last object to its first, groups recursively: a group whose members changed is
// marked changed and its bounds recomputed.
uint32_t ForEachInList(ChartDocument& document, ChartObjectList& list,
                       const ObjectRoutine& routine) {
    uint32_t all = 0;
    for (ChartObject* object : std::views::reverse(list.entries)) {
        if (object == nullptr) continue;
        uint32_t bits = 0;
        if (object->kind == ChartObjectKind::Group) {
            bits = ForEachInList(document, object->As<GroupContent>().members, routine);
            // A group's bits are those of its members, so a group in which nothing took the value
            // is neither remeasured nor marked.
            if (bits != 0) UpdateObjectBounds(document, *object);
        } else {
            bits = routine(document, *object);
        }
        if (bits != 0) SetObjectChanged(*object, true);
        all |= bits;
    }
    // This runs at each depth of the recursion, so the bits of a nested group are in the document
    // before the outer list is finished. Bits are only added here, never cleared.
    document.changeFlags |= all;
    return all;
}

// Pattern and shade both settle the paint's kind, so a graph is asked for one of them at most, and
// the pattern wins. Width and colour are independent: kPenWidth | kPenColour, 0xC000, becomes 8 |
// 4 = 12.
int16_t PenFlagsForGraph(uint32_t flags) {
    int16_t graph = 0;
    if (Has(flags, change::kPenWidth)) graph |= kGraphWidth;
    if (Has(flags, change::kPenPattern)) {
        graph |= kGraphPaintKind;
    } else if (Has(flags, change::kPenShade)) {
        graph |= kGraphShade;
    }
    if (Has(flags, change::kPenColour)) graph |= kGraphColour;
    return graph;
}

// The way back, for the flags that a graph reports as applied. Each is tested by itself: 12
// becomes 0x8000 | 0x4000 = 0xC000, and 0 stays 0, which tells ForEachInList that the graph did
// not change.
uint32_t PenBitsFromGraph(int16_t graph) {
    uint32_t bits = 0;
    if ((graph & kGraphWidth) != 0) bits |= change::kPenWidth;
    if ((graph & kGraphPaintKind) != 0) bits |= change::kPenPattern;
    if ((graph & kGraphShade) != 0) bits |= change::kPenShade;
    if ((graph & kGraphColour) != 0) bits |= change::kPenColour;
    return bits;
}

// The same choice for fills, which have no width: kFillPattern | kFillColour, 0x1800, becomes 1 |
// 4 = 5, and kFillShade is dropped when kFillPattern is asked for too.
int16_t PaintFlagsForGraph(uint32_t flags) {
    int16_t graph = 0;
    if (Has(flags, change::kFillPattern)) {
        graph |= kGraphPaintKind;
    } else if (Has(flags, change::kFillShade)) {
        graph |= kGraphShade;
    }
    if (Has(flags, change::kFillColour)) graph |= kGraphColour;
    return graph;
}

uint32_t PaintBitsFromGraph(int16_t graph) {
    uint32_t bits = 0;
    if ((graph & kGraphPaintKind) != 0) bits |= change::kFillPattern;
    if ((graph & kGraphShade) != 0) bits |= change::kFillShade;
    if ((graph & kGraphColour) != 0) bits |= change::kFillColour;
    return bits;
}

// kTextColour and kFillColour share the value 0x1000, so whoever reads changeFlags cannot tell a
// text colour change from a fill colour change. The toggle bit of a mode adds nothing to the
// result.
uint32_t TextBitsOfMode(StyleMode mode) {
    uint32_t bits = 0;
    if ((mode & kStyleFont) != 0) bits |= change::kTextFont;
    if ((mode & kStyleSize) != 0) bits |= change::kTextSize;
    if ((mode & kStyleFace) != 0) bits |= change::kTextStyle;
    if ((mode & kStyleColor) != 0) bits |= change::kTextColour;
    return bits;
}

// A text style as graphs keep it.
chart::TextStyle GraphStyle(const kz::TextStyle& style) {
    return {.font = style.font,
            .style = style.face,
            .size = style.size,
            .rgb = {style.color.red, style.color.green, style.color.blue}};
}

// Reads the graph's text flags directly as style mode bits, which works only while both number the
// attributes alike. The mask drops whatever lies outside kWholeStyle.
StyleMode ModeOfTextBits(int16_t graphFlags) {
    return static_cast<StyleMode>(graphFlags & kWholeStyle);
}

// A paint's kind and pattern, its shade, its colour, as the flags ask.
void ApplyPaintBits(uint32_t flags, uint32_t kindBit, uint32_t shadeBit, uint32_t colourBit,
                    const ChartPaint& from, ChartPaint& to) {
    // Only one of the two is taken, since each writes the paint kind. The pattern brings the kind
    // of its source along, so PaintKind::None can pass through here to switch a paint off; the
    // shade forces PaintKind::Shade, without which a paint set to None would keep that kind.
    if (Has(flags, kindBit)) {
        to.paintKind = from.paintKind;
        to.pattern = from.pattern;
    } else if (Has(flags, shadeBit)) {
        to.paintKind = PaintKind::Shade;
        to.SetShade(from.Shade());
    }
    if (Has(flags, colourBit)) to.colour = from.colour;
}

// The whole text of a text object in the style; its height refitted.
uint32_t ApplyTextStyleToTextObject(ChartDocument& document, StyleMode mode,
                                    const kz::TextStyle& style, ChartObject& object) {
    // Without a text record the object is left as it is, and the 0 keeps it from being marked
    // changed.
    TextRecordOf record(document, object);
    if (!record) return 0;
    // The style is to reach the whole text, so everything is selected for the SetStyle call and
    // the former range is put back afterwards: a caret at 4 to 4 is again at 4 to 4.
    const TextRange kept{(*record.Get())->selStart, (*record.Get())->selEnd};
    SetTextSelection(0, kMaxEditLength, TextShown::Hidden, record.Get());
    SetStyle(mode, style, TextShown::Hidden, record.Get());
    SetTextSelection(kept.start, kept.end, TextShown::Hidden, record.Get());
    // The styled record has to be back in the object before the refit, because FitTextObjectHeight
    // is given the object and not the record.
    record.Store();
    FitTextObjectHeight(document, object);
    return TextBitsOfMode(mode);
}

// Kind 9: the styles and justification of the edited text, and its selection, as they are.
void BeginTextStyleUndo(ChartDocument& document) {
    ChartObject* edited = document.editObject;
    if (edited == nullptr || document.editRecord == nullptr) return;
    BeginUndoable(document, ChartUndoKind::TextStyle, ChartObjectList{});
    // The record may hold typing that the object's block does not have yet, so it is stored first
    // and undoText copies the current block. Callers run this before they change the style or
    // alignment; otherwise the undo would hold the new values.
    StoreTextRecord(document.editRecord, *edited);
    document.undoText = edited->As<TextContent>().textBlock;
    document.undoParam.range = EditedSelection(document);
    document.undoParam.justification = static_cast<int8_t>(document.undoText.justification);
}

// The undo of a change of the selected objects: the graph's own when the first of them is a graph
// with a part selected, else a snapshot of the attribute.
void KeepForUndo(ChartDocument& document, SnapshotType type, uint32_t mask, ChartObjectList& list) {
    // The first entry alone decides. A graph further down the list, a first graph without a
    // selected part and an empty list all lead to the snapshot.
    ChartObject* first = list.Empty() ? nullptr : list.entries.front();
    Graph* graph = first != nullptr ? GraphOf(*first) : nullptr;
    if (graph != nullptr && PartKindOf(graph->selectedPart) != GraphPartKind::None) {
        BeginUndoable(document, ChartUndoKind::GraphAttribute, ChartObjectList{});
        return;
    }
    MakeUndoSnapshot(document, type, SnapshotDepth::Deep, mask, list);
}

ListRoutine WithUndo(SnapshotType type, uint32_t mask, ListRoutine apply) {
    // The wrapper owns apply, but whatever apply captured by reference still belongs to the
    // function that built it. That is enough because ApplyToSelection runs the callback before
    // that function returns; a wrapper kept for later would refer to dead locals.
    return [type, mask, apply = std::move(apply)](ChartDocument& document, ChartObjectList& list) {
        KeepForUndo(document, type, mask, list);
        return apply(document, list);
    };
}

// A change of the text: of the edited text's selection, of the selected objects, or of the
// default text format.
void ChangeText(ChartDocument& document, StyleMode mode, const kz::TextStyle& style,
                const std::function<void(TextFormat&)>& forDefaults) {
    ApplyToSelection(
        document,
        {.forDefaults = [&](ChartSettings& settings) { forDefaults(settings.textFormat); },
         .forEditedText =
             [&](ChartDocument& edited) {
                 // The order matters: the undo copy is taken before the style changes, the record
                 // goes back into the object before the height is fitted, and the invalidation
                 // comes last so that it works with the new height.
                 BeginTextStyleUndo(edited);
                 SetStyle(mode, style, TextShown::Hidden, edited.editRecord);
                 StoreTextRecord(edited.editRecord, *edited.editObject);
                 FitTextObjectHeight(edited, *edited.editObject);
                 InvalObject(&edited, *edited.editObject);
             },
         .forObjects = WithUndo(SnapshotType::TextStyle, kinds::kText,
                                [&](ChartDocument& d, ChartObjectList& list) {
                                    return ApplyTextToList(d, mode, style, list);
                                })});
}

void ChangePen(ChartDocument& document, uint32_t flags, const ChartPen& pen, SnapshotType type,
               const std::function<void(ChartPen&)>& forDefaults) {
    // There is no callback for edited text, so a pen change made during text editing goes on to
    // the objects' branch and acts on the selected objects as wholes.
    ApplyToSelection(
        document,
        {.forDefaults = [&](ChartSettings& settings) { forDefaults(settings.defaultPen); },
         .forEditedText = {},
         .forObjects =
             WithUndo(type, kinds::kWithPen, [&](ChartDocument& d, ChartObjectList& list) {
                 return ApplyPenToList(d, flags, pen, list);
             })});
}

void ChangeFill(ChartDocument& document, uint32_t flags, const ChartPaint& paint, SnapshotType type,
                uint32_t mask, const std::function<void(ChartPaint&)>& forDefaults) {
    // The mask comes from the caller because the kinds to snapshot depend on the attribute:
    // kPatternFill for patterns, kWithFill for shade and colour.
    ApplyToSelection(
        document,
        {.forDefaults = [&](ChartSettings& settings) { forDefaults(settings.defaultFill); },
         .forEditedText = {},
         .forObjects = WithUndo(type, mask, [&](ChartDocument& d, ChartObjectList& list) {
             return ApplyPaintToList(d, flags, paint, list);
         })});
}

Pattern PatternAt(const PatternTable& table, int index) {
    // An index below 0 or not below the table's size, such as 8 in a table of 8, gives a default
    // pattern instead of a read outside the table.
    if (index < 0 || index >= static_cast<int>(table.size())) return {};
    return table[index];
}

}  // namespace

uint32_t ApplyToSelection(ChartDocument& document, const SelectionChange& change) {
    // The defaults are reached only when there is no selection group at all. A selection whose
    // objects cannot take the value does not fall back to them.
    if (document.selectionGroup == nullptr) {
        MarkModified(document);
        if (change.forDefaults) change.forDefaults(document.settings);
        return 0;
    }
    if (document.editObject != nullptr && document.editRecord != nullptr && change.forEditedText) {
        MarkModified(document);
        // The edited-text branch answers 0 and leaves changeFlags as it found them: bits that the
        // callback's calls may add are discarded by the restore below.
        const uint32_t kept = document.changeFlags;
        change.forEditedText(document);
        document.changeFlags = kept;
        return 0;
    }
    if (!change.forObjects) return 0;
    return ApplyToSelectedObjects(document, change.forObjects);
}

uint32_t ApplyToSelectedObjects(ChartDocument& document, const ListRoutine& forObjects) {
    if (document.selectionGroup == nullptr) return 0;
    ChartObjectList& members = document.selectionGroup->As<GroupContent>().members;
    // Measured before the callback runs, because afterwards the area that the objects used to
    // cover can no longer be worked out from them.
    const Rect before = ListInvalRect(document, members);
    const uint32_t bits = forObjects(document, members);
    // Nothing took the value, as with a corner radius when only lines are selected, so the
    // document is not marked modified and no redraw is requested.
    if (bits == 0) return 0;
    MarkModified(document);
    // ForEachInList has added these bits already. Adding them again changes nothing, and it covers
    // a callback that does not go through that walk.
    document.changeFlags |= bits;
    UpdateSelectionBounds(document);
    // Both areas are needed: the old rectangle clears what a thinner pen or a shorter text no
    // longer reaches, and the members' own areas show the new state.
    InvalInView(&document, before);
    InvalObjects(&document, members);
    return bits;
}

void SetSelectionFont(ChartDocument& document, int16_t font) {
    // Only the font is filled in. The other fields hold initial values, and the mode keeps them
    // from being applied; the size, face and colour setters rely on the same rule.
    ChangeText(document, kStyleFont, {.font = font},
               [font](TextFormat& format) { format.font = font; });
}

void SetSelectionTextSize(ChartDocument& document, int16_t size) {
    ChangeText(document, kStyleSize, {.size = size},
               [size](TextFormat& format) { format.size = size; });
}

void SetSelectionTextStyle(ChartDocument& document, FaceChange change, TextFace face) {
    // Toggling the plain face would have no bit to flip, so that request becomes a plain Set and
    // clears the other faces.
    const bool toggle = change == FaceChange::Toggle && face != kPlainFace;
    const StyleMode mode = toggle ? static_cast<StyleMode>(kStyleFace | kToggleFace) : kStyleFace;
    ChangeText(document, mode, {.face = face}, [toggle, face](TextFormat& format) {
        // The defaults have no runs to compare, so toggling is an exclusive or: face 1 toggled
        // with 2 gives 3, and toggled with 2 again gives 1.
        format.face = toggle ? static_cast<int16_t>(format.face ^ face) : face;
    });
}

void SetSelectionTextColour(ChartDocument& document, int32_t packedColour) {
    // Text records take the colour as separate components while the default format keeps it
    // packed, so both forms are passed on.
    kz::TextStyle style;
    ColourFromPacked(packedColour, style.color);
    ChangeText(document, kStyleColor, style,
               [packedColour](TextFormat& format) { format.colour = packedColour; });
}

void SetSelectionTextFormat(ChartDocument& document, StyleMode mode, const kz::TextStyle& style) {
    ChangeText(document, mode, style, [mode, &style](TextFormat& format) {
        if ((mode & kStyleFont) != 0) format.font = style.font;
        if ((mode & kStyleSize) != 0) format.size = style.size;
        if ((mode & kStyleFace) != 0) format.face = style.face;
        if ((mode & kStyleColor) != 0) format.colour = PackedFromColour(style.color);
    });
}

void SetSelectionJustification(ChartDocument& document, int16_t justification) {
    ApplyToSelection(
        document, {.forDefaults =
                       [justification](ChartSettings& settings) {
                           // The setting is an unsigned byte, so -1 for right is kept as 255; a
                           // cast to int8_t gives -1 again.
                           settings.justification = static_cast<uint8_t>(justification);
                       },
                   .forEditedText =
                       [justification](ChartDocument& edited) {
                           BeginTextStyleUndo(edited);
                           SetTextAlignment(justification, TextShown::Hidden, edited.editRecord);
                           StoreTextRecord(edited.editRecord, *edited.editObject);
                           InvalObject(&edited, *edited.editObject);
                       },
                   .forObjects = WithUndo(SnapshotType::TextStyle, kinds::kText,
                                          [justification](ChartDocument& d, ChartObjectList& list) {
                                              return ApplyJustificationToList(d, justification,
                                                                              list);
                                          })});
}

void SetSelectionPenPattern(ChartDocument& document, PaintKind kind, int patternIndex) {
    ChartPen pen;
    pen.paint.paintKind = kind;
    // With an index of 0 or less the pen keeps its initial pattern. That pattern is still copied
    // together with the kind, into the defaults as well as into the objects.
    if (patternIndex > 0)
        pen.paint.pattern = PatternAt(document.settings.penPatterns, patternIndex);
    ChangePen(document, change::kPenPattern, pen, SnapshotType::Pen, [&](ChartPen& defaults) {
        defaults.paint.paintKind = pen.paint.paintKind;
        defaults.paint.pattern = pen.paint.pattern;
    });
}

void SetSelectionPenShade(ChartDocument& document, int16_t shade) {
    ChartPen pen;
    pen.paint = ShadePaint(shade);
    ChangePen(document, change::kPenShade, pen, SnapshotType::Pen, [shade](ChartPen& defaults) {
        // Kind and shade are set one by one, rather than by assigning the whole of ShadePaint, so
        // that the default pen keeps its colour.
        defaults.paint.paintKind = PaintKind::Shade;
        defaults.paint.SetShade(shade);
    });
}

void SetSelectionPenColour(ChartDocument& document, int32_t packedColour) {
    ChartPen pen;
    pen.paint.colour = packedColour;
    ChangePen(document, change::kPenColour, pen, SnapshotType::PenColour,
              [packedColour](ChartPen& defaults) { defaults.paint.colour = packedColour; });
}

void SetSelectionPenWidth(ChartDocument& document, int16_t width) {
    ChartPen pen;
    pen.penWidth = width;
    ChangePen(document, change::kPenWidth, pen, SnapshotType::PenWidth,
              [width](ChartPen& defaults) { defaults.penWidth = width; });
}

void SetSelectionArrows(ChartDocument& document, LineArrows arrows) {
    ApplyToSelection(document,
                     {.forDefaults =
                          [arrows](ChartSettings& settings) {
                              settings.defaultArrows = static_cast<uint8_t>(arrows);
                          },
                      .forEditedText = {},
                      .forObjects = WithUndo(SnapshotType::LineEnds, kinds::kLines,
                                             [arrows](ChartDocument& d, ChartObjectList& list) {
                                                 return ApplyArrowsToList(d, arrows, list);
                                             })});
}

void SetSelectionFillPattern(ChartDocument& document, PaintKind kind, int patternIndex) {
    ChartPaint paint;
    paint.paintKind = kind;
    if (patternIndex > 0) paint.pattern = PatternAt(document.settings.fillPatterns, patternIndex);
    ChangeFill(document, change::kFillPattern, paint, SnapshotType::Fill, kinds::kPatternFill,
               [&](ChartPaint& defaults) {
                   defaults.paintKind = paint.paintKind;
                   defaults.pattern = paint.pattern;
               });
}

void SetSelectionFillShade(ChartDocument& document, int16_t shade) {
    ChangeFill(document, change::kFillShade, ShadePaint(shade), SnapshotType::Fill,
               kinds::kWithFill, [shade](ChartPaint& defaults) {
                   defaults.paintKind = PaintKind::Shade;
                   defaults.SetShade(shade);
               });
}

void SetSelectionFillColour(ChartDocument& document, int32_t packedColour) {
    ChartPaint paint;
    paint.colour = packedColour;
    ChangeFill(document, change::kFillColour, paint, SnapshotType::FillColour, kinds::kWithFill,
               [packedColour](ChartPaint& defaults) { defaults.colour = packedColour; });
}

// The snapshot mask and the kind test in ApplyRadiusToList both name rectangles. They have to
// agree, or a radius could be overwritten that the snapshot was never asked to keep.
void SetSelectionCornerRadius(ChartDocument& document, DocumentUnit radius) {
    ApplyToSelection(
        document, {.forDefaults =
                       [radius](ChartSettings& settings) { settings.defaultCornerRadius = radius; },
                   .forEditedText = {},
                   .forObjects = WithUndo(SnapshotType::CornerRadius, kinds::kRectangles,
                                          [radius](ChartDocument& d, ChartObjectList& list) {
                                              return ApplyRadiusToList(d, radius, list);
                                          })});
}

uint32_t ApplyPenToList(ChartDocument& document, uint32_t flags, const ChartPen& pen,
                        ChartObjectList& list) {
    return ForEachInList(document, list, [&](ChartDocument& d, ChartObject& object) -> uint32_t {
        if (Graph* graph = GraphOf(object)) {
            // A graph answers which of the requested flags it applied, and only those are
            // reported. Other objects report the full request.
            return PenBitsFromGraph(SetSelectedPartPen(&d, PenFlagsForGraph(flags), pen, *graph));
        }
        ChartPen* own = object.Pen();
        // An object without a pen answers 0 and so adds nothing to the bits; a mixed selection
        // changes where it can.
        if (own == nullptr) return 0;
        ApplyPaintBits(flags, change::kPenPattern, change::kPenShade, change::kPenColour, pen.paint,
                       own->paint);
        if (Has(flags, change::kPenWidth)) own->penWidth = pen.penWidth;
        // An image cached for the object would still show the old pen.
        DropImageCache(object);
        return flags;
    });
}

uint32_t ApplyPaintToList(ChartDocument& document, uint32_t flags, const ChartPaint& paint,
                          ChartObjectList& list) {
    return ForEachInList(document, list, [&](ChartDocument& d, ChartObject& object) -> uint32_t {
        if (Graph* graph = GraphOf(object)) {
            return PaintBitsFromGraph(
                SetSelectedPartPaint(&d, PaintFlagsForGraph(flags), paint, *graph));
        }
        // A bitmap keeps kind, shade and colour in fields of its own and has no pattern, so
        // ApplyPaintBits cannot serve it. From a pattern request it takes only the kind.
        if (object.kind == ChartObjectKind::Bitmap) {
            auto& bitmap = object.As<BitmapContent>();
            if (Has(flags, change::kFillPattern)) bitmap.colourKind = paint.paintKind;
            if (Has(flags, change::kFillShade)) {
                bitmap.colourKind = PaintKind::Shade;
                bitmap.shade = paint.Shade();
            }
            if (Has(flags, change::kFillColour)) bitmap.colour = paint.colour;
            // The cache was made with the former colours, so it is dropped to be built anew.
            bitmap.cache.Drop();
            return flags;
        }
        ChartPaint* own = object.Fill();
        if (own == nullptr) return 0;
        ApplyPaintBits(flags, change::kFillPattern, change::kFillShade, change::kFillColour, paint,
                       *own);
        return flags;
    });
}

uint32_t ApplyTextToList(ChartDocument& document, StyleMode mode, const kz::TextStyle& style,
                         ChartObjectList& list) {
    return ForEachInList(document, list, [&](ChartDocument& d, ChartObject& object) -> uint32_t {
        if (Graph* graph = GraphOf(object)) {
            const int16_t applied =
                SetSelectedPartText(&d, mode & kWholeStyle, GraphStyle(style), *graph);
            // A graph that took nothing is not refitted. Otherwise the object is fitted to the
            // graph again, since new text can alter the room it needs.
            if (applied == 0) return 0;
            FitObjectToGraph(object);
            return TextBitsOfMode(ModeOfTextBits(applied));
        }
        if (object.kind != ChartObjectKind::Text) return 0;
        return ApplyTextStyleToTextObject(d, mode, style, object);
    });
}

uint32_t ApplyJustificationToList(ChartDocument& document, int16_t justification,
                                  ChartObjectList& list) {
    return ForEachInList(document, list, [&](ChartDocument& d, ChartObject& object) -> uint32_t {
        if (object.kind != ChartObjectKind::Text) return 0;
        TextRecordOf record(d, object);
        if (!record) return 0;
        SetTextAlignment(justification, TextShown::Hidden, record.Get());
        // The alignment is set on the record, and the object has it only once Store has run.
        record.Store();
        return change::kJustification;
    });
}

uint32_t ApplyRadiusToList(ChartDocument& document, DocumentUnit radius, ChartObjectList& list) {
    return ForEachInList(document, list, [radius](ChartDocument&, ChartObject& object) -> uint32_t {
        if (object.kind != ChartObjectKind::Rectangle) return 0;
        // The old radius is not compared, so a rectangle that already has this value still counts
        // as changed and marks the document modified.
        object.As<RectangleContent>().cornerRadius = radius;
        return change::kCornerRadius;
    });
}

uint32_t ApplyArrowsToList(ChartDocument& document, LineArrows arrows, ChartObjectList& list) {
    return ForEachInList(document, list, [arrows](ChartDocument&, ChartObject& object) -> uint32_t {
        // Inside groups, too, objects of other kinds answer 0 and keep their state; a group is
        // marked only if it holds a line.
        if (object.kind != ChartObjectKind::Line) return 0;
        object.As<LineContent>().arrows = arrows;
        return change::kArrowAtEnd;
    });
}

}  // namespace kz::chart
