// The transfer modes, applied to one stretch of a row at a time. Callers have done the clipping.
#pragma once

#include "platform/graphics/canvas.h"
#include "platform/graphics/pixel_format.h"

namespace kz {

// What a transfer mode comes down to.
struct Blend {
    enum class Kind : uint8_t { Copy, Or, Xor, Clear, Transparent, None };

    // Modes that are not known, such as the arithmetic ones of foreign pictures, copy.
    explicit Blend(TransferMode mode);

    Kind kind = Kind::Copy;
    bool invertsSource = false;
};

class RowPainter {
public:
    // `surface` must outlive the painter.
    RowPainter(const Surface& surface, const Ink& ink);

    // In the source, black is full ink and white none. A transparent blend instead copies the
    // colours that differ from the background.
    void Paint(int v, int left, std::span<const Color> source);

    // Mixes the colour that full ink would give into the row, by `coverage` from 0 to 255.
    void PaintCoverage(int v, int left, std::span<const uint8_t> coverage);

private:
    Color Combine(Color source, Color destination) const;
    void PaintPixel(uint8_t* row, int column, Color source);

    const Surface& surface_;
    PixelFormat format_;
    Blend blend_;
    Color fore_;
    Color back_;
};

// Only for a 32-bit surface.
inline Color* DirectPixels(const Surface& surface, int v, int h) {
    return reinterpret_cast<Color*>(surface.Row(v)) + (h - surface.bounds.left);
}

}  // namespace kz
