// Off-screen worlds: ports with pixels of their own, which never move and are never purged.
#pragma once

#include "platform/byte_io.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

struct GraphicsWorld : Port {
    Image image;  // owns what `surface` shows
};

constexpr int kScreenDepth = 0;

// A white world whose port rectangle is `bounds`. With kScreenDepth the bounds are taken as global
// and the port rectangle starts at (0, 0). Null on failure; TbQDError says why.
[[nodiscard]] GraphicsWorld* TbNewGWorld(int depth, const Rect& bounds,
                                         std::shared_ptr<const ColorTable> colorTable = nullptr);
void TbDisposeGWorld(GraphicsWorld* world);

// With a single device, the current world is just the current port.
inline Port* TbGetGWorld() {
    return TbGetPort();
}
inline void TbSetGWorld(Port* port) {
    TbSetPort(port);
}

inline Surface& TbGetGWorldPixMap(GraphicsWorld& world) {
    return world.surface;
}
// Whether there are pixels to draw on.
inline bool TbLockPixels(const Surface& surface) {
    return surface.IsUsable();
}

// The pixels of an indexed surface, one byte each, row after row without padding.
ByteVector TbConvertPictureBits(const Surface& surface);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline GraphicsWorld* NewGraphicsWorld(
    int depth, const Rect& bounds, std::shared_ptr<const ColorTable> colorTable = nullptr) {
    return TbNewGWorld(depth, bounds, std::move(colorTable));
}
inline void DisposeGraphicsWorld(GraphicsWorld* world) {
    TbDisposeGWorld(world);
}
inline Port* GetGraphicsWorld() {
    return TbGetGWorld();
}
inline void SetGraphicsWorld(Port* port) {
    TbSetGWorld(port);
}
inline Surface& GetGraphicsWorldPixelMap(GraphicsWorld& world) {
    return TbGetGWorldPixMap(world);
}
inline bool LockPixels(const Surface& surface) {
    return TbLockPixels(surface);
}
inline ByteVector ConvertPictureBits(const Surface& surface) {
    return TbConvertPictureBits(surface);
}

}  // namespace toolbox

}  // namespace kz
