/*
 * Tracks clicks and key presses on radio buttons, check boxes and push buttons, and carries out a
 * push button's automatic action. A tracker clears click.accepted, gives up if the variable is
 * disabled, lets the object's look follow the mouse through a LookMessage, then writes the
 * variable. A push button goes on to ApplyAutomaticAction, which ends the form through the
 * window's done, cancelled and exitAction, or turns the page. Accepting first passes
 * CheckRecordBeforeAccept, which looks for empty mandatory fields in the record and then among the
 * form's objects. Turning a page first leaves the entry, and a refusal there keeps the page.
 */
#include "forms/runtime/events/buttons.h"

#include <cmath>

#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/pages.h"
#include "foundation/window/object_extras.h"
#include "language/alerts.h"
#include "language/formats/alpha_formats.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_parts.h"

#include "ui/toolkit/form_views.h"
#include "ui/toolkit/services/language_values.h"

namespace kz {
namespace {

// The parts of the message that a mandatory field left empty is told with.
constexpr ResourceId kAcceptTexts = 146;
constexpr int kTextBeforeField = 1;
constexpr int kTextAfterField = 2;
constexpr int kTextOfSubtable = 3;
constexpr int kTextOfTable = 4;
constexpr int kTextAtEnd = 5;
constexpr ResourceId kSigns = 104;
constexpr int kTableOpening = 2;
constexpr int kTableClosing = 3;

// Does no kind check of its own: the callers here that walk object lists or take the entry object
// test for FormObjectKind::Active first.
ActiveObject& Active(Handle object) {
    return ObjectAs<ActiveObject>(object);
}

// The control's rectangle where it is drawn now.
Rect DrawnRect(const FormObject& object) {
    // With DrawOffsetV at -40, an object whose top is 100 is tracked and redrawn at 60.
    return object.rect.Moved(DrawOffsetH, DrawOffsetV);
}

// Tracks the mouse through the object's look with the message; true when it was released inside.
bool TrackThroughLook(const ActiveObject& object, LookMessage& message) {
    // The object's own look drawer goes first, else the current look draws; both leave their
    // answer in message.result. The pen is reset after either, since a look may have changed it.
    if (object.lookDrawer != nullptr) {
        SendLookMessage(message, object.lookDrawer);
    } else {
        (void)DrawWithCurrentLook(message);
    }
    toolbox::ResetPen();
    return message.result != 0;
}

}  // namespace

bool TrackButtonLook(const ActiveObject& object, LookMessage& message,
                     const FormEventContext& context) {
    // A key press has no mouse to follow, so it counts as a release inside and leaves the message
    // as it was.
    if (context.keyPress) return true;
    return TrackThroughLook(object, message);
}

namespace {

bool HoldsOne(const ValueCell& value) {
    switch (value.type) {
        case ValueType::Longint: return value.longint == 1;
        // A real is rounded, so 0.5 and 1.4 count as one but 1.5 does not. The finite test comes
        // first because lround has no defined result for infinity or NaN.
        case ValueType::Real: return std::isfinite(value.real) && std::lround(value.real) == 1;
        default: return false;
    }
}

// The radio group of a button: the upper-cased first character of its variable's name.
char GroupLetter(const ActiveObject& object) {
    // Names such as "bSmall" and "Big" share group B. Buttons without a name all get 0 and so form
    // one group together.
    return object.variableName.empty() ? 0 : UppercaseChar(object.variableName[0]);
}

// The state that a radio button of the group holds: 0 for anything that is not a number, so that
// an array's current element is never taken for a button that is on.
int32_t RadioNumber(const ValueCell& value) {
    switch (value.type) {
        // Just the low 16 bits count, as a signed number: 65536 reads as 0 and 65537 as 1.
        case ValueType::Longint: return static_cast<int16_t>(value.longint & 0xFFFF);
        case ValueType::Integer:
        case ValueType::Real: return GetValueNumber(value);
        default: return 0;
    }
}

void InvalidateGrown(const FormObject& object) {
    // The negative inset grows the rectangle by 2 on each side: left 10 and right 30 become 8 and
    // 32.
    toolbox::InvalidateRect(DrawnRect(object).Inset(-2, -2));
}

// Switches off the rest of the chosen button's group among the window's pageObjects. The chosen
// button itself is left alone, so its variable has to be written separately.
void ClearOtherRadioButtons(Handle chosen, const FormWindow& window) {
    const char letter = GroupLetter(Active(chosen));
    for (Handle handle = window.pageObjects; handle != nullptr; handle = ObjectOf(handle).next) {
        if (handle == chosen || ObjectOf(handle).kind != FormObjectKind::Active) continue;
        ActiveObject& other = Active(handle);
        if (other.objectType != active_type::kRadioButton || GroupLetter(other) != letter) continue;
        const ValueCell& value = *ReadObjectVariable(other).value;
        // A button already off is passed over, which saves a write and a redraw. One that holds 0
        // but still has runState1 set goes on, to have that cleared and be drawn again.
        if (RadioNumber(value) == 0 && other.runState1 == 0) continue;
        other.runState1 = 0;
        // A 0 written over an array would throw its elements away.
        if (!value.IsArray()) WriteObjectVariable(other, ValueOfSameKind(value, 0));
        InvalidateGrown(other);
    }
}

// The start that the three trackers share: the variable must not be disabled.
bool VariableRefusesClick(const ActiveObject& object) {
    return ReadObjectVariable(object).disabled;
}

LookMessage TrackingMessage(const ActiveObject& object, LookPart part) {
    LookMessage message;
    // This call fills the whole message and sets its flags afresh, so the focus flag has to be
    // added after it.
    MakeControlLookMessage(object, part, DrawnRect(object), message);
    if (object.runState1 != 0) message.flags |= look_flag::kFocused;
    return message;
}

// The mandatory-field message, for a field of a table or of a subtable.
void ShowEmptyFieldMessage(PStringView fieldName, PStringView where, bool subtable) {
    // The message is joined as text 1, the field's name, text 2, the place, text 5. The place is
    // text 3 and the subtable's name, or text 4 and the table's name between the two signs.
    std::string place;
    if (subtable) {
        place = toolbox::GetIndexedString(kAcceptTexts, kTextOfSubtable).ToString() +
                std::string(where);
    } else {
        place = toolbox::GetIndexedString(kAcceptTexts, kTextOfTable).ToString() +
                toolbox::GetIndexedString(kSigns, kTableOpening).ToString() + std::string(where) +
                toolbox::GetIndexedString(kSigns, kTableClosing).ToString();
    }
    const std::string message =
        toolbox::GetIndexedString(kAcceptTexts, kTextBeforeField).ToString() +
        std::string(fieldName) +
        toolbox::GetIndexedString(kAcceptTexts, kTextAfterField).ToString() + place +
        toolbox::GetIndexedString(kAcceptTexts, kTextAtEnd).ToString();
    ShowAttentionAlert(PString255(message));
}

// The first empty mandatory field of the record and of its subrecords, all of them, told to the
// user. True when one was found.
bool RefuseEmptyMandatoryField(const FieldArray& fields, const RecordBuffer& record,
                               PStringView tableName, bool subtable) {
    // Fields are numbered from 1 and taken in order, going down into subrecords on the way: with a
    // subtable as field 2, an empty mandatory field in one of its subrecords is reported before an
    // empty field 3. The search stops at the first find, so the user gets one alert.
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        const FieldDescriptor& descriptor = fields.Field(field);
        if (descriptor.type == FieldType::Subtable) {
            if (descriptor.subtable == nullptr) continue;
            for (const RecordPtr& subrecord : GetSubrecords(record, field)) {
                if (subrecord != nullptr &&
                    RefuseEmptyMandatoryField(*descriptor.subtable, *subrecord, descriptor.name,
                                              true)) {
                    return true;
                }
            }
            // A subtable field is judged by its subrecords alone; its own mandatory attribute is
            // not looked at, and one without subrecords passes.
            continue;
        }
        if (descriptor.Has(kFieldMandatory) && IsFieldEmpty(fields, record, field)) {
            ShowEmptyFieldMessage(descriptor.name, tableName, subtable);
            return true;
        }
    }
    return false;
}

bool MarkedMandatory(const FieldObject& object) {
    // An object without an extras block has no entry rules of its own here and so is not
    // mandatory.
    if (object.extras == nullptr) return false;
    return BlockAs<ObjectExtras>(object.extras)->mandatory != 0;
}

// The field objects of every page that their entry rules make mandatory.
bool RefuseEmptyMandatoryObject(const FormWindow& window) {
    if (window.formObjects == nullptr) return false;
    for (const FormPage& page : FormPages(window.formObjects)) {
        for (Handle handle = page.first; handle != nullptr; handle = ObjectOf(handle).next) {
            const FormObject& object = ObjectOf(handle);
            if (object.kind == FormObjectKind::Field) {
                const FieldObject& field = ObjectAs<FieldObject>(handle);
                if (field.field > 0 && MarkedMandatory(field)) {
                    // An object without a table number, or with the window's own, is checked in
                    // the window's record. In a form of table 2, an object of table 5 is checked
                    // in the current record of table 5 instead.
                    const bool related = field.table != 0 && field.table != window.tableNumber &&
                                         IsTableNumber(field.table);
                    const TableNumber table = related ? field.table : window.tableNumber;
                    const FieldArray* fields = related ? &TableFields(table) : window.tableFields;
                    const RecordBuffer* record =
                        related ? TableStateOf(table).record.get() : window.record.get();
                    // Where there is no record or no such field, there is nothing to judge and the
                    // object passes.
                    if (fields != nullptr && record != nullptr && fields->HasField(field.field) &&
                        IsFieldEmpty(*fields, *record, field.field)) {
                        ShowEmptyFieldMessage(fields->Field(field.field).name,
                                              table > 0 ? TableName(table) : PStringView(), false);
                        return true;
                    }
                }
            }
            // The test stands at the end of the loop so that the page's last object is checked
            // too, while objects chained after it are not taken for this page.
            if (handle == page.last) break;
        }
    }
    return false;
}

}  // namespace

// Prepares a tracking message and sets the text font, size, face and colours for the look to draw
// with. The message is overwritten as a whole, so callers set its value and further flags
// afterwards. The colours stay set on return; TrackPushButton goes back to black on white itself.
void MakeControlLookMessage(const ActiveObject& object, LookPart part, const Rect& rect,
                            LookMessage& message) {
    message = FillActiveLookMessage(object, part, rect);
    message.message = static_cast<int16_t>(LookMessageCode::Track);
    message.flags = look_flag::kEnabled;
    if (object.threeState != 0) message.flags |= look_flag::kMixedState;
    toolbox::SetTextFont(object.font);
    toolbox::SetTextSize(object.size);
    toolbox::SetTextFace(object.style);
    SetColorsThroughLook(static_cast<int32_t>(object.foreColor),
                         static_cast<int32_t>(object.backColor), object.lookDrawer);
}

// Turns the button on and the others of its group off. A release outside the button leaves the
// variable, the entry and the group as they were, with click.accepted false.
void TrackRadioButton(Handle object, ObjectClick& click) {
    click.accepted = false;
    ActiveObject& radio = Active(object);
    if (VariableRefusesClick(radio)) return;
    LookMessage message = TrackingMessage(radio, LookPart::RadioButton);
    message.value = HoldsOne(*ReadObjectVariable(radio).value) ? 1 : 0;
    if (!TrackButtonLook(radio, message, *click.context)) return;

    FormWindow& window = *click.context->window;
    const ValueCell& value = *ReadObjectVariable(radio).value;
    // ValueOfSameKind is given the present value so that the 1 is written in the kind the variable
    // already has.
    WriteObjectVariable(radio, ValueOfSameKind(value, 1));
    // When the entry is on another radio button of the same group, it moves along with the choice.
    // An entry on a different group or on another kind of object stays where it is.
    if (window.entryObject != nullptr && window.entryObject != object &&
        ObjectOf(window.entryObject).kind == FormObjectKind::Active) {
        const ActiveObject& entry = Active(window.entryObject);
        if (entry.objectType == active_type::kRadioButton &&
            GroupLetter(entry) == GroupLetter(radio)) {
            window.entryObject =
                click.context->hitObject != nullptr ? click.context->hitObject : object;
            // Set before the redraw below, so that the button is drawn with its new state;
            // ClearOtherRadioButtons then clears the same mark on the group's other buttons.
            radio.runState1 = 1;
        }
    }
    InvalidateGrown(radio);
    click.accepted = true;
    ClearOtherRadioButtons(object, window);
}

void TrackCheckBox(Handle object, ObjectClick& click) {
    click.accepted = false;
    const ActiveObject& box = Active(object);
    if (VariableRefusesClick(box)) return;
    const ValueCell& before = *ReadObjectVariable(box).value;
    const bool number = before.type == ValueType::Longint || before.type == ValueType::Real ||
                        before.type == ValueType::EightByte;
    // A variable of another type gets -1, which matches neither 1 nor 2 below, so the box is
    // tracked as off.
    const int32_t current = number ? GetValueNumber(before) : -1;
    LookMessage message = TrackingMessage(box, LookPart::CheckBox);
    // The mixed state 2 exists just for a three-state box; a plain box whose variable holds 2 is
    // tracked as 0.
    message.value = box.threeState != 0 && current == 2 ? 2 : current == 1 ? 1 : 0;
    // A key presses the box without the look following the mouse, so the box takes the state that
    // a click released on it gives.
    if (click.context->keyPress) {
        message.value = static_cast<int16_t>(NextCheckValue(message));
    } else if (!TrackThroughLook(box, message)) {
        return;
    }
    const ValueCell& value = *ReadObjectVariable(box).value;
    // After a tracked click the new state is what the look left in message.value; after a key it
    // is the result of NextCheckValue.
    WriteObjectVariable(box, ValueOfSameKind(value, message.value));
    click.accepted = true;
}

void TrackPushButton(Handle object, ObjectClick& click) {
    click.accepted = false;
    const ActiveObject& button = Active(object);
    if (VariableRefusesClick(button)) return;
    // The button is used by reference through tracking, drawing and the automatic action, so its
    // block must not move meanwhile.
    const ScopedHandleLock lock(object);
    LookMessage message = TrackingMessage(button, LookPart::PushButton);
    const bool inside = TrackButtonLook(button, message, *click.context);
    // Making the tracking message set the button's own colours; they are put back before the early
    // return, and again after the second drawing.
    looks::SetBlackOnWhiteColours();
    if (!inside) return;
    // After a release inside, the button is drawn once more with a fresh message, this time with
    // the Draw code and without tracking.
    LookMessage normal = TrackingMessage(button, LookPart::PushButton);
    normal.message = static_cast<int16_t>(LookMessageCode::Draw);
    TrackThroughLook(button, normal);
    looks::SetBlackOnWhiteColours();
    const ValueCell& value = *ReadObjectVariable(button).value;
    // The variable is 1 before the action runs, because a page action runs the button's click from
    // within ApplyAutomaticAction.
    WriteObjectVariable(button, ValueOfSameKind(value, 1));
    click.accepted = ApplyAutomaticAction(object, click);
}

// The result becomes click.accepted in TrackPushButton. False means that the action was refused
// or, for a page action, that the click has already been run here.
bool ApplyAutomaticAction(Handle object, ObjectClick& click) {
    FormWindow& window = *click.context->window;
    const auto action = static_cast<AutomaticAction>(Active(object).automaticAction);
    switch (action) {
        case AutomaticAction::Cancel:
            window.done = true;
            window.cancelled = true;
            window.exitAction = AutomaticAction::Cancel;
            return true;
        case AutomaticAction::Accept:
        case AutomaticAction::AcceptAndNext:
        case AutomaticAction::AcceptAndPrevious:
        case AutomaticAction::AcceptAndFirst:
        case AutomaticAction::AcceptAndLast:
            // The check gives true for a refusal. The window's done flag is then left alone, so
            // the form stays open for the user to fill in the field.
            if (CheckRecordBeforeAccept(window, *click.context)) return false;
            window.done = true;
            window.cancelled = false;
            window.exitAction = action;
            return true;
        case AutomaticAction::Delete:
            if (!ConfirmAreYouSure()) return false;
            // Delete ends the form as cancelled, just as Cancel does; exitAction alone tells the
            // two apart.
            window.done = true;
            window.cancelled = true;
            window.exitAction = AutomaticAction::Delete;
            return true;
        case AutomaticAction::NextPage:
        case AutomaticAction::PreviousPage:
        case AutomaticAction::FirstPage:
        case AutomaticAction::LastPage:
            // The click is run before the page turns. Returning false afterwards overwrites this
            // true, and the outcome of the page action does not change that.
            click.accepted = true;
            RunActiveObjectClick(click);
            (void)RunPageAction(action, *click.context);
            return false;
        case AutomaticAction::Splitter: MoveObjectsForSplitter(object, window, 0); return true;
        default: return true;
    }
}

// True means that the record is refused and the user has been told. List and query modes are not
// checked. The table's own mandatory fields come first; the form's objects are checked even
// without a window record, since they may show fields of related tables.
bool CheckRecordBeforeAccept(FormWindow& window, FormEventContext&) {
    if (window.listMode || window.queryMode) return false;
    if (window.tableFields != nullptr && window.record != nullptr) {
        const PStringView name =
            window.tableNumber > 0 ? TableName(window.tableNumber) : PStringView();
        if (RefuseEmptyMandatoryField(*window.tableFields, *window.record, name, false)) {
            return true;
        }
    }
    return RefuseEmptyMandatoryObject(window);
}

bool RunPageAction(AutomaticAction action, FormEventContext& context) {
    FormWindow& window = *context.window;
    // The entry is left first, as its object may not be on the new page, and a value that is
    // refused stops the move. Leaving can run events, so the page numbers are read after it. The
    // entry is left even when there turns out to be no page to go to.
    if (!CurrentProcess->isWebProcess && !LeaveEntryObject(LeaveList::Yes, context)) return false;
    // Without form objects the form counts as having one page, so NextPage from page 1 does
    // nothing.
    const int16_t lastPage = window.formObjects != nullptr
                                 ? ObjectAs<FormHeader>(window.formObjects).lastPage
                                 : int16_t{1};
    switch (action) {
        case AutomaticAction::NextPage:
            if (window.currentPage >= lastPage) return false;
            GoToPage(static_cast<int16_t>(window.currentPage + 1), context);
            return true;
        case AutomaticAction::PreviousPage:
            if (window.currentPage <= 1) return false;
            GoToPage(static_cast<int16_t>(window.currentPage - 1), context);
            return true;
        case AutomaticAction::FirstPage: GoToPage(1, context); return true;
        case AutomaticAction::LastPage: GoToPage(lastPage, context); return true;
        default: return false;
    }
}

// Both mandatory checks rest on this. An unknown field number is not empty, while a value that is
// not held in the form expected for its field's type is.
bool IsFieldEmpty(const FieldArray& fields, const RecordBuffer& record, FieldNumber field) {
    if (!fields.HasField(field)) return false;
    const FieldValue value = GetRecordFieldValue(record, field);
    switch (fields.Field(field).type) {
        using enum FieldType;
        case Alpha: {
            // A text of spaces alone is not empty, here or in a Text field; just the length
            // counts.
            const auto* text = std::get_if<PString80>(&value);
            return text == nullptr || text->empty();
        }
        case Text:
        case Picture: {
            const auto* bytes = std::get_if<ByteSpan>(&value);
            return bytes == nullptr || bytes->empty();
        }
        case Real: {
            const auto* number = std::get_if<double>(&value);
            // Zero counts as empty for all the number types, so a mandatory field holding 0 is
            // refused, and so is a time of 0.
            return number == nullptr || *number == 0;
        }
        case Date: {
            const auto* date = std::get_if<kz::Date>(&value);
            // All three parts must be zero: a date with just its year filled in is not empty.
            return date == nullptr || (date->day == 0 && date->month == 0 && date->year == 0);
        }
        case Integer:
        case Longint:
        case Time: {
            const auto* number = std::get_if<int32_t>(&value);
            return number == nullptr || *number == 0;
        }
        case EightByte: {
            const auto* number = std::get_if<int64_t>(&value);
            return number == nullptr || *number == 0;
        }
        // Types without a case above are never empty, so marking such a field mandatory does not
        // hold up accepting.
        default: return false;
    }
}

}  // namespace kz
