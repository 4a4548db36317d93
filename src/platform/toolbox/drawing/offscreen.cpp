/*
 * Makes and frees off-screen ports, and unpacks indexed pixels into bytes. A new world gets its
 * image first, and the port part is then pointed at it.
 */
#include "platform/toolbox/drawing/offscreen.h"

#include "platform/graphics/pixel_depths.h"
#include "platform/graphics/pixel_format.h"
#include "platform/toolbox/drawing/port_internals.h"
#include "platform/toolbox/drawing/screen.h"

namespace kz {

GraphicsWorld* TbNewGWorld(int depth, const Rect& bounds,
                           std::shared_ptr<const ColorTable> colorTable) {
    const bool isLikeScreen = depth == kScreenDepth;
    const Rect local = isLikeScreen ? bounds.Moved(-bounds.left, -bounds.top) : bounds;
    // The depth is replaced only after the test above has been remembered.
    if (isLikeScreen) depth = ScreenSurface().depth;
    if (!colorTable && depth > kBitMapDepth && depth <= kMostIndexedDepth)
        colorTable = StandardColorTable(depth);

    std::optional<Image> image = Image::Create(local, depth, std::move(colorTable));
    // Success clears the error too. Empty bounds count as a bad parameter, any other failure as
    // lack of memory.
    SetDrawingError(image ? kNoError : local.IsEmpty() ? kBadParameter : kMemoryFull);
    if (!image) return nullptr;
    if (image->colorTable) Canvas(*image).Fill(local, kWhitePixel);

    auto* world = new GraphicsWorld;
    world->image = std::move(*image);
    world->portRect = local;
    world->surfacePosition = local.TopLeft();
    // Comes after the move, so that the port shows the image the world owns.
    SetPortSurface(*world, world->image);
    return world;
}

void TbDisposeGWorld(GraphicsWorld* world) {
    delete world;
}

ByteVector TbConvertPictureBits(const Surface& surface) {
    ByteVector indexes;
    if (!surface.IsUsable() || !surface.IsIndexed()) return indexes;
    // Widened before multiplying, so that a large surface cannot overflow an int.
    indexes.reserve(static_cast<size_t>(surface.bounds.Width()) * surface.bounds.Height());
    for (int v = surface.bounds.top; v < surface.bounds.bottom; ++v) {
        for (int column = 0; column < surface.bounds.Width(); ++column) {
            // Rows go by coordinate, columns by distance from the left edge. In a surface 3 wide,
            // byte 4 is column 1 of the second row.
            indexes.push_back(
                static_cast<uint8_t>(LoadPixel(surface.Row(v), column, surface.depth)));
        }
    }
    return indexes;
}

}  // namespace kz
