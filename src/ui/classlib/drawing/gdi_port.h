// The drawing port of the class library: pen, fill, background and text colours, patterns,
// transfer modes, a font with a style and a pen position, laid over one device context. Every
// pane, control, menu, tool bar and editor of the class library draws through a port and never
// touches a device context itself.
//
// Coordinates. Drawing code works in port coordinates. The port adds its origin, the sum of the
// pushed offsets, and multiplies by its device scale (1.0 except when drawing goes to a printer)
// to get device coordinates. Every real-to-integer conversion truncates toward zero; a rectangle's
// right and bottom edges are mapped from x + width and y + height, each edge on its own.
//
//   port.SaveClip(ClipSuppression::None);  // a pane rendering itself
//   port.ClipToPane(pane, nullptr, ClipMode::Intersect);
//   port.SetLook(pane.GetLookIndex());
//   pane.Draw(port);
//   port.PushOrigin(child.GetH(), child.GetV());  ... child renders ...  port.PopOrigin();
//   port.RestoreClip();
//
// States: detached (no device context; drawing is not supported), attached (AttachDc), and, for
// an OffscreenPort, offscreen (drawing into a bitmap of the attached pane until a blit back to
// the window, EndDrawing, ReleaseDc or destruction). ReleaseDc keeps the context but forgets every
// pushed origin, saved clip and pen position. A saved clip is either a region or "no clip", and
// restoring gives back exactly that: a context that had no clip region has none again.
//
// Colours are Windows colours, 0x00BBGGRR; while the display uses a palette every stored colour
// also carries kPaletteRelative. Colour roles (0-58) and font roles come from the port's look.
// Failed drawing calls are not reported: the primitive has no effect.
//
// Used on the user-interface thread only. Nothing here yields.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/standard_colors.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/drawing_objects.h"
#include "platform/graphics/region.h"

namespace kz {

class CachedFont;
class ControlLook;
class DeviceContext;
class IconShape;
class Pane;
class PictureShape;
class PolygonShape;
class RectShape;
class RegionShape;

// Eight rows from the top; pixel column c of a row is bit c counted from the least significant
// bit. Set bits take the foreground colour, clear bits the back colour.
using PortPattern = std::array<uint8_t, 8>;

// The numbered patterns: 0, 1 none; 2 light grey; 3 half grey; 4 dark grey; 5, 6 solid;
// 7 horizontal lines; 8 vertical lines; 9 grid; 10, 11 the two diagonals; 12 diagonal cross.
namespace port_pattern {
constexpr int16_t kNone = 0;
constexpr int16_t kHalfGrey = 3;
constexpr int16_t kSolid = 6;
constexpr int16_t kLast = 12;
}  // namespace port_pattern

// The flag that makes a colour palette-relative.
constexpr WindowsColor kPaletteRelative = 0x2000000;
constexpr WindowsColor kNoColor = 0xFFFFFFFF;

// Pen transfer modes (SetTransferMode): 0 copy, 1 or, 2 exclusive or, 3 clear, 4 to 7 the same
// with the source inverted. Text background modes (SetTextMode): 0 opaque, 1 transparent.
namespace port_mode {
constexpr int16_t kCopy = 0;
constexpr int16_t kOr = 1;
constexpr int16_t kXor = 2;
constexpr int16_t kClear = 3;
// Mode 8 stands for mode 1: kOr as a transfer mode, kTransparentText as a text mode.
constexpr int16_t kOrToo = 8;
constexpr int16_t kOpaqueText = 0;
constexpr int16_t kTransparentText = 1;
constexpr int16_t kTransparentTextToo = kOrToo;
}  // namespace port_mode

// Which colour set the context holds: so the context is only touched when the kind changes.
enum class DrawingKind : int16_t { None = 0, Pen = 1, Fill = 2, Back = 3, Text = 4 };

// What a primitive draws with the pen: the port's brush inside too, or nothing inside (a frame).
enum class PenInside { Filled, Hollow };
// What a primitive draws with the fill: the port's pen around it too, or no outline.
enum class FillOutline { Drawn, Hollow };
// The two figures the device draws itself.
enum class DeviceFigure { Rectangle, Oval };

// How DrawStringTruncated fits a text into its box: words wrapped onto lines, or one line cut
// before an ellipsis.
enum class BoxText : uint8_t { Wrapped, CutWithEllipsis };

// Text alignment in DrawStringTruncated: horizontal 0 left, 1 centre, 2 right; vertical 0 top,
// 1 centre, 2 bottom; 3 centres on either axis.
namespace text_align {
constexpr int16_t kLeft = 0;
constexpr int16_t kCentre = 1;
constexpr int16_t kRight = 2;
constexpr int16_t kTop = 0;
constexpr int16_t kMiddle = 1;
constexpr int16_t kBottom = 2;
constexpr int16_t kCentreToo = 3;
}  // namespace text_align

// What SaveClip does to the clip it saved: nothing, or exclude its bounds from drawing.
enum class ClipSuppression : uint8_t { None, InsideBounds };
// Whether a new clip takes the place of the current one or is intersected with it.
enum class ClipMode : uint8_t { Replace, Intersect };
// What an offscreen port does once it has copied its bitmap to the window: draw on the window
// again, or go on drawing offscreen.
enum class AfterBlit : uint8_t { BackToWindow, StayOffscreen };

// Icon drawing modes of DrawColorIcon.
enum class IconMode : int16_t { Normal = 0, Dimmed = 1, DimmedEngraved = 2, ShapeOnly = 3 };

// The pieces of state that the font needs re-made.
namespace font_dirty {
constexpr int16_t kRecord = 1;
constexpr int16_t kGdiFont = 2;
constexpr int16_t kMetrics = 4;
constexpr int16_t kAll = 7;
}  // namespace font_dirty

class GdiPort : public BaseObject {
public:
    // Look 2, then AttachDc(context).
    explicit GdiPort(DeviceContext* context);
    // Detaches, and frees the saved clips and the port's own brushes.
    ~GdiPort() override;
    GdiPort(const GdiPort&) = delete;
    GdiPort& operator=(const GdiPort&) = delete;

    // --- Variant operations

    // Starts drawing the pane into an offscreen bitmap (OffscreenPort); nothing here.
    virtual void AttachPane(Pane* pane);
    // Copy the offscreen bitmap to the window: within a region, a rectangle or all of it. With
    // AfterBlit::StayOffscreen offscreen drawing goes on. Nothing here.
    virtual void BlitToRegion(const RegionShape& region, AfterBlit after);
    virtual void BlitToRect(const RectShape& rect, AfterBlit after);
    virtual void BlitAll(AfterBlit after);
    // Keeps the context and resets the drawing state (see the header comment).
    virtual void ReleaseDc();
    // Drops an offscreen bitmap without copying it. Nothing here.
    virtual void EndDrawing();
    virtual bool IsMetafile() const { return false; }
    // The pixel size of a port that has one of its own; 0 here.
    virtual int32_t GetWidth() const { return 0; }
    virtual int32_t GetHeight() const { return 0; }

    // --- Context

    // Detaches the current context, then draws on `context` with the default state.
    void AttachDc(DeviceContext* context);
    // Gives the context back as it was found.
    void DetachDc();
    DeviceContext* GetDrawingDc() const { return drawingDc_; }
    DeviceContext* GetHomeDc() const { return homeDc_; }
    // Forgets origins, clips and pen positions, and makes every drawing object dirty.
    void ResetDrawingState();

    // --- Look

    // Below -1 nothing changes; 0 and 3 select look 3, any other index look 2. Answers the
    // previous index.
    int16_t SetLook(int16_t index);
    int16_t GetLook() const { return lookIndex_; }
    ControlLook* GetLookObject() const { return look_; }
    // Offers the part to the look; when the look declines, a framed rectangle and the title.
    void DrawLookBackground(int16_t part, int16_t state, int32_t left, int32_t top, int32_t width,
                            int32_t height, const String* title);

    // --- Origin and clip

    void PushOrigin(int32_t dx, int32_t dy);
    // An unmatched pop changes nothing.
    void PopOrigin();
    // In port units.
    void GetOrigin(int32_t& x, int32_t& y) const;
    // The device origin, offscreen position included.
    int32_t GetDeviceOriginX() const { return originX_; }
    int32_t GetDeviceOriginY() const { return originY_; }

    // Pushes the context's clip, or "no clip". With InsideBounds, nothing inside the saved clip's
    // bounds is drawn until RestoreClip.
    void SaveClip(ClipSuppression suppression);
    // Pops and selects; a popped "no clip", or an empty stack, removes the clip region.
    void RestoreClip();
    // `rect` is in the pane's coordinates, null for the whole pane; the port's origin is not used.
    void ClipToPane(const Pane& pane, const RectShape* rect, ClipMode mode);
    // `rect` and `region` are in the port's coordinates.
    void ClipToRect(const RectShape& rect, ClipMode mode);
    // The region's corner goes where the port puts a point; under a scale its outline keeps its
    // size, as a region's does on every SetSize.
    void ClipToRegion(const RegionShape& region, ClipMode mode);
    // No origin or scale applied.
    void ClipToDeviceRect(const RectShape& rect, ClipMode mode);
    void SetClipRegion(const RegionShape& region, ClipMode mode);
    // The context's clip; without one the rectangle (-32768, -32768, 65535, 65535).
    void GetClipRegion(RegionShape& region) const;
    bool IsPaneVisible(const Pane& pane) const;

    // --- Colours (each marks the matching drawing object dirty)

    void SetPenRole(int16_t role);
    void SetPenRGB(WindowsColor color);
    void SetPenRGB3(uint8_t red, uint8_t green, uint8_t blue);
    void SetFillRole(int16_t role);
    void SetFillRGB(WindowsColor color);
    void SetBackRole(int16_t role);
    void SetBackRGB(WindowsColor color);
    void SetTextRole(int16_t role);
    void SetColorRGB(WindowsColor color);
    void SetCopyForeRGB(WindowsColor color);
    // The low 24 bits.
    WindowsColor GetFillRGB() const { return fillColor_ & 0xFFFFFF; }
    WindowsColor GetBackRGB() const { return backColor_ & 0xFFFFFF; }
    WindowsColor GetCopyForeRGB() const { return copyForeColor_ & 0xFFFFFF; }
    // With the palette-relative flag kept.
    WindowsColor GetPenColor() const { return penColor_ & 0x2FFFFFF; }
    WindowsColor GetTextColor() const { return textColor_; }

    // --- Patterns, pen and modes

    // A number outside 0-12 keeps the pattern (and still marks it dirty).
    void SetPenPattern(int16_t number);
    void SetFillPattern(int16_t number);
    void SetPenPatternBits(const PortPattern& bits);
    void SetFillPatternBits(const PortPattern& bits);
    void GetFillPatternBits(PortPattern& bits) const { bits = fillPattern_; }
    const PortPattern& GetPenPatternBits() const { return penPattern_; }
    void SetPenWidth(int16_t width);
    int32_t GetPenWidth() const { return penWidth_; }
    int16_t SetTransferMode(int16_t mode);
    int16_t GetTransferMode() const { return transferMode_; }
    int16_t SetTextMode(int16_t mode);
    int16_t GetTextMode() const { return textMode_; }

    // --- Drawing objects, for the primitives

    // A hollow partner is pushed on the object stack, for RestoreObject to take back.
    void UsePen(PenInside inside);
    void UseFill(FillOutline outline);
    // Pushes two objects: a hollow pen and the back brush.
    void UseBack();
    void UseText();
    // Reselects the object last pushed, if any.
    void RestoreObject();
    void RestoreObjects();
    void SelectDrawingKind(DrawingKind kind);
    void MakePen();
    GdiBrush* MakeBrush(const PortPattern& pattern, WindowsColor color);
    // Device coordinates.
    void DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // --- Shapes (port coordinates)

    void FrameArea(int32_t left, int32_t top, int32_t width, int32_t height);
    void FillArea(int32_t left, int32_t top, int32_t width, int32_t height);
    void DrawFilledArea(int32_t left, int32_t top, int32_t width, int32_t height);
    void EraseArea(int32_t left, int32_t top, int32_t width, int32_t height);
    // Origin only, no scale.
    void InvertArea(int32_t left, int32_t top, int32_t width, int32_t height);
    void FillOvalArea(int32_t left, int32_t top, int32_t width, int32_t height);
    void FrameOvalArea(int32_t left, int32_t top, int32_t width, int32_t height);
    void FrameRect(const RectShape& rect);
    void FillRect(const RectShape& rect);
    void DrawFilledRect(const RectShape& rect);
    void EraseRect(const RectShape& rect);
    void DrawFilledOval(const RectShape& rect);
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawLineBy(int32_t x, int32_t y, int32_t dx, int32_t dy);
    void DrawTwoLines(int32_t x, int32_t y, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2);
    // Fewer than 3 points draw nothing.
    void FillPolygon(PolygonShape& polygon);
    void FramePolygon(PolygonShape& polygon);
    void EraseRegion(RegionShape& region);
    // Draws nothing while the scale is active.
    void FrameRegion(RegionShape& region);
    WindowsColor GetPixel(int32_t x, int32_t y) const;
    void FloodFill(int32_t x, int32_t y, WindowsColor color);
    // Does nothing: menus scroll by redrawing.
    void ScrollBits(GdiPort* port, int32_t dx, int32_t dy);
    void FillRectHalftone(const RectShape& rect);
    // False when the icon has no data.
    bool DrawColorIcon(IconShape& icon, IconMode mode);
    bool DrawIconDimmed(IconShape& icon) { return DrawColorIcon(icon, IconMode::Dimmed); }
    bool DrawIconEngraved(IconShape& icon) { return DrawColorIcon(icon, IconMode::DimmedEngraved); }
    bool DrawIconShape(IconShape& icon) { return DrawColorIcon(icon, IconMode::ShapeOnly); }
    // The window's size box, 16 by 16.
    void DrawGrowBox(int32_t x, int32_t y);
    // A picture that cannot be drawn leaves the shape as it was.
    void DrawPicture(PictureShape& picture);
    // Called on the source port. Modes 0-5, 7 and 9 have raster operations; others copy nothing.
    void CopyBits(const RectShape& source, GdiPort& destination, const RectShape& target,
                  int16_t mode);
    void CopyBitsToPane(const RectShape& source, Pane& pane, const RectShape& target, int16_t mode);

    // --- Text and fonts

    // Each marks the font dirty, only when it changes (SetStyle always does).
    void SetFontName(const String& name);
    void SetFontSize(int16_t points);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetOutline(bool on);
    void SetShadow(bool on);
    void SetCondense(bool on);
    void SetExtend(bool on);
    void SetStyle(uint8_t bits);
    void ClearStyle();
    // The look's font for the role; without one a plain 8-point sans-serif face.
    void UseLookFont(int16_t role);
    const String& GetFontName() const { return fontName_; }
    int16_t GetFontSize() const { return fontSize_; }
    uint8_t GetStyle() const { return textStyle_; }
    // `needs`: font_dirty bits, each implying the lower ones.
    void RealizeFont(int16_t needs);
    CachedFont* FindCachedFont();
    int16_t GetLineHeight();
    int16_t GetAscent();
    int16_t GetDescent();
    // Widths in port units; `encoding` says how the characters are stored.
    float MeasureChars(const void* characters, int32_t count, TextEncoding encoding);
    float MeasureString(const String& text);
    float MeasureChar(char16_t character, TextEncoding encoding);
    // The third argument is accepted and does not affect drawing.
    void MoveTo(int32_t h, int32_t v, bool unused);
    void DrawChars(const void* characters, int32_t count, TextEncoding encoding);
    void DrawString(const String& text);
    void SavePenPosition();
    void RestorePenPosition();
    // Called around a temporary change of font and colour; both do nothing.
    void SaveTextState() {}
    void RestoreTextState() {}
    void DrawStringTruncated(const String& text, int16_t horizontal, int16_t vertical, int32_t left,
                             int32_t top, int32_t width, int32_t height, BoxText fit);
    void DrawTextInRect(const String& text, int16_t horizontal, int16_t vertical,
                        const RectShape& rect, BoxText fit);

    // The grow-box icon and the font records that no port uses; at the class library's shutdown.
    static void ReleaseSharedObjects();

    // A process-wide flag that nothing sets; menus make their rows two pixels taller while it is
    // clear and the look is not 3.
    static bool GetProcessFlag() { return false; }

    // --- Conversions shared by the primitives

    bool IsScaled() const { return scaleActive_; }
    double GetScaleX() const { return scaleX_; }
    double GetScaleY() const { return scaleY_; }
    // Port to device, as the primitives map points.
    int32_t DeviceX(int32_t x) const;
    int32_t DeviceY(int32_t y) const;
    // The offscreen bitmap's position in the window while offscreen, else (0, 0).
    void GetOffscreenOffset(int32_t& x, int32_t& y) const;
    // The colour a look role stands for, with the palette flag when one is in use.
    WindowsColor RoleColor(int16_t role) const;

protected:
    void SetDeviceScale(double x, double y);
    // The offscreen variants move drawing to a memory context and back.
    void SetDrawingDc(DeviceContext* context) { drawingDc_ = context; }
    std::vector<intptr_t>& ObjectStack() { return objectStack_; }
    void MarkAllDirty();

private:
    static constexpr int16_t kNoLookYet = -3;

    // The context's objects, colours and raster operation as they were before AttachDc.
    struct SavedContext {
        const GdiPen* pen;
        const GdiBrush* brush;
        Color text;
        Color back;
        bool opaque;
        RasterOp op;
    };
    void SetStyleBit(uint8_t bit, bool on);
    void SetCurrentFont(CachedFont* record);
    // Draws at a baseline in device coordinates in the current font and text colours; answers the
    // advance.
    int32_t DrawWideAt(std::u16string_view text, int32_t x, int32_t baseline, const Region* clip);
    int32_t WidthOf(std::u16string_view text);
    // The steps of DrawStringTruncated, over its box in device coordinates with the font's metrics.
    struct TextBox;
    void DrawCutLine(std::u16string characters, const TextBox& box);
    void DrawWrappedLines(std::u16string_view characters, const TextBox& box);
    // Where the next wrapped line ends: after the longest run of whole words that fits `width`,
    // a word ending just after a space; the whole rest when not even one word fits.
    size_t WrapPoint(std::u16string_view rest, int32_t width);
    void SaveContextState();
    void RestoreContextState();
    void FreeDrawingObjects();
    // The pixels of `area` (device coordinates) painted with the context's brush, or with its pen
    // along the edge: the one Rectangle and Ellipse of the primitives.
    void DrawDeviceFigure(const Rect& area, DeviceFigure figure);
    void ApplyClip(const Region& area, ClipMode mode);
    void ForgetSavedClips();

    DeviceContext* drawingDc_ = nullptr;
    DeviceContext* homeDc_ = nullptr;
    int16_t lookIndex_ = kNoLookYet;  // so that the first SetLook always selects a look
    ControlLook* look_ = nullptr;
    // Entries that a primitive displaces, and while offscreen the offscreen context (the top two
    // being the bitmap's x, then y on top).
    std::vector<intptr_t> objectStack_;
    std::vector<int32_t> originStack_;
    // "No clip" is kept as such.
    std::vector<std::optional<Region>> clipStack_;
    std::vector<std::array<float, 2>> penPositionStack_;
    int32_t penWidth_ = 1;
    WindowsColor penColor_ = kNoColor;
    PortPattern penPattern_{};
    bool penByDots_ = false;
    PortPattern fillPattern_{};
    WindowsColor fillColor_ = kNoColor;
    WindowsColor backColor_ = kNoColor;
    WindowsColor textColor_ = kNoColor;
    WindowsColor copyForeColor_ = 0;
    WindowsColor copyBackColor_ = 0xFFFFFF;
    int16_t transferMode_ = port_mode::kCopy;
    int16_t textMode_ = port_mode::kOpaqueText;
    WideText80 fontName_;
    uint8_t textStyle_ = 0;
    int16_t fontSize_ = -1;
    CachedFont* currentFont_ = nullptr;
    int16_t fontDirty_ = font_dirty::kAll;
    float penX_ = 0;
    float penY_ = 0;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    bool scaleActive_ = false;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    bool penDirty_ = true;
    bool fillDirty_ = true;
    bool backDirty_ = true;
    GdiBrush* regionFrameBrush_ = nullptr;
    PortPattern regionFramePattern_{};
    WindowsColor regionFrameColor_ = kNoColor;
    GdiBrush* backBrush_ = nullptr;
    DrawingKind selectedKind_ = DrawingKind::None;
    GdiPen* ownPen_ = nullptr;
    GdiBrush* ownBrush_ = nullptr;
    std::optional<SavedContext> savedContext_;
};

}  // namespace kz
