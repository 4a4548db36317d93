// Off-screen images of the chart: the pixels of bitmap objects and the drawing caches of text,
// picture and bitmap objects, kept in an `ImageRecord`. An image is drawn into through a port over
// its pixels, copied to the current port or to another image, measured for ink and turned by an
// angle. None of these calls yields; those that allocate answer the memory layer's code and leave
// the record without pixels on failure.
//
// A new image is white at every depth: clear bits for one bit, index 0 of the standard tables for
// 2 to 8 bits, white for 16 and 32 bits.
#pragma once

#include <functional>

#include "chart/objects/image_record.h"
#include "platform/graphics/drawing_state.h"

namespace kz::chart {

// A row would need more than kMaxImageRowBytes bytes.
constexpr ResultCode kImageTooWide = 25;

// The row rule of ImageRowBytes and the size of the pixels; false when a row would need more than
// kMaxImageRowBytes.
struct ImageLayout {
    int32_t rowBytes = 0;
    int32_t size = 0;
};
[[nodiscard]] bool ImageLayoutFor(int depth, const Rect& bounds, ImageLayout& layout);

// A white image of the depth over `bounds`. Fails with kImageTooWide or kMemoryFull.
[[nodiscard]] ResultCode NewImage(int depth, const Rect& bounds, ImageRecord& image);
void DisposeImage(ImageRecord& image);
// The record and a copy of its pixels; on failure `copy` has none.
[[nodiscard]] ResultCode CopyImage(const ImageRecord& image, ImageRecord& copy);

// The pixels as a surface; an empty surface for an image without pixels. Valid while the record
// keeps them.
Surface ImageBitMap(const ImageRecord& image);

// Runs `draw` with a port over the image current (clip and visible region its bounds, black
// foreground, the previous port's pen and text), then makes the previous port current again.
// Nothing for an image without pixels.
void DrawIntoImage(ImageRecord& image, const std::function<void()>& draw);

// Copies into the current port through its procedures, clip and open picture.
void CopyImageToPort(const ImageRecord& image, const Rect& sourceRect, const Rect& destinationRect,
                     TransferMode mode, const Region* mask = nullptr);
// Stretches when the rectangles differ; depths may differ.
void CopyImageToImage(const ImageRecord& source, ImageRecord& destination, const Rect& sourceRect,
                      const Rect& destinationRect, TransferMode mode);

// A one-bit image's bounds narrowed to the rows and columns with set bits; an image without set
// bits gives an empty rectangle (bottom = top). Deeper images answer their bounds.
Rect ImageInkBounds(const ImageRecord& image);
// The same for a bit map: `rect` is moved and narrowed as the bit map's bounds are to its inked
// part; left alone when no bit is set.
void BitMapInkBounds(Rect& rect, const Surface& bitMap);

// The part of `source` inside `frame` turned by `degrees` (counter-clockwise on screen) into a new
// white image of the same depth, whose bounds hold the turned frame about (0, 0). The degrees
// become radians with the chart's divisor. False, and `turned` without pixels, when it cannot be
// made.
[[nodiscard]] bool RotateImage(int degrees, const Rect& frame, const ImageRecord& source,
                               ImageRecord& turned);

}  // namespace kz::chart
