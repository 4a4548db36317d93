// Where the drawn tree view puts its rows and their parts, and what lies under a point.
#include <algorithm>

#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_edit.h"
#include "ui/toolkit/hier/hier_list_view.h"

namespace kz {

Rect HierListView::Content() const {
    Rect content = frame.Inset(2, 2);
    content.top = static_cast<int16_t>((content.top + 1) / 2 * 2);
    content.left = static_cast<int16_t>((content.left + 1) / 2 * 2);
    if (scrollBar_ != nullptr)
        content.right = static_cast<int16_t>(content.right - kScrollBarWidth);
    return content;
}

int HierListView::WholeRows() const {
    return rowHeight_ > 0 ? Content().Height() / rowHeight_ : 0;
}

HierListView::RowPlace HierListView::PlaceRow(HierItemId item, int row, const Texts& texts) {
    const Rect content = Content();
    RowPlace place;
    const int top = content.top + row * rowHeight_ - scrollOffset_;
    place.row = Rect(top, content.left, top + rowHeight_, content.right);
    const int level = Level(item);
    const bool flat = (flags & view_flag::kFlat) != 0;
    int left = content.left + 3;
    if (!flat) {
        const int boxLeft = content.left + 3 + (look_ == Look::TreeLines ? level * indent_ : 0);
        place.box = Rect(top, boxLeft, top + kBox, boxLeft + kBox);
        left = place.box.right + 4 + (look_ == Look::Triangles ? level * indent_ : 0);
    }
    const Item& record = At(item);
    const int32_t iconValue =
        (record.flags & kExpanded) != 0 && record.openValue != 0 ? record.openValue : record.value;
    if ((flags & view_flag::kIcons) != 0 && iconValue > 0 && iconValue <= 0x7FFF) {
        place.icon = Rect(top, left, top + kBox, left + kBox);
        left += 20;
    }
    place.baseline = place.row.bottom - descent_ - ((flags & view_flag::kEditable) ? 2 : 0);
    const bool twoColumns = (flags & view_flag::kTwoColumns) != 0;
    const int limit = twoColumns ? divider_ - 1 : content.right - 2;
    const int width = toolbox::TextWidth(texts.first);
    const int right = std::min(left + width + (width <= 2 ? 5 : 2), limit);
    place.text = Rect(top, left - 2, place.row.bottom, right);
    if (twoColumns && (record.flags & kNoSecond) == 0)
        place.secondText = Rect(top, divider_ + 3, place.row.bottom, content.right - 2);
    return place;
}

HierItemId HierListView::HitTest(Point point, HierPart& part) {
    part = HierPart::Other;
    if (!frame.Contains(point)) return kNoHierItem;
    if (scrollBar_ != nullptr && (*scrollBar_)->bounds.Contains(point)) {
        part = HierPart::ScrollBar;
        return kNoHierItem;
    }
    const Rect content = Content();
    if (!content.Contains(point)) return kNoHierItem;
    if ((flags & view_flag::kTwoColumns) != 0 &&
        Rect(frame.top, divider_, frame.bottom, divider_ + 3).Contains(point)) {
        part = HierPart::Divider;
        return kNoHierItem;
    }
    const int row = (point.v - content.top + scrollOffset_) / rowHeight_;
    const std::vector<HierItemId> shown = ShownItems();
    if (row < 0 || row >= static_cast<int>(shown.size())) return kNoHierItem;
    const HierItemId item = shown[static_cast<size_t>(row)];
    const RowPlace place = PlaceRow(item, row, TextsOf(item));
    if (HasChildren(item) && point.h >= place.box.left && point.h < place.box.right)
        part = HierPart::Triangle;
    else if (edit_ != nullptr && editedItem_ == item && (*edit_)->viewRect.Contains(point))
        part = editingSecond_ ? HierPart::SecondText : HierPart::Text;
    else if (place.text.Contains(point))
        part = HierPart::Text;
    else if (place.icon.Contains(point))
        part = HierPart::Icon;
    else if (place.secondText.Contains(point))
        part = HierPart::SecondText;
    else
        return kNoHierItem;
    return item;
}

bool HierListView::GetItemRegion(HierItemId item, Rect& bounds) {
    if (!IsItem(item) || (At(item).flags & kShown) == 0) return false;
    const RowPlace place = PlaceRow(item, RowOf(item), TextsOf(item));
    bounds = place.icon.IsEmpty() ? place.text : place.text.Union(place.icon);
    return true;
}

HierListViewBase::ColumnBounds HierListView::GetColumnBounds() {
    const Rect content = Content();
    if ((flags & view_flag::kTwoColumns) == 0)
        return {content.left + 3, content.right - 2, content.right - 2, content.right - 2};
    return {content.left + 3, divider_, divider_ + 5, content.right - 2};
}

void HierListView::SetFrame(const Rect& rect) {
    EndEdit(EditEnd::Store);
    SuspendRedraw(false);
    const int oldWidth = frame.Width();
    const int64_t share = divider_ - frame.left;
    const Rect old = frame;
    HierListViewBase::SetFrame(rect);
    divider_ = frame.left + (oldWidth > 0 ? static_cast<int>(frame.Width() * share / oldWidth) : 0);
    divider_ = std::max(divider_, frame.left + 20);
    if (frame.Width() < 6) divider_ = frame.right - 6;
    divider_ = std::max<int>(divider_, frame.left);
    if (scrollBar_ != nullptr && frame != old) {
        toolbox::MoveControl(scrollBar_, frame.right - kScrollBarWidth, frame.top);
        toolbox::SizeControl(scrollBar_, kScrollBarWidth, frame.Height());
    }
    SuspendRedraw(true);
    Invalidate();
}

}  // namespace kz
