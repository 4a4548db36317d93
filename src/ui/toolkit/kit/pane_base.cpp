/*
 * Supplies the default behaviour that kit items inherit. Attach ties an item to its window, after
 * which the window calls it to draw, track the mouse, take keys and change focus. Three rectangles
 * matter: the frame holds the contents, the outer rectangle adds room for border, focus ring and
 * scroll bars, and the draw rectangle is one or the other. Drawing methods work in the current
 * port, while Invalidate switches to the window's port itself. Drag, drop and edit commands are
 * refused or do nothing much until a subclass overrides them.
 */
#include "ui/toolkit/kit/pane_base.h"

#include <cstdlib>

#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/drag_record.h"
#include "ui/toolkit/kit/format_popup_menu.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

// Space around the frame for border and focus ring. DrawFocusRing takes 4 of it back, so changing
// one means checking the other.
constexpr int kOuterMargin = 5;
// Width or height added for an attached scroll bar, which lies outside the item's frame.
constexpr int kScrollBarRoom = 16;
constexpr uint8_t kFocusRingFlags = 0x0A;
constexpr uint8_t kFocusRingKind = 23;
constexpr int16_t kFieldFrameVariant = 4;

}  // namespace

PortTextState SavePortTextState() {
    const Port& port = CurrentPort();
    return {port.text.font, port.text.size, port.text.mode,
            port.text.face, port.foreColor, port.backColor};
}

// Works on whatever port is current, so the port that was current at the save must be current
// again here.
void RestorePortTextState(const PortTextState& state) {
    toolbox::SetTextFont(state.font);
    toolbox::SetTextSize(state.size);
    toolbox::SetTextFace(state.face);
    toolbox::SetTextMode(state.mode);
    toolbox::SetForegroundColor(state.foreColor);
    toolbox::SetBackgroundColor(state.backColor);
}

int PaneBase::Attach(KitWindow* window, const Rect& rect, PaneActivation activation,
                     PStringView title, const ItemStyle* style, int index) {
    window_ = window;
    // Without a style the item keeps the values that its constructor or earlier setters gave it.
    if (style != nullptr) {
        refValue_ = style->refValue;
        extraStyleA_ = style->extraStyleA;
        extraStyleB_ = style->extraStyleB;
        font_ = style->font;
        size_ = style->size;
        face_ = style->face;
        justification_ = style->justification;
    }
    // Window, style and frame are all stored before InitSelf, because subclasses use them there,
    // for example to create a view in the window's port.
    frame_ = rect;
    // On refusal the item never reaches AddItem, so the window does not own it.
    if (!InitSelf(title, style)) return -1;
    SetActive(activation == PaneActivation::Active, true);
    return window_->AddItem(this, index);
}

void PaneBase::Draw() {
    // When CanDraw refuses, only the frame is erased in the look's background colour; border,
    // focus ring and contents are all left out.
    if (CanDraw()) {
        DrawFrame();
        DrawSelf();
        DrawAfter();
        return;
    }
    ScopedColors colours;
    toolbox::SetBackgroundColor(GetLookBackgroundColor());
    ScopedClip clip(frame_);
    toolbox::EraseRect(frame_);
}

void PaneBase::DrawFrame() {
    Rect outer;
    GetOuterRect(outer);
    // Intersecting with the existing clip can only narrow it, so drawing stays inside the area
    // that the caller allowed.
    toolbox::SetClip(toolbox::GetClip() & Region(outer));
    if (borderStyle_ != BorderStyle::None) DrawBorder();
    if (focusRing_ && focusable_ && IsWindowFocus()) DrawFocusRing();
}

void PaneBase::DrawBorder() {
    Rect rect = frame_;
    // The border encloses the scroll bars too. With a vertical bar, a frame that ends at 110 gets
    // a border rectangle that ends at 126.
    if (horizontalBar_ != nullptr) rect.bottom += kScrollBarRoom;
    if (verticalBar_ != nullptr) rect.right += kScrollBarRoom;
    ScopedColors colours;
    switch (borderStyle_) {
        case BorderStyle::Plain:
            toolbox::SetForegroundColor(kBlackColor);
            // The negative inset puts the line one pixel outside the frame, so it does not cover
            // the contents.
            toolbox::FrameRect(rect.Inset(-1, -1));
            break;
        case BorderStyle::FieldFrame:
            DrawThroughThirdLook(LookPart::FieldFrame, rect.Inset(1, 1), kFieldFrameVariant, 0, 0,
                                 kAutomaticForegroundIndex, kAutomaticBackgroundIndex);
            break;
        default: break;
    }
}

void PaneBase::DrawFocusRing() {
    ScopedPen pen;
    ScopedColors colours(kBlackColor, kWhiteColor);
    Rect outer;
    GetOuterRect(outer);
    toolbox::ResetPen();
    // The outer margin of 5 less this inset of 4 leaves a rectangle 1 pixel larger than the frame
    // on each side, plus the room for scroll bars.
    DrawThroughThirdLook(LookPart::FieldFrame, outer.Inset(4, 4), 0, kFocusRingFlags,
                         kFocusRingKind, 0, 0);
}

void PaneBase::Invalidate() {
    // An item without a window has no port, so setters that end here can be called before Attach.
    if (GetWindowPort() == nullptr) return;
    ScopedPort port(GetWindowPort());
    toolbox::InvalidateRect(frame_);
}

void PaneBase::RefreshFrame() {
    Rect outer;
    // The focus ring lies outside the frame, so Invalidate would not cover it.
    GetOuterRect(outer);
    toolbox::InvalidateRect(outer);
}

bool PaneBase::GetOpaqueRegion(Region& region) {
    region = Region(frame_);
    return true;
}

void PaneBase::AdjustCursor(Point /*point*/, EventModifiers /*modifiers*/) {
    toolbox::SetCursor(ArrowCursor());
}

bool PaneBase::ContainsPoint(Point point) const {
    // Tests the frame and not the outer rectangle, so points on the ring or on an attached scroll
    // bar do not belong to this item.
    return IsActive() && IsEnabled() && frame_.Contains(point);
}

void PaneBase::Click(Point /*point*/, EventModifiers /*modifiers*/, bool /*isRelease*/) {}

void PaneBase::Press(Point point, EventModifiers modifiers) {
    Clicked(point, modifiers);
}

void PaneBase::PressTwice(Point point, EventModifiers modifiers) {
    DoubleClicked(point, modifiers);
}

bool PaneBase::HandleKey(uint8_t character, EventModifiers /*modifiers*/) {
    // Without a vertical bar no key is used, and false tells the caller so.
    if (verticalBar_ == nullptr) return false;
    ControlPart part = kNoControlPart;
    switch (character) {
        case key::kHome: part = kScrollToMinimum; break;
        case key::kEnd: part = kScrollToMaximum; break;
        case key::kPageUp: part = kPageUpPart; break;
        case key::kPageDown: part = kPageDownPart; break;
        default: return false;
    }
    static_cast<void>(verticalBar_->ScrollByPart(part));
    return true;
}

void PaneBase::DrawDragOutline(Point point, DragRecord& drag, bool /*show*/) {
    // Moves by the distance from lastPoint: from h 40 to h 45 shifts the outline 5 to the right.
    // lastPoint is only read here, so the code that runs the drag has to advance it.
    drag.outline = drag.outline.Moved(point.h - drag.lastPoint.h, point.v - drag.lastPoint.v);
    ScopedPen pen;
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::FrameRect(drag.outline);
}

FourCharCode PaneBase::AcceptDrag(Point /*point*/, PaneBase* /*source*/, Region& /*hilite*/,
                                  DragRecord& /*drag*/) {
    // Drops are refused by default; a subclass that takes them answers the flavour it wants.
    return kRejectFlavor;
}

bool PaneBase::GetDragData(FourCharCode /*flavor*/, void*& /*data*/, int32_t& /*length*/) {
    return false;
}

int PaneBase::ReceiveDrop(PaneBase* /*source*/, Point /*point*/, const void* /*data*/,
                          int32_t /*length*/, FourCharCode /*flavor*/) {
    static_cast<void>(PostMessage(window_, kContentsChangedMessage, 0, 0));
    return 0;
}

void PaneBase::DisposeDragData(FourCharCode /*flavor*/, void* data) {
    // Fits data from malloc. A GetDragData override that allocates in another way needs its own
    // DisposeDragData as well.
    std::free(data);
}

void PaneBase::DrawDragHilite(DragRecord& /*drag*/) {
    Rect outer;
    GetOuterRect(outer);
    ScopedPen pen;
    // Exclusive-or makes a second call erase the first, provided that the outer rectangle has not
    // changed in between.
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::SetPenSize(2, 2);
    toolbox::SetPenPattern(kBlackPattern);
    toolbox::FrameRect(outer);
}

bool PaneBase::ScrollRequest(ControlPart /*part*/, int16_t /*oldValue*/, int16_t& /*newValue*/,
                             bool /*fromHorizontalBar*/) {
    // Agrees without touching newValue, so the bar moves to the value it proposed.
    return true;
}

void PaneBase::SetVerticalScrollBar(ScrollBarItem* bar) {
    verticalBar_ = bar;
    // The link runs both ways: the item scrolls through the bar, and the bar asks the item before
    // it moves. Attaching a bar also widens the border and the outer rectangle.
    if (bar != nullptr) bar->SetTarget(this);
}

void PaneBase::SetHorizontalScrollBar(ScrollBarItem* bar) {
    horizontalBar_ = bar;
    if (bar != nullptr) bar->SetTarget(this);
}

bool PaneBase::ObeyCommand(int32_t command, intptr_t /*value*/, Listener* /*source*/) {
    // The result is the handler's own, so a command whose method isn't overridden answers false,
    // just like an unknown one.
    switch (command) {
        case kit_command::kCut: return Cut();
        case kit_command::kCopy: return Copy();
        case kit_command::kPaste: return Paste();
        case kit_command::kClear: return Clear();
        case kit_command::kSelectAll: return SelectAll();
        default: return false;
    }
}

bool PaneBase::CanFocus() const {
    return IsActive() && IsEnabled() && focusable_;
}

void PaneBase::SetActive(bool active, bool redraw) {
    active_ = active;
    if (redraw) Invalidate();
}

void PaneBase::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Invalidate();
}

void PaneBase::GetOuterRect(Rect& rect) const {
    // A frame from (10, 10) to (110, 60) with a vertical bar gives (5, 5) to (131, 65): 5 on each
    // side and 16 more at the right.
    rect = frame_.Inset(-kOuterMargin, -kOuterMargin);
    if (horizontalBar_ != nullptr) rect.bottom += kScrollBarRoom;
    if (verticalBar_ != nullptr) rect.right += kScrollBarRoom;
    // A frame that is inverted by more than the margins would still be inverted here, so it is
    // collapsed to an empty rectangle.
    if (rect.right < rect.left) rect.left = rect.right;
    if (rect.bottom < rect.top) rect.top = rect.bottom;
}

void PaneBase::SetFrame(const Rect& rect, FrameRedraw redraw) {
    Rect normal = rect;
    // An inverted rectangle becomes an empty one at its left or top edge: left 80 and right 50
    // give right 80. This comes before the comparison, so frame_ is compared with the form in
    // which it would be stored.
    if (normal.right < normal.left) normal.right = normal.left;
    if (normal.bottom < normal.top) normal.bottom = normal.top;
    if (normal == frame_) return;
    if (redraw == FrameRedraw::None) {
        frame_ = normal;
        return;
    }
    // Needed on both sides of the assignment, since Invalidate reads frame_: the first call covers
    // the old place, the second the new one.
    Invalidate();
    frame_ = normal;
    Invalidate();
}

void PaneBase::SetTextStyle(int16_t font, int16_t size, TextFace face) {
    font_ = font;
    size_ = size;
    face_ = face;
}

void PaneBase::GetTextStyle(int16_t& font, int16_t& size, TextFace& face) const {
    font = font_;
    size = size_;
    face = face_;
}

int32_t PaneBase::RunFormatMenu(Point point, int16_t stringList, int16_t& kind) {
    // The watch shows while the menu is built and prepared; the arrow is back before the user has
    // to choose.
    if (const Cursor* watch = toolbox::GetCursor(kWatchCursor)) toolbox::SetCursor(*watch);
    auto* menu = new FormatPopupMenu;
    kind = format_choice::kNone;
    if (menu == nullptr) return 0;
    // Set before PrepareFormatMenu, whose overrides reach the menu through GetFormatMenu, and
    // cleared before the delete so that no stale pointer can be read.
    formatMenu_ = menu;
    menu->Build(stringList);
    PrepareFormatMenu();
    toolbox::SetCursor(ArrowCursor());
    const int32_t choice = menu->PopUp(point, kind);
    formatMenu_ = nullptr;
    delete menu;
    return choice;
}

void PaneBase::TakeFocus() {
    // Draws the ring at once, in the current port, without waiting for an update.
    if (focusRing_) DrawFocusRing();
    FocusChanged(FocusChange::Gained);
}

void PaneBase::LoseFocus() {
    // The ring cannot simply be undrawn, so its area is invalidated and whatever lies under it is
    // drawn again on the next update.
    if (focusRing_) RefreshFrame();
    FocusChanged(FocusChange::Lost);
}

void PaneBase::GetDrawRect(Rect& rect) const {
    // Asks whether the item can have a ring, not whether it has the focus now, so the rectangle
    // stays the same as the focus moves.
    if ((focusable_ && focusRing_) || borderStyle_ != BorderStyle::None) {
        GetOuterRect(rect);
    } else {
        rect = frame_;
    }
}

WindowPtr PaneBase::GetWindowPort() const {
    return window_ != nullptr ? window_->GetToolboxWindow() : nullptr;
}

bool PaneBase::IsWindowFocus() const {
    // An unattached item is never the focus, which lets DrawFrame ask without checking for a
    // window.
    return window_ != nullptr && window_->GetFocusItem() == this;
}

}  // namespace kz
