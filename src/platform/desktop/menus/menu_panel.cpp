/*
 * Measures a menu, fits it to the screen, and then draws, scrolls and highlights it in a window of
 * its own. Measure lays the rows out in unscrolled coordinates; RowRect and RowAt convert between
 * those and the window's pixels by way of the scroll offset. Highlighting redraws single rows, or
 * everything if it has to scroll. A menu with a canvas skips the rows and leaves size, drawing and
 * tracking to the canvas.
 */
#include "platform/desktop/menus/menu_panel.h"

#include <algorithm>
#include <utility>

#include "platform/desktop/paint.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

using Align = Painter::Align;

constexpr int kRowHeight = theme::kMenuRowHeight;
constexpr int kSeparatorHeight = 9;
constexpr int kPadding = 4;
constexpr int kScrollArrowHeight = 16;
constexpr int kMarkColumn = theme::kMenuMarkColumn;
constexpr int kIconSide = 16;
constexpr int kIconColumn = 22;
constexpr int kShortcutGap = 28;
constexpr int kRightMargin = 14;
constexpr int kSubmenuArrowColumn = 16;
constexpr int kLeastWidth = 120;

// Moves a span as little as it takes to lie between the limits; the start wins.
int FitSpan(int start, int length, int lowest, int highest) {
    // Within 0 to 100, a span of 30 at 90 moves to 70. One of 120 would have to start at -20, so
    // it starts at 0 and runs over the end.
    return std::max(std::min(start, highest - length), lowest);
}

}  // namespace

bool MenuRow::AnswersTo(char typed) const {
    // An empty text falls back on the access key, even if that is 0, because front() must not be
    // called on an empty string.
    const char own = accessKey != 0 || text.empty() ? accessKey : text.front();
    return IsSelectable() && MacRomanUpper(own) == MacRomanUpper(typed);
}

MenuPanel::MenuPanel(MenuModel model, const MenuPlacement& placement) : model_(std::move(model)) {
    Rect room = ScreenSurface().bounds.Inset(theme::kBorderWidth, theme::kBorderWidth);
    // With less room above, the height below is cut down, so a long menu scrolls from here.
    if (placement.keepTop) room.top = placement.topLeft.v;

    // Measure comes first because it fills rowBoxes_, and scrolls_ must be set before RowArea is
    // used.
    const Point wanted = Measure();
    const int width = std::clamp<int>(wanted.h, 0, std::max(room.Width(), 0));
    const int height = std::clamp<int>(wanted.v, 0, std::max(room.Height(), 0));
    scrolls_ = !model_.canvas && wanted.v > height;

    const int firstRow = std::clamp(placement.rowAtTop, 0, std::max(RowCount() - 1, 0));
    const int rowOffset = model_.canvas || rowBoxes_.empty() ? 0 : rowBoxes_[firstRow].top;
    int left = placement.topLeft.h;
    // A submenu that does not fit on the right flips to the other side of its parent row; other
    // menus are pushed back from the screen's edge.
    if (left + width > room.right) left = placement.otherwiseRight.value_or(room.right) - width;
    left = FitSpan(left, width, room.left, room.right);
    const int top = FitSpan(placement.topLeft.v - rowOffset, height, room.top, room.bottom);

    // A program's drawing may reach its corners.
    const FrameStyle style{model_.canvas ? FrameKind::Shadowed : FrameKind::Rounded};
    window_ = std::make_unique<DesktopWindow>(style, Rect(top, left, top + height, left + width),
                                              StackLevel::Overlay);
    window_->SetVisible(true);
    if (model_.canvas) {
        model_.canvas->Draw(*window_);
    } else {
        // Solves for the offset that puts the chosen row at the wanted height. With the window at
        // 1, a row area starting at 16, a row offset of 500 and a wanted 300, it gives 500 - (300
        // - 1 - 16) = 217, and 1 + 16 + 500 - 217 is 300 again. ScrollTo limits the result and
        // does the first drawing.
        ScrollTo(rowOffset - (placement.topLeft.v - top - RowArea().top));
    }
}

// Needs no window, so SizeOf can call it on a panel that has none. The rows are gone through
// twice, because the widest row sets the width of every column.
Point MenuPanel::Measure() {
    if (model_.canvas) return model_.canvas->Size();
    int textWidth = 0;
    int tailWidth = 0;
    int ownWidth = 0;
    textLeft_ = kMarkColumn;
    std::vector<int> heights;
    for (const MenuRow& row : model_.rows) {
        if (row.separator) {
            heights.push_back(kSeparatorHeight);
            continue;
        }
        if (row.measure) {
            const Point size = row.measure();
            heights.push_back(std::max<int>(size.v, 1));
            ownWidth = std::max<int>(ownWidth, size.h);
            continue;
        }
        heights.push_back(kRowHeight);
        textWidth = std::max(textWidth, SystemTextWidth(row.text, row.face));
        // One row with an icon moves the text of all rows over, which keeps them aligned.
        if (row.drawIcon) textLeft_ = kMarkColumn + kIconColumn;
        if (row.submenu) tailWidth = std::max(tailWidth, kSubmenuArrowColumn);
        if (!row.shortcut.empty()) {
            tailWidth = std::max(tailWidth, kShortcutGap + SystemTextWidth(row.shortcut));
        }
    }
    // The tail is the larger of arrow and shortcut, not their sum. With text starting at 20, a
    // text of 80 and a shortcut of 22, the width is 20 + 80 + 50 + 14 = 164; short rows still get
    // 120.
    const int columnWidth =
        std::max({textLeft_ + textWidth + tailWidth + kRightMargin, kLeastWidth, ownWidth});
    rowBoxes_.clear();
    rowsHeight_ = 0;
    int column = 0;
    int top = 0;
    for (size_t row = 0; row < heights.size(); ++row) {
        // A break on the very first row is ignored, as it would leave an empty column before it.
        if (model_.rows[row].columnBreak && row > 0) {
            ++column;
            top = 0;
        }
        rowBoxes_.push_back({.top = top,
                             .bottom = top + heights[row],
                             .left = column * columnWidth,
                             .right = (column + 1) * columnWidth});
        top += heights[row];
        rowsHeight_ = std::max(rowsHeight_, top);
    }
    // Only the answer is capped; rowsHeight_ keeps the full height, which scrolling needs.
    return {std::min<int>(rowsHeight_ + 2 * kPadding, INT16_MAX),
            std::min<int>((column + 1) * columnWidth, INT16_MAX)};
}

Rect MenuPanel::RowArea() const {
    return window_->Pixels().bounds.Inset(0, scrolls_ ? kScrollArrowHeight : kPadding);
}

Rect MenuPanel::RowRect(int row) const {
    const Rect area = RowArea();
    // With the area starting at 16 and an offset of 100, a row at 120 lands at 36.
    const int shift = area.top - scrollOffset_;
    const RowBox& box = rowBoxes_[row];
    return ClampedRect(box.top + shift, area.left + box.left, box.bottom + shift,
                       area.left + box.right);
}

int MenuPanel::RowAt(Point local) const {
    const Rect area = RowArea();
    // Without this check, a point on a scroll arrow would find a row that is scrolled out of
    // sight.
    if (!area.Contains(local)) return kNoRow;
    const int v = local.v - area.top + scrollOffset_;
    const int h = local.h - area.left;
    const auto box =
        std::ranges::find_if(rowBoxes_, [&](const RowBox& row) { return row.Contains(v, h); });
    return box == rowBoxes_.end() ? kNoRow : static_cast<int>(box - rowBoxes_.begin());
}

const MenuRow* MenuPanel::HotRow() const {
    return hot_ == kNoRow ? nullptr : &model_.rows[hot_];
}

MenuPlacement MenuPanel::SubmenuPlacement() const {
    constexpr int kOverlap = 2;
    const Rect& content = window_->Content();
    const Rect row = RowRect(hot_);
    // Needs a highlighted row. Raising the submenu by its own padding puts its first row level
    // with the row it belongs to.
    return {.topLeft = {content.top + row.top - kPadding, content.left + row.right - kOverlap},
            .otherwiseRight = content.left + row.left + kOverlap};
}

MenuAction MenuPanel::HotAction() const {
    // Canvas menus get here with the action of the last Track; a row menu with no highlight
    // answers the empty one.
    return HotRow() != nullptr ? HotRow()->action : canvasAction_;
}

void MenuPanel::Track(Point mouse) {
    if (model_.canvas) {
        canvasAction_ = model_.canvas->Track(*window_, mouse);
        return;
    }
    const int row = RowAt(mouse - window_->Content().TopLeft());
    Highlight(row != kNoRow && model_.rows[row].IsSelectable() ? row : kNoRow);
}

void MenuPanel::ScrollUnder(Point mouse) {
    if (!window_->Content().Contains(mouse)) return;
    const int v = mouse.v - window_->Content().top;
    // In a menu that does not scroll these strips are plain padding, and ScrollBy does nothing.
    if (v < RowArea().top) ScrollBy(-1);
    if (v >= RowArea().bottom) ScrollBy(1);
}

void MenuPanel::ScrollBy(int rows) {
    if (scrolls_) ScrollTo(scrollOffset_ + rows * kRowHeight);
}

void MenuPanel::ScrollTo(int offset) {
    // If all rows fit, the upper limit is 0 and the offset stays there.
    scrollOffset_ = std::clamp(offset, 0, std::max(rowsHeight_ - RowArea().Height(), 0));
    Draw();
}

void MenuPanel::Step(int direction) {
    // With nothing highlighted, stepping back starts from row 0 and so reaches the last row; from
    // -1 it would land on the last but one. Stepping forward from -1 reaches row 0 as it is.
    int row = hot_ == kNoRow && direction < 0 ? 0 : hot_;
    for (int tried = 0; tried < RowCount(); ++tried) {
        row = (row + direction + RowCount()) % RowCount();
        if (model_.rows[row].IsSelectable()) return Highlight(row);
    }
}

bool MenuPanel::JumpTo(char typed) {
    std::vector<int> matches;
    for (int step = 1; step <= RowCount(); ++step) {
        // The search starts after the highlighted row and ends on it. If rows 1 and 4 match and 1
        // is highlighted, 4 comes first, so repeated typing goes round the matches.
        const int row = (hot_ + step) % RowCount();
        if (model_.rows[row].AnswersTo(typed)) matches.push_back(row);
    }
    if (!matches.empty()) Highlight(matches.front());
    return matches.size() == 1;
}

void MenuPanel::Highlight(int row) {
    // hot_ changes before any drawing, since DrawRow compares against it; the previous row is then
    // drawn plain.
    const int previous = std::exchange(hot_, row);
    if (previous == row) return;
    if (previous != kNoRow) DrawRow(previous);
    if (row == kNoRow) return;

    const RowBox& box = rowBoxes_[row];
    // Scrolls as little as will show the row. With 100 visible from offset 0, a row from 90 to 110
    // gives 10. For a row taller than the area, its top wins.
    const int inView =
        std::min<int>(std::max<int>(scrollOffset_, box.bottom - RowArea().Height()), box.top);
    if (inView != scrollOffset_) return ScrollTo(inView);
    DrawRow(row);
}

void MenuPanel::Draw() const {
    const Painter painter(window_->Pixels());
    const Rect area = RowArea();
    painter.Fill(window_->Pixels().bounds, theme::kMenu);
    for (int row = 0; row < RowCount(); ++row) {
        if (!RowRect(row).Intersection(area).IsEmpty()) DrawRow(row);
    }
    if (!scrolls_) return;

    const auto ink = [](bool more) { return more ? theme::kSecondaryText : theme::kDivider; };
    // An arrow is dimmed when there is nothing more to scroll to on its side.
    painter.Stroke({area.top - kScrollArrowHeight / 2, area.Center().h}, {{-4, 2}, {0, -2}, {4, 2}},
                   1.4f, ink(scrollOffset_ > 0));
    painter.Stroke({area.bottom + kScrollArrowHeight / 2, area.Center().h},
                   {{-4, -2}, {0, 2}, {4, -2}}, 1.4f,
                   ink(scrollOffset_ + area.Height() < rowsHeight_));
}

void MenuPanel::DrawRow(int index) const {
    const MenuRow& row = model_.rows[index];
    const Rect rect = RowRect(index);
    const int middle = rect.Center().v;
    // Clipping to the row area keeps a partly scrolled row from painting over the arrows.
    const Painter painter(window_->Pixels(), RowArea());
    // Wipes out an earlier highlight, as rows are also redrawn singly.
    painter.Fill(rect, theme::kMenu);
    if (row.draw) return row.draw(window_->Pixels(), rect, index == hot_);
    if (row.separator) {
        painter.Fill(Rect(middle, rect.left, middle + 1, rect.right).Inset(2 * kPadding, 0),
                     theme::kDivider);
        return;
    }

    const bool hot = index == hot_;
    const auto ink = [&](Color usual) {
        return hot ? kWhitePixel : row.enabled ? usual : theme::kDisabledText;
    };
    if (hot) painter.FillRounded(rect.Inset(kPadding, 0), 4, theme::kAccent);

    const Rect markBox(rect.top, rect.left + kPadding, rect.bottom, rect.left + kMarkColumn);
    if (row.checked) {
        painter.Stroke(markBox.Center(), {{-4, 0.5f}, {-1.5f, 3}, {3.5f, -3.5f}}, 1.5f,
                       ink(theme::kText));
    } else if (row.mark != 0) {
        painter.Text({&row.mark, 1}, markBox, Align::Center, ink(theme::kText));
    }

    const Rect iconBox(middle - kIconSide / 2, rect.left + kMarkColumn, middle + kIconSide / 2,
                       rect.left + kMarkColumn + kIconSide);
    // The icon's callback gets the surface without the painter's clip, so an icon that is partly
    // out of view is left out.
    if (row.drawIcon && RowArea().Intersection(iconBox) == iconBox) {
        row.drawIcon(window_->Pixels(), iconBox);
    }

    // Text and shortcut share this box from opposite ends; the tail width allowed for in Measure
    // keeps them apart.
    const Rect textBox(rect.top, rect.left + textLeft_, rect.bottom, rect.right - kRightMargin);
    painter.Text(row.text, textBox, Align::Left, ink(theme::kText), row.face);
    painter.Text(row.shortcut, textBox, Align::Right, ink(theme::kSecondaryText));
    if (row.submenu) {
        painter.Stroke({middle, textBox.right}, {{-3, -3.5f}, {0.5f, 0}, {-3, 3.5f}}, 1.4f,
                       ink(theme::kSecondaryText));
    }
}

}  // namespace kz
