// The drawn tree view at work: clicks, the divider, keys, type-ahead, the cursor and the
// selection. Clicks track the mouse and so can yield.
#include <algorithm>
#include <optional>
#include <vector>

#include "language/text/collation.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"
#include "ui/toolkit/hier/hier_list_view.h"

namespace kz {
namespace {

// Kept in lastClicked_ after a click below the rows, so that a second one can be told from a click
// after kNoHierItem, which stands for no click to pair with.
constexpr HierItemId kEmptySpace = -2;
// In ticks, about half a second.
constexpr uint32_t kDragDelay = 30;
constexpr int16_t kDividerCursor = 500;

// Whether the mouse, held down on an item, moves or stays down long enough to drag it.
bool HoldStartsDrag(Point point) {
    // Waits until the button is released, the mouse leaves the exact point, or more than
    // kDragDelay ticks pass. The unsigned subtraction stays right when the tick count wraps round.
    const uint32_t pressed = toolbox::TickCount();
    while (toolbox::StillDown()) {
        if (toolbox::GetMouse() != point || toolbox::TickCount() - pressed > kDragDelay)
            return true;
    }
    return false;
}

}  // namespace

// The thumb is followed to its release and the rows move once, to the value it was left at, which
// counts in rows. The arrows and page areas scroll repeatedly while the button is held.
void HierListView::ClickScrollBar(Point point) {
    const ControlPart hit = toolbox::TestControl(scrollBar_, point);
    if (hit == kThumbPart) {
        (void)toolbox::TrackControl(scrollBar_, point, nullptr);
        ScrollTo(toolbox::GetControlValue(scrollBar_));
        return;
    }
    if (hit == kNoControlPart) return;
    // The action passed to TrackControl is a plain function without captures, so it finds the view
    // through this static, which must be set before each tracking.
    static HierListView* tracked = nullptr;
    tracked = this;
    (void)toolbox::TrackControl(scrollBar_, point, [](ControlRecord**, ControlPart hitPart) {
        // At least one row, so that a view too low for a whole row still moves. With 10 whole rows
        // and row 4 on top, a page down asks for row 14 and a page up for row -6; the limits are
        // left to ScrollTo.
        const int page = std::max(tracked->WholeRows(), 1);
        const int step = hitPart == kUpArrowPart     ? -1
                         : hitPart == kDownArrowPart ? 1
                         : hitPart == kPageUpPart    ? -page
                                                     : page;
        tracked->ScrollTo(tracked->TopRow() + step);
    });
}

bool HierListView::ClickEmptySpace(const ClickTime& time) {
    DeselectAll();
    const bool doubleClick = lastClicked_ == kEmptySpace && time.inTime;
    lastClicked_ = kEmptySpace;
    // After a double click the time is put 100 ticks back, so that a third quick click starts
    // afresh. With a double-click time of 30, a double click at 1000 stores 900, and a click at
    // 1010 is 110 ticks later and so too late.
    lastClickTime_ = doubleClick ? time.now - 100 : time.now;
    return doubleClick;
}

void HierListView::ClickTriangle(HierItemId item) {
    bool act = true;
    if (look_ == Look::Triangles) {
        // The box is worked out before the wait, so the release is compared with the place where
        // the triangle was pressed.
        const Rect box = PlaceRow(item, RowOf(item), TextsOf(item)).box;
        while (toolbox::WaitMouseUp()) {
        }
        act = box.Contains(toolbox::GetMouse());
    } else {
        while (toolbox::WaitMouseUp()) {
        }
    }
    if (act) ExpandItem(item, ExpandMode::Toggle);
    // Forgetting the last click keeps a quick click on the same item's text from counting as the
    // second half of a double click.
    lastClicked_ = kNoHierItem;
}

// With a double-click time of 30, a click on an unselected item's first text at tick 100 selects
// it, one at 120 is a double click, and one at 200 begins the edit. An item that cannot be
// selected can still be dragged.
bool HierListView::ClickItem(HierItemId item, HierPart part, Point point, uint16_t modifiers,
                             const ClickTime& time, bool& dragStarted) {
    const bool secondColumn = part == HierPart::SecondText;
    const bool sameColumn = ((At(item).flags & kSecondSelected) != 0) == secondColumn;
    // Being selected is not enough: the last click must have been on this item and in the same
    // column. An item selected from the keyboard therefore takes its first click as a selection.
    const bool alreadySelected =
        (At(item).flags & kSelected) != 0 && lastClicked_ == item && sameColumn;
    const bool selectable = (flags & view_flag::kSelectable) != 0;
    bool doubleClick = false;
    bool editLater = false;
    bool editNow = false;
    if (selectable && alreadySelected && time.inTime) {
        doubleClick = true;
    } else if (selectable && alreadySelected && part != HierPart::Icon) {
        // A slow second click on the icon does not edit; it falls to the next case and selects
        // again.
        editLater = true;
    } else if (selectable) {
        Select(item, modifiers, secondColumn);
        // The second column is edited at the first click, with no need to select it beforehand.
        editNow = secondColumn;
    }
    // This waits for the release or a drag, so it must come before BeginEdit; a drag cancels the
    // edit. The second column never starts one.
    if (!doubleClick && !secondColumn && HoldStartsDrag(point)) {
        dragItem = item;
        dragStarted = true;
        editLater = false;
    }
    if ((editLater || editNow) && !dragStarted) BeginEdit(item, secondColumn);
    lastClicked_ = item;
    lastClickTime_ = time.now;
    return doubleClick;
}

bool HierListView::Click(Point point, uint16_t modifiers, bool& dragStarted) {
    dragStarted = false;
    HierPart part = HierPart::Other;
    const HierItemId item = HitTest(point, part);
    // A click inside the open edit only moves its caret or, with shift, extends its selection. A
    // click elsewhere stores the edit before anything else happens.
    if (edit_ != nullptr && item == editedItem_ && (*edit_)->viewRect.Contains(point)) {
        toolbox::TextEditClick(point, (modifiers & kShiftKey) != 0, edit_);
        return false;
    }
    EndEdit(EditEnd::Store);
    const uint32_t now = toolbox::TickCount();
    const ClickTime time{.now = now,
                         .inTime = now - lastClickTime_ <= toolbox::GetDoubleClickTime()};
    // The scroll bar and the divider are dealt with before the test for empty space, so using them
    // neither deselects the items nor changes the remembered click.
    switch (part) {
        case HierPart::ScrollBar: ClickScrollBar(point); return false;
        case HierPart::Divider: TrackDivider(point); return false;
        default: break;
    }
    if (item == kNoHierItem) return ClickEmptySpace(time);
    if (part == HierPart::Triangle) {
        ClickTriangle(item);
        return false;
    }
    return ClickItem(item, part, point, modifiers, time, dragStarted);
}

void HierListView::TrackDivider(Point point) {
    const Rect content = Content();
    // Content from 10 to 210 lets the divider stand between 33 and 207. The clamp needs low to be
    // no greater than high, so the content must be at least 26 wide.
    const int low = content.left + 23;
    const int high = content.right - 3;
    int x = std::clamp<int>(point.h, low, high);
    // Drawn with exclusive or, the line vanishes when it is drawn again at the same place. Each
    // call that shows it needs a second one there to remove it.
    const auto outline = [&](int at) {
        const ScopedPen pen;
        toolbox::SetPenMode(TransferMode::PatternXor);
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::MoveTo(at, frame.top);
        toolbox::LineTo(at, frame.bottom - 1);
    };
    outline(x);
    while (toolbox::WaitMouseUp()) {
        const int now = std::clamp<int>(toolbox::GetMouse().h, low, high);
        if (now == x) continue;
        outline(x);
        outline(x = now);
    }
    outline(x);
    // The divider keeps its old place during the tracking. The owner hears of the move afterwards,
    // and its answer is not used.
    divider_ = x;
    HierViewNotice notice;
    Notify(notice, HierViewCode::DividerMoved);
    Invalidate();
}

// The order decides who gets a key. Scrolling keys come first and end an open edit; then the edit
// takes the rest, arrows and backspace included, and Tab is swallowed. Only without an edit do
// keys act on the selection or choose by typing.
bool HierListView::HandleKey(uint8_t character, uint16_t modifiers) {
    if (const std::optional<bool> handled = HandleScrollingKey(character)) return *handled;
    if (edit_ != nullptr) {
        if (character != key::kTab) TypeIntoEdit(character);
        return true;
    }
    if (const std::optional<bool> handled = HandleSelectionKey(character, modifiers))
        return *handled;
    if (character < ' ' || (modifiers & (kCommandKey | kOptionKey | kControlKey)) != 0)
        return false;
    ChooseByTyping(character);
    return true;
}

// No answer sends the key on to the next step of HandleKey, while false ends the handling there
// and reports the key as unused. Return in a view that is not editable gives false.
std::optional<bool> HierListView::HandleScrollingKey(uint8_t character) {
    switch (character) {
        case key::kHome:
            EndEdit(EditEnd::Store);
            ScrollTo(0);
            return true;
        case key::kEnd: {
            EndEdit(EditEnd::Store);
            const std::vector<HierItemId> shown = ShownItems();
            if (!shown.empty()) RevealItem(shown.back(), RevealThen::Show);
            return true;
        }
        case key::kPageUp:
        case key::kPageDown:
            EndEdit(EditEnd::Store);
            // With row 20 on top and 8 whole rows, page down asks for row 28 and page up for row
            // 12.
            ScrollTo(TopRow() + (character == key::kPageUp ? -1 : 1) * std::max(WholeRows(), 1));
            return true;
        case key::kEnter:
        case key::kReturn:
            if (edit_ != nullptr) {
                EndEdit(EditEnd::Store);
                return true;
            }
            if ((flags & view_flag::kEditable) == 0) return false;
            if (const HierItemId first = FirstSelected(); first != kNoHierItem)
                RevealItem(first, RevealThen::Edit);
            return true;
        case key::kEscape:
            if (edit_ == nullptr) return false;
            EndEdit(EditEnd::Discard);
            return true;
        default: return std::nullopt;
    }
}

void HierListView::TypeIntoEdit(uint8_t character) {
    const ScopedPort port(window);
    if (character == key::kDelete && (*edit_)->selStart == (*edit_)->selEnd) {
        toolbox::TextEditKey(key::kRight, edit_);
        toolbox::TextEditKey(key::kBackspace, edit_);
    } else {
        toolbox::TextEditKey(character, edit_);
    }
    // The second column's edit already reaches the content's edge from BeginEdit, so only the
    // first is refitted.
    if (!editingSecond_) FitEditToText();
}

// The font and size must be those of the edit, or the measured width would not match its text. For
// a left edge of 40 and a limit of 200, a text 30 wide ends at 71 and one 300 wide at 200. An
// empty text would end at 41 and is widened to 44, since the least width of 4 is applied last.
void HierListView::FitEditToText() {
    const ScopedTextState text;
    toolbox::SetTextFont(font_);
    toolbox::SetTextSize(size_);
    const int limit = (flags & view_flag::kTwoColumns) ? divider_ : Content().right;
    Rect& view = (*edit_)->viewRect;
    view.right = static_cast<int16_t>(
        std::min(view.left + toolbox::TextWidth(EditedText(edit_)) + 1, limit));
    view.right = std::max(view.right, static_cast<int16_t>(view.left + 4));
}

std::optional<bool> HierListView::HandleSelectionKey(uint8_t character, uint16_t modifiers) {
    switch (character) {
        case key::kBackspace:
        case key::kDelete: return DeleteSelectedItems();
        case key::kLeft:
        case key::kRight: StepSideways(character, (modifiers & kCommandKey) != 0); return true;
        case key::kUp:
        case key::kDown: StepUpOrDown(character, modifiers); return true;
        default: return std::nullopt;
    }
}

bool HierListView::DeleteSelectedItems() {
    if ((flags & view_flag::kDeleteKeys) == 0) return false;
    // The search starts again after each deletion, so no item number is carried over a change to
    // the tree. The loop relies on DeleteItem leaving the item no longer selected.
    for (HierItemId item = FirstSelected(); item != kNoHierItem; item = FirstSelected())
        DeleteItem(item);
    Invalidate();
    return true;
}

void HierListView::StepSideways(uint8_t character, bool command) {
    const HierItemId first = FirstSelected();
    if (first == kNoHierItem) return;
    if (command) {
        if (character == key::kLeft)
            ExpandItem(first, ExpandMode::Collapse);
        else if (HasChildren(first))
            ExpandItem(first, ExpandMode::Expand);
    } else if ((flags & view_flag::kTwoColumns) != 0) {
        // Either arrow flips the column. Passing no modifiers makes this a plain selection, so
        // other selected items are deselected.
        Select(first, 0, (At(first).flags & kSecondSelected) == 0);
    }
}

void HierListView::StepUpOrDown(uint8_t character, uint16_t modifiers) {
    const std::vector<HierItemId> shown = ShownItems();
    if (shown.empty()) return;
    const HierItemId first = FirstSelected();
    // Row -1 stands for no selection. Down then gives row 0, and up gives -2, which is clamped to
    // 0 as well.
    const int row = first == kNoHierItem ? -1 : RowOf(first);
    const int next =
        std::clamp(row + (character == key::kUp ? -1 : 1), 0, static_cast<int>(shown.size()) - 1);
    const HierItemId target = shown[static_cast<size_t>(next)];
    // The move stays in the column that was selected.
    const bool second = first != kNoHierItem && (At(first).flags & kSecondSelected) != 0;
    Select(target, static_cast<uint16_t>(modifiers | kCommandKey), second);
    RevealItem(target, RevealThen::Show);
}

void HierListView::ChooseByTyping(uint8_t character) {
    const uint32_t now = toolbox::TickCount();
    // A pause of more than 61 ticks starts a new text, and so does the character after the
    // fifteenth.
    if (now - lastTypedTime_ > kViewTypeAheadPause || typed_.size() >= kViewTypeAheadLength) {
        typed_.Clear();
    }
    typed_.Append(static_cast<char>(character));
    lastTypedTime_ = now;
    HierItemId chosen = kNoHierItem;
    std::string best;
    // The records are searched by number, not in tree order, and items under collapsed parents
    // take part. Among equal texts the lowest number wins.
    for (HierItemId item = 0; static_cast<size_t>(item) < items_.size(); ++item) {
        if (!IsItem(item)) continue;
        const std::string text = TextsOf(item).first;
        // Without an exact match, the choice is the least text that sorts after the typed one.
        // Among Apple, Banana and Cherry, typing "B" chooses Banana; typing "Z" finds nothing and
        // leaves the selection alone.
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
    RevealItem(chosen, RevealThen::Show);
    Select(chosen, 0, false);
}

// The caret blinks only if this is called regularly while an edit is open.
void HierListView::Idle() {
    if (edit_ == nullptr || window == nullptr) return;
    const ScopedPort port(window);
    toolbox::TextEditIdle(edit_);
}

// False leaves the choice of cursor to the caller. That is also the answer when the wanted cursor
// cannot be loaded.
bool HierListView::AdjustCursor(Point point) {
    HierPart part = HierPart::Other;
    (void)HitTest(point, part);
    if (part == HierPart::Divider) {
        if (const Cursor* cursor = toolbox::GetCursor(kDividerCursor)) {
            toolbox::SetCursor(*cursor);
            return true;
        }
    }
    if (edit_ != nullptr && (*edit_)->viewRect.Contains(point)) {
        if (const Cursor* cursor = toolbox::GetCursor(kIBeamCursor)) {
            toolbox::SetCursor(*cursor);
            return true;
        }
    }
    return false;
}

// Deactivation stores the edit rather than discarding it, so it can notify the owner. Activation
// does not reopen it.
void HierListView::Activate(bool active) {
    if (!active) EndEdit(EditEnd::Store);
}

void HierListView::Select(HierItemId item, uint16_t modifiers, bool secondColumn) {
    // The command key toggles only where multiple selection is allowed; elsewhere it is ignored
    // and the item replaces the selection.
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
    // The column flag is written even when the toggle has just cleared kSelected. It means nothing
    // alone: DrawRowTexts highlights a text only if kSelected is set too.
    if (secondColumn)
        At(item).flags |= kSecondSelected;
    else
        At(item).flags &= ~kSecondSelected;
    RedrawItem(item);
}

// Goes through all records, so selected items under collapsed parents are cleared too; RedrawItem
// passes over those that have no row.
void HierListView::DeselectAll() {
    for (HierItemId item = 0; static_cast<size_t>(item) < items_.size(); ++item) {
        if (IsItem(item) && (At(item).flags & kSelected) != 0) {
            At(item).flags &= ~(kSelected | kSecondSelected);
            RedrawItem(item);
        }
    }
}

// First means first in tree order, whatever the record numbers. The walk enters collapsed items,
// so the result may have no row on screen.
HierItemId HierListView::FirstSelected() const {
    for (HierItemId item = firstTop_; item != kNoHierItem;
         item = NextInTreeOrder(item, TreeWalk::All)) {
        if ((At(item).flags & kSelected) != 0) return item;
    }
    return kNoHierItem;
}

}  // namespace kz
