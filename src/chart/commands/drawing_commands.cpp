// The commands that draw in a chart area without the mouse: texts, lines, rectangles, ovals,
// polygons and pictures made at given coordinates, and objects moved, resized and aligned.
//
// Coordinates are points from the rulers' zero point with the vertical axis pointing down; the
// document's units are 1024 to a point with the vertical axis pointing up.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "api/entry_block.h"
#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/data_charts.h"
#include "chart/document/clipboard.h"
#include "chart/document/documents.h"
#include "chart/document/insertion.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/view.h"
#include "chart/edit/arrange.h"
#include "chart/editor/mouse_tracking.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart/text/text_objects.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {
namespace {

// The positions after the area. A new text, line or rectangle gives two corners first, each as x
// then y, and then its text, its arrows or its corner radius.
struct CornersParameter {
    enum : int { kFirstX = 2, kFirstY = 3, kSecondX = 4, kSecondY = 5 };
};
struct TextObjectParameter {
    enum : int { kText = 6 };
};
struct LineParameter {
    enum : int { kArrows = 6 };
};
struct RectangleParameter {
    enum : int { kCornerRadius = 6 };
};
struct PictureParameter {
    // The picture supplies its own size, so only one corner is given, and it comes after the
    // picture instead of before it.
    enum : int { kPicture = 2, kX = 3, kY = 4 };
};
struct PolygonParameter {
    // Two parallel arrays: element n of the first and element n of the second make one point.
    enum : int { kXs = 2, kYs = 3 };
};
// After the set of objects.
struct AlignParameter {
    enum : int { kHorizontal = 3, kVertical = 4 };
};
struct MoveParameter {
    enum : int { kX = 3, kY = 4 };
};
struct ResizeParameter {
    enum : int { kWidth = 3, kHeight = 4 };
};

// Refuses a new object whose sides are out of range or whose rectangle misses the page. Moving or
// aligning existing objects off the page answers kWouldLeaveThePage instead.
constexpr ResultCode kOutsideThePage = 39;
constexpr ResultCode kBadCornerRadius = 40;
constexpr ResultCode kWouldLeaveThePage = 23;
// 7776 points at 1024 units each.
constexpr DocumentUnit kLargestSide = 7962624;
// 100 points at 1024 units each.
constexpr DocumentUnit kLargestCornerRadius = 102400;
// The highest value accepted as a line's arrows; a value outside 0 to 3 leaves the arrows the new
// line already has.
constexpr int16_t kLastArrows = 3;
constexpr int16_t kFullCircle = 360;
constexpr ResultCode kEmptyText = 38;
// The answer for a text longer than kMaxTextLength: it is refused outright, not cut to fit.
constexpr ResultCode kTextNotWhole = 2;
// A text whose rectangle has no width or no height is given this much in that direction.
constexpr DocumentUnit kDefaultTextSide = 221184;

// The smallest side that CommandRect accepts. None lets a side be zero, which a horizontal or
// vertical line needs and which a text uses to ask for the default size; OnePoint is for shapes
// that must enclose an area.
enum class Minimum : DocumentUnit { None = 0, OnePoint = kUnitsPerPoint };

// Scales first and truncates afterwards, so fractions of a point survive: 1.5 points become 1536
// units. Truncation is towards zero, so -1.5 gives -1536.
DocumentUnit CoordinateToUnits(double points) {
    return static_cast<DocumentUnit>(std::trunc(points * kUnitsPerPoint));
}

// Turns a command's coordinates into a document point. The vertical one is subtracted because the
// two axes run in opposite directions: with the origin at v = 10240 and h = 0, x = 2 and y = 3
// give v = 7168 and h = 2048.
DocumentPoint CommandPoint(const ChartDocument& document, double x, double y) {
    const DocumentPoint origin = RulerOrigin(document);
    return {origin.v - CoordinateToUnits(y), origin.h + CoordinateToUnits(x)};
}

// Puts the sides in the order that the rest of the code expects: left not above right and, since
// the document's vertical axis points up, top not below bottom in value. That is why the vertical
// comparison is the reverse of the horizontal one.
DocumentRect NormaliseRect(DocumentRect rect) {
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top < rect.bottom) std::swap(rect.top, rect.bottom);
    return rect;
}

// The two rectangles overlap or touch.
bool RectInPage(const ChartDocument& document, const DocumentRect& rect) {
    // The rectangle must be normalised, otherwise the comparisons test the wrong sides. One that
    // hangs partly off the page still passes; only one that lies wholly outside is refused.
    const DocumentRect& page = document.settings.pageBounds;
    return rect.left <= page.right && rect.right >= page.left && rect.bottom <= page.top &&
           rect.top >= page.bottom;
}

// The rectangle of the two corners, as the points give it (not normalised).
ResultOr<DocumentRect> CommandRect(CommandContext& command, Minimum minimum) {
    const DocumentPoint first =
        CommandPoint(command.document, command.Argument<double>(CornersParameter::kFirstX),
                     command.Argument<double>(CornersParameter::kFirstY));
    const DocumentPoint second =
        CommandPoint(command.document, command.Argument<double>(CornersParameter::kSecondX),
                     command.Argument<double>(CornersParameter::kSecondY));
    // The first corner goes into top and left and the second into bottom and right, whichever is
    // higher or further left. NewLineAt relies on this to keep the line's start and end; the other
    // callers normalise the result themselves.
    const DocumentRect rect{first.v, first.h, second.v, second.h};
    const auto fits = [minimum](DocumentUnit side) {
        // Width and height can be negative here because the rectangle is not normalised, so the
        // size is tested without its sign.
        const DocumentUnit size = std::abs(side);
        return size >= static_cast<DocumentUnit>(minimum) && size <= kLargestSide;
    };
    if (!fits(rect.Width()) || !fits(rect.Height())) return Failure{kOutsideThePage};
    // The page test works on a normalised copy, which leaves the rectangle that is returned in the
    // order of the given corners.
    if (!RectInPage(command.document, NormaliseRect(rect))) return Failure{kOutsideThePage};
    return rect;
}

// A new object takes the document's defaults and joins it, drawn and numbered.
ResultCode AddCommandObject(CommandContext& command, ChartObject* object) {
    ChartDocument& document = command.document;
    *command.result = kNoAnswer;
    // The creating commands pass on whatever their maker returned, so a null object is turned into
    // an error here, in one place.
    if (object == nullptr) return kMemoryFull;
    ApplyCurrentAttributes(document, *object);
    object->userValue = document.settings.defaultUserValue;
    // Until AddObject succeeds the object belongs to this function, which must dispose of it on
    // failure. After success the document holds it, and it must not be disposed of here.
    if (const ResultCode code = AddObject(document, object); code != kNoError) {
        DisposeObject(object);
        return code;
    }
    MarkModified(document);
    InvalObject(&document, *object);
    document.menusDirty = 1;
    *command.result = object->id;
    return kNoError;
}

constexpr ResultCode kBadPointCount = 49;
// Both limits apply to the arrays as given, so they count a last point that repeats the first to
// close the polygon.
constexpr int32_t kMostPolygonPoints = 32760;
constexpr int32_t kFewestPolygonPoints = 3;

// Accepts the same array kinds as the options lists of the graph commands: reals, integers and
// long integers.
bool IsNumberArray(const KZValueCell& array) {
    return array.type >= 14 && array.type <= 16;
}

// An element as a whole number of points, in document units.
DocumentUnit ArrayPointToUnits(int32_t index, const KZValueCell& array) {
    // Truncates before it scales, unlike CoordinateToUnits: an element of 2.9 becomes 2 points, or
    // 2048 units, where CoordinateToUnits would give 2969.
    return static_cast<DocumentUnit>(std::trunc(ArrayElementAsNumber(index, array))) *
           kUnitsPerPoint;
}

// A side of 1 point to the largest; one side may be 0 while the other is valid.
bool RectSizeValid(const DocumentRect& rect) {
    const auto valid = [](DocumentUnit side) {
        return side >= kUnitsPerPoint && side <= kLargestSide;
    };
    const DocumentUnit width = std::abs(rect.Width());
    const DocumentUnit height = std::abs(rect.Height());
    // A flat polygon, with all its points on one horizontal or vertical line, is accepted: 5
    // points by 0 passes. 0 by 0 fails, because at least one side has to be valid.
    return (valid(width) && (valid(height) || height == 0)) || (width == 0 && valid(height));
}

// The list must not be empty, as the box starts from its first point and grows from there. The top
// is the largest v and the bottom the smallest, so the result is already normalised.
DocumentRect PointsBounds(const std::vector<DocumentPoint>& points) {
    DocumentRect bounds{points.front().v, points.front().h, points.front().v, points.front().h};
    for (const DocumentPoint& point : points) {
        bounds.top = std::max(bounds.top, point.v);
        bounds.bottom = std::min(bounds.bottom, point.v);
        bounds.left = std::min(bounds.left, point.h);
        bounds.right = std::max(bounds.right, point.h);
    }
    return bounds;
}

// A zero side of a text's rectangle becomes kDefaultTextSide, to the right or downward.
DocumentRect TextRect(DocumentRect rect) {
    // Normalising comes first so that the sides added below extend right and down. The result
    // contains the given rectangle, so one that touched the page before still does.
    rect = NormaliseRect(rect);
    if (rect.Width() == 0) rect.right = rect.left + kDefaultTextSide;
    if (rect.Height() == 0) rect.bottom = rect.top - kDefaultTextSide;
    return rect;
}

// Aligns the objects' reference points on that of their common box; refused when one would leave
// the page.
ResultCode AlignObjectList(ChartDocument& document, AlignModes modes, ChartObjectList& list) {
    // The target is taken from the common box of the whole list before anything moves; the page
    // test and the change then both use that same point.
    const DocumentPoint target = AlignOffset(modes, ListBounds(list));
    if (!AlignStaysInPage(document, modes, target, list, document.settings.pageBounds)) {
        return kWouldLeaveThePage;
    }
    // The objects are invalidated here at their old places and again after the change at their new
    // ones, so that both areas are redrawn.
    InvalObjects(&document, list);
    const uint32_t changed = ApplyAlign(document, modes, target, list);
    // When nothing moved, the document is not marked as modified.
    if (changed == 0) return kNoError;
    MarkModified(document);
    document.changeFlags |= changed;
    InvalObjects(&document, list);
    return kNoError;
}

// A mode outside the anchors aligns nothing in its direction.
AlignModes AlignModesOf(int16_t horizontal, int16_t vertical) {
    // Modes outside 0 to 3 become 0 before the casts, so the enumerations receive no other value:
    // a horizontal mode of 7 with a vertical mode of 2 aligns vertically only.
    const auto within = [](int16_t mode) { return mode >= 0 && mode <= 3 ? mode : int16_t{0}; };
    return {static_cast<AlignH>(within(horizontal)), static_cast<AlignV>(within(vertical))};
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart::commands {

// Creates the text block first and gives it its rectangle afterwards. Zero sides are allowed here
// because TextRect replaces them: two equal corners give a square of 216 points a side, right of
// and below the corner.
ResultCode NewTextObjectAt(CommandContext& command) {
    *command.result = kNoAnswer;
    const auto [code, given] = CommandRect(command, Minimum::None);
    if (code != kNoError) return code;
    std::string text = command.TextArgument(TextObjectParameter::kText);
    if (text.empty()) return kEmptyText;
    if (text.size() > static_cast<size_t>(kMaxTextLength)) return kTextNotWhole;
    ChartDocument& document = command.document;
    ChartObject* object = MakeTextBlock(document, std::move(text));
    // A failed creation must not reach SetTextObjectBounds, which needs an object;
    // AddCommandObject turns the null into kMemoryFull.
    if (object == nullptr) return AddCommandObject(command, object);
    SetTextObjectBounds(document, TextRect(given), *object);
    return AddCommandObject(command, object);
}

// Makes a picture object from a copy of the caller's picture, without its trailer, so the object
// does not share the caller's handle. The given point is the top left corner, and the size comes
// from the picture's own frame.
ResultCode NewPictureAt(CommandContext& command) {
    *command.result = kNoAnswer;
    const auto handle = LiveHandleFromValue(command.Argument<int32_t>(PictureParameter::kPicture));
    if (handle == nullptr) return kNoPicture;
    auto [copied, picture] = CopyPictureWithoutTrailer(HandleBytes(handle));
    if (copied != kNoError) return copied;
    const Rect frame = PictureFrame(picture);
    const DocumentPoint corner =
        CommandPoint(command.document, command.Argument<double>(PictureParameter::kX),
                     command.Argument<double>(PictureParameter::kY));
    // One unit of the picture's frame counts as one point: a frame 100 wide and 50 high puts the
    // right side 102400 units to the right of the corner and the bottom 51200 units below it.
    const DocumentRect bounds{corner.v, corner.h,
                              corner.v - static_cast<DocumentUnit>(frame.Height()) * kUnitsPerPoint,
                              corner.h + static_cast<DocumentUnit>(frame.Width()) * kUnitsPerPoint};
    // The wrapper owns the new handle until it is moved into the picture object.
    OwnedHandle owned(NewHandleFrom(picture));
    if (owned == nullptr) return kMemoryFull;
    return AddCommandObject(command, NewPictureObject(command.document, std::move(owned), bounds));
}

// Finds the objects that the command names and leaves the page test, the change and the redrawing
// to AlignObjectList.
ResultCode AlignObjects(CommandContext& command) {
    ChartDocument& document = command.document;
    auto [code, list] = GetCommandObjects(document, SearchGroups::No,
                                          command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return code;
    return AlignObjectList(document,
                           AlignModesOf(command.Argument<int16_t>(AlignParameter::kHorizontal),
                                        command.Argument<int16_t>(AlignParameter::kVertical)),
                           list);
}

// Builds the points from two arrays of equal length, finds out whether the outline is closed,
// checks its box and only then creates the object, so a refused polygon leaves the document
// untouched.
ResultCode NewPolygonAt(CommandContext& command) {
    *command.result = kNoAnswer;
    const KZValueCell& xs = command.ArrayArgument(PolygonParameter::kXs);
    const KZValueCell& ys = command.ArrayArgument(PolygonParameter::kYs);
    if (!IsNumberArray(xs) || !IsNumberArray(ys)) return kBadArrayKind;
    const int32_t count = xs.value.array.count;
    const int32_t yCount = ys.value.array.count;
    if (count > kMostPolygonPoints || count < kFewestPolygonPoints || count != yCount) {
        return kBadPointCount;
    }
    const DocumentPoint origin = RulerOrigin(command.document);
    std::vector<DocumentPoint> points;
    // The arrays' elements are read from index 1 up to and including the count.
    for (int32_t index = 1; index <= count; ++index) {
        points.push_back(
            {origin.v - ArrayPointToUnits(index, ys), origin.h + ArrayPointToUnits(index, xs)});
    }
    // The comparison uses the truncated points, so a last element of 10.9 closes on a first one of
    // 10.2: both are 10 points.
    const bool closed = points.back() == points.front();
    // The repeated point is dropped because the closed flag already carries it. With at least
    // three points given, at least two are left, so the list is never empty for PointsBounds.
    if (closed) points.pop_back();
    const DocumentRect bounds = PointsBounds(points);
    if (!RectSizeValid(bounds) || !RectInPage(command.document, bounds)) {
        return kOutsideThePage;
    }
    return AddCommandObject(command, NewPolygon(command.document, std::move(points), closed));
}

ResultCode NewLineAt(CommandContext& command) {
    *command.result = kNoAnswer;
    const auto [code, rect] = CommandRect(command, Minimum::None);
    if (code != kNoError) return code;
    // The rectangle is used without normalising, so the line runs from the first corner to the
    // second; normalising would reverse or mirror some lines.
    ChartObject* line = NewLine(command.document, {rect.top, rect.left}, {rect.bottom, rect.right});
    const int16_t arrows = command.Argument<int16_t>(LineParameter::kArrows);
    if (line != nullptr && arrows >= 0 && arrows <= kLastArrows) {
        line->As<LineContent>().arrows = static_cast<LineArrows>(arrows);
    }
    return AddCommandObject(command, line);
}

// Needs both sides to be at least one point long. The corner radius is given in points, so 8
// becomes 8192 units.
ResultCode NewRectangleAt(CommandContext& command) {
    *command.result = kNoAnswer;
    const auto [code, rect] = CommandRect(command, Minimum::OnePoint);
    if (code != kNoError) return code;
    const double radius =
        command.Argument<double>(RectangleParameter::kCornerRadius) * kUnitsPerPoint;
    // The range is tested on the real number before the cast to units, which could otherwise
    // overflow. Written as a negated condition it also refuses a radius that is not a number,
    // since every comparison with one is false.
    if (!(radius >= 0 && radius <= kLargestCornerRadius)) return kBadCornerRadius;
    return AddCommandObject(command, NewRectangleObject(command.document, NormaliseRect(rect),
                                                        static_cast<DocumentUnit>(radius)));
}

// An oval is an arc that starts at 0 and covers the full 360 degrees of the normalised rectangle.
ResultCode NewOvalAt(CommandContext& command) {
    *command.result = kNoAnswer;
    const auto [code, rect] = CommandRect(command, Minimum::OnePoint);
    if (code != kNoError) return code;
    return AddCommandObject(command, NewArc(command.document, NormaliseRect(rect), 0, kFullCircle));
}

// Brings the top left corner of the objects' common box to the given point. All the objects shift
// by the same distance, so their arrangement among themselves stays as it was.
ResultCode MoveObjectsTo(CommandContext& command) {
    ChartDocument& document = command.document;
    auto [code, list] = GetCommandObjects(document, SearchGroups::No,
                                          command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return code;
    const DocumentRect bounds = ListBounds(list);
    const DocumentPoint target = CommandPoint(document, command.Argument<double>(MoveParameter::kX),
                                              command.Argument<double>(MoveParameter::kY));
    // With the box's left side at 2048 and a target at 5120, each object moves 3072 units, or 3
    // points, to the right.
    const DocumentUnit dh = target.h - bounds.left;
    const DocumentUnit dv = target.v - bounds.top;
    const DocumentRect moved{bounds.top + dv, bounds.left + dh, bounds.bottom + dv,
                             bounds.right + dh};
    // Tested before any change, so a refused move leaves all the objects where they were.
    if (!RectInPage(document, moved)) return kWouldLeaveThePage;
    if (dh == 0 && dv == 0) return kNoError;
    MarkModified(document);
    // The list is handed over here, so it must not be used after this call.
    MoveObjectsBy(document, dh, dv, std::move(list));
    return kNoError;
}

// Gives the objects an absolute width and height in points, anchored at their left and top. The
// flags that ResizeObjects returns decide whether the document counts as modified.
ResultCode ResizeObjectsTo(CommandContext& command) {
    ChartDocument& document = command.document;
    auto [code, list] = GetCommandObjects(document, SearchGroups::No,
                                          command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return code;
    // The old areas have to be invalidated before the resize, while the objects still have their
    // old bounds.
    InvalObjects(&document, list);
    const uint32_t changed =
        ResizeObjects(document, SizeGiven::Absolute, {AlignH::Left, AlignV::Top},
                      CoordinateToUnits(command.Argument<double>(ResizeParameter::kWidth)),
                      CoordinateToUnits(command.Argument<double>(ResizeParameter::kHeight)), list);
    if (changed == 0) return kNoError;
    MarkModified(document);
    document.changeFlags |= changed;
    InvalObjects(&document, list);
    return kNoError;
}

}  // namespace kz::chart::commands
