/*
 * Carries out an Edit command on whatever holds the entry in a form window. HandleEditMenuCommand
 * offers the command in turn to the toolbox, to a plug-in area and to another active window, and
 * only then to the form's own functions. For a field or variable value these fill an EditContext
 * with the fields, record and included-list area behind the entry object, change the value, set
 * the changed flags and then run the data-change event. Entry text is only marked as changed.
 * RememberEntryText has to run before a text change, because UndoEntryText swaps the text with the
 * kept one. Pictures gain a suffix on their way in from the scrap and lose it on their way out.
 */
#include "forms/runtime/events/edit_menu.h"

#include <algorithm>
#include <string>

#include "api/plugin_areas.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/pictures/picture_library_window_calls.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/events/picture_tracking.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/windows/clipboard_window.h"
#include "ui/toolkit/looks/look_parts.h"

namespace kz {
namespace {

constexpr FourCharCode kTextScrap = "TEXT"_code;
constexpr FourCharCode kPictureScrap = "PICT"_code;
constexpr int kWholeText = 32000;
// A picture from the scrap sits at offset 0, 0 in its frame and is drawn in mode 1.
constexpr uint8_t kScrapPictureSuffix[kPictureSuffixSize] = {0, 0, 0, 0, 0, 1};

bool IsKind(Handle object, FormObjectKind kind) {
    return object != nullptr && ObjectOf(object).kind == kind;
}

// The entry's own colours around a change of its text.
class EntryColours {
public:
    // The window must have an entry object, since its record is read here for the colours.
    explicit EntryColours(const FormWindow& window) {
        SetFormObjectColors(window.entryForeColor, window.entryBackColor,
                            &ObjectOf(window.entryObject), window.tableFields);
    }
    ~EntryColours() { looks::SetBlackOnWhiteColours(); }
    EntryColours(const EntryColours&) = delete;
    EntryColours& operator=(const EntryColours&) = delete;
};

// The method of the object that holds the entry, and its data-change run.
int16_t MethodOf(Handle object) {
    if (IsKind(object, FormObjectKind::Field)) return ObjectAs<FieldObject>(object).methodId;
    if (IsKind(object, FormObjectKind::Active)) return ObjectAs<ActiveObject>(object).methodId;
    return 0;
}

// Areas are numbered from 1, so area 1 reads element 0. Area 0, the form itself, and a number past
// the end give -1, for no row.
int32_t RowOfArea(const FormWindow& window, int16_t area) {
    if (area <= 0 || area > static_cast<int>(window.includedListAreas.size())) return -1;
    return window.includedListAreas[static_cast<size_t>(area - 1)].currentRow;
}

void RunDataChange(const EditContext& edit, FormEventContext& context) {
    FormWindow& window = *context.window;
    // In a list the user set is built before the event, so that the method finds it up to date
    // when it runs.
    if (window.listMode) BuildUserSet(context);
    RunFormWindowEvent(window, MethodOf(window.entryObject), edit.area,
                       RowOfArea(window, edit.area), window.entryObject, FormEvent::DataChange,
                       context);
}

// Works on the clip as it stands, so ClipToEntry has to come first: the callers redraw the bounds
// it left rather than the whole form.
void InvalidateClip() {
    toolbox::InvalidateRect(CurrentPort().clip.Bounds());
}

// The picture of a value without its suffix; empty for a value shorter than its suffix, which
// holds no picture at all.
ByteSpan PictureOfValue(Handle value) {
    if (value == nullptr) return {};
    const int32_t size = toolbox::GetHandleSize(value);
    // A value exactly as long as the suffix counts as empty too. This test also keeps the
    // subtraction below from going under zero.
    if (size <= static_cast<int32_t>(kPictureSuffixSize)) return {};
    // The span points into the handle's own block and holds no copy, so it must be used before the
    // block is resized, moved or freed.
    return ByteSpan(reinterpret_cast<const uint8_t*>(*value),
                    static_cast<size_t>(size) - kPictureSuffixSize);
}

// Callers first check that the picture is not empty, so a command with nothing to copy leaves the
// clipboard as it was. Clearing comes before writing because PutScrap adds a format beside those
// already there, and old text would otherwise stay next to the new picture.
void PutPictureOnScrap(Handle value) {
    const ByteSpan picture = PictureOfValue(value);
    DiscardResult(toolbox::ClearScrap(), "emptying the clipboard cannot fail");
    DiscardResult(toolbox::PutScrap(kPictureScrap, picture),
                  "a copy that does not fit leaves the clipboard empty, which the user sees");
}

// Also settles that edit.fieldFields is set and has the field, so callers may look the field up
// afterwards. It does not cover edit.fieldRecord, which they test for themselves.
bool IsPictureField(const EditContext& edit) {
    return edit.fieldFields != nullptr && edit.fieldFields->HasField(edit.field) &&
           edit.fieldFields->Field(edit.field).type == FieldType::Picture;
}

bool IsTextVariable(Handle object) {
    return IsKind(object, FormObjectKind::Active) &&
           ObjectAs<ActiveObject>(object).objectType == active_type::kEnterable;
}

// The picture that a variable object holds; null when its value is no picture of a byte or more.
Handle VariablePicture(Handle object) {
    const ValueCell& value = *ReadObjectVariable(ObjectAs<ActiveObject>(object)).value;
    if (value.type != ValueType::Picture || value.block.size < 1) return nullptr;
    return value.block.handle;
}

void EmptyPictureField(const EditContext& edit) {
    // A null handle leaves the field without a picture. With any other handle the record becomes
    // the owner, which is why the paste sets edit.picture to null right after handing it over.
    AdoptRecordFieldHandle(*edit.fieldRecord, edit.field, nullptr);
}

// For field objects only, as it sets the window's flag without a test of the kind.
// MarkEntryObjectChanged makes that test and leaves the flag alone for a variable.
void MarkFieldObjectEdited(FormWindow& window) {
    ObjectOf(window.entryObject).changed = 1;
    window.objectEdited = true;
}

// True for a filter of one segment whose first is -1, a segment tied to no position. It also
// proves that segment 0 exists, which PasteThroughCharacterFilter relies on without a test of its
// own.
bool FilterRestrictsCharactersOnly(Handle filter) {
    if (FilterSegmentCount(filter) != 1) return false;
    const FilterSegment* segment = FilterSegmentAt(filter, 0);
    return segment != nullptr && segment->first == -1;
}

void PostCommandKey(WindowPtr active, char character) {
    EventRecord event;
    event.what = EventKind::KeyDown;
    // The cast through uint8_t keeps a character above 127 from spreading its sign bit over the
    // rest of the message.
    event.message = static_cast<uint8_t>(character);
    event.modifiers = kCommandKey;
    event.when = toolbox::TickCount();
    // The event goes to the queue of the process that owns the active window, not to the current
    // process, so the command is carried out when that process reads it.
    PostProcessEvent(event, GetWindowProcess(active));
}

// Does nothing unless the window has a hook and the current process is in a dialog. The dialog's
// context is left before the hook runs and entered again afterwards with the same entry record, so
// the two calls must stay paired around it.
void TellDialogHook(int16_t menu, int16_t item, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.dialogCallback == nullptr || !CurrentProcess->inDialog) return;
    DialogContext* dialog = window.dialogContext;
    DialogEntryRecord entry;
    if (dialog != nullptr) LeaveDialogContext(*dialog, entry);
    const int32_t saved = window.eventRecord.message;
    // The menu goes in the high half and the item in the low half: menu 332 with item 4 gives 332
    // * 65536 + 4 = 21757956. The old message is put back after the call.
    window.eventRecord.message = static_cast<int32_t>(menu) << 16 | static_cast<uint16_t>(item);
    window.dialogCallback(window, window.dialogCallbackData, window.eventRecord.message);
    window.eventRecord.message = saved;
    if (dialog != nullptr) EnterDialogContext(*dialog, entry);
}

// The text of the scrap for a paste, cut so that the entry holds at most kMaxPastedText.
void CutScrapText(const FormWindow& window) {
    Handle scrap = toolbox::TextEditScrapHandle();
    // Loads the clipboard's text into TextEdit's own scrap, which is where TextEditPaste and the
    // character filter take it from.
    const int32_t size = toolbox::GetScrap(scrap, kTextScrap);
    if (size <= 0) return;
    int32_t room = kMaxPastedText;
    if (window.entryText != nullptr) {
        const TextEditRecord& edit = **window.entryText;
        // The selection is about to be replaced, so its length counts as free room. With 32690
        // characters in the entry and 5 of them selected, 32700 - 32690 + 5 leaves 15, and a text
        // of 100 is cut to 15.
        room = kMaxPastedText - edit.length + (edit.selEnd - edit.selStart);
    }
    // An entry already longer than the limit gives a negative room, which is raised to 0 so that
    // nothing is pasted.
    const int32_t kept = std::clamp(size, 0, std::max(room, 0));
    if (kept < size)
        DiscardResult(toolbox::SetHandleSize(scrap, kept), "shrinking a block cannot fail");
}

// Call only after FilterRestrictsCharactersOnly has returned true. Characters that the segment
// refuses are dropped one by one and the rest keep their order: with a segment that allows digits
// only, a1b2 goes in as 12.
void PasteThroughCharacterFilter(const FormWindow& window) {
    const FilterSegment* segment = FilterSegmentAt(window.entryStyles, 0);
    Handle scrap = toolbox::TextEditScrapHandle();
    const int32_t size = toolbox::GetHandleSize(scrap);
    std::string kept;
    kept.reserve(static_cast<size_t>(std::max(size, 0)));
    for (int32_t index = 0; index < size; ++index) {
        const uint8_t character = (*scrap)[index];
        if (segment->Allows(character)) kept.push_back(static_cast<char>(character));
    }
    // Leaving before the delete keeps the selected text when no character passes the filter.
    if (kept.empty()) return;
    toolbox::TextEditDelete(window.entryText);
    toolbox::TextEditInsert(kept, window.entryText);
}

// False means that the entry is no picture field with a record, and PasteIntoForm then goes on to
// try the clipboard's text. True means that the paste is finished, data change included.
bool PastePictureIntoField(EditContext& edit, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (!IsPictureField(edit) || edit.fieldRecord == nullptr) return false;
    const ScopedDisplayLevel display;
    // The form's values go into the record before its field handle is fetched, so the handle read
    // next belongs to the synchronised record.
    SyncFormRecordValues(edit.methodFields, edit.methodRecord, context);
    Handle picture = GetRecordFieldHandle(*edit.fieldRecord, edit.field);
    // The scrap is read into a copy, so the record's own block stays whole until the new handle is
    // adopted.
    edit.picture = picture != nullptr ? toolbox::CopyHandle(picture) : toolbox::NewHandle(0);
    ReadScrapPicture(edit);
    AdoptRecordFieldHandle(*edit.fieldRecord, edit.field, edit.picture);
    edit.picture = nullptr;
    const TableNumber table = edit.tableByte != 0 ? edit.tableByte : window.tableNumber;
    if (table > 0) TableStateOf(table).modified = true;
    // The row's drawing is set up before the object's rectangle is moved by DrawOffsetH and
    // DrawOffsetV, so that the redraw falls on the row being entered and not on another one.
    SetRowDrawing(edit.area, context);
    toolbox::InvalidateRect(ObjectOf(window.entryObject).rect.Moved(DrawOffsetH, DrawOffsetV));
    MarkFieldObjectEdited(window);
    RunDataChange(edit, context);
    return true;
}

// The field's picture without its suffix goes to the editor; the suffix (the picture's place in
// its frame and its drawing mode) comes back with the edited one.
void EditPictureOfField(EditContext& edit, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (!IsPictureField(edit) || edit.fieldRecord == nullptr) return;
    const ScopedDisplayLevel display;
    SyncFormRecordValues(edit.methodFields, edit.methodRecord, context);
    Handle current = GetRecordFieldHandle(*edit.fieldRecord, edit.field);
    const ByteSpan picture = PictureOfValue(current);
    ByteVector suffix(kScrapPictureSuffix, kScrapPictureSuffix + kPictureSuffixSize);
    // Reading past the end of the span is in bounds here: PictureOfValue stops it exactly one
    // suffix short of the end of the value. A field without a picture keeps the default suffix set
    // above.
    if (!picture.empty()) suffix.assign(picture.end(), picture.end() + kPictureSuffixSize);
    const Rect frame = ObjectOf(window.entryObject).rect;
    const std::string_view title = edit.fieldFields->Field(edit.field).name.View();
    // The editor gets its own copy of the bytes, and the suffix was copied out earlier, so nothing
    // depends on the field's block while the editor is open. No result means that the user kept
    // nothing, and the field, flags and method are left alone.
    std::optional<ByteVector> edited =
        EditPictureData(title, ByteVector(picture.begin(), picture.end()),
                        static_cast<int16_t>(frame.Width()), static_cast<int16_t>(frame.Height()));
    if (edited) {
        edited->insert(edited->end(), suffix.begin(), suffix.end());
        AdoptRecordFieldHandle(*edit.fieldRecord, edit.field, NewHandleFrom(*edited));
        const TableNumber table = edit.tableByte != 0 ? edit.tableByte : window.tableNumber;
        if (table > 0) TableStateOf(table).modified = true;
        SetRowDrawing(edit.area, context);
        toolbox::InvalidateRect(frame.Moved(DrawOffsetH, DrawOffsetV));
        MarkFieldObjectEdited(window);
        RunDataChange(edit, context);
    }
}

// Takes a variable that already holds a picture and, outside a dialog, also one that holds text or
// is undefined. Any other type returns false before anything is changed.
bool PastePictureIntoVariable(EditContext& edit, FormEventContext& context) {
    FormWindow& window = *context.window;
    Handle object = window.entryObject;
    if (!IsTextVariable(object)) return false;
    const ActiveObject& variable = ObjectAs<ActiveObject>(object);
    const ValueCell& value = *ReadObjectVariable(variable).value;
    const bool mayBecomePicture = !CurrentProcess->inDialog && (value.type == ValueType::Text ||
                                                                value.type == ValueType::Undefined);
    if (value.type != ValueType::Picture && !mayBecomePicture) return false;
    // The text entry has to go before the variable becomes a picture. Clear, Cut and Copy take
    // their text branch whenever entryText is set, so a leftover one would hide the picture from
    // them.
    if (window.entryText != nullptr) {
        toolbox::TextEditDispose(window.entryText);
        FreeEnteredTextCopy(context);
        window.entryText = nullptr;
    }
    Handle picture = value.type == ValueType::Picture ? value.block.handle : nullptr;
    edit.picture = picture != nullptr ? toolbox::CopyHandle(picture) : toolbox::NewHandle(0);
    ReadScrapPicture(edit);
    WriteObjectVariable(variable, OwnedValue::OfPicture(edit.picture));
    edit.picture = nullptr;
    SetRowDrawing(edit.area, context);
    toolbox::InvalidateRect(variable.rect.Moved(DrawOffsetH, DrawOffsetV));
    ObjectOf(object).changed = 1;
    RunDataChange(edit, context);
    return true;
}

// A plug-in area that holds the entry does its own editing: the Edit commands reach it as its
// area events.
bool PassEditToPluginArea(int16_t item, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.entryObject == nullptr || !IsPluginAreaObject(window.entryObject)) return false;
    // Bounds the index into the seven entries below. Show Clipboard falls outside and returns
    // false, so it still opens its window while a plug-in area holds the entry.
    if (item < kEditUndo || item > kEditSelectAll) return false;
    // By item: the line between Undo and Cut sends nothing.
    constexpr int16_t kEventAfterUndo[] = {0, -1, 1, 2, 3, 4, 5};
    // Copy is item 4, so index 3 gives 2 and the area receives kAreaUndoEvent + 2. The line, item
    // 2, gives -1 and counts as handled without an event.
    const int16_t after = kEventAfterUndo[item - kEditUndo];
    if (after < 0) return true;
    CurrentAreaEvent = AreaEvent{.what = static_cast<int16_t>(kAreaUndoEvent + after)};
    const ScopedDrawOffset drawOffset(window);
    const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, window.formArea);
    SendPluginAreaEvent(window.entryObject, AreaEventKind::Current);
    return true;
}

// The round of a dialog hears of the command as of a menu item, with the choice in its event's
// message, as a package's dialog expects to: its own Edit commands act on what it shows.
void TellDialogRound(int16_t menu, int16_t item, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.dialogContext == nullptr || window.dialogEventProcedure == nullptr ||
        window.dialogEvent == nullptr) {
        return;
    }
    // The record is packed: its fields are copied, not referred to.
    const int32_t saved = window.dialogEvent->message;
    // Replaced only for the length of the call, since the dialog's round goes on using the same
    // event record afterwards.
    window.dialogEvent->message = static_cast<int32_t>(menu) << 16 | static_cast<uint16_t>(item);
    (void)window.dialogEventProcedure(*window.dialogContext, *window.dialogEvent, PStringView(),
                                      FormEvent::MenuItem, 0);
    window.dialogEvent->message = saved;
}

}  // namespace

void HandleEditMenuCommand(int16_t menu, int16_t item, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (item < kEditUndo || item > kEditShowClipboard) return;
    // Limits drawing to the form for the whole command and restores the earlier clip on every
    // return, including after a function below has narrowed it with ClipToEntry.
    const ScopedClip clip{Region(window.formArea)};
    // SystemEdit counts from 0, so Undo to Paste go in as 0 to 4. When it takes the command the
    // form must not act on it as well, and only the hook is told.
    if (item <= kEditPaste && toolbox::SystemEdit(item - 1)) {
        TellDialogHook(menu, item, context);
        return;
    }
    if (PassEditToPluginArea(item, context)) {
        TellDialogHook(menu, item, context);
        return;
    }
    const WindowPtr active = FindActiveWindow();
    if (active != nullptr && active != window.window) {
        // Indexed by item: 3 gives x for Cut and 7 gives a for Select All. Clear has no key, so
        // with another window in front it reaches only the hook. A posted key returns at once and
        // the hook is not told.
        static constexpr char kCommandKeys[] = {0, 'z', 0, 'x', 'c', 'v', 0, 'a'};
        if (item == kEditShowClipboard) {
            ShowClipboardWindow();
        } else if (item < static_cast<int>(sizeof kCommandKeys) && kCommandKeys[item] != 0) {
            PostCommandKey(active, kCommandKeys[item]);
            return;
        }
        TellDialogHook(menu, item, context);
        return;
    }
    switch (item) {
        case kEditUndo: UndoEntryText(context); break;
        case kEditCut: CutCopyFormSelection(context, EditTransfer::Cut); break;
        case kEditCopy: CutCopyFormSelection(context, EditTransfer::Copy); break;
        case kEditPaste: PasteIntoForm(context); break;
        case kEditClear: ClearFormSelection(context); break;
        case kEditSelectAll: SelectAllInForm(context); break;
        case kEditShowClipboard: ShowClipboardWindow(); break;
        default: break;
    }
    // Both are told after the command has done its work, so they find the entry in its new state.
    // The round is told only on this path, not when the toolbox, a plug-in area or another window
    // took the command.
    TellDialogRound(menu, item, context);
    TellDialogHook(menu, item, context);
}

void UndoEntryText(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.entryObject == nullptr || !window.undoAvailable || window.entryText == nullptr ||
        window.undoText == nullptr) {
        return;
    }
    const EntryColours colours(window);
    const std::string current(EditedText(window.entryText));
    const std::string previous(reinterpret_cast<const char*>(*window.undoText),
                               static_cast<size_t>(toolbox::GetHandleSize(window.undoText)));
    // Allocated before the entry is touched: if memory runs out, both the text and the kept copy
    // stay as they were.
    Handle copy = toolbox::NewHandle(static_cast<int32_t>(current.size()));
    if (copy == nullptr) return;
    std::ranges::copy(current, *copy);
    toolbox::TextEditSetSelection(0, kWholeText, window.entryText);
    toolbox::TextEditDelete(window.entryText);
    toolbox::TextEditSetText(previous, window.entryText);
    // The old copy may be freed now because its characters are held in the string above. With ab
    // in the entry and a kept, the entry becomes a and ab is kept, so the next Undo brings ab
    // back.
    toolbox::DisposeHandle(window.undoText);
    window.undoText = copy;
    toolbox::TextEditUpdate((**window.entryText).viewRect, window.entryText);
    MarkEntryObjectChanged(context);
}

void MarkEntryObjectChanged(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.entryObject == nullptr) return;
    ObjectOf(window.entryObject).changed = 1;
    if (IsKind(window.entryObject, FormObjectKind::Field)) window.objectEdited = true;
}

void ClearFormSelection(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.entryObject == nullptr) return;
    (void)ClipToEntry(context);
    RememberEntryText(context);
    if (window.entryText != nullptr) {
        // A filter with positions fixes where each character stands, so the entry is left
        // untouched and not marked.
        if (FilterHasPositions(window.entryStyles)) return;
        const TextEditRecord& edit = **window.entryText;
        if (edit.selStart == edit.selEnd)
            toolbox::TextEditSetSelection(0, kWholeText, window.entryText);
        toolbox::TextEditDelete(window.entryText);
        MarkEntryObjectChanged(context);
        return;
    }
    EditContext edit;
    // Without entry text the value itself is cleared: a picture field loses its picture and a
    // boolean field becomes false.
    if (IsKind(window.entryObject, FormObjectKind::Field)) {
        GetEntryFieldContext(context, edit);
        if (edit.fieldRecord != nullptr && edit.fieldFields != nullptr &&
            edit.fieldFields->HasField(edit.field)) {
            const FieldType type = edit.fieldFields->Field(edit.field).type;
            if (type == FieldType::Picture) EmptyPictureField(edit);
            if (type == FieldType::Boolean) {
                DiscardResult(SetRecordFieldValue(*edit.fieldRecord, edit.field, FieldValue(false)),
                              "on failure the field keeps its value, which the user sees");
            }
        }
        MarkFieldObjectEdited(window);
        RunDataChange(edit, context);
    } else if (IsTextVariable(window.entryObject)) {
        GetEntryVariableContext(context, edit);
        // A variable without a picture is left alone and no data change runs for it.
        if (VariablePicture(window.entryObject) != nullptr) {
            WriteObjectVariable(ObjectAs<ActiveObject>(window.entryObject), OwnedValue());
            ObjectOf(window.entryObject).changed = 1;
            RunDataChange(edit, context);
        }
    }
    InvalidateClip();
}

namespace {

// The entry's text goes to the clipboard; a cut takes it out of the entry, unless a filter with
// positions holds it. A concealed entry gives nothing away, and the clipboard keeps what it held.
void CutCopyEntryText(FormEventContext& context, EditTransfer transfer) {
    FormWindow& window = *context.window;
    if ((*window.entryText)->concealed) return;
    // With a positional filter a Cut acts as a Copy: the text reaches the clipboard but stays in
    // the entry.
    if (FilterHasPositions(window.entryStyles) || transfer == EditTransfer::Copy) {
        toolbox::TextEditCopy(window.entryText);
    } else {
        {
            const EntryColours colours(window);
            toolbox::TextEditCut(window.entryText);
        }
        MarkEntryObjectChanged(context);
    }
    // TextEdit cuts and copies into its private scrap, so the text has to be carried over to the
    // clipboard for other windows and programs to see it.
    Handle scrap = toolbox::TextEditScrapHandle();
    const auto size = static_cast<size_t>(std::max(toolbox::GetHandleSize(scrap), 0));
    DiscardResult(toolbox::ClearScrap(), "emptying the clipboard cannot fail");
    DiscardResult(
        toolbox::PutScrap(kTextScrap, ByteSpan(reinterpret_cast<const uint8_t*>(*scrap), size)),
        "a copy that does not fit leaves the clipboard empty, which the user sees");
}

// A picture field's picture goes to the clipboard; a cut empties the field, as a data change.
void CutCopyFieldPicture(FormEventContext& context, EditTransfer transfer) {
    FormWindow& window = *context.window;
    EditContext edit;
    GetEntryFieldContext(context, edit);
    if (!IsPictureField(edit) || edit.fieldRecord == nullptr) return;
    Handle picture = GetRecordFieldHandle(*edit.fieldRecord, edit.field);
    // Tested before the clipboard is cleared, so an empty field does not cost the user what was
    // copied earlier.
    if (PictureOfValue(picture).empty()) return;
    PutPictureOnScrap(picture);
    if (transfer == EditTransfer::Copy) return;
    const ScopedDisplayLevel display;
    // Needed only for a cut, which changes the record. A copy has already returned and leaves the
    // form and record as they are.
    SyncFormRecordValues(edit.methodFields, edit.methodRecord, context);
    EmptyPictureField(edit);
    InvalidateClip();
    MarkFieldObjectEdited(window);
    RunDataChange(edit, context);
}

// A picture variable's picture goes to the clipboard; a cut empties the variable.
void CutCopyVariablePicture(FormEventContext& context, EditTransfer transfer) {
    FormWindow& window = *context.window;
    EditContext edit;
    GetEntryVariableContext(context, edit);
    Handle picture = VariablePicture(window.entryObject);
    // Covers both a variable that holds no picture, where the handle is null, and a value with
    // nothing in front of its suffix.
    if (PictureOfValue(picture).empty()) return;
    PutPictureOnScrap(picture);
    if (transfer == EditTransfer::Copy) return;
    WriteObjectVariable(ObjectAs<ActiveObject>(window.entryObject), OwnedValue());
    ObjectOf(window.entryObject).changed = 1;
    InvalidateClip();
    RunDataChange(edit, context);
}

}  // namespace

void CutCopyFormSelection(FormEventContext& context, EditTransfer transfer) {
    FormWindow& window = *context.window;
    if (window.entryObject == nullptr) return;
    (void)ClipToEntry(context);
    RememberEntryText(context);
    // Text goes first, so a field or variable being typed in gives its selected characters. The
    // picture branches are reached only when no text entry is open.
    if (window.entryText != nullptr) {
        CutCopyEntryText(context, transfer);
    } else if (IsKind(window.entryObject, FormObjectKind::Field)) {
        CutCopyFieldPicture(context, transfer);
    } else if (IsTextVariable(window.entryObject)) {
        CutCopyVariablePicture(context, transfer);
    }
}

void EditEntryPicture(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.entryObject == nullptr || window.queryMode ||
        !IsKind(window.entryObject, FormObjectKind::Field)) {
        return;
    }
    EditContext edit;
    GetEntryFieldContext(context, edit);
    EditPictureOfField(edit, context);
}

void PasteIntoForm(FormEventContext& context) {
    FormWindow& window = *context.window;
    RememberEntryText(context);
    // A null handle asks only for the size of the format. Pictures are tried before text, so with
    // both on the clipboard a text variable outside a dialog becomes a picture, while a field that
    // is no picture field falls through to the text.
    if (window.entryObject != nullptr && toolbox::GetScrap(nullptr, kPictureScrap) > 0) {
        EditContext edit;
        if (IsKind(window.entryObject, FormObjectKind::Field)) {
            GetEntryFieldContext(context, edit);
            if (PastePictureIntoField(edit, context)) return;
        } else {
            GetEntryVariableContext(context, edit);
            if (PastePictureIntoVariable(edit, context)) return;
        }
    }
    if (toolbox::GetScrap(nullptr, kTextScrap) <= 0) return;
    CutScrapText(window);
    if (window.entryText == nullptr || FilterHasPositions(window.entryStyles)) return;
    (void)ClipToEntry(context);
    {
        const EntryColours colours(window);
        if (FilterRestrictsCharactersOnly(window.entryStyles)) {
            PasteThroughCharacterFilter(window);
        } else {
            toolbox::TextEditPaste(window.entryText);
        }
    }
    // ClipToEntry changed the clip for the paste, and this sets it back to the form's area.
    toolbox::SetClip(Region(window.formArea));
    MarkEntryObjectChanged(context);
}

void SelectAllInForm(FormEventContext& context) {
    FormWindow& window = *context.window;
    // In a list the rows of the current selection are highlighted, then the user set is built from
    // them and a click event without an object or method number runs, as if the user had clicked
    // in the list.
    if (window.listMode) {
        if (window.tableNumber <= 0) return;
        TableState& state = TableStateOf(window.tableNumber);
        for (int32_t position = 0; position < state.selection.Count(); ++position) {
            // The highlight set takes the record found at each position, not the position itself.
            state.highlighted.Add(state.selection.At(position));
        }
        ++state.highlightStamp;
        toolbox::InvalidateRect(window.formArea);
        BuildUserSet(context);
        RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::Click, context);
        return;
    }
    if (window.entryText == nullptr) return;
    (void)ClipToEntry(context);
    toolbox::TextEditSetSelection(0, 32766, window.entryText);
}

// Settles the records in three steps: the form's own, then those of the included-list row that
// holds the entry, then the related table of a field object. The last step changes only the
// field's side, so the method still runs with the form's or row's record. The record pointers own
// nothing and last only as long as the window, area or table state keeps the record.
void GetEntryFieldContext(FormEventContext& context, EditContext& edit) {
    FormWindow& window = *context.window;
    // Wipes the whole context, picture handle included, without freeing it, so a caller must not
    // hold a picture in it at this point.
    edit = {};
    edit.window = &window;
    Handle object = window.entryObject;
    edit.methodFields = window.tableFields;
    edit.methodRecord = window.record.get();
    RecordPtr record = window.record;
    FieldArray* fields = window.tableFields;
    if (window.entryList != nullptr) {
        edit.area = AreaNumberOfObject(window.entryList, window);
        if (edit.area > 0 && edit.area <= static_cast<int>(window.includedListAreas.size())) {
            IncludedListArea& area = window.includedListAreas[static_cast<size_t>(edit.area - 1)];
            fields = area.sourceFields;
            record = area.currentRecord;
            edit.methodFields = fields;
            edit.methodRecord = record.get();
        }
    }
    edit.fieldFields = fields;
    edit.fieldRecord = record.get();
    if (!IsKind(object, FormObjectKind::Field)) return;
    const FieldObject& field = ObjectAs<FieldObject>(object);
    edit.field = field.field;
    edit.tableByte = field.table;
    if (field.table != 0 && IsTableNumber(field.table) && field.table != window.tableNumber) {
        edit.fieldFields = &TableFields(field.table);
        const TableState& state = TableStateOf(field.table);
        // A related table with an empty selection has no record to edit. Null here makes the
        // picture functions give up instead of writing to a record that is not selected.
        edit.fieldRecord = state.selection.Count() > 0 ? state.record.get() : nullptr;
    }
}

// A variable shares the area and method record of the entry but has no field. With the field's
// side cleared, IsPictureField is false for this context.
void GetEntryVariableContext(FormEventContext& context, EditContext& edit) {
    GetEntryFieldContext(context, edit);
    edit.field = 0;
    edit.fieldFields = nullptr;
    edit.fieldRecord = nullptr;
}

void ReadScrapPicture(EditContext& edit) {
    if (edit.picture == nullptr) edit.picture = toolbox::NewHandle(0);
    // The null handle left here travels on to the caller, which then stores an empty picture
    // value.
    if (edit.picture == nullptr || toolbox::GetScrap(edit.picture, kPictureScrap) <= 0) {
        if (edit.picture != nullptr) toolbox::DisposeHandle(edit.picture);
        edit.picture = nullptr;
        edit.pictureLength = 0;
        return;
    }
    const int32_t total =
        toolbox::GetHandleSize(edit.picture) + static_cast<int32_t>(kPictureSuffixSize);
    if (toolbox::SetHandleSize(edit.picture, total) == kNoError) {
        // The suffix fills the bytes just gained at the end. If the block could not grow, this
        // step is skipped and the picture's bytes stay as they were read.
        std::ranges::copy(kScrapPictureSuffix, *edit.picture + total - kPictureSuffixSize);
    }
    const int32_t size = toolbox::GetHandleSize(edit.picture);
    // The length has 16 bits: 32767 bytes still fit, and from 32768 on it is -1 instead of a
    // wrapped number.
    edit.pictureLength = size > 32767 ? int16_t{-1} : static_cast<int16_t>(size);
}

}  // namespace kz
