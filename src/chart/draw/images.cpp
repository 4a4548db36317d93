/*
 * Images are made, copied, measured for ink and turned here, with the pixels held in a locked
 * handle that the record owns. A drawing or copying call goes through ImageBitMap, which turns the
 * record into a surface holding a raw pointer and no ownership. The pixel helpers read and write
 * single values at any depth, and both the ink scan and the turning loop rest on them. RotateImage
 * ties the pieces together: it brings the source to the frame's size, sizes the result from the
 * turned corners, then fills it by looking back into the source for each destination pixel.
 */
#include "chart/draw/images.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/objects/document_units.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/pixel_depths.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

constexpr int kBitsPerByte = 8;

// One pixel's value, whatever the depth: an index, a 16-bit or a 32-bit colour.
uint32_t PixelValue(const Surface& surface, int row, int column) {
    // Rows and columns count from 0 at the first stored pixel, not from the surface's bounds. The
    // row offset is widened to ptrdiff_t before the multiplication, so a large image does not
    // overflow an int.
    const uint8_t* line = surface.pixels + ptrdiff_t{row} * surface.rowBytes;
    const int depth = surface.depth;
    if (depth == kHighColourDepth) {
        // The copy through memcpy needs no alignment and keeps the bytes in memory order.
        // SetPixelValue does the same, so a value read from one surface and written to another of
        // that depth arrives unchanged.
        uint16_t value;
        std::memcpy(&value, line + 2 * column, sizeof value);
        return value;
    }
    if (depth == kTrueColourDepth) {
        uint32_t value;
        std::memcpy(&value, line + 4 * column, sizeof value);
        return value;
    }
    // Small pixels are packed from the high bits of each byte down. At depth 2, column 5 starts at
    // bit 10: byte 1, shift 8 - 2 - 2 = 4, so the value is bits 5 and 4 of that byte.
    const int bit = column * depth;
    const int shift = kBitsPerByte - depth - bit % kBitsPerByte;
    return (line[bit / kBitsPerByte] >> shift) & ((1u << depth) - 1);
}

// The counterpart of PixelValue, with the same row, column and packing rules. Below 16 bits it
// rewrites the whole byte but changes only the pixel's own bits, and surplus high bits of the
// value are masked off so that they cannot spill into a neighbour.
void SetPixelValue(const Surface& surface, int row, int column, uint32_t value) {
    uint8_t* line = surface.pixels + ptrdiff_t{row} * surface.rowBytes;
    const int depth = surface.depth;
    if (depth == kHighColourDepth) {
        const auto narrow = static_cast<uint16_t>(value);
        std::memcpy(line + 2 * column, &narrow, sizeof narrow);
        return;
    }
    if (depth == kTrueColourDepth) {
        std::memcpy(line + 4 * column, &value, sizeof value);
        return;
    }
    const int bit = column * depth;
    const int shift = kBitsPerByte - depth - bit % kBitsPerByte;
    const auto mask = static_cast<uint8_t>(((1u << depth) - 1) << shift);
    uint8_t& byte = line[bit / kBitsPerByte];
    byte = static_cast<uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

// A point relative to a rectangle's centre (the half sizes rounded down), in 16.16 pixels.
struct FixedPoint {
    Fixed x = 0;
    Fixed y = 0;
};

struct Turn {
    Fract sine = 0;
    Fract cosine = 0;
};

Turn TurnFor(int degrees) {
    const Fixed radians = toolbox::DivideFixed(toolbox::IntegerToFixed(degrees), kDegreesPerRadian);
    return {toolbox::FractionSine(radians), toolbox::FractionCosine(radians)};
}

// x' = x cos + y sin, y' = x sin - y cos: the vertical axis points down before the turn and up
// after it.
FixedPoint Turned(const Turn& turn, FixedPoint point) {
    return {toolbox::MultiplyByFraction(turn.cosine, point.x) +
                toolbox::MultiplyByFraction(turn.sine, point.y),
            toolbox::MultiplyByFraction(turn.sine, point.x) -
                toolbox::MultiplyByFraction(turn.cosine, point.y)};
}

// The corners of a rectangle of this size about its centre: top left, top right, bottom right,
// bottom left.
std::array<FixedPoint, 4> CornersAboutCentre(int width, int height) {
    // An odd size puts its extra pixel on the right and at the bottom: width 5 runs from -2 to 3.
    // TurnPixels halves its sizes the same way, and the two must agree or the picture shifts
    // inside its bounds.
    const int left = -(width / 2);
    const int top = -(height / 2);
    const int right = left + width;
    const int bottom = top + height;
    return {{{toolbox::IntegerToFixed(left), toolbox::IntegerToFixed(top)},
             {toolbox::IntegerToFixed(right), toolbox::IntegerToFixed(top)},
             {toolbox::IntegerToFixed(right), toolbox::IntegerToFixed(bottom)},
             {toolbox::IntegerToFixed(left), toolbox::IntegerToFixed(bottom)}}};
}

// Halves away from zero.
int RoundAway(Fixed value) {
    // The magnitude is rounded and the sign put back, because shifting a negative value directly
    // would round towards minus infinity. For -1.5 the magnitude becomes 2 and the answer -2.
    const int32_t magnitude = (std::abs(value) + kFixedOne / 2) >> 16;
    return value < 0 ? -magnitude : magnitude;
}

// The smallest whole-pixel box about (0, 0) that holds the four turned and rounded corners. Turned
// answers with y pointing up, so y is negated to get back to pixel rows. A frame 4 wide and 2 high
// turned by 90 degrees gives left -1, right 1, top -2, bottom 2.
Rect TurnedBounds(const Turn& turn, int width, int height) {
    int left = INT16_MAX, right = INT16_MIN, top = INT16_MAX, bottom = INT16_MIN;
    for (const FixedPoint& corner : CornersAboutCentre(width, height)) {
        const FixedPoint turned = Turned(turn, corner);
        const int h = RoundAway(turned.x);
        const int v = -RoundAway(turned.y);
        left = std::min(left, h);
        right = std::max(right, h);
        top = std::min(top, v);
        bottom = std::max(bottom, v);
    }
    return {top, left, bottom, right};
}

// Walks the destination row by row; each pixel takes the source pixel that holds its centre once
// turned back. Sampling centres rather than corners keeps a quarter turn from losing a row.
void TurnPixels(const Turn& back, const Surface& source, const Surface& destination) {
    const int width = destination.bounds.Width();
    const int height = destination.bounds.Height();
    constexpr Fixed kHalfPixel = kFixedOne / 2;
    // Only the size of the destination counts here; its bounds are taken to be centred as
    // TurnedBounds makes them. The half pixel moves from the corner of the first pixel to its
    // centre.
    const FixedPoint firstCentre{toolbox::IntegerToFixed(-(width / 2)) + kHalfPixel,
                                 toolbox::IntegerToFixed(-(height / 2)) + kHalfPixel};
    // The turn is linear, so one step right or down in the destination is a constant step in the
    // source. The loops therefore only add, instead of multiplying for every pixel.
    const FixedPoint columnStep = Turned(back, {kFixedOne, 0});
    const FixedPoint rowStep = Turned(back, {0, kFixedOne});
    const int sourceWidth = source.bounds.Width();
    const int sourceHeight = source.bounds.Height();
    const Fixed centreColumn = toolbox::IntegerToFixed(sourceWidth / 2);
    const Fixed centreRow = toolbox::IntegerToFixed(sourceHeight / 2);
    FixedPoint rowStart = Turned(back, firstCentre);
    for (int row = 0; row < height; ++row) {
        FixedPoint at = rowStart;
        for (int column = 0; column < width; ++column) {
            // The shift rounds down, so a position of -0.5 becomes -1 and fails the range test; a
            // division would have truncated it to column 0.
            const int sourceColumn = (centreColumn + at.x) >> 16;
            // The turned y points up while source rows go down, hence the subtraction. With a 4 by
            // 2 source and a quarter turn, the first destination centre (-0.5, -1.5) turns back to
            // (1.5, 0.5), which is column 3, row 0: the source's top right pixel lands at the top
            // left.
            const int sourceRow = (centreRow - at.y) >> 16;
            if (sourceColumn >= 0 && sourceColumn < sourceWidth && sourceRow >= 0 &&
                sourceRow < sourceHeight) {
                // The value is copied without colour conversion, so both surfaces must have the
                // same depth. Destination pixels that fall outside the source are not written and
                // keep the white that NewImage gave them.
                SetPixelValue(destination, row, column,
                              PixelValue(source, sourceRow, sourceColumn));
            }
            at.x += columnStep.x;
            at.y += columnStep.y;
        }
        rowStart.x += rowStep.x;
        rowStart.y += rowStep.y;
    }
}

}  // namespace

bool ImageLayoutFor(int depth, const Rect& bounds, ImageLayout& layout) {
    layout.rowBytes = ImageRowBytes(bounds.Width(), depth);
    // An upside-down rectangle counts as height 0. The layout is filled in even when the answer is
    // false.
    layout.size = layout.rowBytes * std::max(0, bounds.Height());
    return layout.rowBytes <= kMaxImageRowBytes;
}

ResultCode NewImage(int depth, const Rect& bounds, ImageRecord& image) {
    // The old pixels go first, so every failure below leaves the record without any, and the old
    // and new images never need memory together.
    image.Drop();
    ImageLayout layout;
    if (!ImageLayoutFor(depth, bounds, layout)) return kImageTooWide;
    OwnedHandle pixels(toolbox::NewHandleClear(layout.size));
    if (pixels == nullptr) return toolbox::MemoryError();
    // The handle stays locked because surfaces from ImageBitMap hold its bare address; a block
    // that moved would leave them pointing elsewhere.
    toolbox::LockHandle(pixels.get());
    image.pixels = std::move(pixels);
    image.size = layout.size;
    image.depth = static_cast<int16_t>(depth);
    image.rowBytes = static_cast<int16_t>(layout.rowBytes);
    image.bounds = bounds;
    // Cleared memory already reads as white up to 8 bits, but a zero 16-bit or 32-bit pixel is
    // black.
    if (depth > kBitsPerByte) Canvas(ImageBitMap(image)).Fill(bounds, kWhitePixel);
    return kNoError;
}

void DisposeImage(ImageRecord& image) {
    image.Drop();
}

ResultCode CopyImage(const ImageRecord& image, ImageRecord& copy) {
    copy.Drop();
    // Copying an image without pixels succeeds and leaves an empty copy.
    if (image.Empty()) return kNoError;
    OwnedHandle pixels(toolbox::CopyHandle(image.pixels.get()));
    if (pixels == nullptr) return toolbox::MemoryError();
    toolbox::LockHandle(pixels.get());
    copy.pixels = std::move(pixels);
    copy.size = image.size;
    copy.temporaryMemory = image.temporaryMemory;
    copy.depth = image.depth;
    copy.rowBytes = image.rowBytes;
    copy.bounds = image.bounds;
    return kNoError;
}

Surface ImageBitMap(const ImageRecord& image) {
    if (image.Empty()) return Surface{};
    Surface surface;
    surface.pixels = reinterpret_cast<uint8_t*>(*image.pixels.get());
    surface.rowBytes = image.rowBytes;
    surface.bounds = image.bounds;
    surface.depth = image.depth;
    return surface;
}

void DrawIntoImage(ImageRecord& image, const std::function<void()>& draw) {
    if (image.Empty()) return;
    const Port& previous = CurrentPort();
    Port port;
    SetPortSurface(port, ImageBitMap(image));
    port.pen = previous.pen;
    port.text = previous.text;
    port.foreColor = kBlackColor;
    port.clip = image.bounds;
    // Declared after the port it makes current, the guard is destroyed before it, so the current
    // port never refers to a port that is gone.
    const ScopedPort current(&port);
    draw();
}

void CopyImageToPort(const ImageRecord& image, const Rect& sourceRect, const Rect& destinationRect,
                     TransferMode mode, const Region* mask) {
    if (image.Empty()) return;
    toolbox::CopyBits(ImageBitMap(image), CurrentPort().surface, sourceRect, destinationRect, mode,
                      mask);
}

void CopyImageToImage(const ImageRecord& source, ImageRecord& destination, const Rect& sourceRect,
                      const Rect& destinationRect, TransferMode mode) {
    if (source.Empty() || destination.Empty()) return;
    // The copy works directly on the destination's surface, so the current port need not be
    // switched.
    Canvas(ImageBitMap(destination))
        .Copy({ImageBitMap(source), sourceRect, destinationRect, mode, nullptr});
}

void BitMapInkBounds(Rect& rect, const Surface& bitMap) {
    const Rect& bounds = bitMap.bounds;
    int top = INT16_MAX, left = INT16_MAX, bottom = INT16_MIN, right = INT16_MIN;
    for (int row = 0; row < bounds.Height(); ++row) {
        for (int column = 0; column < bounds.Width(); ++column) {
            if (PixelValue(bitMap, row, column) == 0) continue;
            top = std::min(top, row);
            // Bottom and right are exclusive. A single set pixel at row 2, column 3 moves a
            // rectangle starting at (top 10, left 20) to top 12, left 23, bottom 13, right 24.
            bottom = std::max(bottom, row + 1);
            left = std::min(left, column);
            right = std::max(right, column + 1);
        }
    }
    // Without ink the starting extremes are still crossed; one set pixel is enough to make bottom
    // greater than top.
    if (bottom < top) return;
    rect = {rect.top + top, rect.left + left, rect.top + bottom, rect.left + right};
}

Rect ImageInkBounds(const ImageRecord& image) {
    const Rect& bounds = image.bounds;
    if (image.depth != 1 || image.Empty()) return bounds;
    // Only the top left corner matters as a base for the offsets. The rectangle starts empty
    // because BitMapInkBounds leaves it alone when nothing is set.
    Rect ink{bounds.top, bounds.left, bounds.top, bounds.left};
    BitMapInkBounds(ink, ImageBitMap(image));
    return ink;
}

bool RotateImage(int degrees, const Rect& frame, const ImageRecord& source, ImageRecord& turned) {
    // This empties the result before the source is looked at, so the two must be different
    // records.
    turned.Drop();
    if (source.Empty()) return false;
    // The frame's part of the source, at the frame's size, unless the source is just that.
    ImageRecord scaled;
    const ImageRecord* from = &source;
    if (source.bounds.Width() != frame.Width() || source.bounds.Height() != frame.Height()) {
        if (NewImage(source.depth, {0, 0, frame.Height(), frame.Width()}, scaled) != kNoError) {
            return false;
        }
        CopyImageToImage(source, scaled, frame, scaled.bounds, TransferMode::SourceCopy);
        from = &scaled;
    }
    const Turn turn = TurnFor(degrees);
    if (NewImage(source.depth, TurnedBounds(turn, frame.Width(), frame.Height()), turned) !=
        kNoError) {
        return false;
    }
    // Negating the sine gives the opposite angle, since the cosine is the same for both.
    // TurnPixels needs that direction because it goes from destination to source.
    const Turn back{-turn.sine, turn.cosine};
    TurnPixels(back, ImageBitMap(*from), ImageBitMap(turned));
    return true;
}

}  // namespace kz::chart
