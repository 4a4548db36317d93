/*
 * Turns the records of an enhanced metafile into a list of operations: fills, inversions, copies
 * of images and text, each with the clip in force at that point. ReadOps checks the header and the
 * frame, then a RecordReader walks the records in file order. State records change its colours,
 * brush, pen, font, clip, mapping and table of objects; drawing records combine that state with
 * their own data. Figures and lines become filled regions here, so a player needs no pen for them.
 * One damaged record discards the whole list, while unknown types are passed over.
 */
#include "platform/graphics/metafile_reader.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/metafile_records.h"
#include "platform/toolbox/character_sets.h"

namespace kz::emr {

namespace {

int16_t Clamped(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, -32767, 32767));
}

constexpr uint32_t kRecordLimit = 1'000'000;
// 16 << 20 is 16,777,216 pixels, as many as a bitmap of 4096 x 4096 has. It is tested before the
// image is made.
constexpr int64_t kPixelLimit = int64_t{16} << 20;
constexpr uint32_t kLeastRecordSize = 8;
// Beyond these a figure costs more than any picture needs.
constexpr int kWidestPen = 64;
// Fewer points draw nothing, as a line or as a polygon.
constexpr size_t kFewestFigurePoints = 2;
constexpr uint32_t kMostPoints = 16384;

using MetafileObject = std::variant<std::monostate, GdiBrush, GdiPen, MetafileFont>;

// From the logical coordinates of the records to the pixels of the reference device.
struct Mapping {
    // In text mapping only the origins count. The extents take part once a record chooses a
    // scaling mode.
    uint32_t mode = kTextMapping;
    int64_t windowX = 0, windowY = 0, windowWidth = 1, windowHeight = 1;
    int64_t viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;

    Point ToDevice(int64_t x, int64_t y) const {
        // Extents count only in the two scaling modes. A window extent of zero in either direction
        // turns the scaling off for both, which keeps the divisions below from dividing by zero.
        const bool scales = (mode == kIsotropicMapping || mode == kAnisotropicMapping) &&
                            windowWidth != 0 && windowHeight != 0;
        int64_t h = x - windowX;
        int64_t v = y - windowY;
        if (scales) {
            // Multiplying first keeps the fraction: 200 units in a window 1000 wide and a viewport
            // 500 wide give 200 * 500 / 1000 = 100. A difference of two 32-bit values times a
            // 32-bit extent still fits in 64 bits.
            h = h * viewportWidth / windowWidth;
            v = v * viewportHeight / windowHeight;
        }
        return Point(Clamped(v + viewportY), Clamped(h + viewportX));
    }
};

// Region data at the reader's place, of `size` bytes; nothing when damaged.
std::optional<Region> ReadRegionData(ByteReader& in, uint32_t size) {
    const size_t start = in.Position();
    const uint32_t headerSize = in.U32();
    const uint32_t type = in.U32();
    const uint32_t count = in.U32();
    // The size is compared with the header before the subtraction, so the unsigned difference
    // cannot wrap. Dividing by the rectangle size bounds the count without a product that could
    // overflow: 64 bytes with a header of 32 leave room for two rectangles of 16 bytes.
    if (!in.Ok() || headerSize < kRegionHeaderSize || type != kRegionRectangles ||
        size < headerSize || count > (size - headerSize) / kRegionRectSize) {
        return std::nullopt;
    }
    // The header may be longer than the three fields read so far, so its own size tells where the
    // rectangles start.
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
    // The index comes with its stock flag, which is removed here. Stock objects that are not
    // brushes give nothing, so ReadSelect can pass any stock index and keep its brush when the
    // index names something else.
    switch (index & ~kStockObject) {
        case kWhiteBrush: return GdiBrush{GdiBrush::Kind::Solid, kWhitePixel, kBlackPattern};
        case kLightGreyBrush:
            return GdiBrush{GdiBrush::Kind::Solid, kStockLightGrey, kBlackPattern};
        case kGreyBrush: return GdiBrush{GdiBrush::Kind::Solid, kStockGrey, kBlackPattern};
        case kDarkGreyBrush: return GdiBrush{GdiBrush::Kind::Solid, kStockDarkGrey, kBlackPattern};
        case kBlackBrush: return GdiBrush{GdiBrush::Kind::Solid, kBlackPixel, kBlackPattern};
        case kNullBrush: return GdiBrush{};
        default: return std::nullopt;
    }
}

// The six hatches, set bits in the brush's colour.
constexpr Pattern kHatches[kHatchKinds] = {
    {{0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}},  // horizontal
    {{0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}},  // vertical
    {{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},  // down to the right
    {{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},  // up to the right
    {{0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}},  // cross
    {{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},  // diagonal cross
};

// The largest side of a bitmap, as of a surface.
constexpr int32_t kWidestBitmap = 32767;
constexpr uint16_t kBitmapDepths[] = {1, 4, 8, 24, 32};
// Depths up to this one index a colour table; deeper ones give each pixel its colour.
constexpr uint16_t kDeepestIndexed = 8;
constexpr uint16_t kBitsInByte = 8;

// The fields of a bitmap info header that the reader uses.
struct BitmapHeader {
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t signedHeight = 0;  // negative when the rows come from the top
    uint16_t depth = 0;
    uint32_t colorsUsed = 0;

    int32_t Height() const { return std::abs(signedHeight); }
    bool BottomUp() const { return signedHeight > 0; }
    // The bytes of a row, which are padded to 32 bits.
    int64_t Stride() const { return (int64_t{width} * depth + 31) / 32 * 4; }
};

// The header of an uncompressed bitmap of a size and depth that can be drawn, or nothing.
std::optional<BitmapHeader> ReadBitmapHeader(ByteReader& info, uint32_t infoSize) {
    BitmapHeader header;
    header.headerSize = info.U32();
    header.width = info.I32();
    header.signedHeight = info.I32();
    info.Skip(2);  // planes
    header.depth = info.U16();
    const uint32_t compression = info.U32();
    info.Skip(12);  // image size and resolution
    header.colorsUsed = info.U32();
    // The header must fit in the info block, since the colour table is looked for right after it.
    // A height of INT32_MIN is refused because it has no positive counterpart for Height to
    // return.
    if (!info.Ok() || header.headerSize < kBitmapInfoSize || header.headerSize > infoSize ||
        compression != kRgbBits || header.width <= 0 || header.signedHeight == 0 ||
        header.signedHeight == INT32_MIN) {
        return std::nullopt;
    }
    const int32_t height = header.Height();
    // The sides and the area are limited separately: 30000 x 600 has sides within the limit but
    // 18,000,000 pixels, so it is refused. The product is taken in 64 bits.
    if (int64_t{header.width} * height > kPixelLimit || header.width > kWidestBitmap ||
        height > kWidestBitmap) {
        return std::nullopt;
    }
    if (std::ranges::find(kBitmapDepths, header.depth) == std::end(kBitmapDepths)) {
        return std::nullopt;
    }
    return header;
}

// The colour table after the header, empty for the depths without one; nothing when it is cut.
std::optional<std::vector<Color>> ReadColorTable(ByteReader& info, const BitmapHeader& header) {
    std::vector<Color> table;
    if (header.depth > kDeepestIndexed) return table;
    const uint32_t possible = 1u << header.depth;
    // A count of zero or one too large for the depth means a full table: at 4 bits, 0 and 20 both
    // give 16 colours, while 5 gives 5.
    const uint32_t count =
        header.colorsUsed == 0 || header.colorsUsed > possible ? possible : header.colorsUsed;
    info.Seek(header.headerSize);
    for (uint32_t index = 0; index < count; ++index) {
        const uint8_t blue = info.U8();
        const uint8_t green = info.U8();
        const uint8_t red = info.U8();
        info.Skip(1);
        table.push_back(MakeColor(red, green, blue));
    }
    if (!info.Ok()) return std::nullopt;
    return table;
}

// One row of the bits as 32-bit pixels; an index beyond the table is black.
void ConvertBitmapRow(const uint8_t* source, const BitmapHeader& header,
                      const std::vector<Color>& table, Color* pixel) {
    const uint16_t depth = header.depth;
    for (int32_t column = 0; column < header.width; ++column, ++pixel) {
        if (depth > kDeepestIndexed) {
            const uint8_t* at = source + int64_t{column} * (depth / kBitsInByte);
            *pixel = MakeColor(at[2], at[1], at[0]);
            continue;
        }
        // The leftmost pixel sits in the highest bits. At 4 bits, column 3 begins at bit 12, in
        // byte 1, and is shifted by 8 - 4 - 4 = 0, which gives the low half of that byte.
        const int64_t bit = int64_t{column} * depth;
        const unsigned byte = source[bit / kBitsInByte];
        const unsigned index =
            (byte >> (kBitsInByte - depth - bit % kBitsInByte)) & ((1u << depth) - 1);
        *pixel = index < table.size() ? table[index] : kBlackPixel;
    }
}

// A bitmap info header and its colour table at `infoOffset`, and the bits at `bitsOffset`, both
// from the record's start: a 32-bit image with its rows from the top, or nothing. `bottomUp`
// tells whether the bits gave the rows from the bottom.
std::optional<Image> ReadBitmap(ByteSpan record, uint32_t infoOffset, uint32_t infoSize,
                                uint32_t bitsOffset, uint32_t bitsSize, bool* bottomUp = nullptr) {
    // Each offset is tested before it is subtracted from the record's size, so these unsigned
    // differences cannot wrap. An offset and a size are never added, as that sum could overflow.
    if (infoOffset > record.size() || infoSize > record.size() - infoOffset ||
        bitsOffset > record.size() || bitsSize > record.size() - bitsOffset ||
        infoSize < kBitmapInfoSize) {
        return std::nullopt;
    }
    // The reader sees only the info block, so a colour table that runs past it fails instead of
    // taking bytes from the bits.
    ByteReader info(record.subspan(infoOffset, infoSize), ByteOrder::Little);
    const std::optional<BitmapHeader> header = ReadBitmapHeader(info, infoSize);
    if (!header) return std::nullopt;
    if (bottomUp != nullptr) *bottomUp = header->BottomUp();
    const std::optional<std::vector<Color>> table = ReadColorTable(info, *header);
    if (!table) return std::nullopt;
    const int32_t height = header->Height();
    // Rows are padded to 32 bits and count in full, the last one included. At 24 bits, a row of 5
    // pixels has 120 bits and takes 16 bytes, so 10 rows need 160 bytes.
    const int64_t stride = header->Stride();
    if (stride * height > bitsSize) return std::nullopt;
    std::optional<Image> image = Image::Create(Rect(0, 0, height, header->width), 32);
    if (!image) return std::nullopt;
    const uint8_t* bits = record.data() + bitsOffset;
    for (int32_t row = 0; row < height; ++row) {
        // In a bottom-up bitmap of 4 rows, row 0 of the image comes from stored row 3.
        const int32_t sourceRow = header->BottomUp() ? height - 1 - row : row;
        ConvertBitmapRow(bits + stride * sourceRow, *header, *table,
                         reinterpret_cast<Color*>(image->Row(row)));
    }
    return image;
}

// Walks the records once and keeps the state they leave for later ones. Each metafile needs a new
// reader, because ReadAll moves the operations out and does not reset the state.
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
    bool ReadText(ByteReader& in, ByteSpan record, bool wide);
    bool ReadCreatePen(ByteReader& in);
    bool ReadSelect(ByteReader& in);
    bool ReadMapping(uint32_t type, ByteReader& in);
    bool ReadFigure(uint32_t type, ByteReader& in);
    bool ReadPoints(uint32_t type, ByteReader& in);
    // The figure's interior in the current brush, then its edge in the current pen.
    void AddFigure(const Figure& figure, bool hasInterior);
    void AddLine(Point from, Point to);
    MetafileObject* ObjectAt(uint32_t index);
    // Copies the clip as it stands now, so a later clip record does not change the operations
    // already made.
    void Add(decltype(Op::what) what) { ops_.push_back(Op{std::move(what), clip_}); }

    ByteSpan bits_;
    std::vector<Op> ops_;
    // The objects made by create records, each at the index its record names. A slot holds
    // monostate until it is filled and again after it is deleted.
    std::vector<MetafileObject> objects_;
    FillColors colors_;
    uint32_t align_ = 0;
    // Nothing means no clip at all, unlike an empty region, which would shut out all drawing.
    std::optional<Region> clip_;
    std::optional<MetafileFont> font_;
    // A metafile that selects nothing fills with the white stock brush and draws with a black pen
    // of width 1.
    GdiBrush brush_ = *StockBrush(kStockObject);
    GdiPen pen_{GdiBrush{GdiBrush::Kind::Solid, kBlackPixel, kBlackPattern}, 1};
    // Where the next line starts. Move and line records set it; polygons and polylines leave it
    // alone.
    Point penAt_;
    Mapping mapping_;
};

MetafileObject* RecordReader::ObjectAt(uint32_t index) {
    // Slot 0 is never handed out, and an index beyond the header's count has no slot. Callers take
    // nullptr as damage.
    if (index == 0 || index >= objects_.size()) return nullptr;
    return &objects_[index];
}

std::optional<std::vector<Op>> RecordReader::ReadAll() {
    ByteReader in(bits_, ByteOrder::Little);
    in.Skip(56);  // to the header's handle count
    const uint16_t handles = in.U16();
    if (!in.Ok()) return std::nullopt;
    // The table gets its full size here and does not grow later, so a pointer from ObjectAt stays
    // valid while a record is read.
    objects_.resize(std::max<size_t>(handles, 1));
    in.Seek(0);
    for (uint32_t count = 0; count < kRecordLimit; ++count) {
        const size_t start = in.Position();
        const uint32_t type = in.U32();
        const uint32_t size = in.U32();
        // The least size makes each step move forward; with a size of zero the same record would
        // come round again. The last test keeps the record within the data, which the subspan
        // below relies on.
        if (!in.Ok() || size < kLeastRecordSize || size % kRecordAlignment != 0 ||
            size > bits_.size() - start) {
            return std::nullopt;
        }
        // The only way out with a result: a metafile that stops without an end record gives
        // nothing. Bytes after the end record are not looked at.
        if (type == kEnd) return std::move(ops_);
        if (count > 0 && type == kHeader) return std::nullopt;
        if (count > 0 && !ReadRecord(type, bits_.subspan(start, size))) return std::nullopt;
        in.Seek(start + size);
    }
    return std::nullopt;
}

bool RecordReader::ReadRecord(uint32_t type, ByteSpan record) {
    ByteReader in(record, ByteOrder::Little);
    // Passes the type and the size, which ReadAll has already read. The record still includes
    // them, because offsets stored in a record count from its start.
    in.Skip(8);
    switch (type) {
        case kSetTextColor: colors_.text = ColorOfRef(in.U32()); break;
        case kSetBackColor: colors_.back = ColorOfRef(in.U32()); break;
        case kSetBackMode: colors_.opaqueBack = in.U32() != kTransparent; break;
        case kSetRasterOp: colors_.op = RasterOpOf(in.U32()); break;
        case kSetTextAlign: align_ = in.U32(); break;
        case kCreateBrush: return ReadCreateBrush(in);
        case kCreateMonoBrush: return ReadMonoBrush(in, record);
        case kCreateFont: return ReadFont(in);
        case kSelectObject: return ReadSelect(in);
        case kCreatePen: return ReadCreatePen(in);
        case kSetMapMode:
        case kSetWindowExtent:
        case kSetWindowOrigin:
        case kSetViewportExtent:
        case kSetViewportOrigin: return ReadMapping(type, in);
        case kRectangle:
        case kEllipse: return ReadFigure(type, in);
        case kPolygon:
        case kPolyline:
        case kPolygon16:
        case kPolyline16:
        case kMoveTo:
        case kLineTo: return ReadPoints(type, in);
        case kTextBytes: return ReadText(in, record, false);
        case kDeleteObject: {
            // Deleting an object that is still selected does not disturb later drawing, since
            // ReadSelect copies it into brush_, pen_ or font_.
            MetafileObject* object = ObjectAt(in.U32());
            if (object == nullptr) return false;
            *object = std::monostate{};
            break;
        }
        case kFillRegion: return ReadFill(in);
        case kInvertRegion: return ReadInvert(in);
        case kSelectClip: return ReadClip(in);
        case kStretchBits: return ReadBits(in, record);
        case kText: return ReadText(in, record, true);
        default: break;  // passed over
    }
    return in.Ok();
}

bool RecordReader::ReadCreateBrush(ByteReader& in) {
    MetafileObject* object = ObjectAt(in.U32());
    const uint32_t style = in.U32();
    const Color color = ColorOfRef(in.U32());
    const uint32_t hatch = in.U32();
    if (!in.Ok() || object == nullptr) return false;
    // A hatch number beyond the known ones falls back to the first, horizontal hatch. A style that
    // is neither solid nor hatched gives a default brush.
    switch (style) {
        case kSolidBrush: *object = GdiBrush{GdiBrush::Kind::Solid, color, kBlackPattern}; break;
        case kHatchedBrush:
            *object =
                GdiBrush{GdiBrush::Kind::Hatch, color, kHatches[hatch < kHatchKinds ? hatch : 0]};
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
            // The remainder repeats a small bitmap until it fills 8 x 8: with a width of 4, column
            // 5 reads column 1. Of a larger bitmap only the top left corner is used.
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
    // The name field has a fixed length. Its units are read to the end even after the closing
    // zero, so that a record cut within the field still fails.
    for (uint32_t index = 0; index < kFaceNameLength; ++index) {
        const char16_t unit = in.U16();
        if (unit == 0) ended = true;
        if (!ended) face.push_back(static_cast<char>(UnicodeToMacRoman(unit).value_or('?')));
    }
    if (!in.Ok() || object == nullptr) return false;
    MetafileFont font;
    font.face = face;
    // The sign is dropped, so -16 gives 16. INT32_MIN, which abs cannot make positive, becomes 1,
    // as does 0, and 5000 is held to 2048.
    font.height = std::clamp(height == INT32_MIN ? 1 : std::abs(height), 1, 2048);
    font.width = width > 0 ? std::min(width, 2048) : font.height;
    font.style =
        static_cast<TextFace>((weight >= kLeastBoldWeight ? kBoldFace : 0) |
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
    // The record names its brush itself, so the selected brush plays no part. An index whose slot
    // holds no brush counts as damage.
    if ((index & kStockObject) != 0) {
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
    // A size of zero means there is no region data, and in copy mode it removes the clip. Other
    // modes leave the clip as it was, here and below, though region data that is present must
    // still be sound.
    if (size == 0) {
        if (mode == kRegionCopy) clip_.reset();
        return true;
    }
    const std::optional<Region> clip = ReadRegionData(in, size);
    if (!clip) return false;
    if (mode == kRegionCopy) clip_ = *clip;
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
    bool bottomUp = false;
    std::optional<Image> image =
        ReadBitmap(record, infoOffset, infoSize, bitsOffset, bitsSize, &bottomUp);
    if (!image) return false;
    const std::optional<SourceRop> rop = SourceRopOf(ternary);
    // The source's y counts from the bottom row of a bitmap whose rows come from the bottom.
    const int64_t top =
        bottomUp ? int64_t{image->bounds.bottom} - sourceY - sourceHeight : int64_t{sourceY};
    // In a bottom-up bitmap of 10 rows, a source y of 0 and a height of 4 give rows 6 to 10 from
    // the top. The sums are taken in 64 bits, so extreme values are clamped instead of
    // overflowing.
    const Rect from = ClampedRect(top, sourceX, top + sourceHeight, int64_t{sourceX} + sourceWidth);
    const Rect to = ClampedRect(y, x, int64_t{y} + height, int64_t{x} + width);
    // Copies of another kind, and parts beyond the image, are passed over.
    if (!rop || from.IsEmpty() || to.IsEmpty()) return true;
    std::optional<Image> part = Image::CopyOf(*image, from);
    if (!part || part->bounds != from) return true;
    // The copy still has the place it had in the whole bitmap, so it is moved to the origin to
    // stand as an image of its own.
    part->bounds = Rect(0, 0, from.Height(), from.Width());
    Add(BitsOp{std::move(*part), to, *rop});
    return true;
}

bool RecordReader::ReadText(ByteReader& in, ByteSpan record, bool wide) {
    in.Skip(28);
    const int32_t x = in.I32();
    const int32_t y = in.I32();
    const uint32_t count = in.U32();
    const uint32_t offset = in.U32();
    const uint32_t unit = wide ? 2 : 1;
    // Dividing the bytes left keeps count * unit below from overflowing: 11 bytes hold 5 wide
    // characters.
    if (!in.Ok() || offset > record.size() || count > (record.size() - offset) / unit) {
        return false;
    }
    if (!font_) return true;  // no font of its own was selected
    ByteReader characters(record.subspan(offset, count * unit), ByteOrder::Little);
    std::u32string text;
    for (uint32_t index = 0; index < count; ++index) {
        // Each 16-bit unit becomes one character as it stands, while single bytes are taken as
        // Windows-1252.
        text.push_back(wide ? characters.U16() : Windows1252ToUnicode(characters.U8()));
    }
    // Only the reference point is mapped here. The alignment goes along unapplied, because the
    // width of the text is known only once the player has found a font.
    Add(TextOp{*font_, std::move(text), mapping_.ToDevice(x, y), align_, colors_.opaqueBack,
               colors_.text, colors_.back});
    return true;
}

bool RecordReader::ReadCreatePen(ByteReader& in) {
    MetafileObject* object = ObjectAt(in.U32());
    const uint32_t style = in.U32();
    const int32_t width = in.I32();
    in.Skip(4);
    const Color color = ColorOfRef(in.U32());
    if (!in.Ok() || object == nullptr) return false;
    GdiPen pen{GdiBrush{GdiBrush::Kind::Solid, color, kBlackPattern},
               std::clamp(width, 1, kWidestPen)};
    // Only the null style is told apart; a pen of another style, dashed ones included, draws as a
    // solid pen.
    if ((style & kPenStyleMask) == kNullPen) pen.brush = GdiBrush{};
    *object = pen;
    return true;
}

bool RecordReader::ReadSelect(ByteReader& in) {
    const uint32_t index = in.U32();
    if (!in.Ok()) return false;
    if ((index & kStockObject) != 0) {
        // An index that names neither a stock brush nor one of the stock pens below, such as a
        // stock font, changes nothing and is not damage.
        if (const std::optional<GdiBrush> brush = StockBrush(index)) brush_ = *brush;
        const uint32_t stock = index & ~kStockObject;
        if (stock == kWhitePen || stock == kBlackPen) {
            pen_ = GdiPen{GdiBrush{GdiBrush::Kind::Solid,
                                   stock == kWhitePen ? kWhitePixel : kBlackPixel, kBlackPattern},
                          1};
        }
        if (stock == kNullPenObject) pen_ = GdiPen{};
        return true;
    }
    MetafileObject* object = ObjectAt(index);
    if (object == nullptr) return false;
    if (const auto* font = std::get_if<MetafileFont>(object)) font_ = *font;
    if (const auto* brush = std::get_if<GdiBrush>(object)) brush_ = *brush;
    if (const auto* pen = std::get_if<GdiPen>(object)) pen_ = *pen;
    return true;
}

bool RecordReader::ReadMapping(uint32_t type, ByteReader& in) {
    if (type == kSetMapMode) {
        mapping_.mode = in.U32();
        return in.Ok();
    }
    const int32_t x = in.I32();
    const int32_t y = in.I32();
    if (!in.Ok()) return false;
    switch (type) {
        case kSetWindowExtent: mapping_.windowWidth = x, mapping_.windowHeight = y; break;
        case kSetWindowOrigin: mapping_.windowX = x, mapping_.windowY = y; break;
        case kSetViewportExtent: mapping_.viewportWidth = x, mapping_.viewportHeight = y; break;
        default: mapping_.viewportX = x, mapping_.viewportY = y; break;
    }
    return true;
}

void RecordReader::AddFigure(const Figure& figure, bool hasInterior) {
    const bool hollowPen = pen_.brush.kind == GdiBrush::Kind::Hollow;
    Region outline;
    if (!hollowPen) outline = FigureOutline(figure, Point(pen_.width, pen_.width));
    if (hasInterior) {
        // The outline is taken out of the interior so that no pixel is painted by both fills,
        // which would show with a raster operation that inverts.
        const Region interior = FigureInterior(figure) - outline;
        if (brush_.kind != GdiBrush::Kind::Hollow) Add(FillOp{interior, brush_, colors_});
    }
    if (!hollowPen) Add(FillOp{outline, pen_.brush, colors_});
}

void RecordReader::AddLine(Point from, Point to) {
    if (pen_.brush.kind == GdiBrush::Kind::Hollow) return;
    const Point size(pen_.width, pen_.width);
    // As the pen draws lines, the last pixel stays out.
    const Region line = LinePixels(from, to, size) - LinePixels(to, to, size);
    // Moves the line back by half the pen, so that the pen is centred on the points: by 0 for a
    // width of 1, by 1 for 4 and by 2 for 5.
    Add(FillOp{line.Moved(-(pen_.width - 1) / 2, -(pen_.width - 1) / 2), pen_.brush, colors_});
}

bool RecordReader::ReadFigure(uint32_t type, ByteReader& in) {
    const int32_t left = in.I32();
    const int32_t top = in.I32();
    const int32_t right = in.I32();
    const int32_t bottom = in.I32();
    if (!in.Ok()) return false;
    const Point first = mapping_.ToDevice(left, top);
    const Point last = mapping_.ToDevice(right, bottom);
    // The mapping can swap the corners, as it does with a negative extent, so the edges are put in
    // order again.
    const Rect box(std::min(first.v, last.v), std::min(first.h, last.h), std::max(first.v, last.v),
                   std::max(first.h, last.h));
    // Without a pen the right and bottom edges stay out, as the pen's own would.
    const bool hollowPen = pen_.brush.kind == GdiBrush::Kind::Hollow;
    const Rect area = hollowPen ? Rect(box.top, box.left, box.bottom - 1, box.right - 1) : box;
    if (type == kEllipse) {
        AddFigure(OvalFigure{area}, true);
    } else {
        AddFigure(area, true);
    }
    return true;
}

bool RecordReader::ReadPoints(uint32_t type, ByteReader& in) {
    if (type == kMoveTo || type == kLineTo) {
        const int32_t x = in.I32();
        const int32_t y = in.I32();
        if (!in.Ok()) return false;
        const Point to = mapping_.ToDevice(x, y);
        if (type == kLineTo) AddLine(penAt_, to);
        penAt_ = to;
        return true;
    }
    in.Skip(16);  // the bounds
    const uint32_t count = in.U32();
    const bool small = type == kPolygon16 || type == kPolyline16;
    if (!in.Ok() || count > in.Remaining() / (small ? kSmallPointSize : kPointSize) ||
        count > kMostPoints)
        return false;
    Polygon polygon;
    for (uint32_t index = 0; index < count; ++index) {
        const int32_t x = small ? in.I16() : in.I32();
        const int32_t y = small ? in.I16() : in.I32();
        polygon.points.push_back(mapping_.ToDevice(x, y));
    }
    if (!in.Ok()) return false;
    if (polygon.points.size() < kFewestFigurePoints) return true;
    if (type == kPolygon || type == kPolygon16) {
        if (brush_.kind != GdiBrush::Kind::Hollow) {
            Add(FillOp{FigureInterior(polygon), brush_, colors_});
        }
        // Closes the polygon for its edges once the interior is done: three corners become four
        // points and so three lines.
        polygon.points.push_back(polygon.points.front());
    }
    // Each line leaves out its last pixel, and the next line starts there. The end of an open
    // polyline therefore stays undrawn.
    for (size_t index = 1; index < polygon.points.size(); ++index) {
        AddLine(polygon.points[index - 1], polygon.points[index]);
    }
    return true;
}

}  // namespace

Rect PixelFrameOf(const MetafileFrame& frame) {
    const auto pixels = [](int32_t units) {
        // 2540 units make 96 pixels, so an edge at 1000 units lies at 37.8 and is rounded to 38.
        return static_cast<int64_t>(std::lround(units * 96.0 / 2540.0));
    };
    return ClampedRect(pixels(frame.top), pixels(frame.left), pixels(frame.bottom),
                       pixels(frame.right));
}

std::optional<std::vector<Op>> ReadOps(ByteSpan bits, Rect& frame) {
    const std::optional<MetafileFrame> header = ReadMetafileFrame(bits);
    if (!header) return std::nullopt;
    frame = PixelFrameOf(*header);
    // An empty frame gives nothing to scale from, so it is refused here and the players do not
    // have to test for it.
    if (frame.IsEmpty()) return std::nullopt;
    return RecordReader(bits).ReadAll();
}

}  // namespace kz::emr
