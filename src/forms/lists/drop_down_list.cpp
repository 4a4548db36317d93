/*
 * Runs the choosing of an item for array-backed list objects and combo boxes: the drop-down
 * window, the pop-up menu and the keys typed while no list is open. OpenDropDownList reads the
 * object's array into the shared DropDown state, measures it and hands over to RunListWindow,
 * whose loops change only the highlight and scroll position until the list ends; TakeChoice then
 * writes the result back. Each change follows the same cycle: get a copy of the array, alter its
 * current number or element 0, and write it to the object's variable. A combo box keeps its entry
 * in element 0, the other objects keep their choice as the array's current number. The drawing
 * helpers work in the current port, so the list window's port must be set before they run.
 */
#include "forms/lists/drop_down_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "forms/drawing/active_objects.h"
#include "forms/drawing/choice_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/form_object.h"
#include "forms/form_window.h"
#include "forms/process_hooks.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/numbers/numerics.h"
#include "foundation/window/drawing.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/text/collation.h"
#include "language/values/arrays.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/script.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/startup/main_routine.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/services/language_values.h"
#include "ui/toolkit/services/small_services.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {

// The state of the one list that can be open. Items are numbered from 1; highlightedItem 0 means
// none. The scroll bar counts from 0, so its value is kept equal to topItem - 1. A null window
// means that no list is open, and a null scrollBar that all rows fit or the bar could not be made.
DropDownState DropDown;

namespace {

constexpr int kComboArrowWidth = 16;
constexpr int kLook4ComboArrowWidth = 25;
constexpr int32_t kDropDownReference = -1111;
constexpr PStringView kDropDownTitle = "Combo KZ";
constexpr auto kDropDownLayer = static_cast<WindowLayer>(6);
// With this attribute bit set, up and down step through the items of the closed object instead of
// opening its list.
constexpr uint32_t kArrowKeysOpenNoList = 0x20000;
// Least time between two scroll steps. A tick is a sixtieth of a second, so 4 ticks give at most
// 15 steps a second and 8 ticks about 7.
constexpr uint32_t kFastScrollTicks = 4;
constexpr uint32_t kSlowScrollTicks = 8;
constexpr int kFastScrollDistance = 20;
constexpr int kItemInset = 2;

enum Key : uint8_t {
    kEnter = 3,
    kBackspace = 8,
    kReturn = 13,
    kEscape = 27,
    kLeft = 28,
    kRight = 29,
    kUp = 30,
    kDown = 31,
    kDelete = 127,
};

ActiveObject& ActiveOf(Handle object) {
    return ObjectAs<ActiveObject>(object);
}

// Counts the elements from 1 on; element 0, a combo box's entry, is not among them. Anything that
// is not an array counts as empty.
int32_t ItemCount(const ValueCell& array) {
    return array.IsArray() ? AsArray(array).data.count : 0;
}

int LookOf(const ActiveObject& object) {
    return GetLookNumber(object.lookDrawer);
}

bool IsSeparator(std::string_view text) {
    return text == "-";
}

// An item whose text cannot be got reads as empty, so it is drawn as a blank row.
// IsSelectableListItem tells that case apart and refuses the item.
std::string ItemText(Handle object, const ValueCell& array, int32_t index) {
    std::string text;
    if (!GetStripItem(ActiveOf(object), array, index, text)) return {};
    return text;
}

// The object's rectangle shifted by the current drawing offsets. It is right only while those
// offsets belong to the port the result is used in.
Rect ObjectRectInPort(const ActiveObject& object) {
    return object.rect.Moved(DrawOffsetH, DrawOffsetV);
}

// Writes the array back into the object's variable and has the object drawn again with it.
void StoreArray(Handle object, const ValueCell& array) {
    const ActiveObject& active = ActiveOf(object);
    WriteObjectVariable(active, OwnedValue::CopyOf(array));
    toolbox::InvalidateRect(ObjectRectInPort(active));
}

// Both the open list and the closed object collect their typing here, so a search can carry on
// from one to the other. A pause longer than kTypeAheadPause starts a new search. The unsigned
// subtraction stays right when the tick counter wraps round. Once the buffer is full further
// characters are dropped, but they still put off the pause.
void NoteTypedCharacter(uint8_t character, uint32_t when) {
    if (when - TypeAheadTick > kTypeAheadPause) TypeAheadText.Clear();
    TypeAheadTick = when;
    if (TypeAheadText.size() < kTypeAheadLength) TypeAheadText.Append(static_cast<char>(character));
}

// The area of the rows, in the current port. With a port 100 pixels wide the rows end at 84 and
// the bar, placed by RunListWindow, begins at 85; the two widths must be changed together.
Rect ContentRect() {
    Rect content = CurrentPort().portRect;
    if (DropDown.scrollBar != nullptr) content.right = static_cast<int16_t>(content.right - 16);
    return content;
}

int16_t LastVisibleItem() {
    return static_cast<int16_t>(DropDown.topItem + DropDown.visibleCount - 1);
}

// The text of an item at its baseline, by the list's justification.
void DrawItemText(std::string_view text, const Rect& row, int baseline) {
    const int width = row.Width() - 2 * kItemInset;
    switch (DropDown.justification) {
        case kAlignRight:
            toolbox::MoveTo(row.right - kItemInset - toolbox::TextWidth(text), baseline);
            toolbox::DrawText(text);
            break;
        case kAlignCentre:
            toolbox::MoveTo(row.left + (row.Width() - toolbox::TextWidth(text)) / 2, baseline);
            toolbox::DrawText(text);
            break;
        // Only this case shortens a text that is too wide. The width it fits into leaves
        // kItemInset free on both sides, 96 pixels in a row of 100.
        default:
            toolbox::MoveTo(row.left + kItemInset, baseline);
            if (toolbox::TextWidth(text) > width) {
                DrawTextFitted(text, width);
            } else {
                toolbox::DrawText(text);
            }
    }
}

// Rows are placed relative to topItem, so an item above it gets a rectangle above the content.
// Callers check that the item is visible first.
Rect ItemRow(int16_t item) {
    const Rect content = ContentRect();
    const int top = content.top + (item - DropDown.topItem) * DropDown.lineHeight;
    return Rect(top, content.left, top + DropDown.lineHeight, content.right);
}

int ItemBaseline(const Rect& row) {
    const FontInfo font = toolbox::GetFontInfo();
    return row.top + font.ascent + font.leading;
}

void DrawSeparator(const Rect& row) {
    const int middle = (row.top + row.bottom) / 2;
    toolbox::MoveTo(row.left, middle);
    toolbox::LineTo(row.right - 1, middle);
}

// Moves the items shown by the difference of the bar's value and draws what it uncovered.
void MoveListTo(ControlHandle bar, int value) {
    const int difference = value - (DropDown.topItem - 1);
    if (difference == 0) return;
    toolbox::SetControlValue(bar, value);
    const Rect content = ContentRect();
    const Region uncovered = toolbox::ScrollRect(content, 0, -difference * DropDown.lineHeight);
    // Has to be set before the drawing below, because ItemRow and the choice of items to draw both
    // start from it.
    DropDown.topItem = static_cast<int16_t>(value + 1);
    const ScopedClip clip(uncovered);
    DrawDropDownItems();
}

// Gives 0 outside the rows. With topItem 4 and rows of 16 pixels, a point 40 pixels down lies in
// the third row: 4 + 40 / 16 = 6.
int16_t ItemUnder(Point local) {
    const Rect content = ContentRect();
    if (!content.Contains(local)) return 0;
    return static_cast<int16_t>(DropDown.topItem + (local.v - content.top) / DropDown.lineHeight);
}

// Highlights the item under the mouse, or none when it is not one that can be chosen.
void FollowMouse(Point local) {
    int16_t item = ItemUnder(local);
    const int32_t count = ItemCount(*DropDown.arrayValue);
    if (item < 1 || item > count ||
        !IsSelectableListItem(DropDown.object, *DropDown.arrayValue, item)) {
        item = 0;
    }
    // Without this test the same row would be erased and drawn again on each call while the mouse
    // moves within it.
    if (item == DropDown.highlightedItem) return;
    // Either item may be 0 here; DrawDropDownItem ignores numbers below topItem, which is at least
    // 1.
    DrawDropDownItem(DropDown.highlightedItem, ItemHighlight::Plain);
    DropDown.highlightedItem = item;
    DrawDropDownItem(item, ItemHighlight::Highlighted);
}

// Moves the highlight by a key, scrolling it into view, and writes the choice at once so that the
// object behind the list shows it.
void MoveHighlightTo(int16_t item) {
    if (item == DropDown.highlightedItem) return;
    DrawDropDownItem(DropDown.highlightedItem, ItemHighlight::Plain);
    DropDown.highlightedItem = item;
    // Lets the next scroll step through at once, since DropDownScrollAction measures its delay
    // from this tick.
    DropDown.lastScrollTick = 0;
    // A scroll draws the highlighted item along with the rows, which is why highlightedItem is set
    // beforehand. When the item was already in view nothing has been drawn, and its row is drawn
    // here.
    if (!ScrollDropDownToItem(DropDown.scrollBar, item))
        DrawDropDownItem(item, ItemHighlight::Highlighted);
    AsArray(*DropDown.arrayValue).data.current = item;
    const ActiveObject& active = ActiveOf(DropDown.object);
    // A copy is written, because the list goes on drawing from DropDown.arrayValue. TakeChoice
    // later finds the current number equal to the choice and has nothing more to store.
    WriteObjectVariable(active, OwnedValue::CopyOf(*DropDown.arrayValue));
    if (FormWindow* window = RunningFormWindow(); window != nullptr && window->window != nullptr) {
        // The list window's port is current while keys are handled, so the form's port is needed
        // for the invalidation to reach the form. RunClickMode passes the resulting update event
        // on while the list is open.
        const ScopedPort port(window->window);
        toolbox::InvalidateRect(ObjectRectInPort(active));
    }
}

// How a step of the list's loop left it. Open keeps the loop going; Chosen takes whatever is
// highlighted, which may be nothing. Cancelled can still take the highlighted item, as
// OpenDropDownList decides by the mouse, while NotOpened means there was no window to choose in.
enum class ListEnd { Open, Chosen, Cancelled, NotOpened };

ListEnd HandleListKey(const EventRecord& event) {
    const int32_t count = ItemCount(*DropDown.arrayValue);
    const uint8_t character = event.Character();
    switch (character) {
        case kEnter:
        case kReturn: return ListEnd::Chosen;
        // Ends as a choice of item 0, which TakeChoice ignores, so nothing further is written.
        case kEscape: DropDown.highlightedItem = 0; return ListEnd::Chosen;
        case kLeft:
        case kUp:
        case kRight:
        case kDown: {
            const int step = character == kLeft || character == kUp ? -1 : 1;
            const int32_t next = NextSelectableListItem(DropDown.object, *DropDown.arrayValue,
                                                        DropDown.highlightedItem, step);
            // The list opens only with at least one item, so the clamp's lower bound does not pass
            // its upper one.
            MoveHighlightTo(static_cast<int16_t>(std::clamp<int32_t>(next, 1, count)));
            return ListEnd::Open;
        }
        case kBackspace:
        case kDelete: return ListEnd::Open;
        default: {
            NoteTypedCharacter(character, event.when);
            const int32_t found = FindListItemByPrefix(DropDown.object, *DropDown.arrayValue);
            // 0 means that no item collates at or after the typed text; the highlight then stays
            // where it is.
            if (found >= 1 && found <= count) MoveHighlightTo(static_cast<int16_t>(found));
            return ListEnd::Open;
        }
    }
}

void ScrollAction(ControlHandle bar, ControlPart part) {
    DropDownScrollAction(bar, part);
}

// A press in the list window: on the bar it scrolls; anywhere else in the content it chooses.
ListEnd HandleListPress(const EventRecord& event) {
    const Point local = toolbox::GlobalToLocal(event.where);
    if (DropDown.scrollBar != nullptr && DropDown.scrollBar[0]->bounds.Contains(local)) {
        const ControlPart part = toolbox::TestControl(DropDown.scrollBar, local);
        // Dragging the thumb runs no action procedure: the bar's value changes when the thumb is
        // let go, and topItem and the rows are brought up to it afterwards. The other parts scroll
        // through ScrollAction repeatedly while the button is held.
        if (part == kThumbPart) {
            const int16_t top = DropDown.topItem;
            toolbox::CaptureMouse(false);
            toolbox::TrackControl(DropDown.scrollBar, local);
            toolbox::CaptureMouse(true);
            DropDown.topItem =
                static_cast<int16_t>(toolbox::GetControlValue(DropDown.scrollBar) + 1);
            if (DropDown.topItem != top) DrawDropDownItems();
        } else if (part != kNoControlPart) {
            toolbox::TrackControl(DropDown.scrollBar, local, ScrollAction);
        }
        return ListEnd::Open;
    }
    if (!ContentRect().Contains(local)) return ListEnd::Cancelled;
    // The item under the press, though the mouse may never have been seen resting there: a host
    // can hand over the move, the press and the release at once, and the release before the
    // button is polled.
    FollowMouse(local);
    // The button may still be down. RunListWindow then runs TrackHeldButton, so the item finally
    // taken is the one under the mouse at release.
    return ListEnd::Chosen;
}

// The list stays open after a click, until a key or a further click ends it.
ListEnd RunClickMode() {
    // Kept apart from DropDown.window, which can be cleared or replaced while events are handled;
    // the loop must end when its own window is gone.
    const WindowPtr list = DropDown.window;
    // A position the mouse will not have, so that the first idle pass counts as a move and
    // highlights the item already under the pointer.
    Point lastMouse{-32000, -32000};
    const auto open = [list] { return DropDown.window == list && toolbox::IsWindow(list); };
    while (open()) {
        if (QuitRequested) return ListEnd::Cancelled;
        EventRecord event;
        const bool got = GetProcessEventCounted(kEveryEvent, event);
        // A click in another window may have closed the list meanwhile.
        if (!open()) break;
        // Set anew for each event, because fetching events can leave another port current, and the
        // mouse position and rows are both read in the current port.
        const ScopedPort port(list);
        if (!got || event.what == EventKind::Null) {
            const Point mouse = toolbox::GetMouse();
            // Only a mouse that has moved takes the highlight. Otherwise a pointer resting on one
            // row would undo each step made with the arrow keys.
            if (mouse != lastMouse && ContentRect().Contains(mouse)) FollowMouse(mouse);
            lastMouse = mouse;
            continue;
        }
        switch (event.what) {
            case EventKind::MouseDown:
                if (toolbox::FindWindow(event.where).window != list) return ListEnd::Cancelled;
                if (const ListEnd end = HandleListPress(event); end != ListEnd::Open) return end;
                break;
            case EventKind::KeyDown:
            case EventKind::AutoKey:
                if (const ListEnd end = HandleListKey(event); end != ListEnd::Open) return end;
                break;
            case EventKind::Update:
                if (event.Window() == list) {
                    toolbox::BeginUpdate(list);
                    DrawDropDownItems();
                    toolbox::EndUpdate(list);
                } else if (FormWindow* form = RunningFormWindow();
                           form != nullptr && form->window == event.Window()) {
                    HandleFormWindowEvent(*form, event);
                }
                break;
            default: break;
        }
    }
    return ListEnd::Cancelled;
}

// While the button is held: the item under the mouse is highlighted, and beyond the list's ends
// the list scrolls.
void TrackHeldButton() {
    while (toolbox::StillDown()) {
        const Point mouse = toolbox::GetMouse();
        const Rect content = ContentRect();
        if (content.Contains(mouse)) {
            FollowMouse(mouse);
        } else {
            // Off the rows nothing is highlighted, so letting the button go there chooses nothing.
            // The pass is repeated until the release, and DropDownScrollAction itself limits how
            // fast the rows move.
            DrawDropDownItem(DropDown.highlightedItem, ItemHighlight::Plain);
            DropDown.highlightedItem = 0;
            if (DropDown.scrollBar != nullptr && mouse.v < content.top) {
                DropDownScrollAction(DropDown.scrollBar, kUpArrowPart);
            } else if (DropDown.scrollBar != nullptr && mouse.v >= content.bottom) {
                DropDownScrollAction(DropDown.scrollBar, kDownArrowPart);
            }
        }
    }
}

// Where the list window opens: under the object, or above it when the screen ends first.
Rect ListWindowBounds(const ActiveObject& object) {
    const Rect rect = ObjectRectInPort(object);
    const Point corner = toolbox::LocalToGlobal({rect.bottom, static_cast<int16_t>(rect.left + 1)});
    Rect bounds(corner.v, corner.h, corner.v + DropDown.lineHeight * DropDown.visibleCount,
                corner.h + rect.Width() - 3);
    // For an object from 400 to 420 and a list 160 pixels high, the list would cover 420 to 580.
    // If the desktop ends at 480 it moves up by 20 + 160 = 180, to 240 to 400, and so ends where
    // the object begins.
    if (bounds.bottom > toolbox::GetDesktopRegion().Bounds().bottom) {
        bounds = bounds.Moved(0, -(rect.Height() + bounds.Height()));
    }
    return bounds;
}

bool ComboArrowOpensMenu(const ActiveObject& object) {
    return LookOf(object) == look_number::kGrey && object.objectType == active_type::kComboBox;
}

// A combo box under look 4 chooses from a menu over its arrow.
int16_t ChooseComboFromMenu(Handle object) {
    ActiveObject& active = ActiveOf(object);
    const Rect whole = active.rect;
    // PopUpArrayMenu opens at the object's top left corner, so the rectangle is narrowed to the
    // arrow for the call and put back straight after, before any return. A right edge of 110 gives
    // a left edge of 85; an object narrower than the arrow keeps its own left edge.
    active.rect.left = static_cast<int16_t>(
        std::max<int>(active.rect.left, active.rect.right - kLook4ComboArrowWidth));
    const bool chosen = PopUpArrayMenu(object);
    active.rect = whole;
    if (!chosen) return 0;
    OwnedValue array;
    // Read again, because PopUpArrayMenu wrote the chosen number to the variable and kept no copy
    // for its caller. That element is then copied to element 0 as the combo box's entry.
    if (!GetListObjectArray(active, array)) return 0;
    CopyArrayElementToEntry(*array, AsArray(*array).data.current);
    WriteObjectVariable(active, std::move(array));
    active.changed = 1;
    return 1;
}

// The choice, for the array: a combo box takes it into its entry, the others select it.
void TakeChoice(Handle object, int16_t chosen) {
    ActiveObject& active = ActiveOf(object);
    OwnedValue array;
    if (!GetListObjectArray(active, array)) return;
    // A combo box takes even the same item again, since its entry may have been typed over since.
    // The current number is not set here, and the object is marked as changed.
    if (active.objectType == active_type::kComboBox) {
        if (chosen == 0) return;
        CopyArrayElementToEntry(*array, chosen);
        WriteObjectVariable(active, std::move(array));
        active.changed = 1;
        return;
    }
    // Choosing nothing or the item already current leaves the variable alone and causes no redraw.
    if (chosen == 0 || chosen == AsArray(*array).data.current) return;
    AsArray(*array).data.current = chosen;
    StoreArray(object, *array);
}

// The text of one menu item, by the object's format or a plain default when that is empty. Texts
// are cut to 255 bytes before formatting, the most a Pascal string holds. An element of a type not
// listed gives an empty item, which keeps the menu's numbers in step with the array's.
std::string MenuItemText(const ValueCell& element, PStringView format) {
    switch (element.type) {
        case ValueType::Real: {
            const std::string text = RealToText(element.real);
            return format.empty() ? text : FormatNumber(element.real, format);
        }
        case ValueType::Text:
        case ValueType::FixedString:
        case ValueType::Alpha: {
            std::string text(GetValueCellText(element).substr(0, 255));
            return format.empty() ? text : FormatAlpha(text, format);
        }
        case ValueType::Date: {
            const int16_t code = format.empty() ? 4 : DateTimeFormatCode(format);
            return DateToText(element.date, code);
        }
        case ValueType::EightByte:
            return format.empty()
                       ? std::to_string(element.eightByte.Number())
                       : FormatNumber(static_cast<double>(element.eightByte.Number()), format);
        default: return {};
    }
}

// Opens the list window, lets the user choose and closes it again; the caller's port is current
// again afterwards.
ListEnd RunListWindow(const Rect& bounds, int32_t count) {
    const ScopedPort callersPort;
    SetNextWindowLayer(kDropDownLayer);
    DropDown.window =
        toolbox::NewColorWindow(nullptr, bounds, kDropDownTitle, WindowShown::Yes, kDropDownWindow,
                                kInFrontOfAll, CloseBox::Without, kDropDownReference);
    if (DropDown.window == nullptr) return ListEnd::NotOpened;
    toolbox::CaptureMouse(true);
    toolbox::SetPort(DropDown.window);
    SetBlackOnWhite();
    // Font settings belong to a port. OpenDropDownList set them in the caller's port to measure
    // the rows, so they have to be set again in the new window's.
    PrepareListItemFont(DropDown.object);
    DropDown.scrollBar = nullptr;
    // The bar runs from 0 to the number of items that do not fit: with 30 items and 12 rows its
    // maximum is 18, and the last position shows items 19 to 30.
    if (DropDown.visibleCount < count) {
        Rect barRect = DropDown.window->portRect;
        barRect.right = static_cast<int16_t>(barRect.right + 1);
        barRect.left = static_cast<int16_t>(barRect.right - 16);
        DropDown.scrollBar =
            toolbox::NewControl(DropDown.window, barRect, "", ControlShown::Yes, 0, 0,
                                static_cast<int16_t>(count - DropDown.visibleCount), kScrollBar, 0);
        if (DropDown.scrollBar != nullptr) {
            toolbox::SetControlValue(DropDown.scrollBar, std::max(0, DropDown.highlightedItem - 1));
            // Read back from the bar, which keeps its value within its range. With 30 items, 12
            // rows and item 25 highlighted, 24 is asked for and 18 kept, so topItem is 19 and the
            // item is still in view.
            DropDown.topItem =
                static_cast<int16_t>(toolbox::GetControlValue(DropDown.scrollBar) + 1);
            toolbox::DrawOneControl(DropDown.scrollBar);
        }
    }
    DrawDropDownItems();

    // A press that drags into the list chooses where it is released; a click leaves it open.
    bool tracking = false;
    while (!tracking && toolbox::StillDown()) {
        const Point mouse = toolbox::GetMouse();
        const Rect port = DropDown.window->portRect;
        tracking = mouse.h > 0 && mouse.v > 0 && mouse.h < port.right && mouse.v < port.bottom;
    }
    const ListEnd end = tracking ? ListEnd::Chosen : RunClickMode();
    // After a choice by key the button is normally up and this returns at once. The window is
    // tested because a click elsewhere can have closed it during the loop.
    if (end == ListEnd::Chosen && toolbox::IsWindow(DropDown.window)) TrackHeldButton();
    toolbox::CaptureMouse(false);
    if (toolbox::IsWindow(DropDown.window)) toolbox::CloseWindow(DropDown.window);
    // Closing the window disposes of its controls too, so neither pointer may be kept. The
    // highlight stays set, as OpenDropDownList reads it next.
    DropDown.window = nullptr;
    DropDown.scrollBar = nullptr;
    return end;
}

}  // namespace

bool BytesEqual(const void* first, const void* second, size_t count) {
    // Comparing nothing succeeds without calling memcmp, so the pointers are not looked at when
    // the count is 0.
    return count == 0 || std::memcmp(first, second, count) == 0;
}

bool IsSelectableListItem(Handle object, const ValueCell& array, int32_t index) {
    if (index < 1 || index > ItemCount(array)) return false;
    std::string text;
    if (!GetStripItem(ActiveOf(object), array, static_cast<int>(index), text)) return false;
    return !IsSeparator(text);
}

// Steps over separators from start, which is itself not tested. When the search runs off an end
// the result is that end's number, whether or not it can be chosen: from item 1 with step -1 it is
// 1. An empty array also gives 1, so callers check the result against the count.
int32_t NextSelectableListItem(Handle object, const ValueCell& array, int32_t start, int step) {
    const int32_t count = ItemCount(array);
    int32_t item = start + step;
    while (item >= 1 && item <= count) {
        if (IsSelectableListItem(object, array, item)) return item;
        item += step;
    }
    return std::clamp<int32_t>(item, 1, std::max<int32_t>(1, count));
}

// Among the items that collate at or after what was typed, the first in collating order; the
// lowest number among equals. An item equal to what was typed is found too.
int32_t FindListItemByPrefix(Handle object, const ValueCell& array) {
    // Typing "b" with the items "cat", "apple" and "bob" gives 3: "apple" collates before "b", and
    // "bob" comes before "cat". The item need not begin with the typed text; "bz" finds "cat".
    // With nothing at or after the text the result is 0.
    const int32_t count = ItemCount(array);
    int32_t best = 0;
    std::string bestText;
    for (int32_t item = 1; item <= count; ++item) {
        const std::string text = ItemText(object, array, item);
        if (CompareNamePStrings(PString255(text), TypeAheadText) == TextOrder::Less) continue;
        if (best != 0 &&
            CompareNamePStrings(PString255(text), PString255(bestText)) != TextOrder::Less) {
            continue;
        }
        best = item;
        bestText = text;
    }
    return best;
}

// Returns the height of a row and leaves the object's font set in the current port, where the text
// measuring and drawing that follow depend on it.
int16_t PrepareListItemFont(Handle object) {
    const ActiveObject& active = ActiveOf(object);
    toolbox::SetTextFont(active.font);
    toolbox::SetTextSize(active.size);
    toolbox::SetTextFace(active.style);
    const FontInfo font = toolbox::GetFontInfo();
    return static_cast<int16_t>(font.ascent + font.descent + font.leading);
}

PString255 GetEntryTypedText(TextEditHandle edit, Handle segments) {
    if (edit == nullptr) return {};
    return PString255(GetFilteredText(edit, segments, FilteredTextUse::WithoutLiterals));
}

// Makes an item the combo box's entry by copying it to element 0. Index 0, a number past the end
// and an element that cannot be read leave the array as it was.
void CopyArrayElementToEntry(ValueCell& array, int32_t index) {
    if (!IsListArrayType(array.type)) return;
    ArrayValue& elements = AsArray(array);
    if (index < 1 || index > elements.data.count) return;
    OwnedValue element;
    if (GetArrayElement(elements, index, *element) != ElementResult::Done) return;
    static_cast<void>(SetArrayElement(elements, 0, *element));
}

void ShowComboEntryText(Handle object, TextEditHandle edit, Handle segments) {
    OwnedValue array;
    std::string text;
    if (GetListObjectArray(ActiveOf(object), array)) {
        static_cast<void>(GetStripItem(ActiveOf(object), *array, 0, text));
    }
    // Runs even when the array or its element 0 could not be read; the text is then empty.
    SetFilteredText(text, edit, segments);
}

namespace {

// What was typed, read as the array's type, becomes element 0. Whether the element changed;
// nothing for an array whose elements cannot be typed.
std::optional<bool> StoreTypedInElementZero(OwnedValue& array, const PString255& typed,
                                            TextEditHandle edit) {
    ArrayValue& elements = AsArray(*array);
    uint8_t* entry = ArrayElementAddress(elements, 0);
    bool changed = false;
    // Works on raw bytes, so the element's address need not suit its type's alignment, and notes a
    // change before overwriting the old value.
    const auto storeBytes = [&](const void* bytes, size_t count) {
        if (!BytesEqual(entry, bytes, count)) changed = true;
        std::memcpy(entry, bytes, count);
    };
    double number = 0;
    switch (array->type) {
        case ValueType::RealArray:
            static_cast<void>(TextToReal(typed, number));
            storeBytes(&number, sizeof number);
            return changed;
        case ValueType::IntegerArray: {
            static_cast<void>(TextToReal(typed, number));
            // The element is a whole number, so 12.6 is stored as 13, and typing 12.6 over a
            // stored 13 counts as no change.
            const auto value = static_cast<int16_t>(RoundDoubleToLong(number));
            storeBytes(&value, sizeof value);
            return changed;
        }
        case ValueType::LongintArray: {
            static_cast<void>(TextToReal(typed, number));
            const int32_t value = RoundDoubleToLong(number);
            storeBytes(&value, sizeof value);
            return changed;
        }
        case ValueType::DateArray: {
            Date date{};
            const std::string_view whole = edit != nullptr ? EditedText(edit) : std::string_view();
            static_cast<void>(TextToDate(whole.substr(0, whole.size() % 256), date));
            storeBytes(&date, sizeof date);
            return changed;
        }
        case ValueType::TextArray:
        case ValueType::FixedStringArray: {
            // A copy, not a view: setting the text can replace the storage the view would point
            // into.
            const std::string before(GetValueCellText(ViewArrayElement(elements, 0)));
            DiscardResult(SetArrayFreeText(typed, *array),
                          "without memory the array keeps its text");
            return GetValueCellText(ViewArrayElement(elements, 0)) != before;
        }
        default: return std::nullopt;
    }
}

}  // namespace

void StoreComboEntryText(TextEditHandle edit, Handle object, Handle segments) {
    const HandleStateSave lock(object);
    ActiveObject& active = ActiveOf(object);
    OwnedValue array;
    if (!GetListObjectArray(active, array)) return;
    const PString255 typed = GetEntryTypedText(edit, segments);
    // Taken before the current number is cleared below. Typed text is not one of the items, so the
    // selection goes, and losing it counts as a change even when element 0 keeps the same value.
    const bool wasSelected = AsArray(*array).data.current != 0;
    const std::optional<bool> changed = StoreTypedInElementZero(array, typed, edit);
    if (!changed) return;
    AsArray(*array).data.current = 0;
    if (*changed || wasSelected) active.changed = 1;
    WriteObjectVariable(active, std::move(array));
}

int16_t HandleListObjectKey(Handle object, const EventRecord& event) {
    if (event.what != EventKind::KeyDown && event.what != EventKind::AutoKey) return 0;
    ActiveObject& active = ActiveOf(object);
    if (ReadObjectVariable(active).disabled) return 0;
    OwnedValue array;
    if (!GetListObjectArray(active, array)) return 0;
    const uint8_t character = event.Character();
    if ((character == kUp || character == kDown) &&
        (active.attributes & kArrowKeysOpenNoList) == 0) {
        // Under these two looks up and down open the list. Under others the key is returned as not
        // handled, unless the attribute bit sends it on to the stepping below.
        const int look = LookOf(active);
        return look == look_number::kRounded || look == look_number::kRelief
                   ? OpenDropDownList(object)
                   : int16_t{0};
    }
    if (character == kBackspace || character == kDelete) return 0;
    ArrayValue& elements = AsArray(*array);
    const int32_t count = elements.data.count;
    if (character == kLeft || character == kUp || character == kRight || character == kDown) {
        const int step = character == kLeft || character == kUp ? -1 : 1;
        const int32_t next = NextSelectableListItem(object, *array, elements.data.current, step);
        // NextSelectableListItem gives 1 for an empty array; this keeps that number from being
        // selected.
        const bool valid = next >= 1 && next <= count;
        if (valid) elements.data.current = static_cast<int16_t>(next);
        if (valid && active.objectType == active_type::kComboBox)
            CopyArrayElementToEntry(*array, next);
        StoreArray(object, *array);
        return 1;
    }
    NoteTypedCharacter(character, event.when);
    // Unlike in the open list, a search without a result clears the selection, as 0 becomes the
    // current number.
    elements.data.current = static_cast<int16_t>(FindListItemByPrefix(object, *array));
    StoreArray(object, *array);
    return 1;
}

bool PopUpArrayMenu(Handle object) {
    ActiveObject& active = ActiveOf(object);
    OwnedValue array;
    if (!GetListObjectArray(active, array)) return false;
    // A format that begins with "!" is not applied to the items; they are shown as if there were
    // none.
    const PStringView format = !active.format.empty() && active.format.View().front() == '!'
                                   ? PStringView()
                                   : PStringView(active.format);
    const int32_t count = std::min<int32_t>(AsArray(*array).data.count, kArrayPopUpItemLimit);
    MenuHandle menu = toolbox::NewMenu(kArrayPopUpMenu, "");
    if (menu == nullptr) return false;
    for (int32_t item = 1; item <= count; ++item) {
        OwnedValue element;
        std::string text;
        if (GetArrayElement(AsArray(*array), item, *element) == ElementResult::Done) {
            text = MenuItemText(*element, format);
        }
        // Set after appending, so that characters with a meaning in menus stay as they are.
        toolbox::AppendMenu(menu, "  ");
        toolbox::SetMenuItemText(menu, static_cast<int>(item), PString255(text));
        toolbox::SetMenuItemStyle(menu, static_cast<int>(item), active.style);
    }
    // With -1 the menu joins the menu list without appearing in the menu bar, which
    // PopUpMenuSelect needs. It is taken out again before it is disposed of, so the list keeps no
    // handle to a menu that is gone.
    toolbox::InsertMenu(menu, -1);
    const Rect rect = ObjectRectInPort(active);
    const Point corner = toolbox::LocalToGlobal(rect.TopLeft());
    const int current = std::clamp<int>(AsArray(*array).data.current, 0, std::min(count, 999));
    const MenuChoice choice = toolbox::PopUpMenuSelect(menu, corner.v, corner.h, current);
    toolbox::DeleteMenu(kArrayPopUpMenu);
    toolbox::DisposeMenu(menu);
    if (!choice || choice.item > count) return false;
    AsArray(*array).data.current = choice.item;
    WriteObjectVariable(active, std::move(array));
    DrawActiveObject(object, nullptr, ExternalAreas::Drawn);
    return true;
}

void DrawDropDownItems() {
    const Rect content = ContentRect();
    const ScopedColors colours;
    toolbox::SetForegroundColor(InterfaceColours.TextColour);
    toolbox::SetBackgroundColor(InterfaceColours.White);
    toolbox::EraseRect(content);
    const ScopedClip clip(content);
    const int32_t count = ItemCount(*DropDown.arrayValue);
    for (int16_t item = DropDown.topItem; item <= LastVisibleItem() && item <= count; ++item) {
        const Rect row = ItemRow(item);
        const std::string text = ItemText(DropDown.object, *DropDown.arrayValue, item);
        if (IsSeparator(text)) {
            DrawSeparator(row);
        } else {
            DrawItemText(text, row, ItemBaseline(row));
        }
    }
    SetBlackOnWhite();
    // Drawn last, over the plain row the loop has already drawn for it; a highlighted item that is
    // scrolled out of view is skipped.
    DrawDropDownItem(DropDown.highlightedItem, ItemHighlight::Highlighted);
}

void DrawDropDownItem(int16_t item, ItemHighlight highlight) {
    // Also turns away item 0, so callers can pass "none" without a test of their own.
    if (item < DropDown.topItem || item > LastVisibleItem()) return;
    if (item > ItemCount(*DropDown.arrayValue)) return;
    const std::string text = ItemText(DropDown.object, *DropDown.arrayValue, item);
    const Rect row = ItemRow(item);
    const ScopedColors colours;
    const ScopedClip clip(ContentRect());
    if (IsSeparator(text)) {
        DrawSeparator(row);
        return;
    }
    if (highlight == ItemHighlight::Highlighted) {
        toolbox::SetBackgroundColor(InterfaceColours.SelectionColour);
        // Erasing fills with the background colour, so that colour must be set before it and the
        // text drawn after it.
        toolbox::EraseRect(row);
        if (ActiveOf(DropDown.object).objectType == active_type::kLookPopUpMenu) {
            const ScopedPen pen;
            toolbox::SetPenPattern(kGrayPattern);
            toolbox::FrameRect(row);
        }
        toolbox::SetForegroundColor(InterfaceColours.HighlightText);
    } else {
        toolbox::SetForegroundColor(InterfaceColours.TextColour);
        toolbox::SetBackgroundColor(InterfaceColours.White);
        toolbox::EraseRect(row);
    }
    DrawItemText(text, row, ItemBaseline(row));
}

// Scrolls no further than needed: an item above the rows becomes the first, one below becomes the
// last. With 10 rows from topItem 1, item 11 gives the value 1, so items 2 to 11 show. Returns
// true only when it scrolled and so drew the rows; on false the caller draws the item itself.
bool ScrollDropDownToItem(ControlHandle bar, int16_t item) {
    if (bar == nullptr) return false;
    int value = toolbox::GetControlValue(bar);
    if (item < DropDown.topItem) {
        value = item - 1;
    } else if (item > LastVisibleItem()) {
        value = item - DropDown.visibleCount;
    } else {
        return false;
    }
    value = std::clamp(value, 0, static_cast<int>(toolbox::GetControlMaximum(bar)));
    if (value == toolbox::GetControlValue(bar) && value == DropDown.topItem - 1) return false;
    MoveListTo(bar, value);
    return true;
}

void DropDownScrollAction(ControlHandle bar, ControlPart part) {
    const Point mouse = toolbox::GetMouse();
    const Rect& bounds = bar[0]->bounds;
    const bool far =
        mouse.v < bounds.top - kFastScrollDistance || mouse.v > bounds.bottom + kFastScrollDistance;
    const uint32_t now = toolbox::TickCount();
    // Called over and over while the button is held, so calls that come too soon do nothing. The
    // delay is halved once the mouse is more than kFastScrollDistance above or below the bar.
    if (now - DropDown.lastScrollTick < (far ? kFastScrollTicks : kSlowScrollTicks)) return;
    DropDown.lastScrollTick = now;
    int value = toolbox::GetControlValue(bar);
    switch (part) {
        case kUpArrowPart: value -= 1; break;
        case kDownArrowPart: value += 1; break;
        // A page is one row less than the list shows, so one item stays in view: with 12 rows it
        // moves by 11.
        case kPageUpPart: value -= DropDown.visibleCount - 1; break;
        case kPageDownPart: value += DropDown.visibleCount - 1; break;
        default: return;
    }
    value = std::clamp(value, 0, static_cast<int>(toolbox::GetControlMaximum(bar)));
    const ScopedPort port(bar[0]->owner);
    MoveListTo(bar, value);
}

// A click in another window closes the list; its loop then ends as a cancel.
void CloseDropDownOnClick(WindowRecord* clicked) {
    // The highlight is left alone, because OpenDropDownList may still take it after a cancel.
    if (DropDown.window == nullptr || clicked == DropDown.window) return;
    if (toolbox::IsWindow(DropDown.window)) toolbox::CloseWindow(DropDown.window);
    DropDown.window = nullptr;
    DropDown.scrollBar = nullptr;
}

// Returns 1 once the list window has been open, whether or not something was chosen, and 0 when it
// could not open: no array, a disabled variable, no items, no usable row height or no window. On
// the menu path the result is 1 only for a choice.
int16_t OpenDropDownList(Handle object) {
    DropDown.object = object;
    ActiveObject& active = ActiveOf(object);
    if (!GetListObjectArray(active, DropDown.arrayValue)) return 0;
    if (ReadObjectVariable(active).disabled) return 0;
    if (ComboArrowOpensMenu(active)) return ChooseComboFromMenu(object);

    const int32_t count = ItemCount(*DropDown.arrayValue);
    DropDown.topItem = 1;
    DropDown.lineHeight = PrepareListItemFont(object);
    DropDown.justification = static_cast<int16_t>(active.alignment);
    if (DropDown.justification == 0 && toolbox::GetSystemTextDirection() == kRightToLeft)
        DropDown.justification = 9;
    if (DropDown.lineHeight <= 0) return 0;
    // As many rows as fit the height limit, but no more than there are items. RunListWindow adds a
    // scroll bar when this is less than the count.
    DropDown.visibleCount =
        static_cast<int16_t>(std::min<int32_t>(kDropDownHeightLimit / DropDown.lineHeight, count));
    if (DropDown.visibleCount <= 0) return 0;
    // A combo box starts without a highlight, since its entry need not be one of the items. The
    // others start on their current item, and RunListWindow scrolls to it.
    DropDown.highlightedItem = active.objectType == active_type::kComboBox
                                   ? int16_t{0}
                                   : AsArray(*DropDown.arrayValue).data.current;
    const Rect bounds = ListWindowBounds(active);
    const ListEnd end = RunListWindow(bounds, count);
    if (end == ListEnd::NotOpened) return 0;
    FlushProcessInputEvents();
    int16_t chosen = DropDown.highlightedItem;
    // A cancel still chooses the highlighted item when the mouse came back over the object.
    if (end == ListEnd::Cancelled && !ObjectRectInPort(active).Contains(toolbox::GetMouse()))
        chosen = 0;
    TakeChoice(object, chosen);
    return 1;
}

}  // namespace kz
