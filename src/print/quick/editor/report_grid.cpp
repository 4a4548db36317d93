/*
 * Keeps the measurements of the report grid and turns them into places in the window. Recompute
 * stores widths and heights in the definition, and the rectangle methods add those up from the
 * frame's corner, less the scroll offsets; the hit tests then search these rectangles. Changed
 * therefore has to run after an edit of the definition, since until then rectangles, hit tests and
 * scroll ranges use the old sizes. Columns and rows count from 1 while the definition's arrays
 * count from 0, and the hit tests answer 0 for nothing found.
 */
#include "print/quick/editor/report_grid.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/resources.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "print/quick/editor/report_grid_shared.h"
#include "print/quick/report_printing.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

using namespace report_grid;

// What an arrow of a scroll bar moves the cells by.
constexpr int kScrollStep = 16;
// Added to the height of a cell's text and taken off the width the text wraps in.
constexpr int kCellPadding = 4;
constexpr int kEdgeSlack = 2;
constexpr int kAutomaticWidthRoom = 13;
constexpr int kEmptyTotalRowHeight = 19;

// Counts the kinds set in the mask, which is the number of lines they take in a cell: sum and
// count together give 2.
int CountKinds(TotalKinds kinds) {
    return static_cast<int>(std::ranges::count_if(
        total_kind::kInOrder, [kinds](TotalKinds kind) { return (kinds & kind) != 0; }));
}

}  // namespace

// The pane and its layout work on the caller's definition itself, not on a copy, so the definition
// must outlive the pane. Nothing is measured here; sizes stay as the definition has them until
// Recompute runs.
QuickReportGridPane::QuickReportGridPane(QuickReportDefinition& definition,
                                         std::function<void()> changed)
    : definition_(definition), layout_(definition), changed_(std::move(changed)) {
    classId_ = "Rept"_code;
    focusable_ = true;
}

void QuickReportGridPane::Changed() {
    // Measuring comes first, so that the callback already finds the new sizes and scroll ranges.
    Recompute();
    Invalidate();
    if (changed_) changed_();
}

void QuickReportGridPane::Select(GridSelection selection) {
    // Typing ends while selection_ still names the cell that was typed into. The callback runs for
    // a new selection too, though the definition's sizes are not worked out again.
    EndEdit();
    selection_ = selection;
    Invalidate();
    if (changed_) changed_();
}

int QuickReportGridPane::HeaderHeight() const {
    // Restores the caller's font settings, so this can be called in the middle of drawing or
    // measuring.
    const ScopedTextState text;
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    return LineHeight() + kCellPadding;
}

int QuickReportGridPane::RowLabelWidth() const {
    const ScopedTextState text;
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    toolbox::SetTextFace(kBoldFace);
    int widest = 0;
    for (int16_t item = kTitlesRowItem; item <= kGrandTotalItem; ++item) {
        // The level label is measured with two digits after it, to leave room for level numbers up
        // to 99. The literal is split because a hex escape would otherwise take the 8s in as
        // further digits.
        std::string label = toolbox::GetIndexedString(kRowLabelTexts, item).ToString();
        if (item == kLevelRowItem)
            label +=
                "\xCA"
                "88";
        widest = std::max(widest, toolbox::TextWidth(label));
    }
    return widest + 10;
}

int QuickReportGridPane::RowCount() const {
    // The layout row of the last total is also the number of rows, as rows count from 1.
    return LayoutRowOfTotal(definition_.totalRowCount);
}

Rect QuickReportGridPane::HeaderRect(int column) const {
    int left = frame_.left + RowLabelWidth() - horizontalOffset_;
    for (int index = 1; index < column; ++index) left += definition_.columns[index - 1].width;
    // Column 0 and the column after the last give an empty rectangle at the left or right end of
    // the cells, so a grid without columns still has an edge to draw to.
    const int width = column >= 1 && column <= definition_.ColumnCount()
                          ? definition_.columns[column - 1].width
                          : 0;
    return Rect(frame_.top, left, frame_.top + HeaderHeight(), left + width);
}

Rect QuickReportGridPane::RowLabelRect(int row) const {
    // Unlike HeaderRect this has no answer for a row outside the layout: row must lie between 1
    // and RowCount().
    int top = frame_.top + HeaderHeight() - verticalOffset_;
    for (int index = 1; index < row; ++index) top += definition_.rowHeights[index - 1];
    return Rect(top, frame_.left, top + definition_.rowHeights[row - 1],
                frame_.left + RowLabelWidth());
}

Rect QuickReportGridPane::CellRect(int column, int row) const {
    const Rect header = HeaderRect(column);
    const Rect label = RowLabelRect(row);
    return Rect(label.top, header.left, label.bottom, header.right);
}

int QuickReportGridPane::ColumnAt(Point point) const {
    for (int column = 1; column <= definition_.ColumnCount(); ++column) {
        const Rect header = HeaderRect(column);
        // The right edge belongs to the next column, so neighbours never both match, and a column
        // of width 0 is never found.
        if (point.h >= header.left && point.h < header.right) return column;
    }
    return 0;
}

int QuickReportGridPane::RowAt(Point point) const {
    for (int row = 1; row <= RowCount(); ++row) {
        const Rect label = RowLabelRect(row);
        if (point.v >= label.top && point.v < label.bottom) return row;
    }
    return 0;
}

int QuickReportGridPane::ResizeEdgeAt(Point point) const {
    for (int column = 1; column <= definition_.ColumnCount(); ++column) {
        // The edge is caught up to 2 pixels to either side; where two edges lie that close
        // together, the left column wins.
        if (std::abs(point.h - HeaderRect(column).right) <= kEdgeSlack) return column;
    }
    return 0;
}

// --- Heights and widths

int QuickReportGridPane::MeasureCell(int column, int row) const {
    const QuickReportColumn& shown = definition_.columns[column - 1];
    // Leaves the text's look set as the current font, since LineHeight measures whatever font is
    // current. Recompute restores the font afterwards.
    const auto textHeight = [&](const ReportTextLook& look, std::string_view text) {
        UseLook(look);
        // A column of automatic width grows to its longest line and never wraps, so only returns
        // make lines: "a\rb" counts as 2, an empty text as 1.
        if (shown.automaticWidth || text.empty()) {
            return (static_cast<int>(std::ranges::count(text, '\r')) + 1) * LineHeight();
        }
        return MeasureTextBox(text, std::max(1, shown.width - kCellPadding)).height;
    };
    if (row == kTitleRow) return kCellPadding + textHeight(shown.titleLook, shown.title);
    if (row == kDetailRow) return kCellPadding + textHeight(shown.valueLook, shown.displayFormat);
    const QuickReportTotalCell& cell = shown.totals[row - LayoutRowOfTotal(1)];
    // A label replaces the totals, just as DrawCell shows one or the other. Without a label each
    // chosen kind takes a line, and a cell with no kinds keeps the height of one.
    if (!cell.label.empty()) return kCellPadding + textHeight(cell.look, cell.label);
    UseLook(cell.look);
    return kCellPadding +
           std::max(1, CountKinds(cell.kinds)) * std::max(LineHeight(), kSmallestKindLine);
}

int QuickReportGridPane::AutomaticWidth(int column) const {
    const QuickReportColumn& shown = definition_.columns[column - 1];
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    toolbox::SetTextFace(kBoldFace);
    int widest = toolbox::TextWidth(ColumnReference(definition_, shown));
    widest = std::max(widest, WidestLine(shown.titleLook, shown.title));
    widest = std::max(widest, WidestLine(shown.valueLook, shown.displayFormat));
    // Totals count only where no label hides them, each with the room its mark takes at the left.
    for (const QuickReportTotalCell& cell : shown.totals) {
        widest = std::max(widest, WidestLine(cell.look, cell.label));
        if (!cell.label.empty()) continue;
        for (const TotalKinds kind : total_kind::kInOrder) {
            if ((cell.kinds & kind) == 0) continue;
            const PString255 name = toolbox::GetIndexedString(kTotalKindNames, KindNumber(kind));
            widest = std::max(widest, toolbox::StringWidth(name) + kKindIconRoom);
        }
    }
    return widest + kAutomaticWidthRoom;
}

void QuickReportGridPane::Recompute() {
    const ScopedTextState text;
    for (int column = 1; column <= definition_.ColumnCount(); ++column) {
        QuickReportColumn& shown = definition_.columns[column - 1];
        // Only automatic widths are replaced; a width the user set stays and decides where the
        // text wraps.
        if (shown.automaticWidth) shown.width = static_cast<int16_t>(AutomaticWidth(column));
        shown.titleHeight = static_cast<int16_t>(MeasureCell(column, kTitleRow));
        shown.detailHeight = static_cast<int16_t>(MeasureCell(column, kDetailRow));
        for (int row = LayoutRowOfTotal(1); row <= RowCount(); ++row) {
            shown.totals[row - LayoutRowOfTotal(1)].cellHeight =
                static_cast<int16_t>(MeasureCell(column, row));
        }
    }
    // Measuring has left the look of the last cell set, and the default heights below need the
    // application font.
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    for (int row = 1; row <= RowCount(); ++row) {
        int height = row <= kDetailRow ? LineHeight() + kCellPadding : kEmptyTotalRowHeight;
        // The default heights serve only a grid without columns. Otherwise the tallest cell
        // decides: cells of 16, 30 and 19 make a row of 30. Hidden columns count too, as they are
        // still drawn.
        if (!definition_.columns.empty()) height = 0;
        for (const QuickReportColumn& shown : definition_.columns) {
            const int cell = row == kTitleRow ? shown.titleHeight
                             : row == kDetailRow
                                 ? shown.detailHeight
                                 : shown.totals[row - LayoutRowOfTotal(1)].cellHeight;
            height = std::max(height, cell);
        }
        definition_.rowHeights[row - 1] = static_cast<int16_t>(height);
    }
    // Has to come last, because the ranges add up the widths and row heights just stored.
    UpdateScrollBars();
}

// --- Scrolling

int QuickReportGridPane::HorizontalRange() const {
    int width = 0;
    for (const QuickReportColumn& column : definition_.columns) width += column.width;
    // Cells 500 wide with 300 showing leave a range of 200. Never negative, which the clamps of
    // the offsets rely on.
    return std::max(0, width - (frame_.Width() - RowLabelWidth()));
}

int QuickReportGridPane::VerticalRange() const {
    int height = 0;
    for (int row = 1; row <= RowCount(); ++row) height += definition_.rowHeights[row - 1];
    // The ruler lies below the last row and scrolls with it, so its height is part of the content.
    return std::max(0, height + kRulerHeight - (frame_.Height() - HeaderHeight()));
}

void QuickReportGridPane::UpdateScrollBars() {
    const auto update = [](ScrollBarItem* bar, int& offset, int range) {
        // Content that shrank pulls the offset back into range, even when there is no bar to show
        // it.
        offset = std::clamp(offset, 0, range);
        if (bar == nullptr) return;
        bar->SetRange(0, static_cast<int16_t>(std::min<int>(range, INT16_MAX)));
        bar->SetValue(static_cast<int16_t>(offset));
    };
    update(GetHorizontalScrollBar(), horizontalOffset_, HorizontalRange());
    update(GetVerticalScrollBar(), verticalOffset_, VerticalRange());
}

bool QuickReportGridPane::ScrollRequest(ControlPart part, int16_t oldValue, int16_t& newValue,
                                        bool horizontal) {
    const int range = horizontal ? HorizontalRange() : VerticalRange();
    // A page is a step less than what shows, so that a strip of the old view stays visible: 200
    // showing moves by 184. In a tiny frame a page still moves by at least one step.
    const int page = horizontal ? frame_.Width() - RowLabelWidth() - kScrollStep
                                : frame_.Height() - HeaderHeight() - kScrollStep;
    int wanted = newValue;
    switch (part) {
        case kUpArrowPart: wanted = oldValue - kScrollStep; break;
        case kDownArrowPart: wanted = oldValue + kScrollStep; break;
        case kPageUpPart: wanted = oldValue - std::max(page, kScrollStep); break;
        case kPageDownPart: wanted = oldValue + std::max(page, kScrollStep); break;
        default: break;
    }
    wanted = std::clamp(wanted, 0, range);
    // An arrow or page press at the end of the range changes nothing and is refused, without
    // ending the typing. The thumb is let through even when its value is the old one.
    if (wanted == oldValue && part != kThumbPart) return false;
    // Typing ends before the offset changes, while the cell is still where it was typed into.
    if (editing_) EndEdit();
    (horizontal ? horizontalOffset_ : verticalOffset_) = wanted;
    // Hands the clamped value back to the caller: an up arrow at 10 asks for -6 and gets 0.
    newValue = static_cast<int16_t>(wanted);
    Invalidate();
    return true;
}

}  // namespace kz
