// Turning the port's colours, patterns, pen width and transfer mode into the pens, brushes and
// context settings that the primitives draw with, only when something changed.
#include <algorithm>
#include <array>
#include <span>

#include "foundation/classlib/system/system_services.h"
#include "platform/graphics/device_context.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/port_colors.h"

namespace kz {

namespace {

// Entries of the object stack: a displaced pen is marked in the low bit, which no object's
// address uses.
constexpr intptr_t kPenEntry = 1;

// Packs four rows into one word with the first row in the low byte, so rows 0x22, 0x88, 0x22, 0x88
// give 0x88228822. The phase tables below are written in the same order and must keep to it.
uint32_t Half(const PortPattern& pattern, size_t first) {
    return static_cast<uint32_t>(pattern[first]) | static_cast<uint32_t>(pattern[first + 1]) << 8 |
           static_cast<uint32_t>(pattern[first + 2]) << 16 |
           static_cast<uint32_t>(pattern[first + 3]) << 24;
}

bool IsUniform(const PortPattern& pattern, uint8_t row) {
    for (const uint8_t bits : pattern) {
        if (bits != row) return false;
    }
    return true;
}

// Whether both halves of the pattern repeat one of the four-row phases.
bool HasPhase(const PortPattern& pattern, std::span<const uint32_t> phases) {
    // A pattern whose halves differ does not repeat every four rows and fails before the table is
    // searched.
    const uint32_t top = Half(pattern, 0);
    return top == Half(pattern, 4) && std::ranges::find(phases, top) != phases.end();
}

// Rows of a pattern with every dot inked, and with none.
constexpr uint8_t kInkedRow = 0xFF;
constexpr uint8_t kBlankRow = 0x00;

// The greys the device keeps as solid brushes, each by its four-row halves in every phase it can
// be drawn at. A scaled port draws them solid, since their dots would grow with the scale.
struct StockGrey {
    // Two phases are enough because each grey repeats after two rows: moved by one row 0x88228822
    // becomes 0x22882288, and moved by one more it is itself again.
    std::array<uint32_t, 2> phases;
    Color color;
};
constexpr StockGrey kStockGreys[] = {
    {{0x88228822, 0x22882288}, kStockLightGrey},
    {{0xAA55AA55, 0x55AA55AA}, kStockGrey},
    {{0xDD77DD77, 0x77DD77DD}, kStockDarkGrey},
};

// The lines and crosses the device hatches itself: horizontal lines and the cross in every phase,
// vertical lines as one repeated row, the two diagonals and their cross at the phase of the
// device's own hatches only.
constexpr uint32_t kHorizontalLinePhases[] = {0xFF000000, 0x000000FF, 0x0000FF00, 0x00FF0000};
constexpr uint32_t kCrossPhases[] = {0x8888FF88, 0x888888FF, 0x88FF8888, 0xFF888888};
// A vertical line has the same row throughout, so its four phases are shifts across the columns.
constexpr uint8_t kVerticalLineRows[] = {0x88, 0x11, 0x22, 0x44};
constexpr PortPattern kHatchedDiagonals[] = {
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0x01, 0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82},
};

// The result points into the static table, so the caller must not free it; null means the pattern
// is no stock grey.
const StockGrey* FindStockGrey(const PortPattern& pattern) {
    for (const StockGrey& grey : kStockGreys) {
        if (HasPhase(pattern, grey.phases)) return &grey;
    }
    return nullptr;
}

bool IsDeviceHatch(const PortPattern& pattern) {
    const auto uniform = [&](uint8_t row) { return IsUniform(pattern, row); };
    return HasPhase(pattern, kHorizontalLinePhases) || HasPhase(pattern, kCrossPhases) ||
           std::ranges::any_of(kVerticalLineRows, uniform) ||
           std::ranges::find(kHatchedDiagonals, pattern) != std::end(kHatchedDiagonals);
}

}  // namespace

// Without a system object this answers true and IsWindows95Family false, so the port then draws as
// on NT. A kind in neither list, such as kWin32s, gets false from both.
bool IsNtFamily() {
    if (TheSystem == nullptr) return true;
    const int32_t kind = TheSystem->GetOsKind();
    return kind == os_kind::kNt3 || kind == os_kind::kNt4 || kind == os_kind::kNt5;
}

bool IsWindows95Family() {
    if (TheSystem == nullptr) return false;
    const int32_t kind = TheSystem->GetOsKind();
    return kind == os_kind::kWindows95v3 || kind == os_kind::kWindows95v4;
}

void GdiPort::SaveContextState() {
    if (drawingDc_ == nullptr) return;
    DeviceContext& context = *drawingDc_;
    // The pen and brush are kept by address, so they have to live until RestoreContextState
    // selects them again.
    savedContext_ =
        SavedContext{&context.GetPen(),      &context.GetBrush(),    context.GetTextColor(),
                     context.GetBackColor(), context.IsOpaqueBack(), context.GetRasterOp()};
}

void GdiPort::RestoreContextState() {
    if (homeDc_ != nullptr && savedContext_) {
        DeviceContext& context = *homeDc_;
        context.SelectPen(savedContext_->pen);
        context.SelectBrush(savedContext_->brush);
        context.SetTextColor(savedContext_->text);
        context.SetBackColor(savedContext_->back);
        context.SetOpaqueBack(savedContext_->opaque);
        context.SetRasterOp(savedContext_->op);
    }
    savedContext_.reset();
    // Comes after the saved pen and brush are selected, so that the context no longer holds the
    // port's own ones when they are deleted.
    FreeDrawingObjects();
}

void GdiPort::FreeDrawingObjects() {
    delete ownPen_;
    ownPen_ = nullptr;
    delete ownBrush_;
    ownBrush_ = nullptr;
    delete backBrush_;
    backBrush_ = nullptr;
    delete regionFrameBrush_;
    regionFrameBrush_ = nullptr;
    // The flags make the next UsePen, UseFill and UseBack build their objects anew. The region
    // brush has no flag; FrameRegion rebuilds it because its pointer is null.
    penDirty_ = fillDirty_ = backDirty_ = true;
}

void GdiPort::SelectDrawingKind(DrawingKind kind) {
    // An unchanged kind costs nothing, but colours changed meanwhile are not applied here. MakePen
    // and UseFill therefore set the text colour themselves when their kind is already selected.
    if (kind == selectedKind_) return;
    selectedKind_ = kind;
    if (drawingDc_ == nullptr) return;
    DeviceContext& context = *drawingDc_;
    switch (kind) {
        case DrawingKind::Pen:
        case DrawingKind::Fill:
            switch (transferMode_) {
                case port_mode::kCopy: context.SetRasterOp(RasterOp::CopyPen); break;
                case port_mode::kOr:
                // Masking ANDs the colour with what is there: black dots come out black and white
                // dots leave the pixel alone.
                case port_mode::kOrToo: context.SetRasterOp(RasterOp::MaskPen); break;
                // With this operation white leaves the pixel alone and black inverts it, so blank
                // dots again have no effect.
                case port_mode::kXor: context.SetRasterOp(RasterOp::NotXorPen); break;
                default: break;
            }
            context.SetOpaqueBack(true);
            context.SetBackColor(ToPixel(backColor_));
            context.SetTextColor(ToPixel(kind == DrawingKind::Pen ? penColor_ : fillColor_));
            break;
        // No colours are set, because the back brush is solid and carries its own.
        case DrawingKind::Back:
            context.SetOpaqueBack(true);
            context.SetRasterOp(RasterOp::CopyPen);
            break;
        case DrawingKind::Text:
            context.SetRasterOp(RasterOp::CopyPen);
            if (textMode_ == port_mode::kOpaqueText) context.SetOpaqueBack(true);
            if (textMode_ == port_mode::kTransparentText ||
                textMode_ == port_mode::kTransparentTextToo) {
                context.SetOpaqueBack(false);
            }
            context.SetBackColor(ToPixel(backColor_));
            context.SetTextColor(ToPixel(textColor_));
            break;
        default: break;
    }
}

// The caller owns the brush. Uniform rows are tested first, then the greys, then the hatches. A
// blank pattern gives white whatever the colour, and a grey on a scaled port gives the stock grey
// instead of the colour; unscaled, the same grey falls through to a pattern brush.
GdiBrush* GdiPort::MakeBrush(const PortPattern& pattern, WindowsColor color) {
    const Color pixel = ToPixel(color);
    const auto solid = [](Color with) {
        return new GdiBrush{GdiBrush::Kind::Solid, with, kBlackPattern};
    };
    if (IsUniform(pattern, kInkedRow)) return solid(pixel);
    if (IsUniform(pattern, kBlankRow)) return solid(kWhitePixel);
    if (const StockGrey* grey = FindStockGrey(pattern)) {
        if (scaleActive_) return solid(grey->color);
    } else if (IsDeviceHatch(pattern)) {
        return new GdiBrush{GdiBrush::Kind::Hatch, pixel, ToPattern(pattern)};
    }
    return new GdiBrush{GdiBrush::Kind::Pattern, pixel, ToPattern(pattern)};
}

void GdiPort::MakePen() {
    auto* pen = new GdiPen;
    penByDots_ = false;
    if (IsUniform(penPattern_, kInkedRow)) {
        pen->brush = GdiBrush{GdiBrush::Kind::Solid, ToPixel(penColor_), kBlackPattern};
    } else if (IsUniform(penPattern_, kBlankRow)) {
        pen->brush = GdiBrush{};
    } else if (IsNtFamily()) {
        pen->brush = GdiBrush{GdiBrush::Kind::Pattern, ToPixel(penColor_), ToPattern(penPattern_)};
    } else {
        // Outside the NT family a patterned pen is selected as a solid one, and penByDots_ tells
        // DrawSegment to place the dots itself.
        pen->brush = GdiBrush{GdiBrush::Kind::Solid, ToPixel(penColor_), kBlackPattern};
        penByDots_ = true;
    }
    // The mean of both scales, cut to a whole number: 2.0 and 3.0 add up to 5 and give 2, and an
    // unscaled port gets 1. A sum below 2 gives width 0, which the drawing code raises to one
    // pixel.
    const int scale = static_cast<int>(scaleActive_ ? scaleX_ + scaleY_ : 2.0) >> 1;
    pen->width = scale * penWidth_;
    penDirty_ = false;
    if (drawingDc_ == nullptr) {
        delete pen;
        return;
    }
    // The new pen is selected before the old one is deleted, so the context does not hold a
    // deleted pen in between.
    drawingDc_->SelectPen(pen);
    delete ownPen_;
    ownPen_ = pen;
    if (selectedKind_ == DrawingKind::Pen) drawingDc_->SetTextColor(ToPixel(penColor_));
}

// The pen stays selected for later calls. With PenInside::Hollow the displaced brush goes on the
// object stack, and the caller owes one RestoreObject.
void GdiPort::UsePen(PenInside inside) {
    if (drawingDc_ == nullptr) return;
    if (penDirty_ || ownPen_ == nullptr) MakePen();
    SelectDrawingKind(DrawingKind::Pen);
    if (inside == PenInside::Hollow) {
        objectStack_.push_back(reinterpret_cast<intptr_t>(drawingDc_->SelectBrush(&HollowBrush())));
    }
}

void GdiPort::UseFill(FillOutline outline) {
    if (drawingDc_ == nullptr) return;
    // A clean brush is not selected again, which relies on those who displace it putting it back.
    if (fillDirty_ || ownBrush_ == nullptr) {
        GdiBrush* brush = MakeBrush(fillPattern_, fillColor_);
        drawingDc_->SelectBrush(brush);
        delete ownBrush_;
        ownBrush_ = brush;
        fillDirty_ = false;
        if (selectedKind_ == DrawingKind::Fill) drawingDc_->SetTextColor(ToPixel(fillColor_));
    }
    SelectDrawingKind(DrawingKind::Fill);
    if (outline == FillOutline::Hollow) {
        objectStack_.push_back(reinterpret_cast<intptr_t>(drawingDc_->SelectPen(&HollowPen())) |
                               kPenEntry);
    }
}

void GdiPort::UseBack() {
    if (drawingDc_ == nullptr) return;
    if (backDirty_ || backBrush_ == nullptr) {
        // Deleting first is possible here because RestoreObjects takes the back brush out of the
        // context after each use.
        delete backBrush_;
        backBrush_ = new GdiBrush{GdiBrush::Kind::Solid, ToPixel(backColor_), kBlackPattern};
        backDirty_ = false;
    }
    SelectDrawingKind(DrawingKind::Back);
    // The pen goes on the stack before the brush, so RestoreObjects brings back the brush first
    // and then the pen.
    objectStack_.push_back(reinterpret_cast<intptr_t>(drawingDc_->SelectPen(&HollowPen())) |
                           kPenEntry);
    objectStack_.push_back(reinterpret_cast<intptr_t>(drawingDc_->SelectBrush(backBrush_)));
}

void GdiPort::RestoreObject() {
    if (objectStack_.empty() || drawingDc_ == nullptr) return;
    const intptr_t entry = objectStack_.back();
    objectStack_.pop_back();
    // A marked entry is a pen, and the mark has to be masked off before the address is used.
    if ((entry & kPenEntry) != 0) {
        drawingDc_->SelectPen(reinterpret_cast<const GdiPen*>(entry & ~kPenEntry));
    } else {
        drawingDc_->SelectBrush(reinterpret_cast<const GdiBrush*>(entry));
    }
}

void GdiPort::RestoreObjects() {
    RestoreObject();
    RestoreObject();
}

}  // namespace kz
