/*
 * Gives a view its default behaviour and the machinery that its implementations share, and chooses
 * which implementation to build. Most operations here answer as an empty view would, with zero,
 * false or kNoHierItem, until a subclass overrides them. DeleteChildren works through the virtual
 * GetRelatedItem and DeleteItem, so a subclass that supplies those two gets it as well. Drag
 * feedback runs in the order begin, move, end and keeps its state in the view, starting from a
 * dragItem that has been set beforehand.
 */
#include "ui/toolkit/hier/hier_view.h"

#include <algorithm>
#include <cstring>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/windows.h"
#include "ui/toolkit/hier/hier_list_view.h"
#include "ui/toolkit/hier/hier_tree_view.h"

namespace kz {

HierListViewBase::~HierListViewBase() = default;

// Keeps notificationDepth above zero while the owner's procedure runs; a notice sent from inside
// another raises it to 2.
bool HierListViewBase::Notify(HierViewNotice& notice, HierViewCode code) {
    if (notify == nullptr) return false;
    ++notificationDepth;
    const bool answer = notify(notice, this, code);
    --notificationDepth;
    return answer;
}

HierItemId HierListViewBase::InsertItem(HierItemId, HierItemId, const HierItemInfo&) {
    return kNoHierItem;
}

// An inverted rectangle collapses to an empty one: left 50 and right 20 are stored as 50 and 50.
void HierListViewBase::SetFrame(const Rect& rect) {
    frame = rect;
    frame.right = std::max(frame.right, frame.left);
    frame.bottom = std::max(frame.bottom, frame.top);
}

void HierListViewBase::Draw(bool) {
    const ScopedPen pen;
    toolbox::SetPenSize(10, 10);
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::FrameRect(frame);
}

void HierListViewBase::RevealItem(HierItemId, RevealThen) {}

int32_t HierListViewBase::CountItems() {
    return 0;
}

bool HierListViewBase::Click(Point, uint16_t, bool& dragStarted) {
    dragStarted = false;
    return false;
}

HierItemId HierListViewBase::GetRelatedItem(HierItemId, HierRelation) {
    return kNoHierItem;
}

HierItemId HierListViewBase::HitTest(Point, HierPart& part) {
    part = HierPart::Other;
    return kNoHierItem;
}

bool HierListViewBase::GetItemInfo(HierItemId, HierItemInfo&) {
    return false;
}

void HierListViewBase::SetItemInfo(HierItemId, const HierItemInfo&) {}

bool HierListViewBase::HandleKey(uint8_t, uint16_t) {
    return false;
}

void HierListViewBase::Idle() {}

// Asks for the first child afresh after each deletion, because a deleted item can no longer lead
// to its sibling.
void HierListViewBase::DeleteChildren(HierItemId item) {
    for (HierItemId child = GetRelatedItem(item, HierRelation::FirstChild); child != kNoHierItem;) {
        DeleteItem(child);
        const HierItemId next = GetRelatedItem(item, HierRelation::FirstChild);
        // A view that cannot delete would otherwise be asked for ever.
        if (next == child) break;
        child = next;
    }
}

void HierListViewBase::DeleteItem(HierItemId) {}

bool HierListViewBase::AdjustCursor(Point) {
    return false;
}

void HierListViewBase::Activate(bool) {}

// Only the steps from 0 to 1 and from 1 to 0 reach the hooks. Two suspensions and two resumes
// count 1, 2, 1, 0, with RedrawSuspended called at the first and RedrawResumed at the last. Each
// resume must match an earlier suspension, since DrawingAllowed accepts exactly 0.
void HierListViewBase::SuspendRedraw(bool resume) {
    redrawSuspension = static_cast<int16_t>(redrawSuspension + (resume ? -1 : 1));
    if (!resume && redrawSuspension == 1) RedrawSuspended();
    if (resume && redrawSuspension == 0) RedrawResumed();
}

bool HierListViewBase::EditCommand(ViewEditCommand) {
    return false;
}

void HierListViewBase::ExpandItem(HierItemId, ExpandMode) {}

// Answers true even when the item has no region; hasDragOutline_ is then false and
// MoveDragFeedback draws nothing.
bool HierListViewBase::BeginDragFeedback(Point point) {
    if (dragItem == kNoHierItem) return false;
    hasDragOutline_ = GetItemRegion(dragItem, dragOutline_);
    dragOutlineShown = false;
    dragStart = dragLast = point;
    return true;
}

void HierListViewBase::MoveDragFeedback(Point point) {
    if (dragItem == kNoHierItem || !hasDragOutline_) return;
    const ScopedPen pen;
    toolbox::ResetPen();
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::SetPenPattern(kGrayPattern);
    // Drawing the same frame twice in exclusive-or mode restores the pixels, so the old outline
    // has to be drawn again in its old place before it is shifted. A move from h 100 to h 104
    // shifts it by 4.
    if (dragOutlineShown) toolbox::FrameRect(dragOutline_);
    dragOutline_ = dragOutline_.Moved(point.h - dragLast.h, point.v - dragLast.v);
    toolbox::FrameRect(dragOutline_);
    dragOutlineShown = true;
    dragLast = point;
}

void HierListViewBase::EndDragFeedback() {
    if (dragOutlineShown) {
        const ScopedPen pen;
        toolbox::ResetPen();
        toolbox::SetPenMode(TransferMode::PatternXor);
        toolbox::SetPenPattern(kGrayPattern);
        // The last outline is erased with the same mode and pattern that drew it; others would
        // leave marks behind.
        toolbox::FrameRect(dragOutline_);
    }
    hasDragOutline_ = false;
    dragOutlineShown = false;
    // With dragItem cleared, another drag needs it set again before BeginDragFeedback.
    dragItem = kNoHierItem;
}

int HierListViewBase::GetIndent() {
    return 0;
}

void HierListViewBase::SetIndent(int) {}

bool HierListViewBase::GetItemRegion(HierItemId, Rect&) {
    return false;
}

HierListViewBase::ColumnBounds HierListViewBase::GetColumnBounds() {
    return {};
}

void HierListViewBase::DrawScrollBar() {}

ControlRecord** HierListViewBase::GetScrollBar() {
    return nullptr;
}

bool HierListViewBase::Attach(WindowRecord* window) {
    this->window = window;
    return true;
}

void CopyItemText(std::string_view text, char* buffer, int16_t& length) {
    if (buffer == nullptr) {
        length = 0;
        return;
    }
    // A negative length counts as 0. "hello" with a length of 3 copies "hel" and leaves 3; no
    // terminating zero is added.
    const auto count =
        std::min<size_t>(text.size(), static_cast<size_t>(std::max<int16_t>(length, 0)));
    std::memcpy(buffer, text.data(), count);
    length = static_cast<int16_t>(count);
}

bool IsNativeTreeAvailable() {
    static const bool available = win32::GetClassInfo(kNativeTreeClass);
    return available;
}

HierListViewBase* CreateHierListView(int kind, const Rect& frame, uint32_t flags,
                                     WindowRecord* window, HierViewNotify notify,
                                     int32_t userData) {
    using namespace hier_view_kind;
    if (kind == kAlsoTree) kind = kTree;
    // The native control is passed over for two-column and flat views, so kTree with kFlat gets
    // the drawn view with tree lines.
    const bool mayBeNative = (flags & (view_flag::kTwoColumns | view_flag::kFlat)) == 0;
    HierListViewBase* view = nullptr;
    if (kind == kTree && mayBeNative && IsNativeTreeAvailable())
        view = new HierTreeView(flags);
    else if (kind == kTree || kind == kDrawnTree)
        view = new HierListView(HierListView::Look::TreeLines, flags);
    else if (kind == kTriangles)
        view = new HierListView(HierListView::Look::Triangles, flags);
    if (view == nullptr) return nullptr;
    // These fields are filled before Attach, so that an implementation can already use its frame
    // and notify its owner while attaching.
    view->frame = frame;
    view->notify = notify;
    view->userData = userData;
    const ScopedPort port(window);
    if (!view->Attach(window)) {
        delete view;
        return nullptr;
    }
    return view;
}

}  // namespace kz
