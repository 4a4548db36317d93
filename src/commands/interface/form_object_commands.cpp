// The commands that change the objects of the running form: their state, their buttons' titles,
// fonts and colours, format, extra text, choice list, entry and visibility, and the commands that
// read and move their rectangles. Each begins with an object selection (object_selection.h) and
// changes every object that it names; without a running form they do nothing.
#include <algorithm>
#include <optional>

#include "commands/command_handlers.h"
#include "commands/interface/object_routines.h"
#include "commands/interface/object_selection.h"
#include "forms/form_object.h"
#include "forms/runtime/form_window.h"
#include "forms/runtime/object_tests.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/text.h"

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
        value = TbGetFNum(GetParamText(frame, index));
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

void GetObjectRect(Frame frame) {
    const ObjectSelection selection = ReadObjectSelection(frame);
    std::optional<Rect> found;
    ForEachMatchingFormObject(selection, [&](Handle object, FormWindow& window) {
        if (!found.has_value()) found = FormObjectRef(object, &window).GetRect();
    });
    const Rect rect = found.value_or(Rect{});
    const int first = selection.next;
    SetParamVariableLong(frame, first, rect.left);
    SetParamVariableLong(frame, first + 1, rect.top);
    SetParamVariableLong(frame, first + 2, rect.right);
    SetParamVariableLong(frame, first + 3, rect.bottom);
}

struct ObjectMove {
    int32_t horizontal = 0;
    int32_t vertical = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool absolute = false;  // the four values are the rectangle itself
};

int16_t ClampToCoordinate(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767));
}

Rect MovedRect(const Rect& rect, const ObjectMove& move) {
    if (move.absolute) {
        return {ClampToCoordinate(move.vertical), ClampToCoordinate(move.horizontal),
                ClampToCoordinate(move.height), ClampToCoordinate(move.width)};
    }
    return {ClampToCoordinate(rect.top + move.vertical),
            ClampToCoordinate(rect.left + move.horizontal),
            ClampToCoordinate(rect.bottom + move.vertical + move.height),
            ClampToCoordinate(rect.right + move.horizontal + move.width)};
}

// Gives the object its new place and takes its control along; both places are redrawn.
void MoveFormObject(Handle object, FormWindow& window, const ObjectMove& move) {
    FormObjectRef ref(object, &window);
    ref.Invalidate();
    const Rect before = ref.GetRect();
    const Rect after = MovedRect(before, move);
    ref.SetRect(after);
    if (const ControlHandle control = ObjectScrollBar(object)) {
        const Rect bounds = (*control)->bounds;
        TbMoveControl(control, bounds.left + after.left - before.left,
                      bounds.top + after.top - before.top);
        TbSizeControl(control, bounds.Width() + after.Width() - before.Width(),
                      bounds.Height() + after.Height() - before.Height());
    }
    ObjectOf(object).changed = 1;
    ref.Invalidate();
}

void MoveObjects(Frame frame) {
    const ObjectSelection selection = ReadObjectSelection(frame);
    const int first = selection.next;
    ObjectMove move{.horizontal = GetParamLong(frame, first),
                    .vertical = GetParamLong(frame, first + 1)};
    int index = first + 2;
    if (HasParam(frame, index) && !IsOperatorParameter(frame, index)) {
        move.width = GetParamLong(frame, index++);
    }
    if (HasParam(frame, index) && !IsOperatorParameter(frame, index)) {
        move.height = GetParamLong(frame, index++);
    }
    move.absolute = IsOptionMarkerParam(frame, index);
    ForEachMatchingFormObject(selection, [&](Handle object, FormWindow& window) {
        MoveFormObject(object, window, move);
    });
}

constexpr CommandHandlerEntry kHandlers[] = {
    {192, EnableObjects}, {193, DisableObjects}, {194, SetButtonTitle}, {164, SetFont},
    {165, SetFontSize},   {166, SetFontStyle},   {271, SetColor},       {628, SetRgbColors},
    {235, SetObjectText}, {236, SetFormat},      {237, SetChoiceList},  {238, SetEnterable},
    {603, SetVisible},    {663, GetObjectRect},  {664, MoveObjects},
};

}  // namespace

std::span<const CommandHandlerEntry> FormObjectCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
