// GIF files of the application's pictures, which browsers cannot show as they are stored. A
// picture is drawn into an 8-bit off-screen world and its pixels are encoded with the variable-
// length-code LZW of the GIF standard. Nothing here yields.
#pragma once

#include <cstdint>
#include <span>

#include "platform/byte_io.h"
#include "platform/graphics/color.h"
#include "platform/handle.h"

namespace kz {

// A new handle with the whole GIF file, owned by the caller; null when the picture is empty or
// memory is short.
Handle GifWriter(Handle picture);

// Appends the whole file for `pixels`, one colour index a byte, row after row. With a
// transparency start of 0 or more a white colour is made transparent: the top-left pixel's when it
// is white, else the table's first white, else the start itself.
void WriteGifImage(ByteVector& buffer, std::span<const uint8_t> pixels, int width, int height,
                   bool interlaced, uint8_t background, int transparencyStart,
                   const ColorTable& colors);

// Appends the image data: the codes of the pixels in sub-blocks of at most 254 bytes, without the
// block terminator. `initialCodeSize` is the minimum code size plus one.
void LzwEncode(ByteVector& buffer, std::span<const uint8_t> pixels, int initialCodeSize);

}  // namespace kz
