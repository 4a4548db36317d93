/*
 * Keeps a lifted piece of a picture as pixels in its own bitmap and draws it back at wherever its
 * bounds now lie. Construction copies the pixels from picture coordinates to ones that start at
 * (0, 0). Ovals and polygons also paint a black shape into a one-bit mask, while regions rely on
 * clipping. Drawing goes through DrawOnce, which chooses between the cleared and the normal look,
 * and stamps reuse that path by lending it their bounds and flag. Undo reads one record of the
 * last change, so it goes back one kind of change, not a history. The kind codes ShapeInfo writes
 * are the ones SelectionFromClipboard reads, so the two must change together.
 */
#include "editors/pictures/picture_selections.h"

#include <algorithm>

#include "editors/pictures/picture_pixels.h"
#include "foundation/classlib/streams/memory_streams.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/pictures/picture_shape.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {
namespace {

// The moving frame cycles through seven phases of a pattern of diagonal dashes.
constexpr int16_t kAntPhases = 7;
// Four set bits and four clear ones: dashes and gaps of four pixels each.
constexpr uint8_t kAntRow = 0xF0;
// The handles of a text box: 5-pixel squares just outside its corners, hit within 4 pixels.
constexpr int32_t kHandleSize = 5;
constexpr int32_t kHandleReach = 4;

// Rotates the dash byte left by row plus phase, so each row is offset by one pixel from the row
// above, which makes the diagonal. At phase 0 the rows begin F0, E1, C3; at phase 1 they begin E1,
// C3, so a step of the phase moves the pattern by one row.
PortPattern AntPattern(int16_t phase) {
    PortPattern rows{};
    for (size_t row = 0; row < rows.size(); ++row) {
        const auto shift = static_cast<unsigned>((row + static_cast<size_t>(phase)) % 8);
        // The right shift brings back the bits that the left shift pushes out of the byte. For
        // shift 1, F0 gives E0 from the left part and 01 from the right, together E1.
        rows[row] = static_cast<uint8_t>((kAntRow << shift) | (kAntRow >> (8 - shift)));
    }
    return rows;
}

// A pasted selection starts at the picture's top left corner, so only the size of the frame is
// kept and its origin is dropped.
RectShape PastedBounds(ByteSpan picture) {
    const Rect frame = PictureFrame(picture);
    return RectShape(0, 0, frame.Width(), frame.Height());
}

// Uses only the size of the bounds, because the port is a selection's content, whose pixels are
// counted from its own corner and not from the picture's.
void DrawPictureInto(GdiPort& port, ByteSpan picture, const RectShape& bounds) {
    PictureShape shape(picture.data(), static_cast<int32_t>(picture.size()), PictureFormat::Pict);
    shape.SetBounds(0, 0, bounds.GetWidth(), bounds.GetHeight());
    port.DrawPicture(shape);
}

}  // namespace

// Either port stays null when the bounds are empty or the bitmap cannot be made. Construction
// still succeeds, so users of Content() and Mask() have to test for null.
PictureTool::PictureTool(const RectShape& bounds, With with)
    : bounds_(bounds), previousBounds_(bounds) {
    const auto wanted = static_cast<uint8_t>(with);
    if (wanted & static_cast<uint8_t>(With::Content)) {
        content_ = NewWhitePort(bounds.GetWidth(), bounds.GetHeight(), kPicturePortDepth);
    }
    if (wanted & static_cast<uint8_t>(With::Mask)) {
        // A new mask is all white, which means that no pixel is inside the shape until the derived
        // class paints the shape black.
        mask_ = NewWhitePort(bounds.GetWidth(), bounds.GetHeight(), kMaskPortDepth);
    }
}

PictureTool::~PictureTool() = default;

// The one place that decides how the selection looks; Draw, DrawStamps and the undo of a lift all
// come through here.
void PictureTool::DrawOnce(GdiPort& port) {
    if (cleared_) return DrawCleared(port);
    DrawContent(port);
}

void PictureTool::Draw(GdiPort& port) {
    DrawStamps(port, false);
    DrawOnce(port);
    if (!frameShown_) return;
    DrawAntFrame(port);
    if (!hasHandles_) return;
    // The squares start 4 pixels left of and above the box, or right at its right and bottom
    // edges. A box at (10, 20) of 100 by 50 gets squares at (6, 16), (6, 70), (110, 16) and (110,
    // 70).
    const int32_t left = bounds_.GetLeft() - kHandleReach;
    const int32_t top = bounds_.GetTop() - kHandleReach;
    for (const auto& [h, v] :
         {std::pair{left, top}, std::pair{left, bounds_.GetBottom()},
          std::pair{bounds_.GetRight(), top}, std::pair{bounds_.GetRight(), bounds_.GetBottom()}}) {
        ErasePort(port, RectShape(h, v, kHandleSize, kHandleSize));
        port.SetPenRGB(kPortBlack);
        port.FrameArea(h, v, kHandleSize, kHandleSize);
    }
}

void PictureTool::AnimateFrame(GdiPort& port) {
    if (frameShown_) DrawAntFrame(port);
}

// Advances the phase after drawing, so a full Draw moves the dashes on just as an idle step does.
// The phase runs from 0 to 6 and then starts again.
void PictureTool::DrawAntFrame(GdiPort& port) {
    port.SetPenRGB(kPortBlack);
    port.SetBackRGB(kPortWhite);
    port.SetPenWidth(1);
    port.SetPenPatternBits(AntPattern(antPhase_));
    DrawFrame(port);
    // The handle outlines that Draw paints next, and whatever else uses this port's pen, would
    // otherwise come out dashed.
    port.SetPenPattern(port_pattern::kSolid);
    antPhase_ = static_cast<int16_t>((antPhase_ + 1) % kAntPhases);
}

// Needs a mask that is black inside the shape: the inverted source is then white there, and the OR
// leaves everything else as it was. Classes without a mask get nothing from this version and
// override it.
void PictureTool::DrawCleared(GdiPort& port) {
    if (mask_ == nullptr) return;
    mask_->CopyBits(RectShape(0, 0, bounds_.GetWidth(), bounds_.GetHeight()), port, bounds_,
                    kWhitenThroughMask);
}

bool PictureTool::HitTest(int32_t, int32_t) const {
    return false;
}

ByteVector PictureTool::ShapeInfo() const {
    ByteWriter out(kNativeOrder);
    out.U32(kRectSelection);
    return out.Take();
}

// Tests a box grown by 4 pixels on each side; a corner is hit only where two of the outer strips
// meet. For a box from (10, 20) to (110, 70), the point (8, 18) is TopLeft, but (8, 40) lies in
// the left strip alone and falls through to HitTest, which says it is outside.
SelectionHit PictureTool::HitTestHandles(int32_t h, int32_t v) const {
    if (!hasHandles_) return HitTest(h, v) ? SelectionHit::Inside : SelectionHit::Outside;
    const int32_t left = bounds_.GetLeft() - kHandleReach;
    const int32_t top = bounds_.GetTop() - kHandleReach;
    const int32_t right = bounds_.GetRight() + kHandleReach;
    const int32_t bottom = bounds_.GetBottom() + kHandleReach;
    if (h < left || h >= right || v < top || v >= bottom) return SelectionHit::Outside;
    const bool nearLeft = h < left + kHandleReach;
    const bool nearRight = h >= right - kHandleReach;
    const bool nearTop = v < top + kHandleReach;
    const bool nearBottom = v >= bottom - kHandleReach;
    if (nearLeft && nearTop) return SelectionHit::TopLeft;
    if (nearRight && nearTop) return SelectionHit::TopRight;
    if (nearLeft && nearBottom) return SelectionHit::BottomLeft;
    if (nearRight && nearBottom) return SelectionHit::BottomRight;
    return HitTest(h, v) ? SelectionHit::Inside : SelectionHit::Outside;
}

// Changes no pixels of the content; the fill is applied when the selection is drawn. Only the flag
// and the foreground are saved for Undo, and only from before the latest fill.
void PictureTool::Fill(WindowsColor foreground, WindowsColor background,
                       const PortPattern& pattern) {
    previousFilled_ = filled_;
    previousForeground_ = fillForeground_;
    change_ = SelectionChange::Filled;
    filled_ = true;
    fillForeground_ = foreground;
    fillBackground_ = background;
    fillPattern_ = pattern;
}

// Sets a flag and leaves the content alone, so taking it back needs no saved pixels.
void PictureTool::Clear() {
    change_ = SelectionChange::Cleared;
    previousCleared_ = cleared_;
    cleared_ = true;
}

void PictureTool::Stamp() {
    const bool placed = std::ranges::any_of(
        stamps_, [&](const SelectionStamp& stamp) { return stamp.bounds.Equal(bounds_); });
    // A refused stamp must not touch the change record, or Undo would remove an older stamp
    // instead of taking back the real last change.
    if (placed) return;
    // Inserted at the front because Undo removes the first element as the newest.
    stamps_.insert(stamps_.begin(), {bounds_, cleared_});
    change_ = SelectionChange::Stamped;
}

// The drawing methods read the position and the cleared flag from the object itself, so each
// stamp's values are put in their place for one DrawOnce and the selection's own are restored
// after the loop. Stamps hold no pixels: all share the current content and fill.
void PictureTool::DrawStamps(GdiPort& port, bool discard) {
    const RectShape own = bounds_;
    const bool ownCleared = cleared_;
    for (const SelectionStamp& stamp : stamps_) {
        bounds_ = stamp.bounds;
        cleared_ = stamp.cleared;
        DrawOnce(port);
    }
    bounds_ = own;
    cleared_ = ownCleared;
    if (discard) stamps_.clear();
}

// The change record is not reset afterwards, so calling again acts on the same kind of change.
// Moves and fills swap their values and so alternate between undone and redone, while stamps come
// off one by one until none is left and the answer is Nothing.
SelectionUndo PictureTool::Undo(GdiPort& store) {
    switch (change_) {
        // Nothing has happened since the lift, so the original pixels go back into the store at
        // the bounds they came from, and the caller is told to drop the selection.
        case SelectionChange::Fresh:
            frameShown_ = false;
            filled_ = false;
            DrawOnce(store);
            return SelectionUndo::Lift;
        case SelectionChange::MovedOrResized: std::swap(bounds_, previousBounds_); break;
        case SelectionChange::Filled:
            // After a red fill and then a blue one, the first Undo shows red and keeps blue as the
            // previous colour, so the next Undo shows blue again.
            std::swap(filled_, previousFilled_);
            std::swap(fillForeground_, previousForeground_);
            break;
        case SelectionChange::Cleared: cleared_ = previousCleared_; break;
        case SelectionChange::Stamped:
            if (stamps_.empty()) return SelectionUndo::Nothing;
            stamps_.erase(stamps_.begin());
            break;
        case SelectionChange::Pasted: return SelectionUndo::Nothing;
    }
    return SelectionUndo::Undone;
}

// Call this once before the first SetBounds of a drag, since SetBounds records nothing. Calling it
// at every step would leave Undo only the last step to take back.
void PictureTool::BeginMove() {
    previousBounds_ = bounds_;
    change_ = SelectionChange::MovedOrResized;
}

ByteVector PictureTool::ContentPicture() const {
    if (content_ == nullptr) return {};
    const std::unique_ptr<PictureValue> picture = content_->GetPicture();
    if (picture == nullptr || picture->GetHandle() == nullptr) return {};
    const std::span<uint8_t> bytes = HandleBytes(picture->GetHandle());
    // Copied out while the picture value still exists, because the span only points into its
    // handle.
    return ByteVector(bytes.begin(), bytes.end());
}

void PictureTool::CopyToClipboard(Clipboard& clipboard) const {
    const ByteVector picture = ContentPicture();
    // Tested before the clipboard is cleared, so a selection without pixels, such as a text box,
    // leaves the old clipboard contents in place.
    if (picture.empty()) return;
    DiscardResult(clipboard.Clear(), "the scrap is rewritten next");
    clipboard.PutData(kPictureScrapType, picture.data(), static_cast<int32_t>(picture.size()));
    PutShapeInfo(clipboard);
}

void PictureTool::PutShapeInfo(Clipboard& clipboard) const {
    const ByteVector shape = ShapeInfo();
    clipboard.PutData(kShapeInfoType, shape.data(), static_cast<int32_t>(shape.size()));
}

void PictureTool::CopyContent(GdiPort& port) const {
    if (content_ == nullptr) return;
    content_->CopyBits(RectShape(0, 0, bounds_.GetWidth(), bounds_.GetHeight()), port, bounds_,
                       kCopyPixels);
}

// Works only if the content is white outside the shape. Inside, the mask first turns the port
// white, and white AND a content pixel 0x102030 gives 0x102030. Outside, the port keeps 0x336699,
// and white content AND that gives 0x336699 unchanged.
void PictureTool::DrawMasked(GdiPort& port) const {
    if (content_ == nullptr || mask_ == nullptr) return;
    const RectShape local(0, 0, bounds_.GetWidth(), bounds_.GetHeight());
    mask_->CopyBits(local, port, bounds_, kWhitenThroughMask);
    content_->CopyBits(local, port, bounds_, kAndPixels);
}

// The inverse of CopyContent: the source rectangle is in picture coordinates and the target starts
// at the content's corner.
void PictureTool::TakePixels(GdiPort& source) {
    if (content_ == nullptr) return;
    source.CopyBits(bounds_, *content_, RectShape(0, 0, bounds_.GetWidth(), bounds_.GetHeight()),
                    kCopyPixels);
}

// --- Rectangles

RectTool::RectTool(GdiPort& source, const RectShape& bounds) : PictureTool(bounds, With::Content) {
    TakePixels(source);
}

RectTool::RectTool(ByteSpan picture) : PictureTool(PastedBounds(picture), With::Content) {
    if (Content() != nullptr) DrawPictureInto(*Content(), picture, GetBounds());
    // Pasted pixels came from no place in the picture, so Undo answers Nothing for them until
    // another change replaces this mark.
    MarkPasted();
}

void RectTool::DrawContent(GdiPort& port) {
    // The fill is one solid colour over the whole bounds, so the content need not be drawn beneath
    // it.
    if (!IsFilled()) return CopyContent(port);
    port.SetFillRGB(FillForeground());
    port.SetFillPattern(port_pattern::kSolid);
    port.FillRect(GetBounds());
}

void RectTool::DrawFrame(GdiPort& port) {
    port.FrameRect(GetBounds());
}

void RectTool::DrawCleared(GdiPort& port) {
    if (GetLastChange() == SelectionChange::Fresh) ErasePort(port, GetBounds());
}

// The right and bottom edges are excluded: a rectangle at 5 that is 10 wide takes h from 5 to 14.
bool RectTool::HitTest(int32_t h, int32_t v) const {
    const RectShape& b = GetBounds();
    return h >= b.GetLeft() && h < b.GetRight() && v >= b.GetTop() && v < b.GetBottom();
}

// --- Ovals

OvalTool::OvalTool(GdiPort& source, const RectShape& bounds) : PictureTool(bounds, With::Both) {
    if (Content() == nullptr) return;
    const RectShape local(0, 0, bounds.GetWidth(), bounds.GetHeight());
    // The order matters. The pixels come first, since copying them later would overwrite the white
    // surround, and the mask is painted before it is used, since an unpainted one is white all
    // over and would whiten the whole content.
    TakePixels(source);
    PaintMask();
    // Outside the oval the content stays white, so that AND leaves the picture there.
    Mask()->CopyBits(local, *Content(), local, kWhitenOutsideMask);
}

OvalTool::OvalTool(ByteSpan picture) : PictureTool(PastedBounds(picture), With::Both) {
    if (Content() != nullptr) DrawPictureInto(*Content(), picture, GetBounds());
    PaintMask();
    MarkPasted();
}

// Painted from (0, 0) because the mask shares the content's coordinates, not the picture's.
void OvalTool::PaintMask() {
    if (Mask() == nullptr) return;
    Mask()->SetFillRGB(kPortBlack);
    Mask()->SetFillPattern(port_pattern::kSolid);
    Mask()->FillOvalArea(0, 0, GetBounds().GetWidth(), GetBounds().GetHeight());
}

void OvalTool::DrawFrame(GdiPort& port) {
    const RectShape& b = GetBounds();
    port.FrameOvalArea(b.GetLeft(), b.GetTop(), b.GetWidth(), b.GetHeight());
}

bool OvalTool::HitTest(int32_t h, int32_t v) const {
    const RectShape& b = GetBounds();
    // Keeps the mask from being asked about a pixel beyond its shape's box.
    if (h < b.GetLeft() || h >= b.GetRight() || v < b.GetTop() || v >= b.GetBottom()) return false;
    // The mask is the same one used for drawing, so a click counts exactly where its pixels are
    // black. With bounds at (10, 20), the point (15, 22) looks up mask pixel (5, 2).
    return Mask() != nullptr && Mask()->GetPixel(h - b.GetLeft(), v - b.GetTop()) == kPortBlack;
}

ByteVector OvalTool::ShapeInfo() const {
    ByteWriter out(kNativeOrder);
    out.U32(kOvalSelection);
    return out.Take();
}

// --- Polygons

namespace {

RectShape FrameOf(const PolygonShape& polygon) {
    return RectShape(polygon.GetLeft(), polygon.GetTop(), polygon.GetWidth(), polygon.GetHeight());
}

// The polygon of a stream form, with its corner at (0, 0); the rectangle of the size when the form
// cannot be read.
PolygonShape PolygonOf(ByteSpan stored, const RectShape& size) {
    PolygonShape polygon;
    BufferStream stream(stored.data(), static_cast<int32_t>(stored.size()));
    // The steps stop at the first failure. Fewer than three points enclose no area, so such a
    // polygon counts as unreadable.
    const bool read = stream.OpenRead() == kNoError && polygon.ReadFrom(stream, 0) == kNoError &&
                      polygon.GetPointCount() >= 3;
    DiscardResult(stream.CloseRead(), "the buffer is only read");
    if (!read) {
        // For a size of 40 by 30 the corners are (0, 0), (40, 0), (40, 30) and (0, 30), which
        // makes the mask cover the whole picture.
        polygon = PolygonShape({{0, 0},
                                {size.GetWidth(), 0},
                                {size.GetWidth(), size.GetHeight()},
                                {0, size.GetHeight()}});
    }
    polygon.MoveTo(0, 0);
    return polygon;
}

}  // namespace

PolygonTool::PolygonTool(GdiPort& source, const PolygonShape& polygon)
    : PictureTool(FrameOf(polygon), With::Both), polygon_(polygon) {
    // The bounds were taken from the caller's polygon before this, so moving our copy to the
    // corner loses no position.
    polygon_.MoveTo(0, 0);
    if (Content() == nullptr || Mask() == nullptr) return;
    const RectShape local(0, 0, GetBounds().GetWidth(), GetBounds().GetHeight());
    // Same order as for the oval: pixels, then the painted mask, then the white surround that
    // DrawMasked depends on.
    TakePixels(source);
    PaintMask();
    Mask()->CopyBits(local, *Content(), local, kWhitenOutsideMask);
}

PolygonTool::PolygonTool(ByteSpan picture, ByteSpan polygon)
    : PictureTool(PastedBounds(picture), With::Both),
      polygon_(PolygonOf(polygon, PastedBounds(picture))) {
    if (Content() != nullptr) DrawPictureInto(*Content(), picture, GetBounds());
    PaintMask();
    MarkPasted();
}

void PolygonTool::PaintMask() {
    if (Mask() == nullptr) return;
    Mask()->SetFillRGB(kPortBlack);
    Mask()->SetFillPattern(port_pattern::kSolid);
    Mask()->FillPolygon(polygon_);
}

void PolygonTool::DrawFrame(GdiPort& port) {
    // A copy is moved, because polygon_ has to stay at (0, 0) for PaintMask and ShapeInfo.
    PolygonShape placed(polygon_);
    placed.MoveTo(GetBounds().GetLeft(), GetBounds().GetTop());
    port.FramePolygon(placed);
}

bool PolygonTool::HitTest(int32_t h, int32_t v) const {
    const RectShape& b = GetBounds();
    if (h < b.GetLeft() || h >= b.GetRight() || v < b.GetTop() || v >= b.GetBottom()) return false;
    return Mask() != nullptr && Mask()->GetPixel(h - b.GetLeft(), v - b.GetTop()) == kPortBlack;
}

ByteVector PolygonTool::ShapeInfo() const {
    ByteWriter out(kNativeOrder);
    out.U32(kPolygonSelection);
    Handle stored = nullptr;
    HandleStream stream(stored);
    PolygonShape polygon(polygon_);
    // If a step fails, the record holds just the kind. A paste then finds no polygon after it, and
    // PolygonOf falls back to the picture's rectangle.
    if (stream.OpenWrite() == kNoError && polygon.WriteTo(stream, 0) == kNoError &&
        stream.CloseWrite(Truncate::Yes) == kNoError) {
        const std::span<uint8_t> bytes = HandleBytes(stored);
        out.Bytes(ByteSpan(bytes.data(), bytes.size()));
    }
    toolbox::DisposeHandle(stored);
    return out.Take();
}

// --- Regions

RegionTool::RegionTool(GdiPort& source, const RegionShape& region)
    : PictureTool(
          RectShape(region.GetLeft(), region.GetTop(), region.GetWidth(), region.GetHeight()),
          With::Content),
      region_(region) {
    // Must come before the region is used as a clip, since the content's pixels start at (0, 0).
    region_.MoveTo(0, 0);
    if (Content() == nullptr) return;
    Content()->SaveClip(ClipSuppression::None);
    // With the clip set, the copy reaches only pixels inside the region and the rest of the
    // content stays white. This takes the place of a mask.
    Content()->SetClipRegion(region_, ClipMode::Replace);
    TakePixels(source);
    // Without this, later drawing into the content would still be cut to the region.
    Content()->RestoreClip();
}

RegionTool::RegionTool(ByteSpan picture, ByteSpan region)
    : PictureTool(PastedBounds(picture), With::Content) {
    Handle stored = NewHandleFrom(region);
    // An unreadable region becomes the whole rectangle of the picture, so the paste still gives a
    // usable selection.
    if (stored == nullptr || !region_.Unflatten(stored)) {
        region_.SetToRect(0, 0, GetBounds().GetWidth(), GetBounds().GetHeight());
    }
    toolbox::DisposeHandle(stored);
    region_.MoveTo(0, 0);
    if (Content() != nullptr) DrawPictureInto(*Content(), picture, GetBounds());
    MarkPasted();
}

// The port's origin is added because clip regions are in device coordinates. With bounds at (10,
// 20) and an origin of (3, 4), the region's corner goes to (13, 24). DrawFrame leaves the origin
// out, as it draws in the port's own coordinates.
RegionShape RegionTool::Placed(const GdiPort& port) const {
    RegionShape placed(region_);
    placed.MoveTo(GetBounds().GetLeft() + port.GetDeviceOriginX(),
                  GetBounds().GetTop() + port.GetDeviceOriginY());
    return placed;
}

void RegionTool::DrawContent(GdiPort& port) {
    port.SaveClip(ClipSuppression::None);
    // Intersecting keeps whatever clip the caller had set, so the selection cannot paint outside
    // it.
    port.SetClipRegion(Placed(port), ClipMode::Intersect);
    if (IsFilled()) {
        port.SetFillRGB(FillForeground());
        port.SetFillPattern(port_pattern::kSolid);
        // The rectangle covers the whole bounds; the clip trims it to the region's shape.
        port.FillRect(GetBounds());
    } else {
        CopyContent(port);
    }
    port.RestoreClip();
}

void RegionTool::DrawFrame(GdiPort& port) {
    RegionShape placed(region_);
    placed.MoveTo(GetBounds().GetLeft(), GetBounds().GetTop());
    port.FrameRegion(placed);
}

// The hole is white, as every other selection's.
void RegionTool::DrawCleared(GdiPort& port) {
    port.SaveClip(ClipSuppression::None);
    port.SetClipRegion(Placed(port), ClipMode::Intersect);
    ErasePort(port, GetBounds());
    port.RestoreClip();
}

bool RegionTool::HitTest(int32_t h, int32_t v) const {
    const PanePoint point(h - GetBounds().GetLeft(), v - GetBounds().GetTop());
    // Asks the region itself, since there is no mask, so no separate test of the bounds is made.
    return region_.ContainsPoint(point);
}

ByteVector RegionTool::ShapeInfo() const {
    ByteWriter out(kNativeOrder);
    out.U32(kRegionSelection);
    Handle stored = region_.Flatten();
    const std::span<uint8_t> bytes = stored != nullptr ? HandleBytes(stored) : std::span<uint8_t>{};
    // The length goes before the bytes so that the reader can check it; 40 bytes of region make a
    // record of 4 + 4 + 40 = 48. A region that cannot be flattened is written with length 0.
    out.I32(static_cast<int32_t>(bytes.size()));
    out.Bytes(ByteSpan(bytes.data(), bytes.size()));
    toolbox::DisposeHandle(stored);
    return out.Take();
}

// --- Text boxes

TextTool::TextTool(const RectShape& bounds) : PictureTool(bounds, With::Nothing) {
    // Turns on the corner squares in Draw and the corner tests in HitTestHandles.
    hasHandles_ = true;
}

// Sets up all the text attributes on every call, since the port may have been used for other text
// in between. The clip and the colour are restored at the end; font, size, styles and text mode
// stay as set here.
void TextTool::DrawContent(GdiPort& port) {
    const WindowsColor saved = port.GetTextColor();
    MacText255 font;
    font.SetCText(text_.fontName.c_str(), TextEncoding::Mac);
    port.SetFontName(font);
    port.SetBold(text_.styles[0]);
    port.SetItalic(text_.styles[1]);
    port.SetUnderline(text_.styles[2]);
    port.SetOutline(text_.styles[3]);
    port.SetShadow(text_.styles[4]);
    port.SetCondense(text_.styles[5]);
    port.SetExtend(text_.styles[6]);
    port.SetFontSize(text_.size);
    port.SetColorRGB(text_.color);
    port.SetTextMode(port_mode::kTransparentText);
    port.SaveClip(ClipSuppression::None);
    // Wrapped text can be taller than the box, and the clip cuts off what does not fit.
    port.ClipToRect(GetBounds(), ClipMode::Intersect);
    MacHandleString body;
    body.SetCText(text_.text.c_str(), TextEncoding::Mac);
    port.DrawTextInRect(body, static_cast<int16_t>(text_.justification), text_align::kTop,
                        GetBounds(), BoxText::Wrapped);
    port.RestoreClip();
    port.SetColorRGB(saved);
}

void TextTool::DrawFrame(GdiPort& port) {
    port.FrameRect(GetBounds());
}

bool TextTool::HitTest(int32_t h, int32_t v) const {
    const RectShape& b = GetBounds();
    return h >= b.GetLeft() && h < b.GetRight() && v >= b.GetTop() && v < b.GetBottom();
}

// --- The clipboard

std::unique_ptr<PictureTool> SelectionFromClipboard(ByteSpan picture, ByteSpan shapeInfo) {
    // Checked first because each constructor below sizes its bitmaps from the picture's frame.
    if (!IsSoundPicture(picture)) return nullptr;
    // Too short to hold a kind, which is treated the same as having no shape record.
    if (shapeInfo.size() < 4) return std::make_unique<RectTool>(picture);
    ByteReader in(shapeInfo, kNativeOrder);
    const FourCharCode kind = in.U32();
    if (kind == kRectSelection) return std::make_unique<RectTool>(picture);
    if (kind == kOvalSelection) return std::make_unique<OvalTool>(picture);
    // The polygon has no length of its own, so everything after the kind belongs to it.
    if (kind == kPolygonSelection) return std::make_unique<PolygonTool>(picture, in.Rest());
    if (kind == kRegionSelection) {
        const int32_t length = in.I32();
        // A length of 100 with 20 bytes left is refused, as is a negative one or a record that
        // ends before the length. The empty region passed instead makes the selection cover the
        // whole picture.
        if (!in.Ok() || length < 0 || static_cast<size_t>(length) > in.Remaining()) {
            return std::make_unique<RegionTool>(picture, ByteSpan{});
        }
        return std::make_unique<RegionTool>(picture, in.Bytes(static_cast<size_t>(length)));
    }
    // Reached for any other kind, including the text box's own code, which has no pasted form
    // here.
    return nullptr;
}

}  // namespace kz
