/*
 * Turns clicks, row drags, keys and dropped fields into calls on the shared layout, then runs the
 * owner's callback. Row n stands for sort entry n. Hit tests read the entry count from the
 * definition while drawing goes by the lines last set, so the owner has to supply lines that match
 * the definition after a change. Drawing and hit testing share one row step, which keeps a click
 * on the row that the user sees.
 */
#include "print/quick/editor/report_sort_list.h"

#include "db/files/fields.h"
#include "forms/dialogs/criteria_pane.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "shell/processes/scheduler.h"
#include "ui/toolkit/kit/drag_record.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kDelete = 127;

QuickReportSortList::QuickReportSortList(ReportLayout& layout, std::function<void()> changed)
    : layout_(layout), changed_(std::move(changed)) {
    borderStyle_ = BorderStyle::FieldFrame;
    focusable_ = true;
}

void QuickReportSortList::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    // Entries may have gone since the last call; a selection past the end would make DrawSelf
    // invert a band with no row in it.
    if (selected_ > layout_.Definition().SortCount()) selected_ = 0;
    Invalidate();
}

// Measures with the font and size that DrawSelf uses; the guard keeps this from changing the
// caller's text settings.
int QuickReportSortList::RowStep() {
    const ScopedTextState text;
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    return toolbox::GetFontInfo().LineHeight() + 2;
}

int QuickReportSortList::RowAt(Point point) const {
    if (point.v < frame_.top + kTopInset) return 0;
    // With a step of 16, a point 19 below the frame's top gives (19 - 3) / 16 + 1, row 2.
    const int row = (point.v - frame_.top - kTopInset) / RowStep() + 1;
    return row >= 1 && row <= layout_.Definition().SortCount() ? row : 0;
}

Rect QuickReportSortList::RowRect(int row) const {
    const int top = frame_.top + kTopInset + (row - 1) * RowStep();
    return Rect(top, frame_.left + kBorderRoom, top + RowStep(), frame_.right - kBorderRoom);
}

bool QuickReportSortList::InDirection(Point point) const {
    return point.h >= frame_.right - kDirectionWidth;
}

void QuickReportSortList::DrawSelf() {
    const ScopedTextState text;
    toolbox::EraseRect(frame_.Inset(kBorderRoom, kBorderRoom));
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kApplicationFontSize);
    for (size_t line = 0; line < lines_.size(); ++line) {
        const Rect row = RowRect(static_cast<int>(line) + 1);
        DrawTextBox(lines_[line], Rect(row.top, row.left + 1, row.bottom, row.right),
                    TextJustification::System);
    }
    // Comes last because inverting acts on the pixels already drawn.
    if (selected_ != 0) toolbox::InvertRect(RowRect(selected_));
}

void QuickReportSortList::Click(Point point, EventModifiers /*modifiers*/, bool isRelease) {
    if (isRelease) return;
    if (GetWindow() != nullptr) static_cast<void>(GetWindow()->SetFocusItem(this));
    const int row = RowAt(point);
    if (row == 0) return;
    selected_ = row;
    if (InDirection(point)) {
        layout_.ReverseSortEntry(row);
        return changed_();
    }
    Point mouse = point;
    while (toolbox::StillDown()) {
        mouse = toolbox::GetMouse();
        YieldToScheduler();
    }
    const int target = RowAt(mouse);
    // A target of 0 means the end of the list, where the last entry already is. With three
    // entries, row 3 dropped below the rows stays, while row 1 dropped on row 3 goes before it: 2,
    // 1, 3.
    const bool stays = target == row || (target == 0 && row == layout_.Definition().SortCount());
    if (stays || !frame_.Contains(mouse)) return Invalidate();
    layout_.MoveSortEntry(row, target);
    // The move shifts entry numbers, so the old number could now mark a different entry.
    selected_ = 0;
    changed_();
}

bool QuickReportSortList::HandleKey(uint8_t character, EventModifiers modifiers) {
    if ((character != kBackspace && character != kDelete) || selected_ == 0) {
        return PaneBase::HandleKey(character, modifiers);
    }
    // The selection is an entry number, but the layout takes a column number, hence the lookup
    // first.
    layout_.SetColumnSorted(layout_.Definition().SortColumnNumber(selected_), false);
    selected_ = 0;
    changed_();
    return true;
}

FourCharCode QuickReportSortList::AcceptDrag(Point /*point*/, PaneBase* /*source*/, Region& hilite,
                                             DragRecord& drag) {
    if (!drag.HasFlavor(kCriteriaFlavor)) return kRejectFlavor;
    hilite = Region(frame_.Inset(kBorderRoom, kBorderRoom));
    return kCriteriaFlavor;
}

int QuickReportSortList::ReceiveDrop(PaneBase* /*source*/, Point /*point*/, const void* data,
                                     int32_t length, FourCharCode flavor) {
    if (flavor != kCriteriaFlavor || length < static_cast<int32_t>(sizeof(CriteriaDragData))) {
        return 0;
    }
    const auto& dropped = *static_cast<const CriteriaDragData*>(data);
    if (dropped.table == nullptr) return 0;
    const int column = layout_.AddFieldColumn(GetOwningTableNumber(*dropped.table), dropped.field,
                                              0, ReportLayout::Reuse::Existing);
    if (column <= 0) return 0;
    // A column that is already sorted keeps its place and direction.
    if (layout_.SortEntryOf(column) == 0) layout_.SetColumnSorted(column, true);
    changed_();
    return 0;
}

}  // namespace kz
