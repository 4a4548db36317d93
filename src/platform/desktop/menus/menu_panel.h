// One open menu on the screen. Rows that head a column start one beside the last; a menu taller
// than the screen scrolls.
#pragma once

#include <memory>
#include <optional>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/menus/menu_model.h"

namespace kz {

struct MenuPlacement {
    Point topLeft;
    int rowAtTop = 0;                   // the row that is to lie at `topLeft`
    std::optional<int> otherwiseRight;  // where its right edge goes if it does not fit
    bool keepTop = false;               // scroll rather than move up
};

class MenuPanel {
public:
    static constexpr int kNoRow = -1;

    MenuPanel(MenuModel model, const MenuPlacement& placement);

    // Height in v, width in h, were there room for all of it.
    static Point SizeOf(MenuModel model) { return MenuPanel(std::move(model)).Measure(); }

    Rect Bounds() const { return window_->Outline(); }
    // Null when no row is highlighted.
    const MenuRow* HotRow() const;
    int HotIndex() const { return hot_; }
    MenuPlacement SubmenuPlacement() const;
    // Of the highlighted row or cell; empty when there is nothing to choose.
    MenuAction HotAction() const;

    // Highlights what is under the mouse, which may be nothing.
    void Track(Point mouse);
    // Scrolls if the mouse rests on one of the arrows.
    void ScrollUnder(Point mouse);
    void ScrollBy(int rows);
    // To the next selectable row in the direction, going round.
    void Step(int direction);
    // To the next row that answers to the character. Tells whether it is the only such row.
    bool JumpTo(char typed);
    void Highlight(int row);

private:
    explicit MenuPanel(MenuModel model) : model_(std::move(model)) {}

    int RowCount() const { return static_cast<int>(model_.rows.size()); }
    Point Measure();
    Rect RowArea() const;
    Rect RowRect(int row) const;
    int RowAt(Point local) const;
    void ScrollTo(int offset);
    void Draw() const;
    void DrawRow(int row) const;

    MenuModel model_;
    // Each row's place in the columns, as though nothing scrolled; taller than a Rect can be.
    struct RowBox {
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = 0;
        bool Contains(int v, int h) const {
            return v >= top && v < bottom && h >= left && h < right;
        }
    };
    std::vector<RowBox> rowBoxes_;
    int rowsHeight_ = 0;  // of the tallest column
    int textLeft_ = 0;
    bool scrolls_ = false;
    int scrollOffset_ = 0;
    int hot_ = kNoRow;
    MenuAction canvasAction_;
    std::unique_ptr<DesktopWindow> window_;
};

}  // namespace kz
