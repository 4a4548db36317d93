#include "ui/toolkit/hier/hier_list_view.h"

#include <algorithm>
#include <cstring>

#include "language/text/collation.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/interface_fonts.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

constexpr HierItemId kFreeItem = -2;
constexpr HierItemId kEmptySpace = -2;
constexpr uint32_t kExpanded = 0x01;
constexpr uint32_t kSelected = 0x02;
constexpr uint32_t kShown = 0x04;
constexpr uint32_t kExpandable = 0x08;
constexpr uint32_t kNoSecond = 0x10;
constexpr uint32_t kSecondSelected = 0x20;

constexpr int kBox = 16;
constexpr size_t kMaxColumnText = 128;
constexpr uint32_t kTypeAheadPause = 61;
constexpr uint32_t kDragDelay = 30;
constexpr int16_t kDividerCursor = 500;
constexpr std::string_view kEllipsis = "...";

// The text cut to the width, ending in three full stops when it had to be cut.
std::string Fitted(std::string_view text, int width) {
    if (TbTextWidth(text) <= width) return std::string(text);
    const int room = width - TbTextWidth(kEllipsis);
    std::string cut(text);
    while (!cut.empty() && TbTextWidth(cut) > room) cut.pop_back();
    return cut + std::string(kEllipsis);
}

void CopyOut(const std::string& text, char* buffer, int16_t& length) {
    if (buffer == nullptr) {
        length = 0;
        return;
    }
    const auto count =
        static_cast<int16_t>(std::min<size_t>(text.size(), std::max<int>(length, 0)));
    std::memcpy(buffer, text.data(), static_cast<size_t>(count));
    length = count;
}

std::string TextOf(const char* text, int16_t length) {
    return text != nullptr && length > 0 ? std::string(text, static_cast<size_t>(length))
                                         : std::string();
}

}  // namespace

HierListView::HierListView(Look look, uint32_t viewFlags) : look_(look) {
    flags = viewFlags;
    const int16_t collapsed = look == Look::TreeLines ? 858 : 860;
    collapsedIcon_ = std::make_unique<ListItemIcon>(collapsed, true);
    expandedIcon_ = std::make_unique<ListItemIcon>(static_cast<int16_t>(collapsed + 1), true);
    indent_ = look == Look::TreeLines ? 20 : 16;
    font_ = InterfaceFonts.listFont;
    size_ = InterfaceFonts.listSize;
}

HierListView::~HierListView() {
    ++redrawSuspension;
    if (edit_ != nullptr) TbTEDispose(edit_);
    edit_ = nullptr;
    DeleteItem(kNoHierItem);
}

bool HierListView::Attach(WindowRecord* target) {
    window = target;
    {
        const ScopedTextState text;
        TbTextFont(font_);
        TbTextSize(size_);
        TbTextFace(kPlainFace);
        const FontInfo info = TbGetFontInfo();
        rowHeight_ = info.ascent + info.descent + info.leading;
        if ((flags & view_flag::kEditable) != 0) rowHeight_ += 4;
        rowHeight_ = std::max((rowHeight_ + 1) / 2 * 2, 16);
        extraHeight_ = rowHeight_ - info.ascent - info.descent;
        descent_ = info.descent;
    }
    const Rect bar(frame.top, frame.right - kScrollBarWidth, frame.bottom, frame.right);
    scrollBar_ = TbNewControl(window, bar, "", false, 0, 0, 0, kScrollBar,
                              Ref32<HierListViewBase>(this).Value());
    if (scrollBar_ == nullptr) return false;
    (*scrollBar_)->visible = kControlShown;
    divider_ = frame.left + frame.Width() / 3 * 2;
    return true;
}

Rect HierListView::Content() const {
    Rect content = frame.Inset(2, 2);
    content.top = static_cast<int16_t>((content.top + 1) / 2 * 2);
    content.left = static_cast<int16_t>((content.left + 1) / 2 * 2);
    if (scrollBar_ != nullptr)
        content.right = static_cast<int16_t>(content.right - kScrollBarWidth);
    return content;
}

bool HierListView::IsItem(HierItemId item) const {
    return item >= 0 && static_cast<size_t>(item) < items_.size() && At(item).parent != kFreeItem;
}

int HierListView::Level(HierItemId item) const {
    int level = 0;
    for (HierItemId parent = At(item).parent; parent >= 0; parent = At(parent).parent) ++level;
    return level;
}

bool HierListView::HasChildren(HierItemId item) const {
    return At(item).firstChild != kNoHierItem || (At(item).flags & kExpandable) != 0;
}

HierItemId HierListView::NextInTreeOrder(HierItemId item, bool shownOnly) const {
    if (item == kNoHierItem) return firstTop_;
    const Item& record = At(item);
    if (record.firstChild != kNoHierItem && (!shownOnly || (record.flags & kExpanded) != 0))
        return record.firstChild;
    for (HierItemId each = item; each != kNoHierItem; each = At(each).parent) {
        if (At(each).next != kNoHierItem) return At(each).next;
    }
    return kNoHierItem;
}

std::vector<HierItemId> HierListView::ShownItems() const {
    std::vector<HierItemId> shown;
    for (HierItemId item = firstTop_; item != kNoHierItem; item = NextInTreeOrder(item, true))
        shown.push_back(item);
    return shown;
}

int HierListView::RowOf(HierItemId item) const {
    const std::vector<HierItemId> shown = ShownItems();
    const auto at = std::ranges::find(shown, item);
    return at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
}

int32_t HierListView::StoreText(std::string_view text) {
    if (!freeTexts_.empty()) {
        const int32_t number = freeTexts_.back();
        freeTexts_.pop_back();
        texts_[static_cast<size_t>(number)] = std::string(text);
        return number;
    }
    texts_.emplace_back(std::string(text));
    return static_cast<int32_t>(texts_.size() - 1);
}

void HierListView::FreeText(int32_t number) {
    if (number < 0 || static_cast<size_t>(number) >= texts_.size()) return;
    texts_[static_cast<size_t>(number)].reset();
    freeTexts_.push_back(number);
}

HierListView::Texts HierListView::TextsOf(HierItemId item) {
    Texts texts;
    Item& record = At(item);
    if (record.firstText >= 0) texts.first = texts_[static_cast<size_t>(record.firstText)].value();
    if (record.secondText >= 0)
        texts.second = texts_[static_cast<size_t>(record.secondText)].value();
    if (record.firstText < 0) {
        char first[kMaxColumnText];
        char second[kMaxColumnText];
        HierViewNotice notice{item,
                              {.firstLength = kMaxColumnText,
                               .firstText = first,
                               .secondLength = kMaxColumnText,
                               .secondText = second,
                               .flags = record.flags,
                               .value = record.value,
                               .openValue = record.openValue,
                               .userData = record.userData}};
        if (Notify(notice, HierViewCode::TextsNeeded)) {
            texts.first = TextOf(first, std::min<int16_t>(notice.info.firstLength, kMaxColumnText));
            if (record.secondText < 0)
                texts.second =
                    TextOf(second, std::min<int16_t>(notice.info.secondLength, kMaxColumnText));
        }
        if (IsItem(item)) At(item).value = notice.info.value;
    }
    if (texts.first.size() > kMaxColumnText) texts.first.resize(kMaxColumnText);
    if (texts.second.size() > kMaxColumnText) texts.second.resize(kMaxColumnText);
    return texts;
}

int HierListView::WholeRows() const {
    return rowHeight_ > 0 ? Content().Height() / rowHeight_ : 0;
}

void HierListView::FitScrollBar() {
    if (scrollBar_ == nullptr) return;
    const int whole = WholeRows();
    TbSetCtlRange(scrollBar_, std::max(shownCount_ - whole, 0), whole);
    const int top = std::min(TopRow(), std::max(shownCount_ - whole, 0));
    if (top != TopRow()) ScrollTo(top);
}

void HierListView::Invalidate() {
    if (!DrawingAllowed() || window == nullptr) return;
    const ScopedPort port(window);
    TbInvalRect(frame);
}

void HierListView::ScrollTo(int top) {
    top = std::clamp(top, 0, std::max(shownCount_ - WholeRows(), 0));
    const int offset = top * rowHeight_;
    if (offset == scrollOffset_) return;
    const int moved = scrollOffset_ - offset;
    scrollOffset_ = offset;
    if (scrollBar_ != nullptr) TbSetCtlValue(scrollBar_, top);
    if (edit_ != nullptr) {
        (*edit_)->viewRect = (*edit_)->viewRect.Moved(0, moved);
        (*edit_)->destRect = (*edit_)->destRect.Moved(0, moved);
    }
    if (DrawingAllowed() && window != nullptr) {
        const ScopedPort port(window);
        Draw(true);
    }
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
    const int width = TbTextWidth(texts.first);
    const int right = std::min(left + width + (width <= 2 ? 5 : 2), limit);
    place.text = Rect(top, left - 2, place.row.bottom, right);
    if (twoColumns && (record.flags & kNoSecond) == 0)
        place.secondText = Rect(top, divider_ + 3, place.row.bottom, content.right - 2);
    return place;
}

void HierListView::DrawRow(HierItemId item, int row) {
    const Texts texts = TextsOf(item);
    const ScopedDrawingState saved;
    TbTextFont(font_);
    TbTextSize(size_);
    TbTextFace(kPlainFace);
    TbTextMode(TransferMode::SourceOr);
    const RowPlace place = PlaceRow(item, row, texts);
    const Rect content = Content();
    TbClipRect(place.row.Intersection(content));
    TbRGBForeColor(kBlackColor);
    TbRGBBackColor(kWhiteColor);
    TbEraseRect(place.row);
    const Item& record = At(item);

    if ((flags & view_flag::kFlat) == 0) {
        if (look_ == Look::TreeLines) {
            const ScopedPen pen;
            TbPenPat(kGrayPattern);
            TbRGBForeColor(RGBColor{0x4000, 0x4000, 0x4000});
            const int x = place.box.left + 7;
            const int middle = place.row.top + kBox / 2;
            const int from =
                record.parent == kNoHierItem && item == firstTop_ ? middle : place.row.top;
            const int to = record.next == kNoHierItem ? middle : place.row.bottom - 1;
            TbMoveTo(x, from);
            TbLineTo(x, to);
            if (!HasChildren(item)) {
                TbMoveTo(x, middle);
                TbLine(9, 0);
            }
            int ancestorX = x;
            for (HierItemId ancestor = record.parent; ancestor >= 0;
                 ancestor = At(ancestor).parent) {
                ancestorX -= indent_;
                if (At(ancestor).next == kNoHierItem) continue;
                TbMoveTo(ancestorX, place.row.top);
                TbLineTo(ancestorX, place.row.bottom - 1);
            }
            TbRGBForeColor(kBlackColor);
        }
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

    const bool editingFirst = edit_ != nullptr && editedItem_ == item && !editingSecond_;
    const bool editingSecond = edit_ != nullptr && editedItem_ == item && editingSecond_;
    const bool selected = (record.flags & kSelected) != 0;
    const bool secondSelected = (record.flags & kSecondSelected) != 0;
    const auto highlight = [&](const Rect& rect) {
        if (look_ == Look::TreeLines) {
            const ScopedColors colours(InterfaceColours.SelectionColour,
                                       InterfaceColours.SelectionColour);
            TbEraseRect(rect);
            const ScopedPen pen;
            TbPenPat(kGrayPattern);
            TbRGBForeColor(kBlackColor);
            TbFrameRect(rect);
        }
    };
    const auto drawText = [&](const std::string& text, const Rect& rect, bool lit) {
        if (lit && look_ == Look::TreeLines) {
            highlight(rect);
            TbRGBForeColor(InterfaceColours.HighlightText);
        }
        const ScopedClip clip(Region(rect.Intersection(content)));
        TbMoveTo(rect.left + 2, place.baseline);
        TbDrawText(Fitted(text, rect.Width() - 2));
        TbRGBForeColor(kBlackColor);
        if (lit && look_ == Look::Triangles) TbInvertRect(rect);
    };
    if (!editingFirst) drawText(texts.first, place.text, selected && !secondSelected);
    if ((flags & view_flag::kTwoColumns) != 0) {
        const ScopedPen pen;
        TbPenPat(kGrayPattern);
        TbMoveTo(divider_ + 1, place.row.top);
        TbLineTo(divider_ + 1, place.row.bottom - 1);
        if (!place.secondText.IsEmpty() && !editingSecond)
            drawText(texts.second, place.secondText, selected && secondSelected);
    }
}

void HierListView::Draw(bool withScrollBar) {
    if (!DrawingAllowed()) return;
    const ScopedDrawingState saved;
    TbRGBForeColor(kBlackColor);
    TbRGBBackColor(kWhiteColor);
    TbPenNormal();
    TbEraseRect(frame);
    TbFrameRect(frame);
    const std::vector<HierItemId> shown = ShownItems();
    const Rect content = Content();
    const int first = scrollOffset_ / std::max(rowHeight_, 1);
    for (int row = first; row < static_cast<int>(shown.size()); ++row) {
        if (content.top + row * rowHeight_ - scrollOffset_ >= content.bottom) break;
        DrawRow(shown[static_cast<size_t>(row)], row);
    }
    if (edit_ != nullptr) {
        const Rect view = (*edit_)->viewRect;
        TbTEUpdate(view, edit_);
        TbFrameRect(view.Inset(-2, -2));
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

void HierListView::DrawScrollBar() {
    if (scrollBar_ != nullptr && (*scrollBar_)->visible == kControlShown)
        TbDraw1Control(scrollBar_);
}

ControlRecord** HierListView::GetScrollBar() {
    return scrollBar_;
}

HierItemId HierListView::InsertItem(HierItemId parent, HierItemId previous,
                                    const HierItemInfo& info) {
    if ((parent != kNoHierItem && !IsItem(parent)) ||
        (previous != kNoHierItem && !IsItem(previous)))
        return kNoHierItem;
    if (previous != kNoHierItem && At(previous).parent != parent) previous = kNoHierItem;
    HierItemId item = kNoHierItem;
    for (size_t index = 0; index < items_.size(); ++index) {
        if (items_[index].parent == kFreeItem) {
            item = static_cast<HierItemId>(index);
            break;
        }
    }
    if (item == kNoHierItem) {
        items_.emplace_back();
        item = static_cast<HierItemId>(items_.size() - 1);
    }
    Item record;
    record.parent = parent;
    if (info.firstText != nullptr)
        record.firstText = StoreText(TextOf(info.firstText, info.firstLength));
    if (info.secondText != nullptr && (flags & view_flag::kTwoColumns) != 0)
        record.secondText = StoreText(TextOf(info.secondText, info.secondLength));
    if ((info.flags & item_flag::kExpanded) != 0) record.flags |= kExpanded;
    if ((info.flags & item_flag::kNoSecondColumn) != 0) record.flags |= kNoSecond;
    if ((info.flags & (item_flag::kHasChildren | item_flag::kExpandable)) != 0)
        record.flags |= kExpandable;
    record.value = info.value;
    record.openValue = info.openValue;
    record.userData = info.userData;
    HierItemId& head = parent == kNoHierItem ? firstTop_ : At(parent).firstChild;
    if (previous == kNoHierItem) {
        record.next = head;
        At(item) = record;
        (parent == kNoHierItem ? firstTop_ : At(parent).firstChild) = item;
    } else {
        record.next = At(previous).next;
        At(item) = record;
        At(previous).next = item;
    }
    (void)head;
    const bool shown = parent == kNoHierItem ||
                       ((At(parent).flags & kExpanded) != 0 && (At(parent).flags & kShown) != 0);
    if (shown) {
        At(item).flags |= kShown;
        ++shownCount_;
        FitScrollBar();
        Invalidate();
    }
    return item;
}

void HierListView::DeleteItem(HierItemId item) {
    if (item == kNoHierItem) {
        while (firstTop_ != kNoHierItem) {
            const HierItemId first = firstTop_;
            DeleteItem(first);
            if (firstTop_ == first) break;
        }
        items_.clear();
        texts_.clear();
        freeTexts_.clear();
        shownCount_ = 0;
        FitScrollBar();
        return;
    }
    if (!IsItem(item)) return;
    if (editedItem_ == item) EndEdit(false);
    DeleteChildren(item);
    if ((flags & view_flag::kTellDeletion) != 0) {
        HierViewNotice notice{item, {.value = At(item).value, .userData = At(item).userData}};
        Notify(notice, HierViewCode::Deleting);
        if (!IsItem(item)) return;
    }
    HierItemId& head = At(item).parent == kNoHierItem ? firstTop_ : At(At(item).parent).firstChild;
    if (head == item) {
        head = At(item).next;
    } else {
        for (HierItemId each = head; each != kNoHierItem; each = At(each).next) {
            if (At(each).next == item) {
                At(each).next = At(item).next;
                break;
            }
        }
    }
    const bool wasShown = (At(item).flags & kShown) != 0;
    FreeText(At(item).firstText);
    FreeText(At(item).secondText);
    At(item) = Item{.parent = kFreeItem};
    if (lastClicked_ == item) lastClicked_ = kNoHierItem;
    if (dragItem == item) dragItem = kNoHierItem;
    if (wasShown) {
        --shownCount_;
        FitScrollBar();
        Invalidate();
    }
}

int32_t HierListView::CountItems() {
    return static_cast<int32_t>(std::ranges::count_if(
        items_, [](const Item& record) { return record.parent != kFreeItem; }));
}

void HierListView::SetShown(HierItemId chain, bool shown) {
    for (HierItemId child = chain; child != kNoHierItem; child = At(child).next) {
        const bool was = (At(child).flags & kShown) != 0;
        if (shown && !was) {
            At(child).flags |= kShown;
            ++shownCount_;
        } else if (!shown && was) {
            At(child).flags &= ~kShown;
            --shownCount_;
        }
        if (!shown || (At(child).flags & kExpanded) != 0) SetShown(At(child).firstChild, shown);
    }
}

void HierListView::Expand(HierItemId item) {
    if ((At(item).flags & kExpanded) != 0) return;
    HierViewNotice notice{item, {.value = At(item).value, .userData = At(item).userData}};
    Notify(notice, HierViewCode::Expanding);
    if (!IsItem(item)) return;
    At(item).value = notice.info.value;
    At(item).flags |= kExpanded;
    if ((At(item).flags & kShown) != 0) SetShown(At(item).firstChild, true);
    FitScrollBar();
}

void HierListView::Collapse(HierItemId item) {
    if ((At(item).flags & kExpanded) == 0) return;
    At(item).flags &= ~kExpanded;
    SetShown(At(item).firstChild, false);
    FitScrollBar();
    HierViewNotice notice{item, {.value = At(item).value, .userData = At(item).userData}};
    Notify(notice, HierViewCode::Collapsed);
    if (IsItem(item)) At(item).value = notice.info.value;
}

void HierListView::ExpandItem(HierItemId item, ExpandMode mode) {
    EndEdit(true);
    std::vector<HierItemId> targets;
    if (item == kNoHierItem) {
        for (HierItemId top = firstTop_; top != kNoHierItem; top = At(top).next)
            targets.push_back(top);
    } else if (IsItem(item)) {
        targets.push_back(item);
    }
    for (const HierItemId target : targets) {
        if (!IsItem(target)) continue;
        const bool expanded = (At(target).flags & kExpanded) != 0;
        if (mode == ExpandMode::Expand || (mode == ExpandMode::Toggle && !expanded))
            Expand(target);
        else
            Collapse(target);
    }
    Invalidate();
}

bool HierListView::GetItemInfo(HierItemId item, HierItemInfo& info) {
    if (!IsItem(item)) return false;
    const Texts texts = TextsOf(item);
    const Item& record = At(item);
    info.flags = 0;
    if ((record.flags & kSelected) != 0) info.flags |= item_flag::kSelected;
    if ((record.flags & kExpanded) != 0) info.flags |= item_flag::kExpanded;
    if (HasChildren(item)) info.flags |= item_flag::kHasChildren;
    if ((record.flags & kNoSecond) != 0) info.flags |= item_flag::kNoSecondColumn;
    if ((record.flags & kExpandable) != 0) info.flags |= item_flag::kExpandable;
    info.value = record.value;
    info.openValue = record.openValue;
    info.userData = record.userData;
    CopyOut(texts.first, info.firstText, info.firstLength);
    CopyOut(texts.second, info.secondText, info.secondLength);
    return true;
}

void HierListView::SetItemInfo(HierItemId item, const HierItemInfo& info) {
    if (!IsItem(item)) return;
    Item& record = At(item);
    record.value = info.value;
    record.openValue = info.openValue;
    record.userData = info.userData;
    if ((info.flags & item_flag::kExpandable) != 0)
        record.flags |= kExpandable;
    else
        record.flags &= ~kExpandable;
    if (info.firstText != nullptr && record.firstText >= 0)
        texts_[static_cast<size_t>(record.firstText)] = TextOf(info.firstText, info.firstLength);
    if (info.secondText != nullptr && record.secondText >= 0)
        texts_[static_cast<size_t>(record.secondText)] = TextOf(info.secondText, info.secondLength);
    RedrawItem(item);
}

HierItemId HierListView::GetRelatedItem(HierItemId item, HierRelation relation) {
    if (item != kNoHierItem && !IsItem(item)) return kNoHierItem;
    switch (relation) {
        case HierRelation::NextSelected:
            for (HierItemId each = NextInTreeOrder(item, false); each != kNoHierItem;
                 each = NextInTreeOrder(each, false)) {
                if ((At(each).flags & kSelected) != 0) return each;
            }
            return kNoHierItem;
        case HierRelation::FirstChild: return item == kNoHierItem ? firstTop_ : At(item).firstChild;
        case HierRelation::NextSibling: return item == kNoHierItem ? firstTop_ : At(item).next;
        case HierRelation::NextShown:
            if (item != kNoHierItem && (At(item).flags & kShown) == 0) return kNoHierItem;
            return NextInTreeOrder(item, true);
        case HierRelation::DragItem: return dragItem;
        case HierRelation::NextInOrder:
            for (auto index = static_cast<size_t>(item + 1); index < items_.size(); ++index) {
                if (items_[index].parent != kFreeItem) return static_cast<HierItemId>(index);
            }
            return kNoHierItem;
        default: return kNoHierItem;
    }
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

void HierListView::DeselectAll() {
    for (HierItemId item = 0; static_cast<size_t>(item) < items_.size(); ++item) {
        if (IsItem(item) && (At(item).flags & kSelected) != 0) {
            At(item).flags &= ~(kSelected | kSecondSelected);
            RedrawItem(item);
        }
    }
}

HierItemId HierListView::FirstSelected() const {
    for (HierItemId item = firstTop_; item != kNoHierItem; item = NextInTreeOrder(item, false)) {
        if ((At(item).flags & kSelected) != 0) return item;
    }
    return kNoHierItem;
}

void HierListView::Select(HierItemId item, uint16_t modifiers, bool secondColumn) {
    const bool toggles =
        (flags & view_flag::kMultipleSelection) != 0 && (modifiers & kCommandKey) != 0;
    if (toggles) {
        At(item).flags ^= kSelected;
    } else {
        for (HierItemId each = 0; static_cast<size_t>(each) < items_.size(); ++each) {
            if (each != item && IsItem(each) && (At(each).flags & kSelected) != 0) {
                At(each).flags &= ~(kSelected | kSecondSelected);
                RedrawItem(each);
            }
        }
        At(item).flags |= kSelected;
    }
    if (secondColumn)
        At(item).flags |= kSecondSelected;
    else
        At(item).flags &= ~kSecondSelected;
    RedrawItem(item);
}

void HierListView::RevealItem(HierItemId item, bool edit) {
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
    if (edit) BeginEdit(item, false);
}

void HierListView::TrackDivider(Point point) {
    const Rect content = Content();
    const int low = content.left + 23;
    const int high = content.right - 3;
    int x = std::clamp<int>(point.h, low, high);
    const auto outline = [&](int at) {
        const ScopedPen pen;
        TbPenMode(TransferMode::PatternXor);
        TbPenPat(kGrayPattern);
        TbMoveTo(at, frame.top);
        TbLineTo(at, frame.bottom - 1);
    };
    outline(x);
    while (TbWaitMouseUp()) {
        const int now = std::clamp<int>(TbGetMouse().h, low, high);
        if (now == x) continue;
        outline(x);
        outline(x = now);
    }
    outline(x);
    divider_ = x;
    HierViewNotice notice;
    Notify(notice, HierViewCode::DividerMoved);
    Invalidate();
}

bool HierListView::Click(Point point, uint16_t modifiers, bool& dragStarted) {
    dragStarted = false;
    HierPart part = HierPart::Other;
    const HierItemId item = HitTest(point, part);
    const bool onEdit =
        edit_ != nullptr && item == editedItem_ && (*edit_)->viewRect.Contains(point);
    if (onEdit) {
        TbTEClick(point, (modifiers & kShiftKey) != 0, edit_);
        return false;
    }
    EndEdit(true);
    const uint32_t now = TbTickCount();
    const bool inTime = now - lastClickTime_ <= TbGetDblTime();

    if (part == HierPart::ScrollBar) {
        const ControlPart hit = TbTestControl(scrollBar_, point);
        if (hit == kThumbPart) {
            (void)TbTrackControl(scrollBar_, point, nullptr);
            ScrollTo(TbGetCtlValue(scrollBar_));
        } else if (hit != kNoControlPart) {
            static HierListView* tracked = nullptr;
            tracked = this;
            (void)TbTrackControl(scrollBar_, point, [](ControlRecord**, ControlPart hitPart) {
                const int page = std::max(tracked->WholeRows(), 1);
                const int step = hitPart == kUpArrowPart     ? -1
                                 : hitPart == kDownArrowPart ? 1
                                 : hitPart == kPageUpPart    ? -page
                                                             : page;
                tracked->ScrollTo(tracked->TopRow() + step);
            });
        }
        return false;
    }
    if (part == HierPart::Divider) {
        TrackDivider(point);
        return false;
    }
    if (item == kNoHierItem) {
        DeselectAll();
        const bool doubleClick = lastClicked_ == kEmptySpace && inTime;
        lastClicked_ = kEmptySpace;
        lastClickTime_ = doubleClick ? now - 100 : now;
        return doubleClick;
    }
    if (part == HierPart::Triangle) {
        bool act = true;
        if (look_ == Look::Triangles) {
            const Rect box = PlaceRow(item, RowOf(item), TextsOf(item)).box;
            while (TbWaitMouseUp()) {
            }
            act = box.Contains(TbGetMouse());
        } else {
            while (TbWaitMouseUp()) {
            }
        }
        if (act) ExpandItem(item, ExpandMode::Toggle);
        lastClicked_ = kNoHierItem;
        return false;
    }

    const bool secondColumn = part == HierPart::SecondText;
    const bool sameColumn = ((At(item).flags & kSecondSelected) != 0) == secondColumn;
    const bool alreadySelected =
        (At(item).flags & kSelected) != 0 && lastClicked_ == item && sameColumn;
    const bool selectable = (flags & view_flag::kSelectable) != 0;
    bool doubleClick = false;
    bool editLater = false;
    bool editNow = false;
    if (selectable && alreadySelected && inTime) {
        doubleClick = true;
    } else if (selectable && alreadySelected && part != HierPart::Icon) {
        editLater = true;
    } else if (selectable) {
        Select(item, modifiers, secondColumn);
        editNow = secondColumn;
    }
    if (!doubleClick && !secondColumn) {
        const uint32_t pressed = TbTickCount();
        while (TbStillDown()) {
            const Point mouse = TbGetMouse();
            if (mouse != point || TbTickCount() - pressed > kDragDelay) {
                dragItem = item;
                dragStarted = true;
                editLater = false;
                break;
            }
        }
    }
    if ((editLater || editNow) && !dragStarted) BeginEdit(item, secondColumn);
    lastClicked_ = item;
    lastClickTime_ = now;
    return doubleClick;
}

void HierListView::ChooseByTyping(uint8_t character) {
    const uint32_t now = TbTickCount();
    if (now - lastTypedTime_ > kTypeAheadPause || typed_.size() >= 15) typed_.Clear();
    typed_.Append(static_cast<char>(character));
    lastTypedTime_ = now;
    HierItemId chosen = kNoHierItem;
    std::string best;
    for (HierItemId item = 0; static_cast<size_t>(item) < items_.size(); ++item) {
        if (!IsItem(item)) continue;
        const std::string text = TextsOf(item).first;
        const TextOrder order = CompareTextCollated(text, typed_, CompareMode::SortOrder);
        if (order == TextOrder::Equal) {
            chosen = item;
            break;
        }
        if (order == TextOrder::Greater &&
            (chosen == kNoHierItem ||
             CompareTextCollated(text, best, CompareMode::SortOrder) == TextOrder::Less)) {
            chosen = item;
            best = text;
        }
    }
    if (chosen == kNoHierItem) return;
    RevealItem(chosen, false);
    Select(chosen, 0, false);
}

bool HierListView::HandleKey(uint8_t character, uint16_t modifiers) {
    const bool command = (modifiers & kCommandKey) != 0;
    switch (character) {
        case key::kHome:
            EndEdit(true);
            ScrollTo(0);
            return true;
        case key::kEnd: {
            EndEdit(true);
            const std::vector<HierItemId> shown = ShownItems();
            if (!shown.empty()) RevealItem(shown.back(), false);
            return true;
        }
        case key::kPageUp:
        case key::kPageDown:
            EndEdit(true);
            ScrollTo(TopRow() + (character == key::kPageUp ? -1 : 1) * std::max(WholeRows(), 1));
            return true;
        case key::kEnter:
        case key::kReturn:
            if (edit_ != nullptr) {
                EndEdit(true);
                return true;
            }
            if ((flags & view_flag::kEditable) == 0) return false;
            if (const HierItemId first = FirstSelected(); first != kNoHierItem)
                RevealItem(first, true);
            return true;
        case key::kEscape:
            if (edit_ == nullptr) return false;
            EndEdit(false);
            return true;
        default: break;
    }
    if (edit_ != nullptr) {
        if (character == key::kTab) return true;
        const ScopedPort port(window);
        if (character == key::kDelete && (*edit_)->selStart == (*edit_)->selEnd) {
            TbTEKey(key::kRight, edit_);
            TbTEKey(key::kBackspace, edit_);
        } else {
            TbTEKey(character, edit_);
        }
        if (!editingSecond_) {
            const ScopedTextState text;
            TbTextFont(font_);
            TbTextSize(size_);
            const int limit = (flags & view_flag::kTwoColumns) ? divider_ : Content().right;
            Rect& view = (*edit_)->viewRect;
            view.right = static_cast<int16_t>(
                std::min(view.left + TbTextWidth(EditedText(edit_)) + 1, limit));
            view.right = std::max(view.right, static_cast<int16_t>(view.left + 4));
        }
        return true;
    }
    switch (character) {
        case key::kBackspace:
        case key::kDelete: {
            if ((flags & view_flag::kDeleteKeys) == 0) return false;
            for (HierItemId item = FirstSelected(); item != kNoHierItem; item = FirstSelected())
                DeleteItem(item);
            Invalidate();
            return true;
        }
        case key::kLeft:
        case key::kRight: {
            const HierItemId first = FirstSelected();
            if (first == kNoHierItem) return true;
            if (command) {
                if (character == key::kLeft)
                    ExpandItem(first, ExpandMode::Collapse);
                else if (HasChildren(first))
                    ExpandItem(first, ExpandMode::Expand);
            } else if ((flags & view_flag::kTwoColumns) != 0) {
                Select(first, 0, (At(first).flags & kSecondSelected) == 0);
            }
            return true;
        }
        case key::kUp:
        case key::kDown: {
            const std::vector<HierItemId> shown = ShownItems();
            if (shown.empty()) return true;
            const HierItemId first = FirstSelected();
            const int row = first == kNoHierItem ? -1 : RowOf(first);
            const int next = std::clamp(row + (character == key::kUp ? -1 : 1), 0,
                                        static_cast<int>(shown.size()) - 1);
            const HierItemId target = shown[static_cast<size_t>(next)];
            const bool second = first != kNoHierItem && (At(first).flags & kSecondSelected) != 0;
            Select(target, static_cast<uint16_t>(modifiers | kCommandKey), second);
            RevealItem(target, false);
            return true;
        }
        default: break;
    }
    if (character < ' ' || (modifiers & (kCommandKey | kOptionKey | kControlKey)) != 0)
        return false;
    ChooseByTyping(character);
    return true;
}

void HierListView::Idle() {
    if (edit_ == nullptr || window == nullptr) return;
    const ScopedPort port(window);
    TbTEIdle(edit_);
}

bool HierListView::AdjustCursor(Point point) {
    HierPart part = HierPart::Other;
    (void)HitTest(point, part);
    if (part == HierPart::Divider) {
        if (const Cursor* cursor = TbGetCursor(kDividerCursor)) {
            TbSetCursor(*cursor);
            return true;
        }
    }
    if (edit_ != nullptr && (*edit_)->viewRect.Contains(point)) {
        if (const Cursor* cursor = TbGetCursor(kIBeamCursor)) {
            TbSetCursor(*cursor);
            return true;
        }
    }
    return false;
}

void HierListView::Activate(bool active) {
    if (!active) EndEdit(true);
}

void HierListView::SuspendRedraw(bool resume) {
    HierListViewBase::SuspendRedraw(resume);
    if (scrollBar_ == nullptr) return;
    if (!resume && redrawSuspension == 1) (*scrollBar_)->visible = 0;
    if (resume && redrawSuspension == 0) {
        (*scrollBar_)->visible = kControlShown;
        FitScrollBar();
    }
}

bool HierListView::EditCommand(ViewEditCommand command) {
    if (edit_ == nullptr) return false;
    const ScopedPort port(window);
    switch (command) {
        case ViewEditCommand::Cut: TbTECut(edit_); break;
        case ViewEditCommand::Copy: TbTECopy(edit_); break;
        case ViewEditCommand::Paste: TbTEPaste(edit_); break;
        case ViewEditCommand::Clear: TbTEDelete(edit_); break;
        case ViewEditCommand::SelectAll: TbTESetSelect(0, kMaxEditLength, edit_); break;
    }
    return true;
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
    EndEdit(true);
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
        TbMoveControl(scrollBar_, frame.right - kScrollBarWidth, frame.top);
        TbSizeControl(scrollBar_, kScrollBarWidth, frame.Height());
    }
    SuspendRedraw(true);
    Invalidate();
}

void HierListView::BeginEdit(HierItemId item, bool secondColumn) {
    if ((flags & view_flag::kEditable) == 0 || !IsItem(item) || window == nullptr) return;
    HierViewNotice notice{item, {.value = At(item).value, .userData = At(item).userData}};
    if (Notify(notice, secondColumn ? HierViewCode::EditingSecond : HierViewCode::EditingFirst))
        return;
    if (!IsItem(item)) return;
    const int row = RowOf(item);
    if (row < 0) return;
    const Texts texts = TextsOf(item);
    const RowPlace place = PlaceRow(item, row, texts);
    Rect view = secondColumn ? place.secondText : place.text;
    if (view.IsEmpty()) return;
    view.right = static_cast<int16_t>(
        secondColumn || (flags & view_flag::kTwoColumns) == 0 ? Content().right : divider_);
    const ScopedPort port(window);
    const ScopedDrawingState saved;
    TbTextFont(font_);
    TbTextSize(size_);
    TbTextFace(kPlainFace);
    TbRGBForeColor(kBlackColor);
    TbRGBBackColor(kWhiteColor);
    edit_ = TbTENew(Rect(view.top, view.left, view.bottom, view.left + 32000), view);
    if (edit_ == nullptr) return;
    editedItem_ = item;
    editingSecond_ = secondColumn;
    TbTEAutoView(true, edit_);
    TbTESetText(secondColumn ? texts.second : texts.first, edit_);
    TbTESetSelect(0, kMaxEditLength, edit_);
    TbEraseRect(view);
    TbFrameRect(view.Inset(-2, -2));
    TbTEActivate(edit_);
    TbTEUpdate(view, edit_);
}

void HierListView::EndEdit(bool store) {
    if (edit_ == nullptr) return;
    TextEditRecord** edit = edit_;
    const HierItemId item = editedItem_;
    const bool second = editingSecond_;
    std::string text(EditedText(edit));
    if (text.size() > 255) text.resize(255);
    edit_ = nullptr;
    editedItem_ = kNoHierItem;
    {
        const ScopedPort port(window);
        TbInvalRect((*edit)->viewRect.Inset(-2, -2));
    }
    TbTEDispose(edit);
    if (!store || !IsItem(item)) return;
    HierViewNotice notice{item,
                          {.firstLength = static_cast<int16_t>(second ? 0 : text.size()),
                           .firstText = second ? nullptr : text.data(),
                           .secondLength = static_cast<int16_t>(second ? text.size() : 0),
                           .secondText = second ? text.data() : nullptr,
                           .value = At(item).value,
                           .userData = At(item).userData}};
    if (Notify(notice, HierViewCode::Edited) || !IsItem(item)) return;
    Item& record = At(item);
    record.value = notice.info.value;
    if ((notice.info.flags & item_flag::kExpandable) != 0) record.flags |= kExpandable;
    int32_t& slot = second ? record.secondText : record.firstText;
    if (slot >= 0)
        texts_[static_cast<size_t>(slot)] = text;
    else
        slot = StoreText(text);
    RedrawItem(item);
}

}  // namespace kz
