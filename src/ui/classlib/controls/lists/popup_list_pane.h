// The list inside the popup of a drop-down list: the command's choices as rows of 14 pixels, the
// row under the pointer highlighted, scrolled by whole rows, moved by the arrow and paging keys
// and searched as the user types. The current row is the list's own current element, so the
// drop-down reads the choice from the list when the popup closes.
//
// It tells the drop-down through two messages: kChoiceMade when a mouse choice ends, and
// kChoiceMoved when the keyboard moved the current row.
//
// The pane lives in a ScrollerPane; it asks it to scroll with kScrollV. Its click tracks the
// mouse by polling until the button is released. Nothing here yields.
#pragma once

#include <cstdint>

#include "ui/classlib/scroll/scroll_pane.h"

namespace kz {

class HandleArray;
class ScrollerPane;

namespace message {
// A mouse choice in a popup list ended.
constexpr int32_t kChoiceMade = -994;
// The keyboard moved a popup list's current row.
constexpr int32_t kChoiceMoved = -1000;
}  // namespace message

class ScrollPaneControl final : public ScrollPane {
public:
    static constexpr int32_t kRowHeight = 14;
    // Keys typed within this many ticks of the last one extend the search.
    static constexpr uint32_t kTypeAheadTicks = 14;
    // A held button above or below the list scrolls a row at most this often.
    static constexpr uint32_t kAutoScrollTicks = 3;

    // Becomes the scroller's content. `choices` is not owned and must outlive the pane.
    ScrollPaneControl(ScrollerPane* scroller, HandleArray* choices);

    // Shows the vertical bar exactly when the rows do not fit, and brings the current row into
    // view.
    void UpdateScrollRange();
    // Makes the row current (the list clamps it; -1 and 0 leave none) and scrolls it into view.
    void SelectRow(int32_t row);
    int32_t GetCurrentRow() const;

    int32_t GetVLineStep(StepToward toward) override;
    int32_t AdjustVScrollDelta(int32_t dv) override;
    void Draw(GdiPort& port) override;
    // The row under the point (content coordinates) becomes current.
    void MouseMoved(const PanePoint& point) override;
    void MouseEntered(const PanePoint& point) override { MouseMoved(point); }
    // Follows the pointer until release, scrolling while it is above or below the list.
    void Click(const PanePoint& point) override;
    void MouseUp(const PanePoint& point) override;
    bool HandleKey(const KeyEvent& key) override;

private:
    int32_t CountRows() const;
    bool MoveByArrow(int16_t key);
    bool TypeAhead(char16_t character);

    HandleArray* choices_;
    Text255 typeAhead_;
    uint32_t lastKeyTicks_ = 0;
};

}  // namespace kz
