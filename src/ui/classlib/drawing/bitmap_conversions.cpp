/*
 * Copies pixel surfaces into bitmaps that own their pixels: one-bit masks with every bit inverted,
 * and other maps as 32-bit colour. Both conversions move the image to the origin while reading the
 * source from its own top and left. Input that cannot be used, empty bounds or a failed image
 * creation give null, so callers must check the result.
 */
#include "ui/classlib/drawing/bitmap_conversions.h"

#include <array>

namespace kz {

namespace {

constexpr size_t kTableEntries = 256;

Rect AtOrigin(const Rect& bounds) {
    // Rect takes top, left, bottom, right, hence the height before the width.
    return Rect(0, 0, bounds.Height(), bounds.Width());
}

}  // namespace

std::unique_ptr<GdiBitmap> MakeMaskBitmap(GdiPort&, const Surface& bitMap) {
    if (bitMap.pixels == nullptr || bitMap.depth != 1 || bitMap.bounds.IsEmpty()) return nullptr;
    std::optional<Image> inverted = Image::Create(AtOrigin(bitMap.bounds), 1);
    if (!inverted) return nullptr;
    // Eight pixels to a byte, rounded up: a width of 17 needs 3 bytes.
    const size_t bytesPerRow = (static_cast<size_t>(bitMap.bounds.Width()) + 7) / 8;
    // Only the bytes that hold the width are read, however long the source's rows are.
    const size_t copied = std::min(bytesPerRow, static_cast<size_t>(std::max(0, bitMap.rowBytes)));
    for (int row = 0; row < bitMap.bounds.Height(); ++row) {
        const uint8_t* source = bitMap.Row(bitMap.bounds.top + row);
        uint8_t* target = inverted->Row(row);
        for (size_t column = 0; column < copied; ++column) {
            // Whole bytes are inverted, so the spare bits after the last pixel flip too.
            target[column] = static_cast<uint8_t>(~source[column]);
        }
    }
    return std::make_unique<GdiBitmap>(GdiBitmap{std::move(*inverted)});
}

std::unique_ptr<GdiBitmap> PixMapToDib(GdiPort&, const Surface& pixMap) {
    if (!pixMap.IsUsable() || pixMap.bounds.IsEmpty()) return nullptr;
    std::optional<Image> converted = Image::Create(AtOrigin(pixMap.bounds), 32);
    if (!converted) return nullptr;
    const int width = pixMap.bounds.Width();
    if (pixMap.IsIndexed()) {
        // Entry 0 is white until the map's table says otherwise; entries the map does not have
        // stay black, and entries beyond the table's 256 are left out.
        std::array<Color, kTableEntries> table{};
        table[0] = kWhitePixel;
        if (const std::shared_ptr<const ColorTable> colors = pixMap.Colors()) {
            for (size_t index = 0; index < std::min(colors->size(), kTableEntries); ++index) {
                table[index] = (*colors)[index].Packed();
            }
        }
        const int depth = pixMap.depth;
        for (int row = 0; row < pixMap.bounds.Height(); ++row) {
            const uint8_t* source = pixMap.Row(pixMap.bounds.top + row);
            auto* target = reinterpret_cast<Color*>(converted->Row(row));
            for (int column = 0; column < width; ++column) {
                // Pixels are packed from the high bit down. At depth 4, column 3 starts at bit 12,
                // which is byte 1 with a shift of 0, so the low four bits are the index.
                const int bit = column * depth;
                const unsigned index =
                    (source[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
                target[column] = table[index];
            }
        }
    } else {
        for (int row = 0; row < pixMap.bounds.Height(); ++row) {
            auto* target = reinterpret_cast<Color*>(converted->Row(row));
            for (int column = 0; column < width; ++column) {
                // Point takes the vertical coordinate first, and ColorAt is asked in the source's
                // own coordinates.
                target[column] =
                    pixMap.ColorAt(Point(pixMap.bounds.top + row, pixMap.bounds.left + column));
            }
        }
    }
    return std::make_unique<GdiBitmap>(GdiBitmap{std::move(*converted)});
}

}  // namespace kz
