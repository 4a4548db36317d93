/*
 * Builds and lays out the status strip of a tool bar from its 'XBAR' resource, and swaps a
 * progress bar in and out of it. The constructor sorts the items into a left and a right list, and
 * LayOutItems places the right list first, then fills what remains from the left. The layout runs
 * again on a resize and whenever a progress bar starts or stops. A running bar stands first in the
 * left list while the other left items are hidden but stay listed. Both lists point to child
 * panes, so a pane must leave through RemoveChild before it is deleted.
 */
#include "ui/classlib/toolbars/item_group.h"

#include <algorithm>

#include "foundation/classlib/resource_files/resource_file.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/controls/display_controls.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/toolbars/dock_resources.h"
#include "ui/classlib/toolbars/row_items.h"
#include "ui/classlib/toolbars/tool_bar.h"

namespace kz {

namespace {

constexpr FourCharCode kGroupResource = "XBAR"_code;
// With a tallest item of 16 the group is 21 high: that item covers 3 to 18, below the two edge
// lines Draw puts at 0 and 1, and two rows stay free under it.
constexpr int32_t kHeightAboveItems = 5;
constexpr int32_t kMargin = 4;
constexpr int32_t kItemTop = 3;
// The room a size box takes at the right end.
constexpr int32_t kSizeBoxRoom = 20;

void Erase(std::vector<Pane*>& list, const Pane* pane) {
    list.erase(std::remove(list.begin(), list.end(), pane), list.end());
}

}  // namespace

ToolBarItemGroup::ToolBarItemGroup(ToolBar* toolBar, GdiPort* port, ResourceFile* file,
                                   int16_t resourceId)
    : ContainerPane(toolBar) {
    SetId(resourceId);
    const auto description =
        ReadRowDescription(LoadControlResource(file, kGroupResource, resourceId));
    // Stays in force only when no description can be read; the group then has no items.
    int32_t height = kEmptyHeight;
    if (description) {
        bool rightPart = false;
        for (const RowItemEntry& entry : description->items) {
            // This entry makes no item; it only sends the entries after it to the right list.
            if (entry.kind == kRightPartKind) {
                rightPart = true;
                continue;
            }
            Pane* item =
                MakeStockItem(this, port, file, entry.kind, entry.id, ItemHost::StatusGroup);
            if (item != nullptr) (rightPart ? right_ : left_).push_back(item);
        }
        height = LargestItemHeight() + kHeightAboveItems;
        SetShown((description->flags & row_flag::kShown) != 0);
    }
    // The base class call sets the size without a layout. LayOutItems needs the final width, so it
    // follows.
    ContainerPane::ResizeTo(toolBar != nullptr ? toolBar->GetWidth() : GetWidth(), height);
    LayOutItems();
    if (toolBar != nullptr) toolBar->SetStatusGroup(this);
}

ToolBarItemGroup::~ToolBarItemGroup() {
    progress_ = nullptr;
}

// Hidden items count too, so the left items behind a progress bar still take part in the vertical
// centring. Empty lists give 0.
int32_t ToolBarItemGroup::LargestItemHeight() const {
    int32_t tallest = 0;
    for (const auto* list : {&left_, &right_})
        for (const Pane* item : *list) tallest = std::max(tallest, item->GetHeight());
    return tallest;
}

void ToolBarItemGroup::SaveState(ResourceFile& file) {
    ResourceHandle resource =
        file.GetResource(kGroupResource, static_cast<int16_t>(GetId()), nullptr);
    if (resource == nullptr) return;
    // The span looks straight into the locked resource, so it may be used only until
    // UnlockResource. The flag is changed in place, and the resource is written back only if that
    // succeeded.
    const auto bytes = std::span(reinterpret_cast<uint8_t*>(file.LockResource(resource)),
                                 static_cast<size_t>(file.GetResourceSize(resource)));
    const bool written = RewriteShownFlag(bytes, IsDisplayed());
    file.UnlockResource(resource);
    if (written) file.WriteResource(resource);
    file.ReleaseResource(resource);
}

void ToolBarItemGroup::ResizeTo(int32_t width, int32_t height) {
    ContainerPane::ResizeTo(width, height);
    LayOutItems();
}

// Items that do not fit stay where they were.
void ToolBarItemGroup::LayOutItems() {
    const int32_t tallest = LargestItemHeight();
    const auto top = [&](const Pane* item) { return (tallest - item->GetHeight()) / 2 + kItemTop; };
    // For a width of 300 without a size box, x starts at 296. A right item 50 wide goes to 246 and
    // leaves x at 242, so left items, starting at 4, must end by 242.
    int32_t x = GetWidth() - (TouchesSizeBox() ? kSizeBoxRoom : kMargin);
    for (Pane* item : right_) {
        x -= item->GetWidth();
        // x keeps its value below the margin here, so rightStart is too small for any left item,
        // and none of those is moved either.
        if (x < kMargin) break;
        item->MoveTo(x, top(item));
        x -= kMargin;
    }
    const int32_t rightStart = x;
    int32_t left = kMargin;
    for (Pane* item : left_) {
        if (left + item->GetWidth() > rightStart) break;
        item->MoveTo(left, top(item));
        left += item->GetWidth() + kMargin;
    }
}

void ToolBarItemGroup::Draw(GdiPort& port) {
    DrawLookPart(port, look_part::kBackground, look_state::kNormal, nullptr);
    port.SetPenRole(color_role::kBevelLight);
    port.DrawLine(-1, 0, GetWidth(), 0);
    port.SetPenRole(color_role::kShadow);
    port.DrawLine(-1, 1, GetWidth(), 1);
}

// Layout and progress calls follow these pointers, so they are dropped along with the child. A
// pane that is in neither list leaves both unchanged.
void ToolBarItemGroup::RemoveChild(Pane* pane) {
    Erase(left_, pane);
    Erase(right_, pane);
    if (pane == progress_) progress_ = nullptr;
    ContainerPane::RemoveChild(pane);
}

// Progress ----------------------------------------------------------------------------------------

void ToolBarItemGroup::StartProgress(ResourceFile* file, int16_t listId, int16_t itemIndex,
                                     int32_t total) {
    // Otherwise the old bar would be hidden with the left items below, and progress_ would lose
    // track of it.
    StopProgress();
    for (Pane* item : left_) item->SetShown(false);
    GdiPort* port = GetPort();
    auto* bar = new ProgressControl(this, port, file, listId, itemIndex, total);
    if (port != nullptr) ReleasePort();
    // Leaves the same 5 pixels free as the items do: a group 21 high gets a bar of 16. A group
    // lower than 5 gives 0, not a negative height.
    bar->ResizeTo(bar->GetWidth(), std::max(GetHeight() - kHeightAboveItems, 0));
    progress_ = bar;
    // At the front, the bar gets the left margin; the hidden items are laid out after it as far as
    // they fit.
    left_.insert(left_.begin(), bar);
    LayOutItems();
    bar->InvalidateAll(Redraw::Later);
}

void ToolBarItemGroup::SetProgress(int32_t delta) {
    if (progress_ != nullptr) progress_->Advance(delta);
}

void ToolBarItemGroup::StopProgress() {
    ProgressControl* bar = progress_;
    if (bar == nullptr) return;
    bar->Complete();
    // Comes before the loop and the layout, which would otherwise still reach the deleted bar
    // through left_. It also clears progress_, which is why the pointer is kept in `bar`.
    RemoveChild(bar);
    delete bar;
    // Shows every left item, including one that was hidden before the progress bar started.
    for (Pane* item : left_) item->SetShown(true);
    LayOutItems();
    InvalidateAll(Redraw::Later);
}

}  // namespace kz
