// What the records of an enhanced metafile draw, read and checked whole: the player's side of the
// format. Each operation carries what was in force for it (brush, colours, raster operation,
// font, clip), in the coordinates of the records.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/metafile_recorder.h"

namespace kz::emr {

struct FillOp {
    Region area;
    GdiBrush brush;
    FillColors colors;
};
struct InvertOp {
    Region area;
};
struct BitsOp {
    Image image;
    Rect to;
    SourceRop rop;
};
struct TextOp {
    MetafileFont font;
    std::u32string text;
    Point reference;
    uint32_t align;
    bool opaqueBack;
    Color fore;
    Color back;
};
struct Op {
    std::variant<FillOp, InvertOp, BitsOp, TextOp> what;
    std::optional<Region> clip;
};

// The operations of the metafile and the pixels its frame covers; nothing when the header or any
// record is damaged.
std::optional<std::vector<Op>> ReadOps(ByteSpan bits, Rect& frame);

// The frame in pixels of the screen, each edge rounded.
Rect PixelFrameOf(const MetafileFrame& frame);

}  // namespace kz::emr
