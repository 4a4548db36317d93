// A scroll pane that shows a list of items as a grid of equal cells, filled row by row, as many
// to a row as fit in the pane's width, scrolling vertically only. It keeps one selected cell,
// moves it with the keys and the mouse, scrolls it into view through its scroller, and reports
// selection and opening by messages to its parent chain. A subclass draws the cells.
//
// Item i (1-based) lies in column (i - 1) mod perRow and row (i - 1) / perRow. The items are not
// owned; a selection index beyond the item count selects nothing visible. Nothing here yields.
#pragma once

#include <cstdint>

#include "ui/classlib/scroll/scroll_pane.h"

namespace kz {

class ObjectList;

class TilePane : public ScrollPane {
public:
    // The message codes are sent with the selected index; 0 sends nothing.
    TilePane(ContainerPane* parent, int16_t cellWidth, int16_t cellHeight, ObjectList* items,
             int32_t selectMessage, int32_t openMessage);

    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort& port) override;
    // A double click opens the selection; a click elsewhere selects the cell under it, or none.
    void Click(const PanePoint& point) override;
    bool HandleKey(const KeyEvent& key) override;
    int32_t GetVLineStep(StepToward toward) override;
    // The pane's height rounded up to whole cells.
    int32_t GetVPageStep(StepToward toward) override;

    // Draws one cell with the port's origin at its corner; `single` while it is redrawn alone.
    virtual void DrawCell(GdiPort& port, BaseObject* item, bool selected, bool single) = 0;

    // Keeps the selection index.
    void SetItems(ObjectList* items);
    void UpdateContentHeight();
    void GetGrid(int32_t& rows, int32_t& perRow) const;
    // 0 clears the selection. With `scroll` the cell is brought into view.
    void SelectCell(int32_t index, bool scroll);
    void SelectItem(BaseObject* item, bool scroll);
    int32_t GetSelectedIndex() const { return selectedIndex_; }
    BaseObject* GetSelectedItem() const;

private:
    int32_t PerRow() const;
    int32_t Count() const;
    void DrawCellAt(GdiPort& port, int32_t index, bool single);
    void SelectAndTell(int32_t index);

    int16_t cellWidth_;
    int16_t cellHeight_;
    int32_t selectedIndex_ = 0;
    ObjectList* items_ = nullptr;
    int32_t selectMessage_;
    int32_t openMessage_;
};

}  // namespace kz
