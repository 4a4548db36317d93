// The window of a floating tool bar row, and the engine process that serves such windows.
//
// A floating row keeps its place among the tool bar's children, hidden; its window shows a copy
// of it and belongs to the tool bar's float task, a process of its own. Whatever the copy sends
// reaches the floated row through the window. Commands (positive codes), the close request and
// the focus messages -1992, -1990 and -1989 must be handled in the row's own process: from the
// float task they are handed over (ToolBarRow::HandOver) and delivered by the row's
// UpdateContents, which the tool bar's idle pass reaches. Everything else goes straight on.
#pragma once

#include <cstdint>

#include "api/bridge/tasks/engine_task.h"
#include "ui/classlib/panes/native_control_pane.h"

namespace kz {

class ToolBar;
class ToolBarRow;

// The running engine process, 0 without an engine.
int32_t CurrentEngineProcess();
// Lets the other processes run once. Yields.
void YieldToOtherProcesses();

// The float task of a tool bar: an engine task whose windows are the floating rows' windows.
class ToolBarNativeItem final : public NativeControlPane {
public:
    // A hidden floating palette window with a close box, for the row.
    explicit ToolBarNativeItem(ToolBarRow& row);
    ~ToolBarNativeItem() override;

    // Forwards everything the copy sends to the floated row, handing it over when needed.
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    // The palette brings itself up to date first (message -993).
    void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) override;
    // Its own command target, without asking up the chain.
    CommandTarget* GetCommandTarget() override { return NativeControlPane::GetCommandTarget(); }
    // The floated row's commands: the copy's menus find theirs where the row's items found theirs.
    NamedCommand* GetCommandAt(int32_t commandId) override;

    ToolBarRow& GetRow() const { return row_; }
    // Whether a message of that code must be handled in the row's own process.
    static bool BelongsToRowProcess(int32_t code);

private:
    ToolBarRow& row_;
};

}  // namespace kz
