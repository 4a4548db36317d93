// Recording drawing as an enhanced metafile: each drawing call becomes records of the format
// (brushes, fills of regions, inverted regions, stretched bitmaps, text in a font, the clip), so a
// recording can be played back at any size, measured and turned into a picture.
//
// Records are in the device coordinates of the context that records. A device context that has
// a recorder (DeviceContext::SetRecorder) hands it every fill, copy and text it draws, already cut
// to what the context lets drawing reach, so playing the records gives the same pixels.
//
// A brush that paints a two-colour pattern is recorded as a monochrome pattern brush; hatches,
// whose clear bits may leave the destination alone, become fills of the pixels they set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/canvas.h"
#include "platform/graphics/drawing_objects.h"
#include "platform/graphics/drawing_state.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/graphics/font.h"

namespace kz {

// The colours and raster operation in force for a fill.
struct FillColors {
    Color text = kBlackPixel;
    Color back = kWhitePixel;
    bool opaqueBack = true;
    RasterOp op = RasterOp::CopyPen;
};

// A font as a metafile names it: the face by the name the engine knows it by (Mac Roman) and the
// size and style it is drawn in.
struct MetafileFont {
    std::string face;
    int height = 12;  // of the em, in pixels
    int width = 12;
    TextFace style = kPlainFace;

    friend bool operator==(const MetafileFont&, const MetafileFont&) = default;
};

class MetafileRecorder {
public:
    MetafileRecorder();

    // `area` is what is painted; the clip recorded earlier is dropped first.
    void FillRegion(const Region& area, const GdiBrush& brush, const FillColors& colors);
    void InvertRegion(const Region& area);
    // The source's pixels in `from`, as colours (the set bits of a bit map take `fore`, its clear
    // bits and whatever lies outside it `back`), copied to `to` within `clip`.
    void StretchBits(const Surface& source, const Rect& from, const Rect& to, SourceRop rop,
                     Color fore, Color back, const Region& clip);
    // Characters with the start of their baseline at `baseline`, within `clip`; `advances` gives
    // each character's width. With an opaque back the text's box is painted in `back` first.
    void Text(const MetafileFont& font, std::u32string_view text, std::span<const int> advances,
              Point baseline, bool opaqueBack, Color fore, Color back, const Region& clip);

    // The metafile: the header, the records and the end. `pixels` is what the recording covers in
    // device coordinates, `frame` the same in hundredths of a millimetre. The recorder is spent.
    EnhancedMetafile Finish(const Rect& pixels, const MetafileFrame& frame,
                            std::string_view description);

private:
    void Record(uint32_t type, const ByteWriter& body);
    void UseClip(const std::optional<Region>& clip);
    void UseColors(Color text, Color back, bool opaqueBack);
    void UseRasterOp(RasterOp op);
    void UseFont(const MetafileFont& font);
    void FillSolid(const Region& area, Color color);
    // With the brush just made, which is then deleted.
    void FillWithMadeBrush(const Region& area);

    ByteWriter records_{ByteOrder::Little};
    uint32_t recordCount_ = 0;
    // What playing the records so far leaves in force.
    std::optional<Region> clip_;
    Color text_ = kBlackPixel;
    Color back_ = kWhitePixel;
    bool opaqueBack_ = true;
    RasterOp op_ = RasterOp::CopyPen;
    std::optional<MetafileFont> font_;
};

// Records what a picture or a Toolbox port draws: figures, lines, text and bits in the modes of
// the drawing core become the records above.
class MetafileDrawingTarget final : public DrawingTarget {
public:
    explicit MetafileDrawingTarget(MetafileRecorder& recorder) : recorder_(recorder) {}

    // How stretched copies shrink, as on the canvas they stand for.
    void SetShrinking(Shrinking shrinking) { shrinking_ = shrinking; }

    void DrawFigure(const DrawingState& state, DrawingVerb verb, const Figure& figure) override;
    void DrawLine(const DrawingState& state, Point to) override;
    void DrawText(const DrawingState& state, std::string_view text) override;
    void DrawBits(const DrawingState& state, const BitsTransfer& transfer) override;
    void AddComment(int16_t, ByteSpan) override {}

private:
    void PaintArea(const Region& area, const Pattern& pattern, TransferMode mode,
                   const DrawingState& state);

    MetafileRecorder& recorder_;
    Shrinking shrinking_ = Shrinking::DropPixels;
};

// The pixels of `area` where the pattern, anchored at the coordinates' origin, has set bits.
Region PatternPixels(const Region& area, const Pattern& pattern);

}  // namespace kz
