// Playing enhanced metafiles. The records are read through a bounds-checked reader and checked
// whole before anything is drawn, so a damaged metafile draws nothing. Records that the player
// does not know are passed over; those it knows are the ones the recorder writes.
#pragma once

#include "platform/graphics/device_context.h"
#include "platform/graphics/drawing_state.h"
#include "platform/graphics/enhanced_metafile.h"

namespace kz {

// The frame in pixels of the screen, each edge rounded; empty without a sound header.
Rect MetafilePixelFrame(ByteSpan bits);

// Whether the header and every record are whole and well formed.
bool IsSoundMetafile(ByteSpan bits);

// Draws the metafile with its frame scaled to `destination`, through the context's clip and its
// recorder, if it has one. Gives false, having drawn nothing, for a damaged metafile.
bool PlayMetafile(ByteSpan bits, const Rect& destination, DeviceContext& context);

// The same into a picture being recorded or a port's procedures, within `clip`. Raster operations
// that the transfer modes lack come as near as they can.
bool PlayMetafile(ByteSpan bits, const Rect& destination, DrawingTarget& target,
                  const Region& clip = kEverywhere);

}  // namespace kz
