/*
 * Computes the rotation of an object about the centre of its bounds and applies it in two ways.
 * Through the document's transform, outlines are turned point by point; for kinds with a cache, an
 * unrotated image is rendered, turned, kept and later copied to the port. `BuildRotationCache` has
 * to run before `DrawRotationCache` for the image to appear, else a placeholder is drawn. While a
 * picture is recorded, `BeginTurnedRecording` and `EndTurnedRecording` enclose the turned drawing
 * in comments and must be called as a pair.
 */
#include "chart/draw/rotation.h"

#include <algorithm>

#include "chart/draw/coordinates.h"
#include "chart/draw/images.h"
#include "chart/draw/pen.h"
#include "chart/draw/transform.h"
#include "platform/byte_io.h"
#include "platform/graphics/pixel_depths.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/screen.h"

namespace kz::chart {

namespace {

constexpr int kFullTurn = 360;
constexpr int16_t kRotateBeginComment = 200;
constexpr int16_t kRotateCenterComment = 202;
constexpr int16_t kRotateEndComment = 201;
constexpr int16_t kPostScriptBeginComment = 190;
constexpr int16_t kPostScriptEndComment = 191;

// Kinds without a cache answer nullptr, which `DrawRotationCache` treats like an empty cache.
const ImageRecord* CacheOf(const ChartObject& object) {
    if (const auto* text = std::get_if<TextContent>(&object.content)) return &text->cache;
    if (const auto* picture = std::get_if<PictureContent>(&object.content)) {
        return &picture->cache;
    }
    if (const auto* bitmap = std::get_if<BitmapContent>(&object.content)) return &bitmap->cache;
    return nullptr;
}

Point PixelCentre(const Rect& rect) {
    // The shift rounds down for negative sums too, so a centre does not jump by a pixel on its way
    // across 0: -3 gives -2, where a division would give -1.
    return {(rect.top + rect.bottom) >> 1, (rect.left + rect.right) >> 1};
}

// The four edges of the bounds as a polygon in pixels, under the current transform.
Polygon* RecordBoundsOutline(ChartDocument& document, const ChartObject& object) {
    const DocumentRect& b = object.bounds;
    const DocumentPoint corners[] = {
        {b.top, b.left}, {b.top, b.right}, {b.bottom, b.right}, {b.bottom, b.left}};
    return RecordPolygon(document, corners);
}

}  // namespace

DrawingTransform ObjectRotation(const ChartObject& object) {
    DrawingTransform matrix;
    if (object.angle == 0) return matrix;
    const DocumentPoint centre = object.bounds.Centre();
    // Turning works about the origin, so the centre is moved there first and back last; another
    // order would swing the object away from its place.
    TranslateMatrix(matrix, -centre.h, -centre.v);
    RotateMatrix(matrix, object.angle * kFixedOne);
    TranslateMatrix(matrix, centre.h, centre.v);
    return matrix;
}

void InstallObjectRotation(ChartDocument& document, const ChartObject& object) {
    if (object.angle == 0) return;
    const DocumentPoint centre = object.bounds.Centre();
    TranslateTransform(document, -centre.h, -centre.v);
    RotateTransform(document, object.angle * kFixedOne);
    TranslateTransform(document, centre.h, centre.v);
}

void ApplyObjectRotation(ChartDocument& document, const ChartObject& object) {
    if (object.angle == 0) return;
    // Taken before the translation below changes the transform that places it.
    const DocumentPoint centre =
        TransformPoint(document.settings.transform, object.bounds.Centre());
    TranslateTransform(document, -centre.h, -centre.v);
    RotateTransform(document, object.angle * kFixedOne);
    TranslateTransform(document, centre.h, centre.v);
}

std::array<DocumentPoint, 4> RotatedCorners(const ChartObject& object) {
    const DocumentRect& b = object.bounds;
    std::array<DocumentPoint, 4> corners{
        {{b.top, b.left}, {b.top, b.right}, {b.bottom, b.right}, {b.bottom, b.left}}};
    if (object.angle == 0) return corners;
    const DrawingTransform rotation = ObjectRotation(object);
    for (DocumentPoint& corner : corners) corner = TransformPoint(rotation, corner);
    return corners;
}

DocumentRect PointsBoundingBox(std::span<const DocumentPoint> points) {
    if (points.empty()) return {};
    // Starting from the first point rather than from 0 keeps the origin out of the box. The (v, h)
    // points (0, 10) and (5, -2) give top 5, left -2, bottom 0, right 10.
    DocumentRect box{points[0].v, points[0].h, points[0].v, points[0].h};
    for (const DocumentPoint& point : points) {
        box.top = std::max(box.top, point.v);
        box.bottom = std::min(box.bottom, point.v);
        box.left = std::min(box.left, point.h);
        box.right = std::max(box.right, point.h);
    }
    return box;
}

DocumentRect RotatedBoundingBox(const ChartObject& object) {
    const std::array<DocumentPoint, 4> corners = RotatedCorners(object);
    return PointsBoundingBox(corners);
}

void FillRotatedOutline(ChartDocument& document, const ChartObject& object) {
    // The rotation changes the document's transform and holding changes the port's pen size, so
    // both are saved.
    const ScopedTransform saved(document);
    const ScopedPen pen;
    InstallObjectRotation(document, object);
    HoldPen(document);
    Polygon* polygon = RecordBoundsOutline(document, object);
    ReleasePen(document);
    toolbox::FillPolygon(*polygon, kBlackPattern);
    toolbox::KillPolygon(polygon);
}

int16_t RotationCommentAngle(int angle) {
    // The comment counts the other way round from `angle`; the remainder can be negative and is
    // then lifted by a full turn: 30 gives 330, -30 gives 30, 400 gives -40 and then 320.
    const int turned = -angle % kFullTurn;
    return static_cast<int16_t>(turned < 0 ? turned + kFullTurn : turned);
}

bool WriteRotationComments(ChartDocument& document, const ChartObject& object) {
    const Rect pixels = RectToPixels(document, object.bounds);
    // The empty line puts the pen at the top left corner, from which the centre is then given as
    // half the height and half the width.
    toolbox::SetPenSize(0, 0);
    toolbox::MoveTo(pixels.left, pixels.top);
    toolbox::LineTo(pixels.left, pixels.top);
    toolbox::SetPenSize(1, 1);
    ByteWriter centre(ByteOrder::Big);
    // Halved in 16.16 fixed point, so an odd size keeps its half: a height of 5 gives 2.5.
    centre.I32(pixels.Height() * kFixedOne / 2);
    centre.I32(pixels.Width() * kFixedOne / 2);
    toolbox::AddPictureComment(kRotateCenterComment, centre.View());
    const int16_t angle = RotationCommentAngle(object.angle);
    ByteWriter begin(ByteOrder::Big);
    begin.I16(0);  // not flipped
    begin.I16(angle);
    begin.I32(angle * kFixedOne);
    toolbox::AddPictureComment(kRotateBeginComment, begin.View());
    return true;
}

void BeginTurnedRecording(ChartDocument& document, const ChartObject& object,
                          const std::function<void()>& drawUnrotated) {
    if (!document.recordingPicture) return;
    const bool written = WriteRotationComments(document, object);
    {
        // The block ends before the next comment so that the invisible mode does not reach the
        // turned rendering.
        const ScopedPen invisible;
        toolbox::SetPenMode(TransferMode::Invisible);
        drawUnrotated();
    }
    if (written) toolbox::AddPictureComment(kRotateEndComment);
    toolbox::AddPictureComment(kPostScriptBeginComment);
}

void EndTurnedRecording(const ChartDocument& document) {
    if (document.recordingPicture) toolbox::AddPictureComment(kPostScriptEndComment);
}

void BuildRotationCache(ChartDocument& document, ChartObject& object, const RenderRoutine& render) {
    ImageRecord* cache = object.Cache();
    if (cache == nullptr || object.angle == 0) return;
    // The old image goes first, so a rendering or turning that fails leaves the cache empty, which
    // callers can test, and not out of date.
    cache->Drop();
    ImageRecord unrotated;
    const int screenDepth = toolbox::GetDeviceList()->depth;
    ResultCode rendered = render(document, object, screenDepth, unrotated);
    // Where the screen's depth failed, a bit map may still do.
    if (rendered != kNoError && screenDepth > kBitMapDepth)
        rendered = render(document, object, kBitMapDepth, unrotated);
    if (rendered != kNoError) return;
    ImageRecord turned;
    if (RotateImage(object.angle, unrotated.bounds, unrotated, turned)) *cache = std::move(turned);
}

void DrawCachePlaceholder(ChartDocument& document, const ChartObject& object,
                          PlaceholderParts parts) {
    const ScopedTransform saved(document);
    InstallObjectRotation(document, object);
    const auto has = [&](PlaceholderParts part) {
        return (static_cast<uint8_t>(parts) & static_cast<uint8_t>(part)) != 0;
    };
    // Filled before it is framed, as the white would otherwise cover the inner part of the line.
    if (has(PlaceholderParts::Fill)) {
        Polygon* polygon = RecordBoundsOutline(document, object);
        toolbox::FillPolygon(*polygon, kWhitePattern);
        toolbox::KillPolygon(polygon);
    }
    if (has(PlaceholderParts::Frame)) FrameUnitsRect(document, object.bounds);
}

void DrawRotationCache(ChartDocument& document, const ChartObject& object) {
    const ImageRecord* cache = CacheOf(object);
    if (cache == nullptr || cache->Empty()) {
        DrawCachePlaceholder(document, object, PlaceholderParts::FillAndFrame);
        return;
    }
    const Point centre = PixelCentre(RectToPixels(document, object.bounds));
    const Rect& image = cache->bounds;
    const Point imageCentre = PixelCentre(image);
    // The image is moved and not scaled. Image columns 0 to 41 have the centre 20, so with an
    // object centre at 100 they go to 80 to 121.
    const Rect destination = image.Moved(centre.h - imageCentre.h, centre.v - imageCentre.v);
    const TransferMode mode = CurrentPort().pen.mode == TransferMode::PatternXor
                                  ? TransferMode::SourceXor
                                  : TransferMode::SourceOr;
    CopyImageToPort(*cache, image, destination, mode);
}

}  // namespace kz::chart
