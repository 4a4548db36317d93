// The opcodes of a picture. In version 2 each is a word and starts at an even offset; in version 1
// each is a byte.
#pragma once

#include <cstdint>

namespace kz {

enum class PictureOp : uint16_t {
    Clip = 0x01,
    BackPattern = 0x02,
    TextFont = 0x03,
    TextFace = 0x04,
    TextMode = 0x05,
    SpaceExtra = 0x06,
    PenSize = 0x07,
    PenMode = 0x08,
    PenPattern = 0x09,
    FillPattern = 0x0A,
    CornerSize = 0x0B,
    Origin = 0x0C,
    TextSize = 0x0D,
    ClassicForeColor = 0x0E,
    ClassicBackColor = 0x0F,
    TextRatio = 0x10,
    Version = 0x11,
    BackPixelPattern = 0x12,
    PenPixelPattern = 0x13,
    FillPixelPattern = 0x14,
    ForeColor = 0x1A,
    BackColor = 0x1B,
    Line = 0x20,
    LineFromPen = 0x21,
    ShortLine = 0x22,
    ShortLineFromPen = 0x23,
    Text = 0x28,
    TextFurtherRight = 0x29,
    TextFurtherDown = 0x2A,
    TextFurtherOn = 0x2B,
    FontName = 0x2C,

    // A figure's opcode is one of these, plus its DrawingVerb, plus kSameFigure when it leaves out
    // its rectangle, polygon or region to use the last one.
    Rect = 0x30,
    RoundRect = 0x40,
    Oval = 0x50,
    Arc = 0x60,
    Polygon = 0x70,
    Region = 0x80,

    PlainBits = 0x90,
    MaskedPlainBits = 0x91,
    PackedBits = 0x98,
    MaskedPackedBits = 0x99,
    DirectBits = 0x9A,
    MaskedDirectBits = 0x9B,
    ShortComment = 0xA0,
    LongComment = 0xA1,
    End = 0xFF,
    Header = 0x0C00,
};

constexpr uint16_t kSameFigure = 0x08;
constexpr uint16_t kPictureVersion2 = 0x02FF;

}  // namespace kz
