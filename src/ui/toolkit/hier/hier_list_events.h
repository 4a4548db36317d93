// Hierarchical lists that answer the user: clicks, double clicks, keys and type-ahead in a
// scrolling list, editing an item's text in place, the buttons of a dialog that hosts lists, and
// the menu of a pop-up list.
//
// A modal dialog hosts lists in user items. It is registered once, each list is added under its
// item, and its modal loop passes every event through HierListDialogFilter, which lays the lists
// out on first sight, routes clicks and keys to them and moves the keyboard focus between
// scrolling lists with Tab. A dialog holds at most kMaxDialogHierLists lists, under item numbers
// up to kMaxHierListItemNumber.
//
// Following the mouse polls it without yielding (TrackHierListTriangle); a click and the pop-up
// menu can yield all the same, so after them a caller looks up its list and items again.
#pragma once

#include <cstdint>

#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/events.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {

constexpr int kMaxDialogHierLists = 18;
constexpr int kMaxHierListItemNumber = 50;
// An event of this kind and message asks for the list's item number.
constexpr EventKind kHierListPingEvent = static_cast<EventKind>(14);
constexpr int32_t kHierListPingMessage = 12345;
// Added to the item hit of a click in a list's scroll bar.
constexpr int kScrollBarItemHit = 2000;
// What the filter answers in place of item 0.
constexpr int kNoItemHit = 32000;
// What is typed into a list starts again after this pause, and keeps at most this many
// characters; the drop-down lists of forms type ahead alike.
constexpr uint32_t kTypeAheadPause = 45;  // ticks
constexpr int kTypeAheadLength = 10;
constexpr int16_t kPopupMenuId = 990;
// The titles of the expand button, collapsed then expanded.
constexpr int16_t kHierListTexts = 70;
constexpr int16_t kExpandTitle = 3;
constexpr int16_t kCollapseTitle = 4;

// --- The registry of dialogs

void RegisterHierListDialog(DialogPtr dialog);
// 1-based; 0 when not registered.
int FindHierListDialog(DialogPtr dialog);
void UnregisterHierListDialog(DialogPtr dialog);
// False, adding nothing, when the dialog is not registered, holds its most lists already or the
// item number is out of range. The user item draws the list from then on.
bool AddHierListToDialog(DialogPtr dialog, int item, HierList* list);

// The modal filter: true when the event was consumed; `itemHit` is what the dialog reports.
bool HierListDialogFilter(DialogPtr dialog, EventRecord& event, int& itemHit);
// Refuses key-down events of characters that names cannot hold, with a beep.
bool AlphanumericKeyFilter(DialogPtr dialog, EventRecord& event, int& itemHit);
bool AlphanumericHierListFilter(DialogPtr dialog, EventRecord& event, int& itemHit);
bool NoDialogFilter(DialogPtr dialog, EventRecord& event, int& itemHit);
// For toolbox::ModalDialog.
enum class KeyFilter { AnyKey, Alphanumeric };
ModalFilter HierListModalFilter(KeyFilter keys = KeyFilter::AnyKey);

// Draws a registered list in its user item.
void DrawHierListUserItem(DialogPtr dialog, int item);
// In the current port's dialog, when it holds two scrolling lists or more.
void DrawHierListFocusRing(int item, bool erase);
bool HierListHasFocusRing(const HierList* list);

// --- Scrolling lists

// A mouse-down; true when a double click was consumed. Can yield.
bool HierListClick(HierList* list, EventRecord& event, int& itemHit);
// What a list made of a key.
enum class ListKeyUse : uint8_t {
    Passed,    // not the list's, or refused with a beep: the caller may handle it
    Consumed,  // it moved, found, opened or closed a row, or ended or cancelled the edit
    // It went into the row being edited. Callers count it as not consumed, as with Passed: the
    // edit is text of theirs, and a dialog reports no item hit for typing.
    TypedIntoEdit,
};

// A key-down that the program sends a list in place of the keyboard carries this message, its
// character in the horizontal position; the list takes it as typed with the command key held.
constexpr int32_t kProgramKeyMessage = -1;
EventRecord MakeProgramKey(uint8_t character);

// The key of a key-down or auto-key event as a list reads it, a key from the program included.
struct ListKey {
    uint8_t character = 0;
    EventModifiers modifiers = 0;
};
ListKey ReadListKey(const EventRecord& event);

// Hands a key to the list and answers what the list made of it: a key that moved, found, opened or
// closed a row, or that ended or cancelled the edit, is Consumed; one typed into the row being
// edited is TypedIntoEdit; one the list leaves or refuses is Passed. Does not yield.
ListKeyUse HierListKey(HierList* list, const EventRecord& event);
// -1 when the point is not on the row's triangle; else 1 when released on it, 0 elsewhere. Polls
// the mouse until the release and does not yield.
int TrackHierListTriangle(HierList* list, Point point, HierListItem* item, int row);
void ToggleHierListItem(HierList* list, DialogPtr dialog);
void UpdateHierListButtons(HierList* list, DialogPtr dialog);

// The row that the typed characters choose, 0 for none.
int FindTypeAheadRow(HierList* list, const HierListItem* selected);
// Selects and shows the row that the typed characters choose.
void TypeAheadSelect(HierList* list);
// For tests: forgets what was typed.
void ResetHierListTypeAhead();

// --- Editing in place

void BeginHierListEdit(HierList* list);
void StoreHierListEdit(HierList* list);
// True when the event ended an open edit.
bool HierListEditFilter(HierList* list, const EventRecord& event);
bool IsHierListTakingKeys(const HierList* list);

// --- Pop-up lists

void InitHierListPopup(DialogPtr dialog, HierList* list);
// Pops the menu up and selects what was chosen. Can yield.
void TrackHierListPopup(HierList* list, const EventRecord& event, int& itemHit);
// The item number last chosen from a pop-up list's menu.
inline int16_t LastHierListPopupChoice = 0;

}  // namespace kz
