// What a scripted user needs to work the dialog in front: where its objects are on the screen.
#pragma once

#include <gtest/gtest.h>

#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"

namespace kz::test {

// The centre of the front dialog's first object that shows the variable, in global coordinates.
inline Point CentreOfDialogObject(const char* variable) {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog in front";
        return {};
    }
    const Rect object = GetDialogVariableObjectRect(*dialog, variable);
    const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
    return {static_cast<int16_t>(origin.v + object.Center().v),
            static_cast<int16_t>(origin.h + object.Center().h)};
}

// The point of the front dialog's first object that shows the variable at that share of its width,
// halfway down, in global coordinates.
inline Point AlongDialogObject(const char* variable, double share) {
    const Point centre = CentreOfDialogObject(variable);
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr) return centre;
    const Rect object = GetDialogVariableObjectRect(*dialog, variable);
    const int offset = static_cast<int>(object.Width() * (share - 0.5));
    return {centre.v, static_cast<int16_t>(centre.h + offset)};
}

// When the script gets this far, clicks the object of the dialog then in front. The click plays
// after everything scripted so far: several of these in a row find the same dialog in front, even
// when an earlier click closes it.
inline void ClickDialogObjectWhenShown(const char* variable) {
    user::Then([variable] { user::Click(CentreOfDialogObject(variable)); });
}

// Clicks the object of the dialog of the form once that dialog is in front: till then the click
// waits its turn after the input scripted before it, such as the click that opens the dialog.
inline void ClickObjectOfDialog(const char* form, const char* variable, int turnsLeft = 100) {
    user::Then([=] {
        const DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        if (dialog != nullptr && dialog->dialogName.View() == form) {
            user::Click(CentreOfDialogObject(variable));
        } else if (turnsLeft > 0) {
            ClickObjectOfDialog(form, variable, turnsLeft - 1);
        } else {
            ADD_FAILURE() << "the dialog " << form << " did not come in front";
        }
    });
}

}  // namespace kz::test
