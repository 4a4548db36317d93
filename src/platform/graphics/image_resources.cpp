// 'cicn'  pixel map, bit map of the mask, bit map of the image (each after an address), an
//         address, then the mask's rows, the image's rows, the colour table and the pixels
// 'crsr'  kind (2), offsets of the pixel map and of the pixels (4 each), 10 unused bytes, a 'CURS',
//         8 unused bytes
// 'ppat'  kind (2), the same two offsets, 10 unused bytes, a pattern for black and white devices
// 'PAT#'  count (2), patterns
// 'pltt'  count (2), 14 unused bytes; for each entry a colour and 10 unused bytes
#include "platform/graphics/image_resources.h"

#include <algorithm>

#include "platform/graphics/pixel_format.h"
#include "platform/graphics/pixel_map_codec.h"

namespace kz {
namespace {

constexpr int kCursorSide = 16;
constexpr uint16_t kColorCursorKind = 0x8001;
constexpr uint16_t kColorPatternKind = 1;
// The kind, the two offsets and the unused bytes make 2 + 4 + 4 + 10 = 20, so the plain form of a
// cursor or a pattern starts at byte 20.
constexpr size_t kTileHeaderSize = 20;
constexpr size_t kColorCursorUnused = 8;
constexpr size_t kPaletteHeaderUnused = 14;
constexpr size_t kPaletteEntryUnused = 10;

// The reader comes by reference and is tested in the body, after the argument for the value has
// done its reading. A read that fails inside the call's own argument list therefore still gives
// nothing.
template <typename T>
std::optional<T> IfSound(const ByteReader& reader, T value) {
    return reader.Ok() ? std::optional<T>(std::move(value)) : std::nullopt;
}

PixelLayout ReadAddressedLayout(ByteReader& reader) {
    reader.Skip(kStoredAddressSize);
    return ReadPixelLayout(reader);
}

void WriteAddressedLayout(ByteWriter& writer, const PixelLayout& layout) {
    writer.Zeros(kStoredAddressSize);
    WritePixelLayout(writer, layout);
}

// Cursors and pixel patterns differ only in what lies between their header and their pixel map.
ByteVector EncodeTile(uint16_t kind, ByteSpan plainForm, const Surface& tile) {
    // The offsets are worked out before anything is written, so they hold only while the writes
    // below keep this order: header, plain form, pixel map, rows, colours. A pattern's 8 bytes put
    // the pixel map at 28, a cursor's 76 put it at 96.
    const auto layoutOffset = static_cast<uint32_t>(kTileHeaderSize + plainForm.size());
    const auto pixelsOffset = static_cast<uint32_t>(layoutOffset + kStoredPixelMapSize);
    PixelLayout layout = PixelLayout::WithColors(tile);
    layout.colorTableOffset = pixelsOffset + layout.rowBytes * layout.bounds.Height();

    ByteWriter writer;
    writer.U16(kind);
    writer.U32(layoutOffset);
    writer.U32(pixelsOffset);
    writer.Zeros(kTileHeaderSize - writer.Size());
    writer.Bytes(plainForm);
    WriteAddressedLayout(writer, layout);
    WritePlainRows(writer, tile);
    WriteColorTable(writer, *tile.Colors());
    return writer.Take();
}

// Follows the stored offsets instead of assuming the order in which EncodeTile writes the parts.
// The kind is passed over, so both sorts of tile are read alike.
std::optional<Image> DecodeTile(ByteSpan bytes) {
    ByteReader reader(bytes);
    reader.Skip(2);
    const uint32_t layoutOffset = reader.U32();
    const uint32_t pixelsOffset = reader.U32();
    reader.Seek(layoutOffset);
    const PixelLayout layout = ReadAddressedLayout(reader);
    reader.Seek(layout.colorTableOffset);
    auto colors = ReadColorTable(reader);
    reader.Seek(pixelsOffset);
    return IfSound(reader, ReadPlainRows(reader, layout, std::move(colors)));
}

// The highest bit of a byte is the leftmost pixel. Position 18, which is row 1 and column 2, sets
// 0x20 in byte 2.
void SetCursorBit(std::array<uint8_t, 32>& bits, size_t position) {
    bits[position / 8] |= 0x80 >> position % 8;
}

}  // namespace

std::optional<ColorIcon> MakeColorIcon(int width, std::span<const std::optional<Color>> pixels) {
    if (width <= 0) return std::nullopt;
    // Whole rows count: 40 pixels at a width of 16 give two rows, and the last 8 pixels are left
    // out.
    const Rect bounds = ClampedRect(0, 0, static_cast<int64_t>(pixels.size()) / width, width);
    auto colors = std::make_shared<ColorTable>();
    // The table is still empty here; the loop below fills it through the same shared pointer.
    auto indexes = Image::Create(bounds, 8, colors);
    auto mask = Image::Create(bounds, 1);
    auto bitMap = Image::Create(bounds, 1);
    if (!indexes || !mask || !bitMap) return std::nullopt;
    for (int v = 0; v < bounds.bottom; ++v) {
        for (int h = 0; h < bounds.right; ++h) {
            const std::optional<Color>& pixel = pixels[v * width + h];
            const RGBColor color = RGBColor::From(pixel.value_or(kWhitePixel));
            const size_t index = std::ranges::find(*colors, color) - colors->begin();
            // A colour that is not found has the table's size as its index. With 256 colours
            // stored, the next new one gets 256 and fails here, before it is added or cut to a
            // byte.
            if (index > UINT8_MAX) return std::nullopt;
            if (index == colors->size()) colors->push_back(color);
            indexes->Row(v)[h] = static_cast<uint8_t>(index);
            StorePixel(mask->Row(v), h, 1, pixel.has_value());
            StorePixel(bitMap->Row(v), h, 1, IsDark(color.Packed()));
        }
    }
    return ColorIcon{std::move(*indexes), std::move(*mask), std::move(*bitMap)};
}

std::optional<ColorIcon> DecodeColorIcon(ByteSpan bytes) {
    ByteReader reader(bytes);
    const PixelLayout pixels = ReadAddressedLayout(reader);
    const PixelLayout mask = ReadAddressedLayout(reader);
    const PixelLayout bitMap = ReadAddressedLayout(reader);
    reader.Skip(kStoredAddressSize);
    // A row size of zero marks an icon stored without a black and white image. Its bounds are then
    // not compared, no rows are read for it, and a copy of the mask takes its place.
    const bool hasBitMap = bitMap.rowBytes != 0;
    if (mask.isPixelMap || bitMap.isPixelMap || mask.bounds != pixels.bounds ||
        (hasBitMap && bitMap.bounds != pixels.bounds)) {
        return std::nullopt;
    }
    ColorIcon icon;
    // The parts are found by their order alone, without offsets, so mask, bit map, colours and
    // pixels must be read in this sequence.
    icon.mask = ReadPlainRows(reader, mask);
    icon.bitMap = hasBitMap ? ReadPlainRows(reader, bitMap)
                            : Image::CopyOf(icon.mask, mask.bounds).value_or(Image());
    auto colors = ReadColorTable(reader);
    icon.pixels = ReadPlainRows(reader, pixels, std::move(colors));
    // The rows and colours above are read without a test in between; this one discards the icon if
    // a read failed.
    return IfSound(reader, std::move(icon));
}

// Writes a bit map even for an icon that was decoded without one, since decoding put a copy of the
// mask there. The pixels must have a colour table.
ByteVector EncodeColorIcon(const ColorIcon& icon) {
    ByteWriter writer;
    WriteAddressedLayout(writer, PixelLayout::WithColors(icon.pixels));
    WriteAddressedLayout(writer, PixelLayout::Of(icon.mask));
    WriteAddressedLayout(writer, PixelLayout::Of(icon.bitMap));
    writer.Zeros(kStoredAddressSize);
    WritePlainRows(writer, icon.mask);
    WritePlainRows(writer, icon.bitMap);
    WriteColorTable(writer, *icon.pixels.Colors());
    WritePlainRows(writer, icon.pixels);
    return writer.Take();
}

std::optional<Image> DecodeIconBits(ByteSpan bytes, int side, size_t index) {
    const PixelLayout layout{.rowBytes = side / 8, .bounds = {0, 0, side, side}};
    const size_t iconSize = layout.rowBytes * side;
    // The division gives the number of whole icons, so 100 bytes at side 16, with 32 bytes an
    // icon, hold three, and index 3 gives nothing. The side must be at least 8, or the icon size
    // would be zero.
    if (index >= bytes.size() / iconSize) return std::nullopt;
    ByteReader reader(bytes.subspan(index * iconSize));
    return IfSound(reader, ReadPlainRows(reader, layout));
}

ByteVector EncodeIconBits(const Surface& bitMap) {
    ByteWriter writer;
    WritePlainRows(writer, bitMap);
    return writer.Take();
}

Cursor MakeCursor(std::string_view picture, Point hotSpot) {
    Cursor cursor{.hotSpot = hotSpot};
    // Cut to 256 characters, so that no position falls outside the 32 bytes. A shorter picture
    // leaves the remaining pixels transparent.
    picture = picture.substr(0, kCursorSide * kCursorSide);
    for (size_t position = 0; position < picture.size(); ++position) {
        const char pixel = picture[position];
        if (pixel == '#' || pixel == '~') SetCursorBit(cursor.image, position);
        if (pixel == '#' || pixel == '.') SetCursorBit(cursor.mask, position);
    }
    return cursor;
}

std::optional<Cursor> DecodeCursor(ByteSpan bytes) {
    ByteReader reader(bytes);
    Cursor cursor;
    std::ranges::copy(reader.Bytes(cursor.image.size()), cursor.image.begin());
    std::ranges::copy(reader.Bytes(cursor.mask.size()), cursor.mask.begin());
    const Point spot = reader.ReadPoint();
    // A hot spot outside the cursor moves to the nearest edge instead of making the cursor
    // unreadable: v = 20 becomes 15.
    cursor.hotSpot = {std::clamp<int>(spot.v, 0, kCursorSide - 1),
                      std::clamp<int>(spot.h, 0, kCursorSide - 1)};
    return IfSound(reader, cursor);
}

ByteVector EncodeCursor(const Cursor& cursor) {
    ByteWriter writer;
    writer.Bytes(cursor.image);
    writer.Bytes(cursor.mask);
    writer.WritePoint(cursor.hotSpot);
    return writer.Take();
}

std::optional<ColorCursor> DecodeColorCursor(ByteSpan bytes) {
    std::optional<Image> pixels = DecodeTile(bytes);
    if (!pixels || pixels->bounds != Rect(0, 0, kCursorSide, kCursorSide)) return std::nullopt;
    const std::optional<Cursor> plain = DecodeCursor(bytes.subspan(kTileHeaderSize));
    if (!plain) return std::nullopt;
    return ColorCursor{*plain, std::move(*pixels)};
}

ByteVector EncodeColorCursor(const ColorCursor& cursor) {
    ByteVector plainForm = EncodeCursor(cursor.plain);
    plainForm.resize(plainForm.size() + kColorCursorUnused);
    return EncodeTile(kColorCursorKind, plainForm, cursor.pixels);
}

std::optional<std::vector<Pattern>> DecodePatternList(ByteSpan bytes) {
    ByteReader reader(bytes);
    std::vector<Pattern> patterns;
    // The loop ends at the first failed read, so a count of 65535 in a short resource does not
    // make that many patterns.
    for (int count = reader.U16(); count > 0 && reader.Ok(); --count) {
        patterns.push_back(ReadPattern(reader));
    }
    return IfSound(reader, std::move(patterns));
}

ByteVector EncodePatternList(std::span<const Pattern> patterns) {
    ByteWriter writer;
    writer.U16(static_cast<uint16_t>(patterns.size()));
    for (const Pattern& pattern : patterns) writer.Bytes(pattern.rows);
    return writer.Take();
}

std::optional<Image> DecodePixelPattern(ByteSpan bytes) {
    return DecodeTile(bytes);
}

// A black and white device gets the fixed grey pattern, whatever the tile shows.
ByteVector EncodePixelPattern(const Surface& tile) {
    return EncodeTile(kColorPatternKind, kGrayPattern.rows, tile);
}

std::optional<ColorTable> DecodePalette(ByteSpan bytes) {
    ByteReader reader(bytes);
    int count = reader.U16();
    reader.Skip(kPaletteHeaderUnused);
    ColorTable colors;
    for (; count > 0 && reader.Ok(); --count) {
        colors.push_back(ReadColor(reader));
        reader.Skip(kPaletteEntryUnused);
    }
    return IfSound(reader, std::move(colors));
}

ByteVector EncodePalette(const ColorTable& colors) {
    ByteWriter writer;
    writer.U16(static_cast<uint16_t>(colors.size()));
    writer.Zeros(kPaletteHeaderUnused);
    for (const RGBColor& color : colors) {
        WriteColor(writer, color);
        writer.Zeros(kPaletteEntryUnused);
    }
    return writer.Take();
}

// The caller gives the byte order, because a table may already have been turned to the machine's
// order. The colours are copied out of the table that the reading function returns.
std::optional<ColorTable> DecodeColorTable(ByteSpan bytes, ByteOrder order) {
    ByteReader reader(bytes, order);
    return IfSound(reader, *ReadColorTable(reader));
}

ByteVector EncodeColorTable(const ColorTable& colors) {
    ByteWriter writer;
    WriteColorTable(writer, colors);
    return writer.Take();
}

}  // namespace kz
