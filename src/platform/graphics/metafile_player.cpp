/*
 * Draws the operations that ReadOps makes of an enhanced metafile, scaled from its frame to a
 * destination. The two forms of PlayMetafile share one path: read the whole metafile, build a
 * Placement, then take the operations in order. One drives a device context, whose clip, colours
 * and raster operation it saves first and puts back at the end. The other gives each operation a
 * fresh DrawingState and hands it to a DrawingTarget. Fonts are looked up after scaling, because
 * text is placed by the widths of the font that was found.
 */
#include "platform/graphics/metafile_player.h"

#include <cmath>
#include <variant>

#include "platform/graphics/canvas.h"
#include "platform/graphics/font_names.h"
#include "platform/graphics/metafile_reader.h"
#include "platform/graphics/metafile_recorder.h"
#include "platform/graphics/metafile_records.h"
#include "platform/graphics/scaling.h"
#include "platform/toolbox/character_sets.h"

namespace kz {

namespace {

using emr::BitsOp;
using emr::FillOp;
using emr::InvertOp;
using emr::Op;
using emr::PixelFrameOf;
using emr::ReadOps;
using emr::TextOp;

// The range is even on both sides, so a clamped value can be negated within 16 bits.
int16_t Clamped(int v) {
    return static_cast<int16_t>(std::clamp(v, -32767, 32767));
}

// Places the records' coordinates in the destination.
class Placement {
public:
    // Equal rectangles skip the scaling, so a metafile played at its own size and place keeps its
    // coordinates exactly.
    Placement(const Rect& from, const Rect& to) : scaling_(from, to), identity_(from == to) {}

    Rect Map(const Rect& rect) const { return identity_ ? rect : scaling_.Map(rect); }
    Region Map(const Region& region) const { return identity_ ? region : scaling_.Map(region); }
    Point Map(Point point) const { return identity_ ? point : scaling_.Map(point); }
    double Horizontal() const { return identity_ ? 1 : scaling_.Horizontal(); }
    double Vertical() const { return identity_ ? 1 : scaling_.Vertical(); }

private:
    Scaling scaling_;
    bool identity_;
};

MetafileFont Scaled(const MetafileFont& font, const Placement& placement) {
    MetafileFont scaled = font;
    // Truncates, then lifts to 1: at half size a height of 12 gives 6, and a height of 1 gives 1
    // rather than 0.
    scaled.height = std::max(1, static_cast<int>(font.height * placement.Vertical()));
    scaled.width = std::max(1, static_cast<int>(font.width * placement.Horizontal()));
    return scaled;
}

std::shared_ptr<Font> FontFor(const MetafileFont& font) {
    return Font::Get(FontSpec{InstalledFamilyFor(font.face), font.height, font.width, font.style});
}

// The start of the baseline, from the reference point and the alignment.
Point BaselineOf(const TextOp& text, Font& font, Point reference) {
    int width = 0;
    // Measured in the font that was found, so centred and right-aligned text is placed by that
    // font's widths even when another family stands in for the named one.
    for (const char32_t character : text.text) width += font.Advance(character);
    int h = reference.h;
    int v = reference.v;
    switch (text.align & emr::kAlignHorizontal) {
        case emr::kAlignCentre: h -= width / 2; break;
        case emr::kAlignRight: h -= width; break;
        default: break;
    }
    switch (text.align & emr::kAlignVertical) {
        case emr::kAlignBaseline: break;
        case emr::kAlignBottom: v -= font.Info().descent; break;
        // Top alignment, and whatever is neither baseline nor bottom: a reference at v = 100 and
        // an ascent of 12 put the baseline at 112.
        default: v += font.Info().ascent; break;
    }
    return Point(Clamped(v), Clamped(h));
}

}  // namespace

Rect MetafilePixelFrame(ByteSpan bits) {
    const std::optional<MetafileFrame> header = ReadMetafileFrame(bits);
    return header ? PixelFrameOf(*header) : Rect();
}

bool IsSoundMetafile(ByteSpan bits) {
    Rect frame;
    // Goes through the same reader as both players, so it accepts what they would play.
    return ReadOps(bits, frame).has_value();
}

bool PlayMetafile(ByteSpan bits, const Rect& destination, DeviceContext& context) {
    Rect frame;
    const std::optional<std::vector<Op>> ops = ReadOps(bits, frame);
    if (!ops) return false;
    // Tested after the records are read, so that a damaged metafile gives false even when there is
    // no room to draw it.
    if (destination.IsEmpty()) return true;
    const Placement placement(frame, destination);
    const std::optional<Region> savedClip = context.GetClip();
    const Color savedText = context.GetTextColor();
    const Color savedBack = context.GetBackColor();
    const bool savedOpaque = context.IsOpaqueBack();
    const RasterOp savedOp = context.GetRasterOp();
    for (const Op& op : *ops) {
        // Each operation carries its whole clip. Without going back to the saved one first, the
        // clips of successive operations would narrow each other.
        context.SelectClip(savedClip);
        if (op.clip) context.IntersectClip(placement.Map(*op.clip));
        if (const auto* fill = std::get_if<FillOp>(&op.what)) {
            context.SetTextColor(fill->colors.text);
            context.SetBackColor(fill->colors.back);
            context.SetOpaqueBack(fill->colors.opaqueBack);
            context.SetRasterOp(fill->colors.op);
            PaintWithBrush(context, placement.Map(fill->area), fill->brush);
        } else if (const auto* invert = std::get_if<InvertOp>(&op.what)) {
            InvertWithContext(context, placement.Map(invert->area));
        } else if (const auto* copy = std::get_if<BitsOp>(&op.what)) {
            BlitWithRop(context, copy->image, copy->image.bounds, placement.Map(copy->to),
                        copy->rop, kBlackPixel, kWhitePixel);
        } else if (const auto* text = std::get_if<TextOp>(&op.what)) {
            const MetafileFont font = Scaled(text->font, placement);
            const std::shared_ptr<Font> drawn = FontFor(font);
            context.SetTextColor(text->fore);
            context.SetBackColor(text->back);
            context.SetOpaqueBack(text->opaqueBack);
            static_cast<void>(
                DrawTextWithContext(context, *drawn, font.face, text->text,
                                    BaselineOf(*text, *drawn, placement.Map(text->reference))));
        }
    }
    // The context still has the clip of the last operation here, so the saved one is selected once
    // more.
    context.SelectClip(savedClip);
    context.SetTextColor(savedText);
    context.SetBackColor(savedBack);
    context.SetOpaqueBack(savedOpaque);
    context.SetRasterOp(savedOp);
    return true;
}

namespace {

void FillInto(DrawingTarget& target, DrawingState& state, const Region& area, const FillOp& fill) {
    const GdiBrush& brush = fill.brush;
    // A pattern brush paints its set bits in the text colour; the other kinds bring their own.
    const Color color = brush.kind == GdiBrush::Kind::Pattern ? fill.colors.text : brush.color;
    state.foreColor = RGBColor::From(color);
    state.backColor = RGBColor::From(fill.colors.back);
    if (fill.colors.op == RasterOp::NotXorPen) {
        // Only the black parts of the pen invert; a white pen leaves the destination.
        if (color != kWhitePixel) target.DrawFigure(state, DrawingVerb::Invert, area);
        return;
    }
    // Masking with white leaves the destination as it is, so there is nothing to draw. Other
    // colours go on to be drawn as if they simply replaced it.
    if (fill.colors.op == RasterOp::MaskPen && color == kWhitePixel) return;
    switch (brush.kind) {
        case GdiBrush::Kind::Hollow: return;
        case GdiBrush::Kind::Solid: state.fillPattern = kBlackPattern; break;
        case GdiBrush::Kind::Pattern: state.fillPattern = brush.pattern; break;
        case GdiBrush::Kind::Hatch:
            // A hatch goes through the pen, whose mode decides whether the clear bits take the
            // back colour or leave the destination.
            state.pen.pattern = brush.pattern;
            state.pen.mode =
                fill.colors.opaqueBack ? TransferMode::PatternCopy : TransferMode::PatternOr;
            target.DrawFigure(state, DrawingVerb::Paint, area);
            return;
    }
    target.DrawFigure(state, DrawingVerb::Fill, area);
}

}  // namespace

bool PlayMetafile(ByteSpan bits, const Rect& destination, DrawingTarget& target,
                  const Region& clip) {
    Rect frame;
    const std::optional<std::vector<Op>> ops = ReadOps(bits, frame);
    if (!ops) return false;
    if (destination.IsEmpty()) return true;
    const Placement placement(frame, destination);
    for (const Op& op : *ops) {
        // The state is new for each operation, so no clip, colour or mode passes to the next and
        // nothing has to be put back.
        DrawingState state;
        state.clip = op.clip ? clip & placement.Map(*op.clip) : clip;
        if (const auto* fill = std::get_if<FillOp>(&op.what)) {
            FillInto(target, state, placement.Map(fill->area), *fill);
        } else if (const auto* invert = std::get_if<InvertOp>(&op.what)) {
            target.DrawFigure(state, DrawingVerb::Invert, placement.Map(invert->area));
        } else if (const auto* copy = std::get_if<BitsOp>(&op.what)) {
            target.DrawBits(state,
                            BitsTransfer{copy->image, copy->image.bounds, placement.Map(copy->to),
                                         NearestTransferMode(copy->rop)});
        } else if (const auto* text = std::get_if<TextOp>(&op.what)) {
            const MetafileFont font = Scaled(text->font, placement);
            const std::shared_ptr<Font> drawn = FontFor(font);
            // A name without a number is given to the target as the system font.
            state.text.font = FontNumberOf(font.face).value_or(kSystemFont);
            state.text.size = static_cast<int16_t>(font.height);
            state.text.face = font.style;
            state.text.mode = text->opaqueBack ? TransferMode::SourceCopy : TransferMode::SourceOr;
            state.foreColor = RGBColor::From(text->fore);
            state.backColor = RGBColor::From(text->back);
            state.pen.location = BaselineOf(*text, *drawn, placement.Map(text->reference));
            std::string characters;
            for (const char32_t character : text->text) {
                // A character that Mac Roman lacks becomes '?', one for one, so the number of
                // characters stays the same.
                characters.push_back(static_cast<char>(UnicodeToMacRoman(character).value_or('?')));
            }
            target.DrawText(state, characters);
        }
    }
    return true;
}

}  // namespace kz
