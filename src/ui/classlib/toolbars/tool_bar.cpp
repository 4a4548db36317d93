/*
 * Keeps rows docked on four edges or floating, and gives the content pane the space left in the
 * middle. Docking and undocking only change the per-side lists; LayOut then turns list order into
 * positions, measures the depth of each edge and places the content from those depths, which Draw
 * reads again for its frame. A layout may be put off by two flags, one caught up by the idle pass
 * and one by showing the tool bar. Floating windows are served by a second engine process, which
 * has to be stopped and drained before rows or the tool bar go.
 */
#include "ui/classlib/toolbars/tool_bar.h"

#include <algorithm>

#include "foundation/classlib/tasks/task.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/toolbars/dock_bar.h"
#include "ui/classlib/toolbars/floating_row.h"
#include "ui/classlib/toolbars/item_group.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {

namespace {

constexpr FourCharCode kDockResource = "XDOK"_code;

// A size box takes this much of the bottom right corner.
constexpr int32_t kSizeBoxAllowance = 17;
// A row may not be pushed so far that less than this of it stays inside.
constexpr int32_t kVisibleRowPart = 30;
// The frame about the content.
constexpr int32_t kContentFrame = 2;
// Taken off the content's height in PlaceContent: 2 covers the frame above the content only, 4 the
// frame on both sides. The width always gives up 4.
constexpr int32_t kStatusOnlyMargin = 2;
constexpr int32_t kContentMargin = 4;

bool IsDisplayedRow(const ToolBarRow* row) {
    return row->IsDisplayed();
}

// The first displayed row before `row` in the list that overlaps it, pushing it along with
// `push` each time; every earlier row is tested once, in list order.
template <typename Push>
void PushOffEarlierRows(const std::vector<ToolBarRow*>& list, ToolBarRow* row, Push&& push) {
    // Stopping at the row itself means a row gives way only to those listed before it, so list
    // order decides who keeps its place. Each push moves `row`, and the next test sees the new
    // position.
    for (ToolBarRow* earlier : list) {
        if (earlier == row) break;
        if (IsDisplayedRow(earlier) && row->Overlaps(*earlier)) push(*earlier);
    }
}

}  // namespace

ToolBar::ToolBar(ContainerPane* parent) : ContainerPane(parent), process_(CurrentEngineProcess()) {}

ToolBar::~ToolBar() {
    EndFloatTask();
    Dispose();
}

// The lists only order the rows, which the container disposes with its other children.
void ToolBar::Dispose() {
    // Must come before the lists are cleared: while it waits, AnswerWaitingWindows walks
    // `floating_` to release windows that are blocked on an answer.
    EndFloatTask();
    for (auto* list : {&top_, &bottom_, &left_, &right_, &floating_}) list->clear();
    dockBar_ = nullptr;
    statusGroup_ = nullptr;
    content_ = nullptr;
    ContainerPane::Dispose();
}

Pane* ToolBar::CreateCustomItem(ToolBarRow*, GdiPort*, ResourceFile*, FourCharCode, int16_t) {
    return nullptr;
}

// Loading -----------------------------------------------------------------------------------------

int32_t ToolBar::LoadDock(GdiPort* port, ResourceFile* file, int16_t dockId) {
    SetId(dockId);
    const auto dock = ReadDockDescription(LoadControlResource(file, kDockResource, dockId));
    if (!dock) return 0;
    // An id of 0 in the dock description means that it has no such part.
    if (dock->menuBarId != 0) dockBar_ = new DockBar(this, port, file, dock->menuBarId);
    if (dock->statusGroupId != 0) new ToolBarItemGroup(this, port, file, dock->statusGroupId);
    for (const int16_t rowId : dock->rowIds) new ToolBarRow(this, port, file, rowId);
    LayOut();
    return 1;
}

// Docking -----------------------------------------------------------------------------------------

std::vector<ToolBarRow*>& ToolBar::ListOf(DockSide side) {
    switch (side) {
        case DockSide::Left: return left_;
        case DockSide::Top: return top_;
        case DockSide::Right: return right_;
        case DockSide::Bottom: return bottom_;
        case DockSide::Floating: break;
    }
    return floating_;
}

const std::vector<ToolBarRow*>& ToolBar::RowsOn(DockSide side) const {
    return const_cast<ToolBar*>(this)->ListOf(side);
}

// Keeps a side's list ordered from the tool bar's edge inwards, since the layout passes place rows
// in that order. On Top, with rows at 0 and 26, a row dropped at y = 10 goes between them; at an
// equal position the comparison is strict, so the new row goes after the old one.
void ToolBar::InsertByPosition(ToolBarRow* row, DockSide side, int32_t x, int32_t y) {
    row->MoveTo(x, y);
    const auto comesAfter = [&](const ToolBarRow* other) {
        switch (side) {
            case DockSide::Left: return other->GetH() > x;
            case DockSide::Top: return other->GetV() > y;
            // Right and bottom rows are compared by their outer edges. If the new row ends at 600
            // and another at 570, the new one is nearer the edge and goes first.
            case DockSide::Right: return other->GetH() + other->GetWidth() < x + row->GetWidth();
            case DockSide::Bottom: return other->GetV() + other->GetHeight() < y + row->GetHeight();
            case DockSide::Floating: break;
        }
        return false;
    };
    std::vector<ToolBarRow*>& list = ListOf(side);
    list.insert(std::find_if(list.begin(), list.end(), comesAfter), row);
}

// A row that cannot float goes back to the side it had, or to the top.
void ToolBar::DockRow(ToolBarRow* row, DockSide side, int32_t x, int32_t y, Layout layout) {
    if (side == DockSide::Floating) {
        row->Float(x, y);
        if (row->GetFloatingWindow() != nullptr) {
            if (layout == Layout::Now) LayOut();
            return;
        }
        // Reached when no floating window came about. The saved side may itself be Floating, which
        // cannot be docked on, hence the fall back to Top.
        side = row->GetSavedSide() != DockSide::Floating ? row->GetSavedSide() : DockSide::Top;
    }
    row->SetSide(side);
    row->ResizeTo(0, 0);
    // One given coordinate is enough. With x at kNoPosition and y = 40 on Top, the row is ordered
    // by 40, and LayOutTop brings its x up to 0.
    if (x != kNoPosition || y != kNoPosition) {
        InsertByPosition(row, side, x, y);
    } else {
        row->MoveTo(0, 0);
        ListOf(side).push_back(row);
    }
    if (layout == Layout::Now) {
        LayOut();
    } else {
        layoutPending_ = true;
    }
}

// Searches every list instead of trusting the row's current side, so it also works after the side
// has changed. A row that is in no list is no error.
void ToolBar::TakeOffLists(ToolBarRow* row) {
    for (DockSide side :
         {DockSide::Floating, DockSide::Left, DockSide::Top, DockSide::Right, DockSide::Bottom}) {
        std::vector<ToolBarRow*>& list = ListOf(side);
        list.erase(std::remove(list.begin(), list.end(), row), list.end());
    }
}

void ToolBar::ListAsFloating(ToolBarRow* row) {
    TakeOffLists(row);
    floating_.push_back(row);
    layoutPending_ = true;
}

void ToolBar::UndockRow(ToolBarRow* row, Layout layout) {
    // Comes first, while the row still has its old place, so that the area it leaves is redrawn.
    row->InvalidateAll(Redraw::Later);
    if (row->GetSide() == DockSide::Floating) row->CloseFloatingWindow();
    TakeOffLists(row);
    if (layout == Layout::Now) {
        LayOut();
    } else {
        layoutPending_ = true;
    }
}

ToolBarRow* ToolBar::FindRow(int16_t resourceId) const {
    for (const auto* list : {&top_, &bottom_, &left_, &right_, &floating_}) {
        for (ToolBarRow* row : *list)
            if (row->GetResourceId() == resourceId) return row;
    }
    return nullptr;
}

// Hidden and floating rows count too. A tool bar whose only row is hidden therefore still draws
// the content frame and insets the content.
int32_t ToolBar::CountRows() const {
    const size_t rows =
        top_.size() + bottom_.size() + left_.size() + right_.size() + floating_.size();
    return static_cast<int32_t>(rows) + (statusGroup_ != nullptr ? 1 : 0);
}

// Layout ------------------------------------------------------------------------------------------

int32_t ToolBar::SizeBoxAllowance() {
    const auto* window = dynamic_cast<const NativeControlPane*>(GetRootWindow());
    return window != nullptr && window->IsSizable() ? kSizeBoxAllowance : 0;
}

// Has to run before the bottom rows, which stack on `statusHeight_`. The group spans the full
// width, corner included, so rows above it need not avoid the size box and the allowance drops to
// 0. A hidden group leaves both values alone.
void ToolBar::LayOutStatusGroup(int32_t& allowance) {
    if (statusGroup_ == nullptr || !statusGroup_->IsDisplayed()) return;
    statusGroup_->MoveTo(0, GetHeight() - statusGroup_->GetHeight());
    statusGroup_->ResizeTo(GetWidth(), statusGroup_->GetHeight());
    statusHeight_ = statusGroup_->GetHeight();
    RemoveChild(statusGroup_);
    allowance = 0;
}

// Each row starts level with the lowest row so far and drops below any earlier one it overlaps.
// With rows 24 high, A at 0 and 200 wide, B at 100 is pushed to v = 24 and `topHeight_` becomes
// 48; C at 300 then starts at 24, beside B.
void ToolBar::LayOutTop() {
    int32_t lowestTop = 0;
    for (ToolBarRow* row : top_) {
        // Hidden rows are taken off as well, because RestackRows adds every listed row again.
        RemoveChild(row);
        if (!row->IsDisplayed()) continue;
        // Never below 0, as std::clamp needs its lower bound not to exceed the upper one; a tool
        // bar 20 wide would otherwise give -10.
        const int32_t rightmost = std::max(GetWidth() - kVisibleRowPart, 0);
        row->MoveTo(std::clamp(row->GetH(), 0, rightmost), lowestTop);
        PushOffEarlierRows(top_, row, [&](const ToolBarRow& earlier) {
            row->MoveTo(row->GetH(), earlier.GetV() + earlier.GetHeight());
        });
        topHeight_ = std::max(topHeight_, row->GetV() + row->GetHeight());
        lowestTop = std::max(lowestTop, row->GetV());
    }
}

// Mirrors LayOutTop, building upwards from the status group. At height 400 with a status group of
// 20, a row 24 high lands at 356 and `bottomHeight_` becomes 44, which includes the status group.
void ToolBar::LayOutBottom(int32_t allowance) {
    int32_t fromBottom = statusHeight_;
    bottomHeight_ = statusHeight_;
    for (ToolBarRow* row : bottom_) {
        RemoveChild(row);
        if (!row->IsDisplayed()) continue;
        int32_t left = row->GetH();
        if (allowance != 0) {
            // Beside a size box the whole row must stay clear of the corner: at width 500, a row
            // 200 wide asked for at 400 moves to 283. Without one it stays at 400, as only 30 of
            // it must remain visible.
            left = std::min(left, GetWidth() - allowance - row->GetWidth());
        } else {
            left = std::min(left, std::max(GetWidth() - kVisibleRowPart, 0));
        }
        row->MoveTo(std::max(left, 0), GetHeight() - fromBottom - row->GetHeight());
        PushOffEarlierRows(bottom_, row, [&](const ToolBarRow& earlier) {
            row->MoveTo(row->GetH(), earlier.GetV() - row->GetHeight());
        });
        bottomHeight_ = std::max(bottomHeight_, GetHeight() - row->GetV());
        fromBottom = std::max(fromBottom, GetHeight() - (row->GetV() + row->GetHeight()));
    }
}

// Needs the final top and bottom depths, since side rows fit between them. At height 400 with a
// bottom depth of 44, a row may start no lower than 326. The top depth is applied last and wins
// when the space is too small for both limits.
void ToolBar::LayOutLeft() {
    int32_t rightmostLeft = 0;
    for (ToolBarRow* row : left_) {
        RemoveChild(row);
        if (!row->IsDisplayed()) continue;
        const int32_t lowest = GetHeight() - bottomHeight_ - kVisibleRowPart;
        row->MoveTo(rightmostLeft, std::max(std::min(row->GetV(), lowest), topHeight_));
        PushOffEarlierRows(left_, row, [&](const ToolBarRow& earlier) {
            row->MoveTo(earlier.GetH() + earlier.GetWidth(), row->GetV());
        });
        leftWidth_ = std::max(leftWidth_, row->GetH() + row->GetWidth());
        rightmostLeft = std::max(rightmostLeft, row->GetH());
    }
}

void ToolBar::LayOutRight(int32_t allowance) {
    int32_t fromRight = 0;
    for (ToolBarRow* row : right_) {
        RemoveChild(row);
        if (!row->IsDisplayed()) continue;
        int32_t top = row->GetV();
        // Any bottom depth already keeps side rows above the corner, so the size box matters only
        // when there is none.
        if (allowance != 0 && bottomHeight_ == 0)
            top = std::min(top, GetHeight() - allowance - row->GetHeight());
        const int32_t lowest = GetHeight() - bottomHeight_ - kVisibleRowPart;
        top = std::max(std::min(top, lowest), topHeight_);
        row->MoveTo(GetWidth() - fromRight - row->GetWidth(), top);
        PushOffEarlierRows(right_, row, [&](const ToolBarRow& earlier) {
            row->MoveTo(earlier.GetH() - row->GetWidth(), row->GetV());
        });
        rightWidth_ = std::max(rightWidth_, GetWidth() - row->GetH());
        fromRight = std::max(fromRight, GetWidth() - (row->GetH() + row->GetWidth()));
    }
}

// The child order is the drawing order; hit testing runs from the last child backwards.
void ToolBar::RestackRows() {
    for (const auto* list : {&left_, &right_, &top_, &bottom_})
        for (ToolBarRow* row : *list) AddChild(row);
    if (statusGroup_ != nullptr) AddChild(statusGroup_);
}

// The order of the passes matters: the status group sets the base for the bottom rows, and the
// side rows need both the top and bottom depths. While the tool bar is not displayed, only the
// deferred flag is set and a pending layout stays pending.
void ToolBar::LayOut() {
    if (!IsDisplayed()) {
        layoutDeferred_ = true;
        return;
    }
    layoutDeferred_ = false;
    int32_t allowance = SizeBoxAllowance();
    // The passes only ever raise these depths with std::max, so without the reset an edge could
    // never shrink again.
    statusHeight_ = topHeight_ = bottomHeight_ = leftWidth_ = rightWidth_ = 0;
    LayOutStatusGroup(allowance);
    LayOutTop();
    LayOutBottom(allowance);
    LayOutLeft();
    LayOutRight(allowance);
    RestackRows();
    layoutPending_ = false;
    PlaceContent();
    InvalidateAll(Redraw::Later);
}

void ToolBar::PlaceContent() {
    if (content_ == nullptr) return;
    if (CountRows() == 0) {
        content_->MoveTo(0, 0);
        content_->ResizeTo(GetWidth(), GetHeight());
        return;
    }
    // The old area with its frame is invalidated before the move and the new one after it, so both
    // get redrawn.
    InvalidateArea(content_->GetH() - kContentFrame, content_->GetV() - kContentFrame,
                   content_->GetWidth() + 2 * kContentFrame,
                   content_->GetHeight() + 2 * kContentFrame, Redraw::Later);
    // Equal depths mean no displayed row lies above the status group. At height 400, top 24 and
    // status 20, the content then runs from 26 to 380 and touches the group; with bottom rows it
    // stops 2 short of them.
    const bool statusOnly = statusGroup_ != nullptr && statusHeight_ == bottomHeight_;
    const int32_t bottomMargin = statusOnly ? kStatusOnlyMargin : kContentMargin;
    content_->MoveTo(leftWidth_ + kContentFrame, topHeight_ + kContentFrame);
    content_->ResizeTo(GetWidth() - rightWidth_ - leftWidth_ - kContentMargin,
                       GetHeight() - bottomHeight_ - bottomMargin - topHeight_);
    InvalidateArea(content_->GetH() - kContentFrame, content_->GetV() - kContentFrame,
                   content_->GetWidth() + 2 * kContentFrame,
                   content_->GetHeight() + 2 * kContentFrame, Redraw::Later);
}

void ToolBar::SetContent(Pane* content) {
    // Without this test, setting the same pane again would delete it and then keep the dead
    // pointer.
    if (content_ == content) return;
    if (content_ != nullptr) {
        Pane* old = content_;
        // Cleared before the disposal, so that nothing running during it finds a half-disposed
        // content pane through the tool bar.
        content_ = nullptr;
        old->Dispose();
        delete old;
    }
    content_ = content;
    if (content_ != nullptr && content_->GetParent() != this) content_->SetParent(this);
    PlaceContent();
}

void ToolBar::SetStatusGroup(ToolBarItemGroup* group) {
    if (statusGroup_ == group) return;
    if (statusGroup_ != nullptr) {
        ToolBarItemGroup* old = statusGroup_;
        statusGroup_ = nullptr;
        old->Dispose();
        delete old;
    }
    statusGroup_ = group;
    // A full layout, not just PlaceContent, because a new group changes the base on which the
    // bottom rows stand.
    LayOut();
}

void ToolBar::ResizeTo(int32_t width, int32_t height) {
    // The new size has to be in place first, as the layout reads it through GetWidth and
    // GetHeight.
    ContainerPane::ResizeTo(width, height);
    LayOut();
}

// Drawing -----------------------------------------------------------------------------------------

void ToolBar::Draw(GdiPort& port) {
    DrawLookPart(port, look_part::kBackground, look_state::kNormal, nullptr);
    DrawLookPart(port, look_part::kSunkenFrame, look_state::kNormal, nullptr);
    if (CountRows() != 0) {
        const RectShape frame(leftWidth_, topHeight_, GetWidth() - rightWidth_ - leftWidth_,
                              GetHeight() - bottomHeight_ - topHeight_);
        DrawLookPart(port, look_part::kEditFrame, look_state::kNormal, &frame);
    }
    // The depths differ only when a bottom row is displayed. The line then lies at the top of the
    // status group and reaches 2 past the tool bar on either side.
    if (statusHeight_ != bottomHeight_) {
        const RectShape line(-kContentFrame, GetHeight() - statusHeight_,
                             GetWidth() + 2 * kContentFrame, 0);
        DrawLookPart(port, look_part::kSeparator, look_state::kNormal, &line);
    }
}

// Showing, idle, messages -------------------------------------------------------------------------

void ToolBar::SetShown(bool shown) {
    if (shown == IsShown()) return;
    if (floatTask_ != nullptr) floatTask_->Show(shown);
    ContainerPane::SetShown(shown);
    // Follows the container's call, because LayOut does its work only once the tool bar is
    // displayed. If it still is not, perhaps because a parent is hidden, LayOut sets the flag
    // again.
    if (layoutDeferred_) LayOut();
}

void ToolBar::UpdateContents(int32_t flag) {
    ContainerPane::UpdateContents(flag);
    // The next row to float after this gets a fresh task from EnsureFloatTask.
    if (floatTask_ != nullptr && floatTask_->GetWindows().IsEmpty() &&
        CurrentEngineProcess() == process_)
        EndFloatTask();
}

void ToolBar::UpdateContentsAll(int32_t flag) {
    ContainerPane::UpdateContentsAll(flag);
    // Several changes made with Layout::Later thus cost one layout.
    if (layoutPending_) LayOut();
}

bool ToolBar::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (code == row_message::kToolBarsDialog) {
        RunToolBarsDialog();
        return true;
    }
    return ContainerPane::HandleMessage(sender, code, data);
}

// The float task ----------------------------------------------------------------------------------

ObjectEngineTask* ToolBar::EnsureFloatTask() {
    if (floatTask_ != nullptr) return floatTask_.get();
    auto task = std::make_unique<ObjectEngineTask>(*this);
    if (task->Start() == 0) return nullptr;
    // Stored only after a successful start, so a non-null `floatTask_` means a started task. After
    // a failure the local one is destroyed and the next call tries again.
    floatTask_ = std::move(task);
    return floatTask_.get();
}

// A floating window may be waiting in the task's process for this one to answer; this process
// would then wait for that one to end, and neither would go on.
void ToolBar::AnswerWaitingWindows() {
    for (ToolBarRow* row : floating_) row->AnswerPendingMessage();
}

// Empties the queue and deletes each item, delivered or not. Close messages, objects that are no
// messages, and everything when there is no parent are dropped. Needs a non-null `floatTask_`.
void ToolBar::DeliverQueuedMessages() {
    while (BaseObject* item = floatTask_->TakeNext()) {
        if (auto* message = dynamic_cast<MessagePort*>(item);
            message != nullptr && message->GetCode() != message::kClose && GetParent() != nullptr) {
            GetParent()->HandleMessage(static_cast<Pane*>(message->GetTarget()), message->GetCode(),
                                       message->GetArgument());
        }
        delete item;
    }
}

void ToolBar::EndFloatTask() {
    if (floatTask_ == nullptr) return;
    floatTask_->RequestStop();
    // A process waiting for its own end would wait forever. The task object stays in place here,
    // for a later call from another process to finish.
    if (CurrentEngineProcess() == floatTask_->GetProcessNumber()) return;
    floatTask_->Resume();
    // Waiting windows are answered on every round, since one may begin to wait after the previous
    // round, and the yield lets the other process run towards its end.
    while (floatTask_->GetProcessNumber() != 0 && IsProcessAlive(floatTask_->GetProcessNumber())) {
        AnswerWaitingWindows();
        YieldToOtherProcesses();
    }
    // Runs after the process has ended and before the reset destroys the task that holds the
    // queue.
    DeliverQueuedMessages();
    // Windows still open (the tool bar is going) forget the task before it goes.
    while (BaseObject* object = floatTask_->GetWindows().First()) {
        auto* window = static_cast<Pane*>(object);
        // The loop asks for the first window each time, so it ends only because each one is
        // removed here.
        floatTask_->RemoveWindow(window);
        if (auto* native = dynamic_cast<NativeControlPane*>(window)) native->SetOwnerTask(nullptr);
    }
    // With the pointer null, a repeated call returns at once, as when the destructor and then
    // Dispose both end the task.
    floatTask_.reset();
}

}  // namespace kz
