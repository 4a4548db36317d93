// The operands of variable length: polygons, regions and images. Readers report damage by failing
// the ByteReader.
#pragma once

#include "platform/graphics/drawing_state.h"
#include "platform/graphics/picture/opcodes.h"
#include "platform/graphics/pixel_map_codec.h"

namespace kz {

// These two store their length in a word. Nothing for one that is too intricate for that.
std::optional<ByteVector> EncodePolygon(const Polygon& polygon);
std::optional<ByteVector> EncodeRegion(const Region& region);
Polygon ReadPolygon(ByteReader& reader);
Region ReadRegion(ByteReader& reader);

// Row lengths are stored in 14 bits.
constexpr int kMaxPictureImageWidth = 4095;

// The opcode and its data for a transfer whose source is usable and no wider than that, and whose
// mask, if it has one, EncodeRegion accepts.
void WriteBitsOperation(ByteWriter& writer, const BitsTransfer& transfer);

enum class PixelRows : uint8_t { Decode, Skip };

struct BitsOperands {
    Image image;  // without pixels if they were skipped or there are none
    Rect sourceRect;
    Rect destinationRect;
    TransferMode mode = TransferMode::SourceCopy;
    std::optional<Region> mask;
};

BitsOperands ReadBitsOperands(ByteReader& reader, PictureOp op, PixelRows rows);

// Gives the black and white form of a pixel pattern.
Pattern ReadPixelPattern(ByteReader& reader);

}  // namespace kz
