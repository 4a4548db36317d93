// A row of a tool bar: a container that reads its 'XBAR', makes one item per entry by kind code,
// and lays the items out in a line (docked top or bottom), a column (left or right) or a wrapped
// block (floating). Its first child is always the grip by which the user drags it.
//
// Kinds of entries and what they make:
//   'XBUT' button   'XCHK' check box   'XMBU' menu button   'XEDT' edit field   'XDRP' drop-down
//   'XTXT' text     'XKLI' lock key    'XICO' icon          'XCCH' colour       'XPCH' pattern
//   'XLCH' line     'XSPC' spacer      'XGRP' starts a radio group of the 'XBUT's right after it
//   any other       the tool bar's CreateCustomItem, skipped when it answers null
//
// A row also floats: its window (ToolBarNativeItem, floating_row.h) shows a copy of it and runs
// in the tool bar's float task. What the copy sends reaches the floated row; commands and focus
// messages are handed over to the row's own process (the one that made it), one at a time:
//
//   float task: busy == 0? -> busy += 1, park message -> yield until done -> busy -= 1
//   row's process, UpdateContents: take it -> deliver -> mark done -> yield while busy > 1
//
// Messages a row sends on: 31 hides a docked row (a floating one docks again, hidden), 32 docks a
// floating row again shown, -992 (grip dragged) drags it; everything else goes to the tool bar.
// Anything that sends a message may yield; the handing over yields by design.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/classlib/panes/container_pane.h"
#include "ui/classlib/toolbars/dock_resources.h"

namespace kz {

class MessagePort;
class ToolBar;
class ToolBarNativeItem;

enum class Remember { Yes, No };
enum class ShownState { Requested, Displayed };

class ToolBarRow : public ContainerPane {
public:
    // Reads the 'XBAR' of `file`, makes the items and docks itself on the tool bar without
    // layout. Without the resource the row stays an empty child on no side.
    ToolBarRow(ToolBar* toolBar, GdiPort* port, ResourceFile* file, int16_t resourceId);
    // The copy a floating window shows: the template's state and clones of its children, for
    // the given process.
    ToolBarRow(ContainerPane* parent, GdiPort* port, const ToolBarRow& templateRow,
               int32_t process);
    ~ToolBarRow() override;

    virtual bool IsMenuBar() const { return false; }
    // Answers the old side, which becomes the saved side.
    virtual DockSide SetSide(DockSide side);
    // Writes the shown choice, side and place into the row's 'XBAR' of `file`.
    virtual void SaveState(ResourceFile& file);
    virtual int16_t GetResourceId() const { return resourceId_; }
    virtual void LayOutItems();

    // To the natural size for the side; (0, 0) floating asks for the best floating size.
    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort& port) override;
    void ContextClick(const PanePoint& point) override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    // Delivers a message handed over by the floating window, in the row's own process.
    void UpdateContents(int32_t flag) override;
    void MouseDragged(const PanePoint&) override {}
    // Closes the floating window first.
    void Dispose() override;
    void UpdateContentsAll(int32_t flag) override;
    // A context press goes to ContextClick, not to the items.
    void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    // Lays the items out again unless the row is being built.
    void AddChild(Pane* pane) override;

    // The item factory.
    void MakeItems(GdiPort* port, ResourceFile* file, const std::vector<RowItemEntry>& entries);
    void PlaceGrip();

    DockSide GetSide() const { return side_; }
    DockSide GetSavedSide() const { return savedSide_; }
    void SetRowShown(bool shown, Remember remember);
    bool IsRowShown(ShownState which) const;

    // Measures, in pixels.
    int32_t GetLineLength() const;
    int32_t GetColumnLength() const;
    int32_t GetHorizontalThickness() const;
    int32_t GetVerticalThickness() const;
    int32_t HeightForWidth(int32_t width) const;
    void WrapWidth(int32_t width, int32_t& wrappedWidth, int32_t& wrappedHeight) const;
    void GetBestFloatingSize(int32_t& width, int32_t& height);

    // Floating. Float does nothing when the row floats already, has no tool bar, or no float
    // task can be made. Yields while the task starts.
    void Float(int32_t x, int32_t y);
    void CloseFloatingWindow();
    ToolBarNativeItem* GetFloatingWindow() const { return floatingWindow_; }
    // The tool bar the row is docked in; null for a floating window's copy.
    ToolBar* GetToolBar() const;
    Pane* GetGrip() const { return grip_; }
    bool HasGrip() const { return WantsMouseDrag(); }
    int32_t GetProcess() const { return process_; }
    void GetSavedPosition(int32_t& left, int32_t& top) const {
        left = savedLeft_;
        top = savedTop_;
    }

    // The handing over, for the floating window: parks `message` and yields until it is answered
    // (or the row's process is gone, which answers false). Only one at a time. In the row's own
    // process the message is delivered at once and a parked one stays parked.
    bool HandOver(MessagePort& message);
    // Answers a parked message with false without delivering it; for a float task that ends.
    void AnswerPendingMessage();
    bool HasPendingMessage() const { return pending_ != nullptr; }

protected:
    // An empty row on no side, for the menu-bar row to fill from its own resource.
    struct Unfilled {};
    ToolBarRow(ToolBar* toolBar, int16_t resourceId, Unfilled);
    // Sets the fields of a new row and the grip, shared by the rows and the menu-bar row.
    void TakeDescription(const RowDescription& description, ResourceFile* file);
    void FinishBuilding(const RowDescription& description);
    void CopyRowState(const ToolBarRow& templateRow, int32_t process);
    // SaveState into the resource of that type and the row's id.
    void SaveStateOf(ResourceFile& file, FourCharCode type);
    bool IsBuilding() const { return building_; }
    void SetBuilding(bool building) { building_ = building; }
    // Whether the measures that leave out a menu-bar row's close button count the child.
    virtual bool IsCountedItem(const Pane* child) const;
    int32_t TopMargin() const;

private:
    bool IsLeadingSpacer(const Pane* child, bool placedOnLine) const;
    template <typename Place>
    void PlaceInSequence(Place&& place);
    void LayOutLine();
    void LayOutColumn();
    void LayOutFloating();
    // The parked message, answered once its sender has taken the answer. Yields.
    void DeliverPending();
    // Hands the message to the tool bar, except the ones that only end the float; stores and
    // returns the answer.
    bool Deliver(MessagePort& message);
    static bool EndsFloat(int32_t code);
    void EndFloat(int32_t code);
    Pane* MakeItem(GdiPort* port, ResourceFile* file, const RowItemEntry& entry);

    ToolBarNativeItem* floatingWindow_ = nullptr;
    // A drag control, or in a copy whatever the template's first child cloned to.
    Pane* grip_ = nullptr;
    int32_t process_ = 0;
    MessagePort* pending_ = nullptr;
    uint8_t busy_ = 0;
    bool flag6_ = false;
    bool requestedShown_ = false;
    DockSide side_ = DockSide::Floating;
    DockSide savedSide_ = DockSide::Floating;
    int32_t savedLeft_ = 0;
    int32_t savedTop_ = 0;
    bool building_ = false;
    int16_t resourceId_ = 0;
};

// An 8 by 8 pane that draws nothing, between groups of items.
class ToolBarSpacer final : public Pane {
public:
    static constexpr int32_t kSize = 8;
    explicit ToolBarSpacer(ContainerPane* parent);
    void Draw(GdiPort&) override {}
    FourCharCode GetKindCode() const override { return "XSPC"_code; }
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
};

}  // namespace kz
