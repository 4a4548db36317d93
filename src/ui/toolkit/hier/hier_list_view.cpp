// Items of the drawn tree view: their records and texts, their order, and expanding and
// collapsing them.
#include "ui/toolkit/hier/hier_list_view.h"

#include <algorithm>

#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_edit.h"
#include "shell/interface_fonts.h"

namespace kz {
namespace {

// Longest column text that TextsOf hands out. StoreText keeps longer texts whole; they are cut
// only on the way out.
constexpr size_t kMaxColumnText = 128;

// The length decides where the text ends, so it needs no terminating zero. A null pointer or a
// length of zero or less gives an empty string.
std::string TextOf(const char* text, int16_t length) {
    return text != nullptr && length > 0 ? std::string(text, static_cast<size_t>(length))
                                         : std::string();
}

}  // namespace

HierListView::HierListView(Look look, uint32_t viewFlags) : look_(look) {
    flags = viewFlags;
    // The expanded icon is always the number after the collapsed one: 858 and 859 with tree lines,
    // 860 and 861 otherwise.
    const int16_t collapsed = look == Look::TreeLines ? 858 : 860;
    collapsedIcon_ = std::make_unique<ListItemIcon>(collapsed, true);
    expandedIcon_ = std::make_unique<ListItemIcon>(static_cast<int16_t>(collapsed + 1), true);
    indent_ = look == Look::TreeLines ? 20 : 16;
    font_ = InterfaceFonts.listFont;
    size_ = InterfaceFonts.listSize;
}

HierListView::~HierListView() {
    ++redrawSuspension;
    // The edit record goes before the items, so when DeleteItem ends an edit on the way down it
    // finds edit_ already null.
    if (edit_ != nullptr) toolbox::TextEditDispose(edit_);
    edit_ = nullptr;
    DeleteItem(kNoHierItem);
}

// Measures the rows and makes the scroll bar, so the view's frame must be set before this call. On
// false there is no scroll bar, although the window and the row measures have already been set.
bool HierListView::Attach(WindowRecord* target) {
    window = target;
    {
        const ScopedTextState text;
        toolbox::SetTextFont(font_);
        toolbox::SetTextSize(size_);
        toolbox::SetTextFace(kPlainFace);
        const FontInfo info = toolbox::GetFontInfo();
        rowHeight_ = info.ascent + info.descent + info.leading;
        if ((flags & view_flag::kEditable) != 0) rowHeight_ += 4;
        // Rounds up to an even height of at least 16. With ascent 12, descent 3 and leading 2 the
        // sum is 17, which becomes 18; extraHeight_ is then 18 - 12 - 3 = 3, so it takes in the
        // leading as well as the padding.
        rowHeight_ = std::max((rowHeight_ + 1) / 2 * 2, 16);
        extraHeight_ = rowHeight_ - info.ascent - info.descent;
        descent_ = info.descent;
    }
    // The bar takes the rightmost kScrollBarWidth of the frame itself, not space beside it. It
    // starts with an empty range, 0 to 0.
    const Rect bar(frame.top, frame.right - kScrollBarWidth, frame.bottom, frame.right);
    scrollBar_ = toolbox::NewControl(window, bar, "", ControlShown::No, 0, 0, 0, kScrollBar,
                                     Ref32<HierListViewBase>(this).Value());
    if (scrollBar_ == nullptr) return false;
    (*scrollBar_)->visible = kControlShown;
    // The second column starts at two thirds of the width. The division comes first and drops the
    // remainder: a width of 200 gives 66 * 2 = 132.
    divider_ = frame.left + frame.Width() / 3 * 2;
    return true;
}

// An item's id is its index in items_, and a deleted item leaves a slot marked kFreeItem.
// InsertItem reuses such slots, so an id kept past a deletion may later name a different item.
bool HierListView::IsItem(HierItemId item) const {
    return item >= 0 && static_cast<size_t>(item) < items_.size() && At(item).parent != kFreeItem;
}

// Counts the ancestors, so a top item is at level 0. Like the other helpers that go straight to
// At, it expects a valid item.
int HierListView::Level(HierItemId item) const {
    int level = 0;
    for (HierItemId parent = At(item).parent; parent >= 0; parent = At(parent).parent) ++level;
    return level;
}

// The kExpandable flag lets an item count as a parent while it has no children yet, so that they
// can be inserted when it is opened.
bool HierListView::HasChildren(HierItemId item) const {
    return At(item).firstChild != kNoHierItem || (At(item).flags & kExpandable) != 0;
}

// Parents come before their children, and kNoHierItem starts the walk. If A holds B and is
// followed by C, the order is A, B, C; with A collapsed, a Shown walk goes from A straight to C.
HierItemId HierListView::NextInTreeOrder(HierItemId item, TreeWalk walk) const {
    if (item == kNoHierItem) return firstTop_;
    const Item& record = At(item);
    if (record.firstChild != kNoHierItem &&
        (walk == TreeWalk::All || (record.flags & kExpanded) != 0))
        return record.firstChild;
    // With no child to enter, climbs until the item or one of its ancestors has a next sibling.
    // Running out of ancestors means the walk is over.
    for (HierItemId each = item; each != kNoHierItem; each = At(each).parent) {
        if (At(each).next != kNoHierItem) return At(each).next;
    }
    return kNoHierItem;
}

std::vector<HierItemId> HierListView::ShownItems() const {
    std::vector<HierItemId> shown;
    for (HierItemId item = firstTop_; item != kNoHierItem;
         item = NextInTreeOrder(item, TreeWalk::Shown))
        shown.push_back(item);
    return shown;
}

// Rows count from 0, and -1 means that the item is hidden under a collapsed one. Each call walks
// the whole shown tree, so avoid calling it once per row.
int HierListView::RowOf(HierItemId item) const {
    const std::vector<HierItemId> shown = ShownItems();
    const auto at = std::ranges::find(shown, item);
    return at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
}

// Returns a number that stays valid until FreeText, since texts_ never closes its gaps. The number
// freed last is used again first.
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

// Negative numbers are ignored, so callers can pass the number of a text that was never stored. A
// number must be freed only once: a second time would queue it twice and make two later texts
// share one slot.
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
    // An item without a stored first text has its texts supplied on demand through a TextsNeeded
    // notice. A stored second text still wins over the answer, and a missing second text alone
    // does not cause a notice.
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
            // The answered length is capped at the buffer size, so an answer claiming 200
            // characters is read as 128.
            texts.first = TextOf(first, std::min<int16_t>(notice.info.firstLength, kMaxColumnText));
            if (record.secondText < 0)
                texts.second =
                    TextOf(second, std::min<int16_t>(notice.info.secondLength, kMaxColumnText));
        }
        // The answer may also change the item's value. The item is looked up afresh because the
        // notice may have led to its deletion.
        if (IsItem(item)) At(item).value = notice.info.value;
    }
    if (texts.first.size() > kMaxColumnText) texts.first.resize(kMaxColumnText);
    if (texts.second.size() > kMaxColumnText) texts.second.resize(kMaxColumnText);
    return texts;
}

// Puts the item right after `previous`, or first among the children of `parent` when `previous` is
// kNoHierItem. Returns kNoHierItem, changing nothing, when either id names no item.
HierItemId HierListView::InsertItem(HierItemId parent, HierItemId previous,
                                    const HierItemInfo& info) {
    if ((parent != kNoHierItem && !IsItem(parent)) ||
        (previous != kNoHierItem && !IsItem(previous)))
        return kNoHierItem;
    // A previous item under another parent cannot give a position here, so the new item goes
    // first.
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
    // A null first text is not stored, which is what later makes TextsOf ask for it. A non-null
    // but empty one is stored and never asked for.
    if (info.firstText != nullptr)
        record.firstText = StoreText(TextOf(info.firstText, info.firstLength));
    // A second text given to a view without two columns is dropped.
    if (info.secondText != nullptr && (flags & view_flag::kTwoColumns) != 0)
        record.secondText = StoreText(TextOf(info.secondText, info.secondLength));
    // The item starts out expanded without an Expanding notice, and children inserted under it
    // later show at once if it is shown itself.
    if ((info.flags & item_flag::kExpanded) != 0) record.flags |= kExpanded;
    if ((info.flags & item_flag::kNoSecondColumn) != 0) record.flags |= kNoSecond;
    if ((info.flags & (item_flag::kHasChildren | item_flag::kExpandable)) != 0)
        record.flags |= kExpandable;
    record.value = info.value;
    record.openValue = info.openValue;
    record.userData = info.userData;
    // Taken only after items_ has grown, since growing can move the records and leave an earlier
    // reference dangling.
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
    // kShown means that every ancestor is expanded, and shownCount_ counts the items that carry
    // it. Testing the parent's two flags is enough, because the parent's own kShown already speaks
    // for those above it.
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

// Deletes an item with everything below it; kNoHierItem empties the view, after which ids start
// from 0 again.
void HierListView::DeleteItem(HierItemId item) {
    if (item == kNoHierItem) {
        while (firstTop_ != kNoHierItem) {
            const HierItemId first = firstTop_;
            DeleteItem(first);
            // If a pass leaves the same item at the head, the loop stops instead of running
            // forever.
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
    // The edit is discarded, not stored, because the text it would be stored in is about to go.
    if (editedItem_ == item) EndEdit(EditEnd::Discard);
    // Children go first, while the item's firstChild still leads to them.
    DeleteChildren(item);
    // The notice goes out while the record still exists, so its value and user data can be passed
    // along. Whoever answers may delete the item, hence the check afterwards.
    if ((flags & view_flag::kTellDeletion) != 0) {
        HierViewNotice notice{item, {.value = At(item).value, .userData = At(item).userData}};
        Notify(notice, HierViewCode::Deleting);
        if (!IsItem(item)) return;
    }
    HierItemId& head = At(item).parent == kNoHierItem ? firstTop_ : At(At(item).parent).firstChild;
    if (head == item) {
        head = At(item).next;
    } else {
        // Siblings are linked forward only, so the one before the item has to be searched for from
        // the head.
        for (HierItemId each = head; each != kNoHierItem; each = At(each).next) {
            if (At(each).next == item) {
                At(each).next = At(item).next;
                break;
            }
        }
    }
    // Read before the record is reset below, which wipes its flags.
    const bool wasShown = (At(item).flags & kShown) != 0;
    FreeText(At(item).firstText);
    FreeText(At(item).secondText);
    At(item) = Item{.parent = kFreeItem};
    // A remembered id must not outlive its item, or it would point to whatever item takes the slot
    // next.
    if (lastClicked_ == item) lastClicked_ = kNoHierItem;
    if (dragItem == item) dragItem = kNoHierItem;
    if (wasShown) {
        --shownCount_;
        FitScrollBar();
        Invalidate();
    }
}

// Counts hidden items too, unlike shownCount_.
int32_t HierListView::CountItems() {
    return static_cast<int32_t>(std::ranges::count_if(
        items_, [](const Item& record) { return record.parent != kFreeItem; }));
}

// Works on a whole chain of siblings and changes the count only where the flag really changes.
// Showing goes down only through expanded items, while hiding goes down everywhere. Opening an
// item that holds A, expanded with two children, and B adds four rows.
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

// The notice comes before the item opens, so children can be inserted in answer to it. InsertItem
// leaves those hidden because kExpanded is not set yet, and SetShown then shows and counts them
// together with the rest.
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

// The notice comes after the children are hidden, so deleting them in answer leaves the shown
// count alone. Their own kExpanded flags stay, so expanding the item again brings back the same
// rows.
void HierListView::Collapse(HierItemId item) {
    if ((At(item).flags & kExpanded) == 0) return;
    At(item).flags &= ~kExpanded;
    SetShown(At(item).firstChild, false);
    FitScrollBar();
    HierViewNotice notice{item, {.value = At(item).value, .userData = At(item).userData}};
    Notify(notice, HierViewCode::Collapsed);
    if (IsItem(item)) At(item).value = notice.info.value;
}

// With kNoHierItem it applies to each top item, but not to those below them.
void HierListView::ExpandItem(HierItemId item, ExpandMode mode) {
    EndEdit(EditEnd::Store);
    // The targets are collected first because the notices sent by Expand and Collapse may insert
    // or delete items while the loop runs. That is also why each one is checked again.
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
    // The texts come first because fetching them can change the item's value, which is read
    // further down.
    const Texts texts = TextsOf(item);
    const Item& record = At(item);
    info.flags = 0;
    if ((record.flags & kSelected) != 0) info.flags |= item_flag::kSelected;
    if ((record.flags & kExpanded) != 0) info.flags |= item_flag::kExpanded;
    // Also reported for an item that is only marked expandable and has no children yet.
    if (HasChildren(item)) info.flags |= item_flag::kHasChildren;
    if ((record.flags & kNoSecond) != 0) info.flags |= item_flag::kNoSecondColumn;
    if ((record.flags & kExpandable) != 0) info.flags |= item_flag::kExpandable;
    info.value = record.value;
    info.openValue = record.openValue;
    info.userData = record.userData;
    CopyItemText(texts.first, info.firstText, info.firstLength);
    CopyItemText(texts.second, info.secondText, info.secondLength);
    return true;
}

// Takes over the values, the expandable mark and the texts. The other flags in `info`, such as
// selected and expanded, are ignored; opening an item goes through ExpandItem.
void HierListView::SetItemInfo(HierItemId item, const HierItemInfo& info) {
    if (!IsItem(item)) return;
    Item& record = At(item);
    record.value = info.value;
    record.openValue = info.openValue;
    record.userData = info.userData;
    // Here kExpandable alone decides: kHasChildren without it clears the mark, whereas InsertItem
    // accepts either.
    if ((info.flags & item_flag::kExpandable) != 0)
        record.flags |= kExpandable;
    else
        record.flags &= ~kExpandable;
    // Replaces only a text that is already stored. A null pointer keeps the old one, and an item
    // whose text is supplied on demand stays that way.
    if (info.firstText != nullptr && record.firstText >= 0)
        texts_[static_cast<size_t>(record.firstText)] = TextOf(info.firstText, info.firstLength);
    if (info.secondText != nullptr && record.secondText >= 0)
        texts_[static_cast<size_t>(record.secondText)] = TextOf(info.secondText, info.secondLength);
    RedrawItem(item);
}

// For most relations kNoHierItem means starting from the top. An id that names no item gives
// kNoHierItem, even for DragItem, which otherwise does not depend on `item`.
HierItemId HierListView::GetRelatedItem(HierItemId item, HierRelation relation) {
    if (item != kNoHierItem && !IsItem(item)) return kNoHierItem;
    switch (relation) {
        // Finds selected items under collapsed ones too. The search starts after `item`, so
        // passing each answer back in visits the whole selection once.
        case HierRelation::NextSelected:
            for (HierItemId each = NextInTreeOrder(item, TreeWalk::All); each != kNoHierItem;
                 each = NextInTreeOrder(each, TreeWalk::All)) {
                if ((At(each).flags & kSelected) != 0) return each;
            }
            return kNoHierItem;
        case HierRelation::FirstChild: return item == kNoHierItem ? firstTop_ : At(item).firstChild;
        case HierRelation::NextSibling: return item == kNoHierItem ? firstTop_ : At(item).next;
        case HierRelation::NextShown:
            // A hidden item has no place among the shown rows, so nothing follows it.
            if (item != kNoHierItem && (At(item).flags & kShown) == 0) return kNoHierItem;
            return NextInTreeOrder(item, TreeWalk::Shown);
        case HierRelation::DragItem: return dragItem;
        // Goes by slot number, not by position in the tree, so an item in a reused slot can come
        // before older ones.
        case HierRelation::NextInOrder:
            for (auto index = static_cast<size_t>(item + 1); index < items_.size(); ++index) {
                if (items_[index].parent != kFreeItem) return static_cast<HierItemId>(index);
            }
            return kNoHierItem;
        default: return kNoHierItem;
    }
}

}  // namespace kz
