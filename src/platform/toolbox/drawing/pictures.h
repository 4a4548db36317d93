// Pictures in handles. Their bytes are described in graphics/picture/picture.h.
#pragma once

#include "platform/graphics/picture/picture.h"
#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

// What TbQDError gives after a picture could not be played.
constexpr ResultCode kDamagedPicture = -11005;

// Until TbClosePicture, drawing in the current port is recorded instead of shown. The caller owns
// the handle. Null if memory is short or the port already has an open picture.
[[nodiscard]] Handle TbOpenPicture(const Rect& frame);
// If memory ran out on the way, the picture stays damaged and TbQDError gives kMemoryFull.
void TbClosePicture();
// The handle of the current port's open picture, or null.
Handle OpenPictureHandle();
void TbPicComment(int kind, ByteSpan data = {});

// Plays through the port's procedures, scaled to `rect`, and leaves the port's state as it was.
// A null or damaged picture draws nothing.
void TbDrawPicture(Handle picture, const Rect& rect);

// How the images in pictures shrink. Returns the mode that was in force.
enum class PictureDrawMode : int16_t { Fast = 0, Smooth = 1 };
PictureDrawMode TbSetPictureDrawMode(PictureDrawMode mode);

// The 'PICT' resource, or null.
Handle TbGetPicture(int id);
void TbKillPicture(Handle picture);

// Empty for a null or empty handle.
Rect PictureFrame(Handle picture);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline Handle OpenPicture(const Rect& frame) {
    return TbOpenPicture(frame);
}
inline void ClosePicture() {
    TbClosePicture();
}
inline void AddPictureComment(int kind, ByteSpan data = {}) {
    TbPicComment(kind, data);
}
inline void DrawPicture(Handle picture, const Rect& rect) {
    TbDrawPicture(picture, rect);
}
inline PictureDrawMode SetPictureDrawMode(PictureDrawMode mode) {
    return TbSetPictureDrawMode(mode);
}
inline Handle GetPicture(int id) {
    return TbGetPicture(id);
}
inline void KillPicture(Handle picture) {
    TbKillPicture(picture);
}

}  // namespace toolbox

}  // namespace kz
