/*
 * Draws pictures and colour icons in altered colours while leaving their own data as it was. For a
 * picture, InstalledBitsProc puts a replacement into the current port's procedure record and its
 * destructor takes it out again. A replacement receives a transfer, changes its mode or a copy of
 * its pixels or colour table, and passes the result on to the toolbox's standard transfer. Icons
 * need no replacement: a new colour table is laid over the icon's pixels, which are then copied to
 * the current port. System colours are read at each drawing, and only the list of procedure
 * records outlives one.
 */
#include "ui/toolkit/pictures/recolouring.h"

#include <cstdlib>
#include <cstring>

#include "foundation/window/drawing.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "ui/toolkit/drawing/system_colors.h"

namespace kz {
namespace {

using enum SystemColorIndex;

// One record of procedures for each replacement, made the first time and kept.
DrawingProcs& ProceduresFor(BitsProcedure procedure) {
    static std::vector<std::pair<BitsProcedure, std::unique_ptr<DrawingProcs>>> records;
    for (auto& [owner, procs] : records) {
        if (owner == procedure) return *procs;
    }
    // The record is allocated on its own because a port keeps a bare pointer to it. Growing the
    // vector moves the unique_ptr but not the record, so that pointer stays valid. The other
    // procedures are the standard ones.
    auto procs = std::make_unique<DrawingProcs>();
    toolbox::GetStandardDrawingProcs(*procs);
    procs->bits = procedure;
    records.emplace_back(procedure, std::move(procs));
    return *records.back().second;
}

bool Near(uint8_t a, uint8_t b, int tolerance) {
    return std::abs(int{a} - int{b}) <= tolerance;
}

bool NearColour(Color pixel, Color colour, int tolerance) {
    return Near(RedOf(pixel), RedOf(colour), tolerance) &&
           Near(GreenOf(pixel), GreenOf(colour), tolerance) &&
           Near(BlueOf(pixel), BlueOf(colour), tolerance);
}

bool NearRgb(const RGBColor& entry, const RGBColor& colour, int tolerance) {
    return std::abs(entry.red - colour.red) <= tolerance &&
           std::abs(entry.green - colour.green) <= tolerance &&
           std::abs(entry.blue - colour.blue) <= tolerance;
}

// The sums are made in int, so two channels of 65535 give 131070 and then 65535 instead of
// wrapping at 16 bits.
RGBColor Average(const RGBColor& a, const RGBColor& b) {
    return {static_cast<uint16_t>((a.red + b.red) / 2),
            static_cast<uint16_t>((a.green + b.green) / 2),
            static_cast<uint16_t>((a.blue + b.blue) / 2)};
}

// The members are initialised in the order they are declared, so `muted` must stay below `face`
// and `shadow`, from which it is computed.
struct DisabledColours {
    RGBColor face = SystemRgb(Face);
    RGBColor shadow = SystemRgb(Shadow);
    RGBColor text = SystemRgb(Text);
    RGBColor highlightText = SystemRgb(InnerHighlight);
    RGBColor muted = Average(face, shadow);
};

// Works on 16-bit channels, where 1024 is a small distance. The face test comes first, so an entry
// near both face and shadow stays as it is.
RGBColor DisabledEntry(const RGBColor& entry, const DisabledColours& c) {
    constexpr int kTolerance = 1024;
    if (NearRgb(entry, c.face, kTolerance)) return entry;
    if (NearRgb(entry, c.text, kTolerance) || NearRgb(entry, c.shadow, kTolerance)) return c.muted;
    return c.highlightText;
}

// The same choice as DisabledEntry for pixels with 8-bit channels, hence the smaller tolerance.
// Keep the order of the tests alike in both, or indexed and direct pictures would be greyed
// differently.
Color DisabledPixel(Color pixel, const DisabledColours& c) {
    constexpr int kTolerance = 5;
    if (NearColour(pixel, c.face.Packed(), kTolerance)) return pixel;
    if (NearColour(pixel, c.text.Packed(), kTolerance) ||
        NearColour(pixel, c.shadow.Packed(), kTolerance)) {
        return c.muted.Packed();
    }
    return c.highlightText.Packed();
}

// Keeps the top five bits of each channel, with red in bits 10 to 14, green in 5 to 9 and blue in
// 0 to 4. A grey of 0xC000 gives 24 in each channel, so the pixel is 0x6318.
uint16_t To555(const RGBColor& c) {
    return static_cast<uint16_t>((c.red >> 11) << 10 | (c.green >> 11) << 5 | (c.blue >> 11));
}

// Compares whole pixels without a tolerance, since the reduction to five bits already brings close
// colours together.
uint16_t Disabled555(uint16_t pixel, const DisabledColours& c) {
    if (pixel == To555(c.face)) return pixel;
    if (pixel == To555(c.text) || pixel == To555(c.shadow)) return To555(c.muted);
    return To555(c.highlightText);
}

bool SameTopBits(uint16_t a, uint16_t b) {
    return (a >> 12) == (b >> 12);
}

// Direct pixels are 32 bits; the others are 16.
constexpr int kDirectPixelDepth = 32;

// The source's pixels or colours changed by the functions, then the standard transfer.
template <typename Entry, typename Pixel32, typename Pixel16>
void TransferRecoloured(const BitsTransfer& transfer, Entry entry, Pixel32 pixel32,
                        Pixel16 pixel16) {
    // A bitmap has no colours of its own to change, so it goes straight to the standard transfer.
    if (transfer.source.IsBitMap()) return toolbox::StandardBits(transfer);
    std::optional<Image> copy = Image::CopyOf(transfer.source, transfer.source.bounds);
    // When no copy can be made the picture is still drawn, in its own colours.
    if (!copy) return toolbox::StandardBits(transfer);
    if (copy->IsIndexed()) {
        // The table is cloned before it is changed, because the source goes on using its own. For
        // indexed pixels this is enough: the pixel values stay and only their meaning changes.
        auto table = std::make_shared<ColorTable>(*transfer.source.Colors());
        for (RGBColor& colour : *table) colour = entry(colour);
        copy->colorTable = std::move(table);
    } else {
        for (int v = copy->bounds.top; v < copy->bounds.bottom; ++v) {
            uint8_t* row = copy->Row(v);
            for (int h = 0; h < copy->bounds.Width(); ++h) {
                if (copy->depth == kDirectPixelDepth) {
                    Color value;
                    // The bytes are copied in and out with memcpy, so the row needs no particular
                    // alignment. `h` counts from the row's start and not from bounds.left.
                    std::memcpy(&value, row + 4 * h, sizeof value);
                    value = pixel32(value);
                    std::memcpy(row + 4 * h, &value, sizeof value);
                } else {
                    uint16_t value;
                    std::memcpy(&value, row + 2 * h, sizeof value);
                    value = pixel16(value);
                    std::memcpy(row + 2 * h, &value, sizeof value);
                }
            }
        }
    }
    // Everything but the source is taken over, so the rectangles, mode and mask are those the
    // picture asked for. The copy must live until the transfer returns.
    BitsTransfer recoloured = transfer;
    recoloured.source = *copy;
    toolbox::StandardBits(recoloured);
}

// Only the top left corner of `rect` counts. The icon keeps its own size and is never scaled to
// the rectangle.
Rect IconPlace(const Rect& rect, const ColorIcon& icon) {
    return {rect.top, rect.left, rect.top + icon.Bounds().Height(),
            rect.left + icon.Bounds().Width()};
}

// The icon's pixels under another colour table; the icon itself is left as it was.
Surface WithTable(const ColorIcon& icon, std::shared_ptr<const ColorTable> table) {
    Surface view = icon.pixels;
    view.colorTable = std::move(table);
    return view;
}

// Draws the icon through its mask with its colour table changed entry by entry.
template <typename Change>
void DrawWithTable(const Rect& rect, const ColorIcon& icon, Change change) {
    auto table = std::make_shared<ColorTable>(*icon.pixels.Colors());
    for (RGBColor& colour : *table) colour = change(colour);
    const Rect place = IconPlace(rect, icon);
    // The mask is in the icon's coordinates, while CopyBits wants it in those of the destination,
    // so it is moved by the distance between the two top left corners.
    const Region mask =
        InkRegion(icon.mask).Moved(place.left - icon.Bounds().left, place.top - icon.Bounds().top);
    // CopyBits tints what it copies with the port's foreground and background colours. Black and
    // white leave the table's colours as they are.
    const ScopedColors colours(kBlackColor, kWhiteColor);
    toolbox::CopyBits(WithTable(icon, std::move(table)), CurrentPort().surface, icon.Bounds(),
                      place, TransferMode::SourceCopy, &mask);
}

}  // namespace

// Acts on the port that is current at construction, and remembers it in case another is current at
// the end. Scopes on one port must end in the reverse order of their start, since each restores
// what it found.
InstalledBitsProc::InstalledBitsProc(BitsProcedure procedure) : port_(toolbox::GetPort()) {
    if (IsPrintingPort()) return;
    installed_ = true;
    savedProcs_ = port_->procs;
    // A port with its own record keeps it and has just the bits entry swapped, so its other
    // procedures go on working. A port without one borrows the shared record.
    if (port_->procs != nullptr) {
        savedBits_ = port_->procs->bits;
        port_->procs->bits = procedure;
    } else {
        port_->procs = &ProceduresFor(procedure);
    }
}

InstalledBitsProc::~InstalledBitsProc() {
    // The port may have been disposed of during the drawing, and then it must not be touched.
    if (!installed_ || !IsLivePort(port_)) return;
    if (savedProcs_ != nullptr) {
        savedProcs_->bits = savedBits_;
    } else {
        port_->procs = nullptr;
    }
}

void TransparentBits(const BitsTransfer& transfer) {
    BitsTransfer transparent = transfer;
    transparent.mode = TransferMode::Transparent;
    toolbox::StandardBits(transparent);
}

void DisabledRecolorBits(const BitsTransfer& transfer) {
    const DisabledColours colours;
    TransferRecoloured(
        transfer, [&](const RGBColor& entry) { return DisabledEntry(entry, colours); },
        [&](Color pixel) { return DisabledPixel(pixel, colours); },
        [&](uint16_t pixel) { return Disabled555(pixel, colours); });
}

void FaceLightenBits(const BitsTransfer& transfer) {
    const RGBColor face = SystemRgb(Face);
    const RGBColor light = SystemRgb(OuterHighlight);
    // Dividing by 512 takes the average and reduces it from 16 to 8 bits in one step: 0xC000 and
    // 0xE000 add up to 106496, which gives 208, or 0xD0.
    const Color lightened =
        MakeColor((face.red + light.red) / 512, (face.green + light.green) / 512,
                  (face.blue + light.blue) / 512);
    TransferRecoloured(
        transfer,
        [&](const RGBColor& entry) {
            const auto raised = [](uint16_t channel) {
                // Adding 2048, half a sixteenth of the range, makes the later cut to four bits
                // round to the nearest step: 0xBC00 becomes 0xC400 and matches a face of 0xC000.
                // The cap keeps a bright channel such as 0xFC00 from wrapping round to a dark one.
                return static_cast<uint16_t>(std::min(channel + 2048, 0xFFFF));
            };
            const bool isFace = SameTopBits(raised(entry.red), face.red) &&
                                SameTopBits(raised(entry.green), face.green) &&
                                SameTopBits(raised(entry.blue), face.blue);
            return isFace ? kWhiteColor : entry;
        },
        [&](Color pixel) {
            const Color packedFace = face.Packed();
            const bool isFace = (RedOf(pixel) >> 4) == (RedOf(packedFace) >> 4) &&
                                (GreenOf(pixel) >> 4) == (GreenOf(packedFace) >> 4) &&
                                (BlueOf(pixel) >> 4) == (BlueOf(packedFace) >> 4);
            return isFace ? lightened : pixel;
        },
        [](uint16_t pixel) { return pixel; });
}

void DrawPictureTransparently(Handle picture, const Rect& rect, bool transparent) {
    if (!transparent) return DrawPictureInRect(picture, rect);
    const InstalledBitsProc procedure(TransparentBits);
    // The transparent mode skips pixels that have the background colour, so the background must be
    // white for white to be left out. The foreground is kept as the caller set it.
    const ScopedColors colours(toolbox::GetForegroundColor(), kWhiteColor);
    DrawPictureInRect(picture, rect);
}

void DrawColorIconDisabled(const Rect& rect, const ColorIcon& icon) {
    auto table = std::make_shared<ColorTable>(*icon.pixels.Colors());
    for (RGBColor& colour : *table) {
        // Weighs the channels by how bright they look, in hundredths. Full red gives 19660 and
        // turns black, while full green gives 38665 and turns white.
        const int brightness = (30 * colour.red + 59 * colour.green + 11 * colour.blue) / 100;
        colour = brightness > 32775 ? kWhiteColor : kBlackColor;
    }
    const Surface shape = WithTable(icon, table);
    const Rect place = IconPlace(rect, icon);
    ScopedColors colours(kBlackColor, kWhiteColor);
    ScopedClip clip(place.Union(place.Moved(1, 1)));
    {
        // The face colour is the background for the erasing alone. The inner scope ends before the
        // copies, which need black and white again.
        const ScopedColors face(kBlackColor, SystemRgb(Face));
        toolbox::EraseRect(place);
    }
    Surface& port = CurrentPort().surface;
    // Dark pixels clear the port to white, first one pixel down and to the right and then in
    // place. The last copy puts the shadow colour over the second, so the first shows as a light
    // edge. The order matters.
    toolbox::CopyBits(shape, port, icon.Bounds(), place.Moved(1, 1), TransferMode::SourceClear);
    toolbox::CopyBits(shape, port, icon.Bounds(), place, TransferMode::SourceClear);
    auto shadowed = std::make_shared<ColorTable>(*table);
    for (RGBColor& colour : *shadowed) {
        if (colour == kBlackColor) colour = SystemRgb(Shadow);
    }
    toolbox::CopyBits(WithTable(icon, shadowed), port, icon.Bounds(), place,
                      TransferMode::SourceOr);
}

void DrawColorIconDimmed(const Rect& rect, const ColorIcon& icon) {
    DrawWithTable(rect, icon, [](const RGBColor& entry) {
        RGBColor c{static_cast<uint16_t>(entry.red / 2), static_cast<uint16_t>(entry.green / 2),
                   static_cast<uint16_t>(entry.blue / 2)};
        constexpr int kColoured = 511;
        // Differences up to 511 count as grey, which is only halved. In a colour the weaker
        // channels are halved once more: 0xFFFF, 0x8000, 0 becomes 32767, 16384, 0, red dominates,
        // and the result is 32767, 8192, 0.
        if (std::abs(c.red - c.green) > kColoured || std::abs(c.red - c.blue) > kColoured) {
            uint16_t* dominant = c.red - c.green > kColoured ? &c.red : &c.green;
            if (c.blue - *dominant > kColoured) dominant = &c.blue;
            for (uint16_t* channel : {&c.red, &c.green, &c.blue}) {
                if (channel != dominant) *channel = static_cast<uint16_t>(*channel / 2);
            }
        }
        return c;
    });
}

// The greys of an icon that take the system's colours: black, white, and two greys, each of those
// read as the nearest sixteenth of the channel.
constexpr int kWhiteChannel = 0xFFFF;
constexpr int kHalfSixteenth = 0x0800;
constexpr int kSixteenthMask = 0xF000;
constexpr int kFaceGrey = 0xC000;
constexpr int kShadowGrey = 0x4000;

void DrawColorIconSystemColors(const Rect& rect, const ColorIcon& icon) {
    DrawWithTable(rect, icon, [](const RGBColor& entry) {
        // Only exact greys are replaced, so the coloured parts of the icon keep their colours.
        if (entry.red != entry.green || entry.red != entry.blue) return entry;
        if (entry.red == 0) return SystemRgb(Text);
        if (entry.red == kWhiteChannel) return SystemRgb(InnerHighlight);
        // Adding half a sixteenth before masking rounds to the nearest one, so 0xB800 to 0xC7FF
        // count as the face grey and 0x3800 to 0x47FF as the shadow grey.
        const int top = (std::min(entry.red + kHalfSixteenth, kWhiteChannel)) & kSixteenthMask;
        if (top == kFaceGrey) return SystemRgb(Face);
        if (top == kShadowGrey) return SystemRgb(Shadow);
        return entry;
    });
}

}  // namespace kz
