// The grid's drawing: the cells, the headers, the row labels and the ruler, each in its band.
#include "print/quick/editor/report_grid.h"

#include <algorithm>
#include <string>

#include "platform/graphics/color.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "print/quick/editor/report_grid_shared.h"
#include "print/quick/report_printing.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

using namespace report_grid;

constexpr int kTextInset = 2;
constexpr int kRulerTickStep = 10;
constexpr int kRulerLabelStep = 50;
constexpr int16_t kRulerTextSize = 9;
constexpr RGBColor kWarningColor{0xDDDD, 0, 0};
const RGBColor kSelectionColor{0x3333, 0x6666, 0xCCCC};

// An explicit choice wins. Left becomes ForceLeft rather than System, which keeps it distinct from
// no choice at all.
TextJustification JustificationOf(ReportJustification code, bool numeric) {
    switch (code) {
        case ReportJustification::Right: return TextJustification::Right;
        case ReportJustification::Centre: return TextJustification::Centre;
        case ReportJustification::Left: return TextJustification::ForceLeft;
        default: return numeric ? TextJustification::Right : TextJustification::System;
    }
}

}  // namespace

void QuickReportGridPane::DrawHeader(int column) const {
    const Rect box = HeaderRect(column);
    const QuickReportColumn& shown = definition_.columns[column - 1];
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    toolbox::SetTextFace(kBoldFace);
    // The box stops a pixel short of the right edge, where DrawHeaders draws the column's line.
    DrawTextBox(ColumnReference(definition_, shown),
                Rect(box.top + kTextInset, box.left + kTextInset, box.bottom, box.right - 1),
                TextJustification::System);
}

void QuickReportGridPane::DrawRowLabel(int row) const {
    const Rect box = RowLabelRect(row);
    std::string label;
    const int totalRow = row - LayoutRowOfTotal(0);
    // Levels count down to the grand total at 0: with three total rows the first is level 2, the
    // second level 1 and the last level 0.
    const int level = definition_.totalRowCount - totalRow;
    if (row == kTitleRow) {
        label = toolbox::GetIndexedString(kRowLabelTexts, kTitlesRowItem).ToString();
    } else if (row == kDetailRow) {
        label = toolbox::GetIndexedString(kRowLabelTexts, kDetailRowItem).ToString();
    } else if (level == 0) {
        label = toolbox::GetIndexedString(kRowLabelTexts, kGrandTotalItem).ToString();
    } else {
        label = toolbox::GetIndexedString(kRowLabelTexts, kLevelRowItem).ToString() + "\xCA" +
                std::to_string(level);
    }
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    // The underline marks the level the page breaks after. The grand total is left out, so a
    // pageBreakLevel of 0 underlines nothing, and the row test keeps out the title and detail
    // rows, for which the level means nothing.
    const bool pageBreak = row > kDetailRow && level != 0 && level == definition_.pageBreakLevel;
    toolbox::SetTextFace(pageBreak ? kBoldFace | kUnderlineFace : kBoldFace);
    const ScopedColors colours;
    // A total row needs a sorted column for its level. With one sorted column and three total
    // rows, the row of level 2 is drawn in the warning colour.
    if (row > kDetailRow && level > definition_.SortCount())
        toolbox::SetForegroundColor(kWarningColor);
    DrawTextBox(label, Rect(box.top + kTextInset, box.left + kTextInset, box.bottom, box.right),
                TextJustification::System);
}

void QuickReportGridPane::DrawTotals(const QuickReportTotalCell& cell, const Rect& box) const {
    UseLook(cell.look);
    // The same line height as in MeasureCell, so the kinds fit the row: two lines of 16 make a
    // cell of 36, and drawing starts 2 below its top and ends 2 above its bottom.
    const int lineHeight = std::max(LineHeight(), kSmallestKindLine);
    int top = box.top + kTextInset;
    for (const TotalKinds kind : total_kind::kInOrder) {
        if ((cell.kinds & kind) == 0) continue;
        // The mark is a frame of 10 by 10 pixels with a line across its middle; the name starts to
        // the right of it.
        const Rect mark(top + 2, box.left + kTextInset, top + 12, box.left + kTextInset + 10);
        toolbox::FrameRect(mark);
        toolbox::MoveTo(mark.left + 2, mark.top + 5);
        toolbox::LineTo(mark.right - 3, mark.top + 5);
        DrawTextBox(toolbox::GetIndexedString(kTotalKindNames, KindNumber(kind)),
                    Rect(top, box.left + kKindIconRoom - 1, top + lineHeight, box.right - 1),
                    TextJustification::System);
        top += lineHeight;
    }
}

void QuickReportGridPane::DrawCell(int column, int row) const {
    const QuickReportColumn& shown = definition_.columns[column - 1];
    const Rect cell = CellRect(column, row);
    // Leaves the last pixel at the bottom and right to the grid lines, which are drawn after the
    // cells.
    const Rect box(cell.top + kTextInset, cell.left + kTextInset, cell.bottom - 1, cell.right - 1);
    if (row == kTitleRow) {
        UseLook(shown.titleLook);
        DrawTextBox(shown.title, box, JustificationOf(shown.titleJustification, false));
    } else if (row == kDetailRow) {
        UseLook(shown.valueLook);
        DrawTextBox(shown.displayFormat, box, JustificationOf(shown.valueJustification, false));
    } else {
        const QuickReportTotalCell& total = shown.totals[row - LayoutRowOfTotal(1)];
        if (total.label.empty()) {
            // Gets the whole cell, not the inset box, because DrawTotals applies the inset itself.
            DrawTotals(total, cell);
        } else {
            UseLook(total.look);
            DrawTextBox(total.label, box, JustificationOf(total.justification, false));
        }
    }
    // Painted over the finished content, and with an or mode, so that the text stays readable
    // through the grey. A cell hidden both by its column and by its row is greyed once.
    if (shown.hidden || definition_.IsRowHidden(row)) {
        const ScopedPen pen;
        toolbox::SetPenMode(TransferMode::PatternOr);
        toolbox::SetPenPattern(kLightGrayPattern);
        toolbox::PaintRect(cell);
    }
}

void QuickReportGridPane::DrawRuler() const {
    // Only the left edge is used. It includes the horizontal offset, so the ruler's zero moves
    // with the first column, and it exists even when there are no columns.
    const Rect cells = CellRect(1, 1);
    const int top = RowLabelRect(RowCount()).bottom;
    const Rect band(top, cells.left, top + kRulerHeight, frame_.right);
    toolbox::EraseRect(band);
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kRulerTextSize);
    toolbox::SetTextFace(kPlainFace);
    // Starts at zero even when that is scrolled out to the left; the clip set in DrawSelf keeps
    // those ticks off the row labels.
    for (int at = 0; cells.left + at < frame_.right; at += kRulerTickStep) {
        const int x = cells.left + at;
        toolbox::MoveTo(x, band.top);
        toolbox::LineTo(x, band.top + 1);
        toolbox::MoveTo(x, band.bottom - 2);
        toolbox::LineTo(x, band.bottom - 1);
        // Ticks come every 10 units, numbers only at every fifth tick: 0, 50, 100.
        if (at % kRulerLabelStep != 0) continue;
        // Each number is centred on its tick, but the first starts at it, inside the band.
        const std::string number = std::to_string(at);
        const int left = at == 0 ? x + 1 : x - toolbox::TextWidth(number) / 2;
        toolbox::MoveTo(left, band.top + toolbox::GetFontInfo().ascent + 3);
        toolbox::DrawText(number);
    }
    // What follows marks the right end of the printable width, which only a report for the printer
    // has.
    if (definition_.destination != ReportDestination::Printer) return;
    const Rect page = DecodePrintRecord(definition_.printRecord).page;
    const int usable = page.Width() - definition_.leftMargin - definition_.rightMargin;
    const ScopedPen pen;
    const ScopedColors colours;
    // With a visible column of automatic width the line takes the warning colour; a hidden one
    // does not count.
    const bool automatic = std::ranges::any_of(definition_.columns, [](const auto& column) {
        return column.automaticWidth && !column.hidden;
    });
    if (automatic) toolbox::SetForegroundColor(kWarningColor);
    toolbox::SetPenSize(2, 1);
    toolbox::SetPenPattern(kDarkGrayPattern);
    // A page 576 wide with margins of 36 on both sides puts the line at 504 from the first column.
    // When the margins leave less than 10, it goes to 600 instead.
    const int x = cells.left + (usable < 10 ? 600 : usable);
    toolbox::MoveTo(x, frame_.top);
    toolbox::LineTo(x, band.top);
}

// The cells and the header band scroll across, the cells and the labels down: each part is drawn
// inside its own band.
void QuickReportGridPane::DrawSelf() {
    // The parts below set fonts, sizes and faces freely and rely on this to restore them at the
    // end.
    const ScopedTextState text;
    const ScopedClip clip(frame_);
    toolbox::EraseRect(frame_);
    toolbox::ResetPen();
    const int rows = RowCount();
    // Worked out once for all the parts. Without columns the last cell is an empty rectangle at
    // the start of the cells, so its right edge can be used either way.
    const Bands bands{.rows = rows,
                      .bottomRight = CellRect(definition_.ColumnCount(), rows),
                      .labelsRight = frame_.left + RowLabelWidth(),
                      .headerBottom = frame_.top + HeaderHeight()};
    // The order matters: headers and labels add their grid lines over the cells, and the selection
    // frame comes last so that nothing covers it.
    DrawCells(bands);
    DrawHeaders(bands);
    DrawRowLabels(bands);
    DrawBandEdges(bands);
    {
        const ScopedClip across(Rect(frame_.top, bands.labelsRight, frame_.bottom, frame_.right));
        DrawRuler();
    }
    DrawSelectionFrame(bands);
}

void QuickReportGridPane::DrawCells(const Bands& bands) const {
    // Keeps scrolled cells out of the header band above and the row labels at the left.
    const ScopedClip cells(
        Rect(bands.headerBottom, bands.labelsRight, frame_.bottom, frame_.right));
    for (int column = 1; column <= definition_.ColumnCount(); ++column) {
        for (int row = 1; row <= bands.rows; ++row) DrawCell(column, row);
    }
}

// Each header with the line down its right edge: grey for a width of the user's own.
void QuickReportGridPane::DrawHeaders(const Bands& bands) const {
    // Reaches down the whole frame and not just the header band, because each column's line runs
    // on to the bottom of the last row.
    const ScopedClip across(Rect(frame_.top, bands.labelsRight, frame_.bottom, frame_.right));
    for (int column = 1; column <= definition_.ColumnCount(); ++column) {
        DrawHeader(column);
        const Rect header = HeaderRect(column);
        // Made anew for each column, so that the grey pattern of one does not carry over to the
        // next.
        const ScopedPen pen;
        if (!definition_.columns[column - 1].automaticWidth) toolbox::SetPenPattern(kGrayPattern);
        toolbox::MoveTo(header.right - 1, frame_.top);
        toolbox::LineTo(header.right - 1, bands.bottomRight.bottom - 1);
    }
}

void QuickReportGridPane::DrawRowLabels(const Bands& bands) const {
    // Covers the full width, as the line under each label goes on across the cells.
    const ScopedClip down(Rect(bands.headerBottom, frame_.left, frame_.bottom, frame_.right));
    for (int row = 1; row <= bands.rows; ++row) {
        DrawRowLabel(row);
        const Rect label = RowLabelRect(row);
        toolbox::MoveTo(frame_.left, label.bottom - 1);
        // When the cells are scrolled far to the left, or there are none, the line still reaches
        // the end of the label.
        toolbox::LineTo(std::max<int>(bands.bottomRight.right, label.right) - 1, label.bottom - 1);
    }
}

// The lines under the headers and right of the labels.
void QuickReportGridPane::DrawBandEdges(const Bands& bands) const {
    toolbox::MoveTo(frame_.left, bands.headerBottom - 1);
    // Ends at the last column, but never before the right edge of the row labels.
    toolbox::LineTo(std::max<int>(bands.bottomRight.right, bands.labelsRight) - 1,
                    bands.headerBottom - 1);
    toolbox::MoveTo(bands.labelsRight - 1, frame_.top);
    toolbox::LineTo(bands.labelsRight - 1, RowLabelRect(bands.rows).bottom - 1);
}

// A cell, a column from its header down, or a row across: red while a cell is typed into.
void QuickReportGridPane::DrawSelectionFrame(const Bands& bands) const {
    // Column and row both 0 mean that nothing is selected; past this test one of them at least is
    // set.
    if (selection_.column == 0 && selection_.row == 0) return;
    Rect selected;
    if (selection_.IsCell()) {
        selected = CellRect(selection_.column, selection_.row);
    } else if (selection_.IsColumn()) {
        const Rect header = HeaderRect(selection_.column);
        selected = Rect(header.top, header.left, RowLabelRect(bands.rows).bottom, header.right);
    } else {
        // Neither a cell nor a column, so only the row is set. The frame takes in the label and
        // runs to the last column, or around the label alone when the cells end before it.
        const Rect label = RowLabelRect(selection_.row);
        selected = Rect(label.top, label.left, label.bottom,
                        std::max(bands.bottomRight.right, label.right));
    }
    const ScopedPen pen;
    toolbox::SetPenSize(2, 2);
    const ScopedColors colours;
    toolbox::SetForegroundColor(editing_ ? kWarningColor : kSelectionColor);
    toolbox::FrameRect(selected);
}

}  // namespace kz
