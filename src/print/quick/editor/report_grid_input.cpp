// The grid's presses, keys and drops: selecting, typing into a cell, resizing a column, and
// adding the fields dropped on it.
#include "print/quick/editor/report_grid.h"

#include <algorithm>
#include <utility>

#include "db/files/structure.h"
#include "forms/dialogs/criteria_pane.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "shell/processes/scheduler.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/drag_record.h"
#include "ui/toolkit/kit/kit_window.h"

namespace kz {
namespace {

// A selected cell that is not being edited takes a character as text only from the space upwards;
// lower codes are left to the command keys.
constexpr uint8_t kFirstPrintable = 32;

}  // namespace

// Follows the mouse until the button is released, measuring from the left edge read before the
// loop: with the edge at 100, a mouse at 180 gives a width of 80. The column number counts from 1
// and must exist, since it indexes the definition directly.
void QuickReportGridPane::TrackResize(int column) {
    EndEdit();
    const int left = HeaderRect(column).left;
    while (toolbox::StillDown()) {
        const Point mouse = toolbox::GetMouse();
        const int width = std::max(kMinimumColumnWidth, mouse.h - left);
        if (width != definition_.columns[column - 1].width) {
            layout_.SetColumnWidth(column, width);
            Recompute();
            // This loop holds control until the release, so the new width is drawn here instead of
            // being left to a later update.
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
    // The edge is tried before the header and the cells, or a press on it would go on to select. A
    // column of automatic width cannot be dragged, and its press is handled as an ordinary one.
    if (const int edge = ResizeEdgeAt(point);
        edge != 0 && !definition_.columns[edge - 1].automaticWidth) {
        return TrackResize(edge);
    }
    const int column = ColumnAt(point);
    const int row = RowAt(point);
    // Row 0 counts as header too, so a press inside a column but on no row selects the whole
    // column.
    const bool inHeader = point.v < frame_.top + HeaderHeight() || row == 0;
    const bool inLabels = point.h < frame_.left + RowLabelWidth();
    // Taken before Select changes it; the comparison decides whether holding the button may open
    // the menu.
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
    // A second press on the selected cell starts editing however late it comes; there is no
    // double-click limit as in the header. With Control down the press goes on to the menu
    // instead.
    if (clicked == selection_ && (modifiers & kControlKey) == 0 && !editing_ && !showsTotals) {
        editing_ = true;
        Invalidate();
        return;
    }
    Select(clicked);
    OfferContextMenu(point, modifiers, clicked != before || showsTotals);
}

// With Control down the menu opens at once. Otherwise the press must have changed the selection,
// or hit a cell with totals, and be held for 31 ticks, about half a second; letting go earlier
// leaves just the selection.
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

// Each typed key is already stored in the layout, so ending an edit has nothing to save or
// restore. Escape therefore keeps the typed text, just as Return does.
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

// The order of the tests decides what a key means: Backspace shortens the text during an edit but
// empties or deletes the selection outside one.
bool QuickReportGridPane::HandleKey(uint8_t character, EventModifiers modifiers) {
    const bool arrow = character >= key::kLeft && character <= key::kDown;
    // Tested before typing, because an edit takes control characters too and would append Return
    // to the text.
    if (editing_ &&
        (character == key::kEnter || character == key::kEscape || character == key::kReturn)) {
        EndEdit();
        return true;
    }
    // Starting with Return or Enter keeps the cell's text for further typing, whereas starting
    // with a printable key replaces it.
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
    // Stored on every key, so the layout is current whenever the edit ends. In a total row, text
    // that is not empty also removes the cell's total kinds.
    layout_.SetCellText(selection_.column, selection_.row, text);
    Changed();
}

// A selected column or total row goes; any other selection is emptied.
void QuickReportGridPane::DeleteSelection() {
    // After a deletion the same number would name the next column or row, so the selection is
    // emptied.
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
    // A whole column or row has 0 in its other part, and the limits turn that into a cell: from
    // column 3, Down gives row 1 of column 3, and Up gives the same cell.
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
    // Over a column the highlight covers that column; elsewhere it runs from the end of the last
    // column to the right edge of the frame, where a new column would go.
    hilite = Region(Rect(frame_.top, header.left, RowLabelRect(RowCount()).bottom,
                         column != 0 ? header.right : frame_.right));
    return kCriteriaFlavor;
}

int QuickReportGridPane::ReceiveDrop(PaneBase* /*source*/, Point point, const void* data,
                                     int32_t length, FourCharCode flavor) {
    // The size is checked before the data is read as a record; a shorter block is ignored.
    if (flavor != kCriteriaFlavor || length < static_cast<int32_t>(sizeof(CriteriaDragData))) {
        return 0;
    }
    const auto& dropped = *static_cast<const CriteriaDragData*>(data);
    if (dropped.table == nullptr) return 0;
    const int column = ColumnAt(point);
    // A drop on a column replaces its content, and one outside the columns (0) appends a new one.
    // The same field may fill several columns. The result is -1 for a refused field and 0 when the
    // report is full, and neither touches the selection.
    const int added = layout_.AddFieldColumn(GetOwningTableNumber(*dropped.table), dropped.field,
                                             column, ReportLayout::Reuse::Never);
    if (added > 0) {
        selection_ = {added, 0};
        Changed();
    }
    return 0;
}

}  // namespace kz
