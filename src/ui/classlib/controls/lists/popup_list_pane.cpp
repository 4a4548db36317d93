/*
 * Shows a list of choices as rows of fixed height and handles the mouse and keys on them. It keeps
 * no selection of its own: the current element of choices_, counted from 1, is the highlighted
 * row, and both MouseMoved and SelectRow set it there. Messages go out only after that element is
 * set, so a receiver can read the choice from the list. Positions are content coordinates, which
 * differ from the pane's own by the scroll offset.
 */
#include "ui/classlib/controls/lists/popup_list_pane.h"

#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/charset_converter.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {}  // namespace

ScrollPaneControl::ScrollPaneControl(ScrollerPane* scroller, HandleArray* choices)
    : ScrollPane(scroller), choices_(choices) {
    // Rows are drawn exactly as wide as the pane, so there is nothing to reach sideways.
    SetHScrollLocked(true);
    scroller->SetHScrollBar(false);
    scroller->SetContent(this);
    UpdateScrollRange();
}

int32_t ScrollPaneControl::CountRows() const {
    return choices_ != nullptr ? choices_->GetCount() : 0;
}

int32_t ScrollPaneControl::GetCurrentRow() const {
    return choices_ != nullptr ? choices_->GetCurrent() : 0;
}

void ScrollPaneControl::UpdateScrollRange() {
    auto* scroller = dynamic_cast<ScrollerPane*>(GetParent());
    if (scroller == nullptr) return;
    const int32_t height = CountRows() * kRowHeight;
    // In a pane 70 high, five rows fill it exactly and need no bar; six rows take 84 pixels and
    // get one.
    scroller->SetVScrollBar(GetHeight() < height);
    SetContentSize(kFollowPane, height, TellScroller::Yes);
    SelectRow(GetCurrentRow());
}

// Scrolls just far enough to show the whole row. In a pane 70 high at scroll 0, row 7 ends at 98
// and scrolls by 28; going back to row 1 scrolls by -28. The explicit redraw is needed only when
// the highlight changes without any scrolling.
void ScrollPaneControl::SelectRow(int32_t row) {
    if (GetParent() == nullptr || choices_ == nullptr) return;
    const bool changed = row != choices_->GetCurrent();
    if (changed) choices_->SetCurrent(row);
    const int32_t top = kRowHeight * (row - 1);
    const int32_t bottom = kRowHeight * row;
    if (top < GetScrollV()) {
        Send(message::kScrollV, top - GetScrollV());
    } else if (bottom > GetScrollV() + GetHeight()) {
        Send(message::kScrollV, bottom - GetScrollV() - GetHeight());
    } else if (changed) {
        InvalidateAll(Redraw::Now);
    }
}

int32_t ScrollPaneControl::GetVLineStep(StepToward) {
    return kRowHeight;
}

// Keeps scrolling on whole rows: a small step is raised to one row and a larger one is cut towards
// zero, so 5 gives 14, 30 gives 28 and -30 gives -28.
int32_t ScrollPaneControl::AdjustVScrollDelta(int32_t dv) {
    if (dv > 0 && dv <= kRowHeight) return kRowHeight;
    if (dv < 0 && dv >= -kRowHeight) return -kRowHeight;
    return dv / kRowHeight * kRowHeight;
}

void ScrollPaneControl::Draw(GdiPort& port) {
    port.SetFillRole(color_role::kWindow);
    port.FillArea(GetScrollH(), GetScrollV(), GetWidth(), GetHeight());
    if (choices_ == nullptr) return;
    port.UseLookFont(font_role::kField);
    const int32_t first = std::max(GetScrollV() / kRowHeight, 0);
    // Reaches up to two rows past the bottom edge so that a partly visible row is not missed. At
    // scroll 28 and height 70, rows 3 to 9 are drawn if the list has that many.
    const int32_t last = std::min(CountRows(), (GetScrollV() + GetHeight()) / kRowHeight + 2);
    for (int32_t row = first + 1; row <= last; ++row) {
        Text255 text;
        choices_->FormatTo(text, nullptr, row);
        const RectShape rect(0, (row - 1) * kRowHeight, GetWidth(), kRowHeight);
        DrawLookPartTitled(port, look_part::kListRow,
                           row == GetCurrentRow() ? look_state::kPressed : look_state::kNormal,
                           &text, &rect);
    }
}

void ScrollPaneControl::MouseMoved(const PanePoint& point) {
    // Also covers a null list, for which CountRows gives 0.
    if (CountRows() == 0) return;
    // Rows count from 1, so a point at 30 lies in row 3.
    const int32_t row = point.GetV() / kRowHeight + 1;
    if (row == GetCurrentRow()) return;
    choices_->SetCurrent(row);
    InvalidateAll(Redraw::Now);
}

void ScrollPaneControl::Click(const PanePoint&) {
    // Dated back by one interval, so the first pass with the pointer outside scrolls at once.
    uint32_t lastScroll = SystemServices::GetTicks() - kAutoScrollTicks;
    do {
        int32_t h = 0;
        int32_t v = 0;
        GetLocalMouse(h, v);
        const uint32_t now = SystemServices::GetTicks();
        const bool due = now - lastScroll >= kAutoScrollTicks;
        if (v < 0 || v > GetHeight()) {
            // In a do-while loop this jumps to the condition, so the button is still checked on
            // each pass.
            if (!due) continue;
            lastScroll = now;
            // Moves only the view; the current row changes when the pointer is back over the list.
            ScrollTo(GetScrollH(), GetScrollV() + (v < 0 ? -kRowHeight : kRowHeight),
                     TellScroller::AndRedraw);
        } else if (h >= 0 && h <= GetWidth()) {
            MouseMoved(PanePoint(h + GetScrollH(), v + GetScrollV()));
        }
    } while (SystemServices::IsLeftButtonDown());
    // Sent wherever the button was released; off the list, the last row touched remains the
    // choice.
    Send(message::kChoiceMade, 0);
}

// Ends a choice made by pressing the arrow, dragging onto a row and letting go; the moves have
// already made that row current.
void ScrollPaneControl::MouseUp(const PanePoint&) {
    Send(message::kChoiceMade, 0);
}

// Stops at both ends without wrapping. With no current row (0), Up goes to the last row and Down
// to the first. The key counts as handled even when nothing moves, and then no message is sent.
bool ScrollPaneControl::MoveByArrow(int16_t key) {
    const int32_t count = CountRows();
    const int32_t current = GetCurrentRow();
    int32_t row = current;
    if (key == extended_char::kUp) {
        if (current == 1) return true;
        row = current > 1 ? current - 1 : count;
    } else {
        if (current == count) return true;
        row = current + 1;
    }
    if (row < 1 || row > count) return true;
    SelectRow(row);
    Send(message::kChoiceMoved, 0);
    return true;
}

bool ScrollPaneControl::TypeAhead(char16_t character) {
    const uint32_t now = SystemServices::GetTicks();
    if (now - lastKeyTicks_ > kTypeAheadTicks) typeAhead_.ClearText();
    typeAhead_.InsertChar(character, typeAhead_.GetLength() + 1);
    Text255 pattern;
    pattern.Assign(typeAhead_);
    // The wildcard goes only into the copy, making it a prefix pattern; typeAhead_ stays plain so
    // the next key can extend it.
    pattern.InsertChar(CurrentCharsetConverter().Wildcard(), pattern.GetLength() + 1);
    const int32_t after = GetCurrentRow() + 1;
    int32_t found = kElementNotFound;
    // A prefix match first, then the first element that is not less than the typed text.
    for (const SearchMode mode : {SearchMode::Equal, SearchMode::LessOrEqual}) {
        // Searching from behind the current row and then from the top lets a letter typed again
        // after a pause step through the rows that begin with it. The first hit is kept, so a
        // prefix match anywhere beats the looser search.
        for (const int32_t start : {after, 1}) {
            if (found == kElementNotFound)
                found = choices_->FindValue(pattern, start, SearchDirection::Forward, mode);
        }
    }
    if (found != kElementNotFound && found != GetCurrentRow()) {
        SelectRow(found);
        Send(message::kChoiceMoved, 0);
    }
    return true;
}

bool ScrollPaneControl::HandleKey(const KeyEvent& key) {
    if (GetParent() == nullptr || choices_ == nullptr) return false;
    bool handled = true;
    switch (key.GetKey()) {
        // Home, End and the paging keys move the view only, not the current row. The full content
        // height is enough to reach either end from any position.
        case extended_char::kHome: Send(message::kScrollV, -GetContentHeight()); break;
        case extended_char::kEnd: Send(message::kScrollV, GetContentHeight()); break;
        case extended_char::kPageUp:
            Send(message::kScrollV, -GetVPageStep(StepToward::Start));
            break;
        case extended_char::kPageDown:
            Send(message::kScrollV, GetVPageStep(StepToward::Start));
            break;
        case extended_char::kUp:
        case extended_char::kDown: handled = MoveByArrow(key.GetKey()); break;
        default: {
            const bool plain = key.GetCharacter() != 0 && key.GetKey() != extended_char::kTab &&
                               (key.GetModifiers() & key_modifier::kCommand) == 0;
            if (plain) {
                handled = TypeAhead(key.GetCharacter());
            } else {
                // Tab, command keys and keys without a character end the search and go back to the
                // caller unhandled.
                typeAhead_.ClearText();
                handled = false;
            }
        }
    }
    // Updated after the switch, because TypeAhead compares against the time of the previous key.
    lastKeyTicks_ = SystemServices::GetTicks();
    return handled;
}

}  // namespace kz
