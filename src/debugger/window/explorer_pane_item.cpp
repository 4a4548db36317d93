/*
 * Hosts an explorer list inside a kit pane and translates between the two: frame, clicks, keys,
 * idle time and scroll requests go to the list, and its picture comes back through an off-screen
 * port. The list holds the scroll position in full range, while the scroll bar shows a copy cut to
 * 16 bits. After anything that can change the number of rows, UpdateScrollBar() brings position
 * and bar back into line.
 */
#include "debugger/window/explorer_pane_item.h"

#include <algorithm>
#include <cstdint>

#include "foundation/classlib/keys/key_tables.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/port.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/toolkit/kit/control_items.h"

namespace kz {

namespace {

constexpr FourCharCode kClassId = "xpli"_code;
constexpr int kSmallestSide = 8;

// The keys of the kit that the list knows, as the list's own.
struct KeyMapping {
    uint8_t kit;
    uint8_t list;
};
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kForwardDelete = 0x7F;
constexpr uint8_t kUpArrow = 0x1E;
constexpr uint8_t kDownArrow = 0x1F;
// A key that is missing here is refused by HandleKey. The arrows arrive as control characters, so
// 0x1E becomes extended_char::kUp.
constexpr KeyMapping kKeys[] = {
    {kBackspace, kBackspace},
    {kForwardDelete, extended_char::kDelete},
    {kUpArrow, extended_char::kUp},
    {kDownArrow, extended_char::kDown},
    {extended_char::kReturn, extended_char::kReturn},
};

}  // namespace

ExplorerPaneItem::ExplorerPaneItem(ExplorerMode mode) : list_(nullptr, mode) {
    classId_ = kClassId;
    focusable_ = true;
}

void ExplorerPaneItem::SetFrame(const Rect& rect, FrameRedraw redraw) {
    PaneBase::SetFrame(rect, redraw);
    list_.ResizeTo(rect.Width(), rect.Height());
    UpdateScrollBar();
}

void ExplorerPaneItem::SetVerticalScrollBar(ScrollBarItem* bar) {
    PaneBase::SetVerticalScrollBar(bar);
    UpdateScrollBar();
}

int32_t ExplorerPaneItem::LowestScroll() const {
    // Content 500 high in a frame of 200 scrolls to 300 at most; content of 100 gives 0 and not a
    // negative limit.
    return std::max<int32_t>(0, list_.GetContentHeight() - frame_.Height());
}

void ExplorerPaneItem::UpdateScrollBar() {
    const int32_t lowest = LowestScroll();
    // Rows may have gone since the last scroll, so the position is pulled back before the bar
    // reads it. TellScroller::No fits because this item sets the bar itself.
    if (list_.GetScrollV() > lowest) list_.ScrollToV(lowest, TellScroller::No);
    ScrollBarItem* bar = GetVerticalScrollBar();
    if (bar == nullptr) return;
    const auto maximum = static_cast<int16_t>(std::min<int32_t>(lowest, INT16_MAX));
    const auto value = static_cast<int16_t>(std::min<int32_t>(list_.GetScrollV(), INT16_MAX));
    if (bar->GetMaximum() != maximum) bar->SetRange(0, maximum);
    if (bar->GetValue() != value) bar->SetValue(value);
}

bool ExplorerPaneItem::ScrollRequest(ControlPart part, int16_t /*oldValue*/, int16_t& newValue,
                                     bool fromHorizontalBar) {
    if (fromHorizontalBar) return false;
    // A page leaves out the title's height and is at least one row, so paging still moves in a
    // very low frame.
    const int32_t page =
        std::max<int32_t>(frame_.Height() - RowListPane::kTitleHeight, RowListPane::kRowHeight);
    int32_t position = list_.GetScrollV();
    switch (part) {
        case kUpArrowPart: position -= RowListPane::kRowHeight; break;
        case kDownArrowPart: position += RowListPane::kRowHeight; break;
        case kPageUpPart: position -= page; break;
        case kPageDownPart: position += page; break;
        default: position = newValue; break;
    }
    position = std::clamp<int32_t>(position, 0, LowestScroll());
    newValue = static_cast<int16_t>(std::min<int32_t>(position, INT16_MAX));
    if (position != list_.GetScrollV()) {
        list_.ScrollToV(position, TellScroller::No);
        Invalidate();
    }
    return true;
}

void ExplorerPaneItem::DrawSelf() {
    const auto width = static_cast<int16_t>(std::max<int>(frame_.Width(), kSmallestSide));
    const auto height = static_cast<int16_t>(std::max<int>(frame_.Height(), kSmallestSide));
    DibSectionPort pixels(width, height, 32);
    if (pixels.GetPixels() == nullptr) return;
    // The origin moves against the scroll position, so the list draws in its content coordinates
    // and the visible part lands at the top left of the pixels.
    pixels.PushOrigin(-list_.GetScrollH(), -list_.GetScrollV());
    list_.Draw(pixels);
    pixels.PopOrigin();
    toolbox::CopyBits(*pixels.GetPixels(), CurrentPort().surface, Rect(0, 0, height, width),
                      frame_);
}

void ExplorerPaneItem::Click(Point point, EventModifiers /*modifiers*/, bool isRelease) {
    if (isRelease) return;
    // From window to content coordinates: with the frame's left at 20 and a horizontal scroll of
    // 30, a click at 120 reaches the list at 130.
    list_.Click(PanePoint(point.h - frame_.left + list_.GetScrollH(),
                          point.v - frame_.top + list_.GetScrollV()));
    UpdateScrollBar();
    Invalidate();
}

bool ExplorerPaneItem::HandleKey(uint8_t character, EventModifiers /*modifiers*/) {
    for (const KeyMapping& key : kKeys) {
        if (key.kit != character) continue;
        const bool handled = list_.HandleKey(KeyEvent(key.list, key.list, KeyModifiers::None));
        UpdateScrollBar();
        Invalidate();
        return handled;
    }
    return false;
}

bool ExplorerPaneItem::Idle() {
    // The change count is compared across the update, so an idle call that leaves the tree alone
    // causes no redraw.
    const uint64_t before = list_.Rows().ChangeCount();
    list_.UpdateContents(0);
    UpdateScrollBar();
    if (list_.Rows().ChangeCount() != before) Invalidate();
    return true;
}

}  // namespace kz
