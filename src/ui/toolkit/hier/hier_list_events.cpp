/*
 * Routes events to the hierarchical lists of dialogs and turns clicks and keys into selecting,
 * scrolling, opening and editing. A table of registered dialogs records which lists belong to
 * which dialog items and which list has the focus. The dialog filter sets a list up when an event
 * first reaches it, then offers the event to the lists in turn until one ends the round. The click
 * and key handlers work on a single list in the current port's local coordinates. Opening or
 * closing an item rebuilds the rows, so row numbers hold only until the next rebuild. The text
 * typed ahead is one buffer shared by the lists.
 */
#include "ui/toolkit/hier/hier_list_events.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "foundation/resources.h"
#include "foundation/text/characters.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_edit.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

// One registered dialog. The items give the order in which lists are offered events and reached by
// the tab key; the array finds a list by its item number.
struct DialogEntry {
    DialogPtr dialog = nullptr;
    std::vector<int16_t> items;  // in registration order
    // Not owned, and a list may be disposed of while its slot still points to it, so ListOf checks
    // that it is live on each lookup.
    std::array<HierList*, kMaxHierListItemNumber + 1> lists{};
    // -1 means not counted yet; adding a list sets it back to that.
    int16_t scrollingCount = -1;
    // 0 until the first scrolling list is set up or clicked.
    int16_t focusItem = 0;
};

// Adding or removing a dialog can move the entries, so a pointer from EntryOf holds only until the
// next such change.
std::vector<DialogEntry> Dialogs;

PString<kTypeAheadLength> TypedText;
uint32_t LastTypedTime = 0;

DialogEntry* EntryOf(DialogPtr dialog) {
    const int index = FindHierListDialog(dialog);
    return index > 0 ? &Dialogs[static_cast<size_t>(index - 1)] : nullptr;
}

// Gives null for a number out of range, an empty slot or a list that is no longer live, so callers
// need just the one test.
HierList* ListOf(const DialogEntry& entry, int item) {
    if (item < 0 || item > kMaxHierListItemNumber) return nullptr;
    HierList* list = entry.lists[static_cast<size_t>(item)];
    return IsLiveHierList(list) ? list : nullptr;
}

bool IsSetUp(const HierList* list) {
    return list->kind == HierListKind::Popup ? list->popupSetUp : list->laidOut;
}

// A row cut off at the bottom does not count: a content 105 high with rows of 20 holds 5.
int WholeRows(const HierList* list) {
    return list->rowHeight > 0 ? list->content.Height() / list->rowHeight : 0;
}

// The top row that shows the selection at the top but for one row, without leaving rows empty
// at the bottom.
void BringSelectionBack(HierList* list) {
    if (!HasValidSelection(list)) return;
    // The rows fully in view are topRow + 1 to topRow + WholeRows: with a top row of 4 and 5 whole
    // rows, 5 to 9.
    if (list->selectedRow > list->topRow && list->selectedRow <= list->topRow + WholeRows(list))
        return;
    // This top row makes the selected row the first one shown, unless that would leave space at
    // the end. With 20 rows of which 5 fit, selecting 12 gives 11; selecting 18 gives 17, cut back
    // to 15, which shows 16 to 20.
    int top = list->selectedRow - 1;
    if (top > list->rowCount - WholeRows(list)) top = std::max(list->rowCount - WholeRows(list), 0);
    list->topRow = static_cast<int16_t>(std::max(top, 0));
    SetHierListScrollValue(list, list->topRow);
    DrawHierList(list);
}

// Redraws just the text of the two rows concerned. It neither scrolls nor ends an open edit, so
// callers see to both, the edit before this call.
void Reselect(HierList* list, int row) {
    if (row == list->selectedRow) return;
    if (HasValidSelection(list)) RedrawHierListRow(list, list->selectedRow, false);
    list->selectedRow = static_cast<int16_t>(row);
    RedrawHierListRow(list, row, true);
}

bool Selectable(const HierList* list, int row) {
    const HierListItem* item = HierListRowItem(list, row);
    return item != nullptr && (!list->selectableOnly || item->selectable);
}

void FrameFocus(const HierList* list, bool erase) {
    const ScopedDrawingState saved;
    toolbox::ResetPen();
    toolbox::SetPenSize(2, 2);
    toolbox::SetForegroundColor(erase ? kWhiteColor : kBlackColor);
    // The rectangle lies 3 outside the box and the pen is 2 thick, drawing inward, which leaves a
    // gap of 1 between ring and box. Erasing draws the same ring in white.
    toolbox::FrameRect(Rect(list->itemBox.top - 3, list->itemBox.left - 3, list->frame.bottom + 3,
                            list->itemBox.right + 3));
}

void MoveFocus(DialogEntry& entry, int16_t item) {
    if (entry.focusItem == item) return;
    // With a single scrolling list the focus still moves, but no ring is drawn. A count of -1, not
    // yet taken, draws none either.
    const bool rings = entry.scrollingCount > 1;
    if (HierList* old = ListOf(entry, entry.focusItem); old != nullptr && rings)
        FrameFocus(old, true);
    entry.focusItem = item;
    if (HierList* now = ListOf(entry, item); now != nullptr && rings) FrameFocus(now, false);
}

void CountScrollingLists(DialogEntry& entry) {
    if (entry.scrollingCount >= 0) return;
    entry.scrollingCount = 0;
    for (const int16_t item : entry.items) {
        const HierList* list = ListOf(entry, item);
        if (list != nullptr && list->kind == HierListKind::Scrolling) ++entry.scrollingCount;
    }
}

void SetUp(DialogPtr dialog, DialogEntry& entry, int16_t item, HierList* list) {
    const DialogItem* dialogItem = toolbox::GetDialogItem(dialog, item);
    // Without its dialog item the list stays as it was, and the next event tries again.
    if (dialogItem == nullptr) return;
    list->dialogItem = item;
    list->itemBox = dialogItem->bounds;
    if (list->kind == HierListKind::Popup) {
        InitHierListPopup(dialog, list);
        list->popupSetUp = true;
        // DrawHierListUserItem draws nothing before set-up, so the pop-up has to be drawn once
        // more now.
        toolbox::InvalidateRect(list->itemBox);
        return;
    }
    // Pop-up lists have returned above, so the first scrolling list set up gets the focus.
    if (entry.focusItem == 0) entry.focusItem = item;
    LayoutHierListInDialog(list, 0, nullptr, nullptr, CharacterSetMode::Keep, nullptr);
}

void TabToNextList(DialogPtr dialog, DialogEntry& entry) {
    const auto focused = std::ranges::find(entry.items, entry.focusItem);
    // When no listed item has the focus, starting from the last makes the first step land on the
    // first item.
    const size_t start = focused == entry.items.end()
                             ? entry.items.size() - 1
                             : static_cast<size_t>(focused - entry.items.begin());
    // Goes round the items once and ends with the focused one itself: with items 3, 5 and 8 and
    // the focus on 5, it tries 8, 3 and 5. Pop-up lists are passed over.
    for (size_t step = 1; step <= entry.items.size(); ++step) {
        const int16_t item = entry.items[(start + step) % entry.items.size()];
        HierList* list = ListOf(entry, item);
        if (list == nullptr || list->kind != HierListKind::Scrolling) continue;
        MoveFocus(entry, item);
        // A list that gains the focus without a selection gets its first row, so that the arrow
        // keys have a place to start.
        if (list->rowCount > 0 && !HasValidSelection(list)) {
            list->selectedRow = 1;
            toolbox::InvalidateRect(list->content);
        }
        UpdateHierListButtons(list, dialog);
        return;
    }
}

// One list's share of an event; true when no further list is to see it.
bool OfferEvent(DialogPtr dialog, DialogEntry& entry, int16_t item, HierList* list,
                EventRecord& local, int& itemHit, bool& consumed) {
    if (local.what == kHierListPingEvent && local.message == kHierListPingMessage) {
        itemHit = item;
        consumed = true;
        return true;
    }
    if (local.what == EventKind::MouseDown) {
        if (!list->itemBox.Contains(local.where)) return false;
        // Set before the click is handled, because HierListClick adds to it for the scroll bar and
        // replaces it with the default button on a double click.
        itemHit = item;
        if (list->kind == HierListKind::Scrolling) {
            MoveFocus(entry, item);
            HierListClick(list, local, itemHit);
        } else {
            TrackHierListPopup(list, local, itemHit);
        }
        consumed = true;
        return true;
    }
    if (local.what != EventKind::KeyDown && local.what != EventKind::AutoKey) return false;
    const uint8_t character = local.Character();
    // Tested before the focus, so whichever active list sees the key first moves the focus on.
    if (character == key::kTab && entry.scrollingCount > 1) {
        TabToNextList(dialog, entry);
        consumed = true;
        return true;
    }
    if (list->kind != HierListKind::Scrolling || item != entry.focusItem) return false;
    // Ends the round without consuming the key, which leaves it for the dialog to act on.
    if (character == key::kEnter || character == key::kReturn) return true;
    // The other answers leave the event unconsumed, yet no further list sees the key either way.
    if (HierListKey(list, local) == ListKeyUse::Consumed) {
        itemHit = item;
        consumed = true;
    }
    return true;
}

// Lower-case letters are not accepted here, so the caller raises the character with UpperCase
// first.
bool IsNameCharacter(uint8_t character) {
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'))
        return true;
    constexpr std::array<uint8_t, 8> kSingles = {8, 9, 95, 167, 174, 190, 206, 207};
    if (std::ranges::find(kSingles, character) != kSingles.end()) return true;
    return (character >= 28 && character <= 32) || (character >= 218 && character <= 223);
}

// Changes a to z only, as 97 to 65; accented letters stay as they are.
uint8_t UpperCase(uint8_t character) {
    if (character >= 'a' && character <= 'z') return static_cast<uint8_t>(character - 32);
    return character;
}

}  // namespace

// --- The registry

void RegisterHierListDialog(DialogPtr dialog) {
    Dialogs.push_back(DialogEntry{.dialog = dialog});
}

// Counts from 1, with 0 for a dialog not registered. The search runs from the newest entry, so of
// two entries for one dialog the later is found, and unregistering uncovers the earlier.
int FindHierListDialog(DialogPtr dialog) {
    for (size_t index = Dialogs.size(); index > 0; --index) {
        if (Dialogs[index - 1].dialog == dialog) return static_cast<int>(index);
    }
    return 0;
}

// Removes the table entry alone; the lists themselves are not disposed of.
void UnregisterHierListDialog(DialogPtr dialog) {
    const int index = FindHierListDialog(dialog);
    if (index > 0) Dialogs.erase(Dialogs.begin() + (index - 1));
}

// Answers false when the dialog is not registered, the item number is out of range or the dialog
// already holds its limit of lists. In those cases nothing is recorded.
bool AddHierListToDialog(DialogPtr dialog, int item, HierList* list) {
    DialogEntry* entry = EntryOf(dialog);
    if (entry == nullptr || item < 1 || item > kMaxHierListItemNumber) return false;
    if (entry->items.size() >= kMaxDialogHierLists) return false;
    entry->items.push_back(static_cast<int16_t>(item));
    entry->lists[static_cast<size_t>(item)] = list;
    entry->scrollingCount = -1;
    // Only a user item takes the drawing procedure. With another type, or no such item, the list
    // is still added.
    if (DialogItem* dialogItem = toolbox::GetDialogItem(dialog, item);
        dialogItem != nullptr && dialogItem->type == DialogItemType::User)
        dialogItem->draw = DrawHierListUserItem;
    return true;
}

// Offers the event to the dialog's lists and answers whether one used it up. On return itemHit
// holds the item hit, or kNoItemHit in place of 0.
bool HierListDialogFilter(DialogPtr dialog, EventRecord& event, int& itemHit) {
    const ScopedPort port(dialog);
    if (event.what == EventKind::Update && event.Window() == dialog)
        toolbox::InvalidateRect(dialog->portRect);
    // The lists need local coordinates; converting a copy leaves the caller's event in global
    // ones.
    EventRecord local = event;
    if (local.what == EventKind::MouseDown || local.what == EventKind::MouseUp)
        local.where = toolbox::GlobalToLocal(event.where);
    const ScopedClip clip;
    toolbox::ClipRect(dialog->portRect);

    bool consumed = false;
    if (DialogEntry* entry = EntryOf(dialog)) {
        CountScrollingLists(*entry);
        // The entry may move while a list's code runs, so it is looked up again each time.
        const std::vector<int16_t> items = entry->items;
        for (const int16_t item : items) {
            entry = EntryOf(dialog);
            // A list's code may have unregistered the dialog, which ends the round.
            if (entry == nullptr) break;
            HierList* list = ListOf(*entry, item);
            if (list == nullptr) continue;
            // Set-up comes before the test for an inactive list, because such a list is drawn too,
            // greyed, and drawing needs the layout.
            if (!IsSetUp(list)) SetUp(dialog, *entry, item, list);
            if (!list->active) continue;
            if (OfferEvent(dialog, *entry, item, list, local, itemHit, consumed)) break;
        }
    }
    toolbox::SetTextFont(0);
    toolbox::SetTextSize(12);
    toolbox::SetTextFace(kPlainFace);

    // A double click reports the list's default button. When that is item 1 and its control is
    // dimmed or otherwise highlighted, the hit is dropped, so the click cannot press a disabled
    // button.
    if (itemHit == 1) {
        const DialogItem* first = toolbox::GetDialogItem(dialog, 1);
        if (first != nullptr && first->control != nullptr && (*first->control)->hilite != 0)
            itemHit = 0;
    }
    if (itemHit == 0) itemHit = kNoItemHit;
    return consumed;
}

// Swallows a key that is not a name character, with a beep, and answers true. Return, Enter and
// everything typed under a two-byte script pass through.
bool AlphanumericKeyFilter(DialogPtr /*dialog*/, EventRecord& event, int& itemHit) {
    if (event.what != EventKind::KeyDown && event.what != EventKind::AutoKey) return false;
    const uint8_t character = event.Character();
    if (character == key::kReturn || character == key::kEnter || TwoByteScript) return false;
    if (IsNameCharacter(UpperCase(character))) return false;
    toolbox::SystemBeep(8);
    itemHit = 0;
    return true;
}

// The key test runs first, so a refused character does not reach the lists.
bool AlphanumericHierListFilter(DialogPtr dialog, EventRecord& event, int& itemHit) {
    if (AlphanumericKeyFilter(dialog, event, itemHit)) return true;
    return HierListDialogFilter(dialog, event, itemHit);
}

bool NoDialogFilter(DialogPtr, EventRecord&, int&) {
    return false;
}

// Wraps the filters for a modal dialog. No value is returned both for an event left alone and for
// one used up without ending the wait; the latter has been turned into a null event so that the
// dialog does not handle it again.
ModalFilter HierListModalFilter(KeyFilter keys) {
    return [keys](DialogPtr dialog, EventRecord& event) -> std::optional<int> {
        int itemHit = 0;
        const bool consumed = keys == KeyFilter::Alphanumeric
                                  ? AlphanumericHierListFilter(dialog, event, itemHit)
                                  : HierListDialogFilter(dialog, event, itemHit);
        if (!consumed) return std::nullopt;
        // The event is used up; only a real item ends the dialog's wait.
        event.what = EventKind::Null;
        // A click on a scroll bar has kScrollBarItemHit added to the list's item number, so such
        // sums name no dialog item.
        if (itemHit == kNoItemHit || itemHit >= kScrollBarItemHit) return std::nullopt;
        const DialogItem* hit = toolbox::GetDialogItem(dialog, itemHit);
        if (hit == nullptr) return std::nullopt;
        // A hit on an item with a control, such as the default button after a double click, ends
        // the wait; a hit on an item without one keeps the dialog open.
        if (hit->control != nullptr) return itemHit;
        return std::nullopt;
    };
}

void DrawHierListUserItem(DialogPtr dialog, int item) {
    DialogEntry* entry = EntryOf(dialog);
    if (entry == nullptr) return;
    HierList* list = ListOf(*entry, item);
    // The dialog may ask for drawing before the first event has set the list up; there is no
    // layout to draw from then.
    if (list == nullptr || !IsSetUp(list)) return;
    const ScopedPort port(dialog);
    const ScopedClip clip;
    toolbox::ClipRect(dialog->portRect);
    if (list->kind == HierListKind::Scrolling) {
        DrawHierList(list);
        if (list->scrollBar != nullptr) {
            (*list->scrollBar)->visible = 0;
            // ShowControl draws only a control that is marked invisible, so the mark is cleared
            // first to have the bar drawn.
            toolbox::ShowControl(list->scrollBar);
        }
    } else {
        DrawHierListPopup(list);
    }
    // An inactive list is drawn in full and then greyed by clearing the pixels under the pattern's
    // black dots.
    if (!list->active) {
        const ScopedPen pen;
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::SetPenMode(TransferMode::PatternClear);
        toolbox::PaintRect(list->content);
    }
    toolbox::SetTextFont(0);
    toolbox::SetTextSize(12);
    toolbox::SetTextFace(kPlainFace);
}

// Looks the dialog up from the current port, which must be the list's. It does not count the lists
// itself, so the answer is false until they have been counted.
bool HierListHasFocusRing(const HierList* list) {
    const DialogPtr dialog = toolbox::DialogFromWindow(toolbox::WindowFromPort(toolbox::GetPort()));
    const DialogEntry* entry = dialog != nullptr ? EntryOf(dialog) : nullptr;
    return entry != nullptr && entry->scrollingCount > 1 && entry->focusItem == list->dialogItem;
}

// Draws or erases the ring without moving the focus.
void DrawHierListFocusRing(int item, bool erase) {
    const DialogPtr dialog = toolbox::DialogFromWindow(toolbox::WindowFromPort(toolbox::GetPort()));
    DialogEntry* entry = dialog != nullptr ? EntryOf(dialog) : nullptr;
    if (entry == nullptr) return;
    CountScrollingLists(*entry);
    if (entry->scrollingCount <= 1) return;  // a single list shows no ring
    if (const HierList* list = ListOf(*entry, item)) FrameFocus(list, erase);
}

// --- Clicks

int TrackHierListTriangle(HierList* list, Point point, HierListItem* item, int row) {
    const Rect rowRect = HierListRowRect(list, row);
    const int left = HierListTriangleLeft(list, item);
    const Rect hot(rowRect.top, left, rowRect.bottom, left + 16);
    if (!hot.Contains(point) || !HierItemHasChildren(item)) return -1;
    // The picture for an open item directly follows the one for a closed item.
    const int32_t icon = CollapsedTriangleIcon(list) + (item->expanded ? 1 : 0);
    // Centres the triangle in the row: a row height of 20 and a triangle height of 12 put it 4
    // down.
    const int top = rowRect.top + (list->rowHeight - list->triangleHeight) / 2;
    const Rect place(top, left, top + 32, left + 32);
    const auto draw = [&](bool inside) {
        // Keeps a triangle in a partly scrolled row from being drawn outside the content.
        const ScopedClip clip(Region(list->content));
        toolbox::EraseRect(hot.Intersection(list->content));
        DrawItemIcon(icon, place, IconState::Enabled,
                     inside ? IconHighlight::Highlighted : IconHighlight::None);
    };
    bool inside = true;
    draw(true);
    while (toolbox::WaitMouseUp()) {
        const bool now = hot.Contains(toolbox::GetMouse());
        if (now != inside) draw(inside = now);
    }
    // The mouse may have moved between the last look in the loop and the release, so its place is
    // read once more.
    inside = hot.Contains(toolbox::GetMouse());
    draw(false);
    return inside ? 1 : 0;
}

namespace {

// The item of the row clicked, with its row. A click on the scroll bar tracks it, one in the edit
// goes to it; either, or a click beside the rows, gives no item. A click elsewhere ends the edit.
HierListItem* ItemUnderClick(HierList* list, const EventRecord& event, int& itemHit, int& row) {
    const Point point = event.where;
    if (list->scrollBar != nullptr) {
        if (const int16_t part = toolbox::TestControl(list->scrollBar, point);
            part != kNoControlPart) {
            // The item number is already in itemHit, so the sum tells both the list and that its
            // scroll bar was hit.
            itemHit += kScrollBarItemHit;
            TrackHierListScrollBar(list, point, list->scrollBar, part);
            return nullptr;
        }
    }
    if (!list->frame.Contains(point)) return nullptr;
    if (list->edit != nullptr) {
        if (RowEditFrame((*list->edit)->viewRect).Contains(point)) {
            toolbox::TextEditClick(point, (event.modifiers & kShiftKey) != 0, list->edit);
            return nullptr;
        }
        // Done before the clicked row is worked out and selected, since the text is stored in the
        // row still selected.
        EndHierListEdit(list);
    }
    UpdateHierListRows(list);
    if (list->rowHeight <= 0) return nullptr;
    // With the content top at 50, rows of 20 and a top row of 3, a click at 95 gives 45 / 20 = 2,
    // and 2 + 3 + 1 = row 6.
    row = (point.v - list->content.top) / list->rowHeight + list->topRow + 1;
    return HierListRowItem(list, row);
}

// A new edit starts with its whole text selected; passing the click on puts the insertion point
// under the mouse instead. No edit may have begun, hence the test.
void BeginEditAtClick(HierList* list, Point point) {
    BeginHierListEdit(list);
    if (list->edit != nullptr) toolbox::TextEditClick(point, false, list->edit);
}

// A double click in a dialog opens or closes a heading or an item that cannot be chosen, and
// presses the default button for any other; elsewhere it opens or closes, or edits the whole text,
// as the list says. Answers whether the click was used, or nothing when the item cannot be chosen.
std::optional<bool> DoubleClickHierItem(HierList* list, HierListItem& item, DialogPtr dialog,
                                        int& itemHit) {
    if (list->selectableOnly && !item.selectable) return std::nullopt;
    list->userChanged = true;
    if (list->inDialog) {
        // A heading is known by a text face other than plain.
        if (item.textFace != kPlainFace || !item.selectable)
            ToggleHierListItem(list, dialog);
        else
            itemHit = list->defaultButton;
    } else if (HierItemHasChildren(&item) && list->toggleOnDoubleClick) {
        ToggleHierListItem(list, dialog);
    } else if (item.editable && list->editingAllowed && list->editOnDoubleClick) {
        BeginHierListEdit(list);
        return false;
    }
    return true;
}

// A single click selects the row; with the command key it edits the item outside a dialog; on
// the triangle, or in the item's indent column without triangles, it opens or closes the item.
// Answers false, or nothing when the item cannot be chosen or the mouse left its triangle.
std::optional<bool> ClickHierItem(HierList* list, HierListItem& item, int row,
                                  const EventRecord& event, DialogPtr dialog) {
    if (list->selectableOnly && !item.selectable) return std::nullopt;
    const Point point = event.where;
    int triangle = -1;
    if (list->triangleStyle && HierItemHasChildren(&item)) {
        triangle = TrackHierListTriangle(list, point, &item, row);
        // Letting go off the triangle cancels the click before the selection has changed.
        if (triangle == 0) return std::nullopt;
    }
    list->userChanged = true;
    // Selecting comes before editing and toggling, as both act on the selected row.
    Reselect(list, row);
    if ((event.modifiers & kCommandKey) != 0 && item.editable && list->editingAllowed &&
        !list->inDialog) {
        BeginEditAtClick(list, point);
    } else if (HierItemHasChildren(&item)) {
        const bool onTriangle = list->triangleStyle && triangle == 1;
        // The click's column is its distance from the content's left edge divided by the indent:
        // with an indent of 10, a click 25 in falls in column 2 and matches an item of level 2.
        const bool inColumn = !list->triangleStyle && item.level == (point.h - list->content.left) /
                                                                        GetHierListIndent(list);
        if (onTriangle || inColumn) ToggleHierListItem(list, dialog);
    }
    return false;
}

}  // namespace

bool HierListClick(HierList* list, EventRecord& event, int& itemHit) {
    if (!list->active) return false;
    int row = 0;
    HierListItem* item = ItemUnderClick(list, event, itemHit, row);
    if (item == nullptr) return false;
    const DialogPtr dialog = toolbox::DialogFromWindow(toolbox::WindowFromPort(toolbox::GetPort()));
    // The first click on a new row cannot count as double however quickly it follows another,
    // because the row must already be selected.
    const bool doubleClick = row == list->selectedRow &&
                             event.when - list->lastClickTime <= toolbox::GetDoubleClickTime();
    const std::optional<bool> consumed = doubleClick
                                             ? DoubleClickHierItem(list, *item, dialog, itemHit)
                                             : ClickHierItem(list, *item, row, event, dialog);
    // A refused or cancelled click leaves the last click time alone, so it does not serve as the
    // first half of a double click.
    if (!consumed) return false;
    UpdateHierListButtons(list, dialog);
    list->lastClickTime = event.when;
    return *consumed;
}

// Opens or closes the selected item, so the caller selects first. An item without children goes
// the closing way.
void ToggleHierListItem(HierList* list, DialogPtr dialog) {
    const ScopedClip clip(Region(list->itemBox));
    HierListItem* item = GetSelectedHierListItem(list);
    if (item == nullptr) return;
    BringSelectionBack(list);
    if (!item->expanded && HierItemHasChildren(item))
        item->expanded = true;
    else
        CollapseHierListItem(item);
    list->changed = true;
    RebuildHierListRows(list);
    // The number of rows has changed, so the scroll bar is fitted before a value is set on it.
    FitHierListScrollBar(list);
    // Closing may leave too few rows below the top row. With 12 rows left, 5 of them fitting and a
    // top row of 10, 15 exceeds 12, and the top row becomes 7 to show 8 to 12.
    if (list->topRow != 0 && list->topRow + WholeRows(list) > list->rowCount) {
        list->topRow = static_cast<int16_t>(std::max(list->rowCount - WholeRows(list), 0));
        SetHierListScrollValue(list, list->topRow);
    }
    DrawHierList(list);
    UpdateHierListButtons(list, dialog);
}

void UpdateHierListButtons(HierList* list, DialogPtr dialog) {
    if (!list->inDialog || dialog == nullptr) return;
    const HierListItem* item = GetSelectedHierListItem(list);
    // A button number without an item or control in the dialog is passed over, so a list need not
    // have all three buttons.
    const auto enable = [&](int16_t number, bool enabled) {
        const DialogItem* button = toolbox::GetDialogItem(dialog, number);
        if (button == nullptr || button->control == nullptr) return;
        toolbox::HighlightControl(button->control, enabled ? kNoControlPart : kInactiveControl);
    };
    enable(list->defaultButton, item != nullptr && item->selectable);
    enable(list->expandButton, HierItemHasChildren(item));
    enable(list->thirdButton, item != nullptr && item->thirdButton);
    const DialogItem* expand = toolbox::GetDialogItem(dialog, list->expandButton);
    if (expand != nullptr && expand->control != nullptr) {
        const bool expanded = item != nullptr && item->expanded;
        const PString255 title =
            GetIndStringCached(kHierListTexts, expanded ? kCollapseTitle : kExpandTitle);
        // Setting a title redraws the button, so it is done only when the text differs. An empty
        // text leaves the title as it is.
        if (!title.empty() && !((*expand->control)->title == title))
            toolbox::SetControlTitle(expand->control, title);
    }
}

// --- Keys

EventRecord MakeProgramKey(uint8_t character) {
    return {.what = EventKind::KeyDown, .message = kProgramKeyMessage, .where = {0, character}};
}

ListKey ReadListKey(const EventRecord& event) {
    if (event.what == EventKind::KeyDown && event.message == kProgramKeyMessage) {
        // The command key is added, so a Return made by the program begins an edit when none is
        // open, as PressReturn does for command and Return.
        return {.character = static_cast<uint8_t>(event.where.h),
                .modifiers = static_cast<EventModifiers>(event.modifiers | kCommandKey)};
    }
    return {.character = event.Character(), .modifiers = event.modifiers};
}

namespace {

bool IsNavigationKey(uint8_t character) {
    return character == key::kLeft || character == key::kRight || character == key::kUp ||
           character == key::kDown || character == key::kReturn || character == key::kEscape;
}

// Whether the list's filter lets the character be typed; without a filter every one is.
bool AllowsCharacter(const HierList* list, uint8_t character) {
    return !list->useAllowedCharacters ||
           (list->allowedCharacters[character / 8] >> (character % 8) & 1) != 0;
}

// A character typed while the list shows no edit selects the item whose text begins with what was
// typed lately, unless it is one that the list's owner acts on.
ListKeyUse TypeAhead(HierList* list, uint8_t character, DialogPtr dialog) {
    if (character == key::kBackspace || character == key::kTab || character == key::kDelete) {
        list->userChanged = true;
        return ListKeyUse::Passed;
    }
    const uint32_t now = toolbox::TickCount();
    // A pause starts the text afresh. The unsigned difference stays right even when the tick count
    // wraps round.
    if (now - LastTypedTime > kTypeAheadPause) TypedText.Clear();
    // Characters beyond the limit are dropped, but they still put off the pause.
    if (TypedText.size() < kTypeAheadLength) TypedText.Append(static_cast<char>(character));
    LastTypedTime = now;
    TypeAheadSelect(list);
    UpdateHierListButtons(list, dialog);
    list->userChanged = true;
    return ListKeyUse::Consumed;
}

// A character that does not move the selection goes into the edit, begins one on the selected
// item of a list that types to edit, or selects by typing ahead. The command and shift keys
// together type ahead even in a list that types to edit.
ListKeyUse TypeIntoList(HierList* list, uint8_t character, EventModifiers modifiers,
                        DialogPtr dialog) {
    if (list->edit != nullptr) {
        ScrollHierListToSelection(list);
        // Backspace passes whatever the filter says, so text can still be deleted.
        if (character != key::kBackspace && !AllowsCharacter(list, character)) {
            toolbox::SystemBeep(8);
            return ListKeyUse::Passed;
        }
        toolbox::TextEditKey(character, list->edit);
        return ListKeyUse::TypedIntoEdit;
    }
    if (list->inDialog) return ListKeyUse::Passed;
    const bool commandAndShift = (modifiers & kCommandKey) != 0 && (modifiers & kShiftKey) != 0;
    if (!list->typeToEdit || commandAndShift) return TypeAhead(list, character, dialog);
    HierListItem* item = GetSelectedHierListItem(list);
    if (item == nullptr || !item->editable || !list->editingAllowed ||
        !AllowsCharacter(list, character))
        return ListKeyUse::Passed;
    // The edit opens with the old text selected, so the character sent below replaces it.
    // Beginning can fail, for example when the row has no room for text.
    BeginHierListEdit(list);
    if (list->edit == nullptr) return ListKeyUse::Passed;
    toolbox::TextEditKey(character, list->edit);
    return ListKeyUse::TypedIntoEdit;
}

// Return ends the edit; with the command key it begins one; in a list that types to edit it moves
// to the next row.
void PressReturn(HierList* list, const HierListItem* item, EventModifiers modifiers) {
    if (list->edit != nullptr) {
        EndHierListEdit(list);
    } else if ((modifiers & kCommandKey) != 0) {
        if (item != nullptr && item->editable && list->editingAllowed) BeginHierListEdit(list);
    } else if (list->typeToEdit && HasValidSelection(list) && list->selectedRow < list->rowCount &&
               Selectable(list, list->selectedRow + 1)) {
        Reselect(list, list->selectedRow + 1);
        EnsureHierListSelectionVisible(list);
    }
}

// The selection moves a row up or down, ending the edit and scrolling the row into view; down from
// no selection selects the first row.
void StepSelection(HierList* list, uint8_t character) {
    if (character == key::kUp) {
        if (list->selectedRow <= 1 || !Selectable(list, list->selectedRow - 1)) return;
        // The edit is stored in the selected row's item, so it has to end before the selection
        // moves.
        if (list->edit != nullptr) EndHierListEdit(list);
        Reselect(list, list->selectedRow - 1);
        // HierListKey has brought the selection into view beforehand, so a step of one row needs a
        // scroll of one at most.
        if (list->selectedRow <= list->topRow) ScrollHierListUp(list);
        return;
    }
    if (HasValidSelection(list) && list->selectedRow < list->rowCount &&
        Selectable(list, list->selectedRow + 1)) {
        if (list->edit != nullptr) EndHierListEdit(list);
        Reselect(list, list->selectedRow + 1);
        if (list->selectedRow > list->topRow + WholeRows(list)) ScrollHierListDown(list);
    } else if (!HasValidSelection(list) && list->rowCount > 0) {
        Reselect(list, 1);
    }
}

}  // namespace

// Keys that move or act on the selection are handled here; others go to TypeIntoList. The answer
// tells the caller whether the key was used, went into the edit or is left for it to act on.
ListKeyUse HierListKey(HierList* list, const EventRecord& event) {
    const auto [character, modifiers] = ReadListKey(event);
    const DialogPtr dialog = toolbox::DialogFromWindow(toolbox::WindowFromPort(toolbox::GetPort()));
    if (!IsNavigationKey(character)) return TypeIntoList(list, character, modifiers, dialog);

    list->userChanged = true;
    BringSelectionBack(list);
    HierListItem* item = GetSelectedHierListItem(list);
    switch (character) {
        case key::kReturn: PressReturn(list, item, modifiers); return ListKeyUse::Consumed;
        case key::kEscape:
            if (list->edit != nullptr) CancelHierListEdit(list);
            return ListKeyUse::Consumed;
        case key::kLeft:
        case key::kRight:
            // Sideways, the edit moves its insertion point; else the item opens or closes.
            if (list->edit != nullptr) {
                toolbox::TextEditKey(character, list->edit);
                list->userChanged = false;
                return ListKeyUse::Consumed;
            }
            if (!HierItemHasChildren(item)) return ListKeyUse::Passed;
            ToggleHierListItem(list, dialog);
            return ListKeyUse::Consumed;
        default: StepSelection(list, character); break;
    }
    UpdateHierListButtons(list, dialog);
    return ListKeyUse::Consumed;
}

// Finds the item whose text comes first in order among those not less than the typed text, or 0.
// Among Apple, Cherry and Banana, typing B finds Banana and typing Bz finds Cherry. The rows need
// not be sorted, as the whole branch is looked through.
int FindTypeAheadRow(HierList* list, const HierListItem* selected) {
    UpdateHierListRows(list);
    const HierListItem* scope = nullptr;
    // An open selected item is searched among its children, another among its siblings; without a
    // selection the top level is searched.
    if (selected != nullptr)
        scope = selected->expanded && HierItemHasChildren(selected) ? selected : selected->parent;
    const int first = scope != nullptr ? scope->row + 1 : 1;
    int best = 0;
    for (int row = first; row <= list->rowCount; ++row) {
        const HierListItem* item = HierListRowItem(list, row);
        // A branch's rows follow its parent directly, so the first row no deeper than the parent
        // ends it.
        if (scope != nullptr && item->level <= scope->level) break;
        if (item->parent != scope) continue;
        if (list->selectableOnly && !item->selectable) continue;
        if (CompareHierTexts(item->text, TypedText) == TextOrder::Less) continue;
        // An equal text does not replace the best so far, so of duplicates the uppermost row wins.
        if (best == 0 ||
            CompareHierTexts(item->text, HierListRowItem(list, best)->text) == TextOrder::Less)
            best = row;
    }
    return best;
}

void TypeAheadSelect(HierList* list) {
    if (!IsLiveHierList(list)) return;
    const int row = FindTypeAheadRow(list, GetSelectedHierListItem(list));
    if (row == 0) return;
    const int fit = std::max(WholeRows(list), 1);
    // A row already in full view needs no scrolling, just the highlight moved.
    if (row > list->topRow && row <= list->topRow + fit) {
        Reselect(list, row);
        return;
    }
    list->selectedRow = static_cast<int16_t>(row);
    // Puts the row near the middle. Row 30 of 100 with 10 visible gives a top row of 25, showing
    // 26 to 35; row 98 gives 93, cut back to 90 so that the last page stays full.
    const int top = std::min(row - list->visibleRows / 2, list->rowCount - fit);
    list->topRow = static_cast<int16_t>(std::max(top, 0));
    SetHierListScrollValue(list, list->topRow);
    DrawHierList(list);
}

void ResetHierListTypeAhead() {
    TypedText.Clear();
    LastTypedTime = 0;
}

}  // namespace kz
