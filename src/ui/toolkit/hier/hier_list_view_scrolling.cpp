// Scrolling the drawn tree view by whole rows, and keeping its scroll bar in step.
#include <algorithm>

#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/text_edit.h"
#include "ui/toolkit/hier/hier_list_view.h"

namespace kz {

void HierListView::FitScrollBar() {
    if (scrollBar_ == nullptr) return;
    const int whole = WholeRows();
    toolbox::SetControlRange(scrollBar_, std::max(shownCount_ - whole, 0), whole);
    const int top = std::min(TopRow(), std::max(shownCount_ - whole, 0));
    if (top != TopRow()) ScrollTo(top);
}

void HierListView::ScrollTo(int top) {
    top = std::clamp(top, 0, std::max(shownCount_ - WholeRows(), 0));
    const int offset = top * rowHeight_;
    if (offset == scrollOffset_) return;
    const int moved = scrollOffset_ - offset;
    scrollOffset_ = offset;
    if (scrollBar_ != nullptr) toolbox::SetControlValue(scrollBar_, top);
    if (edit_ != nullptr) {
        (*edit_)->viewRect = (*edit_)->viewRect.Moved(0, moved);
        (*edit_)->destRect = (*edit_)->destRect.Moved(0, moved);
    }
    if (DrawingAllowed() && window != nullptr) {
        const ScopedPort port(window);
        Draw(true);
    }
}

void HierListView::RevealItem(HierItemId item, RevealThen then) {
    if (!IsItem(item)) return;
    for (HierItemId parent = At(item).parent; parent >= 0; parent = At(parent).parent)
        Expand(parent);
    const int row = RowOf(item);
    if (row < 0) return;
    const int top = TopRow();
    const int whole = std::max(WholeRows(), 1);
    if (row < top)
        ScrollTo(row);
    else if (row >= top + whole)
        ScrollTo(row - whole + 1);
    if (then == RevealThen::Edit) BeginEdit(item, false);
}

void HierListView::RedrawSuspended() {
    if (scrollBar_ != nullptr) (*scrollBar_)->visible = 0;
}

void HierListView::RedrawResumed() {
    if (scrollBar_ == nullptr) return;
    (*scrollBar_)->visible = kControlShown;
    FitScrollBar();
}

}  // namespace kz
