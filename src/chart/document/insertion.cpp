/*
 * Places new or copied objects in the document, selects them if asked and keeps them for undo.
 * InsertPicture and InsertObject lead to InsertObjects, which adds first, then measures, moves,
 * deselects and invalidates; the old selection has to last until the offset is known, because the
 * offset is reckoned from it. DuplicateSelection runs its own sequence, as its copies arrive
 * grouped and move by an offset the document remembers between calls. Vertical coordinates grow
 * upwards, hence the minus signs for moves down the page.
 */
#include "chart/document/insertion.h"

#include "chart/chart_results.h"
#include "chart/document/chart_data_block.h"
#include "chart/document/hot_links.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/events.h"

namespace kz::chart {

namespace {

constexpr int kBeepTicks = 1;
// A new text block without a selection to cover: 216 points square.
constexpr DocumentUnit kTextBlockSide = 221184;
// The right edge of a text block's destination that never makes a line wrap.
constexpr int16_t kUnwrappedRight = 32000;

// Copies the pointers only: both lists then name the same objects, so a move made through one
// shows in the other, and disposing of the objects through one leaves the other dangling.
ChartObjectList SharedEntries(const ChartObjectList& list) {
    ChartObjectList shared;
    shared.entries = list.entries;
    return shared;
}

// Where the list's bounds go when no position is given, as an offset.
DocumentPoint FittingOffset(const ChartDocument& document, const DocumentRect& bounds) {
    // The move is the difference of the centres: bounds centred at h 3000 with the target at h
    // 5000 move by 2000.
    const DocumentPoint target = InsertionPoint(document);
    const DocumentPoint centre = bounds.Centre();
    DocumentPoint offset{target.v - centre.v, target.h - centre.h};
    if (document.settings.gridSnap != 0) {
        const DocumentPoint corner{bounds.top + offset.v, bounds.left + offset.h};
        // The corner is snapped where it would land after the move, and only the correction is
        // added: a corner at h 5000 that snaps to 5120 adds 120 to the offset.
        const DocumentPoint snapped = SnapPointToGrid(document, corner);
        offset.v += snapped.v - corner.v;
        offset.h += snapped.h - corner.h;
    }
    // Objects of exactly the selection's size would hide it when centred on it. The step comes
    // after the snapping and is taken with the grid snap off too.
    const ChartObject* selection = document.selectionGroup;
    if (selection != nullptr && selection->bounds.Width() == bounds.Width() &&
        selection->bounds.Height() == bounds.Height()) {
        offset.h += document.settings.gridStep;
        offset.v -= document.settings.gridStep;
    }
    return offset;
}

// Turns a distance down from the page's top into an upward coordinate: with the page top at 0,
// options.v 2048 and bounds.top 5120, the offset is -7168 and the new top -2048.
DocumentPoint GivenOffset(const ChartDocument& document, const InsertOptions& options,
                          const DocumentRect& bounds) {
    const DocumentRect& page = document.settings.pageBounds;
    return {page.top - options.v - bounds.top, page.left + options.h - bounds.left};
}

// The objects that take the selection are not drawn here but invalidated, with the objects that
// lose it: the update draws them and then the new selection's handles, once and by exclusive-or,
// in whatever window hosts the document. Handles drawn here would be taken away again by the next
// exclusive-or pass over the selection, with the frames beneath them.
void InvalidateSelection(ChartDocument& document) {
    if (document.selectionGroup == nullptr) return;
    InvalInView(&document, ListInvalRect(document, SelectionMembers(document)));
}

// The offset a duplicate moves by: the kept one while a duplicate or paste came just before,
// then the usual one, then none; the first refused beeps.
DocumentPoint ChooseDuplicateOffset(ChartDocument& document, bool keptActive,
                                    const ChartObjectList& copies) {
    const DocumentRect& page = document.settings.pageBounds;
    std::vector<DocumentPoint> candidates;
    if (keptActive) candidates.push_back(document.pasteOffset);
    candidates.push_back(kDuplicateOffset);
    bool beeped = false;
    DocumentPoint chosen{};
    for (const DocumentPoint candidate : candidates) {
        // A kept offset of zero ends the search without a beep. After both offsets were refused
        // zero is what is kept, so further duplicates stay in place quietly while it is active.
        if (candidate == DocumentPoint{}) break;
        if (ObjectsOnPlaneAfterMove(copies, candidate.h, candidate.v, page)) {
            chosen = candidate;
            break;
        }
        if (!beeped) toolbox::SystemBeep(kBeepTicks);
        beeped = true;
    }
    document.pasteOffsetActive = 1;
    document.pasteOffset = chosen;
    return chosen;
}

}  // namespace

// The click is tested in pixels because drawRect is a pixel rectangle, while the result is in
// document units on every path. Only the click's v carries the mark for "no click".
DocumentPoint InsertionPoint(const ChartDocument& document) {
    if (document.selectionGroup != nullptr) return document.selectionGroup->bounds.Centre();
    const DocumentPoint click = document.settings.lastClick;
    if (click.v != kNoClick &&
        toolbox::PointInRect(PointToPixel(document, click), document.drawRect)) {
        return click;
    }
    const Rect& area = document.drawRect;
    return {PixelToUnitsV(document, (area.top + area.bottom) / 2),
            PixelToUnitsH(document, (area.left + area.right) / 2)};
}

// The steps after AddObjects work on `inserted`, so they do not depend on what the call leaves in
// `list`. The old selection is dropped even when the new objects are not to be selected, and
// BeginUndoable comes after the last use of `inserted`, which it takes.
ResultCode InsertObjects(ChartDocument& document, const InsertOptions& options,
                         ChartObjectList list) {
    ChartObjectList inserted = SharedEntries(list);
    if (const ResultCode result = AddObjects(document, list); result != kNoError) {
        DisposeObjectList(list);
        return result;
    }
    // Linked pictures may change size when they are refreshed, so this has to come before the
    // bounds are measured.
    RefreshLinkedContent(document, inserted);
    const DocumentRect bounds = ListBounds(inserted);
    const bool placed = options.h == kNoPosition && options.v == kNoPosition;
    const DocumentPoint offset =
        placed ? FittingOffset(document, bounds) : GivenOffset(document, options, bounds);
    MoveObjects(offset.h, offset.v, inserted);
    // Must precede DeselectAll: it finds the area to redraw from the selection's members.
    InvalidateSelection(document);
    DeselectAll(document);
    document.settings.currentTool = 0;
    if (options.select == SelectInserted::Yes) {
        SetListSelected(inserted, true);
        RebuildSelection(document);
    }
    InvalObjects(&document, inserted);
    if (options.undoable == Undoable::Yes) {
        BeginUndoable(document, ChartUndoKind::Insert, std::move(inserted));
    }
    MarkModified(document);
    return kNoError;
}

// The object is taken over as a list's would be: after a failure it has been disposed of and the
// caller's pointer is dead.
ResultCode InsertObject(ChartDocument& document, const InsertOptions& options,
                        ChartObject* object) {
    ChartObjectList one;
    one.entries.push_back(object);
    return InsertObjects(document, options, std::move(one));
}

ResultCode InsertPicture(ChartDocument& document, Undoable undoable, ByteSpan picture) {
    InsertOptions options;
    options.undoable = undoable;
    if (const std::optional<size_t> found = FindChartData(picture)) {
        ChartData data;
        if (ReadChartData(picture, *found, data) == kNoError && data.hasObjects &&
            !data.objects.Empty()) {
            // The objects leave `data` before it is cleared, and an empty list takes their place,
            // so that Clear does not reach objects that now belong to the insertion.
            ChartObjectList objects = std::move(data.objects);
            data.objects = ChartObjectList{};
            data.Clear();
            return InsertObjects(document, options, std::move(objects));
        }
    }
    // Also reached when the chart data cannot be read or holds no objects; the picture is then
    // inserted as a plain picture.
    if (!IsSoundPicture(picture)) return kNotAChart;
    const Rect frame = PictureFrame(picture);
    // The top left corner is the origin, so the bottom is negative: a frame 50 points wide and 100
    // high gives a right of 50 and a bottom of -100 times kUnitsPerPoint.
    const DocumentRect bounds{0, 0, -(frame.bottom - frame.top) * kUnitsPerPoint,
                              (frame.right - frame.left) * kUnitsPerPoint};
    ChartObject* object = NewPictureObject(document, OwnedHandle(NewHandleFrom(picture)), bounds);
    if (object == nullptr) return kMemoryFull;
    return InsertObject(document, options, object);
}

ChartObject* MakeTextBlock(ChartDocument& document, std::string text,
                           std::vector<TextStyleRecord> styles) {
    DocumentRect area;
    if (document.selectionGroup != nullptr) {
        area = document.selectionGroup->bounds;
    } else {
        const DocumentPoint corner = InsertionPoint(document);
        area = {corner.v, corner.h, corner.v - kTextBlockSide, corner.h + kTextBlockSide};
    }
    Rect destination = RectToPixelsAt100(document, area);
    // Only the text's rectangles are widened; the object's own bounds keep the area.
    destination.right = kUnwrappedRight;
    if (styles.empty()) {
        const TextFormat& format = document.settings.textFormat;
        TextStyleRecord run;
        run.font = format.font;
        run.size = format.size;
        run.face = static_cast<uint8_t>(format.face);
        // The colour holds red, green and blue in its upper three bytes. Multiplying by 257
        // repeats a byte in both halves of the 16-bit component: 0x80 becomes 0x8080 and 0xFF
        // becomes 0xFFFF.
        run.red = static_cast<uint16_t>(((format.colour >> 24) & 0xFF) * 257);
        run.green = static_cast<uint16_t>(((format.colour >> 16) & 0xFF) * 257);
        run.blue = static_cast<uint16_t>(((format.colour >> 8) & 0xFF) * 257);
        styles.push_back(run);
    }
    ChartObject* block = NewObject(document, ChartObjectKind::Text);
    block->bounds = area;
    ChartTextBlock& content = block->As<TextContent>().textBlock;
    content.justification = document.settings.justification;
    content.destRect = destination;
    content.viewRect = destination;
    content.text = std::move(text);
    content.styles = std::move(styles);
    return block;
}

ResultCode DuplicateSelection(ChartDocument& document) {
    if (document.selectionGroup == nullptr) return kNoError;
    // Read before CommitUndo, so that the choice of offset rests on the state the last action
    // left.
    const bool keptActive = document.pasteOffsetActive != 0;
    CommitUndo(document);
    ResultOr<ChartObject*> copy = CopyObject(*document.selectionGroup);
    if (!copy.Ok()) return copy.code;
    ChartObject* group = copy.value;
    ChartObjectList& copies = group->As<GroupContent>().members;
    // AddObjects gets a list of its own, so the group keeps its members whatever becomes of
    // `added`.
    ChartObjectList added = SharedEntries(copies);
    if (const ResultCode result = AddObjects(document, added); result != kNoError) {
        DisposeObject(group);
        return result;
    }
    MarkModified(document);
    InvalidateSelection(document);
    DeselectAll(document);
    SetSelection(document, group);
    const DocumentPoint offset = ChooseDuplicateOffset(document, keptActive, copies);
    MoveObjects(offset.h, offset.v, copies);
    // The members were moved, not the group, so the group's bounds still describe the old place
    // until this call.
    UpdateSelectionBounds(document);
    InvalObjects(&document, copies);
    BeginUndoable(document, ChartUndoKind::Insert, SharedEntries(copies));
    document.lastAction = static_cast<uint16_t>(DocumentAction::Pasted);
    return kNoError;
}

}  // namespace kz::chart
