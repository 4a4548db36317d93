// The status group of a tool bar: the items of an 'XBAR' laid along the tool bar's bottom edge,
// those before an 'XTAB' entry from the left, those after it from the right. Its items only
// display: mouse events stop at the group. It can show a progress bar in place of its left items.
//
//   group->StartProgress(file, kTexts, kCopying, total);   // hides the left items
//   group->SetProgress(done);                              // adds to the bar
//   group->StopProgress();                                 // the left items come back
//
// Nothing here yields.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/classlib/panes/container_pane.h"

namespace kz {

class ProgressControl;
class ToolBar;

class ToolBarItemGroup : public ContainerPane {
public:
    static constexpr int32_t kEmptyHeight = 26;

    // Makes the items, takes the tool bar's width and its items' height, and becomes the tool
    // bar's status group.
    ToolBarItemGroup(ToolBar* toolBar, GdiPort* port, ResourceFile* file, int16_t resourceId);
    ~ToolBarItemGroup() override;

    // Writes whether the group is displayed into its 'XBAR' of `file`.
    virtual void SaveState(ResourceFile& file);

    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort& port) override;
    void MouseEvent(PanePoint&, MouseButton, MouseTransition) override {}
    void RemoveChild(Pane* pane) override;

    void LayOutItems();
    // Any running bar is stopped first. The label is item `itemIndex` of the 'STR#' `listId`.
    void StartProgress(ResourceFile* file, int16_t listId, int16_t itemIndex, int32_t total);
    void SetProgress(int32_t delta);
    void StopProgress();

    ProgressControl* GetProgressBar() const { return progress_; }
    const std::vector<Pane*>& GetLeftItems() const { return left_; }
    const std::vector<Pane*>& GetRightItems() const { return right_; }

private:
    int32_t LargestItemHeight() const;

    std::vector<Pane*> left_;
    std::vector<Pane*> right_;
    ProgressControl* progress_ = nullptr;
};

}  // namespace kz
