#include "forms/runtime/events/keys.h"

#include <string>

#include "api/plugin_areas.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/events/mouse.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/windows.h"
#include "kz/plugin.h"
#include "language/alerts.h"
#include "language/formats/alpha_formats.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/menus/help_menu.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/startup/main_routine.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_events.h"
#include "web/server/web_methods.h"

namespace kz {
namespace {

constexpr uint8_t kSpace = 32;
constexpr EventModifiers kCommandShiftOption = kCommandKey | kShiftKey | kOptionKey;
// The queued events that can stand between two keys typed in a burst; updates and activations
// come from the windows' state, not the queue, and do not end it.
constexpr EventMask kQueuedKinds =
    kMouseDownMask | kMouseUpMask | kKeyDownMask | kKeyUpMask | kAutoKeyMask | kHighLevelMask;
constexpr int16_t kShortcutModifierBits = kCommandKey | kShiftKey | kOptionKey | kControlKey;

// The three keys of the structure's settings: a character and the modifiers that go with it.
struct SettingsKey {
    size_t characterOffset;
    size_t maskOffset;
};
constexpr SettingsKey kListKey{6, 8};
constexpr SettingsKey kAcceptKey{10, 12};
constexpr SettingsKey kCancelKey{14, 16};

bool MatchesSettingsKey(const SettingsKey& key, const EventRecord& event) {
    const int16_t character = CustSetting16(key.characterOffset);
    if (character == 0 || character != event.Character()) return false;
    const auto mask = static_cast<EventModifiers>(CustSetting16(key.maskOffset));
    if (mask == 0) return (event.modifiers & kCommandShiftOption) == 0;
    return (event.modifiers & mask) != 0;
}

// The structure's cancel key; Escape while the settings name none, as users expect of a window
// that can be cancelled.
bool IsCancelKey(const EventRecord& event) {
    if (CustSetting16(kCancelKey.characterOffset) != 0)
        return MatchesSettingsKey(kCancelKey, event);
    return event.Character() == key::kEscape && (event.modifiers & kCommandShiftOption) == 0;
}

bool IsFrontFormWindow(const FormWindow& window) {
    return window.dialogContext != nullptr ||
           (window.window != nullptr && GetFrontNonFloatingWindow() == window.window);
}

bool InDialogMode(const FormWindow& window) {
    return window.dialogContext != nullptr;
}

FormObjectKind KindOf(Handle object) {
    return ObjectOf(object).kind;
}

uint8_t DisplayTypeOf(Handle object) {
    return KindOf(object) == FormObjectKind::Active ? ObjectAs<ActiveObject>(object).objectType
                                                    : 0xFF;
}

bool ShowsSeveralLines(TextEditHandle edit) {
    if (edit == nullptr) return false;
    const TextEditRecord& record = **edit;
    return record.viewRect.Height() >= 2 * std::max<int>(record.lineHeight, 1);
}

bool IsTextField(Handle object, const FormWindow& window) {
    if (object == nullptr || KindOf(object) != FormObjectKind::Field) return false;
    const FieldObject& field = ObjectAs<FieldObject>(object);
    const ObjectTarget target =
        FieldObjectContext(window.tableFields, window.record, object, 0, window);
    return target.fields != nullptr && target.fields->HasField(field.field) &&
           target.fields->Field(field.field).type == FieldType::Text;
}

// Tab always moves on; Return does too, unless the entry takes it as a new line.
bool IsMoveKey(uint8_t character, const FormWindow& window) {
    if (character == key::kTab) return true;
    if (character != key::kReturn) return false;
    const Handle object = window.entryObject;
    if (object == nullptr) return true;
    if (window.entryText != nullptr && IsTextField(object, window)) return false;
    if (KindOf(object) == FormObjectKind::Active) {
        if (window.entryText != nullptr && (*window.entryText)->lineCount > 1) return false;
        if (DisplayTypeOf(object) == active_type::kHierarchicalList) return false;
    }
    return true;
}

bool IsEndKey(uint8_t character, const FormWindow& window) {
    return (window.endKeySet[31 - character / 8] >> (character % 8)) & 1;
}

// A key presses the object itself, as a click released on it would, without following the mouse.
// The click names the object rather than a point, so that nothing over its place on screen (the
// window's scroll bar when the form is larger than the window, another object) takes the press;
// the event still carries the object's centre, in global coordinates, for what reads its place.
void PressObject(Handle object, FormEventContext& context) {
    const FormWindow& window = *context.window;
    const Rect rect = GetFormObjectRect(object);
    const EventRecord saved = context.event;
    context.event.what = EventKind::MouseDown;
    Point centre{static_cast<int16_t>((rect.top + rect.bottom) / 2 - window.scrollV),
                 static_cast<int16_t>((rect.left + rect.right) / 2 - window.scrollH)};
    const ScopedPort port(window.window);
    if (window.window != nullptr) centre = toolbox::LocalToGlobal(centre);
    context.event.where = centre;
    context.event.modifiers = 0;
    const ScopedValue pressed(context.keyPress, true);
    HandleClickOnObject(object, context);
    context.event = saved;
}

// A hidden button is not on the page for the keys either, and a disabled one takes no press.
bool CannotBePressed(Handle object) {
    return ObjectOf(object).hidden != 0 || ActiveObjectDisabled(ObjectAs<ActiveObject>(object));
}

// The line of the entry's text that holds the caret; after a last return, the empty line below.
int CaretLine(const TextEditRecord& record) {
    int line = 0;
    while (line + 1 < record.lineCount &&
           record.lineStarts[static_cast<size_t>(line + 1)] <= record.selStart) {
        ++line;
    }
    const bool afterLastReturn = record.length > 0 && record.selStart >= record.length &&
                                 record.text != nullptr && *record.text != nullptr &&
                                 (*record.text)[record.length - 1] == key::kReturn;
    return afterLastReturn ? record.lineCount : line;
}

// After typing, a caret that left the lines the entry shows brings its line into view, by whole
// lines as the entry's bar counts them, and the bar follows; nobody types below the view blind.
// The program's settings can turn text scrolling by itself off.
void KeepCaretLineInView(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (!ZoomTrackingEnabled || window.entryText == nullptr) return;
    const TextEditRecord& record = **window.entryText;
    const int lineHeight = std::max<int>(record.lineHeight, 1);
    const int shown = std::max(1, record.viewRect.Height() / lineHeight);
    const int first = (record.viewRect.top - record.destRect.top) / lineHeight;
    const int caret = CaretLine(record);
    int wanted = first;
    if (caret < first) wanted = caret;
    if (caret >= first + shown) wanted = caret - shown + 1;
    if (wanted == first) return;
    toolbox::TextEditScroll(0, (first - wanted) * lineHeight, window.entryText);
    if (const ControlHandle bar = ObjectScrollBar(window.entryObject)) {
        SyncTextScrollBar(window.entryText, bar, window.entryObject, context);
    }
}

// Typing: the key and the keys behind it in the queue go through the filter in one pass, until
// an end key, an event of another kind, or a method that asks to stop.
void TypeIntoEntry(FormEventContext& context) {
    FormWindow& window = *context.window;
    EventRecord event = context.event;
    bool stop = false;
    for (;;) {
        uint32_t key = RunEntryKeyEvent(event.Character(), KeyEventMoment::BeforeKey, context);
        if (window.entryText == nullptr) return;  // the method ended the entry
        if (key != 0) {
            FilterKey(static_cast<uint8_t>(key), event.modifiers, window.entryText,
                      window.entryStyles);
            static_cast<void>(RunEntryKeyEvent(key, KeyEventMoment::AfterKey, context));
        }
        if (EntryComplete) {
            EntryComplete = false;
            stop = true;
            break;
        }
        EventRecord next;
        if (!toolbox::EventAvailable(kQueuedKinds, next)) break;
        if (next.what != EventKind::KeyDown && next.what != EventKind::AutoKey) break;
        const uint8_t character = next.Character();
        if ((next.modifiers & kCommandKey) != 0 || IsEndKey(character, window) ||
            IsMoveKey(character, window)) {
            break;
        }
        static_cast<void>(toolbox::GetNextEvent(kKeyDownMask | kAutoKeyMask, next));
        event = next;
    }
    if (window.entryObject != nullptr) {
        ObjectOf(window.entryObject).changed = 1;
        window.objectEdited = true;
        KeepCaretLineInView(context);
    }
    if (stop) HandleTabKey(context);
}

// A hierarchical list that holds the entry takes the key itself: arrows move its selection,
// typing finds or edits a row. A changed selection is the list's data change; a key that the list
// counts as the user's choice (a move, an opened or closed item, a row found by typing) is a click
// on it as well, as the same choice made with the mouse would be.
void KeyIntoHierList(Handle object, FormEventContext& context) {
    FormWindow& window = *context.window;
    HierList* list = GetObjectHierList(object);
    if (list == nullptr || window.window == nullptr) return;
    // An object that asks for the key event sees the key first, and may use it up.
    if (RunEntryKeyEvent(context.event.Character(), KeyEventMoment::BeforeKey, context) == 0)
        return;
    PlaceObjectHierList(object, window);
    const int16_t before = list->selectedRow;
    list->userChanged = false;
    {
        const ScopedPort port(window.window);
        static_cast<void>(HierListKey(list, context.event));
    }
    window.entryText = list->edit;
    window.hierListEditing = list->edit != nullptr;
    if (list->edit != nullptr) list->editOwner = &window.entryText;
    const bool chosen = list->userChanged;
    const int16_t method = ObjectAs<ActiveObject>(object).methodId;
    if (list->selectedRow != before) {
        RunFormWindowEvent(window, method, 0, 0, object, FormEvent::DataChange, context);
    }
    if (chosen) RunFormWindowEvent(window, method, 0, 0, object, FormEvent::Click, context);
}

void HandleEntryObjectKey(FormEventContext& context) {
    FormWindow& window = *context.window;
    const uint8_t character = context.event.Character();
    Handle object = window.entryObject;
    if (object == nullptr) return;
    const uint8_t type = DisplayTypeOf(object);
    if (KindOf(object) == FormObjectKind::Active) {
        if ((type == active_type::kButton || type == active_type::kDefaultButton) &&
            (character == kSpace || character == key::kReturn)) {
            PressObject(object, context);
            return;
        }
        if (type == active_type::kCheckBox && character == kSpace) {
            PressObject(object, context);
            return;
        }
        if (type == active_type::kHierarchicalList) {
            KeyIntoHierList(object, context);
            return;
        }
        if (type == active_type::kRadioButton) {
            if (character >= key::kLeft && character <= key::kDown) {
                const EntryDirection direction = character == key::kLeft || character == key::kUp
                                                     ? EntryDirection::Backward
                                                     : EntryDirection::Forward;
                if (Handle next = FindRadioGroupNeighbour(object, window.pageObjects, direction)) {
                    PressObject(next, context);
                }
            }
            return;
        }
    }
    if (window.entryText != nullptr) {
        TypeIntoEntry(context);
        return;
    }
    if (KindOf(object) == FormObjectKind::Field && character == kSpace) {
        ToggleBooleanField(object, context);
    }
}

// As a key that an entry filter refuses.
constexpr int kRefusedKeyBeepTicks = 8;

// The field or the variable of the object with the entry, as a message names it.
std::string EntryObjectName(const FormWindow& window) {
    const Handle object = window.entryObject;
    if (object == nullptr) return {};
    if (ObjectOf(object).kind == FormObjectKind::Active) {
        return ObjectAs<ActiveObject>(object).variableName.ToString();
    }
    if (ObjectOf(object).kind != FormObjectKind::Field) return {};
    const FieldObject& field = ObjectAs<FieldObject>(object);
    const TableNumber table = field.table != 0 ? TableNumber{field.table} : window.tableNumber;
    const FieldArray* fields = IsTableNumber(table) ? &TableFields(table) : window.tableFields;
    if (fields == nullptr || !fields->HasField(field.field)) return {};
    return fields->Field(field.field).name.ToString();
}

// The accept key ends the entry as an accept button does, unless the value or the record is
// refused.
void AcceptByKey(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (!LeaveEntryObject(LeaveList::Yes, context)) return;
    window.done = true;
    window.cancelled = false;
    window.endedByKey = true;
    window.exitAction = AutomaticAction::Accept;
    static_cast<void>(CheckBeforeLeaving(context));
    if (!window.listMode && !window.queryMode && window.done &&
        CheckRecordBeforeAccept(window, context)) {
        window.done = false;
    }
}

void CancelByKey(FormEventContext& context) {
    FormWindow& window = *context.window;
    window.done = true;
    window.cancelled = true;
    window.endedByKey = true;
    window.exitAction = AutomaticAction::Cancel;
    static_cast<void>(CheckBeforeLeaving(context));
}

// A key of the entry: the list key adds a row to the list that holds the entry, a move key moves
// the entry, and any other goes to the entry object.
void HandleEntryKey(uint8_t character, bool listKey, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (listKey && window.entryList != nullptr) {
        AddIncludedListRow(context);
    } else if (IsMoveKey(character, window)) {
        HandleTabKey(context);
    } else {
        HandleEntryObjectKey(context);
    }
}

}  // namespace

void TellOfUntypableKey(FormEventContext& context) {
    const std::string name = EntryObjectName(*context.window);
    if (name.empty()) return toolbox::SystemBeep(kRefusedKeyBeepTicks);
    ShowAttentionAlert(PString255(UnstorableValueMessage(name)));
}

// The key goes to the plug-in area that holds the entry. Its answer may turn the key into Tab or
// Shift-Tab, or let it pass on; any other answer uses it up, and a request runs the area's method.
// True when the key goes on to the form.
bool KeyIntoPluginArea(FormEventContext& context) {
    FormWindow& window = *context.window;
    EventRecord& event = context.event;
    constexpr uint32_t kCharacterMark = 0x80000000u;
    constexpr int16_t kShiftModifier = 0x0200;
    CurrentAreaEvent = AreaEvent{.what = static_cast<int16_t>(event.what),
                                 .message = static_cast<int32_t>(event.message | kCharacterMark),
                                 .when = static_cast<int32_t>(event.when),
                                 .where = event.where,
                                 .modifiers = static_cast<int16_t>(event.modifiers)};
    {
        const ScopedDrawOffset offset(window);
        const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, window.formArea);
        SendPluginAreaEvent(window.entryObject, AreaEventKind::Current);
    }
    const auto toKey = [&event](uint8_t key, uint16_t modifiers) {
        event.message = (event.message & ~uint32_t{0xFF}) | key;
        event.modifiers = modifiers;
    };
    switch (CurrentAreaEvent.message) {
        case KZAreaKeyNotHandled: return true;
        case KZAreaKeyToTab: toKey(key::kTab, 0); return true;
        case KZAreaKeyToBackTab: toKey(key::kTab, kShiftModifier); return true;
        case KZAreaRequest:
            RunFormWindowEvent(window, ObjectAs<ActiveObject>(window.entryObject).methodId, 0, 0,
                               window.entryObject, FormEvent::PluginAreaRequest, context);
            return false;
        default: return false;
    }
}

namespace {

// A row's text edited in a hierarchical list ends with Return or Enter, or is dropped with
// Escape: the list takes those keys, not the window's buttons.
bool IsEditingListRow(const FormWindow& window) {
    const Handle entry = window.entryObject;
    if (entry == nullptr || window.entryText == nullptr ||
        KindOf(entry) != FormObjectKind::Active ||
        DisplayTypeOf(entry) != active_type::kHierarchicalList) {
        return false;
    }
    const HierList* list = GetObjectHierList(entry);
    return list != nullptr && list->edit != nullptr;
}

}  // namespace

void HandleFormKey(FormEventContext& context) {
    FormWindow& window = *context.window;
    EventRecord& event = context.event;
    uint8_t character = event.Character();
    if (character == key::kFunction && event.KeyCode() == kHelpKeyCode) {
        static_cast<void>(ShowContextHelp(character, HelpSubject::CurrentObject, &window));
        return;
    }
    const bool front = IsFrontFormWindow(window);
    // A plug-in area that holds the entry has the keys first, Return among them: an entry of its
    // own takes Return as the end of its typing, and only a key it passes on presses a button.
    if (front && window.entryMode && !window.listMode && window.entryObject != nullptr &&
        IsPluginAreaObject(window.entryObject) && !KeyIntoPluginArea(context)) {
        return;
    }
    if (front && PressButtonByKey(context)) return;
    character = event.Character();

    if (!InDialogMode(window) && front && MatchesSettingsKey(kAcceptKey, event)) {
        AcceptByKey(context);
        return;
    }
    if (front && IsCancelKey(event) && !IsEditingListRow(window)) {
        CancelByKey(context);
        return;
    }
    // Command keys reach the entry when they are the list key, or control keys with an editor.
    const bool command = (event.modifiers & kCommandKey) != 0;
    const bool listKey = MatchesSettingsKey(kListKey, event);
    if (window.entryMode && !window.listMode && front &&
        (!command || listKey || (character < kSpace && window.entryText != nullptr))) {
        HandleEntryKey(character, listKey, context);
        return;
    }
    if (!command) return;
    const MenuChoice choice = toolbox::MenuKey(character);
    if (choice) HandleFormMenuCommand(window, choice.Packed());
}

void HandleTabKey(FormEventContext& context) {
    FormWindow& window = *context.window;
    const EntryDirection direction = (context.event.modifiers & kShiftKey) != 0
                                         ? EntryDirection::Backward
                                         : EntryDirection::Forward;
    Handle current = window.entryObject;
    const Handle list = window.entryList;
    if (current != nullptr) {
        if (!LeaveEntryObject(LeaveList::No, context)) return;
        if (window.pendingFocusObject != nullptr || window.pendingLeaveEntry) return;
    }
    if (list != nullptr) {
        // Leaving a row object lets go of its list, but Tab moves on from row to row, and out of
        // the list only past its last row (or before its first).
        window.entryList = list;
        const bool left = current != nullptr
                              ? MoveEntryAlongRows(current, direction, context) == RowMove::PastEnd
                              : LeaveIncludedList(context);
        if (!left) return;
    }
    // The entry moves among the page's objects; an included list that held it counts as the
    // object to move from.
    Handle from = list != nullptr ? list : current;
    Handle chain = window.pageObjects;
    Handle target = nullptr;
    if (direction == EntryDirection::Forward) {
        target = NextEntryObject(window.tableFields, chain,
                                 from != nullptr ? ObjectOf(from).next : chain, direction, context);
    } else if (from != nullptr) {
        target = NextEntryObject(window.tableFields, chain, PreviousObjectInChain(chain, from),
                                 direction, context);
    }
    if (target == nullptr) target = FirstEntryObject(context, EntryChainScope::CurrentPageFirst);
    if (target == nullptr) return;
    EnterObjectOrList(window.tableFields, window.record, target, context);
}

bool PressButtonByKey(FormEventContext& context) {
    FormWindow& window = *context.window;
    const EventRecord& event = context.event;
    const uint8_t character = event.Character();
    if (character == key::kReturn || character == key::kEnter) {
        if ((event.modifiers & kCommandShiftOption) != 0) return false;
        if (character == key::kReturn && ShowsSeveralLines(window.entryText)) return false;
        if (IsEditingListRow(window)) return false;
        Handle entry = window.entryObject;
        if (entry != nullptr && DisplayTypeOf(entry) == active_type::kButton) {
            PressObject(entry, context);
            return true;
        }
        for (Handle object = window.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (DisplayTypeOf(object) != active_type::kDefaultButton) continue;
            if (CannotBePressed(object)) return false;
            PressObject(object, context);
            return true;
        }
        return false;
    }
    const char folded = UppercaseChar(static_cast<char>(character));
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        if (KindOf(object) != FormObjectKind::Active) continue;
        const ActiveObject& button = ObjectAs<ActiveObject>(object);
        if (button.shortcutCharacter == 0) continue;
        if (UppercaseChar(static_cast<char>(button.shortcutCharacter)) != folded) continue;
        if ((button.shortcutModifiers & kShortcutModifierBits) !=
            (event.modifiers & kCommandShiftOption)) {
            continue;
        }
        if (character == key::kFunction && button.shortcutKeyCode != event.KeyCode()) continue;
        if (CannotBePressed(object)) continue;
        PressObject(object, context);
        return true;
    }
    return false;
}

void ToggleBooleanField(Handle fieldObject, FormEventContext& context) {
    FormWindow& window = *context.window;
    const FieldObject& object = ObjectAs<FieldObject>(fieldObject);
    const ObjectTarget target =
        FieldObjectContext(window.tableFields, window.record, fieldObject, 0, window);
    if (target.fields == nullptr || !target.fields->HasField(object.field) ||
        target.fields->Field(object.field).type != FieldType::Boolean) {
        return;
    }
    const auto index = static_cast<size_t>(object.field - 1);
    if (window.queryMode) {
        // The search value cycles: none, true, false.
        if (window.queryFieldValues.size() <= index) window.queryFieldValues.resize(index + 1);
        Ptr& kept = window.queryFieldValues[index];
        if (kept == nullptr) kept = toolbox::NewPointerClear(2);
        if (kept == nullptr) return;
        kept[0] = 1;
        kept[1] = static_cast<uint8_t>((kept[1] + 1) % 3);
    } else if (target.record != nullptr) {
        const FieldValue value = GetRecordFieldValue(*target.record, object.field);
        const bool flag = std::holds_alternative<bool>(value) && std::get<bool>(value);
        DiscardResult(SetRecordFieldValue(*target.record, object.field, FieldValue(!flag)),
                      "on failure the field keeps its value, which the user sees");
        if (IsTableNumber(target.tableNumber)) {
            TableStateOf(static_cast<TableNumber>(target.tableNumber)).modified = true;
        }
        context.tableFields = target.fields;
        context.record = target.record;
        RunFormWindowEvent(window, object.methodId, 0, 0, fieldObject, FormEvent::Click, context);
    }
    InvalidateObjectFrame(object.rect);
}

}  // namespace kz
