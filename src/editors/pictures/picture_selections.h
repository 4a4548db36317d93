// Floating selections of the picture editor: a piece of the picture lifted out of it, with its own
// copy of the pixels (and a mask for the shapes that are not rectangles). It floats over the
// picture, can be moved, resized, filled, cleared, stamped, copied and undone, and becomes part of
// the picture only when the document drops it.
//
// Coordinates are the picture's. The document owns the selection; the selection owns its ports,
// its stamps and its shape. Drawing never reaches the store by itself: the document reverts the
// work bitmap and asks the selection to draw itself again after every change.
//
// The clipboard form of a selection is a 'PICT' picture of its content and a 'sinf' item in the
// machine's order whose first four bytes say the shape: 'RECT', 'OVAL', 'POLY' followed by the
// polygon's stream form, or 'RGN_' followed by an s32 length and that many bytes of the region's
// stored form. No 'sinf' item means a rectangle. Nothing here yields.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/shapes/figures.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

class Clipboard;

constexpr FourCharCode kPictureScrapType = "PICT"_code;
constexpr FourCharCode kShapeInfoType = "sinf"_code;
constexpr FourCharCode kRectSelection = "RECT"_code;
constexpr FourCharCode kOvalSelection = "OVAL"_code;
constexpr FourCharCode kPolygonSelection = "POLY"_code;
constexpr FourCharCode kRegionSelection = "RGN_"_code;
constexpr FourCharCode kTextSelection = "TEXT"_code;

// What the last change of a selection was, so that Undo can take it back.
enum class SelectionChange : int16_t {
    Fresh = 0,
    Pasted = 1,
    MovedOrResized = 2,
    Filled = 3,
    Cleared = 4,
    Stamped = 5
};

// What Undo answers: the canvas deletes the selection on Lift, redraws on Undone.
enum class SelectionUndo { Nothing, Undone, Lift };

// The codes of HitTestHandles: outside, inside, and the four handles of a text box.
enum class SelectionHit : int16_t {
    Outside = 0,
    Inside = 1,
    TopLeft = 6,
    TopRight = 7,
    BottomRight = 8,
    BottomLeft = 9
};

// The text of a text box, drawn clipped to the box.
struct TextBlock {
    std::string text;  // Mac Roman
    int32_t justification = 0;
    std::string fontName = "System";
    int16_t size = 12;
    WindowsColor color = 0;
    // Bold, italic, underline, outline, shadow, condense, extend.
    std::array<bool, 7> styles{};
};

class PictureTool {
public:
    virtual ~PictureTool();
    PictureTool(const PictureTool&) = delete;
    PictureTool& operator=(const PictureTool&) = delete;

    // Stamps, then the selection itself, then its moving frame when shown.
    void Draw(GdiPort& port);
    // Only the moving frame, advancing its phase; the canvas calls it on every idle step.
    void AnimateFrame(GdiPort& port);

    virtual void DrawContent(GdiPort& port) = 0;
    virtual void DrawFrame(GdiPort& port) = 0;
    // Whitens the selection's shape at its bounds: the hole it leaves in the store when lifted.
    virtual void DrawCleared(GdiPort& port);
    virtual bool HitTest(int32_t h, int32_t v) const;
    // The clipboard form's shape record.
    virtual ByteVector ShapeInfo() const;
    virtual FourCharCode GetKind() const { return 0; }

    SelectionHit HitTestHandles(int32_t h, int32_t v) const;
    void Fill(WindowsColor foreground, WindowsColor background, const PortPattern& pattern);
    void Clear();
    // Leaves a copy at the selection's place, unless one is there already.
    void Stamp();
    void DrawStamps(GdiPort& port, bool discard);
    bool HasStamps() const { return !stamps_.empty(); }
    // `store` is the document's store port, which a fresh selection is drawn back into.
    SelectionUndo Undo(GdiPort& store);

    // Moving and resizing keep the previous bounds for Undo.
    void BeginMove();
    void SetBounds(const RectShape& bounds) { bounds_ = bounds; }
    const RectShape& GetBounds() const { return bounds_; }
    void SetFrameShown(bool shown) { frameShown_ = shown; }
    bool HasHandles() const { return hasHandles_; }
    bool IsCleared() const { return cleared_; }
    bool IsFilled() const { return filled_; }
    SelectionChange GetLastChange() const { return change_; }
    const DibSectionPort* GetContent() const { return content_.get(); }

    // The content as 'PICT' data in memory, for the clipboard; empty without content.
    ByteVector ContentPicture() const;
    // The clipboard is emptied and given the content as 'PICT' and the shape record; nothing
    // changes without content.
    void CopyToClipboard(Clipboard& clipboard) const;
    // The shape record, as 'sinf'.
    void PutShapeInfo(Clipboard& clipboard) const;

protected:
    enum class With : uint8_t { Nothing = 0, Content = 1, Mask = 2, Both = 3 };
    PictureTool(const RectShape& bounds, With with);

    DibSectionPort* Content() const { return content_.get(); }
    DibSectionPort* Mask() const { return mask_.get(); }
    // The content copied onto the bounds.
    void CopyContent(GdiPort& port) const;
    // Whitens the mask's shape at the bounds, then lays the content over it with AND.
    void DrawMasked(GdiPort& port) const;
    // The content receives the source's pixels under the bounds.
    void TakePixels(GdiPort& source);
    WindowsColor FillForeground() const { return fillForeground_; }

private:
    // A copy left behind on the picture, with the cleared flag it had then.
    struct SelectionStamp {
        RectShape bounds;
        bool cleared;
    };
    void DrawOnce(GdiPort& port);
    void DrawAntFrame(GdiPort& port);

    RectShape bounds_;
    std::unique_ptr<DibSectionPort> content_;
    std::unique_ptr<DibSectionPort> mask_;
    int16_t antPhase_ = 0;
    bool frameShown_ = true;
    bool cleared_ = false;
    bool filled_ = false;
    WindowsColor fillForeground_ = 0;
    WindowsColor fillBackground_ = 0xFFFFFF;
    PortPattern fillPattern_{};
    SelectionChange change_ = SelectionChange::Fresh;
    RectShape previousBounds_;
    bool previousFilled_ = false;
    WindowsColor previousForeground_ = 0;
    bool previousCleared_ = false;
    // Newest first.
    std::vector<SelectionStamp> stamps_;

protected:
    bool hasHandles_ = false;
    void MarkPasted() { change_ = SelectionChange::Pasted; }
};

// A rectangle of pixels.
class RectTool final : public PictureTool {
public:
    RectTool(GdiPort& source, const RectShape& bounds);
    // Pasted: the picture drawn into the content, at the picture's top left corner.
    explicit RectTool(ByteSpan picture);
    void DrawContent(GdiPort& port) override;
    void DrawFrame(GdiPort& port) override;
    void DrawCleared(GdiPort& port) override;
    bool HitTest(int32_t h, int32_t v) const override;
};

// The pixels inside the oval inscribed in the bounds.
class OvalTool final : public PictureTool {
public:
    OvalTool(GdiPort& source, const RectShape& bounds);
    explicit OvalTool(ByteSpan picture);
    void DrawContent(GdiPort& port) override { DrawMasked(port); }
    void DrawFrame(GdiPort& port) override;
    bool HitTest(int32_t h, int32_t v) const override;
    ByteVector ShapeInfo() const override;

private:
    void PaintMask();
};

// The pixels inside a polygon, kept relative to the content's corner: what the clipboard of another
// picture's lasso may hold.
class PolygonTool final : public PictureTool {
public:
    // The polygon is in picture coordinates; its frame becomes the bounds.
    PolygonTool(GdiPort& source, const PolygonShape& polygon);
    // Pasted, with the polygon's stream form; one that cannot be read gives the whole picture.
    PolygonTool(ByteSpan picture, ByteSpan polygon);
    void DrawContent(GdiPort& port) override { DrawMasked(port); }
    void DrawFrame(GdiPort& port) override;
    bool HitTest(int32_t h, int32_t v) const override;
    ByteVector ShapeInfo() const override;

private:
    void PaintMask();
    PolygonShape polygon_;
};

// The pixels inside a region, kept relative to the content's corner.
class RegionTool final : public PictureTool {
public:
    // The region is in picture coordinates; its frame becomes the bounds.
    RegionTool(GdiPort& source, const RegionShape& region);
    // Pasted, with the region's stored form.
    RegionTool(ByteSpan picture, ByteSpan region);
    void DrawContent(GdiPort& port) override;
    void DrawFrame(GdiPort& port) override;
    void DrawCleared(GdiPort& port) override;
    bool HitTest(int32_t h, int32_t v) const override;
    ByteVector ShapeInfo() const override;

private:
    // At the bounds, in the port's device coordinates.
    RegionShape Placed(const GdiPort& port) const;
    RegionShape region_;
};

// A text box: no pixels, a text drawn in its bounds, four handles to resize it.
class TextTool final : public PictureTool {
public:
    explicit TextTool(const RectShape& bounds);
    void DrawContent(GdiPort& port) override;
    void DrawFrame(GdiPort& port) override;
    void DrawCleared(GdiPort&) override {}
    bool HitTest(int32_t h, int32_t v) const override;
    FourCharCode GetKind() const override { return kTextSelection; }
    TextBlock& Text() { return text_; }

private:
    TextBlock text_;
};

// The selection that a clipboard holding `picture` and maybe a shape record gives; null when the
// shape record names a kind this editor does not know, or the picture cannot be read.
std::unique_ptr<PictureTool> SelectionFromClipboard(ByteSpan picture, ByteSpan shapeInfo);

}  // namespace kz
