// Making dialogs from their templates, and the calls that read, change and draw their items.
#include <algorithm>
#include <array>
#include <deque>
#include <memory>

#include "platform/desktop/theme.h"
#include "platform/toolbox/dialogs/dialog_internals.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

// How many closed records are kept; closing one more frees the oldest.
constexpr size_t kRetiredDialogs = 32;
constexpr int kEditFrameGap = 3;  // between an editable text and its frame

std::vector<DialogPtr>& LiveDialogs() {
    // Allocated and not destroyed, so dialogs that close while the program exits still find the
    // list. Parameters() does the same.
    static auto* const dialogs = new std::vector<DialogPtr>;
    return *dialogs;
}

// Shared by all dialogs; the index is the digit after the caret.
std::array<std::string, 4>& Parameters() {
    static auto* const parameters = new std::array<std::string, 4>;
    return *parameters;
}

// Looks for the address in the list before anything reads the record, so a pointer to a closed
// dialog can be asked about. Most calls here rely on this check, directly or through TbGetDItem.
bool IsLive(DialogPtr dialog) {
    return dialog != nullptr && std::ranges::count(LiveDialogs(), dialog) != 0 &&
           TbIsWindow(dialog);
}

// Controls and lists go with the window by themselves.
void ForgetItems(WindowRecord* window) {
    const auto dialog = static_cast<DialogPtr>(window);
    std::erase(LiveDialogs(), dialog);
    for (DialogItem& item : dialog->items) TbTEDispose(std::exchange(item.edit, nullptr));
    dialog->items.clear();
}

// Queued events may still name a dialog that has just closed, so its record stays readable for a
// while, as a window's does.
void ForgetItemsAndRetire(WindowRecord* window) {
    // Holds only records that TbNewDialog allocated; a caller's storage gets plain ForgetItems and
    // stays the caller's to free.
    static auto* const retired = new std::deque<std::unique_ptr<DialogRecord>>;
    ForgetItems(window);
    retired->emplace_back(static_cast<DialogPtr>(window));
    if (retired->size() > kRetiredDialogs) retired->pop_front();
}

int16_t ControlDefinitionOf(DialogItemType type) {
    switch (type) {
        case DialogItemType::CheckBox: return kCheckBox;
        case DialogItemType::RadioButton: return kRadioButton;
        default: return kPushButton;
    }
}

// Copies the template and makes the control or text that its type needs. The other types keep null
// handles and are drawn from the template alone. TbTENew ties the text to the current port, so the
// caller must have set the dialog's.
DialogItem MakeItem(DialogPtr dialog, const DialogItemTemplate& from) {
    DialogItem item;
    static_cast<DialogItemTemplate&>(item) = from;
    switch (from.type) {
        case DialogItemType::Button:
        case DialogItemType::CheckBox:
        case DialogItemType::RadioButton:
            // The value starts at 0 in a range from 0 to 1, enough for a check box or a radio
            // button. The control counts as visible although the window is still hidden.
            item.control = TbNewControl(dialog, from.bounds, from.text, true, 0, 0, 1,
                                        ControlDefinitionOf(from.type), 0);
            break;
        case DialogItemType::EditText:
            // Text with no room would show nothing and can take no click.
            if (from.bounds.IsEmpty()) break;
            item.edit = TbTENew(from.bounds, from.bounds);
            if (item.edit != nullptr) TbTESetText(from.text, item.edit);
            break;
        default: break;
    }
    return item;
}

// A control is redrawn only when its flag changes. For a text the frame is left to DrawDialogItem,
// which the caller runs afterwards.
void MarkFocus(DialogItem& item, bool focused) {
    if (item.edit != nullptr) {
        focused ? TbTEActivate(item.edit) : TbTEDeactivate(item.edit);
    } else if (TbIsControl(item.control) && (*item.control)->hasFocus != focused) {
        (*item.control)->hasFocus = focused;
        TbDraw1Control(item.control);
    }
}

void FrameEditText(const DialogItem& item, bool focused) {
    // The negative inset puts the frame 3 pixels outside the text, where erasing the item's bounds
    // does not touch it. The focus adds a second line one pixel further in.
    const Rect frame = item.bounds.Inset(-kEditFrameGap, -kEditFrameGap);
    TbRGBForeColor(RGBColor::From(focused ? theme::kAccent : theme::kActiveBorder));
    TbFrameRect(frame);
    if (focused) TbFrameRect(frame.Inset(1, 1));
}

// Leaves a window that fits on the screen where it is, and any window when there is no screen.
// Others are centered across and put a third of the spare height down, below a title bar. On a 640
// by 480 screen at the origin, one of 400 by 180 goes to left 120 and top 100 plus the title bar.
// One that is too wide starts at the left edge.
Rect PlaceOnScreen(const Rect& bounds) {
    const Rect screen = TbGetGrayRgn().Bounds();
    if (screen.IsEmpty() || screen.Intersection(bounds) == bounds) return bounds;
    const int left = screen.left + std::max(0, (screen.Width() - bounds.Width()) / 2);
    const int top =
        screen.top + theme::kTitleBarHeight + std::max(0, (screen.Height() - bounds.Height()) / 3);
    return bounds.Moved(left - bounds.left, top - bounds.top);
}

}  // namespace

void ShowDrawn(DialogPtr dialog) {
    // The order matters: drawing reaches the screen only once the window is shown, and the area is
    // marked valid after it has been drawn. TbValidRect works on the current port, hence the
    // guard.
    TbShowWindow(dialog);
    TbDrawDialog(dialog);
    const ScopedPort port(dialog);
    TbValidRect(dialog->portRect);
}

DialogPtr TbNewDialog(const DialogTemplate& window, const DialogItemList& items,
                      DialogRecord* storage, WindowPtr behind) {
    const bool owned = storage == nullptr;
    DialogPtr dialog = owned ? new DialogRecord : storage;
    // Hidden whatever the template says, so that nobody sees it without its items; window.visible
    // is obeyed at the end.
    if (TbNewCWindow(dialog, PlaceOnScreen(window.bounds), window.title, false, window.definition,
                     behind, window.hasCloseBox, window.referenceValue) == nullptr) {
        // Only a record allocated here is deleted; the caller's storage is left to the caller.
        if (owned) delete dialog;
        return nullptr;
    }
    dialog->kind = kDialogWindowKind;
    // Must come before the items are set up, because the calls below that choose the default and
    // the focus ignore a dialog that is not on the list.
    LiveDialogs().push_back(dialog);
    // Hung on the window itself, so the items are freed even when it is closed without
    // TbDisposeDialog.
    dialog->closeActions.push_back(owned ? ForgetItemsAndRetire : ForgetItems);

    const ScopedPort port(dialog);
    for (const DialogItemTemplate& item : items) dialog->items.push_back(MakeItem(dialog, item));
    // Only a plain button becomes the default by itself; a check box in first place does not.
    if (!dialog->items.empty() && dialog->items.front().type == DialogItemType::Button) {
        TbSetDialogDefaultItem(dialog, 1);
    }
    // Comes after the default is known, since SafeAnswer may fall back on the first button that is
    // not the default.
    dialog->cancelItem = SafeAnswer(dialog->items, dialog->defaultItem);
    // Without an enabled text no item is given the focus here, and Tab starts from the first item.
    const auto firstEdit = std::ranges::find_if(
        dialog->items, [](const DialogItem& item) { return item.enabled && item.edit; });
    if (firstEdit != dialog->items.end()) {
        TbFocusDialogItem(dialog, static_cast<int>(firstEdit - dialog->items.begin()) + 1);
    }
    if (window.visible) ShowDrawn(dialog);
    return dialog;
}

// Both resources are decoded before a window is made, so a failure in either leaves the storage
// untouched.
DialogPtr TbGetNewDialog(int id, DialogRecord* storage, WindowPtr behind) {
    const Handle window = TbGetResource("DLOG"_code, static_cast<ResourceId>(id));
    if (window == nullptr) return nullptr;
    const std::optional<DialogTemplate> dialog = DecodeDialog(HandleBytes(window));
    if (!dialog) return nullptr;
    const Handle list = TbGetResource("DITL"_code, dialog->itemsId);
    if (list == nullptr) return nullptr;
    const std::optional<DialogItemList> items = DecodeDialogItems(HandleBytes(list));
    if (!items) return nullptr;
    return TbNewDialog(*dialog, *items, storage, behind);
}

void TbDisposeDialog(DialogPtr dialog) {
    // A second call, or one with null, does nothing. The items are freed by the action that
    // TbNewDialog hung on the window.
    if (IsLive(dialog)) TbDisposeWindow(dialog);
}

DialogPtr TbDialogFromWindow(WindowPtr window) {
    const auto dialog = static_cast<DialogPtr>(window);
    return IsLive(dialog) ? dialog : nullptr;
}

// The pointer leads into the vector of items, so it holds only until an item is added or the
// dialog closes.
DialogItem* TbGetDItem(DialogPtr dialog, int item) {
    if (!IsLive(dialog) || item < 1 || item > static_cast<int>(dialog->items.size())) {
        return nullptr;
    }
    return &dialog->items[item - 1];
}

std::string TbGetIText(DialogPtr dialog, int item) {
    const DialogItem* found = TbGetDItem(dialog, item);
    if (found == nullptr) return {};
    // The edited text comes first, because the template's copy does not follow what the user
    // types. Static text comes back with its ^0 to ^3 still in place.
    if (found->edit != nullptr) return std::string(EditedText(found->edit));
    if (TbIsControl(found->control)) return std::string((*found->control)->title.View());
    return found->text;
}

void TbSetIText(DialogPtr dialog, int item, std::string_view text) {
    DialogItem* found = TbGetDItem(dialog, item);
    if (found == nullptr) return;
    found->text = text;
    if (found->edit != nullptr) TbTESetText(text, found->edit);
    // Setting a control's title redraws it, so only the other kinds go on to DrawDialogItem.
    if (TbIsControl(found->control)) return TbSetCTitle(found->control, text);
    DrawDialogItem(dialog, item);
}

void TbFocusDialogItem(DialogPtr dialog, int item) {
    DialogItem* next = TbGetDItem(dialog, item);
    if (next == nullptr || !CanTakeFocus(*next)) return;
    const ScopedPort port(dialog);
    // Set before any drawing, because DrawDialogItem compares focusItem with the number to choose
    // the frame. The previous item is then drawn without the focus and the next one with it.
    const int previousItem = std::exchange(dialog->focusItem, item);
    // An item that had the focus already is not deactivated, but its text is selected anew.
    if (DialogItem* previous = TbGetDItem(dialog, previousItem); previous && previous != next) {
        MarkFocus(*previous, false);
        DrawDialogItem(dialog, previousItem);
    }
    // The end may lie past the text; the selection stops at its last character.
    if (next->edit != nullptr) TbTESetSelect(0, kMaxEditLength, next->edit);
    MarkFocus(*next, true);
    DrawDialogItem(dialog, item);
}

// A number that names no item clears the default. The cancel item is not chosen again, so a caller
// that depends on it must do that itself, as OpenAlert does.
void TbSetDialogDefaultItem(DialogPtr dialog, int item) {
    if (!IsLive(dialog)) return;
    if (DialogItem* previous = TbGetDItem(dialog, dialog->defaultItem);
        previous && TbIsControl(previous->control)) {
        (*previous->control)->isDefault = false;
        TbDraw1Control(previous->control);
    }
    DialogItem* next = TbGetDItem(dialog, item);
    dialog->defaultItem = next != nullptr ? item : kNoItem;
    if (next != nullptr && TbIsControl(next->control)) {
        (*next->control)->isDefault = true;
        TbDraw1Control(next->control);
    }
}

void TbInitDialogs() {
    Parameters() = {};
}

void TbParamText(PStringView text0, PStringView text1, PStringView text2, PStringView text3) {
    Parameters() = {std::string(text0), std::string(text1), std::string(text2), std::string(text3)};
}

std::string SubstituteParameters(std::string_view text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length is checked before the next character is read, so a caret at the end stays as
        // it is, and so does ^4. With "Disk" as the first text, "^0 full ^4" becomes "Disk full
        // ^4".
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            // Stepping i past the digit goes on after the placeholder. The inserted text is not
            // searched, so a ^1 within it is shown as it stands.
            shown += Parameters()[text[++i] - '0'];
        } else {
            shown += text[i];
        }
    }
    return shown;
}

bool CanTakeFocus(const DialogItem& item) {
    // An editable text with empty bounds has no edit record, and so is passed over by Tab.
    return item.enabled && (item.edit != nullptr || IsButtonItem(item));
}

// Wider than what SafeAnswer looks for, which is plain buttons only.
bool IsButtonItem(const DialogItem& item) {
    return item.type == DialogItemType::Button || item.type == DialogItemType::CheckBox ||
           item.type == DialogItemType::RadioButton;
}

void TbDrawDialog(DialogPtr dialog) {
    if (!IsLive(dialog)) return;
    const ScopedPort port(dialog);
    TbEraseRect(dialog->portRect);
    // Drawn in the order of their numbers, so where two overlap the later one is on top.
    for (size_t item = 1; item <= dialog->items.size(); ++item) {
        DrawDialogItem(dialog, static_cast<int>(item));
    }
}

void DrawDialogItem(DialogPtr dialog, int number) {
    DialogItem* item = TbGetDItem(dialog, number);
    if (item == nullptr) return;
    const ScopedPort port(dialog);
    const ScopedDrawingState state;
    TbPenNormal();
    TbRGBForeColor(RGBColor::From(theme::kText));
    // Comes before the switch, so items with a live control do not reach the cases below.
    if (TbIsControl(item->control)) return TbDraw1Control(item->control);
    switch (item->type) {
        case DialogItemType::EditText:
            FrameEditText(*item, dialog->focusItem == number);
            // FrameEditText leaves its frame color set, so it goes back to black before the text
            // is drawn.
            TbRGBForeColor(kBlackColor);
            TbEraseRect(item->bounds);
            if (item->edit != nullptr) TbTEUpdate(item->bounds, item->edit);
            return;
        case DialogItemType::StaticText:
            // Substituted at each drawing, so a later TbParamText shows the next time the item is
            // drawn.
            TbTextBox(SubstituteParameters(item->text), item->bounds, TextAlignment::Natural);
            return;
        case DialogItemType::Icon:
            // Loaded for this one drawing and released after it; an icon that cannot be loaded
            // leaves the place blank.
            if (ColorIcon* icon = TbGetColorIcon(item->resourceId)) {
                TbPlotColorIcon(item->bounds, icon);
                TbDisposeColorIcon(icon);
            }
            return;
        case DialogItemType::Picture:
            if (const Handle picture = TbGetPicture(item->resourceId)) {
                TbDrawPicture(picture, item->bounds);
            }
            return;
        case DialogItemType::User:
            // A procedure goes before a list: an item that has both is left wholly to the
            // procedure.
            if (item->draw) return item->draw(dialog, number);
            if (item->list != nullptr) {
                TbRGBForeColor(RGBColor::From(theme::kActiveBorder));
                // One pixel outside the bounds, so the list does not draw over its frame.
                TbFrameRect(item->bounds.Inset(-1, -1));
                TbRGBForeColor(kBlackColor);
                TbLUpdate(Region(item->bounds), item->list);
            }
            return;
        default: return;
    }
}

// The test behind Press, which serves Return, Escape, access keys and the space bar. The item must
// be enabled and its control both shown and active, so a dimmed default button does not answer to
// Return.
ControlHandle PressableControl(DialogPtr dialog, int item) {
    const DialogItem* found = TbGetDItem(dialog, item);
    if (found == nullptr || !found->enabled || !TbIsControl(found->control)) return nullptr;
    const ControlRecord& control = **found->control;
    return IsShown(control) && IsActive(control) ? found->control : nullptr;
}

}  // namespace kz
