// Off-screen images as objects hold them: the drawing cache of text, picture and bitmap objects
// (the image turned by the object's rotation) and the pixels of a bitmap. Stored layout (22 bytes):
//
//   +0 handle of the pixel data (written 0)   +4 s32 size of the pixel data
//   +8 byte taken from temporary memory         +9 byte unused
//   +10 s16 pixel depth (1, 2, 4, 8, 16, 32)    +12 s16 bytes per row
//   +14 bounds, four s16 (top, left, bottom, right)
//
// A cache is rebuilt on demand, so it is dropped whenever it is copied, loaded or made stale; only
// a bitmap's pixels travel through documents, after the object record.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {

constexpr size_t kImageRecordSize = 22;
// Rows are whole 16-bit words; an image whose rows would need more cannot be made.
constexpr int32_t kMaxImageRowBytes = 8190;

struct ImageRecord {
    OwnedHandle pixels;  // none when there is no image
    int32_t size = 0;
    uint8_t temporaryMemory = 0;
    int16_t depth = 0;
    int16_t rowBytes = 0;
    Rect bounds;

    bool Empty() const { return pixels == nullptr; }
    // Disposes of the pixels and clears the record.
    void Drop();
};

// ((width x depth - 1) / 16) x 2 + 2, or 0 when the width or depth is not positive.
int32_t ImageRowBytes(int32_t width, int32_t depth);

}  // namespace kz::chart
