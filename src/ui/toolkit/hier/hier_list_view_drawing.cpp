// Drawing the drawn tree view: its frame, its rows with their lines, boxes, icons and texts, and
// its scroll bar.
#include <algorithm>

#include "forms/runtime/drawing/offscreen_nest.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/hier/hier_list_view.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

constexpr std::string_view kEllipsis = "...";

// The text cut to the width, ending in three full stops when it had to be cut.
std::string Fitted(std::string_view text, int width) {
    if (toolbox::TextWidth(text) <= width) return std::string(text);
    const int room = width - toolbox::TextWidth(kEllipsis);
    std::string cut(text);
    while (!cut.empty() && toolbox::TextWidth(cut) > room) cut.pop_back();
    return cut + std::string(kEllipsis);
}

// A selected text in the tree-lines look stands on the selection colour in a dotted frame.
void HighlightText(const Rect& rect) {
    const ScopedColors colours(InterfaceColours.SelectionColour, InterfaceColours.SelectionColour);
    toolbox::EraseRect(rect);
    const ScopedPen pen;
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::FrameRect(rect);
}

}  // namespace

// The dotted lines of the tree-lines look: the item's own down its row, to its next sibling, with
// a short dash to its text when it has no children; and one for each ancestor that has a sibling
// below.
void HierListView::DrawTreeLines(HierItemId item, const RowPlace& place) {
    const Item& record = At(item);
    const ScopedPen pen;
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::SetForegroundColor(RGBColor{0x4000, 0x4000, 0x4000});
    const int x = place.box.left + 7;
    const int middle = place.row.top + kBox / 2;
    const int from = record.parent == kNoHierItem && item == firstTop_ ? middle : place.row.top;
    const int to = record.next == kNoHierItem ? middle : place.row.bottom - 1;
    toolbox::MoveTo(x, from);
    toolbox::LineTo(x, to);
    if (!HasChildren(item)) {
        toolbox::MoveTo(x, middle);
        toolbox::Line(9, 0);
    }
    int ancestorX = x;
    for (HierItemId ancestor = record.parent; ancestor >= 0; ancestor = At(ancestor).parent) {
        ancestorX -= indent_;
        if (At(ancestor).next == kNoHierItem) continue;
        toolbox::MoveTo(ancestorX, place.row.top);
        toolbox::LineTo(ancestorX, place.row.bottom - 1);
    }
    toolbox::SetForegroundColor(kBlackColor);
}

// A text of the row, cut to its rectangle; a selected one is highlighted as the look does it.
void HierListView::DrawRowText(const std::string& text, const Rect& rect, bool selected,
                               const RowPlace& place) {
    if (selected && look_ == Look::TreeLines) {
        HighlightText(rect);
        toolbox::SetForegroundColor(InterfaceColours.HighlightText);
    }
    const ScopedClip clip(Region(rect.Intersection(Content())));
    toolbox::MoveTo(rect.left + 2, place.baseline);
    toolbox::DrawText(Fitted(text, rect.Width() - 2));
    toolbox::SetForegroundColor(kBlackColor);
    if (selected && look_ == Look::Triangles) toolbox::InvertRect(rect);
}

// The row's texts, but not the one being edited, which its edit draws; two columns are parted by
// a dotted line.
void HierListView::DrawRowTexts(HierItemId item, const RowPlace& place, const Texts& texts) {
    const Item& record = At(item);
    const bool editing = edit_ != nullptr && editedItem_ == item;
    const bool selected = (record.flags & kSelected) != 0;
    const bool secondSelected = (record.flags & kSecondSelected) != 0;
    if (!(editing && !editingSecond_)) {
        DrawRowText(texts.first, place.text, selected && !secondSelected, place);
    }
    if ((flags & view_flag::kTwoColumns) == 0) return;
    const ScopedPen pen;
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::MoveTo(divider_ + 1, place.row.top);
    toolbox::LineTo(divider_ + 1, place.row.bottom - 1);
    if (!place.secondText.IsEmpty() && !(editing && editingSecond_)) {
        DrawRowText(texts.second, place.secondText, selected && secondSelected, place);
    }
}

void HierListView::DrawRow(HierItemId item, int row) {
    const Texts texts = TextsOf(item);
    const ScopedDrawingState saved;
    toolbox::SetTextFont(font_);
    toolbox::SetTextSize(size_);
    toolbox::SetTextFace(kPlainFace);
    toolbox::SetTextMode(TransferMode::SourceOr);
    const RowPlace place = PlaceRow(item, row, texts);
    toolbox::ClipRect(place.row.Intersection(Content()));
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
    toolbox::EraseRect(place.row);
    const Item& record = At(item);

    if ((flags & view_flag::kFlat) == 0) {
        if (look_ == Look::TreeLines) DrawTreeLines(item, place);
        if (HasChildren(item)) {
            const ListItemIcon& icon =
                (record.flags & kExpanded) != 0 ? *expandedIcon_ : *collapsedIcon_;
            icon.Draw(place.box, ListItemIcon::Centring::Centred, ListItemIcon::Dimming::None);
        }
    }
    if (!place.icon.IsEmpty()) {
        const int32_t value = (record.flags & kExpanded) != 0 && record.openValue != 0
                                  ? record.openValue
                                  : record.value;
        DrawItemIconInRect(place.icon, static_cast<int16_t>(value), ListItemIcon::Centring::Centred,
                           ListItemIcon::Dimming::None);
    }
    DrawRowTexts(item, place, texts);
}

void HierListView::Draw(bool withScrollBar) {
    if (!DrawingAllowed()) return;
    // The rows reach the window in one copy. The open edit and the scroll bar draw themselves on
    // the window, so they come after the copy.
    const bool nested = window != nullptr && toolbox::GetPort() == window;
    if (nested) BeginOffscreenNestRect(frame);
    {
        const ScopedDrawingState saved;
        toolbox::SetForegroundColor(kBlackColor);
        toolbox::SetBackgroundColor(kWhiteColor);
        toolbox::ResetPen();
        toolbox::EraseRect(frame);
        toolbox::FrameRect(frame);
        const std::vector<HierItemId> shown = ShownItems();
        const Rect content = Content();
        const int first = scrollOffset_ / std::max(rowHeight_, 1);
        for (int row = first; row < static_cast<int>(shown.size()); ++row) {
            if (content.top + row * rowHeight_ - scrollOffset_ >= content.bottom) break;
            DrawRow(shown[static_cast<size_t>(row)], row);
        }
    }
    if (nested) EndOffscreenNest();
    const ScopedDrawingState saved;
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
    if (edit_ != nullptr) {
        const Rect view = (*edit_)->viewRect;
        toolbox::TextEditUpdate(view, edit_);
        toolbox::FrameRect(view.Inset(-2, -2));
    }
    if (drawScrollBar || !withScrollBar) DrawScrollBar();
}

void HierListView::RedrawItem(HierItemId item) {
    if (!DrawingAllowed() || window == nullptr) return;
    const int row = RowOf(item);
    if (row < 0) return;
    const ScopedPort port(window);
    DrawRow(item, row);
}

void HierListView::Invalidate() {
    if (!DrawingAllowed() || window == nullptr) return;
    const ScopedPort port(window);
    toolbox::InvalidateRect(frame);
}

void HierListView::DrawScrollBar() {
    if (scrollBar_ != nullptr && (*scrollBar_)->visible == kControlShown)
        toolbox::DrawOneControl(scrollBar_);
}

ControlRecord** HierListView::GetScrollBar() {
    return scrollBar_;
}

}  // namespace kz
