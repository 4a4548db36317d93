#include "platform/graphics/metafile_player.h"

#include <cmath>
#include <variant>

#include "platform/graphics/canvas.h"
#include "platform/graphics/font_names.h"
#include "platform/graphics/metafile_recorder.h"
#include "platform/graphics/metafile_records.h"
#include "platform/graphics/scaling.h"
#include "platform/toolbox/character_sets.h"

namespace kz {

namespace {

constexpr uint32_t kRecordLimit = 1'000'000;
constexpr int64_t kPixelLimit = int64_t{16} << 20;
constexpr uint32_t kLeastRecordSize = 8;

// --- What the records draw, checked and decoded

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

using MetafileObject = std::variant<std::monostate, GdiBrush, MetafileFont>;

int16_t Clamped(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, -32767, 32767));
}

// Region data at the reader's place, of `size` bytes; nothing when damaged.
std::optional<Region> ReadRegionData(ByteReader& in, uint32_t size) {
    const size_t start = in.Position();
    const uint32_t headerSize = in.U32();
    const uint32_t type = in.U32();
    const uint32_t count = in.U32();
    if (!in.Ok() || headerSize < emr::kRegionHeaderSize || type != emr::kRegionRectangles ||
        size < headerSize || count > (size - headerSize) / 16) {
        return std::nullopt;
    }
    in.Seek(start + headerSize);
    std::vector<Rect> rects;
    rects.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        const int32_t left = in.I32();
        const int32_t top = in.I32();
        const int32_t right = in.I32();
        const int32_t bottom = in.I32();
        rects.push_back(ClampedRect(top, left, bottom, right));
    }
    if (!in.Ok()) return std::nullopt;
    return Region::UnionOf(rects);
}

std::optional<GdiBrush> StockBrush(uint32_t index) {
    switch (index & ~emr::kStockObject) {
        case 0: return GdiBrush{GdiBrush::Kind::Solid, kWhitePixel, kBlackPattern};
        case 1: return GdiBrush{GdiBrush::Kind::Solid, kStockLightGrey, kBlackPattern};
        case 2: return GdiBrush{GdiBrush::Kind::Solid, kStockGrey, kBlackPattern};
        case 3: return GdiBrush{GdiBrush::Kind::Solid, kStockDarkGrey, kBlackPattern};
        case 4: return GdiBrush{GdiBrush::Kind::Solid, kBlackPixel, kBlackPattern};
        case 5: return GdiBrush{};
        default: return std::nullopt;
    }
}

// The six hatches, set bits in the brush's colour.
constexpr Pattern kHatches[emr::kHatchKinds] = {
    {{0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}},  // horizontal
    {{0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}},  // vertical
    {{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},  // down to the right
    {{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},  // up to the right
    {{0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}},  // cross
    {{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},  // diagonal cross
};

// A bitmap info header and its colour table at `infoOffset`, and the bits at `bitsOffset`, both
// from the record's start: a 32-bit image, or nothing.
std::optional<Image> ReadBitmap(ByteSpan record, uint32_t infoOffset, uint32_t infoSize,
                                uint32_t bitsOffset, uint32_t bitsSize) {
    if (infoOffset > record.size() || infoSize > record.size() - infoOffset ||
        bitsOffset > record.size() || bitsSize > record.size() - bitsOffset ||
        infoSize < emr::kBitmapInfoSize) {
        return std::nullopt;
    }
    ByteReader info(record.subspan(infoOffset, infoSize), ByteOrder::Little);
    const uint32_t headerSize = info.U32();
    const int32_t width = info.I32();
    const int32_t signedHeight = info.I32();
    info.Skip(2);
    const uint16_t depth = info.U16();
    const uint32_t compression = info.U32();
    info.Skip(12);
    uint32_t colorsUsed = info.U32();
    if (!info.Ok() || headerSize < emr::kBitmapInfoSize || headerSize > infoSize ||
        compression != emr::kRgbBits || width <= 0 || signedHeight == 0 ||
        signedHeight == INT32_MIN) {
        return std::nullopt;
    }
    const int32_t height = std::abs(signedHeight);
    if (int64_t{width} * height > kPixelLimit || width > 32767 || height > 32767) {
        return std::nullopt;
    }
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32) return std::nullopt;
    std::vector<Color> table;
    if (depth <= 8) {
        if (colorsUsed == 0 || colorsUsed > (1u << depth)) colorsUsed = 1u << depth;
        info.Seek(headerSize);
        for (uint32_t index = 0; index < colorsUsed; ++index) {
            const uint8_t blue = info.U8();
            const uint8_t green = info.U8();
            const uint8_t red = info.U8();
            info.Skip(1);
            table.push_back(MakeColor(red, green, blue));
        }
        if (!info.Ok()) return std::nullopt;
    }
    const int64_t stride = (int64_t{width} * depth + 31) / 32 * 4;
    if (stride * height > bitsSize) return std::nullopt;
    std::optional<Image> image = Image::Create(Rect(0, 0, height, width), 32);
    if (!image) return std::nullopt;
    const uint8_t* bits = record.data() + bitsOffset;
    for (int32_t row = 0; row < height; ++row) {
        // Rows come from the bottom unless the height is negative.
        const uint8_t* source = bits + stride * (signedHeight < 0 ? row : height - 1 - row);
        auto* pixel = reinterpret_cast<Color*>(image->Row(row));
        for (int32_t column = 0; column < width; ++column, ++pixel) {
            if (depth >= 24) {
                const uint8_t* at = source + int64_t{column} * (depth / 8);
                *pixel = MakeColor(at[2], at[1], at[0]);
                continue;
            }
            const int64_t bit = int64_t{column} * depth;
            const unsigned byte = source[bit / 8];
            const unsigned index = (byte >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
            *pixel = index < table.size() ? table[index] : kBlackPixel;
        }
    }
    return image;
}

class RecordReader {
public:
    explicit RecordReader(ByteSpan bits) : bits_(bits) {}

    // Every record, or nothing when one is damaged.
    std::optional<std::vector<Op>> ReadAll();

private:
    bool ReadRecord(uint32_t type, ByteSpan record);
    bool ReadCreateBrush(ByteReader& in);
    bool ReadMonoBrush(ByteReader& in, ByteSpan record);
    bool ReadFont(ByteReader& in);
    bool ReadFill(ByteReader& in);
    bool ReadInvert(ByteReader& in);
    bool ReadClip(ByteReader& in);
    bool ReadBits(ByteReader& in, ByteSpan record);
    bool ReadText(ByteReader& in, ByteSpan record);
    MetafileObject* ObjectAt(uint32_t index);
    void Add(decltype(Op::what) what) { ops_.push_back(Op{std::move(what), clip_}); }

    ByteSpan bits_;
    std::vector<Op> ops_;
    std::vector<MetafileObject> objects_;
    FillColors colors_;
    uint32_t align_ = 0;
    std::optional<Region> clip_;
    std::optional<MetafileFont> font_;
};

MetafileObject* RecordReader::ObjectAt(uint32_t index) {
    if (index == 0 || index >= objects_.size()) return nullptr;
    return &objects_[index];
}

std::optional<std::vector<Op>> RecordReader::ReadAll() {
    ByteReader in(bits_, ByteOrder::Little);
    in.Skip(48);
    const uint16_t handles = in.U16();
    if (!in.Ok()) return std::nullopt;
    objects_.resize(std::max<size_t>(handles, 1));
    in.Seek(0);
    for (uint32_t count = 0; count < kRecordLimit; ++count) {
        const size_t start = in.Position();
        const uint32_t type = in.U32();
        const uint32_t size = in.U32();
        if (!in.Ok() || size < kLeastRecordSize || size % 4 != 0 || size > bits_.size() - start) {
            return std::nullopt;
        }
        if (type == emr::kEnd) return std::move(ops_);
        if (count > 0 && type == emr::kHeader) return std::nullopt;
        if (count > 0 && !ReadRecord(type, bits_.subspan(start, size))) return std::nullopt;
        in.Seek(start + size);
    }
    return std::nullopt;
}

bool RecordReader::ReadRecord(uint32_t type, ByteSpan record) {
    ByteReader in(record, ByteOrder::Little);
    in.Skip(8);
    switch (type) {
        case emr::kSetTextColor: colors_.text = emr::ColorOfRef(in.U32()); break;
        case emr::kSetBackColor: colors_.back = emr::ColorOfRef(in.U32()); break;
        case emr::kSetBackMode: colors_.opaqueBack = in.U32() != emr::kTransparent; break;
        case emr::kSetRasterOp: colors_.op = emr::RasterOpOf(in.U32()); break;
        case emr::kSetTextAlign: align_ = in.U32(); break;
        case emr::kCreateBrush: return ReadCreateBrush(in);
        case emr::kCreateMonoBrush: return ReadMonoBrush(in, record);
        case emr::kCreateFont: return ReadFont(in);
        case emr::kSelectObject: {
            const uint32_t index = in.U32();
            if ((index & emr::kStockObject) != 0) break;
            MetafileObject* object = ObjectAt(index);
            if (object == nullptr) return false;
            if (const auto* font = std::get_if<MetafileFont>(object)) font_ = *font;
            break;
        }
        case emr::kDeleteObject: {
            MetafileObject* object = ObjectAt(in.U32());
            if (object == nullptr) return false;
            *object = std::monostate{};
            break;
        }
        case emr::kFillRegion: return ReadFill(in);
        case emr::kInvertRegion: return ReadInvert(in);
        case emr::kSelectClip: return ReadClip(in);
        case emr::kStretchBits: return ReadBits(in, record);
        case emr::kText: return ReadText(in, record);
        default: break;  // passed over
    }
    return in.Ok();
}

bool RecordReader::ReadCreateBrush(ByteReader& in) {
    MetafileObject* object = ObjectAt(in.U32());
    const uint32_t style = in.U32();
    const Color color = emr::ColorOfRef(in.U32());
    const uint32_t hatch = in.U32();
    if (!in.Ok() || object == nullptr) return false;
    switch (style) {
        case emr::kSolidBrush:
            *object = GdiBrush{GdiBrush::Kind::Solid, color, kBlackPattern};
            break;
        case emr::kHatchedBrush:
            *object = GdiBrush{GdiBrush::Kind::Hatch, color,
                               kHatches[hatch < emr::kHatchKinds ? hatch : 0]};
            break;
        default: *object = GdiBrush{}; break;
    }
    return true;
}

bool RecordReader::ReadMonoBrush(ByteReader& in, ByteSpan record) {
    MetafileObject* object = ObjectAt(in.U32());
    in.Skip(4);
    const uint32_t infoOffset = in.U32();
    const uint32_t infoSize = in.U32();
    const uint32_t bitsOffset = in.U32();
    const uint32_t bitsSize = in.U32();
    if (!in.Ok() || object == nullptr) return false;
    const std::optional<Image> image =
        ReadBitmap(record, infoOffset, infoSize, bitsOffset, bitsSize);
    if (!image) return false;
    // Clear bits paint in the text colour: they are the pattern's set bits.
    Pattern pattern;
    for (int row = 0; row < 8; ++row) {
        uint8_t bits = 0;
        for (int column = 0; column < 8; ++column) {
            const Point point(row % image->bounds.bottom, column % image->bounds.right);
            if (image->ColorAt(point) == kBlackPixel) bits |= static_cast<uint8_t>(0x80 >> column);
        }
        pattern.rows[row] = bits;
    }
    *object = GdiBrush{GdiBrush::Kind::Pattern, kBlackPixel, pattern};
    return true;
}

bool RecordReader::ReadFont(ByteReader& in) {
    MetafileObject* object = ObjectAt(in.U32());
    const int32_t height = in.I32();
    const int32_t width = in.I32();
    in.Skip(8);
    const int32_t weight = in.I32();
    const bool italic = in.U8() != 0;
    const bool underline = in.U8() != 0;
    in.Skip(6);
    std::string face;
    bool ended = false;
    for (uint32_t index = 0; index < emr::kFaceNameLength; ++index) {
        const char16_t unit = in.U16();
        if (unit == 0) ended = true;
        if (!ended) face.push_back(static_cast<char>(UnicodeToMacRoman(unit).value_or('?')));
    }
    if (!in.Ok() || object == nullptr) return false;
    MetafileFont font;
    font.face = face;
    font.height = std::clamp(height == INT32_MIN ? 1 : std::abs(height), 1, 2048);
    font.width = width > 0 ? std::min(width, 2048) : font.height;
    font.style =
        static_cast<TextFace>((weight >= emr::kLeastBoldWeight ? kBoldFace : 0) |
                              (italic ? kItalicFace : 0) | (underline ? kUnderlineFace : 0));
    *object = std::move(font);
    return true;
}

bool RecordReader::ReadFill(ByteReader& in) {
    in.Skip(16);
    const uint32_t size = in.U32();
    const uint32_t index = in.U32();
    const std::optional<Region> area = ReadRegionData(in, size);
    if (!area) return false;
    std::optional<GdiBrush> brush;
    if ((index & emr::kStockObject) != 0) {
        brush = StockBrush(index);
    } else if (MetafileObject* object = ObjectAt(index)) {
        if (const auto* made = std::get_if<GdiBrush>(object)) brush = *made;
    }
    if (!brush) return false;
    Add(FillOp{*area, *brush, colors_});
    return true;
}

bool RecordReader::ReadInvert(ByteReader& in) {
    in.Skip(16);
    const uint32_t size = in.U32();
    const std::optional<Region> area = ReadRegionData(in, size);
    if (!area) return false;
    Add(InvertOp{*area});
    return true;
}

bool RecordReader::ReadClip(ByteReader& in) {
    const uint32_t size = in.U32();
    const uint32_t mode = in.U32();
    if (!in.Ok()) return false;
    if (size == 0) {
        if (mode == emr::kRegionCopy) clip_.reset();
        return true;
    }
    const std::optional<Region> clip = ReadRegionData(in, size);
    if (!clip) return false;
    if (mode == emr::kRegionCopy) clip_ = *clip;
    return true;
}

bool RecordReader::ReadBits(ByteReader& in, ByteSpan record) {
    in.Skip(16);
    const int32_t x = in.I32();
    const int32_t y = in.I32();
    const int32_t sourceX = in.I32();
    const int32_t sourceY = in.I32();
    const int32_t sourceWidth = in.I32();
    const int32_t sourceHeight = in.I32();
    const uint32_t infoOffset = in.U32();
    const uint32_t infoSize = in.U32();
    const uint32_t bitsOffset = in.U32();
    const uint32_t bitsSize = in.U32();
    in.Skip(4);
    const uint32_t ternary = in.U32();
    const int32_t width = in.I32();
    const int32_t height = in.I32();
    if (!in.Ok()) return false;
    std::optional<Image> image = ReadBitmap(record, infoOffset, infoSize, bitsOffset, bitsSize);
    if (!image) return false;
    const std::optional<SourceRop> rop = emr::SourceRopOf(ternary);
    const Rect from = ClampedRect(sourceY, sourceX, int64_t{sourceY} + sourceHeight,
                                  int64_t{sourceX} + sourceWidth);
    const Rect to = ClampedRect(y, x, int64_t{y} + height, int64_t{x} + width);
    // Copies of another kind, and parts beyond the image, are passed over.
    if (!rop || from.IsEmpty() || to.IsEmpty()) return true;
    std::optional<Image> part = Image::CopyOf(*image, from);
    if (!part || part->bounds != from) return true;
    part->bounds = Rect(0, 0, from.Height(), from.Width());
    Add(BitsOp{std::move(*part), to, *rop});
    return true;
}

bool RecordReader::ReadText(ByteReader& in, ByteSpan record) {
    in.Skip(28);
    const int32_t x = in.I32();
    const int32_t y = in.I32();
    const uint32_t count = in.U32();
    const uint32_t offset = in.U32();
    if (!in.Ok() || offset > record.size() || count > (record.size() - offset) / 2) return false;
    if (!font_) return true;  // no font of its own was selected
    ByteReader characters(record.subspan(offset, count * 2), ByteOrder::Little);
    std::u32string text;
    for (uint32_t index = 0; index < count; ++index) text.push_back(characters.U16());
    Add(TextOp{*font_, std::move(text), Point(Clamped(y), Clamped(x)), align_, colors_.opaqueBack,
               colors_.text, colors_.back});
    return true;
}

// --- Drawing what was read

Rect PixelFrameOf(const MetafileFrame& frame) {
    const auto pixels = [](int32_t units) {
        return static_cast<int64_t>(std::lround(units * 96.0 / 2540.0));
    };
    return ClampedRect(pixels(frame.top), pixels(frame.left), pixels(frame.bottom),
                       pixels(frame.right));
}

// Places the records' coordinates in the destination.
class Placement {
public:
    Placement(const Rect& from, const Rect& to) : scaling_(from, to), identity_(from == to) {}

    Rect Map(const Rect& rect) const { return identity_ ? rect : scaling_.Map(rect); }
    Region Map(const Region& region) const { return identity_ ? region : scaling_.Map(region); }
    Point Map(Point point) const { return identity_ ? point : scaling_.Map(point); }
    double Horizontal() const { return identity_ ? 1 : scaling_.Horizontal(); }
    double Vertical() const { return identity_ ? 1 : scaling_.Vertical(); }

private:
    Scaling scaling_;
    bool identity_;
};

MetafileFont Scaled(const MetafileFont& font, const Placement& placement) {
    MetafileFont scaled = font;
    scaled.height = std::max(1, static_cast<int>(font.height * placement.Vertical()));
    scaled.width = std::max(1, static_cast<int>(font.width * placement.Horizontal()));
    return scaled;
}

std::shared_ptr<Font> FontFor(const MetafileFont& font) {
    return Font::Get(FontSpec{InstalledFamilyFor(font.face), font.height, font.width, font.style});
}

// The start of the baseline, from the reference point and the alignment.
Point BaselineOf(const TextOp& text, Font& font, Point reference) {
    int width = 0;
    for (const char32_t character : text.text) width += font.Advance(character);
    int h = reference.h;
    int v = reference.v;
    switch (text.align & emr::kAlignHorizontal) {
        case emr::kAlignCentre: h -= width / 2; break;
        case emr::kAlignRight: h -= width; break;
        default: break;
    }
    switch (text.align & emr::kAlignVertical) {
        case emr::kAlignBaseline: break;
        case emr::kAlignBottom: v -= font.Info().descent; break;
        default: v += font.Info().ascent; break;
    }
    return Point(Clamped(v), Clamped(h));
}

std::optional<std::vector<Op>> ReadOps(ByteSpan bits, Rect& frame) {
    const std::optional<MetafileFrame> header = ReadMetafileFrame(bits);
    if (!header) return std::nullopt;
    frame = PixelFrameOf(*header);
    if (frame.IsEmpty()) return std::nullopt;
    return RecordReader(bits).ReadAll();
}

}  // namespace

Rect MetafilePixelFrame(ByteSpan bits) {
    const std::optional<MetafileFrame> header = ReadMetafileFrame(bits);
    return header ? PixelFrameOf(*header) : Rect();
}

bool IsSoundMetafile(ByteSpan bits) {
    Rect frame;
    return ReadOps(bits, frame).has_value();
}

bool PlayMetafile(ByteSpan bits, const Rect& destination, DeviceContext& context) {
    Rect frame;
    const std::optional<std::vector<Op>> ops = ReadOps(bits, frame);
    if (!ops) return false;
    if (destination.IsEmpty()) return true;
    const Placement placement(frame, destination);
    const std::optional<Region> savedClip = context.GetClip();
    const Color savedText = context.GetTextColor();
    const Color savedBack = context.GetBackColor();
    const bool savedOpaque = context.IsOpaqueBack();
    const RasterOp savedOp = context.GetRasterOp();
    for (const Op& op : *ops) {
        context.SelectClip(savedClip);
        if (op.clip) context.IntersectClip(placement.Map(*op.clip));
        if (const auto* fill = std::get_if<FillOp>(&op.what)) {
            context.SetTextColor(fill->colors.text);
            context.SetBackColor(fill->colors.back);
            context.SetOpaqueBack(fill->colors.opaqueBack);
            context.SetRasterOp(fill->colors.op);
            PaintWithBrush(context, placement.Map(fill->area), fill->brush);
        } else if (const auto* invert = std::get_if<InvertOp>(&op.what)) {
            InvertWithContext(context, placement.Map(invert->area));
        } else if (const auto* copy = std::get_if<BitsOp>(&op.what)) {
            BlitWithRop(context, copy->image, copy->image.bounds, placement.Map(copy->to),
                        copy->rop, kBlackPixel, kWhitePixel);
        } else if (const auto* text = std::get_if<TextOp>(&op.what)) {
            const MetafileFont font = Scaled(text->font, placement);
            const std::shared_ptr<Font> drawn = FontFor(font);
            context.SetTextColor(text->fore);
            context.SetBackColor(text->back);
            context.SetOpaqueBack(text->opaqueBack);
            static_cast<void>(
                DrawTextWithContext(context, *drawn, font.face, text->text,
                                    BaselineOf(*text, *drawn, placement.Map(text->reference))));
        }
    }
    context.SelectClip(savedClip);
    context.SetTextColor(savedText);
    context.SetBackColor(savedBack);
    context.SetOpaqueBack(savedOpaque);
    context.SetRasterOp(savedOp);
    return true;
}

namespace {

void FillInto(DrawingTarget& target, DrawingState& state, const Region& area, const FillOp& fill) {
    const GdiBrush& brush = fill.brush;
    const Color color = brush.kind == GdiBrush::Kind::Pattern ? fill.colors.text : brush.color;
    state.foreColor = RGBColor::From(color);
    state.backColor = RGBColor::From(fill.colors.back);
    if (fill.colors.op == RasterOp::NotXorPen) {
        // Only the black parts of the pen invert; a white pen leaves the destination.
        if (color != kWhitePixel) target.DrawFigure(state, DrawingVerb::Invert, area);
        return;
    }
    if (fill.colors.op == RasterOp::MaskPen && color == kWhitePixel) return;
    switch (brush.kind) {
        case GdiBrush::Kind::Hollow: return;
        case GdiBrush::Kind::Solid: state.fillPattern = kBlackPattern; break;
        case GdiBrush::Kind::Pattern: state.fillPattern = brush.pattern; break;
        case GdiBrush::Kind::Hatch:
            state.pen.pattern = brush.pattern;
            state.pen.mode =
                fill.colors.opaqueBack ? TransferMode::PatternCopy : TransferMode::PatternOr;
            target.DrawFigure(state, DrawingVerb::Paint, area);
            return;
    }
    target.DrawFigure(state, DrawingVerb::Fill, area);
}

}  // namespace

bool PlayMetafile(ByteSpan bits, const Rect& destination, DrawingTarget& target,
                  const Region& clip) {
    Rect frame;
    const std::optional<std::vector<Op>> ops = ReadOps(bits, frame);
    if (!ops) return false;
    if (destination.IsEmpty()) return true;
    const Placement placement(frame, destination);
    for (const Op& op : *ops) {
        DrawingState state;
        state.clip = op.clip ? clip & placement.Map(*op.clip) : clip;
        if (const auto* fill = std::get_if<FillOp>(&op.what)) {
            FillInto(target, state, placement.Map(fill->area), *fill);
        } else if (const auto* invert = std::get_if<InvertOp>(&op.what)) {
            target.DrawFigure(state, DrawingVerb::Invert, placement.Map(invert->area));
        } else if (const auto* copy = std::get_if<BitsOp>(&op.what)) {
            target.DrawBits(state,
                            BitsTransfer{copy->image, copy->image.bounds, placement.Map(copy->to),
                                         NearestTransferMode(copy->rop)});
        } else if (const auto* text = std::get_if<TextOp>(&op.what)) {
            const MetafileFont font = Scaled(text->font, placement);
            const std::shared_ptr<Font> drawn = FontFor(font);
            state.text.font = FontNumberOf(font.face).value_or(kSystemFont);
            state.text.size = static_cast<int16_t>(font.height);
            state.text.face = font.style;
            state.text.mode = text->opaqueBack ? TransferMode::SourceCopy : TransferMode::SourceOr;
            state.foreColor = RGBColor::From(text->fore);
            state.backColor = RGBColor::From(text->back);
            state.pen.location = BaselineOf(*text, *drawn, placement.Map(text->reference));
            std::string characters;
            for (const char32_t character : text->text) {
                characters.push_back(static_cast<char>(UnicodeToMacRoman(character).value_or('?')));
            }
            target.DrawText(state, characters);
        }
    }
    return true;
}

}  // namespace kz
