/*
 * Answers questions about one attribute of a list of objects by walking the list once and folding
 * what it finds. Most queries hand Query a small reader that takes one value from one object;
 * FoldList calls it down through the groups, and Query turns the resulting Fold into one of three
 * answers. Text formats go another way, through MergeTexts, because there each field may differ on
 * its own. No state outlives a call, so the queries can run in any order.
 */
#include "chart/edit/attribute_queries.h"

#include <functional>
#include <optional>

#include "chart/objects/objects.h"
#include "chart/text/text_objects.h"

namespace kz::chart {

namespace {

constexpr int kFullTurn = 360;
// Sign of a differing pen width, line end or corner radius.
constexpr int16_t kDifferingNumber = -1;
// Not -1, because -1 is a real justification (right).
constexpr int16_t kDifferingJustification = -128;

// Reads the attribute of one object; none for an object that does not have it.
template <typename Value>
using Reader = std::function<std::optional<Value>(const ChartObject&)>;
// Equality is passed in because paints count as the same by fewer fields than they have.
template <typename Value>
using Same = std::function<bool(const Value&, const Value&)>;

// With No, a group is handed to the reader like any other object and its members are not looked
// at.
enum class EnterGroups : uint8_t { No, Yes };

// Folds the values of the objects that have the attribute: the first one found, and whether
// another differed from it.
template <typename Value>
struct Fold {
    // Stays empty until some object has the attribute; that is how Query tells Absent from the
    // other answers.
    std::optional<Value> first;
    bool differ = false;
};

// Later values are compared with the first one found, not with their neighbour: 5, 5, 7 leaves
// first at 5 and sets differ. The same fold goes into nested groups, so members at different
// depths are compared with each other. An empty group adds nothing.
template <typename Value>
void FoldList(const ChartObjectList& list, EnterGroups enter, const Reader<Value>& read,
              const Same<Value>& same, Fold<Value>& fold) {
    for (const ChartObject* object : list.entries) {
        // A list may hold null entries; they count as objects without the attribute.
        if (object == nullptr) continue;
        if (enter == EnterGroups::Yes && object->kind == ChartObjectKind::Group) {
            FoldList(object->As<GroupContent>().members, enter, read, same, fold);
            continue;
        }
        const std::optional<Value> value = read(*object);
        if (!value) continue;
        if (!fold.first) {
            fold.first = value;
        } else if (!same(*fold.first, *value)) {
            fold.differ = true;
        }
    }
}

// Absent carries the differing value too, so a caller must look at the answer before the value.
// Value is spelled out at the calls because it cannot be deduced from a lambda for a std::function
// parameter.
template <typename Value>
QueryResult<Value> Query(const ChartObjectList& list, EnterGroups enter, const Reader<Value>& read,
                         Value differing, const Same<Value>& same = std::equal_to<Value>()) {
    Fold<Value> fold;
    FoldList(list, enter, read, same, fold);
    if (!fold.first) return {QueryAnswer::Absent, differing};
    if (fold.differ) return {QueryAnswer::Differ, differing};
    // For paints this is the whole paint of the first object found, including the fields SamePaint
    // ignored.
    return {QueryAnswer::Same, *fold.first};
}

// Only the field that the kind puts to use is compared, so leftover values in the others do not
// make two paints differ.
bool SamePaint(const ChartPaint& a, const ChartPaint& b) {
    if (a.paintKind != b.paintKind) return false;
    switch (a.paintKind) {
        case PaintKind::Shade: return a.Shade() == b.Shade();
        case PaintKind::Pattern: return a.pattern == b.pattern;
        case PaintKind::None: return true;
    }
    // Reached by a kind without a case above; two such paints are the same once their kinds match.
    return true;
}

ChartPaint DifferingPaint() {
    ChartPaint paint;
    paint.paintKind = static_cast<PaintKind>(kPaintDiffers);
    return paint;
}

// A bitmap keeps its shade, colour and kind as separate fields, so a paint is put together from
// them; other kinds give a copy of their own fill, or none.
std::optional<ChartPaint> FillOf(const ChartObject& object) {
    if (object.kind == ChartObjectKind::Bitmap) {
        const auto& bitmap = object.As<BitmapContent>();
        ChartPaint paint = ShadePaint(bitmap.shade, bitmap.colour);
        // Has to follow ShadePaint, so that the bitmap's own kind is the one that ends up in the
        // paint.
        paint.paintKind = bitmap.colourKind;
        return paint;
    }
    if (const ChartPaint* fill = object.Fill()) return *fill;
    return std::nullopt;
}

std::optional<ChartPen> PenOf(const ChartObject& object) {
    if (const ChartPen* pen = object.Pen()) return *pen;
    return std::nullopt;
}

// The pointer leads into the object itself and is good only as long as that object's content.
const LineContent* LineOf(const ChartObject& object) {
    return object.kind == ChartObjectKind::Line ? &object.As<LineContent>() : nullptr;
}

// Two text formats merged: what differs takes its value for differing values.
TextFormat Merge(const TextFormat& a, const TextFormat& b) {
    TextFormat merged = a;
    if (a.font != b.font) merged.font = kFormatDiffers;
    if (a.size != b.size) merged.size = kFormatDiffers;
    if (a.face != b.face) {
        // The mask drops the top bit, which marks differing faces, so an earlier mark is not taken
        // for a shared style. Faces 3 and 6 give 2; merging that with 1 leaves 0, hence
        // kFaceDiffers, and a further differing face keeps it so.
        const int16_t common = static_cast<int16_t>(a.face & b.face & 0x7FFF);
        merged.face = common != 0 ? common : kFaceDiffers;
    }
    if (a.colour != b.colour) merged.colour = kColourDiffers;
    return merged;
}

// Keeps one running format across all nested groups; it stays empty when no text object is met.
void MergeTexts(ChartDocument& document, const ChartObjectList& list,
                std::optional<TextFormat>& merged) {
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        if (object->kind == ChartObjectKind::Group) {
            MergeTexts(document, object->As<GroupContent>().members, merged);
            continue;
        }
        if (object->kind != ChartObjectKind::Text) continue;
        const TextFormat format = TextContinuousFormat(document, FormatOver::WholeText, *object);
        merged = merged ? Merge(*merged, format) : format;
    }
}

}  // namespace

QueryResult<int16_t> AngleQuery(const ChartObjectList& list) {
    return Query<int16_t>(
        list, EnterGroups::Yes,
        [](const ChartObject& object) -> std::optional<int16_t> {
            // -90 becomes 270, so objects stored with either angle count as the same. One turn is
            // added at most, which covers -359 to -1.
            return static_cast<int16_t>(object.angle < 0 ? object.angle + kFullTurn : object.angle);
        },
        0);
}

QueryResult<int32_t> UserValueQuery(const ChartObjectList& list) {
    return Query<int32_t>(
        list, EnterGroups::No,
        [](const ChartObject& object) -> std::optional<int32_t> { return object.userValue; }, 0);
}

QueryResult<int16_t> TypeCodeQuery(const ChartObjectList& list) {
    return Query<int16_t>(
        list, EnterGroups::No,
        [](const ChartObject& object) -> std::optional<int16_t> {
            return GetObjectTypeCode(object);
        },
        0);
}

QueryResult<ChartPaint> FillQuery(const ChartObjectList& list) {
    return Query<ChartPaint>(list, EnterGroups::Yes, FillOf, DifferingPaint(), SamePaint);
}

QueryResult<int32_t> FillColourQuery(const ChartObjectList& list) {
    // Asked apart from FillQuery, which answers Same for two equal shades of different colours.
    // The colour is read whatever the paint kind is.
    return Query<int32_t>(
        list, EnterGroups::Yes,
        [](const ChartObject& object) -> std::optional<int32_t> {
            const std::optional<ChartPaint> fill = FillOf(object);
            if (!fill) return std::nullopt;
            return fill->colour;
        },
        kColourDiffers);
}

QueryResult<ChartPaint> PenQuery(const ChartObjectList& list) {
    return Query<ChartPaint>(
        list, EnterGroups::Yes,
        [](const ChartObject& object) -> std::optional<ChartPaint> {
            const std::optional<ChartPen> pen = PenOf(object);
            if (!pen) return std::nullopt;
            return pen->paint;
        },
        DifferingPaint(), SamePaint);
}

QueryResult<int32_t> PenColourQuery(const ChartObjectList& list) {
    return Query<int32_t>(
        list, EnterGroups::Yes,
        [](const ChartObject& object) -> std::optional<int32_t> {
            const std::optional<ChartPen> pen = PenOf(object);
            if (!pen) return std::nullopt;
            return pen->paint.colour;
        },
        kColourDiffers);
}

QueryResult<int16_t> PenWidthQuery(const ChartObjectList& list) {
    return Query<int16_t>(
        list, EnterGroups::Yes,
        [](const ChartObject& object) -> std::optional<int16_t> {
            const std::optional<ChartPen> pen = PenOf(object);
            if (!pen) return std::nullopt;
            return pen->penWidth;
        },
        kDifferingNumber);
}

QueryResult<int16_t> LineEnd1Query(const ChartObjectList& list) {
    return Query<int16_t>(
        list, EnterGroups::Yes,
        [](const ChartObject& object) -> std::optional<int16_t> {
            // Objects other than lines are skipped, so a mixed selection is judged by its lines
            // alone.
            const LineContent* line = LineOf(object);
            if (line == nullptr) return std::nullopt;
            return static_cast<int16_t>(line->lineEnds);
        },
        kDifferingNumber);
}

QueryResult<int16_t> LineEnd2Query(const ChartObjectList& list) {
    return Query<int16_t>(
        list, EnterGroups::Yes,
        [](const ChartObject& object) -> std::optional<int16_t> {
            const LineContent* line = LineOf(object);
            if (line == nullptr) return std::nullopt;
            return static_cast<int16_t>(line->arrows);
        },
        kDifferingNumber);
}

QueryResult<DocumentUnit> CornerRadiusQuery(const ChartObjectList& list) {
    return Query<DocumentUnit>(
        list, EnterGroups::Yes,
        [](const ChartObject& object) -> std::optional<DocumentUnit> {
            if (object.kind != ChartObjectKind::Rectangle) return std::nullopt;
            return object.As<RectangleContent>().cornerRadius;
        },
        kDifferingNumber);
}

QueryResult<TextFormat> TextFormatQuery(ChartDocument& document, const ChartObjectList& list) {
    std::optional<TextFormat> merged;
    MergeTexts(document, list, merged);
    if (!merged) return {QueryAnswer::Absent, {}};
    // Same here does not mean that the fields agree; each field must be checked for its own
    // differing value.
    return {QueryAnswer::Same, *merged};
}

QueryResult<int16_t> TextJustificationQuery(const ChartObjectList& list) {
    return Query<int16_t>(
        list, EnterGroups::Yes,
        [](const ChartObject& object) -> std::optional<int16_t> {
            if (object.kind != ChartObjectKind::Text) return std::nullopt;
            // The narrowing to a signed byte comes first, so a stored 0xFF reads as -1 and not
            // 255.
            return static_cast<int8_t>(object.As<TextContent>().textBlock.justification);
        },
        kDifferingJustification);
}

}  // namespace kz::chart
