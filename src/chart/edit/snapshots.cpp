// Undo snapshots: the values of one attribute that a change of several objects replaced, kept by
// the objects' ids, so that exchanging each with the object's current value undoes the change and
// exchanging them again redoes it.
#include <optional>
#include <ranges>

#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/geometry.h"
#include "chart/edit/arrange.h"
#include "chart/edit/attributes.h"
#include "chart/objects/objects.h"
#include "chart/text/text_objects.h"

namespace kz::chart {

namespace {

// Line ends and arrows share one 32-bit snapshot value, the line ends above the low 8 bits. Line
// ends 2 with arrows 3 are kept as 2 * 256 + 3 = 515.
constexpr int kLineEndsShift = 8;
constexpr int32_t kArrowsMask = 0xFF;

struct SnapshotTypeRow {
    SnapshotType type;
    uint32_t changeBits;
};
// A snapshot type needs a row here; without one ChangeBitsOf answers 0 and a swap of that type
// leaves changeFlags unmarked.
constexpr SnapshotTypeRow kSnapshotTypes[] = {
    {SnapshotType::Fill, change::kFillPattern},
    {SnapshotType::FillColour, change::kFillColour},
    {SnapshotType::Pen, change::kPenPattern},
    {SnapshotType::PenColour, change::kPenColour},
    {SnapshotType::PenWidth, change::kPenWidth},
    {SnapshotType::TextStyle, change::kTextAll},
    {SnapshotType::CornerRadius, change::kCornerRadius},
    {SnapshotType::LineEnds, change::kArrows},
    {SnapshotType::Position, change::kMoved},
    {SnapshotType::Angle, change::kRotated},
    {SnapshotType::Bounds, change::kResized},
};

uint32_t ChangeBitsOf(SnapshotType type) {
    for (const SnapshotTypeRow& row : kSnapshotTypes) {
        if (row.type == type) return row.changeBits;
    }
    return 0;
}

// The point is built vertical first: top, then left.
DocumentPoint CornerOf(const ChartObject& object) {
    return {object.bounds.top, object.bounds.left};
}

// The paint is made from shade and colour, and its kind is then overwritten with the bitmap's own,
// which is stored separately. InstallFill takes the same three values apart again.
ChartPaint BitmapPaint(const BitmapContent& bitmap) {
    ChartPaint paint = ShadePaint(bitmap.shade, bitmap.colour);
    paint.paintKind = bitmap.colourKind;
    return paint;
}

// The object's current value of the attribute; none for an object that does not have it.
std::optional<SnapshotValue> Capture(ChartDocument& document, SnapshotType type,
                                     ChartObject& object) {
    // Both pointers are null for an object without that part, and the cases below then answer no
    // value.
    const ChartPen* pen = object.Pen();
    const ChartPaint* fill = object.Fill();
    const bool bitmap = object.kind == ChartObjectKind::Bitmap;
    switch (type) {
        case SnapshotType::Fill:
            if (bitmap) return BitmapPaint(object.As<BitmapContent>());
            if (fill != nullptr) return *fill;
            return std::nullopt;
        case SnapshotType::FillColour:
            if (bitmap) return object.As<BitmapContent>().colour;
            if (fill != nullptr) return fill->colour;
            return std::nullopt;
        case SnapshotType::Pen:
            if (pen != nullptr) return *pen;
            return std::nullopt;
        case SnapshotType::PenColour:
            if (pen != nullptr) return pen->paint.colour;
            return std::nullopt;
        case SnapshotType::PenWidth:
            // Widened to 32 bits, the form that colours, radii and line ends also use. The value
            // alone does not tell which it is, so the snapshot's type must go with it.
            if (pen != nullptr) return int32_t{pen->penWidth};
            return std::nullopt;
        case SnapshotType::TextStyle: {
            if (object.kind != ChartObjectKind::Text) return std::nullopt;
            // While this object is being edited, its present styles are in the edit record. They
            // are stored back first, or the snapshot would hold stale ones.
            if (document.editObject == &object && document.editRecord != nullptr) {
                StoreTextRecord(document.editRecord, object);
            }
            const ChartTextBlock& block = object.As<TextContent>().textBlock;
            return SnapshotTextStyle{block.styles, block.justification};
        }
        case SnapshotType::CornerRadius:
            if (object.kind != ChartObjectKind::Rectangle) return std::nullopt;
            return object.As<RectangleContent>().cornerRadius;
        case SnapshotType::LineEnds: {
            if (object.kind != ChartObjectKind::Line) return std::nullopt;
            const auto& line = object.As<LineContent>();
            return int32_t{line.lineEnds} << kLineEndsShift | static_cast<int32_t>(line.arrows);
        }
        case SnapshotType::Position: return CornerOf(object);
        // The corner is kept with the angle because a turn can also shift the bounds, and both
        // must come back together.
        case SnapshotType::Angle: return SnapshotTurn{object.angle, CornerOf(object)};
        case SnapshotType::Bounds: return object.bounds;
    }
    return std::nullopt;
}

// Moves by the difference between the two corners: from h 30 to h 50 is a move of 20. The size
// stays.
void MoveCornerTo(DocumentPoint corner, ChartObject& object) {
    const DocumentPoint now = CornerOf(object);
    MoveObject(corner.h - now.h, corner.v - now.v, object);
}

// A picture's fill is its colour; any other object's is its fill, when it has one.
void InstallFill(const ChartPaint& paint, ChartObject& object) {
    if (object.kind == ChartObjectKind::Bitmap) {
        auto& bitmap = object.As<BitmapContent>();
        bitmap.colourKind = paint.paintKind;
        bitmap.colour = paint.colour;
        bitmap.shade = paint.Shade();
        // The cached image shows the former fill and would otherwise be drawn again.
        bitmap.cache.Drop();
    } else if (ChartPaint* fill = object.Fill()) {
        *fill = paint;
    }
}

void InstallFillColour(int32_t colour, ChartObject& object) {
    if (object.kind == ChartObjectKind::Bitmap) {
        object.As<BitmapContent>().colour = colour;
        object.As<BitmapContent>().cache.Drop();
    } else if (ChartPaint* fill = object.Fill()) {
        fill->colour = colour;
    }
}

// The pen's attribute, when the object has a pen.
void InstallPen(SnapshotType type, const SnapshotValue& value, ChartObject& object) {
    ChartPen* pen = object.Pen();
    if (pen == nullptr) return;
    if (type == SnapshotType::Pen) {
        *pen = std::get<ChartPen>(value);
    } else if (type == SnapshotType::PenColour) {
        pen->paint.colour = std::get<int32_t>(value);
    } else {
        // Gives back the 16-bit width that Capture widened.
        pen->penWidth = static_cast<int16_t>(std::get<int32_t>(value));
    }
}

// The text takes the styles and justification; the text open in the editor is loaded again, and
// the object's height follows its lines.
void InstallTextStyle(ChartDocument& document, const SnapshotTextStyle& style,
                      ChartObject& object) {
    ChartTextBlock& block = object.As<TextContent>().textBlock;
    block.styles = style.styles;
    block.justification = style.justification;
    // The block must have its new styles before it is loaded. In a swap, Capture has already
    // stored the edit record in this object, so loading it again does not lose typed text.
    if (document.editObject == &object && document.editRecord != nullptr) {
        LoadTextRecord(object, document.editRecord);
    }
    FitTextObjectHeight(document, object);
}

void InstallLineEnds(int32_t stored, ChartObject& object) {
    auto& line = object.As<LineContent>();
    // Reverses the packing: 515 gives line ends 2 and arrows 3.
    line.lineEnds = static_cast<uint8_t>(stored >> kLineEndsShift);
    line.arrows = static_cast<LineArrows>(stored & kArrowsMask);
}

// Gives the object `value` of the attribute.
void Install(ChartDocument& document, SnapshotType type, const SnapshotValue& value,
             ChartObject& object) {
    // The value must have been captured under the same type, since std::get throws when the
    // variant holds another one. The casts to a content type also rely on Capture having accepted
    // the object first.
    switch (type) {
        case SnapshotType::Fill: InstallFill(std::get<ChartPaint>(value), object); break;
        case SnapshotType::FillColour: InstallFillColour(std::get<int32_t>(value), object); break;
        case SnapshotType::Pen:
        case SnapshotType::PenColour:
        case SnapshotType::PenWidth: InstallPen(type, value, object); break;
        case SnapshotType::TextStyle:
            InstallTextStyle(document, std::get<SnapshotTextStyle>(value), object);
            break;
        case SnapshotType::CornerRadius:
            object.As<RectangleContent>().cornerRadius = std::get<int32_t>(value);
            break;
        case SnapshotType::LineEnds: InstallLineEnds(std::get<int32_t>(value), object); break;
        case SnapshotType::Position: MoveCornerTo(std::get<DocumentPoint>(value), object); break;
        case SnapshotType::Angle: {
            const auto& turn = std::get<SnapshotTurn>(value);
            MoveCornerTo(turn.corner, object);
            object.angle = turn.angle;
            break;
        }
        case SnapshotType::Bounds:
            SetObjectRect(document, std::get<DocumentRect>(value), object);
            break;
    }
    // Done after every type, because an image cached before the change no longer matches the
    // object.
    DropImageCache(object);
}

// Appends a value for each listed object whose kind is in the mask and which has the attribute. A
// group comes before its members in the snapshot.
void CaptureList(ChartDocument& document, SnapshotType type, SnapshotDepth depth, uint32_t kindMask,
                 const ChartObjectList& list, UndoSnapshot& snapshot) {
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        if ((KindBit(object->kind) & kindMask) != 0) {
            if (std::optional<SnapshotValue> value = Capture(document, type, *object)) {
                snapshot.items.push_back({object->id, std::move(*value)});
            }
        }
        // Tested apart from the mask, so a deep snapshot of lines still finds those inside a group
        // when groups themselves are not wanted.
        if (depth == SnapshotDepth::Deep && object->kind == ChartObjectKind::Group) {
            CaptureList(document, type, depth, kindMask, object->As<GroupContent>().members,
                        snapshot);
        }
    }
}

}  // namespace

// Must be called before the change, since it records the values it finds. The earlier pending undo
// is committed first, even when the list then yields nothing to record.
void MakeUndoSnapshot(ChartDocument& document, SnapshotType type, SnapshotDepth depth,
                      uint32_t kindMask, const ChartObjectList& list) {
    CommitUndo(document);
    UndoSnapshot snapshot{.type = type};
    CaptureList(document, type, depth, kindMask, list, snapshot);
    // With no object that has the attribute, no record is started, so Undo has no empty step.
    if (snapshot.items.empty()) return;
    // The record gets an empty object list because the snapshot finds its objects by id. The
    // snapshot is put in after the record has begun.
    BeginUndoable(document, UndoKind::Attribute, ChartObjectList{});
    document.undoSnapshot = std::move(snapshot);
}

// Exchanges values, so one routine serves both directions. With 256 recorded and a present pen
// width of 1024, the first call leaves the object at 256 and the item at 1024; the second reverses
// that.
void SwapObjectAttribute(ChartDocument& document, UndoSnapshot& snapshot) {
    const uint32_t bits = ChangeBitsOf(snapshot.type);
    // Backwards, so that the members of a group are handled before the group, which was captured
    // ahead of them.
    for (SnapshotItem& item : std::views::reverse(snapshot.items)) {
        // Groups are searched too, since a deep snapshot holds members. An id that is no longer
        // found is skipped and its item kept as it is.
        ChartObject* object = FindObjectById(document.objectList, item.objectId, SearchGroups::Yes);
        if (object == nullptr) continue;
        // Taken before Install overwrites it; this becomes the value for the next swap.
        std::optional<SnapshotValue> current = Capture(document, snapshot.type, *object);
        if (!current) continue;
        // Invalidated here for the area it leaves and again below for the area it takes, as the
        // change may move or resize it.
        InvalObject(&document, *object);
        Install(document, snapshot.type, item.value, *object);
        item.value = std::move(*current);
        SetObjectChanged(*object, true);
        InvalObject(&document, *object);
        // Set inside the loop, so a swap that reaches no object reports no change.
        document.changeFlags |= bits;
    }
    // Changed members can alter the extent of their group, so the groups are measured again first
    // and the selection, which may contain them, afterwards.
    for (ChartObject* object : document.objectList.entries) {
        if (object != nullptr && object->kind == ChartObjectKind::Group) {
            UpdateObjectBounds(document, *object);
        }
    }
    UpdateSelectionBounds(document);
}

}  // namespace kz::chart
