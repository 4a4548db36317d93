// The changes that the object commands make to one object of the running form. Each leaves alone
// the kinds that do not have what it changes, marks the object for redrawing and invalidates it in
// its window (nothing is drawn at once). None yields.
#pragma once

#include <cstdint>

#include "language/values/pointer_record.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

struct FormWindow;

enum class ObjectState : int16_t { Enabled = 0, Disabled = 255, Titled = -1 };

// Enables or disables the variable of an active object that is not one of the buttons with an
// automatic action, or sets the title of a button, check box or other titled kind.
void ChangeObjectStateRoutine(Handle object, FormWindow& window, PStringView title,
                              ObjectState state);

enum class TextAttribute : int16_t {
    Font = 1,
    Size = 2,
    Style = 3,
    ColorCode = 4,
    DirectColors = 5,
};

// The foreground and background colour codes of a colour code of the language: 1 to 63 in the
// eight-colour scheme, 0 and below palette entries.
struct ColorCodes {
    int32_t foreground = 0;
    int32_t background = 0;
};
ColorCodes SplitColorCode(int32_t code);

void ChangeObjectTextStyleRoutine(Handle object, FormWindow& window, TextAttribute attribute,
                                  int32_t value, int32_t secondValue);

enum class ObjectProperty : int16_t {
    ExtraText = 0,
    Format = 1,
    ChoiceList = 2,
    Enterable = 3,
    Visible = 4,
};
// `text` serves the texts, `flag` the entry flag and visibility.
void ChangeObjectPropertyRoutine(Handle object, FormWindow& window, ObjectProperty property,
                                 PStringView text, bool flag);

// Sets or clears the disabled mark of the variable that the objects show, and marks it changed so
// that they are drawn again. Nothing when there is no such variable.
void SetVariableDisabled(PStringView name, VariableScope scope, bool disabled);

// Invalidates the object's place in the window, grown by 8 pixels, and when it is the object being
// edited gives the editing text its font, size and style.
void RefreshEditedObject(Handle object, FormWindow& window);

}  // namespace kz
