/*
 * Applies a transfer mode to pixels of any depth. Blend reduces the mode to a kind and an
 * inversion, Combine works out the new colour from those, and the painter's format turns it into a
 * pixel. Surfaces of 32 bits are written directly as colours, while shallower ones go through
 * PaintPixel one at a time. No bounds are checked here.
 */
#include "platform/graphics/row_painter.h"

#include "platform/graphics/pixel_depths.h"

namespace kz {

namespace {

// Without colours to mix, a pixel covered at least half way is painted.
constexpr uint8_t kHalfCoverage = 128;

constexpr int kDitherFlag = 64;
constexpr int kLastBooleanMode = static_cast<int>(TransferMode::NotPatternClear);

// Red and blue are mixed together, in the two halves of one word.
Color Mix(Color from, Color to, uint32_t coverage) {
    // Stretches 0 to 255 into 0 to 256, so that full coverage gives exactly the new colour: 255 +
    // 1 = 256, while 127 stays 127. The two weights add up to 256, which keeps the sums within 32
    // bits.
    const uint32_t weight = coverage + (coverage >> 7);
    const auto mix = [&](uint32_t mask) {
        return ((to & mask) * weight + (from & mask) * (256 - weight)) >> 8 & mask;
    };
    return mix(0xFF00FF) | mix(0x00FF00);
}

}  // namespace

Blend::Blend(TransferMode mode) {
    // The low two bits pick the kind, so the first four kinds must keep their order, and the bit
    // worth 4 inverts. Mode 6 is 6 % 4 = 2, Xor, inverted; with the dither flag, 70, it comes out
    // the same.
    const int number = static_cast<int>(mode) & ~kDitherFlag;
    if (number >= 0 && number <= kLastBooleanMode) {
        kind = static_cast<Kind>(number % 4);
        invertsSource = number & 4;
    } else if (number == static_cast<int>(TransferMode::Transparent)) {
        kind = Kind::Transparent;
    } else if (mode == TransferMode::Invisible) {
        kind = Kind::None;
    }
}

RowPainter::RowPainter(const Surface& surface, const Ink& ink)
    : surface_(surface), format_(surface), blend_(ink.mode), fore_(ink.fore), back_(ink.back) {}

inline Color RowPainter::Combine(Color source, Color destination) const {
    // A mask rather than a colour: a black source sets every bit and lets the foreground through,
    // a white one sets none. Colours between them choose bit by bit.
    const Color ink = blend_.invertsSource ? source : source ^ kWhitePixel;
    switch (blend_.kind) {
        case Blend::Kind::Copy: return (ink & fore_) | (~ink & back_);
        case Blend::Kind::Or: return (ink & fore_) | (~ink & destination);
        case Blend::Kind::Xor: return ink ^ destination;
        case Blend::Kind::Clear: return (ink & back_) | (~ink & destination);
        case Blend::Kind::Transparent: return source == back_ ? destination : source;
        case Blend::Kind::None: break;
    }
    return destination;
}

void RowPainter::PaintPixel(uint8_t* row, int column, Color source) {
    uint32_t pixel = LoadPixel(row, column, surface_.depth);
    if (blend_.kind == Blend::Kind::Xor) {
        // Inverting the pixel, not its colour, undoes itself whatever the colour table holds.
        pixel ^= format_.PixelFor(Combine(source, kWhitePixel)) ^ format_.PixelFor(kWhitePixel);
    } else {
        const Color old = format_.ColorOf(pixel);
        const Color color = Combine(source, old);
        // Several indexes may share a colour, so writing back the nearest one could change a pixel
        // that should stay as it is.
        if (color == old) return;
        pixel = format_.PixelFor(color);
    }
    StorePixel(row, column, surface_.depth, pixel);
}

void RowPainter::Paint(int v, int left, std::span<const Color> source) {
    if (surface_.depth == kTrueColourDepth) {
        Color* pixel = DirectPixels(surface_, v, left);
        for (const Color color : source) {
            *pixel = Combine(color, *pixel);
            ++pixel;
        }
        return;
    }
    int column = left - surface_.bounds.left;
    for (const Color color : source) PaintPixel(surface_.Row(v), column++, color);
}

void RowPainter::PaintCoverage(int v, int left, std::span<const uint8_t> coverage) {
    uint8_t* row = surface_.Row(v);
    int column = left - surface_.bounds.left;
    for (const uint8_t amount : coverage) {
        if (amount != 0 && surface_.depth == kTrueColourDepth) {
            Color& pixel = reinterpret_cast<Color*>(row)[column];
            // Black stands for full ink, so the mode decides the target colour and the coverage
            // only how far to go towards it.
            pixel = Mix(pixel, Combine(kBlackPixel, pixel), amount);
        } else if (amount >= kHalfCoverage) {
            PaintPixel(row, column, kBlackPixel);
        }
        ++column;
    }
}

}  // namespace kz
