/*
 * Reads and writes the stored forms of pixel maps, colour tables, rows, colours and patterns. A
 * caller takes the layout first, since its row bytes, bounds and depth tell ReadPlainRows how much
 * to read and how to see it. Bad input is reported through the reader's failed state, with a
 * usable but empty or partial value returned, so callers check the reader.
 */
#include "platform/graphics/pixel_map_codec.h"

#include <algorithm>

namespace kz {
namespace {

constexpr uint16_t kPixelMapFlag = 0x8000;
constexpr int16_t kDirectPixels = 16;
constexpr uint32_t kScreenResolution = 72 << 16;
// The entries of such a table are in order, whatever indexes they carry.
constexpr uint16_t kDeviceTableFlag = 0x8000;
constexpr size_t kMaxColors = 256;

}  // namespace

PixelLayout PixelLayout::Of(const Surface& surface) {
    return {.isPixelMap = !surface.IsBitMap(),
            .rowBytes = (surface.bounds.Width() * surface.depth + 15) / 16 * 2,
            .bounds = surface.bounds,
            .depth = surface.depth,
            .components = static_cast<int16_t>(surface.IsIndexed() ? 1 : 3)};
}

PixelLayout PixelLayout::WithColors(const Surface& surface) {
    PixelLayout layout = Of(surface);
    layout.isPixelMap = true;
    return layout;
}

PixelLayout ReadPixelLayout(ByteReader& reader) {
    const uint16_t rowBytes = reader.U16();
    PixelLayout layout{(rowBytes & kPixelMapFlag) != 0, rowBytes & ~kPixelMapFlag,
                       reader.ReadRect()};
    if (layout.isPixelMap) {
        reader.Skip(2);
        layout.packing = static_cast<RowPacking>(reader.I16());
        reader.Skip(14);
        layout.depth = reader.I16();
        layout.components = reader.I16();
        reader.Skip(6);
        layout.colorTableOffset = reader.U32();
        reader.Skip(4);
    }
    constexpr int kDepths[] = {1, 2, 4, 8, 16, 24, 32};
    // A bit map has no stored depth and passes with the default of 1. Later code counts on the
    // width fitting the row: 100 pixels of 8 bits need at least 100 row bytes.
    if (std::ranges::count(kDepths, layout.depth) == 0 || layout.bounds.Width() < 0 ||
        layout.bounds.Height() < 0 || layout.bounds.Width() * layout.depth > layout.rowBytes * 8) {
        reader.Fail();
        return {};
    }
    return layout;
}

void WritePixelLayout(ByteWriter& writer, const PixelLayout& layout) {
    writer.U16(static_cast<uint16_t>(layout.rowBytes | (layout.isPixelMap ? kPixelMapFlag : 0)));
    writer.WriteRect(layout.bounds);
    if (!layout.isPixelMap) return;
    const bool isDirect = layout.depth > 8;
    writer.Zeros(2);
    writer.I16(static_cast<int16_t>(layout.packing));
    writer.Zeros(4);
    writer.U32(kScreenResolution);
    writer.U32(kScreenResolution);
    writer.I16(isDirect ? kDirectPixels : 0);
    writer.I16(layout.depth);
    writer.I16(layout.components);
    writer.I16(isDirect ? 8 : layout.depth);
    writer.Zeros(4);
    writer.U32(layout.colorTableOffset);
    writer.Zeros(4);
}

std::shared_ptr<const ColorTable> ReadColorTable(ByteReader& reader) {
    reader.Skip(4);
    const bool isInOrder = reader.U16() & kDeviceTableFlag;
    const int count = reader.I16() + 1;
    // The count is stored less one, so -1 is an empty table. Beyond 256 entries the loop below
    // could place colours that no 8-bit index reaches.
    if (count < 0 || count > int{kMaxColors}) reader.Fail();
    auto colors = std::make_shared<ColorTable>();
    for (int position = 0; position < count && reader.Ok(); ++position) {
        const size_t stated = reader.U16();
        // An index out of range falls back to the entry's position. Entries may come in any order:
        // the table grows to the highest index seen, gaps keep the default colour, and a repeated
        // index takes the last one.
        const size_t index = isInOrder || stated >= kMaxColors ? position : stated;
        colors->resize(std::max(colors->size(), index + 1));
        (*colors)[index] = ReadColor(reader);
    }
    return colors;
}

void WriteColorTable(ByteWriter& writer, const ColorTable& colors) {
    const size_t count = std::min(colors.size(), kMaxColors);
    writer.Zeros(6);
    // The flags above are written as 0, so the indexes count when read back. An empty table stores
    // -1, which ReadColorTable turns into no entries.
    writer.I16(static_cast<int16_t>(count - 1));
    for (uint16_t index = 0; index < count; ++index) {
        writer.U16(index);
        WriteColor(writer, colors[index]);
    }
}

Image ReadPlainRows(ByteReader& reader, const PixelLayout& layout,
                    std::shared_ptr<const ColorTable> colors) {
    const ByteSpan rows =
        reader.Bytes(static_cast<size_t>(layout.rowBytes) * layout.bounds.Height());
    // This surface only borrows the reader's bytes until the image is made from them; the cast is
    // there to fit its pointer type.
    const Surface stored{const_cast<uint8_t*>(rows.data()), layout.rowBytes, layout.bounds,
                         layout.depth, std::move(colors)};
    std::optional<Image> image;
    if (stored.IsIndexed()) image = Image::CopyOf(stored, stored.bounds);
    if (!image) reader.Fail();
    return std::move(image).value_or(Image());
}

void WritePlainRows(ByteWriter& writer, const Surface& surface) {
    const size_t rowBytes = PixelLayout::Of(surface).rowBytes;
    // The surface's rows may be longer or shorter than the stored ones. For 8 pixels of 1 bit the
    // stored row has 2 bytes: a 4-byte row is cut, a 1-byte row gets a zero.
    const size_t used = std::min<size_t>(rowBytes, surface.rowBytes);
    for (int v = surface.bounds.top; v < surface.bounds.bottom; ++v) {
        writer.Bytes({surface.Row(v), used});
        writer.Zeros(rowBytes - used);
    }
}

RGBColor ReadColor(ByteReader& reader) {
    // Braces fix the order of the three reads from left to right; arguments in parentheses would
    // leave it open.
    return {reader.U16(), reader.U16(), reader.U16()};
}

void WriteColor(ByteWriter& writer, const RGBColor& color) {
    writer.U16(color.red);
    writer.U16(color.green);
    writer.U16(color.blue);
}

Pattern ReadPattern(ByteReader& reader) {
    Pattern pattern;
    std::ranges::copy(reader.Bytes(pattern.rows.size()), pattern.rows.begin());
    return pattern;
}

}  // namespace kz
