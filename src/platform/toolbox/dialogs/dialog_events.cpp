// Clicks and keys in dialogs, and the modal wait.
#include <cctype>
#include <chrono>

#include "platform/desktop/compositor.h"
#include "platform/host/clock.h"
#include "platform/host/display.h"
#include "platform/toolbox/dialogs/dialog_internals.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/layer/internal.h"

namespace kz {
namespace {

using namespace std::chrono_literals;

constexpr auto kFlashTime = 90ms;
// The longest single wait, in ticks. A wait that runs out brings a null event, with which
// TbDialogSelect calls TbTEIdle, and the loop looks again for a request to quit.
constexpr uint32_t kIdleTicks = 8;
// Update events are not asked for, which is why the modal loop redraws through RedrawIfNeeded.
constexpr EventMask kModalMask = kMouseDownMask | kKeyDownMask | kAutoKeyMask;

// A key that presses a button shows it pressed, so that the user sees what the key did.
void FlashButton(ControlHandle control) {
    TbHiliteControl(control, kButtonPart);
    // Without a display there is nobody to show the press to, so the refresh and the delay are
    // left out. With one, the refresh has to come before the sleep, while the button is still
    // highlighted.
    if (host::HasDisplay()) {
        RefreshScreen();
        host::Time().Sleep(kFlashTime);
    }
    TbHiliteControl(control, kNoControlPart);
}

// Answers the item only if its button can be pressed now. Return in a dialog without a default
// button therefore gives kNoItem, and so does Escape without a cancel item.
int Press(DialogPtr dialog, int item) {
    const ControlHandle control = PressableControl(dialog, item);
    if (control == nullptr) return kNoItem;
    FlashButton(control);
    return item;
}

// A control that belongs to no item gives kNoItem, which Reported passes on as no answer.
int ItemOfControl(DialogPtr dialog, ControlHandle control) {
    for (size_t i = 0; i < dialog->items.size(); ++i) {
        if (dialog->items[i].control == control) return static_cast<int>(i) + 1;
    }
    return kNoItem;
}

// Where items overlap the lowest number wins, although TbDrawDialog paints the higher numbers on
// top.
int ItemAt(DialogPtr dialog, Point local) {
    for (size_t i = 0; i < dialog->items.size(); ++i) {
        if (dialog->items[i].bounds.Contains(local)) return static_cast<int>(i) + 1;
    }
    return kNoItem;
}

// Turns a disabled or unknown item into kNoItem, which the modal loop takes as a reason to go on
// waiting.
int Reported(DialogPtr dialog, int item) {
    const DialogItem* found = TbGetDItem(dialog, item);
    return found != nullptr && found->enabled ? item : kNoItem;
}

int Click(DialogPtr dialog, const EventRecord& event) {
    // TbGlobalToLocal converts to the coordinates of the current port, so the port must be the
    // dialog's first.
    const ScopedPort port(dialog);
    const Point local = TbGlobalToLocal(event.where);
    const int number = ItemAt(dialog, local);
    DialogItem* item = TbGetDItem(dialog, number);
    // A list takes the presses in its scroll bar too.
    if (item != nullptr && item->list != nullptr) {
        const bool doubleClicked = TbLClick(local, item->list);
        // A default button that is missing or cannot be pressed leaves the double click an
        // ordinary click on the list.
        if (doubleClicked && PressableControl(dialog, dialog->defaultItem) != nullptr) {
            return Press(dialog, dialog->defaultItem);
        }
        return Reported(dialog, number);
    }
    if (const ControlHit hit = TbFindControl(local, dialog); hit.control != nullptr) {
        const int pressed = ItemOfControl(dialog, hit.control);
        const ControlPart part = TbTrackControl(hit.control, local);
        // Letting go of the mouse outside the control gives no part, and then the click counts for
        // nothing.
        return part != kNoControlPart ? Reported(dialog, pressed) : kNoItem;
    }
    if (item == nullptr) return kNoItem;
    if (item->edit != nullptr && item->enabled) {
        // Taking the focus selects the whole text, so it has to come before TbTEClick places the
        // selection. A text that has the focus already is left alone, or a shift-click would have
        // lost the selection that it extends.
        if (dialog->focusItem != number) TbFocusDialogItem(dialog, number);
        TbTEClick(local, (event.modifiers & kShiftKey) != 0, item->edit);
    }
    return Reported(dialog, number);
}

void MoveFocus(DialogPtr dialog, bool backwards) {
    const int count = static_cast<int>(dialog->items.size());
    for (int step = 1; step <= count; ++step) {
        const int offset = backwards ? count - step : step;
        // Walks round the items in a ring, and the last step comes back to the start. With 5 items
        // and the focus on 2, one step forwards gives (1 + 1) % 5 + 1 = 3 and one backwards (1 +
        // 4) % 5 + 1 = 1. Going back by adding count - step keeps the remainder from being
        // negative. Without a focus the walk starts from item 1.
        const int item = (std::max(dialog->focusItem, 1) - 1 + offset) % count + 1;
        if (CanTakeFocus(dialog->items[item - 1])) return TbFocusDialogItem(dialog, item);
    }
}

// Compares without regard to case, and the first match wins. A match that cannot be pressed still
// uses up the key: Press refuses it and Key answers kNoItem.
int AccessKeyItem(DialogPtr dialog, uint8_t character) {
    for (size_t i = 0; i < dialog->items.size(); ++i) {
        const ControlHandle control = dialog->items[i].control;
        if (!TbIsControl(control)) continue;
        const ShownTitle title = ShowTitle((*control)->title);
        if (!title.accessKey) continue;
        // std::toupper is defined for the values of unsigned char, and a plain char above 127 may
        // be negative.
        const auto marked = static_cast<uint8_t>(title.text[*title.accessKey]);
        if (std::toupper(marked) == std::toupper(character)) return static_cast<int>(i) + 1;
    }
    return kNoItem;
}

// Command with one of these edits the text that has the focus.
bool IsEditingShortcut(uint8_t character) {
    return std::string_view("aAxXcCvVzZ").find(static_cast<char>(character)) !=
           std::string_view::npos;
}

// The order decides who gets a key. Return, Escape and Tab come first and so do not reach the
// text; then access keys, the text with the focus, the space bar, and last the first list.
int Key(DialogPtr dialog, const EventRecord& event) {
    const uint8_t character = event.Character();
    const EventModifiers modifiers = event.modifiers;
    const bool command = (modifiers & kCommandKey) != 0;
    if (character == key::kReturn || character == key::kEnter) {
        return Press(dialog, dialog->defaultItem);
    }
    if (character == key::kEscape || (command && character == '.')) {
        return Press(dialog, dialog->cancelItem);
    }
    if (character == key::kTab) {
        MoveFocus(dialog, (modifiers & kShiftKey) != 0);
        return kNoItem;
    }
    DialogItem* focused = TbGetDItem(dialog, dialog->focusItem);
    const bool typing = focused != nullptr && focused->edit != nullptr;
    // While a text has the focus, plain letters are typed, and access keys need Command or Option.
    // Command-S can press a button marked S, but Command-C goes to the text. With no text in focus
    // a plain S is enough.
    const bool shortcut =
        (command || (modifiers & kOptionKey) != 0) && !IsEditingShortcut(character);
    if (!typing || shortcut) {
        if (const int item = AccessKeyItem(dialog, character)) return Press(dialog, item);
    }
    if (typing) {
        const ScopedPort port(dialog);
        TbTEKeyWithModifiers(character, modifiers, focused->edit);
        // A key typed into an enabled text counts as use of that item, so it ends a modal wait and
        // the caller can look at the text before waiting again.
        return Reported(dialog, dialog->focusItem);
    }
    if (character == ' ' && focused != nullptr) return Press(dialog, dialog->focusItem);
    // Without text to type in, the keys choose in the list.
    for (size_t i = 0; i < dialog->items.size(); ++i) {
        if (dialog->items[i].list == nullptr) continue;
        TbLKey(character, dialog->items[i].list);
        // Returns from inside the loop, so only the first list gets the key.
        return Reported(dialog, static_cast<int>(i) + 1);
    }
    return kNoItem;
}

TextEditHandle FocusedEdit(DialogPtr dialog) {
    const DialogItem* focused = TbGetDItem(dialog, dialog->focusItem);
    return focused != nullptr ? focused->edit : nullptr;
}

bool QuitRequested() {
    EventRecord event;
    // TbEventAvail looks without taking, so the quit event stays queued for whoever handles it
    // after the wait.
    return TbEventAvail(kHighLevelMask, event) && event.HighLevelId() == kQuitEventId;
}

// The cancel item; a dialog without buttons still needs some answer that ends the wait.
int SafeEnd(DialogPtr dialog) {
    if (dialog->cancelItem != kNoItem) return dialog->cancelItem;
    if (dialog->defaultItem != kNoItem) return dialog->defaultItem;
    return dialog->items.empty() ? kNoItem : 1;
}

void RedrawIfNeeded(DialogPtr dialog) {
    // The loop comes here on every round, and an empty region saves redrawing the dialog each
    // time.
    if (dialog->updateRegion.IsEmpty()) return;
    TbBeginUpdate(dialog);
    TbDrawDialog(dialog);
    TbEndUpdate(dialog);
}

int ModalDialogItself(const ModalFilter& filter) {
    // Chosen once, at the start; a frontmost window that is no dialog ends the call at once with
    // kNoItem.
    DialogPtr dialog = TbDialogFromWindow(TbFrontWindow());
    if (dialog == nullptr) return kNoItem;
    for (;;) {
        if (!TbUserCanAnswer() || QuitRequested()) return SafeEnd(dialog);
        RedrawIfNeeded(dialog);
        EventRecord event;
        TbWaitNextEvent(kModalMask, event, kIdleTicks);
        // Another process may have closed it meanwhile.
        if (TbDialogFromWindow(dialog) == nullptr) return kNoItem;
        if (filter) {
            // Any value ends the wait, even kNoItem. The filter may also change the event and
            // answer nothing, and the loop then handles the changed event.
            if (const std::optional<int> item = filter(dialog, event)) return *item;
        }
        if (event.what == EventKind::MouseDown) {
            const WindowHit hit = TbFindWindow(event.where);
            // A click outside the dialog beeps and is dropped, which is what makes the wait modal.
            if (hit.window != dialog) {
                TbSysBeep(1);
                continue;
            }
            if (hit.part == WindowPart::Drag) {
                TbDragWindow(dialog, event.where);
                continue;
            }
        }
        if (const int item = TbDialogSelect(dialog, event)) return item;
    }
}

}  // namespace

// TbModalDialog, and with it TbAlert, goes through this trap. constinit has it ready before any
// dynamic initializer runs.
constinit Trap<int(const ModalFilter&)> ModalDialogTrap(ModalDialogItself);

int TbModalDialog(const ModalFilter& filter) {
    return ModalDialogTrap(filter);
}

int TbDialogSelect(DialogPtr dialog, const EventRecord& event) {
    // Covers null, a closed dialog and a window that is no dialog.
    if (TbDialogFromWindow(dialog) == nullptr) return kNoItem;
    switch (event.what) {
        case EventKind::MouseDown: return Click(dialog, event);
        case EventKind::KeyDown:
        case EventKind::AutoKey: return Key(dialog, event);
        case EventKind::Update:
            // These two window events serve callers with an event loop of their own, and may name
            // a different window, which is left alone.
            if (event.Window() == dialog) {
                TbBeginUpdate(dialog);
                TbDrawDialog(dialog);
                TbEndUpdate(dialog);
            }
            return kNoItem;
        case EventKind::Activate:
            if (event.Window() == dialog && FocusedEdit(dialog) != nullptr) {
                const ScopedPort port(dialog);
                (event.modifiers & kActivating) != 0 ? TbTEActivate(FocusedEdit(dialog))
                                                     : TbTEDeactivate(FocusedEdit(dialog));
            }
            return kNoItem;
        case EventKind::Null:
            if (const TextEditHandle edit = FocusedEdit(dialog)) {
                const ScopedPort port(dialog);
                TbTEIdle(edit);
            }
            return kNoItem;
        default: return kNoItem;
    }
}

}  // namespace kz
