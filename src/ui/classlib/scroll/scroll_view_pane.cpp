/*
 * Arranges a scrolled content with its bars, headers, corner panes and split boxes, and can divide
 * itself into two views of the same class. UpdateLayout is the centre: an undivided view measures
 * its parts and places them, a divided one only shares its extent between the halves. Dragging a
 * split box sends a message that leads to Split, which moves the parts into a new first half and
 * clones that half for the second; dragging the splitter leads to MoveSplitter, which may undo the
 * split. Halves can be split again, and splitOwner_ links each half to the view around it so that
 * messages can climb to the outermost view and come down again. RemoveChild keeps the member
 * pointers in step with the children.
 */
#include "ui/classlib/scroll/scroll_view_pane.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/graphics/region.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/events/mouse_tracker.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/scroll/scroll_bar_pane.h"
#include "ui/classlib/scroll/scroll_pane.h"

namespace kz {

namespace {

// Hidden side panes lie here, 0 by 0.
constexpr int32_t kParked = -1000;

// The size is zeroed as well as the position moved, so a parked pane measures nothing when its
// extent is next read.
void Park(Pane* pane) {
    if (pane == nullptr) return;
    pane->MoveTo(kParked, kParked);
    pane->ResizeTo(0, 0);
}

// The pane must not be null. Negative extents become 0, so callers may subtract bars and headers
// from a view too small to hold them.
void Place(Pane* pane, int32_t h, int32_t v, int32_t width, int32_t height) {
    pane->MoveTo(h, v);
    pane->ResizeTo(std::max(width, 0), std::max(height, 0));
}

// What a split box takes from its bar: nothing without a box, or where the view cannot be split
// into two halves of the minimum.
int32_t SplitBoxLength(const Pane* box, int32_t minimum, int32_t side) {
    if (box == nullptr) return 0;
    // The test is strict: with a side of 200, a minimum of 99 keeps the box and 100 parks it. The
    // side is the whole view's, not the bar's.
    const bool fits = minimum == ScrollViewPane::kNoMinimum || minimum < side / 2;
    return fits ? ScrollViewPane::kSplitterThickness : 0;
}

// A box of no length is parked.
void PlaceSplitBox(Pane* box, int32_t length, int32_t h, int32_t v, int32_t width, int32_t height) {
    if (box == nullptr) return;
    if (length > 0) {
        Place(box, h, v, width, height);
    } else {
        Park(box);
    }
}

// The pointer comes by value, so the member that held the pane is not cleared here; that is left
// to RemoveChild during the disposal.
void DisposeAndDelete(Pane* pane) {
    if (pane == nullptr) return;
    pane->Dispose();
    delete pane;
}

bool IsInside(const Pane* pane, const Pane& half) {
    // The half itself is compared separately from its descendants. A null pane, as when nothing
    // has the focus, is inside neither half.
    return pane != nullptr && (pane == &half || half.IsAncestorOf(pane, false));
}

}  // namespace

// The base receives its bars first because a split box is made only beside an existing bar. A box
// asked for without one is just remembered, and SetHScrollBar or SetVScrollBar makes it when the
// bar appears.
ScrollViewPane::ScrollViewPane(ContainerPane* parent, ScrollBars bars, SplitBoxes splitBoxes)
    : ScrollerPane(parent, bars) {
    SetVSplitBoxShown(splitBoxes == SplitBoxes::Vertical || splitBoxes == SplitBoxes::Both);
    SetHSplitBoxShown(splitBoxes == SplitBoxes::Horizontal || splitBoxes == SplitBoxes::Both);
}

// Reports the wishes, not the boxes present, so a clone also remembers a box that is waiting for
// its bar.
SplitBoxes ScrollViewPane::WantedSplitBoxes() const {
    if (vSplitBoxWanted_) return hSplitBoxWanted_ ? SplitBoxes::Both : SplitBoxes::Vertical;
    return hSplitBoxWanted_ ? SplitBoxes::Horizontal : SplitBoxes::None;
}

// Every member that can point to a child is cleared before the base lets the child go. A member
// added later needs the same treatment, or the next layout would place a deleted pane.
void ScrollViewPane::RemoveChild(Pane* pane) {
    for (Pane*& side : sides_) {
        if (side == pane) side = nullptr;
    }
    if (pane == hSplitBox_) hSplitBox_ = nullptr;
    if (pane == vSplitBox_) vSplitBox_ = nullptr;
    if (pane == splitter_) splitter_ = nullptr;
    if (pane == firstHalf_) firstHalf_ = nullptr;
    if (pane == secondHalf_) secondHalf_ = nullptr;
    ScrollerPane::RemoveChild(pane);
}

// --- Bars, boxes and side panes

void ScrollViewPane::ReplaceSplitBox(SplitterPaneA*& box, bool wanted, bool hasBar,
                                     SplitOrientation orientation) {
    // The box exists exactly when it is wanted and its bar is there; if that already holds,
    // neither branch runs. The reference lets the new box land in the caller's member.
    if (wanted && hasBar && box == nullptr) {
        box = new SplitterPaneA(this, orientation);
    } else if ((!wanted || !hasBar) && box != nullptr) {
        DisposeAndDelete(box);  // which forgets it
    }
}

void ScrollViewPane::SetHScrollBar(bool shown) {
    // The parts of a split view live in its halves, so the request goes down to both, and further
    // down if a half is split too.
    if (IsSplit()) {
        firstHalf_->SetHScrollBar(shown);
        secondHalf_->SetHScrollBar(shown);
        return;
    }
    ScrollerPane::SetHScrollBar(shown);
    // The bar is settled before the box, which depends on it. Hiding the bar deletes the box but
    // leaves the wish set, so showing the bar again brings the box back.
    ReplaceSplitBox(hSplitBox_, hSplitBoxWanted_, GetHScrollBar() != nullptr,
                    SplitOrientation::SideBySide);
    UpdateLayout(Redraw::Later);
}

void ScrollViewPane::SetVScrollBar(bool shown) {
    if (IsSplit()) {
        firstHalf_->SetVScrollBar(shown);
        secondHalf_->SetVScrollBar(shown);
        return;
    }
    ScrollerPane::SetVScrollBar(shown);
    ReplaceSplitBox(vSplitBox_, vSplitBoxWanted_, GetVScrollBar() != nullptr,
                    SplitOrientation::Stacked);
    UpdateLayout(Redraw::Later);
}

void ScrollViewPane::SetHSplitBoxShown(bool shown) {
    if (IsSplit()) {
        firstHalf_->SetHSplitBoxShown(shown);
        secondHalf_->SetHSplitBoxShown(shown);
        return;
    }
    if (shown == hSplitBoxWanted_) return;
    hSplitBoxWanted_ = shown;
    ReplaceSplitBox(hSplitBox_, shown, GetHScrollBar() != nullptr, SplitOrientation::SideBySide);
    UpdateLayout(Redraw::Later);
}

void ScrollViewPane::SetVSplitBoxShown(bool shown) {
    if (IsSplit()) {
        firstHalf_->SetVSplitBoxShown(shown);
        secondHalf_->SetVSplitBoxShown(shown);
        return;
    }
    if (shown == vSplitBoxWanted_) return;
    vSplitBoxWanted_ = shown;
    ReplaceSplitBox(vSplitBox_, shown, GetVScrollBar() != nullptr, SplitOrientation::Stacked);
    UpdateLayout(Redraw::Later);
}

void ScrollViewPane::SetSidePane(SidePane place, Pane* pane) {
    if (IsSplit()) return;
    Pane*& slot = SideSlot(place);
    // The view deletes the pane it replaces. Passing the pane already in the slot keeps it, and
    // null just empties the slot.
    if (slot != nullptr && slot != pane) DisposeAndDelete(slot);  // which clears the slot
    slot = pane;
    UpdateLayout(Redraw::Later);
}

void ScrollViewPane::ShowSidePane(SidePane place, bool shown) {
    Pane* pane = Side(place);
    if (pane == nullptr) return;
    // A hidden side pane stays in its slot; ExtentOf counts it as 0, so the layout gives its room
    // to the view.
    pane->SetShown(shown);
    UpdateLayout(Redraw::Later);
}

// Only stored: the values take effect at the next layout, split or splitter move, and an existing
// split is not rearranged.
void ScrollViewPane::SetSplitMinimums(int32_t width, int32_t height) {
    minSplitWidth_ = width;
    minSplitHeight_ = height;
}

// --- Contents

ScrollPane* ScrollViewPane::GetContent(WhichContent which) {
    if (which == WhichContent::Focused) {
        ScrollPane* focused = nullptr;
        // The answer is written through the pointer passed as message data. The message climbs to
        // the outermost view first, so a half asked for the focused content can return one from
        // the other half; null means that none has the focus.
        HandleMessage(this, message::kGetActiveContent, AsMessageData(&focused));
        return focused;
    }
    // Follows the first halves inward, so a split view answers with its leftmost or topmost
    // content.
    if (IsSplit() && firstHalf_ != nullptr) return firstHalf_->GetContent(WhichContent::Shown);
    return ContentPane();
}

void ScrollViewPane::OffsetContent(int32_t dh, int32_t dv) {
    if (ScrollPane* content = ContentPane()) content->OffsetScroll(dh, dv);
    auto* column = dynamic_cast<ScrollPane*>(GetColumnHeader());
    // A column header follows only sideways and a row header only up and down. Headers that are
    // not scroll panes stay where they are.
    if (dh != 0 && column != nullptr) column->OffsetScroll(dh, 0);
    auto* row = dynamic_cast<ScrollPane*>(GetRowHeader());
    if (dv != 0 && row != nullptr) row->OffsetScroll(0, dv);
}

void ScrollViewPane::DrawScrolled(GdiPort& port, int32_t dh, int32_t dv) {
    ScrollerPane::DrawScrolled(port, dh, dv);
    const auto drawHeader = [&](Pane* pane, int32_t hh, int32_t hv) {
        auto* header = dynamic_cast<ScrollPane*>(pane);
        if (header == nullptr || (hh == 0 && hv == 0)) return;
        // A header that is not displayed still has its position moved, without drawing, so it
        // lines up with the content when it is shown again.
        if (!header->IsDisplayed()) return header->OffsetScroll(hh, hv);
        port.PushOrigin(header->GetH() - header->GetScrollH() - hh,
                        header->GetV() - header->GetScrollV() - hv);
        header->OffsetScrollInPort(port, hh, hv);
        port.PopOrigin();
    };
    drawHeader(GetColumnHeader(), dh, 0);
    drawHeader(GetRowHeader(), 0, dv);
}

// --- Messages

bool ScrollViewPane::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (GetParent() == nullptr) return false;
    switch (code) {
        case message::kContentSizeChanged:
            // The message first climbs to the outermost view, then comes down through both halves.
            // Coming down, the sender is the half's own splitOwner_, and this test keeps the half
            // from sending it up again, which would never end.
            if (splitOwner_ != nullptr && sender != splitOwner_)
                return splitOwner_->HandleMessage(this, code, data);
            if (ContentPane() != nullptr) UpdateLayout(Redraw::Later);
            if (IsSplit()) {
                firstHalf_->HandleMessage(this, code, 0);
                secondHalf_->HandleMessage(this, code, 0);
            }
            return true;
        case message::kSplitSideBySide:
            return Split(SplitOrientation::SideBySide, static_cast<int32_t>(data));
        case message::kSplitStacked:
            return Split(SplitOrientation::Stacked, static_cast<int32_t>(data));
        case message::kMoveSplitter: MoveSplitter(static_cast<int32_t>(data)); return true;
        case message::kGetActiveContent: {
            if (splitOwner_ != nullptr && sender != splitOwner_)
                return splitOwner_->HandleMessage(this, code, data);
            // The data is the address of the asker's pointer, so it must be a valid ScrollPane*
            // variable for this code.
            auto& focused = *FromMessageData<ScrollPane*>(data);
            if (ScrollPane* content = ContentPane()) {
                focused = content->IsFocused() ? content : nullptr;
            } else if (IsSplit()) {
                firstHalf_->HandleMessage(this, code, data);
                // The second half is asked only if the first found nothing, because an undivided
                // view writes null when its content has no focus and would wipe out the first
                // half's answer.
                if (focused == nullptr) secondHalf_->HandleMessage(this, code, data);
            }
            return true;
        }
        default: return ScrollerPane::HandleMessage(sender, code, data);
    }
}

// --- Layout

int32_t ScrollViewPane::ExtentOf(SidePane place, bool width) const {
    const Pane* pane = Side(place);
    if (pane == nullptr || !pane->IsDisplayed()) return 0;
    return width ? pane->GetWidth() : pane->GetHeight();
}

void ScrollViewPane::UpdateLayout(Redraw when) {
    if (IsSplit()) {
        LayOutHalves();
    } else {
        // Without a content there is nothing to measure against, so the calls made while the view
        // is being built end here.
        if (ContentPane() == nullptr) return;
        LayOutParts();
    }
    if (IsShown() && !IsHidden()) InvalidateAll(when);
}

// The halves keep their proportion as the view is resized.
void ScrollViewPane::LayOutHalves() {
    SetHasGrowBox(false);
    if (firstHalf_ == nullptr || secondHalf_ == nullptr || splitter_ == nullptr) return;
    const bool sideBySide = orientation_ == SplitOrientation::SideBySide;
    const int32_t total = sideBySide ? GetWidth() : GetHeight();
    const int32_t first = sideBySide ? firstHalf_->GetWidth() : firstHalf_->GetHeight();
    const int32_t second = sideBySide ? secondHalf_->GetWidth() : secondHalf_->GetHeight();
    const int32_t whole = second + first + kSplitterThickness;
    // The proportion is read from the halves' present sizes and stored nowhere. With a first half
    // of 100 in a whole of 400, growing to 480 gives 100 + 80 * 100 / 400 = 120. The division
    // drops fractions; the second half takes the rest, so no gap opens. A whole of 0 would divide
    // by zero and leaves the first half as it is.
    const int32_t kept = whole > 0 ? first + (total - whole) * first / whole : first;
    const int32_t rest = std::max(total - kept - kSplitterThickness, 0);
    if (sideBySide) {
        Place(firstHalf_, 0, 0, kept, GetHeight());
        Place(splitter_, kept, 0, kSplitterThickness, GetHeight());
        Place(secondHalf_, kept + kSplitterThickness, 0, rest, GetHeight());
    } else {
        Place(firstHalf_, 0, 0, GetWidth(), kept);
        Place(splitter_, 0, kept, GetWidth(), kSplitterThickness);
        Place(secondHalf_, 0, kept + kSplitterThickness, GetWidth(), rest);
    }
}

ScrollViewPane::PartsFrame ScrollViewPane::MeasureParts() {
    const ScrollBarPane* hBar = GetHScrollBar();
    const ScrollBarPane* vBar = GetVScrollBar();
    PartsFrame frame;
    frame.width = GetWidth();
    frame.height = GetHeight();
    frame.hBar = hBar != nullptr ? hBar->GetHeight() : 0;
    frame.vBar = vBar != nullptr ? vBar->GetWidth() : 0;
    frame.columnHeader = ExtentOf(SidePane::ColumnHeader, false);
    frame.rowHeader = ExtentOf(SidePane::RowHeader, true);
    frame.hBarLeft = ExtentOf(SidePane::HBarLeft, true);
    frame.vBarTop = ExtentOf(SidePane::VBarTop, false);
    // Settled before HasGrowBox is read just below, so measuring also updates the view's state.
    SetHasGrowBox(TouchesSizeBox());
    // Bars of unequal thickness leave the size box's corner to neither of them.
    const ControlLook* look = GetLook();
    // A missing bar counts as 0, so a lone bar is shortened to stay clear of the size box. Two
    // equal bars need no such gap: each already ends where the other begins.
    if (HasGrowBox() && frame.hBar != frame.vBar && look != nullptr)
        frame.growBox = const_cast<ControlLook*>(look)->GetMetric(look_metric::kScrollBarThickness);
    // A view 300 wide with a 16 pixel bar and a row header of 40 leaves 244 for the content.
    frame.viewWidth = std::max(frame.width - frame.vBar - frame.rowHeader, 0);
    frame.viewHeight = std::max(frame.height - frame.hBar - frame.columnHeader, 0);
    return frame;
}

int32_t ScrollViewPane::PlaceCorners(const PartsFrame& frame) {
    int32_t indent = 0;
    if (Pane* corner = GetTopLeftCorner()) {
        // With a row header the corner fills the space above it. Without one it is a square as
        // wide as the column header is high, and the header must make room: at a height of 20 the
        // returned indent is 20.
        const int32_t cornerWidth =
            GetRowHeader() != nullptr ? frame.rowHeader : frame.columnHeader;
        if (frame.columnHeader > 0) {
            Place(corner, 0, 0, cornerWidth, frame.columnHeader);
            if (GetRowHeader() == nullptr && corner->IsDisplayed()) indent = cornerWidth;
        } else {
            Park(corner);
        }
    }
    if (Pane* square = GetBottomRightCorner()) {
        // The square fills the gap between the two bars, which exists only when both are there.
        if (GetHScrollBar() != nullptr && GetVScrollBar() != nullptr) {
            Place(square, frame.width - frame.vBar, frame.height - frame.hBar, frame.vBar,
                  frame.hBar);
        } else {
            Park(square);
        }
    }
    if (Pane* top = GetVBarTopPane()) {
        if (GetVScrollBar() != nullptr) {
            Place(top, frame.width - frame.vBar, 0, frame.vBar, frame.vBarTop);
        } else {
            Park(top);
        }
    }
    if (Pane* left = GetHBarLeftPane()) {
        if (GetHScrollBar() != nullptr) {
            Place(left, 0, frame.height - frame.hBar, frame.hBarLeft, frame.hBar);
        } else {
            Park(left);
        }
    }
    return indent;
}

void ScrollViewPane::PlaceVerticalBar(const PartsFrame& frame) {
    ScrollBarPane* vBar = GetVScrollBar();
    if (vBar == nullptr) return;
    ScrollPane& content = *ContentPane();
    const int32_t box = SplitBoxLength(vSplitBox_, minSplitHeight_, frame.height);
    const int32_t left = frame.width - frame.vBar;
    PlaceSplitBox(vSplitBox_, box, left, frame.vBarTop, frame.vBar, box);
    // From the top come the pane above the bar, the split box and then the bar. In a view 300 high
    // with a top pane of 20, a horizontal bar of 16 and neither split box nor size box gap, the
    // bar starts at 20, is 264 long and ends at 284.
    Place(vBar, left, frame.vBarTop + box, frame.vBar,
          frame.height - box - frame.growBox - frame.hBar - frame.vBarTop);
    const int32_t range = std::max(content.GetContentHeight() - frame.viewHeight, 0);
    // Content 500 high in a view of 200 can scroll to 300, so a position of 350 left from a
    // smaller view is pulled back. TellScroller::No keeps this from calling UpdateLayout again,
    // and LayOutBar then gets the corrected position.
    if (content.GetScrollV() > range) content.ScrollToV(range, TellScroller::No);
    LayOutBar(*vBar, frame.viewHeight, content.GetScrollV(), content.GetContentHeight());
}

void ScrollViewPane::PlaceHorizontalBar(const PartsFrame& frame) {
    ScrollBarPane* hBar = GetHScrollBar();
    if (hBar == nullptr) return;
    ScrollPane& content = *ContentPane();
    const int32_t box = SplitBoxLength(hSplitBox_, minSplitWidth_, frame.width);
    const int32_t top = frame.height - frame.hBar;
    PlaceSplitBox(hSplitBox_, box, frame.hBarLeft, top, box, frame.hBar);
    // The same order as on the vertical bar, from the left: side pane, split box, bar. The bar
    // stops short of the vertical bar and of any size box gap.
    Place(hBar, frame.hBarLeft + box, top,
          frame.width - frame.hBarLeft - box - frame.growBox - frame.vBar, frame.hBar);
    const int32_t range = std::max(content.GetContentWidth() - frame.viewWidth, 0);
    if (content.GetScrollH() > range) content.ScrollToH(range, TellScroller::No);
    LayOutBar(*hBar, frame.viewWidth, content.GetScrollH(), content.GetContentWidth());
}

void ScrollViewPane::PlaceHeaders(const PartsFrame& frame, int32_t indent) {
    const ScrollPane& content = *ContentPane();
    if (Pane* column = GetColumnHeader()) {
        Place(column, frame.rowHeader + indent, 0, frame.viewWidth - indent, column->GetHeight());
        if (auto* header = dynamic_cast<ScrollPane*>(column)) {
            // The header takes on the content's width and position so that its columns stay above
            // the content's. It is not told to the scroller, which is this view, in the middle of
            // its layout.
            header->SetContentWidth(content.GetContentWidth(), TellScroller::No);
            header->ScrollToH(content.GetScrollH(), TellScroller::No);
        }
    }
    if (Pane* row = GetRowHeader()) {
        Place(row, 0, frame.columnHeader, row->GetWidth(), frame.viewHeight);
        if (auto* header = dynamic_cast<ScrollPane*>(row)) {
            header->SetContentHeight(content.GetContentHeight(), TellScroller::No);
            header->ScrollToV(content.GetScrollV(), TellScroller::No);
        }
    }
}

// The content first, then the corners and side panes, the bars (which clamp the scroll position
// to what the new view leaves) and last the headers, which follow the clamped position.
void ScrollViewPane::LayOutParts() {
    ScrollPane& content = *ContentPane();
    const PartsFrame frame = MeasureParts();
    Place(&content, frame.rowHeader, frame.columnHeader, frame.viewWidth, frame.viewHeight);
    KeepContentInRange(frame.viewWidth, frame.viewHeight);
    const int32_t indent = PlaceCorners(frame);
    // The bars cut only positions beyond the end, so negative ones are brought to 0 before the
    // bars read them.
    if (content.GetScrollH() < 0) content.ScrollToH(0, TellScroller::No);
    if (content.GetScrollV() < 0) content.ScrollToV(0, TellScroller::No);
    PlaceVerticalBar(frame);
    PlaceHorizontalBar(frame);
    PlaceHeaders(frame, indent);
}

// --- Splitting

void ScrollViewPane::TakeOverFrom(ScrollViewPane& other) {
    // Moves pointers only: the panes keep their old parent until the caller calls SetParent on
    // them. The exchanges leave the other view without parts, so it can be deleted or given new
    // halves without touching these.
    TakePartsOf(other);
    for (size_t side = 0; side < kSides; ++side)
        sides_[side] = std::exchange(other.sides_[side], nullptr);
    hSplitBox_ = std::exchange(other.hSplitBox_, nullptr);
    vSplitBox_ = std::exchange(other.vSplitBox_, nullptr);
    // Wishes and minimums are copied, not cleared; Split still reads this view's own minimums
    // after handing over its parts.
    hSplitBoxWanted_ = other.hSplitBoxWanted_;
    vSplitBoxWanted_ = other.vSplitBoxWanted_;
    minSplitWidth_ = other.minSplitWidth_;
    minSplitHeight_ = other.minSplitHeight_;
    orientation_ = other.orientation_;
    splitter_ = std::exchange(other.splitter_, nullptr);
    firstHalf_ = std::exchange(other.firstHalf_, nullptr);
    secondHalf_ = std::exchange(other.secondHalf_, nullptr);
    for (ScrollViewPane* half : {firstHalf_, secondHalf_}) {
        // Halves taken over must send their messages up to their new owner, no longer to the view
        // they came from.
        if (half != nullptr) half->splitOwner_ = this;
    }
}

void ScrollViewPane::MoveChildrenFrom(ContainerPane& other) {
    std::vector<Pane*> children;
    for (int32_t position = 1; position <= other.CountChildren(); ++position)
        children.push_back(other.GetChildAt(position));
    for (Pane* child : children) child->SetParent(this);
}

bool ScrollViewPane::Split(SplitOrientation orientation, int32_t position) {
    if (IsSplit() || ContentPane() == nullptr || position < 0) return false;
    const bool sideBySide = orientation == SplitOrientation::SideBySide;
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // Refused when half the view is below the minimum. The caller gets false and nothing has
    // changed yet.
    if (sideBySide && minSplitWidth_ != kNoMinimum && width / 2 < minSplitWidth_) return false;
    if (!sideBySide && minSplitHeight_ != kNoMinimum && height / 2 < minSplitHeight_) return false;
    // Noted before the panes change parents, since the moves may cost the pane its focus; the end
    // of the method gives it back.
    Pane* focus = GetFocusPane();

    auto* first = new ScrollViewPane(this, ScrollBars::None, SplitBoxes::None);
    // The new view is taken out of the child list first, or the loop below would make it a child
    // of itself. It is added again once the old children have moved into it.
    RemoveChild(first);
    first->TakeOverFrom(*this);
    first->splitOwner_ = this;
    // The children are collected before any of them moves, because SetParent changes the list
    // being walked. The members were handed over earlier still, so a child's removal finds nothing
    // here to clear.
    std::vector<Pane*> children;
    for (int32_t index = 1; index <= CountChildren(); ++index)
        children.push_back(GetChildAt(index));
    for (Pane* child : children) child->SetParent(first);
    AddChild(first);
    firstHalf_ = first;

    // Cloned only after the first half holds the bars, wishes and content, as Clone reads them
    // from there. CopyFrom sets no side panes, so the headers stay with the first half.
    auto* second = static_cast<ScrollViewPane*>(first->Clone(this, nullptr));
    second->splitOwner_ = this;
    secondHalf_ = second;
    splitter_ = new SplitterPaneB(this, orientation);
    orientation_ = orientation;

    const int32_t minimum = sideBySide ? minSplitWidth_ : minSplitHeight_;
    const int32_t total = sideBySide ? width : height;
    int32_t at = position;
    if (minimum != kNoMinimum) {
        at = std::max(at, minimum);
        // The second half's minimum has the last word. With a minimum of 50, a position of 20
        // becomes 50; in a view exactly twice the minimum, the first half gives up the splitter's
        // thickness.
        if (total - at - kSplitterThickness < minimum) at = total - minimum - kSplitterThickness;
    }
    if (sideBySide) {
        Place(splitter_, at, 0, kSplitterThickness, height);
        Place(first, 0, 0, at, height);
        Place(second, at + kSplitterThickness, 0, width - at - kSplitterThickness, height);
    } else {
        Place(splitter_, 0, at, width, kSplitterThickness);
        Place(first, 0, 0, width, at);
        Place(second, 0, at + kSplitterThickness, width, height - at - kSplitterThickness);
    }
    first->SetHighlightedAll(highlightAll_);
    second->SetHighlightedAll(highlightAll_);
    if (focus != nullptr && GetFocusPane() != focus) focus->OnGainFocus();
    InvalidateAll(Redraw::Later);
    return true;
}

void ScrollViewPane::MoveSplitter(int32_t delta) {
    if (!IsSplit()) return;
    const bool sideBySide = orientation_ == SplitOrientation::SideBySide;
    const int32_t at = sideBySide ? splitter_->GetH() : splitter_->GetV();
    const int32_t total = sideBySide ? GetWidth() : GetHeight();
    const int32_t thickness = sideBySide ? 0 : splitter_->GetHeight();
    // Tested with the distance as dragged, before the minimums limit it; otherwise a splitter
    // pulled to the edge would stop at the minimum and the split could never be closed that way.
    if (delta + at < kLeastHalf || total - at - thickness - delta < kLeastHalf) {
        Unsplit(delta);
    } else {
        const int32_t minimum = sideBySide ? minSplitWidth_ : minSplitHeight_;
        if (minimum != kNoMinimum) {
            const int32_t first = sideBySide ? firstHalf_->GetWidth() : firstHalf_->GetHeight();
            const int32_t second = sideBySide ? secondHalf_->GetWidth() : secondHalf_->GetHeight();
            // With a first half of 150 and a minimum of 100, -80 becomes -50. If the first half is
            // already too small, say 80, the result turns positive, which is why the next line
            // tests delta again and holds it to what the second half can spare.
            if (delta < 0) delta = std::max(delta, minimum - first);
            if (delta >= 0) delta = std::min(delta, second - minimum);
        }
        const int32_t first =
            (sideBySide ? firstHalf_->GetWidth() : firstHalf_->GetHeight()) + delta;
        const int32_t rest = std::max(total - first - kSplitterThickness, 0);
        if (sideBySide) {
            Place(firstHalf_, 0, 0, first, GetHeight());
            Place(splitter_, first, 0, kSplitterThickness, GetHeight());
            Place(secondHalf_, first + kSplitterThickness, 0, rest, GetHeight());
        } else {
            Place(firstHalf_, 0, 0, GetWidth(), first);
            Place(splitter_, 0, first, GetWidth(), kSplitterThickness);
            Place(secondHalf_, 0, first + kSplitterThickness, GetWidth(), rest);
        }
    }
    InvalidateAll(Redraw::Now);
}

// Dragged towards the first half, the first half goes; otherwise the second.
void ScrollViewPane::Unsplit(int32_t delta) {
    DisposeAndDelete(splitter_);
    ScrollViewPane* going = delta < 0 ? firstHalf_ : secondHalf_;
    ScrollViewPane* kept = delta < 0 ? secondHalf_ : firstHalf_;
    ScrollViewPane* innermost = kept;
    // The kept half may be split itself, so the focus goes to the first undivided view inside it.
    while (innermost->IsSplit() && innermost->firstHalf_ != nullptr)
        innermost = innermost->firstHalf_;
    if (ScrollPane* content = innermost->ContentPane()) {
        // The focus leaves the doomed half while its panes still exist; after the disposal there
        // would be nothing left to compare.
        if (IsInside(GetDefaultFocus(), *going)) content->MakeDefaultFocus();
        if (IsInside(GetFocusPane(), *going)) content->OnGainFocus();
    }
    DisposeAndDelete(going);
    Pane* focus = GetFocusPane();
    std::vector<Pane*> children;
    for (int32_t index = 1; index <= kept->CountChildren(); ++index)
        children.push_back(kept->GetChildAt(index));
    // The kept half's parts become this view's own. If that half was split, its halves, splitter
    // and orientation come along and this view stays split in that way. Its children are listed
    // beforehand and moved afterwards, so the half is empty when it is deleted.
    TakeOverFrom(*kept);
    for (Pane* child : children) child->SetParent(this);
    DisposeAndDelete(kept);
    if (focus != nullptr && GetFocusPane() != focus) focus->OnGainFocus();
    UpdateLayout(Redraw::Later);
}

// --- Copies

Pane* ScrollViewPane::Clone(ContainerPane* parent, GdiPort* port) {
    const bool h = GetHScrollBar() != nullptr;
    const bool v = GetVScrollBar() != nullptr;
    const ScrollBars bars = h && v ? ScrollBars::Both
                            : h    ? ScrollBars::Horizontal
                            : v    ? ScrollBars::Vertical
                                   : ScrollBars::None;
    // The constructor makes the bars and boxes, and CopyFrom then adds the content and the
    // minimums.
    auto* copy = new ScrollViewPane(parent, bars, WantedSplitBoxes());
    copy->CopyFrom(parent, *this, port);
    return copy;
}

void ScrollViewPane::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    // Calls the plain pane's copy, not the scroller's: the constructor has already made bars and
    // boxes, and the content is cloned explicitly below.
    Pane::CopyFrom(parent, source, port);
    const auto* view = dynamic_cast<const ScrollViewPane*>(&source);
    if (view == nullptr) return;
    if (ScrollPane* content = const_cast<ScrollViewPane*>(view)->ContentPane())
        SetContent(static_cast<ScrollPane*>(content->Clone(this, port)));
    hSplitBoxWanted_ = view->hSplitBoxWanted_;
    vSplitBoxWanted_ = view->vSplitBoxWanted_;
    minSplitWidth_ = view->minSplitWidth_;
    minSplitHeight_ = view->minSplitHeight_;
}

// --- Splitters

SplitterPaneA::SplitterPaneA(ContainerPane* parent, SplitOrientation orientation)
    : Pane(parent, nullptr), orientation_(orientation) {
    SetCursorId(orientation == SplitOrientation::SideBySide ? kSideBySideCursor : kStackedCursor);
}

FourCharCode SplitterPaneA::GetKindCode() const {
    return "XSPA"_code;
}

void SplitterPaneA::Draw(GdiPort& port) {
    const int16_t part = orientation_ == SplitOrientation::SideBySide
                             ? look_part::kHorizontalSplitter
                             : look_part::kVerticalSplitter;
    port.DrawLookBackground(part, look_state::kNormal, 0, 0, GetWidth(), GetHeight(), nullptr);
}

// The distance is the mouse's, from the press to the release, in screen pixels: the bar itself
// stops at the view's edges, the split is then placed by the view.
int32_t SplitterPaneA::DragDistance(const PanePoint& press, SplitterMode mode) {
    auto* view = dynamic_cast<ScrollViewPane*>(GetParent());
    if (view == nullptr) return 0;
    const bool sideBySide = orientation_ == SplitOrientation::SideBySide;
    // The tracker works in the view's coordinates, so the press, given relative to the splitter,
    // is shifted by the splitter's position.
    RectTracker tracker(*view, GetH() + press.GetH(), GetV() + press.GetV(), sideBySide,
                        mode == SplitterMode::Splitter);
    tracker.RunLoop();
    int32_t startH = 0;
    int32_t startV = 0;
    int32_t endH = 0;
    int32_t endV = 0;
    tracker.GetStartPoint(startH, startV, TrackerCoordinates::Screen);
    tracker.GetEndPoint(endH, endV, TrackerCoordinates::Screen);
    // Signed: a drag to the left or upward is negative, and MoveSplitter and Unsplit choose their
    // direction by that.
    return sideBySide ? endH - startH : endV - startV;
}

void SplitterPaneA::MouseDragged(const PanePoint& point) {
    if (GetParent() == nullptr) return;
    const int32_t distance = DragDistance(point, SplitterMode::SplitBox);
    // Short drags are ignored, and so are those to the left or upward. A longer distance goes to
    // Split unchanged as the splitter's position, so dragging 120 asks for a first half of 120
    // before the minimums apply.
    if (distance <= ScrollViewPane::kLeastSplitDrag) return;
    Send(orientation_ == SplitOrientation::SideBySide ? message::kSplitSideBySide
                                                      : message::kSplitStacked,
         distance);
}

Pane* SplitterPaneA::Clone(ContainerPane* parent, GdiPort* port) {
    auto* copy = new SplitterPaneA(parent, orientation_);
    copy->CopyFrom(parent, *this, port);
    return copy;
}

FourCharCode SplitterPaneB::GetKindCode() const {
    return "XSPB"_code;
}

void SplitterPaneB::Draw(GdiPort& port) {
    const bool sideBySide = GetOrientation() == SplitOrientation::SideBySide;
    // The last pixel across the splitter is kept free for the black line: at a width of 6 the
    // background fills 5 pixels and the line stands at 5.
    const int32_t width = sideBySide ? GetWidth() - 1 : GetWidth();
    const int32_t height = sideBySide ? GetHeight() : GetHeight() - 1;
    port.DrawLookBackground(look_part::kBackground, look_state::kNormal, 0, 0, width, height,
                            nullptr);
    port.DrawLookBackground(look_part::kRaisedFrame, look_state::kNormal, 0, 0, width, height,
                            nullptr);
    port.SetPenRole(color_role::kBlack);
    port.SetPenWidth(1);
    if (sideBySide) {
        port.DrawLine(GetWidth() - 1, 0, GetWidth() - 1, GetHeight());
    } else {
        port.DrawLine(0, GetHeight() - 1, GetWidth(), GetHeight() - 1);
    }
}

void SplitterPaneB::Click(const PanePoint& point) {
    const auto* timed = dynamic_cast<const TimedPoint*>(&point);
    if (timed != nullptr && timed->IsDoubleClick()) {
        // A double click asks for position 0: a splitter at 120 sends -120. The distance is
        // negative, so if the split is undone the first half is the one that goes.
        Send(message::kMoveSplitter,
             GetOrientation() == SplitOrientation::SideBySide ? -GetH() : -GetV());
        return;
    }
    MouseDragged(point);
}

void SplitterPaneB::MouseDragged(const PanePoint& point) {
    if (GetParent() == nullptr) return;
    // Undoing the split deletes this splitter, so nothing after Send may touch its members. The
    // same holds for the double click.
    Send(message::kMoveSplitter, DragDistance(point, SplitterMode::Splitter));
}

Pane* SplitterPaneB::Clone(ContainerPane* parent, GdiPort* port) {
    auto* copy = new SplitterPaneB(parent, GetOrientation());
    copy->CopyFrom(parent, *this, port);
    return copy;
}

}  // namespace kz
