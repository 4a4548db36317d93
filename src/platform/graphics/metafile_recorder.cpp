/*
 * Turns drawing calls into the records of an enhanced metafile held in memory.
 * MetafileDrawingTarget takes figures, lines, text and bit copies with their drawing state,
 * reduces shapes to clipped regions and hands the result to MetafileRecorder. The recorder appends
 * to one buffer and remembers the clip, colours, raster operation and font it last wrote, so an
 * unchanged setting costs no record. A setting must be written ahead of the drawing record that
 * relies on it, since a player works through them in order. Finish comes last, because the header
 * it puts in front needs the final size and count.
 */
#include "platform/graphics/metafile_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile_records.h"
#include "platform/graphics/pixel_depths.h"
#include "platform/graphics/row_painter.h"
#include "platform/toolbox/character_sets.h"

namespace kz {

namespace {

// In pixels of the destination: 4,194,304, so 2048 by 2048 still passes. At four bytes a pixel,
// that bounds the bits of a copy stretched here to 16 MiB.
constexpr int64_t kLargestStretchedCopy = int64_t{4} << 20;

// Whole words, as the format keeps records.
void PadToWord(ByteWriter& out) {
    while (out.Size() % emr::kRecordAlignment != 0) out.U8(0);
}

// Inclusive, as the format gives bounds.
void WriteBounds(ByteWriter& out, const Rect& rect) {
    out.I32(rect.left);
    out.I32(rect.top);
    out.I32(rect.right - 1);
    out.I32(rect.bottom - 1);
}

// Must agree with what WriteRegionData puts out, because callers write this size ahead of the
// data. Two rectangles make 32 bytes of header and bounds plus 2 * 16, so 64.
uint32_t RegionDataSize(const Region& region) {
    return emr::kRegionHeaderSize +
           static_cast<uint32_t>(region.Rects().size()) * emr::kRegionRectSize;
}

void WriteRegionData(ByteWriter& out, const Region& region) {
    const auto count = static_cast<uint32_t>(region.Rects().size());
    out.U32(emr::kRegionHeaderSize);
    out.U32(emr::kRegionRectangles);
    out.U32(count);
    out.U32(count * 16);
    const Rect& bounds = region.Bounds();
    // Region data keeps right and bottom exclusive, unlike WriteBounds, so the edges go out
    // unchanged here and for each rectangle below.
    for (const int edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) out.I32(edge);
    for (const Rect& rect : region.Rects()) {
        for (const int edge : {rect.left, rect.top, rect.right, rect.bottom}) out.I32(edge);
    }
}

// Writes the 40-byte bitmap header alone. The caller must follow it with as many colour entries as
// it passed in colors, and lay out its pixel rows from the top, since the height is negated.
void WriteBitmapInfo(ByteWriter& out, int width, int height, int depth, uint32_t colors) {
    out.U32(emr::kBitmapInfoSize);
    out.I32(width);
    out.I32(-height);  // rows from the top
    out.U16(1);
    out.U16(static_cast<uint16_t>(depth));
    out.U32(emr::kRgbBits);
    // The image size may stay zero for uncompressed rows.
    out.U32(0);
    // Counted in pixels per metre: 72 / 0.0254 is 2834.6, rounded up.
    out.I32(2835);  // 72 an inch
    out.I32(2835);
    out.U32(colors);
    out.U32(0);
}

}  // namespace

// Gives the pixels of the area where the pattern has a set bit, as one-row runs joined into a
// region. The pattern is anchored to the coordinate origin and not to the area, so neighbouring
// areas painted separately line up. Masking with 7 also holds for negative coordinates: -1 picks
// row or column 7.
Region PatternPixels(const Region& area, const Pattern& pattern) {
    if (pattern == kBlackPattern) return area;
    std::vector<Rect> set;
    for (const Rect& rect : area.Rects()) {
        for (int v = rect.top; v < rect.bottom; ++v) {
            const unsigned bits = pattern.rows[v & 7];
            int start = -1;
            // Runs one step past the last column, where on is forced to false, so that a run
            // touching the right edge is closed too. With row bits 0xF0, left 2 and right 10, the
            // runs are 2 to 4 and 8 to 10, the second closed at h = 10.
            for (int h = rect.left; h <= rect.right; ++h) {
                const bool on = h < rect.right && (bits & (0x80u >> (h & 7))) != 0;
                if (on && start < 0) start = h;
                if (!on && start >= 0) {
                    set.emplace_back(v, start, v + 1, h);
                    start = -1;
                }
            }
        }
    }
    return Region::UnionOf(set);
}

// Text gives its reference point on the baseline, so this alignment has to stand before any text
// record. It counts as an ordinary record in recordCount_.
MetafileRecorder::MetafileRecorder() {
    ByteWriter align(ByteOrder::Little);
    align.U32(emr::kAlignBaseline);
    Record(emr::kSetTextAlign, align);
}

// The size covers the type and size words and the padding: a body of 5 bytes gives 8 + 8 = 16.
// Padding is measured on the whole buffer, which works because each record leaves it on a word
// boundary for the next.
void MetafileRecorder::Record(uint32_t type, const ByteWriter& body) {
    records_.U32(type);
    records_.U32(static_cast<uint32_t>(8 + (body.Size() + 3) / 4 * 4));
    records_.Bytes(body.View());
    PadToWord(records_);
    ++recordCount_;
}

// No value means no clipping, written as a copy with zero bytes of region data, which resets the
// player's clip. That differs from an empty region, which is written out as data and lets nothing
// through.
void MetafileRecorder::UseClip(const std::optional<Region>& clip) {
    if (clip == clip_) return;
    ByteWriter body(ByteOrder::Little);
    body.U32(clip ? RegionDataSize(*clip) : 0);
    body.U32(emr::kRegionCopy);
    if (clip) WriteRegionData(body, *clip);
    Record(emr::kSelectClip, body);
    clip_ = clip;
}

// Compares the three settings separately, so a change of text colour alone writes one record. The
// remembered values must follow what was written, or a later call would skip a record the player
// needs.
void MetafileRecorder::UseColors(Color text, Color back, bool opaqueBack) {
    const auto setting = [&](uint32_t type, uint32_t value) {
        ByteWriter body(ByteOrder::Little);
        body.U32(value);
        Record(type, body);
    };
    if (text != text_) setting(emr::kSetTextColor, emr::ColorRefOf(text));
    if (back != back_) setting(emr::kSetBackColor, emr::ColorRefOf(back));
    if (opaqueBack != opaqueBack_) {
        setting(emr::kSetBackMode, opaqueBack ? emr::kOpaque : emr::kTransparent);
    }
    text_ = text;
    back_ = back;
    opaqueBack_ = opaqueBack;
}

void MetafileRecorder::UseRasterOp(RasterOp op) {
    if (op == op_) return;
    ByteWriter body(ByteOrder::Little);
    body.U32(emr::BinaryOf(op));
    Record(emr::kSetRasterOp, body);
    op_ = op;
}

// Expects a brush just created at kBrushIndex and a non-empty area. The fill names the brush by
// its index, so it needs no selecting. Deleting it straight after frees the index, which lets each
// fill reuse the same slot.
void MetafileRecorder::FillWithMadeBrush(const Region& area) {
    ByteWriter fill(ByteOrder::Little);
    WriteBounds(fill, area.Bounds());
    fill.U32(RegionDataSize(area));
    fill.U32(emr::kBrushIndex);
    WriteRegionData(fill, area);
    Record(emr::kFillRegion, fill);
    ByteWriter release(ByteOrder::Little);
    release.U32(emr::kBrushIndex);
    Record(emr::kDeleteObject, release);
}

void MetafileRecorder::FillSolid(const Region& area, Color color) {
    // Needed for the hatch case too, where the set part or the remainder can be empty although the
    // whole area is not.
    if (area.IsEmpty()) return;
    ByteWriter brush(ByteOrder::Little);
    brush.U32(emr::kBrushIndex);
    brush.U32(emr::kSolidBrush);
    brush.U32(emr::ColorRefOf(color));
    brush.U32(0);
    Record(emr::kCreateBrush, brush);
    FillWithMadeBrush(area);
}

// The area already states exactly which pixels to paint, so a clip left by earlier text or a bit
// copy is dropped first; otherwise it would cut the fill. Solid and hatched brushes become plain
// solid fills, and only a pattern brush needs the text and back colours in force.
void MetafileRecorder::FillRegion(const Region& area, const GdiBrush& brush,
                                  const FillColors& colors) {
    if (area.IsEmpty() || brush.kind == GdiBrush::Kind::Hollow) return;
    UseClip(std::nullopt);
    UseRasterOp(colors.op);
    switch (brush.kind) {
        case GdiBrush::Kind::Solid: FillSolid(area, brush.color); return;
        case GdiBrush::Kind::Hatch: {
            // Set bits in the brush's colour; clear ones in the back colour only when opaque.
            const Region set = PatternPixels(area, brush.pattern);
            FillSolid(set, brush.color);
            // The two fills share no pixel, so their order does not matter, and a raster operation
            // that reads the destination is applied once to each pixel.
            if (colors.opaqueBack) FillSolid(area - set, colors.back);
            return;
        }
        case GdiBrush::Kind::Pattern: break;
        case GdiBrush::Kind::Hollow: return;
    }
    // A monochrome brush paints its clear bits in the text colour and its set bits in the back
    // colour, so the pattern is stored inverted.
    UseColors(colors.text, colors.back, colors.opaqueBack);
    ByteWriter brushBody(ByteOrder::Little);
    // The record's type and size take 8 bytes and the six words below 24, which makes 32. The
    // bitmap header with two colour entries takes 48, so the bits start at 80.
    constexpr uint32_t kFixed = 32;                       // from the record's start
    constexpr uint32_t kInfo = emr::kBitmapInfoSize + 8;  // with two colour entries
    constexpr uint32_t kBits = 8 * 4;
    brushBody.U32(emr::kBrushIndex);
    brushBody.U32(emr::kDibColours);
    brushBody.U32(kFixed);
    brushBody.U32(kInfo);
    brushBody.U32(kFixed + kInfo);
    brushBody.U32(kBits);
    WriteBitmapInfo(brushBody, 8, 8, 1, 2);
    brushBody.U32(0x000000);
    brushBody.U32(0xFFFFFF);
    // Bitmap rows are padded to four bytes, hence one byte of pattern and three of zeros. A row of
    // 0xF0 is stored as 0x0F: its left four pixels are then clear bits and come out in the text
    // colour.
    for (const uint8_t row : brush.pattern.rows) {
        brushBody.U8(static_cast<uint8_t>(~row));
        brushBody.Zeros(3);
    }
    Record(emr::kCreateMonoBrush, brushBody);
    FillWithMadeBrush(area);
}

// Needs neither brush nor raster operation, since the record itself inverts. The clip is dropped
// for the same reason as in FillRegion.
void MetafileRecorder::InvertRegion(const Region& area) {
    if (area.IsEmpty()) return;
    UseClip(std::nullopt);
    ByteWriter body(ByteOrder::Little);
    WriteBounds(body, area.Bounds());
    body.U32(RegionDataSize(area));
    WriteRegionData(body, area);
    Record(emr::kInvertRegion, body);
}

// Stores just the pixels of from, as 32-bit colour, and leaves any scaling to the size of to and
// the player. Monochrome sources are coloured here, so the record does not depend on the text and
// back colours in force.
void MetafileRecorder::StretchBits(const Surface& source, const Rect& from, const Rect& to,
                                   SourceRop rop, Color fore, Color back, const Region& clip) {
    const Region reach = clip & to;
    if (from.IsEmpty() || to.IsEmpty() || reach.IsEmpty()) return;
    // A clip that takes in the whole destination changes nothing, so it is recorded as none.
    UseClip(reach == Region(to) ? std::nullopt : std::optional<Region>(reach));
    const int width = from.Width();
    const int height = from.Height();
    // The fixed part of the record: 8 bytes of type and size, 16 of bounds and 56 for the fourteen
    // words up to the bitmap header.
    constexpr uint32_t kFixed = 80;
    const auto bitsSize = static_cast<uint32_t>(width) * height * 4;
    ByteWriter body(ByteOrder::Little);
    WriteBounds(body, to);
    body.I32(to.left);
    body.I32(to.top);
    // The source origin is zero whatever from.left and from.top are, as the stored bitmap begins
    // at that corner.
    body.I32(0);
    body.I32(0);
    body.I32(width);
    body.I32(height);
    body.U32(kFixed);
    body.U32(emr::kBitmapInfoSize);
    body.U32(kFixed + emr::kBitmapInfoSize);
    body.U32(bitsSize);
    body.U32(emr::kDibColours);
    body.U32(emr::TernaryOf(rop));
    body.I32(to.Width());
    body.I32(to.Height());
    WriteBitmapInfo(body, width, height, 32, 0);
    for (int v = from.top; v < from.bottom; ++v) {
        for (int h = from.left; h < from.right; ++h) {
            const Point point(v, h);
            Color color = source.ColorAt(point);
            if (source.IsBitMap()) color = color == kBlackPixel ? fore : back;
            // Comes after the monochrome mapping so that it overrides it: a part of from that lies
            // beyond the source is filled with the back colour.
            if (!source.bounds.Contains(point)) color = back;
            // Blue, green, red and a spare byte.
            body.U8(BlueOf(color));
            body.U8(GreenOf(color));
            body.U8(RedOf(color));
            body.U8(0);
        }
    }
    Record(emr::kStretchBits, body);
}

// Keeps one font object at a time, at kFontIndex. The object is made, selected and then remembered
// in font_, so runs of text in the same font share it.
void MetafileRecorder::UseFont(const MetafileFont& font) {
    if (font_ == font) return;
    ByteWriter handle(ByteOrder::Little);
    if (font_) {
        // A selected object cannot be deleted, so a stock font takes its place first. Only then
        // can the old font go and its index be used again.
        handle.U32(emr::kStockGuiFont);
        Record(emr::kSelectObject, handle);
        ByteWriter release(ByteOrder::Little);
        release.U32(emr::kFontIndex);
        Record(emr::kDeleteObject, release);
    }
    ByteWriter body(ByteOrder::Little);
    body.U32(emr::kFontIndex);
    // Negative asks for the height of the characters themselves; a positive value would include
    // the internal leading and give smaller letters.
    body.I32(-font.height);  // the em, not the cell
    // Zero lets the player choose the width that suits the height. Height 12 with width 12 writes
    // 0, while width 6 writes 6 and narrows the letters.
    body.I32(font.width == font.height ? 0 : font.width);
    body.I32(0);
    body.I32(0);
    body.I32((font.style & kBoldFace) != 0 ? emr::kBoldWeight : 400);
    body.U8((font.style & kItalicFace) != 0 ? 1 : 0);
    body.U8((font.style & kUnderlineFace) != 0 ? 1 : 0);
    body.U8(0);  // strike-out
    body.U8(0);  // character set
    body.Zeros(4);
    std::u16string name;
    for (const char character : font.face) {
        // Stops one unit short of the field, so the zero fill below always leaves a terminator,
        // however long the face name is.
        if (name.size() + 1 >= emr::kFaceNameLength) break;
        name.push_back(MacRomanToUnicode(static_cast<uint8_t>(character)));
    }
    name.resize(emr::kFaceNameLength, u'\0');
    for (const char16_t unit : name) body.U16(unit);
    Record(emr::kCreateFont, body);
    ByteWriter select(ByteOrder::Little);
    select.U32(emr::kFontIndex);
    Record(emr::kSelectObject, select);
    font_ = font;
}

// Brings clip, raster operation, colours and font up to date before the text record, which carries
// none of them itself. Advances are matched to characters by index; one without an advance gets 0.
void MetafileRecorder::Text(const MetafileFont& font, std::u32string_view text,
                            std::span<const int> advances, Point baseline, bool opaqueBack,
                            Color fore, Color back, const Region& clip) {
    if (text.empty() || clip.IsEmpty()) return;
    UseClip(clip == Region(kEverywhere) ? std::nullopt : std::optional<Region>(clip));
    UseRasterOp(RasterOp::CopyPen);
    UseColors(fore, back, opaqueBack);
    UseFont(font);
    std::u16string units;
    for (const char32_t character : text) {
        // One unit for each character keeps the units in step with the advances. A surrogate pair
        // would take two and shift every advance after it.
        units.push_back(character > 0xFFFF ? u'?' : static_cast<char16_t>(character));
    }
    constexpr uint32_t kFixed = 76;
    const auto count = static_cast<uint32_t>(units.size());
    // Rounded up to whole words so that the advances start aligned: three characters take 6 bytes,
    // stored as 8, and the advances begin at 76 + 8 = 84.
    const uint32_t stringBytes = (count * 2 + 3) / 4 * 4;
    int width = 0;
    for (const int advance : advances) width += advance;
    // Reaches a full font height above and below the baseline, and at least one pixel across, so
    // text with no total advance still has bounds. The sum is made in 64 bits and then clamped, so
    // a baseline far to the right cannot overflow.
    const Rect box = ClampedRect(baseline.v - font.height, baseline.h, baseline.v + font.height,
                                 int64_t{baseline.h} + std::max(width, 1));
    ByteWriter body(ByteOrder::Little);
    WriteBounds(body, box);
    body.U32(1);  // compatible graphics mode
    body.U32(std::bit_cast<uint32_t>(1.0f));
    body.U32(std::bit_cast<uint32_t>(1.0f));
    body.I32(baseline.h);
    body.I32(baseline.v);
    body.U32(count);
    body.U32(kFixed);
    body.U32(0);  // options
    // The text rectangle, left empty as no option calls for clipping to it or filling it.
    body.Zeros(16);
    body.U32(kFixed + stringBytes);
    for (const char16_t unit : units) body.U16(unit);
    PadToWord(body);
    for (size_t index = 0; index < units.size(); ++index) {
        body.I32(index < advances.size() ? advances[index] : 0);
    }
    Record(emr::kText, body);
}

// Assembles header, description, records and end record into one block and hands its bytes to the
// caller. The frame is written in hundredths of a millimetre and the bounds in pixels.
EnhancedMetafile MetafileRecorder::Finish(const Rect& pixels, const MetafileFrame& frame,
                                          std::string_view description) {
    std::u16string wide;
    for (const char character : description) {
        wide.push_back(MacRomanToUnicode(static_cast<uint8_t>(character)));
    }
    // The format ends a description with two zero units. Both count towards its length, so "ABC"
    // is 5 units, or 10 bytes padded to 12.
    wide.push_back(0);
    wide.push_back(0);
    const auto descriptionBytes = static_cast<uint32_t>((wide.size() * 2 + 3) / 4 * 4);
    const uint32_t headerSize = emr::kHeaderSize + descriptionBytes;
    const auto total = static_cast<uint32_t>(headerSize + records_.Size() + emr::kEndSize);

    ByteWriter out(ByteOrder::Little);
    out.U32(emr::kHeader);
    out.U32(headerSize);
    // An empty picture is given a single pixel, because inclusive bounds of an empty rectangle
    // would have right before left.
    WriteBounds(out, pixels.IsEmpty() ? Rect(0, 0, 1, 1) : pixels);
    for (const int32_t edge : {frame.left, frame.top, frame.right, frame.bottom}) out.I32(edge);
    out.U32(emr::kSignature);
    out.U32(emr::kVersion);
    out.U32(total);
    // Adds the header and the end record, which are written here without going through Record.
    out.U32(recordCount_ + 2);
    out.U16(static_cast<uint16_t>(emr::kHandleCount));
    out.U16(0);
    out.U32(static_cast<uint32_t>(wide.size()));
    out.U32(emr::kHeaderSize);
    out.U32(0);  // palette entries
    out.I32(emr::kDeviceWidth);
    out.I32(emr::kDeviceHeight);
    // Hundredths of a millimetre divided by 100 give the device size in millimetres; the same size
    // times 10, further down, gives micrometres.
    out.I32(PixelsToMetafileUnits(emr::kDeviceWidth) / 100);
    out.I32(PixelsToMetafileUnits(emr::kDeviceHeight) / 100);
    out.U32(0);  // no pixel format
    out.U32(0);
    out.U32(0);  // no OpenGL
    out.U32(static_cast<uint32_t>(PixelsToMetafileUnits(emr::kDeviceWidth) * 10));
    out.U32(static_cast<uint32_t>(PixelsToMetafileUnits(emr::kDeviceHeight) * 10));
    for (const char16_t unit : wide) out.U16(unit);
    PadToWord(out);
    out.Bytes(records_.View());
    out.U32(emr::kEnd);
    out.U32(emr::kEndSize);
    // No palette entries, and the offset where they would start. The record's size is repeated as
    // its last word, so the end can be read backwards.
    out.U32(0);
    out.U32(16);
    out.U32(emr::kEndSize);
    records_ = ByteWriter(ByteOrder::Little);
    recordCount_ = 0;
    return EnhancedMetafile{out.Take()};
}

// --- From the modes of the drawing core

namespace {

// Source and pattern modes alike, as pens and text accept both.
TransferMode AsPatternMode(TransferMode mode) {
    constexpr int16_t kPatternOffset = static_cast<int16_t>(TransferMode::PatternCopy);
    const auto code = static_cast<int16_t>(mode);
    if (code >= static_cast<int16_t>(TransferMode::SourceCopy) &&
        code <= static_cast<int16_t>(TransferMode::NotSourceClear))
        return static_cast<TransferMode>(code + kPatternOffset);
    return mode;
}

Pattern Inverted(const Pattern& pattern) {
    Pattern inverted;
    for (size_t row = 0; row < 8; ++row) {
        inverted.rows[row] = static_cast<uint8_t>(~pattern.rows[row]);
    }
    return inverted;
}

MetafileFont FontOf(const TextState& text) {
    const FontSpec spec = FontSpec::Of(text);
    std::string face = FontNameOf(text.font);
    // A font number without a name falls back to the system font's, so the record does not carry
    // an empty face.
    if (face.empty()) face = FontNameOf(kSystemFont);
    return MetafileFont{face, spec.height, spec.width, spec.face};
}

}  // namespace

// Reduces each mode to plain fills or inversions of exact regions, so that playback needs no
// pattern-aware raster operation. Copy paints set and clear bits alike; the other modes touch only
// the pixels where the ink is set and leave the rest of the area as it was.
void MetafileDrawingTarget::PaintArea(const Region& area, const Pattern& pattern, TransferMode mode,
                                      const DrawingState& state) {
    if (area.IsEmpty() || mode == TransferMode::Invisible) return;
    const Color fore = state.foreColor.Packed();
    const Color back = state.backColor.Packed();
    mode = AsPatternMode(mode);
    const auto code = static_cast<int16_t>(mode);
    // Flipping the pattern lets an inverted mode share the case four below it: 13 is handled as 9,
    // with the clear bits of the pattern as ink.
    const Pattern ink = code >= 12 ? Inverted(pattern) : pattern;
    switch (code >= 12 ? code - 4 : code) {
        case static_cast<int16_t>(TransferMode::PatternCopy): {
            const GdiBrush brush{GdiBrush::Kind::Pattern, fore, ink};
            // A pattern of one value throughout needs no bitmap brush: all set is a solid fill in
            // the fore colour, all clear one in the back colour.
            if (ink == kBlackPattern || ink == kWhitePattern) {
                recorder_.FillRegion(
                    area, GdiBrush{GdiBrush::Kind::Solid, ink == kBlackPattern ? fore : back, ink},
                    {});
            } else {
                recorder_.FillRegion(area, brush, FillColors{fore, back, true, RasterOp::CopyPen});
            }
            return;
        }
        case static_cast<int16_t>(TransferMode::PatternOr):
            recorder_.FillRegion(PatternPixels(area, ink),
                                 GdiBrush{GdiBrush::Kind::Solid, fore, kBlackPattern}, {});
            return;
        case static_cast<int16_t>(TransferMode::PatternXor):
            recorder_.InvertRegion(PatternPixels(area, ink));
            return;
        case static_cast<int16_t>(TransferMode::PatternClear):
            recorder_.FillRegion(PatternPixels(area, ink),
                                 GdiBrush{GdiBrush::Kind::Solid, back, kBlackPattern}, {});
            return;
        default:
            // Transparent and the arithmetic modes paint what they would in a copy.
            recorder_.FillRegion(PatternPixels(area, ink),
                                 GdiBrush{GdiBrush::Kind::Solid, fore, kBlackPattern}, {});
            return;
    }
}

// The clip is cut into the area before it is painted, which is why the recorder's fills and
// inversions can run with no clip in force. The clip's bounds also limit how much of the figure is
// worked out.
void MetafileDrawingTarget::DrawFigure(const DrawingState& state, DrawingVerb verb,
                                       const Figure& figure) {
    const Rect limit = state.clip.Bounds();
    const Region area =
        state.clip & (verb == DrawingVerb::Frame ? FigureOutline(figure, state.pen.size, limit)
                                                 : FigureInterior(figure, limit));
    switch (verb) {
        case DrawingVerb::Frame:
        case DrawingVerb::Paint: return PaintArea(area, state.pen.pattern, state.pen.mode, state);
        case DrawingVerb::Erase:
            return PaintArea(area, state.backPattern, TransferMode::PatternCopy, state);
        case DrawingVerb::Invert: return recorder_.InvertRegion(area);
        case DrawingVerb::Fill:
            // PaintArea is given PatternCopy here, so its own test would not notice that the pen
            // is invisible.
            if (state.pen.mode == TransferMode::Invisible) return;
            return PaintArea(area, state.fillPattern, TransferMode::PatternCopy, state);
    }
}

void MetafileDrawingTarget::DrawLine(const DrawingState& state, Point to) {
    const Region line = LinePixels(state.pen.location, to, state.pen.size, state.clip.Bounds());
    PaintArea(line & state.clip, state.pen.pattern, state.pen.mode, state);
}

// Measures each byte of the text to fix the advances, so the spacing is that of this core and not
// of the player's font. The pen location serves as the baseline. Only the copy modes paint the
// background behind the letters.
void MetafileDrawingTarget::DrawText(const DrawingState& state, std::string_view text) {
    const std::u32string characters = CharactersOf(text);
    if (characters.empty()) return;
    TextMeasurer measurer(state.text);
    std::vector<int> advances;
    for (const char character : text) advances.push_back(measurer.Width(character));
    const bool opaque =
        state.text.mode == TransferMode::SourceCopy || state.text.mode == TransferMode::PatternCopy;
    recorder_.Text(FontOf(state.text), characters, advances, state.pen.location, opaque,
                   state.foreColor.Packed(), state.backColor.Packed(), state.clip);
}

void MetafileDrawingTarget::DrawBits(const DrawingState& state, const BitsTransfer& transfer) {
    Region clip = state.clip;
    // The mask narrows the clip, so the recorder treats both as one region.
    if (transfer.mask != nullptr) clip &= *transfer.mask;
    SourceRop rop = SourceRop::Copy;
    switch (transfer.mode) {
        // With dark ink on white, And does the work of Or: black (0) over any pixel gives black,
        // and white (0xFFFFFF) leaves the pixel as it was.
        case TransferMode::SourceOr: rop = SourceRop::And; break;
        case TransferMode::SourceXor: rop = SourceRop::Invert; break;
        case TransferMode::NotSourceCopy: rop = SourceRop::NotCopy; break;
        default: break;
    }
    const Color fore = state.foreColor.Packed();
    const Color back = state.backColor.Packed();
    const Rect& to = transfer.destinationRect;
    const bool stretched =
        transfer.sourceRect.Width() != to.Width() || transfer.sourceRect.Height() != to.Height();
    // A stretched copy is recorded as the core stretches it, so that it plays back alike.
    if (stretched && int64_t{to.Width()} * to.Height() <= kLargestStretchedCopy) {
        if (std::optional<Image> copy = Image::Create(to, kTrueColourDepth)) {
            Canvas canvas(*copy);
            canvas.SetShrinking(shrinking_);
            // Stretches in plain copy mode whatever the transfer's mode is. The chosen raster
            // operation has to wait for playback, where the destination's pixels are known.
            canvas.Copy(
                BitsTransfer{transfer.source, transfer.sourceRect, to, TransferMode::SourceCopy},
                fore, back);
            // Source and destination are the same rectangle, so the player has nothing left to
            // scale.
            recorder_.StretchBits(*copy, to, to, rop, fore, back, clip);
            return;
        }
    }
    // Taken for copies at their own size, and for stretched ones that are too large or whose image
    // could not be created; the player then does the scaling.
    recorder_.StretchBits(transfer.source, transfer.sourceRect, to, rop, fore, back, clip);
}

}  // namespace kz
