#include "print/quick/editor/report_grid.h"

#include "print/quick/report_printing.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "db/files/structure.h"
#include "editors/formula_editor.h"
#include "editors/table_titles.h"
#include "forms/dialogs/criteria_pane.h"
#include "foundation/resources.h"
#include "language/code/method_code.h"
#include "platform/graphics/color.h"
#include "platform/ref32.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/scheduler.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/drag_record.h"
#include "ui/toolkit/kit/format_popup_menu.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

// 'STR#' 137: the labels of the rows; 'STR#' 135: the names of the total kinds.
constexpr int16_t kRowLabelTexts = 137;
constexpr int16_t kTitlesRowItem = 1;
constexpr int16_t kDetailRowItem = 2;
constexpr int16_t kLevelRowItem = 3;
constexpr int16_t kGrandTotalItem = 4;
constexpr int16_t kTotalKindNames = 135;

constexpr int kRulerHeight = 16;
// What an arrow of a scroll bar moves the cells by.
constexpr int kScrollStep = 16;
constexpr int kCellPadding = 4;
constexpr int kTextInset = 2;
constexpr int kEdgeSlack = 2;
constexpr int kAutomaticWidthRoom = 13;
constexpr int kKindIconRoom = 20;
constexpr int kSmallestKindLine = 15;
constexpr int kEmptyTotalRowHeight = 19;
constexpr int kRulerTickStep = 10;
constexpr int kRulerLabelStep = 50;
constexpr int16_t kRulerTextSize = 9;
constexpr uint8_t kFirstPrintable = 32;
constexpr RGBColor kWarningColor{0xDDDD, 0, 0};
// The format pop-up's styles: Plain, then a face bit each, from the lowest.
constexpr int kPlainStyleItem = 1;
constexpr int kFirstFaceStyleItem = 2;
// The formula editor's mode for the content of a column.
constexpr int16_t kColumnFormulaMode = 3;

const RGBColor kSelectionColor{0x3333, 0x6666, 0xCCCC};

void UseLook(const ReportTextLook& look) {
    toolbox::SetTextFont(look.font);
    toolbox::SetTextSize(look.size);
    toolbox::SetTextFace(look.face);
}

int LineHeight() {
    return toolbox::GetFontInfo().LineHeight();
}

TextJustification JustificationOf(ReportJustification code, bool numeric) {
    switch (code) {
        case ReportJustification::Right: return TextJustification::Right;
        case ReportJustification::Centre: return TextJustification::Centre;
        case ReportJustification::Left: return TextJustification::ForceLeft;
        default: return numeric ? TextJustification::Right : TextJustification::System;
    }
}

int CountKinds(TotalKinds kinds) {
    return static_cast<int>(std::ranges::count_if(
        total_kind::kInOrder, [kinds](TotalKinds kind) { return (kinds & kind) != 0; }));
}

int KindNumber(TotalKinds kind) {
    const auto at = std::ranges::find(total_kind::kInOrder, kind);
    return static_cast<int>(at - total_kind::kInOrder.begin()) + 1;
}

}  // namespace

QuickReportGridPane::QuickReportGridPane(QuickReportDefinition& definition,
                                         std::function<void()> changed)
    : definition_(definition), layout_(definition), changed_(std::move(changed)) {
    classId_ = "Rept"_code;
    focusable_ = true;
}

void QuickReportGridPane::Changed() {
    Recompute();
    Invalidate();
    if (changed_) changed_();
}

void QuickReportGridPane::Select(GridSelection selection) {
    EndEdit();
    selection_ = selection;
    Invalidate();
    if (changed_) changed_();
}

int QuickReportGridPane::HeaderHeight() const {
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
    return LayoutRowOfTotal(definition_.totalRowCount);
}

Rect QuickReportGridPane::HeaderRect(int column) const {
    int left = frame_.left + RowLabelWidth() - horizontalOffset_;
    for (int index = 1; index < column; ++index) left += definition_.columns[index - 1].width;
    const int width = column >= 1 && column <= definition_.ColumnCount()
                          ? definition_.columns[column - 1].width
                          : 0;
    return Rect(frame_.top, left, frame_.top + HeaderHeight(), left + width);
}

Rect QuickReportGridPane::RowLabelRect(int row) const {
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
        if (std::abs(point.h - HeaderRect(column).right) <= kEdgeSlack) return column;
    }
    return 0;
}

// --- Heights and widths

int QuickReportGridPane::MeasureCell(int column, int row) const {
    const QuickReportColumn& shown = definition_.columns[column - 1];
    const auto textHeight = [&](const ReportTextLook& look, std::string_view text) {
        UseLook(look);
        if (shown.automaticWidth || text.empty()) {
            return (static_cast<int>(std::ranges::count(text, '\r')) + 1) * LineHeight();
        }
        return MeasureTextBox(text, std::max(1, shown.width - kCellPadding)).height;
    };
    if (row == kTitleRow) return kCellPadding + textHeight(shown.titleLook, shown.title);
    if (row == kDetailRow) return kCellPadding + textHeight(shown.valueLook, shown.displayFormat);
    const QuickReportTotalCell& cell = shown.totals[row - LayoutRowOfTotal(1)];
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
        if (shown.automaticWidth) shown.width = static_cast<int16_t>(AutomaticWidth(column));
        shown.titleHeight = static_cast<int16_t>(MeasureCell(column, kTitleRow));
        shown.detailHeight = static_cast<int16_t>(MeasureCell(column, kDetailRow));
        for (int row = LayoutRowOfTotal(1); row <= RowCount(); ++row) {
            shown.totals[row - LayoutRowOfTotal(1)].cellHeight =
                static_cast<int16_t>(MeasureCell(column, row));
        }
    }
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    for (int row = 1; row <= RowCount(); ++row) {
        int height = row <= kDetailRow ? LineHeight() + kCellPadding : kEmptyTotalRowHeight;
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
    UpdateScrollBars();
}

// --- Drawing

void QuickReportGridPane::DrawHeader(int column) const {
    const Rect box = HeaderRect(column);
    const QuickReportColumn& shown = definition_.columns[column - 1];
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    toolbox::SetTextFace(kBoldFace);
    DrawTextBox(ColumnReference(definition_, shown),
                Rect(box.top + kTextInset, box.left + kTextInset, box.bottom, box.right - 1),
                TextJustification::System);
}

void QuickReportGridPane::DrawRowLabel(int row) const {
    const Rect box = RowLabelRect(row);
    std::string label;
    const int totalRow = row - LayoutRowOfTotal(0);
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
    const bool pageBreak = row > kDetailRow && level != 0 && level == definition_.pageBreakLevel;
    toolbox::SetTextFace(pageBreak ? kBoldFace | kUnderlineFace : kBoldFace);
    const ScopedColors colours;
    if (row > kDetailRow && level > definition_.SortCount())
        toolbox::SetForegroundColor(kWarningColor);
    DrawTextBox(label, Rect(box.top + kTextInset, box.left + kTextInset, box.bottom, box.right),
                TextJustification::System);
}

void QuickReportGridPane::DrawTotals(const QuickReportTotalCell& cell, const Rect& box) const {
    UseLook(cell.look);
    const int lineHeight = std::max(LineHeight(), kSmallestKindLine);
    int top = box.top + kTextInset;
    for (const TotalKinds kind : total_kind::kInOrder) {
        if ((cell.kinds & kind) == 0) continue;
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
            DrawTotals(total, cell);
        } else {
            UseLook(total.look);
            DrawTextBox(total.label, box, JustificationOf(total.justification, false));
        }
    }
    if (shown.hidden || definition_.IsRowHidden(row)) {
        const ScopedPen pen;
        toolbox::SetPenMode(TransferMode::PatternOr);
        toolbox::SetPenPattern(kLightGrayPattern);
        toolbox::PaintRect(cell);
    }
}

void QuickReportGridPane::DrawRuler() const {
    const Rect cells = CellRect(1, 1);
    const int top = RowLabelRect(RowCount()).bottom;
    const Rect band(top, cells.left, top + kRulerHeight, frame_.right);
    toolbox::EraseRect(band);
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kRulerTextSize);
    toolbox::SetTextFace(kPlainFace);
    for (int at = 0; cells.left + at < frame_.right; at += kRulerTickStep) {
        const int x = cells.left + at;
        toolbox::MoveTo(x, band.top);
        toolbox::LineTo(x, band.top + 1);
        toolbox::MoveTo(x, band.bottom - 2);
        toolbox::LineTo(x, band.bottom - 1);
        if (at % kRulerLabelStep != 0) continue;
        // Each number is centred on its tick, but the first starts at it, inside the band.
        const std::string number = std::to_string(at);
        const int left = at == 0 ? x + 1 : x - toolbox::TextWidth(number) / 2;
        toolbox::MoveTo(left, band.top + toolbox::GetFontInfo().ascent + 3);
        toolbox::DrawText(number);
    }
    if (definition_.destination != ReportDestination::Printer) return;
    const Rect page = DecodePrintRecord(definition_.printRecord).page;
    const int usable = page.Width() - definition_.leftMargin - definition_.rightMargin;
    const ScopedPen pen;
    const ScopedColors colours;
    const bool automatic = std::ranges::any_of(definition_.columns, [](const auto& column) {
        return column.automaticWidth && !column.hidden;
    });
    if (automatic) toolbox::SetForegroundColor(kWarningColor);
    toolbox::SetPenSize(2, 1);
    toolbox::SetPenPattern(kDarkGrayPattern);
    const int x = cells.left + (usable < 10 ? 600 : usable);
    toolbox::MoveTo(x, frame_.top);
    toolbox::LineTo(x, band.top);
}

// The cells and the header band scroll across, the cells and the labels down: each part is drawn
// inside its own band.
void QuickReportGridPane::DrawSelf() {
    const ScopedTextState text;
    const ScopedClip clip(frame_);
    toolbox::EraseRect(frame_);
    toolbox::ResetPen();
    const int rows = RowCount();
    const Bands bands{.rows = rows,
                      .bottomRight = CellRect(definition_.ColumnCount(), rows),
                      .labelsRight = frame_.left + RowLabelWidth(),
                      .headerBottom = frame_.top + HeaderHeight()};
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
    const ScopedClip cells(
        Rect(bands.headerBottom, bands.labelsRight, frame_.bottom, frame_.right));
    for (int column = 1; column <= definition_.ColumnCount(); ++column) {
        for (int row = 1; row <= bands.rows; ++row) DrawCell(column, row);
    }
}

// Each header with the line down its right edge: grey for a width of the user's own.
void QuickReportGridPane::DrawHeaders(const Bands& bands) const {
    const ScopedClip across(Rect(frame_.top, bands.labelsRight, frame_.bottom, frame_.right));
    for (int column = 1; column <= definition_.ColumnCount(); ++column) {
        DrawHeader(column);
        const Rect header = HeaderRect(column);
        const ScopedPen pen;
        if (!definition_.columns[column - 1].automaticWidth) toolbox::SetPenPattern(kGrayPattern);
        toolbox::MoveTo(header.right - 1, frame_.top);
        toolbox::LineTo(header.right - 1, bands.bottomRight.bottom - 1);
    }
}

void QuickReportGridPane::DrawRowLabels(const Bands& bands) const {
    const ScopedClip down(Rect(bands.headerBottom, frame_.left, frame_.bottom, frame_.right));
    for (int row = 1; row <= bands.rows; ++row) {
        DrawRowLabel(row);
        const Rect label = RowLabelRect(row);
        toolbox::MoveTo(frame_.left, label.bottom - 1);
        toolbox::LineTo(std::max<int>(bands.bottomRight.right, label.right) - 1, label.bottom - 1);
    }
}

// The lines under the headers and right of the labels.
void QuickReportGridPane::DrawBandEdges(const Bands& bands) const {
    toolbox::MoveTo(frame_.left, bands.headerBottom - 1);
    toolbox::LineTo(std::max<int>(bands.bottomRight.right, bands.labelsRight) - 1,
                    bands.headerBottom - 1);
    toolbox::MoveTo(bands.labelsRight - 1, frame_.top);
    toolbox::LineTo(bands.labelsRight - 1, RowLabelRect(bands.rows).bottom - 1);
}

// A cell, a column from its header down, or a row across: red while a cell is typed into.
void QuickReportGridPane::DrawSelectionFrame(const Bands& bands) const {
    if (selection_.column == 0 && selection_.row == 0) return;
    Rect selected;
    if (selection_.IsCell()) {
        selected = CellRect(selection_.column, selection_.row);
    } else if (selection_.IsColumn()) {
        const Rect header = HeaderRect(selection_.column);
        selected = Rect(header.top, header.left, RowLabelRect(bands.rows).bottom, header.right);
    } else {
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

// --- The mouse and the keys

void QuickReportGridPane::TrackResize(int column) {
    EndEdit();
    const int left = HeaderRect(column).left;
    while (toolbox::StillDown()) {
        const Point mouse = toolbox::GetMouse();
        const int width = std::max(kMinimumColumnWidth, mouse.h - left);
        if (width != definition_.columns[column - 1].width) {
            layout_.SetColumnWidth(column, width);
            Recompute();
            const ScopedPort port(GetWindowPort());
            const ScopedDrawingState state;
            DrawSelf();
        }
        YieldToScheduler();
    }
    Changed();
}

void QuickReportGridPane::Click(Point point, EventModifiers modifiers, bool isRelease) {
    if (isRelease) return;
    if (GetWindow() != nullptr) static_cast<void>(GetWindow()->SetFocusItem(this));
    if (const int edge = ResizeEdgeAt(point);
        edge != 0 && !definition_.columns[edge - 1].automaticWidth) {
        return TrackResize(edge);
    }
    const int column = ColumnAt(point);
    const int row = RowAt(point);
    const bool inHeader = point.v < frame_.top + HeaderHeight() || row == 0;
    const bool inLabels = point.h < frame_.left + RowLabelWidth();
    const GridSelection before = selection_;
    if (inHeader && column != 0) {
        // A press of the right button asks for the menu, never for the column's content.
        const bool twice = column == lastHeaderColumn_ && selection_ == GridSelection{column, 0} &&
                           (modifiers & kControlKey) == 0 &&
                           toolbox::TickCount() - lastHeaderClick_ <= toolbox::GetDoubleClickTime();
        lastHeaderClick_ = toolbox::TickCount();
        lastHeaderColumn_ = column;
        if (twice) return static_cast<void>(ObeyCommand(grid_command::kEditColumn, 0, this));
        Select({column, 0});
        return OfferContextMenu(point, modifiers, selection_ != before);
    }
    if (inLabels && row != 0) {
        Select({0, row});
        return OfferContextMenu(point, modifiers, selection_ != before);
    }
    if (column == 0 || row == 0) return Select({});
    const GridSelection clicked{column, row};
    // A cell showing totals keeps them: it is not typed into, and a held press offers its kinds.
    const bool showsTotals = layout_.IsTotalRow(row) && layout_.CellText(column, row).empty() &&
                             layout_.HasTotalKind(clicked, total_kind::kAll);
    if (clicked == selection_ && (modifiers & kControlKey) == 0 && !editing_ && !showsTotals) {
        editing_ = true;
        Invalidate();
        return;
    }
    Select(clicked);
    OfferContextMenu(point, modifiers, clicked != before || showsTotals);
}

void QuickReportGridPane::OfferContextMenu(Point point, EventModifiers modifiers,
                                           bool pressChanged) {
    constexpr uint32_t kHoldTicks = 31;
    if (selection_ == GridSelection{}) return;
    if ((modifiers & kControlKey) == 0) {
        if (!pressChanged) return;
        const uint32_t pressed = toolbox::TickCount();
        while (toolbox::TickCount() - pressed < kHoldTicks) {
            if (!toolbox::StillDown()) return;
            YieldToScheduler();
        }
    }
    RunContextMenu(point);
}

// --- The context menus

namespace {

// The menus, as string lists whose keyword items the kit makes into submenus.
constexpr int16_t kColumnMenuList = 655;
constexpr int16_t kRowMenuList = 656;
constexpr int16_t kCellMenuList = 657;

// Items of the column's menu.
namespace column_item {
constexpr int16_t kHideOrShow = 3;
constexpr int16_t kSort = 6;
constexpr int16_t kRepeatValues = 7;
constexpr int16_t kAutomaticWidth = 8;
}  // namespace column_item
// Items of the row's menu.
namespace row_item {
constexpr int16_t kInsert = 1;
constexpr int16_t kDelete = 2;
constexpr int16_t kHideOrShow = 3;
}  // namespace row_item
constexpr int16_t kTotalKindItems = 5;  // the cell's items 1 to 5, in the order of the kinds

// The commands that items of the column's and the row's menus send; the sort item says on or off.
struct ContextCommand {
    int16_t list;
    int16_t item;
    int32_t command;
};
constexpr ContextCommand kContextCommands[] = {
    {kColumnMenuList, 1, grid_command::kInsertColumn},
    {kColumnMenuList, 2, grid_command::kDeleteColumn},
    {kColumnMenuList, column_item::kHideOrShow, grid_command::kToggleHidden},
    {kColumnMenuList, 4, grid_command::kEditColumn},
    {kColumnMenuList, column_item::kSort, grid_command::kSortColumn},
    {kColumnMenuList, column_item::kRepeatValues, grid_command::kToggleRepeatValues},
    {kColumnMenuList, column_item::kAutomaticWidth, grid_command::kToggleAutomaticWidth},
    {kRowMenuList, row_item::kInsert, grid_command::kCopyTotalRow},
    {kRowMenuList, row_item::kDelete, grid_command::kDeleteTotalRow},
    {kRowMenuList, row_item::kHideOrShow, grid_command::kToggleHidden},
};

// The justification codes of the kit's alignment items: default, left, centre, right.
constexpr ReportJustification kAlignments[] = {
    ReportJustification::Default, ReportJustification::Left, ReportJustification::Centre,
    ReportJustification::Right};

// The value kind that offers no display formats.
constexpr int16_t kWithoutFormats = 5;

void EnableItem(MenuHandle menu, int16_t item, bool enabled) {
    if (enabled) {
        toolbox::EnableMenuItem(menu, item);
    } else {
        toolbox::DisableMenuItem(menu, item);
    }
}

int16_t ContextMenuList(const GridSelection& selection) {
    if (selection.IsColumn()) return kColumnMenuList;
    return selection.IsRow() ? kRowMenuList : kCellMenuList;
}

}  // namespace

void QuickReportGridPane::RunContextMenu(Point point) {
    {
        // The selection that the menu acts on shows before the menu covers the grid.
        const ScopedPort port(GetWindowPort());
        const ScopedDrawingState state;
        DrawSelf();
    }
    const int16_t list = ContextMenuList(selection_);
    int16_t kind = format_choice::kNone;
    const int32_t choice = RunFormatMenu(point, list, kind);
    if (kind == format_choice::kNone) {
        const MenuChoice picked = MenuChoice::FromPacked(choice);
        if (picked.item > 0) ObeyContextItem(list, picked.item);
        return;
    }
    ApplyFormatChoice(choice, kind);
}

void QuickReportGridPane::PrepareFormatMenu() {
    FormatPopupMenu* popup = GetFormatMenu();
    if (popup == nullptr || popup->GetMainMenu() == nullptr) return;
    const MenuHandle menu = popup->GetMainMenu();
    const GridSelection selection = selection_;
    const PString255 hideOrShow =
        GetIndStringCached(kProgramTextsList, layout_.IsHidden(selection) ? kShowItem : kHideItem);
    if (selection.IsColumn()) {
        const QuickReportColumn& column = layout_.Column(selection.column);
        const bool hasContent = column.IsFormula() || column.field != 0;
        toolbox::SetMenuItemText(menu, column_item::kHideOrShow, hideOrShow);
        EnableItem(menu, column_item::kSort, hasContent && ReportLayout::CanSort(column));
        EnableItem(menu, column_item::kRepeatValues, hasContent);
        EnableItem(menu, column_item::kAutomaticWidth, hasContent);
        toolbox::CheckMenuItem(menu, column_item::kSort,
                               layout_.SortEntryOf(selection.column) != 0);
        toolbox::CheckMenuItem(menu, column_item::kRepeatValues, column.repeatValues);
        toolbox::CheckMenuItem(menu, column_item::kAutomaticWidth, column.automaticWidth);
    } else if (selection.IsRow()) {
        const bool totalRow = layout_.IsTotalRow(selection.row);
        const bool grandTotal = selection.row == LayoutRowOfTotal(definition_.totalRowCount);
        toolbox::SetMenuItemText(menu, row_item::kHideOrShow, hideOrShow);
        EnableItem(menu, row_item::kInsert, totalRow && layout_.ColumnCount() > 0);
        EnableItem(menu, row_item::kDelete, totalRow && !grandTotal);
    } else {
        const bool totalRow = layout_.IsTotalRow(selection.row);
        for (int16_t item = 1; item <= kTotalKindItems; ++item) {
            EnableItem(menu, item, totalRow);
            toolbox::CheckMenuItem(
                menu, item,
                totalRow && layout_.HasTotalKind(selection, total_kind::kInOrder[item - 1]));
        }
    }
    const bool withFormats = selection.IsColumn() || selection.row == kDetailRow;
    popup->SetValueKind(withFormats ? layout_.ColumnValueType(selection.column) : kWithoutFormats);
    if (const ReportTextLook* look = layout_.SelectionLook(selection)) {
        popup->CheckFont(look->font);
        popup->CheckSize(look->size);
        popup->CheckStyle(look->face);
    }
    if (const ReportJustification* justification = layout_.SelectionJustification(selection)) {
        popup->CheckAlignment(static_cast<int16_t>(*justification));
    }
}

void QuickReportGridPane::ObeyContextItem(int16_t list, int16_t item) {
    if (list == kCellMenuList) {
        if (item < 1 || item > kTotalKindItems) return;
        const bool on = layout_.HasTotalKind(selection_, total_kind::kInOrder[item - 1]);
        static_cast<void>(ObeyCommand(grid_command::kFirstTotalKind + item - 1, on ? 0 : 1, this));
        return;
    }
    for (const ContextCommand& each : kContextCommands) {
        if (each.list != list || each.item != item) continue;
        const bool sorted = layout_.SortEntryOf(selection_.column) != 0;
        const intptr_t value = each.command == grid_command::kSortColumn && !sorted ? 1 : 0;
        static_cast<void>(ObeyCommand(each.command, value, this));
        return;
    }
}

void QuickReportGridPane::ApplyFormatChoice(int32_t value, int16_t kind) {
    using Part = ReportLayout::LookChange::Part;
    const auto change = [&](const ReportLayout::LookChange& look) {
        layout_.ChangeLook(selection_, look);
    };
    switch (kind) {
        case format_choice::kFont:
            change({.part = Part::Font, .value = static_cast<int16_t>(value)});
            break;
        case format_choice::kSize:
            change({.part = Part::Size, .value = static_cast<int16_t>(value)});
            break;
        case format_choice::kAlignment:
            if (value < 1 || value > std::ssize(kAlignments)) return;
            change({.part = Part::Justification,
                    .value = static_cast<int16_t>(kAlignments[value - 1])});
            break;
        case format_choice::kStyle: {
            const int item = std::abs(value);
            if (item == kPlainStyleItem) {
                change({.part = Part::Plain});
            } else if (item >= kFirstFaceStyleItem) {
                change({.part = Part::FaceBit,
                        .value = static_cast<int16_t>(1 << (item - kFirstFaceStyleItem)),
                        .on = value > 0});
            }
            break;
        }
        case format_choice::kFormat: {
            auto* block = Ref32<uint8_t>::FromValue(value).Get();
            if (block == nullptr) return;
            const PString255 format(PStringView::At(block));
            std::free(block);
            layout_.SetCellText(selection_.column, kDetailRow, format);
            break;
        }
        default: return;
    }
    Recompute();
    Changed();
}

void QuickReportGridPane::EndEdit() {
    if (!editing_) return;
    editing_ = false;
    Invalidate();
}

void QuickReportGridPane::FocusChanged(FocusChange change) {
    if (change == FocusChange::Lost) EndEdit();
}

// Home, End, Page Up and Page Down work the vertical bar.
bool QuickReportGridPane::ScrollByKey(uint8_t character) {
    constexpr std::pair<uint8_t, ControlPart> kParts[] = {{key::kHome, kScrollToMinimum},
                                                          {key::kEnd, kScrollToMaximum},
                                                          {key::kPageUp, kPageUpPart},
                                                          {key::kPageDown, kPageDownPart}};
    for (const auto& [key, part] : kParts) {
        if (key != character) continue;
        // At either end there is nothing to do, and the key is still the grid's.
        if (ScrollBarItem* bar = GetVerticalScrollBar()) static_cast<void>(bar->ScrollByPart(part));
        return true;
    }
    return false;
}

bool QuickReportGridPane::HandleKey(uint8_t character, EventModifiers modifiers) {
    const bool arrow = character >= key::kLeft && character <= key::kDown;
    if (editing_ &&
        (character == key::kEnter || character == key::kEscape || character == key::kReturn)) {
        EndEdit();
        return true;
    }
    if (selection_.IsCell() && !editing_ &&
        (character == key::kReturn || character == key::kEnter)) {
        editing_ = true;
        Invalidate();
        return true;
    }
    if (selection_.IsCell() && (editing_ || character >= kFirstPrintable) && !arrow &&
        character != key::kDelete) {
        TypeIntoCell(character);
        return true;
    }
    if (character == key::kBackspace || character == key::kDelete) {
        DeleteSelection();
        return true;
    }
    if (!editing_ && ScrollByKey(character)) return true;
    if (arrow && (selection_.column != 0 || selection_.row != 0)) {
        MoveSelection(character);
        return true;
    }
    return PaneBase::HandleKey(character, modifiers);
}

// The first key typed into a cell replaces its text; Backspace takes off the last character.
void QuickReportGridPane::TypeIntoCell(uint8_t character) {
    PString255 text = layout_.CellText(selection_.column, selection_.row);
    if (!editing_) text.Clear();
    editing_ = true;
    if (character == key::kBackspace) {
        if (!text.empty()) text.SetLength(text.size() - 1);
    } else if (text.size() >= kLongestCellText) {
        toolbox::SystemBeep(1);
    } else {
        text.Append(static_cast<char>(character));
    }
    layout_.SetCellText(selection_.column, selection_.row, text);
    Changed();
}

// A selected column or total row goes; any other selection is emptied.
void QuickReportGridPane::DeleteSelection() {
    if (selection_.IsColumn()) {
        layout_.DeleteColumn(selection_.column);
        selection_ = {};
    } else if (selection_.IsRow() && layout_.IsTotalRow(selection_.row)) {
        layout_.DeleteTotalRow(selection_.row);
        selection_ = {};
    } else {
        layout_.ClearSelection(selection_);
    }
    Changed();
}

// One cell along the arrow, stopping at the grid's edges.
void QuickReportGridPane::MoveSelection(uint8_t arrow) {
    GridSelection next = selection_;
    switch (arrow) {
        case key::kLeft: next.column = std::max(1, next.column - 1); break;
        case key::kRight:
            next.column = std::min<int>(definition_.ColumnCount(), next.column + 1);
            break;
        case key::kUp: next.row = std::max(1, next.row - 1); break;
        case key::kDown: next.row = std::min(RowCount(), next.row + 1); break;
        default: break;
    }
    Select(next);
}

FourCharCode QuickReportGridPane::AcceptDrag(Point point, PaneBase* /*source*/, Region& hilite,
                                             DragRecord& drag) {
    if (!drag.HasFlavor(kCriteriaFlavor)) return kRejectFlavor;
    const int column = ColumnAt(point);
    const Rect header =
        column != 0 ? HeaderRect(column) : HeaderRect(definition_.ColumnCount() + 1);
    hilite = Region(Rect(frame_.top, header.left, RowLabelRect(RowCount()).bottom,
                         column != 0 ? header.right : frame_.right));
    return kCriteriaFlavor;
}

int QuickReportGridPane::ReceiveDrop(PaneBase* /*source*/, Point point, const void* data,
                                     int32_t length, FourCharCode flavor) {
    if (flavor != kCriteriaFlavor || length < static_cast<int32_t>(sizeof(CriteriaDragData))) {
        return 0;
    }
    const auto& dropped = *static_cast<const CriteriaDragData*>(data);
    if (dropped.table == nullptr) return 0;
    const int column = ColumnAt(point);
    const int added = layout_.AddFieldColumn(GetOwningTableNumber(*dropped.table), dropped.field,
                                             column, ReportLayout::Reuse::Never);
    if (added > 0) {
        selection_ = {added, 0};
        Changed();
    }
    return 0;
}

// --- Commands

// The column's content as a formula: its own, or one that names its field.
MethodCode QuickReportGridPane::ColumnContentFormula(const QuickReportColumn& column) const {
    if (column.IsFormula()) return column.formula;
    MethodCode code;
    if (column.field <= 0) return code;
    Token token{.kind = TokenKind::Field};
    const TableNumber table = column.fieldTable != 0 ? column.fieldTable : definition_.table;
    token.field = FieldToken::Of(table, column.field);
    if (column.subfield > 0) {
        token.field.pathLength = 1;
        token.field.path[0] = column.subfield;
    }
    (void)AppendToken(code, token);  // a lone token always fits
    return code;
}

// The formula editor edits the column's content: a formula that is one field, and nothing else,
// makes a field column of it; anything else a formula column. A column that turns from field into
// formula is named after the next value of the definition's counter. An empty formula leaves a
// column without a field.
void QuickReportGridPane::EditColumnContent(int column) {
    if (column < 1 || column > definition_.ColumnCount()) return;
    OwnedHandle formula(
        NewHandleFrom(ColumnContentFormula(definition_.columns[column - 1]).ToBlock()));
    if (formula == nullptr) return;
    const FieldArray* fields =
        IsTableNumber(definition_.table) ? &TableFields(definition_.table) : nullptr;
    if (!RunFormulaEditor(fields, formula.get(), kColumnFormulaMode, 0, FormulaFiles::Refused, 0)) {
        return;
    }
    std::optional<MethodCode> code = MethodCode::FromBlock(HandleBytes(formula.get()));
    if (!code) return;
    QuickReportColumn& edited = definition_.columns[column - 1];
    const PString<51> title = edited.title;
    const std::vector<Token> tokens = ReadTokens(*code);
    if (code->IsEmpty()) {
        layout_.SetColumnField(column, title, 0, 0, 0);
        edited.automaticWidth = false;
        return;
    }
    if (tokens.size() == 1 && tokens[0].kind == TokenKind::Field && tokens[0].field.field > 0 &&
        tokens[0].field.pathLength <= 1) {
        const FieldToken& field = tokens[0].field;
        const TableNumber table = field.table == definition_.table ? TableNumber{0} : field.table;
        const FieldNumber subfield = field.IsSubfield() ? field.path[0] : FieldNumber{0};
        layout_.SetColumnField(column, title, table, field.field, subfield);
        return;
    }
    if (edited.isField) {
        ++definition_.formulaCounter;
        edited.resultVariable = "C" + std::to_string(definition_.formulaCounter);
    }
    edited.isField = false;
    edited.formula = *std::move(code);
    if (!ReportLayout::CanSort(edited)) layout_.SetColumnSorted(column, false);
}

bool QuickReportGridPane::ObeyCommand(int32_t command, intptr_t value, Listener* source) {
    using namespace grid_command;
    EndEdit();
    const int column = selection_.column;
    const auto toggle = [&](bool QuickReportColumn::*flag) {
        if (column < 1 || column > definition_.ColumnCount()) return;
        QuickReportColumn& changed = definition_.columns[column - 1];
        changed.*flag = !(changed.*flag);
    };
    switch (command) {
        case kInsertColumn: selection_ = {layout_.InsertColumn(column), 0}; break;
        case kDeleteColumn:
            layout_.DeleteColumn(column);
            if (column > definition_.ColumnCount()) selection_ = {};
            break;
        case kToggleHidden: layout_.ToggleHidden(selection_); break;
        case kToggleAutomaticWidth: toggle(&QuickReportColumn::automaticWidth); break;
        case kToggleRepeatValues: toggle(&QuickReportColumn::repeatValues); break;
        case kCopyTotalRow: InsertTotalRow(selection_.row, ReportLayout::NewRow::CopyOfRow); break;
        case kNewTotalRow: InsertTotalRow(0, ReportLayout::NewRow::Empty); break;
        case kDeleteTotalRow: layout_.DeleteTotalRow(selection_.row); break;
        case kPageBreakAfterRow: BreakPageAfterSelectedRow(); break;
        case kSortColumn: layout_.SetColumnSorted(column, value == 1); break;
        case kEditColumn: EditColumnContent(column); break;
        case kAddField:
        case kAddSortedField:
            if (!AddChosenField(command, value, source)) return true;
            break;
        default:
            if (command >= kFirstTotalKind &&
                command < kFirstTotalKind + std::ssize(total_kind::kInOrder)) {
                layout_.SetTotalKind(selection_, total_kind::kInOrder[command - kFirstTotalKind],
                                     value == 1);
                break;
            }
            return PaneBase::ObeyCommand(command, value, source);
    }
    Changed();
    return true;
}

void QuickReportGridPane::InsertTotalRow(int after, ReportLayout::NewRow content) {
    const int row = layout_.InsertTotalRow(after, content);
    if (row != 0) selection_ = {0, row};
}

// The page breaks after the selected total row's level: the total rows follow the detail row,
// the deepest level first.
void QuickReportGridPane::BreakPageAfterSelectedRow() {
    if (!layout_.IsTotalRow(selection_.row)) return;
    definition_.pageBreakLevel =
        static_cast<int16_t>(definition_.totalRowCount - (selection_.row - kDetailRow));
}

bool QuickReportGridPane::AddChosenField(int32_t command, intptr_t value, Listener* source) {
    const auto* list = dynamic_cast<const CriteriaPane*>(source);
    if (list == nullptr || list->GetTable() == nullptr) return false;
    // A field of a related table lies in that table's rows, which the row says.
    const HierListItem* row = list->SelectedRowItem();
    const FieldArray* fields = row != nullptr ? FieldListItemFields(*row) : nullptr;
    if (fields == nullptr) fields = list->GetTable();
    const int added =
        layout_.AddFieldColumn(GetOwningTableNumber(*fields), static_cast<FieldNumber>(value >> 16),
                               static_cast<int>(value & 0xFFFF), ReportLayout::Reuse::Existing);
    if (added <= 0) return false;
    if (command == grid_command::kAddSortedField) layout_.SetColumnSorted(added, true);
    selection_ = {added, 0};
    return true;
}

// --- Scrolling

int QuickReportGridPane::HorizontalRange() const {
    int width = 0;
    for (const QuickReportColumn& column : definition_.columns) width += column.width;
    return std::max(0, width - (frame_.Width() - RowLabelWidth()));
}

int QuickReportGridPane::VerticalRange() const {
    int height = 0;
    for (int row = 1; row <= RowCount(); ++row) height += definition_.rowHeights[row - 1];
    return std::max(0, height + kRulerHeight - (frame_.Height() - HeaderHeight()));
}

void QuickReportGridPane::UpdateScrollBars() {
    const auto update = [](ScrollBarItem* bar, int& offset, int range) {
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
    if (wanted == oldValue && part != kThumbPart) return false;
    if (editing_) EndEdit();
    (horizontal ? horizontalOffset_ : verticalOffset_) = wanted;
    newValue = static_cast<int16_t>(wanted);
    Invalidate();
    return true;
}

}  // namespace kz
