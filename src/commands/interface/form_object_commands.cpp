// The commands that change the objects of the running form: their state, their buttons' titles,
// fonts and colours, format, extra text, choice list, entry and visibility, and the commands that
// read and move their rectangles. Each begins with an object selection (object_selection.h) and
// changes every object that it names; without a running form they do nothing.
#include <algorithm>

#include "commands/command_handlers.h"
#include "commands/interface/object_routines.h"
#include "commands/interface/object_selection.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr size_t kLongestButtonTitle = 80;

// --- State and titles

void ChangeObjectState(Frame frame, ObjectState state) {
    const ObjectSelection selection = ReadObjectSelection(frame);
    PString255 title;
    if (state == ObjectState::Titled) {
        title.Assign(GetParamText(frame, selection.next).substr(0, kLongestButtonTitle));
    }
    ForEachMatchingFormObject(selection, [&](Handle object, FormWindow& window) {
        ChangeObjectStateRoutine(object, window, title, state);
    });
    if (state != ObjectState::Titled && selection.by == ObjectSelection::By::Variable) {
        SetVariableDisabled(selection.name, selection.scope, state == ObjectState::Disabled);
    }
}

void EnableObjects(Frame frame) {
    ChangeObjectState(frame, ObjectState::Enabled);
}
void DisableObjects(Frame frame) {
    ChangeObjectState(frame, ObjectState::Disabled);
}
void SetButtonTitle(Frame frame) {
    ChangeObjectState(frame, ObjectState::Titled);
}

// --- Fonts and colours

void ChangeObjectTextStyle(Frame frame, TextAttribute attribute) {
    const ObjectSelection selection = ReadObjectSelection(frame);
    const int index = selection.next;
    int32_t value = 0;
    if (attribute == TextAttribute::Font && GetParamValue(frame, index).IsText()) {
        value = toolbox::GetFontNumber(GetParamText(frame, index));
    } else {
        value = GetParamLong(frame, index);
    }
    const int32_t second =
        attribute == TextAttribute::DirectColors ? GetParamLong(frame, index + 1) : 0;
    ForEachMatchingFormObject(selection, [&](Handle object, FormWindow& window) {
        ChangeObjectTextStyleRoutine(object, window, attribute, value, second);
    });
}

void SetFont(Frame frame) {
    ChangeObjectTextStyle(frame, TextAttribute::Font);
}
void SetFontSize(Frame frame) {
    ChangeObjectTextStyle(frame, TextAttribute::Size);
}
void SetFontStyle(Frame frame) {
    ChangeObjectTextStyle(frame, TextAttribute::Style);
}
void SetColor(Frame frame) {
    ChangeObjectTextStyle(frame, TextAttribute::ColorCode);
}
void SetRgbColors(Frame frame) {
    ChangeObjectTextStyle(frame, TextAttribute::DirectColors);
}

// --- Properties

// A flag given as a boolean or as a number, which is true when it is not 0.
bool GetParamFlag(Frame frame, int index) {
    const ValueCell& value = GetParamValue(frame, index);
    if (value.type == ValueType::Boolean) return GetParamBoolean(frame, index);
    return GetParamReal(frame, index) != 0;
}

void ChangeObjectProperty(Frame frame, ObjectProperty property) {
    const ObjectSelection selection = ReadObjectSelection(frame);
    const bool takesFlag =
        property == ObjectProperty::Enterable || property == ObjectProperty::Visible;
    const PString255 text(takesFlag ? std::string_view() : GetParamText(frame, selection.next));
    const bool flag = takesFlag && GetParamFlag(frame, selection.next);
    ForEachMatchingFormObject(selection, [&](Handle object, FormWindow& window) {
        ChangeObjectPropertyRoutine(object, window, property, text, flag);
    });
}

void SetObjectText(Frame frame) {
    ChangeObjectProperty(frame, ObjectProperty::ExtraText);
}
void SetFormat(Frame frame) {
    ChangeObjectProperty(frame, ObjectProperty::Format);
}
void SetChoiceList(Frame frame) {
    ChangeObjectProperty(frame, ObjectProperty::ChoiceList);
}
void SetEnterable(Frame frame) {
    ChangeObjectProperty(frame, ObjectProperty::Enterable);
}
void SetVisible(Frame frame) {
    ChangeObjectProperty(frame, ObjectProperty::Visible);
}

// --- Rectangles, in the form's coordinates

ObjectNameTest SelectionTest(const ObjectSelection& selection) {
    const int16_t formTable = selection.window->tableNumber;
    return [&selection, formTable](Handle object) {
        return SelectionMatches(selection, object, formTable);
    };
}

// With several objects, the rectangle that holds them all.
void GetObjectRect(Frame frame) {
    const ObjectSelection selection = ReadObjectSelection(frame);
    Rect rect;
    if (selection.window != nullptr && selection.by != ObjectSelection::By::Nothing) {
        rect = GetObjectsBoundsByName(*selection.window, SelectionTest(selection));
    }
    const int first = selection.next;
    SetParamVariableLong(frame, first, rect.left);
    SetParamVariableLong(frame, first + 1, rect.top);
    SetParamVariableLong(frame, first + 2, rect.right);
    SetParamVariableLong(frame, first + 3, rect.bottom);
}

int16_t ClampToCoordinate(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767));
}

// Horizontal and vertical, then the width and height changes when given, then the marker that
// makes the four values the rectangle itself.
void MoveObjects(Frame frame) {
    const ObjectSelection selection = ReadObjectSelection(frame);
    const int first = selection.next;
    const int32_t horizontal = GetParamLong(frame, first);
    const int32_t vertical = GetParamLong(frame, first + 1);
    int32_t width = 0;
    int32_t height = 0;
    int index = first + 2;
    if (HasParam(frame, index) && !IsOperatorParameter(frame, index)) {
        width = GetParamLong(frame, index++);
    }
    if (HasParam(frame, index) && !IsOperatorParameter(frame, index)) {
        height = GetParamLong(frame, index++);
    }
    const RectChange how =
        IsOptionMarkerParam(frame, index) ? RectChange::Absolute : RectChange::Offsets;
    if (selection.window == nullptr || selection.by == ObjectSelection::By::Nothing) return;
    const Rect change{ClampToCoordinate(vertical), ClampToCoordinate(horizontal),
                      ClampToCoordinate(height), ClampToCoordinate(width)};
    MoveObjectsByName(*selection.window, SelectionTest(selection), change, how);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::EnableObjects, EnableObjects},
    {Command::DisableObjects, DisableObjects},
    {Command::SetButtonTitle, SetButtonTitle},
    {Command::SetFont, SetFont},
    {Command::SetFontSize, SetFontSize},
    {Command::SetFontStyle, SetFontStyle},
    {Command::SetColor, SetColor},
    {Command::SetRgbColors, SetRgbColors},
    {Command::SetObjectText, SetObjectText},
    {Command::SetFormat, SetFormat},
    {Command::SetChoiceList, SetChoiceList},
    {Command::SetEnterable, SetEnterable},
    {Command::SetVisible, SetVisible},
    {Command::GetObjectRect, GetObjectRect},
    {Command::MoveObjects, MoveObjects},
};

}  // namespace

std::span<const CommandHandlerEntry> FormObjectCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
