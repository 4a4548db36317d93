// The mouse pointer.
#pragma once

#include <cstdint>

#include "platform/graphics/image_resources.h"
#include "platform/handle.h"

namespace kz {

using CursorHandle = Cursor**;

// The layer's own cursors, which a display shows in the host's style.
constexpr int16_t kIBeamCursorId = 1;
constexpr int16_t kCrossCursorId = 2;
constexpr int16_t kPlusCursorId = 3;
constexpr int16_t kWatchCursorId = 4;
const Cursor& ArrowCursor();

// A 'CURS' resource or one of the layer's own; null when missing or damaged.
CursorHandle TbGetCursor(int16_t id);
void TbSetCursor(const Cursor& cursor);
// Shows the arrow.
void TbInitCursor();
void TbShowCursor();

// A 'crsr' resource, shown by its black-and-white image. The caller disposes of the copy.
CursorHandle TbGetCCursor(int16_t id);
void TbSetCCursor(CursorHandle cursor);
void TbDisposeCCursor(CursorHandle cursor);

}  // namespace kz
