// A tool bar frames one content pane with rows of items. Rows dock on any of its four edges, a
// status group runs along its bottom edge, and a row may float in a small window of its own,
// served by an engine process of the tool bar's (the float task). A dock description ('XDOK',
// see dock_resources.h) names the rows, the status group and the menu-bar row.
//
//   ToolBar* bar = new ToolBar(window);
//   bar->LoadDock(port, ApplicationResources, kEditorDock);   // rows dock where their 'XBAR' says
//   bar->SetContent(new ScrollerPane(bar, ...));              // the content fills what is left
//
// The rows, the status group and the content are children of the tool bar, which owns them; the
// per-side lists only order them. Child order is drawing order: after every layout the docked
// rows go to the end of the child list, left, right, top and bottom ones, then the status group.
//
// Layout is lazy where asked to be: docking without layout sets `layout pending`, which the next
// UpdateContentsAll catches up; a layout asked for while the tool bar is not displayed is deferred
// until it is shown.
//
// Everything runs in the process that made the tool bar, except what the floating rows' windows
// do in the float task (see tool_bar_row.h). EndFloatTask, and so the destructor, yield; so do
// DragRow's tracking loop (through the polling calls) and the tool bars dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/four_char_code.h"
#include "ui/classlib/panes/container_pane.h"
#include "ui/classlib/toolbars/dock_resources.h"

namespace kz {

class DockBar;
class ObjectEngineTask;
class GdiPort;
class ResourceFile;
class ToolBarItemGroup;
class ToolBarRow;

// The messages of rows and tool bars.
namespace row_message {
constexpr int32_t kHideRow = 31;    // a docked row hides; a floating one docks again hidden
constexpr int32_t kDockAgain = 32;  // a floating row docks again at its old place, shown
constexpr int32_t kToolBarsDialog = 33;
}  // namespace row_message

// "No position given" for DockRow.
constexpr int32_t kNoPosition = -10000;

enum class Layout { Now, Later };

class ToolBar : public ContainerPane {
public:
    // No rows, no content, all depths 0.
    explicit ToolBar(ContainerPane* parent);
    // Ends the float task first, so that its queued messages still reach the parent.
    ~ToolBar() override;
    // Ends the float task before the rows go, so that no floating window is left waiting on a
    // row that is gone. Yields.
    void Dispose() override;

    // The row factory asks for kinds it does not know; null skips the entry.
    virtual Pane* CreateCustomItem(ToolBarRow* row, GdiPort* port, ResourceFile* file,
                                   FourCharCode kind, int16_t resourceId);
    // Never makes it.
    virtual ObjectEngineTask* GetFloatTask() const { return floatTask_.get(); }

    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort& port) override;
    // Shows or hides the float task's windows with the tool bar, and catches up a deferred layout.
    void SetShown(bool shown) override;
    // 33 runs the tool bars dialog; everything else climbs.
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    // Ends the float task once it has no window left; only in the tool bar's own process, since
    // the float task's idle pass reaches every window's panes too.
    void UpdateContents(int32_t flag) override;
    // The children's pass, then a pending layout.
    void UpdateContentsAll(int32_t flag) override;

    // Builds the menu-bar row, the status group and the rows of the 'XDOK', then lays out.
    // Answers 1, or 0 when the resource is missing; the pane's id becomes `dockId` either way.
    int32_t LoadDock(GdiPort* port, ResourceFile* file, int16_t dockId);

    // Puts the row on the side, ordered by the position (or appended at (0, 0) with kNoPosition).
    void DockRow(ToolBarRow* row, DockSide side, int32_t x, int32_t y, Layout layout);
    // Takes a row that has just begun to float off its side and into the floating rows.
    void ListAsFloating(ToolBarRow* row);
    // Takes the row off its side; a floating row's window is closed first.
    void UndockRow(ToolBarRow* row, Layout layout);
    // The drag-to-dock interaction; true when the row moved. Runs a tracking loop.
    bool DragRow(ToolBarRow* row);
    // Places the rows, then the content, and invalidates the whole tool bar.
    void LayOut();

    // The old content is disposed and deleted.
    void SetContent(Pane* content);
    Pane* GetContent() const { return content_; }
    // The old group is disposed and deleted; then a layout.
    void SetStatusGroup(ToolBarItemGroup* group);
    ToolBarItemGroup* GetStatusGroup() const { return statusGroup_; }
    DockBar* GetDockBar() const { return dockBar_; }

    // The first row of that 'XBAR' id: top, bottom, left, right, then floating rows.
    ToolBarRow* FindRow(int16_t resourceId) const;
    // The rows of every side, plus one for a status group.
    int32_t CountRows() const;
    const std::vector<ToolBarRow*>& RowsOn(DockSide side) const;

    // Made and started on the first call; null when no process could be started. Yields then.
    ObjectEngineTask* EnsureFloatTask();
    // Answers every message a floating window is waiting on, stops the task and waits for its
    // process to end, then hands what is still queued in it to the parent. Yields. From the float
    // task's own process it only asks the task to stop.
    void EndFloatTask();

    int32_t GetTopHeight() const { return topHeight_; }
    int32_t GetBottomHeight() const { return bottomHeight_; }
    int32_t GetLeftWidth() const { return leftWidth_; }
    int32_t GetRightWidth() const { return rightWidth_; }
    int32_t GetStatusHeight() const { return statusHeight_; }
    bool IsLayoutPending() const { return layoutPending_; }
    bool IsLayoutDeferred() const { return layoutDeferred_; }

    // The dialog of message 33: the user chooses which rows show. Yields.
    void RunToolBarsDialog();

private:
    std::vector<ToolBarRow*>& ListOf(DockSide side);
    void TakeOffLists(ToolBarRow* row);
    void InsertByPosition(ToolBarRow* row, DockSide side, int32_t x, int32_t y);
    int32_t SizeBoxAllowance();
    void LayOutStatusGroup(int32_t& allowance);
    void LayOutTop();
    void LayOutBottom(int32_t allowance);
    void LayOutLeft();
    void LayOutRight(int32_t allowance);
    void RestackRows();
    void PlaceContent();
    void AnswerWaitingWindows();
    void DeliverQueuedMessages();

    std::unique_ptr<ObjectEngineTask> floatTask_;
    std::vector<ToolBarRow*> top_;
    std::vector<ToolBarRow*> bottom_;
    std::vector<ToolBarRow*> left_;
    std::vector<ToolBarRow*> right_;
    std::vector<ToolBarRow*> floating_;
    int32_t statusHeight_ = 0;
    int32_t topHeight_ = 0;
    int32_t bottomHeight_ = 0;
    int32_t leftWidth_ = 0;
    int32_t rightWidth_ = 0;
    DockBar* dockBar_ = nullptr;
    ToolBarItemGroup* statusGroup_ = nullptr;
    Pane* content_ = nullptr;
    bool layoutPending_ = false;
    bool layoutDeferred_ = false;
    // The engine process that made the tool bar.
    int32_t process_;
};

}  // namespace kz
