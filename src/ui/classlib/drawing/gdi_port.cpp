// The port's state, coordinates, clips, colours and the filled and framed rectangles and text that
// panes draw with, over the platform's canvas.
#include "ui/classlib/drawing/gdi_port.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/canvas.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/font.h"
#include "ui/classlib/drawing/port_colors.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/panes/pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

// Indexed by pattern number; the setters' range check against kLast relies on the table having
// exactly kLast + 1 entries.
constexpr std::array<PortPattern, port_pattern::kLast + 1> kPatterns{{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF},
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},
    {0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88, 0xFF},
    {0x08, 0x04, 0x02, 0x01, 0x80, 0x40, 0x20, 0x10},
    {0x10, 0x20, 0x40, 0x80, 0x01, 0x02, 0x04, 0x08},
    {0x10, 0x28, 0x44, 0x82, 0x01, 0x82, 0x44, 0x28},
}};

// The default drawing state after attaching.
constexpr int16_t kDefaultBackRole = color_role::kWhite;
constexpr int16_t kDefaultInkRole = color_role::kBlack;
constexpr int16_t kTitleRole = color_role::kBlack;
constexpr int16_t kTitleBackRole = color_role::kWhite;

// An offscreen world keeps its offset as the object stack's last two entries, h then v.
constexpr size_t kOffsetEntries = 2;

// The clip that GetClipRegion answers for a context without one.
constexpr int32_t kNoClipCorner = -32768;
// Corner plus size is -32768 + 65535 = 32767, so the rectangle spans the signed 16-bit range.
constexpr int32_t kNoClipSize = 65535;

}  // namespace

// The look has to be chosen first, because AttachDc resolves its default colours through it. The
// -1 passes SetLook's test and ends up as kSystem.
GdiPort::GdiPort(DeviceContext* context) {
    SetLook(-1);
    AttachDc(context);
}

GdiPort::~GdiPort() {
    DetachDc();
    ForgetSavedClips();
    SetCurrentFont(nullptr);
}

void GdiPort::AttachPane(Pane*) {}
void GdiPort::BlitToRegion(const RegionShape&, AfterBlit) {}
void GdiPort::BlitToRect(const RectShape&, AfterBlit) {}
void GdiPort::BlitAll(AfterBlit) {}
void GdiPort::EndDrawing() {}

void GdiPort::ReleaseDc() {
    ResetDrawingState();
}

// Has the pen, fill, background and font made anew at their next use, whatever was selected
// before.
void GdiPort::MarkAllDirty() {
    fontDirty_ = font_dirty::kAll;
    penDirty_ = fillDirty_ = backDirty_ = true;
}

// Drops the saved clips without selecting any of them, so the context's present clip stays.
// Colours, font, modes and the current pen position also survive; AttachDc sets those itself.
void GdiPort::ResetDrawingState() {
    objectStack_.clear();
    originStack_.clear();
    penPositionStack_.clear();
    ForgetSavedClips();
    originX_ = originY_ = 0;
    SetDeviceScale(1.0, 1.0);
    MarkAllDirty();
}

void GdiPort::ForgetSavedClips() {
    clipStack_.clear();
}

void GdiPort::AttachDc(DeviceContext* context) {
    DetachDc();
    drawingDc_ = homeDc_ = context;
    if (context == nullptr) return;
    // Must come before anything below selects into the context, or DetachDc would give it back
    // with the port's own settings. With a null context the port stays detached and keeps its
    // earlier colours and patterns.
    SaveContextState();
    ResetDrawingState();
    penX_ = penY_ = 0;
    transferMode_ = port_mode::kCopy;
    copyForeColor_ = 0;
    copyBackColor_ = 0xFFFFFF;
    textStyle_ = 0;
    fontSize_ = -1;
    penColor_ = fillColor_ = backColor_ = textColor_ = kNoColor;
    selectedKind_ = DrawingKind::None;
    SetBackRole(kDefaultBackRole);
    SetFillRole(kDefaultInkRole);
    SetPenRole(kDefaultInkRole);
    SetTextRole(kDefaultInkRole);
    SetFillPattern(port_pattern::kSolid);
    SetPenPattern(port_pattern::kSolid);
    SetPenWidth(1);
    SetTransferMode(port_mode::kCopy);
    UseLookFont(font_role::kField);
    SetTextMode(port_mode::kTransparentText);
}

void GdiPort::DetachDc() {
    // Also reached with nothing attached, as from the constructor's AttachDc, so the restore has
    // to cope with there being no saved state. It runs while the context pointers are still set.
    RestoreContextState();
    drawingDc_ = homeDc_ = nullptr;
}

void GdiPort::SetDeviceScale(double x, double y) {
    // Coordinates are divided by the factors, so one that is no size leaves its axis unscaled.
    const auto size = [](double factor) {
        return std::isfinite(factor) && factor > 0 ? factor : 1.0;
    };
    scaleX_ = size(x);
    scaleY_ = size(y);
    // Lets the mapping functions stay in whole numbers when both factors are exactly 1.0.
    scaleActive_ = scaleX_ != 1.0 || scaleY_ != 1.0;
}

// --- Look

int16_t GdiPort::SetLook(int16_t index) {
    const int16_t previous = lookIndex_;
    // The first call always gets through: lookIndex_ starts at -3, which no accepted index equals,
    // and -3 is then the answer.
    if (index < -1 || index == lookIndex_) return previous;
    lookIndex_ = index == look_index::kFlat || index == look_index::kGreyRamp
                     ? look_index::kGreyRamp
                     : look_index::kSystem;
    // Qualified because the member of the same name hides the free function.
    look_ = kz::GetLookObject(lookIndex_);
    return previous;
}

// Asks the look first, then the standard colours, and settles for 0xDDDDDD when neither knows the
// role.
WindowsColor GdiPort::RoleColor(int16_t role) const {
    WindowsColor color = kNoLookColor;
    if (look_ != nullptr) color = look_->GetColor(role);
    if (color == kNoLookColor) {
        const int32_t standard = StandardColor(role);
        color = standard < 0 ? 0xDDDDDD : static_cast<WindowsColor>(standard);
    }
    return color;
}

void GdiPort::DrawLookBackground(int16_t part, int16_t state, int32_t left, int32_t top,
                                 int32_t width, int32_t height, const String* title) {
    if (look_ != nullptr && look_->DrawPart(*this, part, state, left, top, width, height, title))
        return;
    // The fallback sets the port's fill and pen colours, and the text colour when there is a
    // title, and does not put them back here.
    SetFillRole(kTitleBackRole);
    SetPenRole(kTitleRole);
    DrawFilledArea(left, top, width, height);
    if (title == nullptr) return;
    SetTextRole(kTitleRole);
    DrawStringTruncated(*title, text_align::kLeft, text_align::kMiddle, left, top, width, height,
                        BoxText::Wrapped);
}

// --- Origin

int32_t GdiPort::DeviceX(int32_t x) const {
    // The origin is already in device units, so only x is scaled, and the sum is truncated as a
    // whole: origin 10, scale 1.5 and x -9 give -3.5, hence -3.
    return static_cast<int32_t>(originX_ + (scaleActive_ ? x * scaleX_ : x));
}

int32_t GdiPort::DeviceY(int32_t y) const {
    return static_cast<int32_t>(originY_ + (scaleActive_ ? y * scaleY_ : y));
}

// Each offset is scaled and truncated by itself: at scale 1.5 two pushes of 5 add 7 + 7 = 14, not
// 15. The stack keeps the scaled amounts, so a pop takes off exactly what was added even if the
// scale has changed since.
void GdiPort::PushOrigin(int32_t dx, int32_t dy) {
    const auto scaledX = static_cast<int32_t>(scaleActive_ ? dx * scaleX_ : dx);
    const auto scaledY = static_cast<int32_t>(scaleActive_ ? dy * scaleY_ : dy);
    originStack_.push_back(scaledX);
    originStack_.push_back(scaledY);
    originX_ += scaledX;
    originY_ += scaledY;
}

void GdiPort::PopOrigin() {
    const auto pop = [this] {
        if (originStack_.empty()) return 0;
        const int32_t value = originStack_.back();
        originStack_.pop_back();
        return value;
    };
    // Vertical first, the reverse of the order in PushOrigin; an empty stack yields 0 for both.
    originY_ -= pop();
    originX_ -= pop();
}

void GdiPort::GetOffscreenOffset(int32_t& x, int32_t& y) const {
    x = y = 0;
    // Equal contexts mean that drawing is not offscreen. The offset is read from the top of the
    // stack, so this holds only while no primitive has its displaced objects pushed above it.
    if (homeDc_ == drawingDc_ || objectStack_.size() < kOffsetEntries) return;
    y = static_cast<int32_t>(objectStack_[objectStack_.size() - 1]);
    x = static_cast<int32_t>(objectStack_[objectStack_.size() - 2]);
}

void GdiPort::GetOrigin(int32_t& x, int32_t& y) const {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    GetOffscreenOffset(offsetX, offsetY);
    // The offscreen offset is in device units and goes in before the division: origin 30, offset
    // 10 and scale 2 give 20.
    x = originX_ + offsetX;
    y = originY_ + offsetY;
    if (scaleActive_) {
        x = static_cast<int32_t>(x / scaleX_);
        y = static_cast<int32_t>(y / scaleY_);
    }
}

// --- Clip

void GdiPort::SaveClip(ClipSuppression suppression) {
    if (drawingDc_ == nullptr) {
        // Pushed even while detached, so that the matching RestoreClip does not take an outer
        // caller's entry.
        clipStack_.emplace_back();
        return;
    }
    const std::optional<Region>& clip = drawingDc_->GetClip();
    // Copied before ExcludeClip changes the context's clip. A context without a clip has no bounds
    // to exclude, so InsideBounds then has no effect.
    clipStack_.push_back(clip);
    if (suppression == ClipSuppression::InsideBounds && clip)
        drawingDc_->ExcludeClip(clip->Bounds());
}

void GdiPort::RestoreClip() {
    // Stays empty for a saved "no clip" and for an empty stack alike. The entry is popped even
    // when no context is attached, which keeps saves and restores paired.
    std::optional<Region> clip;
    if (!clipStack_.empty()) {
        clip = std::move(clipStack_.back());
        clipStack_.pop_back();
    }
    if (drawingDc_ != nullptr) drawingDc_->SelectClip(std::move(clip));
}

// The common end of the clip methods: the area must already be in device coordinates, and while
// detached the call is dropped.
void GdiPort::ApplyClip(const Region& area, ClipMode mode) {
    if (drawingDc_ == nullptr) return;
    if (mode == ClipMode::Intersect) {
        drawingDc_->IntersectClip(area);
    } else {
        drawingDc_->SelectClip(area);
    }
}

void GdiPort::ClipToPane(const Pane& pane, const RectShape* rect, ClipMode mode) {
    int32_t paneH = 0;
    int32_t paneV = 0;
    pane.GetAbsoluteOrigin(paneH, paneV);
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    GetOffscreenOffset(offsetX, offsetY);
    int32_t x = paneH;
    int32_t y = paneV;
    int32_t width = pane.GetWidth();
    int32_t height = pane.GetHeight();
    if (rect != nullptr) {
        int32_t scrollH = 0;
        int32_t scrollV = 0;
        if (pane.IsScrollable()) pane.GetScrollPosition(scrollH, scrollV);
        // The rectangle lies in the pane's scrolled contents, so the scroll position comes off:
        // pane at 100, rectangle at 30 and scroll 10 give 120.
        x += rect->GetLeft() - scrollH;
        y += rect->GetTop() - scrollV;
        width = rect->GetWidth();
        height = rect->GetHeight();
    }
    const double sx = scaleActive_ ? scaleX_ : 1.0;
    const double sy = scaleActive_ ? scaleY_ : 1.0;
    // The offscreen offset is in device units and is taken off unscaled: x 120, scale 1 and offset
    // 80 give 40.
    const auto left = static_cast<int32_t>(x * sx - offsetX);
    const auto top = static_cast<int32_t>(y * sy - offsetY);
    const auto right = static_cast<int32_t>(left + width * sx);
    const auto bottom = static_cast<int32_t>(top + height * sy);
    ApplyClip(ClampedRect(top, left, bottom, right), mode);
}

// The rectangle is in the port's coordinates, as the figures are: the origin already takes an
// attached offscreen's place into account.
void GdiPort::ClipToRect(const RectShape& rect, ClipMode mode) {
    const double sx = scaleActive_ ? scaleX_ : 1.0;
    const double sy = scaleActive_ ? scaleY_ : 1.0;
    // The origin is added after scaling, being in device units already: left 10, scale 2 and
    // origin 5 give 25.
    const auto left = static_cast<int32_t>(rect.GetLeft() * sx + originX_);
    const auto top = static_cast<int32_t>(rect.GetTop() * sy + originY_);
    const auto right = static_cast<int32_t>(left + rect.GetWidth() * sx);
    const auto bottom = static_cast<int32_t>(top + rect.GetHeight() * sy);
    ApplyClip(ClampedRect(top, left, bottom, right), mode);
}

void GdiPort::ClipToRegion(const RegionShape& region, ClipMode mode) {
    const double sx = scaleActive_ ? scaleX_ : 1.0;
    const double sy = scaleActive_ ? scaleY_ : 1.0;
    const auto left = static_cast<int32_t>(region.GetLeft() * sx + originX_);
    const auto top = static_cast<int32_t>(region.GetTop() * sy + originY_);
    // Moved takes a distance, not a place: a region at 10 whose corner maps to 25 is shifted by
    // 15.
    ApplyClip(region.GetRegion().Moved(left - region.GetLeft(), top - region.GetTop()), mode);
}

void GdiPort::ClipToDeviceRect(const RectShape& rect, ClipMode mode) {
    ApplyClip(ToRect(rect), mode);
}

void GdiPort::SetClipRegion(const RegionShape& region, ClipMode mode) {
    ApplyClip(region.GetRegion(), mode);
}

void GdiPort::GetClipRegion(RegionShape& region) const {
    if (drawingDc_ == nullptr || !drawingDc_->GetClip()) {
        region.SetToRect(kNoClipCorner, kNoClipCorner, kNoClipSize, kNoClipSize);
        return;
    }
    region.Assign(*drawingDc_->GetClip());
}

bool GdiPort::IsPaneVisible(const Pane& pane) const {
    if (drawingDc_ == nullptr) return false;
    int32_t paneH = 0;
    int32_t paneV = 0;
    pane.GetAbsoluteOrigin(paneH, paneV);
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    GetOffscreenOffset(offsetX, offsetY);
    // Window position less offscreen offset is the pane's place in the drawing context.
    // Overlapping the drawable area in part is enough.
    return drawingDc_->DrawableArea().Intersects(
        ToRect(paneH - offsetX, paneV - offsetY, pane.GetWidth(), pane.GetHeight()));
}

// --- Colours, patterns and modes

void GdiPort::SetPenRole(int16_t role) {
    // The role becomes a colour here and now, as in the other role setters. A later SetLook does
    // not recolour what is set, so roles have to be set again after it.
    SetPenRGB(RoleColor(role));
}
void GdiPort::SetPenRGB(WindowsColor color) {
    penColor_ = color;
    penDirty_ = true;
}
void GdiPort::SetPenRGB3(uint8_t red, uint8_t green, uint8_t blue) {
    // Red goes into the lowest byte: 0x12, 0x34, 0x56 become 0x563412.
    SetPenRGB(static_cast<WindowsColor>(blue) << 16 | static_cast<WindowsColor>(green) << 8 | red);
}
void GdiPort::SetFillRole(int16_t role) {
    SetFillRGB(RoleColor(role));
}
void GdiPort::SetFillRGB(WindowsColor color) {
    fillColor_ = color;
    fillDirty_ = true;
}
void GdiPort::SetBackRole(int16_t role) {
    SetBackRGB(RoleColor(role));
}
void GdiPort::SetBackRGB(WindowsColor color) {
    backColor_ = color;
    // Clear pattern bits are painted in the back colour, so the pen and the fill depend on it too
    // and would otherwise keep the old one.
    penDirty_ = fillDirty_ = backDirty_ = true;
}
void GdiPort::SetTextRole(int16_t role) {
    SetColorRGB(RoleColor(role));
}
void GdiPort::SetColorRGB(WindowsColor color) {
    textColor_ = color;
    // Forgetting the selected kind makes the next selection set the context up again; otherwise
    // text already selected would keep its old colour.
    selectedKind_ = DrawingKind::None;
}
void GdiPort::SetCopyForeRGB(WindowsColor color) {
    copyForeColor_ = color;
}

void GdiPort::SetPenPattern(int16_t number) {
    // The check keeps a bad number from indexing outside the 13 patterns.
    if (number >= 0 && number <= port_pattern::kLast) penPattern_ = kPatterns[number];
    penDirty_ = true;
}
void GdiPort::SetFillPattern(int16_t number) {
    if (number >= 0 && number <= port_pattern::kLast) fillPattern_ = kPatterns[number];
    fillDirty_ = true;
}
void GdiPort::SetPenPatternBits(const PortPattern& bits) {
    penPattern_ = bits;
    penDirty_ = true;
}
void GdiPort::SetFillPatternBits(const PortPattern& bits) {
    fillPattern_ = bits;
    fillDirty_ = true;
}
void GdiPort::SetPenWidth(int16_t width) {
    penWidth_ = width;
    penDirty_ = true;
}
int16_t GdiPort::SetTransferMode(int16_t mode) {
    // Answered so that a caller can change the mode for a while and then put the old one back.
    const int16_t previous = transferMode_;
    transferMode_ = mode;
    selectedKind_ = DrawingKind::None;
    return previous;
}
int16_t GdiPort::SetTextMode(int16_t mode) {
    const int16_t previous = textMode_;
    // Unlike a new transfer mode, this leaves the selected kind as it is.
    textMode_ = mode;
    return previous;
}

}  // namespace kz
