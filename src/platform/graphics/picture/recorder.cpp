/*
 * Turns drawing calls into the opcodes of a version 2 picture. A mirror of the recorded state
 * tells which settings a player would already have, so each drawing call writes the settings that
 * differ and then its own opcode. What one opcode cannot hold is split: regions into halves, text
 * into short strings, images into strips. The header goes out on construction with a length of
 * zero, and the caller ends the picture before taking its bytes.
 */
#include "platform/graphics/picture/recorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/graphics/font.h"
#include "platform/graphics/picture/operands.h"
#include "platform/graphics/picture/picture.h"
#include "platform/graphics/scaling.h"

namespace kz {
namespace {

constexpr int32_t kPlainHeaderVersion = -1;
constexpr size_t kMaxCommentSize = 0x7FFF;
// The denominator of a recorded text ratio, which sets how finely a stretch is kept.
constexpr int kStretchUnit = 256;

// Splits the list of rectangles in two. Repeated halving comes down to single rectangles, whose
// encoding is just the ten header bytes, so the recursions that use this end.
std::array<Region, 2> Halves(const Region& region) {
    const std::span<const Rect> rects = region.Rects();
    const size_t half = rects.size() / 2;
    return {Region::UnionOf(rects.first(half)), Region::UnionOf(rects.subspan(half))};
}

}  // namespace

PictureRecorder::PictureRecorder(const Rect& frame) {
    // The frame is in the machine's order, unlike the opcodes, so it is put together by a writer
    // of its own.
    ByteWriter header(kNativeOrder);
    header.U16(0);
    header.WriteRect(frame);
    writer_.Bytes(header.View());
    Begin(PictureOp::Version);
    writer_.U16(kPictureVersion2);
    Begin(PictureOp::Header);
    writer_.I32(kPlainHeaderVersion);
    // Fixed-point numbers with 16 fractional bits, with left ahead of top: an edge of 100 becomes
    // 0x00640000.
    for (const int edge : {frame.left, frame.top, frame.right, frame.bottom})
        writer_.I32(edge << 16);
    writer_.Zeros(4);
}

// Aligning here pads whatever odd data came before, so those who write data need not care. For a
// figure the variant is its verb.
void PictureRecorder::Begin(PictureOp op, int variant) {
    writer_.AlignTo(2);
    writer_.U16(static_cast<uint16_t>(static_cast<int>(op) + variant));
}

// When this gives true the opcode is already out, and the caller must write its data next.
template <typename T>
bool PictureRecorder::BeginIfChanged(PictureOp op, T& recorded, const T& value) {
    if (recorded == value) return false;
    recorded = value;
    Begin(op);
    return true;
}

// The padding keeps the length even, so opcodes written later into the fresh writer still start at
// an even offset when the pieces are joined.
ByteVector PictureRecorder::TakeBytes() {
    writer_.AlignTo(2);
    return std::exchange(writer_, ByteWriter()).Take();
}

void PictureRecorder::End() {
    Begin(PictureOp::End);
}

// A player maps the clip when it reads it, so the shift leaves it where it was. The clip must
// therefore be written again, even if its numbers are the same.
void PictureRecorder::ShiftOrigin(int dh, int dv) {
    Begin(PictureOp::Origin);
    writer_.I16(static_cast<int16_t>(dh));
    writer_.I16(static_cast<int16_t>(dv));
    clipIsRecorded_ = false;
}

void PictureRecorder::UpdateClipAndColors(const DrawingState& state) {
    if (!std::exchange(clipIsRecorded_, true) || recorded_.clip != state.clip) {
        recorded_.clip = state.clip;
        Begin(PictureOp::Clip);
        const std::optional<ByteVector> exact = EncodeRegion(state.clip);
        // A clip that is too intricate is replaced by its bounds, a rectangle, which can be
        // encoded.
        writer_.Bytes(exact ? *exact : *EncodeRegion(state.clip.Bounds()));
    }
    if (BeginIfChanged(PictureOp::ForeColor, recorded_.foreColor, state.foreColor)) {
        WriteColor(writer_, state.foreColor);
    }
    if (BeginIfChanged(PictureOp::BackColor, recorded_.backColor, state.backColor)) {
        WriteColor(writer_, state.backColor);
    }
}

void PictureRecorder::UpdatePattern(PictureOp op, Pattern& recorded, const Pattern& pattern) {
    if (BeginIfChanged(op, recorded, pattern)) writer_.Bytes(pattern.rows);
}

void PictureRecorder::UpdatePen(const PenState& pen) {
    if (BeginIfChanged(PictureOp::PenSize, recorded_.pen.size, pen.size))
        writer_.WritePoint(pen.size);
    if (BeginIfChanged(PictureOp::PenMode, recorded_.pen.mode, pen.mode)) {
        writer_.I16(static_cast<int16_t>(pen.mode));
    }
    UpdatePattern(PictureOp::PenPattern, recorded_.pen.pattern, pen.pattern);
}

// The name lets another machine find the font, whatever number it has there.
void PictureRecorder::UpdateFont(int16_t font) {
    if (font == recorded_.text.font) return;
    recorded_.text.font = font;
    // Holds the characters that the view below refers to.
    const std::string fullName = FontNameOf(font);
    if (const PStringView name = fullName; !name.empty()) {
        Begin(PictureOp::FontName);
        // Counts the font number, the name's length byte and the name: 2 + 1 + 6 = 9 for a name of
        // six letters.
        writer_.U16(static_cast<uint16_t>(sizeof font + 1 + name.size()));
        writer_.I16(font);
        writer_.WritePString(name);
    }
    Begin(PictureOp::TextFont);
    writer_.I16(font);
}

void PictureRecorder::UpdateText(const TextState& text) {
    TextState& recorded = recorded_.text;
    UpdateFont(text.font);
    if (BeginIfChanged(PictureOp::TextSize, recorded.size, text.size)) writer_.I16(text.size);
    if (BeginIfChanged(PictureOp::TextFace, recorded.face, text.face)) writer_.U8(text.face);
    if (BeginIfChanged(PictureOp::TextMode, recorded.mode, text.mode)) {
        writer_.I16(static_cast<int16_t>(text.mode));
    }
    if (BeginIfChanged(PictureOp::SpaceExtra, recorded.spaceExtra, text.spaceExtra)) {
        writer_.I32(text.spaceExtra);
    }
    if (BeginIfChanged(PictureOp::TextRatio, recorded.stretch, text.stretch)) {
        // A stretch of 1.5 is written as 384 over 256 across and 256 over 256 down. The lower
        // limit of 1 matters because the player takes a zero for no ratio.
        const float across = std::clamp<float>(text.stretch * kStretchUnit, 1, INT16_MAX);
        writer_.WritePoint({kStretchUnit, static_cast<int>(std::lround(across))});
        writer_.WritePoint({kStretchUnit, kStretchUnit});
    }
}

// False, with nothing written, for a polygon or region that is too intricate for one opcode.
bool PictureRecorder::WriteFigure(DrawingVerb verb, const Figure& figure) {
    const auto beginWithRect = [&](PictureOp op, const Rect& rect) {
        Begin(op, static_cast<int>(verb));
        writer_.WriteRect(rect);
    };
    if (const auto* rect = std::get_if<Rect>(&figure)) {
        beginWithRect(PictureOp::Rect, *rect);
    } else if (const auto* box = std::get_if<RoundRectFigure>(&figure)) {
        // The corner size is a setting and has to precede the opcode of the figure that uses it.
        if (BeginIfChanged(PictureOp::CornerSize, corner_, box->corner))
            writer_.WritePoint(corner_);
        beginWithRect(PictureOp::RoundRect, box->bounds);
    } else if (const auto* oval = std::get_if<OvalFigure>(&figure)) {
        beginWithRect(PictureOp::Oval, oval->bounds);
    } else if (const auto* arc = std::get_if<ArcFigure>(&figure)) {
        beginWithRect(PictureOp::Arc, arc->bounds);
        writer_.I16(arc->startAngle);
        writer_.I16(arc->arcAngle);
    } else {
        const auto* polygon = std::get_if<Polygon>(&figure);
        // Encoded before the opcode is begun, so that a failure leaves nothing behind.
        const auto bytes =
            polygon ? EncodePolygon(*polygon) : EncodeRegion(std::get<Region>(figure));
        if (!bytes) return false;
        Begin(polygon ? PictureOp::Polygon : PictureOp::Region, static_cast<int>(verb));
        writer_.Bytes(*bytes);
    }
    return true;
}

// Tries the region whole and halves it until each piece fits.
void PictureRecorder::WriteIntricateRegion(DrawingVerb verb, const Region& region) {
    if (WriteFigure(verb, region)) return;
    for (const Region& half : Halves(region)) WriteIntricateRegion(verb, half);
}

void PictureRecorder::DrawFigure(const DrawingState& state, DrawingVerb verb,
                                 const Figure& figure) {
    UpdateClipAndColors(state);
    UpdatePen(state.pen);
    if (verb == DrawingVerb::Erase) {
        UpdatePattern(PictureOp::BackPattern, recorded_.backPattern, state.backPattern);
    } else if (verb == DrawingVerb::Fill) {
        UpdatePattern(PictureOp::FillPattern, recorded_.fillPattern, state.fillPattern);
    }
    if (WriteFigure(verb, figure)) return;
    // Framing the halves would also draw along the cut between them, so the outline is turned into
    // a region and painted. The other verbs can work on the interior piece by piece.
    if (verb == DrawingVerb::Frame) {
        WriteIntricateRegion(DrawingVerb::Paint, FigureOutline(figure, state.pen.size));
    } else {
        WriteIntricateRegion(verb, FigureInterior(figure));
    }
}

void PictureRecorder::DrawLine(const DrawingState& state, Point to) {
    UpdateClipAndColors(state);
    UpdatePen(state.pen);
    Begin(PictureOp::Line);
    writer_.WritePoint(state.pen.location);
    writer_.WritePoint(to);
}

void PictureRecorder::DrawText(const DrawingState& state, std::string_view text) {
    UpdateClipAndColors(state);
    UpdateText(state.text);
    const TextMeasurer measurer(state.text);
    // A string's length is stored in a byte, so 600 characters go out as 255, 255 and 90, each
    // piece starting where the measured width of the one before ends. Text that would start beyond
    // the largest coordinate is dropped.
    for (int h = state.pen.location.h; !text.empty() && h <= INT16_MAX;) {
        const PStringView piece = text;
        Begin(PictureOp::Text);
        writer_.WritePoint({state.pen.location.v, h});
        writer_.WritePString(piece);
        h += measurer.Width(piece);
        text.remove_prefix(piece.size());
    }
}

// Only the pixels that are used are stored, in strips narrow enough for the format.
void PictureRecorder::DrawBits(const DrawingState& state, const BitsTransfer& transfer) {
    const Rect used = transfer.sourceRect.Intersection(transfer.source.bounds);
    if (used.IsEmpty()) return;
    // Each half of the mask gets a transfer of its own with the same rectangles, so the parts line
    // up.
    if (transfer.mask && !EncodeRegion(*transfer.mask)) {
        BitsTransfer part = transfer;
        for (const Region& half : Halves(*transfer.mask)) {
            part.mask = &half;
            DrawBits(state, part);
        }
        return;
    }
    UpdateClipAndColors(state);
    // Made from the full rectangles, not from the strips, so that neighbouring strips meet when
    // the image is scaled.
    const Scaling scaling(transfer.sourceRect, transfer.destinationRect);
    for (int left = used.left; left < used.right; left += kMaxPictureImageWidth) {
        // An image 10000 wide gives strips at 0, 4095 and 8190, the last cut to 1810 by the
        // intersection below.
        const Rect strip = ClampedRect(used.top, left, used.bottom, left + kMaxPictureImageWidth);
        const std::optional<Image> image = Image::CopyOf(transfer.source, strip.Intersection(used));
        if (!image) return;
        // The operation writes its opcode itself, without Begin, so the alignment is done here.
        writer_.AlignTo(2);
        WriteBitsOperation(writer_, {*image, image->bounds, scaling.Map(image->bounds),
                                     transfer.mode, transfer.mask});
    }
}

void PictureRecorder::AddComment(int16_t kind, ByteSpan data) {
    Begin(data.empty() ? PictureOp::ShortComment : PictureOp::LongComment);
    writer_.I16(kind);
    if (data.empty()) return;
    // Longer data is cut off at 32767 bytes.
    data = data.first(std::min(data.size(), kMaxCommentSize));
    writer_.U16(static_cast<uint16_t>(data.size()));
    writer_.Bytes(data);
}

// Records a single transfer onto the image's own bounds, with the opaque region as its mask.
ByteVector EncodeImagePicture(const Surface& image, const Region* opaque) {
    PictureRecorder recorder(image.bounds);
    recorder.DrawBits({.clip = image.bounds},
                      {image, image.bounds, image.bounds, TransferMode::SourceCopy, opaque});
    recorder.End();
    ByteVector picture = recorder.TakeBytes();
    // The length is known only now. A picture of 70000 bytes stores 4464, and the swap that
    // follows covers this word along with the frame.
    StoreInteger(picture.data(), static_cast<uint16_t>(picture.size()));
    SwapPictureHeader(picture);
    return picture;
}

}  // namespace kz
