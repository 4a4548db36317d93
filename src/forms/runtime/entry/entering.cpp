/*
 * Moves a form window's entry to an object: the object's getting-focus method runs first, then an
 * editor opens on the value or the object is marked as holding the entry. ChooseEntryObject finds
 * the object from a method's request, a pending object or the entry order; EnterObject makes the
 * move, and scrolling and a simulated click follow. The state is kept in FormWindow: entryObject,
 * entryList, entryText with its filter in entryStyles, and the undo copy. A method may itself move
 * the entry, so entryObject is compared again after the event before an editor is opened.
 */
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/events/mouse.h"
#include "platform/toolbox/drawing/guards.h"

#include <algorithm>
#include <utility>

#include "api/plugin_areas.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/entry_text.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/update.h"
#include "foundation/window/object_extras.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/windows/window_activation.h"

namespace kz {
namespace {

// Format codes for the text put in the editor. The long date code serves objects that use a
// four-digit year, the short one the others.
constexpr int16_t kShortDateCode = 4;
constexpr int16_t kLongDateCode = 15;
constexpr int16_t kTimeWithSecondsCode = 1;

// Null extras, or a block shorter than kEmptyObjectExtrasSize, count as no scroll bar, so the mark
// is not read from a block below that size.
bool ExtrasMarkScrollBar(Handle extras) {
    if (extras == nullptr || toolbox::GetHandleSize(extras) < kEmptyObjectExtrasSize) return false;
    return BlockAs<ObjectExtras>(extras)->scrollBar != 0;
}

bool WindowIsActive(const FormWindow& window) {
    return window.window != nullptr && IsWindowActive(window.window);
}

// Areas are numbered from 1, and 0 stands for the form itself; an area number is therefore lowered
// by one before it indexes includedListAreas.
int16_t AreaOfEntryList(FormEventContext& context) {
    const FormWindow& window = *context.window;
    return window.entryList != nullptr ? AreaNumberOfObject(window.entryList, window) : 0;
}

// The row of the area that a record of it is shown in; 0 in the form itself.
int32_t RowOf(int16_t area, const RecordPtr& record, FormEventContext& context) {
    if (area == 0) return 0;
    const FormWindow& window = *context.window;
    const IncludedListArea& listArea = window.includedListAreas[static_cast<size_t>(area - 1)];
    const int source = ObjectAs<IncludedListObject>(listArea.object).table;
    // A negative table marks a list whose row is simply the area's current one; for the others the
    // row is looked up from the record.
    if (source < 0) return listArea.currentRow;
    return SubrecordPosition(listArea.object, record.get(), context);
}

// Runs the object's method with the given fields and record in the context. entryEventFlag is down
// while the method runs and is raised afterwards whatever it was before. The method may move the
// entry, so a caller must compare window.entryObject with its object before it goes on.
void RunGettingEntryEvent(Handle object, int16_t methodId, FieldArray* fields,
                          const RecordPtr& record, FormEventContext& context) {
    FormWindow& window = *context.window;
    window.entryEventFlag = false;
    if (window.listMode) BuildUserSet(context);
    const int16_t area = AreaOfEntryList(context);
    context.tableFields = fields;
    context.record = record;
    RunFormWindowEvent(window, methodId, area, RowOf(area, record, context), object,
                       FormEvent::GettingFocus, context);
    // The clip set by EnterObject may not survive the method, so it is set again before an editor
    // is drawn.
    static_cast<void>(ClipToEntry(context));
    window.entryEventFlag = true;
}

// The editor of a typed value: over the object's rectangle, in its font, with its filter, the
// value shown and all of it selected.
void OpenEditor(const Rect& rect, int16_t font, int16_t size, uint8_t style, int16_t scroll,
                Handle extras, std::string_view text, FormEventContext& context) {
    FormWindow& window = *context.window;
    window.entryText = NewEntryEditRecord(rect, font, size, style, scroll);
    // When no edit record could be made entryText stays null, and the callers test for that before
    // they adjust the filter.
    if (window.entryText == nullptr) return;
    (*window.entryText)->concealed = ConcealsEntry(extras);
    PString255 emptyTemplate;
    DisposeAndClear(window.entryStyles);
    window.entryStyles = CompileEntryFilter(extras, emptyTemplate);
    // The filter's template goes in first and the value is then set through the same filter, so
    // the filter must be compiled before either step.
    if (!emptyTemplate.empty()) toolbox::TextEditSetText(emptyTemplate, window.entryText);
    SetFilteredText(text, window.entryText, window.entryStyles);
    // In a window that is not active the editor is filled and drawn but not activated.
    if (WindowIsActive(window)) toolbox::TextEditActivate(window.entryText);
    toolbox::TextEditUpdate((*window.entryText)->viewRect, window.entryText);
}

std::string DateEntryText(Date date, Handle extras) {
    return DateToText(date, UsesFourDigitYear(extras) ? kLongDateCode : kShortDateCode);
}

std::string FieldValueText(const FieldObject& object, const FieldDescriptor& field,
                           const RecordBuffer& record) {
    // std::get throws when the value holds another alternative, so each case must name the one its
    // field type is stored as; Integer, Longint and Time share int32_t.
    const FieldValue value = GetRecordFieldValue(record, object.field);
    switch (field.type) {
        case FieldType::Alpha:
        // The qualified name picks the function of kz that takes a value alone, not this one.
        case FieldType::Text: return std::string(kz::FieldValueText(value));
        case FieldType::Real: return FormatNumber(std::get<double>(value), object.format);
        case FieldType::Integer:
        case FieldType::Longint: return std::to_string(std::get<int32_t>(value));
        case FieldType::Time: return TimeToText(std::get<int32_t>(value), kTimeWithSecondsCode);
        case FieldType::Date: return DateEntryText(std::get<Date>(value), object.extras);
        case FieldType::EightByte: return std::to_string(std::get<int64_t>(value));
        // EnterField has already returned for pictures, booleans, subtables and blobs, so they
        // need no text here.
        default: return {};
    }
}

void EnterField(FieldArray* fields, const RecordPtr& record, Handle object,
                FormEventContext& context) {
    FormWindow& window = *context.window;
    RunGettingEntryEvent(object, ObjectAs<FieldObject>(object).methodId, fields, record, context);
    if (window.entryObject != object) return;  // the method sent the entry elsewhere
    // The object is read after the method has run, so that what the method changed in it counts.
    const FieldObject& field = ObjectAs<FieldObject>(object);
    // The fields and record used from here on are those FieldObjectContext returns, not the ones
    // passed in. Without fields, or without this field among them, no editor opens; without a
    // record the editor opens empty.
    const ObjectTarget target = FieldObjectContext(fields, record, object, 0, window);
    if (target.fields == nullptr || !target.fields->HasField(field.field)) return;
    const FieldDescriptor& descriptor = target.fields->Field(field.field);
    switch (descriptor.type) {
        // A picture has no text to edit, so the redrawn frame alone shows that it holds the entry.
        // A boolean does the same, but not while an included list has the entry.
        case FieldType::Picture: InvalidateObjectFrame(field.rect); return;
        case FieldType::Boolean:
            if (window.entryList == nullptr) InvalidateObjectFrame(field.rect);
            return;
        case FieldType::Subtable:
        case FieldType::Blob: return;
        default: break;
    }
    window.entryForeColor = field.foreColor;
    window.entryBackColor = field.backColor;
    const std::string text =
        target.record != nullptr ? FieldValueText(field, descriptor, *target.record) : "";
    OpenEditor(field.rect, field.font, field.size, field.style, field.textScroll, field.extras,
               text, context);
    if (window.entryText == nullptr) return;
    // Without positions an alpha takes no more characters than the field holds.
    if (descriptor.type == FieldType::Alpha && !FilterHasPositions(window.entryStyles) &&
        window.entryStyles != nullptr) {
        // This has to follow OpenEditor, which compiles a new filter and would discard an earlier
        // setting. An alpha field of length 20 gets a room of 20; a filter with positions keeps
        // its own.
        FilterHeader(window.entryStyles)->working = descriptor.alphaLength;
    }
    Rect frame = field.rect;
    // The scroll bar stands to the right of the object's rectangle, so the redrawn frame is
    // widened to take it in.
    if (ExtrasMarkScrollBar(field.extras)) frame.right += kScrollBarWidth;
    InvalidateObjectFrame(frame);
}

std::string VariableEntryText(const ActiveObject& object, const ValueCell& value) {
    switch (value.type) {
        case ValueType::Real: return FormatNumber(value.real, object.format);
        case ValueType::Date: return DateEntryText(value.date, object.extras);
        case ValueType::Time: return TimeToText(value.time, kTimeWithSecondsCode);
        case ValueType::Longint: return std::to_string(value.longint);
        case ValueType::EightByte: return std::to_string(value.eightByte.Number());
        case ValueType::Text:
        case ValueType::FixedString: return std::string(GetValueCellText(value));
        default: return {};  // undefined and boolean values show no text
    }
}

// Undefined and boolean values count as typed although VariableEntryText gives them no text: their
// editor opens empty. For the types refused here OpenVariableEditor redraws the frame and opens
// nothing.
bool IsTypedValue(ValueType type) {
    switch (type) {
        case ValueType::Real:
        case ValueType::Text:
        case ValueType::Date:
        case ValueType::Undefined:
        case ValueType::Boolean:
        case ValueType::Longint:
        case ValueType::Time:
        case ValueType::FixedString:
        case ValueType::EightByte: return true;
        default: return false;
    }
}

// The area draws its focus itself: it is told it is selected, then activated.
void TellAreaItHoldsTheEntry(const FormWindow& window) {
    // The handle is kept because the first event may move the entry; the activate event is then
    // sent only if this area still holds it.
    const Handle area = window.entryObject;
    SendAreaEventInWindow(area, kAreaFocusGainedEvent, 0, window);
    if (window.entryObject == area) SendAreaEventInWindow(area, kAreaActivateEvent, 0, window);
}

// Objects without an editor show that they hold the entry in their own way. True when the object
// is one of them and has done so; the others open an editor on their variable.
bool ShowEntryWithoutEditor(ActiveObject& active, FormEventContext& context) {
    FormWindow& window = *context.window;
    switch (active.objectType) {
        case active_type::kExternalArea:
        case active_type::kPluginArea:
            // runState1 is set before the area is told, so an area already marked, even by a
            // nested call during the event, is not told again.
            if (active.runState1 == 0) {
                active.runState1 = 1;
                TellAreaItHoldsTheEntry(window);
            }
            return true;
        case active_type::kButton:
        case active_type::kRadioButton:
        case active_type::kCheckBox:
        case active_type::kDefaultButton:
        case active_type::kDropDownList:
            active.runState1 = 1;
            InvalidateObjectFrame(active.rect);
            return true;
        case active_type::kLookPopUpMenu:
            // Without a custom look nothing is marked or redrawn, yet the result is still true,
            // which keeps an editor from opening over the menu.
            if (HasObjectCustomLook(active)) {
                active.runState1 = 1;
                InvalidateObjectFrame(active.rect);
            }
            return true;
        case active_type::kHierarchicalList:
            window.entryForeColor = active.foreColor;
            window.entryBackColor = active.backColor;
            // A hierarchical list is marked in the window rather than in runState1, and its
            // highlight is drawn at once instead of waiting for an update.
            window.hierListEditing = true;
            DrawEntryHighlight(context);
            return true;
        default: return false;
    }
}

// Opens the editor on the variable's value, when it is a value that can be typed; a fixed
// string's filter takes its capacity as its room.
void OpenVariableEditor(ActiveObject& active, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (active.objectType == active_type::kEnterable) active.runState1 = 1;
    Rect frame = active.rect;
    if (ExtrasMarkScrollBar(active.extras)) frame.right += kScrollBarWidth;
    // The interprocess mark decides which of two lookups supplies the value, so the name alone
    // does not identify the variable.
    const ValueCell& value = active.interprocess != 0
                                 ? GetVariableValue(active.variableName)
                                 : GetProcessVariableValue(active.variableName);
    if (!IsTypedValue(value.type)) {
        InvalidateObjectFrame(frame);
        return;
    }
    window.entryForeColor = active.foreColor;
    window.entryBackColor = active.backColor;
    // A combo box opens at its first line, whatever scroll the object has stored.
    const int16_t scroll = active.objectType == active_type::kComboBox ? 0 : active.textScroll;
    OpenEditor(active.rect, active.font, active.size, active.style, scroll, active.extras,
               VariableEntryText(active, value), context);
    if (window.entryText != nullptr && value.type == ValueType::FixedString &&
        !FilterHasPositions(window.entryStyles) && window.entryStyles != nullptr) {
        // A fixed string of capacity 30 gets a room of 30. As for alpha fields, this must come
        // after OpenEditor has compiled the filter.
        FilterHeader(window.entryStyles)->working = static_cast<int16_t>(value.string.capacity);
    }
    InvalidateObjectFrame(frame);
}

void EnterActiveObject(FieldArray* fields, const RecordPtr& record, Handle object,
                       FormEventContext& context) {
    FormWindow& window = *context.window;
    RunGettingEntryEvent(object, ObjectAs<ActiveObject>(object).methodId, fields, record, context);
    // The method may have given the entry to another object; going on would mark or edit this one
    // while the window names the other.
    if (window.entryObject != object) return;
    ActiveObject& active = ObjectAs<ActiveObject>(object);
    if (!ShowEntryWithoutEditor(active, context)) OpenVariableEditor(active, context);
}

// The program's click at the object that has just taken the entry.
void ClickEnteredObject(int16_t h, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.entryObject == nullptr) return;
    // The click is made by overwriting the current event, so the event is put back afterwards for
    // the code still handling it; hitObject keeps the entered object.
    const EventRecord saved = context.event;
    context.event.what = EventKind::MouseDown;
    context.event.where = {0, h};
    context.event.modifiers = 0;
    context.hitObject = window.entryObject;
    HandleObjectClick(context);
    context.event = saved;
}

// An object scrolled into view keeps this margin before it, or the wide one at its left when the
// object still fits beside it. One that would come within the slack of the area's size is
// scrolled only where it is not seen at all.
constexpr int kScrolledIntoViewMargin = 10;
constexpr int kWideLeftMargin = 80;
constexpr int kScrollSlack = 20;

// The offset that shows an edge of R in the area A, at least 0.
int16_t VerticalOffsetFor(const Rect& r) {
    // A top of 300 gives 290, which leaves the margin of 10 above the object; a top of 6 would
    // give -4 and is held at 0.
    return static_cast<int16_t>(std::max(0, r.top - kScrolledIntoViewMargin));
}
int16_t HorizontalOffsetFor(const Rect& r, const Rect& area) {
    const int wide = r.left - kWideLeftMargin;
    const int offset = wide + r.right > area.right ? r.left - kScrolledIntoViewMargin : wide;
    // Near the left edge the offset would be negative: a left of 50 less the wide margin of 80 is
    // -30, so the form goes to 0.
    return static_cast<int16_t>(std::max(0, offset));
}

}  // namespace

// Takes form coordinates and moves them by the current drawing offsets, which must already be
// right for the object. The negative inset then widens the area by 4 on each side: a top of 100
// with DrawOffsetV at -40 becomes 60, then 56.
void InvalidateObjectFrame(const Rect& rect) {
    toolbox::InvalidateRect(rect.Moved(DrawOffsetH, DrawOffsetV).Inset(-4, -4));
}

// EnterObject calls this when the entry comes to or leaves a push button, so that the default
// buttons of the chain are drawn again.
void InvalidateFocusFrames(Handle chain) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind == FormObjectKind::Active &&
            ObjectAs<ActiveObject>(object).objectType == active_type::kDefaultButton) {
            InvalidateObjectFrame(GetFormObjectRect(object));
        }
    }
}

void EnterObject(FieldArray* fields, const RecordPtr& record, Handle object,
                 FormEventContext& context) {
    FormWindow& window = *context.window;
    if (object == nullptr) return;
    // previousEntryObject still names the object that had the entry before, so this test must come
    // before the assignment below.
    if (IsPushButtonObject(object) || IsPushButtonObject(window.previousEntryObject)) {
        InvalidateFocusFrames(window.pageObjects);
    }
    window.previousEntryObject = object;
    // Set before the object's method runs, because EnterField and EnterActiveObject take a
    // different entryObject afterwards as a sign that the method moved the entry.
    window.entryObject = object;
    static_cast<void>(ClipToEntry(context));
    const FormObjectKind kind = ObjectOf(object).kind;
    // In query mode a field edits its search text from queryFieldValues, not the record's value,
    // and its getting-focus method is not run.
    if (window.queryMode && kind == FormObjectKind::Field) {
        const FieldObject& field = ObjectAs<FieldObject>(object);
        if (fields != nullptr && fields->HasField(field.field) &&
            fields->Field(field.field).type == FieldType::Boolean) {
            InvalidateObjectFrame(field.rect);
        } else {
            // Field numbers start at 1, so field 3 reads element 2. Field 0 gives -1, which
            // becomes a huge size_t, fails the range test and yields an empty text.
            const auto index = static_cast<size_t>(field.field - 1);
            const Ptr search =
                index < window.queryFieldValues.size() ? window.queryFieldValues[index] : nullptr;
            const std::string_view text =
                search != nullptr ? PStringView::At(search) : PStringView();
            window.entryForeColor = field.foreColor;
            window.entryBackColor = field.backColor;
            window.entryText = NewEntryEditRecord(field.rect, field.font, field.size, field.style,
                                                  field.textScroll);
            DisposeAndClear(window.entryStyles);
            // A zeroed header takes the place of the object's compiled filter, so that filter is
            // not applied to the search text.
            window.entryStyles = toolbox::NewHandleClear(sizeof(FilterSegmentsHeader));
            if (window.entryText != nullptr) {
                toolbox::TextEditSetText(text, window.entryText);
                toolbox::TextEditSetSelection(0, kEndOfText, window.entryText);
                if (WindowIsActive(window)) toolbox::TextEditActivate(window.entryText);
            }
        }
    } else {
        SetRowDrawing(AreaOfEntryList(context), context);
        switch (kind) {
            case FormObjectKind::IncludedList:
                // An included list holds the entry through entryList, and entryObject is cleared;
                // code that needs the place of the entry therefore looks at entryList first.
                window.entryList = object;
                window.entryObject = nullptr;
                break;
            case FormObjectKind::Active: EnterActiveObject(fields, record, object, context); break;
            case FormObjectKind::Field: EnterField(fields, record, object, context); break;
            default: break;
        }
    }
    RestoreClip(context);
    window.valuesChanged = true;
    // Comes last, so that the undo copy holds the text the editor was opened with.
    RememberEntryText(context);
}

void EnterObjectOrList(FieldArray* fields, const RecordPtr& record, Handle object,
                       FormEventContext& context) {
    if (object == nullptr) return;
    if (ObjectOf(object).kind == FormObjectKind::IncludedList) {
        // An included list is left entirely to EnterIncludedList; the scrolling and the click
        // below are for single objects.
        EnterIncludedList(object, context);
        return;
    }
    EnterObject(fields, record, object, context);
    ScrollEntryIntoView(context);
    // The pointers are compared: the window's own field array means an object of the form, another
    // array an object of a list, and the click carries the matching constant.
    const bool ownFields = fields == context.window->tableFields;
    ClickEnteredObject(ownFields ? kClickEntryObject : kClickEntryList, context);
}

namespace {

// Whether the object is the one a method asked to take the entry: a field of the window's table
// (or of the table asked for) by number, or a variable by name.
bool IsRequestedEntryObject(Handle object, FormEventContext& context) {
    const FormWindow& window = *context.window;
    const FormObject& candidate = ObjectOf(object);
    // A request by field number is judged first. For a field it settles the answer here, and the
    // name is not looked at.
    if (window.pendingFocusField != 0 && candidate.kind == FormObjectKind::Field) {
        const FieldObject& field = ObjectAs<FieldObject>(object);
        // A field object with table 0 belongs to the window's own table. In a window of table 2, a
        // request for table 2 thus matches objects with table 2 and with table 0.
        const bool sameTable = field.table == window.pendingFocusTable ||
                               (field.table == 0 && window.pendingFocusTable == window.tableNumber);
        ListContextTable = 0;
        return field.field == window.pendingFocusField && sameTable &&
               CanTakeEntryFocus(window.tableFields, object, FocusBy::Click, context);
    }
    // Variables are matched by name and also by the interprocess mark, which the request carries
    // in pendingFocusIndex, so two variables of the same name stay apart. They are tested as if
    // reached by keyboard, fields as if clicked.
    if (!window.pendingFocusName.empty() && candidate.kind == FormObjectKind::Active) {
        const ActiveObject& active = ObjectAs<ActiveObject>(object);
        return CompareNamePStrings(active.variableName, window.pendingFocusName) ==
                   TextOrder::Equal &&
               active.interprocess == window.pendingFocusIndex &&
               CanTakeEntryFocus(window.tableFields, object, FocusBy::Keyboard, context);
    }
    return false;
}

// The object that a method asked to take the entry becomes the next entry object, when the page
// has it. The request is used up either way.
void TakeEntryRequest(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.pendingFocusField == 0 && window.pendingFocusName.empty()) return;
    // CanTakeEntryFocus is given this context, so it must first name the window's own fields and
    // record.
    context.tableFields = window.tableFields;
    context.record = window.record;
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        if (IsRequestedEntryObject(object, context)) {
            // The first match in the page's order wins. Without a match an object already pending
            // stays in place.
            window.pendingEntryObject = object;
            break;
        }
    }
    // Cleared even when no object matched, so that an unmet request cannot take effect on a later
    // call.
    window.pendingFocusField = 0;
    window.pendingFocusTable = 0;
    window.pendingFocusName = {};
}

}  // namespace

void ChooseEntryObject(FormEventContext& context) {
    FormWindow& window = *context.window;
    TakeEntryRequest(context);
    // A pending object is used once and comes before the entry order; with neither, the window is
    // left without a new entry object.
    Handle object = std::exchange(window.pendingEntryObject, nullptr);
    if (object == nullptr) object = FirstEntryObject(context, EntryChainScope::CurrentPageFirst);
    if (object == nullptr) return;
    if (ObjectOf(object).kind == FormObjectKind::IncludedList) {
        // An included list is only noted as holding the entry here; no object is entered, scrolled
        // to or clicked.
        window.entryList = object;
        return;
    }
    // The form is drawn shifted back by its scroll, so a scrollH of 120 gives an offset of -120.
    // EnterObject needs these offsets to redraw frames in the right place.
    DrawOffsetH = static_cast<int16_t>(-window.scrollH);
    DrawOffsetV = static_cast<int16_t>(-window.scrollV);
    const Rect formArea = window.formArea;
    // While the object is entered the form area is the whole window, unless windowRect is empty.
    // The real area must be back before ScrollEntryIntoView, which measures against it.
    window.formArea = window.windowRect.IsEmpty() ? formArea : window.windowRect;
    EnterObject(window.tableFields, window.record, object, context);
    window.formArea = formArea;
    context.event.SetWindow(window.window);
    // Frames marked for redrawing are drawn before the form scrolls. A window that has not been
    // drawn yet is left to its first update.
    if (window.drawn && window.window != nullptr) HandleUpdateEvent(context);
    ScrollEntryIntoView(context);
    ClickEnteredObject(kClickEntryObject, context);
}

void ScrollEntryIntoView(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.dialogContext != nullptr) return;
    // Recorded even if nothing moves afterwards, so these hold the offsets from before this call.
    window.previousScrollH = window.scrollH;
    window.previousScrollV = window.scrollV;
    const Handle shown = window.entryList != nullptr ? window.entryList : window.entryObject;
    if (shown == nullptr) return;
    const Rect r = GetFormObjectRect(shown);
    // The object's place as now seen: a top of 500 with scrollV at 300 is seen at 200.
    const Rect seen =
        r.Moved(static_cast<int16_t>(-window.scrollH), static_cast<int16_t>(-window.scrollV));
    const Rect& area = window.formArea;
    int16_t scrollH = window.scrollH;
    int16_t scrollV = window.scrollV;
    const bool topInside = seen.top >= area.top && seen.top <= area.bottom;
    const bool leftInside = seen.left >= area.left && seen.left <= area.right;
    // An object whose top edge is out of sight is brought up without regard to its size: with an
    // area from 0 to 400 and no scroll, a top of 700 gives offset 690.
    if (!topInside) scrollV = VerticalOffsetFor(r);
    if (!leftInside) scrollH = HorizontalOffsetFor(r, area);
    // Objects cut off at the bottom or right are handled only when both leading edges are in
    // sight; otherwise an axis whose leading edge is visible stays as it is.
    if (topInside && leftInside) {
        if (seen.bottom > area.bottom && r.Height() < area.Height() - kScrollSlack) {
            const int16_t offset = VerticalOffsetFor(r);
            const int top = r.top - offset;
            // The new offset counts only if it leaves the top strictly inside the area. For an
            // area from 0 to 400 and an object from 380 to 420 the offset is 370, the top lands at
            // 10, and the form scrolls.
            if (top > area.top && top < area.bottom) scrollV = offset;
        }
        if (seen.right > area.right && r.Width() < area.Width() - kScrollSlack) {
            const int16_t offset = HorizontalOffsetFor(r, area);
            const int left = r.left - offset;
            if (left > area.left && left < area.right) scrollH = offset;
        }
    }
    // As the thumbs of the scroll bars move it: the whole form area is drawn again at the new
    // offsets, and the areas and controls that live over the form follow.
    if (scrollH == window.scrollH && scrollV == window.scrollV) return;
    const ScopedPort port(window.window);
    // Scrolling redraws the form area and what lives over it, so the clip is opened to the whole
    // window first.
    toolbox::ClipRect(window.windowRect);
    if (scrollV != window.scrollV) SetFormScrollV(scrollV, context);
    if (scrollH != window.scrollH) SetFormScrollH(scrollH, context);
}

void SyncTextScrollBar(TextEditHandle edit, ControlHandle scrollBar, Handle object,
                       FormEventContext&) {
    if (edit == nullptr) return;
    const TextEditRecord& record = **edit;
    // Kept at 1 or more, because the line height is a divisor below.
    const int lineHeight = std::max<int>(record.lineHeight, 1);
    // Scrolling moves destRect up past viewRect: with tops of 64 and 100 and a line height of 12,
    // three lines are hidden above.
    const int firstLine = (record.viewRect.top - record.destRect.top) / lineHeight;
    const int visibleLines = (record.viewRect.bottom - record.viewRect.top) / lineHeight;
    // With 20 lines of which 5 are visible the maximum is 16, one step past the position that
    // shows the last line at the bottom. A text of 4 lines gives 0.
    const int maximum = std::max(0, record.lineCount - visibleLines + 1);
    if (scrollBar != nullptr) {
        // The maximum goes first, since a control holds its value within its current range and
        // could cut the new one short.
        toolbox::SetControlMaximum(scrollBar, maximum);
        toolbox::SetControlValue(scrollBar, firstLine);
    }
    if (object == nullptr) return;
    // Stored in whole lines, so 40 pixels at a line height of 12 are kept as 36. EnterField and
    // OpenVariableEditor pass this scroll on when they open the editor again.
    const auto scroll = static_cast<int16_t>(lineHeight * firstLine);
    if (ObjectOf(object).kind == FormObjectKind::Field) {
        ObjectAs<FieldObject>(object).textScroll = scroll;
    } else if (ObjectOf(object).kind == FormObjectKind::Active) {
        ObjectAs<ActiveObject>(object).textScroll = scroll;
    }
}

// Replaces the undo copy with the editor's present text. The old copy is freed before the test for
// an editor, so entering an object without one leaves no undo from the object before.
void RememberEntryText(FormEventContext& context) {
    FormWindow& window = *context.window;
    FreeEnteredTextCopy(context);
    if (window.undoText != nullptr) {
        toolbox::DisposeHandle(window.undoText);
        window.undoText = nullptr;
    }
    window.undoAvailable = false;
    if (window.entryObject == nullptr || window.entryText == nullptr) return;
    const std::string_view text = EditedText(window.entryText);
    // The view points into the edit record, whose text changes with typing, so a copy of its own
    // is needed. If the copy fails, undo stays unavailable.
    window.undoText = toolbox::CopyPointerToHandle(text.data(), static_cast<int32_t>(text.size()));
    window.undoAvailable = window.undoText != nullptr;
}

Handle FindRadioGroupNeighbour(Handle object, Handle chain, EntryDirection direction) {
    // Radio buttons form a group when their names begin with the same letter, case ignored:
    // "Size1" and "small" belong together. Unnamed ones share the key -1, which no character has.
    const auto groupKey = [](Handle member) -> int {
        const PString31& name = ObjectOf(member).name;
        return name.empty() ? -1 : static_cast<unsigned char>(UppercaseChar(name[0]));
    };
    const int key = groupKey(object);
    Handle firstMember = nullptr;
    Handle lastMember = nullptr;
    Handle beforeObject = nullptr;
    Handle afterObject = nullptr;
    bool passed = false;
    for (Handle walk = chain; walk != nullptr; walk = ObjectOf(walk).next) {
        // The object itself is never a candidate, so the only member of a group gets null.
        if (walk == object) {
            passed = true;
            continue;
        }
        if (ObjectOf(walk).kind != FormObjectKind::Active ||
            ObjectAs<ActiveObject>(walk).objectType != active_type::kRadioButton ||
            groupKey(walk) != key) {
            continue;
        }
        if (firstMember == nullptr) firstMember = walk;
        lastMember = walk;
        // beforeObject is overwritten up to the object and so ends as the nearest member before
        // it, while afterObject keeps the first one after it.
        if (!passed) beforeObject = walk;
        if (passed && afterObject == nullptr) afterObject = walk;
    }
    // At the ends the search wraps round: in a group A1, A2, A3, forward from A3 gives A1 and
    // backward from A1 gives A3.
    if (direction == EntryDirection::Forward) return afterObject ? afterObject : firstMember;
    return beforeObject ? beforeObject : lastMember;
}

bool IsKeyEventEnabled(Handle object) {
    return object != nullptr && IsObjectEventEnabled(object, FormEvent::Key);
}

// Runs the entry object's key method and returns the key to go on with, which the method may have
// replaced. Without an entry object, or when the event is not enabled for it, the key comes back
// unchanged.
uint32_t RunEntryKeyEvent(uint32_t key, KeyEventMoment moment, FormEventContext& context) {
    FormWindow& window = *context.window;
    Handle object = window.entryObject;
    const FormEvent event =
        moment == KeyEventMoment::AfterKey ? FormEvent::AfterKey : FormEvent::Key;
    if (object == nullptr || !IsObjectEventEnabled(object, event)) return key;
    const int16_t area = AreaOfEntryList(context);
    SetRowDrawing(area, context);
    FieldArray* fields = window.tableFields;
    RecordPtr record = window.record;
    // In an included list the method must see the fields and current record of the list's area
    // instead of the window's own.
    if (area > 0) {
        const IncludedListArea& listArea = window.includedListAreas[static_cast<size_t>(area - 1)];
        fields = listArea.sourceFields;
        record = listArea.currentRecord;
    }
    window.pendingKey = key;
    if (window.listMode) BuildUserSet(context);
    // Old change marks are cleared before the method runs, so that they are not mixed with those
    // set during this event.
    if (record != nullptr) ClearRecordFieldChangeMarks(*record);
    context.tableFields = fields;
    context.record = record;
    const int16_t methodId = ObjectOf(object).kind == FormObjectKind::Field
                                 ? ObjectAs<FieldObject>(object).methodId
                                 : ObjectAs<ActiveObject>(object).methodId;
    RunFormWindowEvent(window, methodId, area, RowOf(area, record, context), object, event,
                       context);
    // Read back from the window, because pendingKey is where a key replaced during the event is
    // found.
    return window.pendingKey;
}

}  // namespace kz
