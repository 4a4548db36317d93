// What the picture editor's pieces share about pixels: the depths of its bitmaps, the transfer
// modes its copies use, and the one order of its colours.
//
// Colours. Everything inside the editor (the canvas's colours, the palette's colour commands, the
// eyedroppers, the fills) is a port colour, 0x00BBGGRR, red in the low byte. The language and the
// pixels of a surface give colours as 0x00RRGGBB; they cross into the editor only through
// PortColorFromRgb and leave it only through RgbFromPortColor.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "foundation/classlib/standard_colors.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

constexpr int16_t kPicturePortDepth = 32;
constexpr int16_t kMaskPortDepth = 1;

constexpr WindowsColor kPortBlack = 0x000000;
constexpr WindowsColor kPortWhite = 0xFFFFFF;

// The transfer modes of GdiPort::CopyBits that the editor uses.
constexpr int16_t kCopyPixels = 0;
constexpr int16_t kOrPixels = 1;
// NOT source OR destination: through a mask that is black inside a shape, whitens the shape.
constexpr int16_t kWhitenThroughMask = 5;
constexpr int16_t kAndPixels = 9;
// Through the same mask, OR whitens what lies outside the shape.
constexpr int16_t kWhitenOutsideMask = kOrPixels;

constexpr WindowsColor PortColorFromRgb(uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
constexpr uint32_t RgbFromPortColor(WindowsColor color) {
    return PortColorFromRgb(color & 0xFFFFFF);
}

// Paints the rectangle white, whatever the port's colours were.
inline void ErasePort(GdiPort& port, const RectShape& area) {
    port.SetBackRGB(kPortWhite);
    port.EraseRect(area);
}

inline RectShape WholeOf(int32_t width, int32_t height) {
    return RectShape(0, 0, width, height);
}

// A white bitmap of the editor's depth, or null when it cannot be made.
inline std::unique_ptr<DibSectionPort> NewWhitePort(int32_t width, int32_t height,
                                                    int16_t depth = kPicturePortDepth) {
    if (width <= 0 || height <= 0) return nullptr;
    auto port = std::make_unique<DibSectionPort>(width, height, depth);
    if (port->GetDrawingDc() == nullptr) return nullptr;
    ErasePort(*port, WholeOf(port->GetWidth(), port->GetHeight()));
    return port;
}

// Each rectangle in its port's coordinates; a copy between unequal sizes stretches.
inline void CopyPixels(GdiPort& from, const RectShape& source, GdiPort& to,
                       const RectShape& target) {
    from.CopyBits(source, to, target, kCopyPixels);
}

}  // namespace kz
