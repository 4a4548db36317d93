// Objects turned about the centre of their bounds by a whole number of degrees (`angle`). Vector
// kinds are drawn through the document's drawing transform with the rotation installed; text,
// pictures and bitmaps are drawn from their rotation cache, an image of the object rendered at
// 100 % and turned, which is made when the object is drawn without one and dropped whenever its
// content or bounds change. While a picture is recorded, turned objects are announced with the
// standard rotation comments so that a printer may turn the unrotated rendering itself.
//
// None of these calls yields.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "chart/document/chart_document.h"

namespace kz::chart {

// The object's rotation alone, from the identity: moved by minus the centre, turned, moved back.
// The identity for an object that is not turned.
DrawingTransform ObjectRotation(const ChartObject& object);
// Composes the rotation after the document's transform.
void InstallObjectRotation(ChartDocument& document, const ChartObject& object);
// The same about the centre as the current transform places it, for an outline drawn inside a
// drawing that is already transformed.
void ApplyObjectRotation(ChartDocument& document, const ChartObject& object);

// The corners of `bounds`, top left, top right, bottom right, bottom left, turned with the object.
std::array<DocumentPoint, 4> RotatedCorners(const ChartObject& object);
// Top the largest vertical value, bottom the smallest; left and right likewise. Empty for none.
DocumentRect PointsBoundingBox(std::span<const DocumentPoint> points);
DocumentRect RotatedBoundingBox(const ChartObject& object);

// Fills the turned outline, recorded as a closed polygon with a one-pixel pen, with solid ink.
void FillRotatedOutline(ChartDocument& document, const ChartObject& object);

// -angle brought into 0..359.
int16_t RotationCommentAngle(int angle);
// While a picture is recorded: comments 202 (the centre) and 200 (the angle); the caller closes
// with comment 201 after the unrotated rendering. False when there was no memory for them.
[[nodiscard]] bool WriteRotationComments(ChartDocument& document, const ChartObject& object);

// While a picture is recorded: the rotation comments around `drawUnrotated`, which draws in the
// invisible mode that only pictures keep, then comment 190 that opens the turned rendering.
// Nothing otherwise.
void BeginTurnedRecording(ChartDocument& document, const ChartObject& object,
                          const std::function<void()>& drawUnrotated);
// Comment 191 after the turned rendering, while a picture is recorded.
void EndTurnedRecording(const ChartDocument& document);

// Renders the unrotated object into a new image of the depth; answers the memory layer's code.
using RenderRoutine =
    std::function<ResultCode(ChartDocument&, const ChartObject&, int depth, ImageRecord& image)>;
// Renders at the screen's depth (a one-bit image when that fails), turns the result by `angle`
// and keeps it as the object's cache. Without the memory the object keeps no cache. Nothing for
// an object that is not turned or has no cache.
void BuildRotationCache(ChartDocument& document, ChartObject& object, const RenderRoutine& render);

enum class PlaceholderParts : uint8_t { Fill = 1, Frame = 2, FillAndFrame = 3 };
// The turned bounds as a polygon: filled white, stroked with the pen, or both.
void DrawCachePlaceholder(ChartDocument& document, const ChartObject& object,
                          PlaceholderParts parts);
// Copies the cache centred on the object's pixel bounds, exclusive-or while the pen is in pattern
// exclusive-or mode (so that feedback undoes itself), else or. Without a cache: the placeholder,
// filled and framed.
void DrawRotationCache(ChartDocument& document, const ChartObject& object);

}  // namespace kz::chart
