// An explorer list in a kit window. The list stands apart from any class-library window: it draws
// into pixels of its own, which the item copies into the window, and it takes the item's clicks
// in its own coordinates, so that the kit's debugger window shows the same rows, opens them the
// same way and edits them with the same questions as the runtime explorer's pages.
//
// Drawing does not yield; a click or a key that edits a row or adds one asks the user and yields.
#pragma once

#include "debugger/window/explorer_list_pane.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz {

class ExplorerPaneItem final : public PaneBase {
public:
    explicit ExplorerPaneItem(ExplorerMode mode);

    ExplorerListPane& GetList() { return list_; }

    void DrawSelf() override;
    void SetFrame(const Rect& rect, FrameRedraw redraw) override;
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    bool HandleKey(uint8_t character, EventModifiers modifiers) override;
    // Refreshes the rows at the list's period, and draws them again when they changed; the scroll
    // bar follows.
    bool Idle() override;
    // The vertical bar moves the rows by a row or by the pane's height; there is no horizontal one.
    bool ScrollRequest(ControlPart part, int16_t oldValue, int16_t& newValue,
                       bool fromHorizontalBar) override;
    void SetVerticalScrollBar(ScrollBarItem* bar) override;

private:
    // The bar's range and value follow the rows and the frame; an unchanged bar is left alone.
    void UpdateScrollBar();
    int32_t LowestScroll() const;

    ExplorerListPane list_;
};

}  // namespace kz
