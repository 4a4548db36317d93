// What a scripted user needs to work the import and export editors in front: the places of their
// strip, their field list and the tabs of their pages.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "impexp/editor_tabs.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz::test {

// The dialog in front, in global coordinates: a point of the strip, and of a row of the list.
inline Point InFrontDialog(const char* object, int h, int v) {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog in front";
        return {};
    }
    const Rect rect = GetDialogVariableObjectRect(*dialog, object);
    const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
    return {origin.v + rect.top + v, origin.h + rect.left + h};
}

constexpr int kMenuDrop = 64;

// The middle of a row of the front editor's field list, as the list lays its rows out now.
inline Point ListRow(int row) {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    HierList* list = dialog != nullptr
                         ? HierListFromReference(GetDialogVariableLong(*dialog, "l_Fields"))
                         : nullptr;
    if (list == nullptr) {
        ADD_FAILURE() << "no field list in front";
        return {};
    }
    const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
    const int v =
        list->content.top + list->rowHeight * (row - 1 - list->topRow) + list->rowHeight / 2;
    return {static_cast<int16_t>(origin.v + v),
            static_cast<int16_t>(origin.h + list->content.left + 30)};
}
// The row of the table's field listed that many rows below the table's own row.
inline Point FieldRow(int field) {
    return ListRow(field + 1);
}

// Clicks the tab of the front editor's page of that title.
inline void GoToPage(const char* title) {
    user::Then([title] {
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        ASSERT_NE(dialog, nullptr) << "no dialog in front";
        const std::optional<Point> tab = TabOfPage(*dialog, title);
        ASSERT_TRUE(tab.has_value()) << "no tab " << title;
        const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
        user::Click(
            {static_cast<int16_t>(origin.v + tab->v), static_cast<int16_t>(origin.h + tab->h)});
    });
}

// Types the characters into the entry and leaves it, as a user does.
inline void TypeInto(const char* entry, const std::string& text) {
    // What a Then queues plays after the rest of the script, so the keys go with the click.
    user::Then([entry, text] {
        user::Click(CentreOfDialogObject(entry));
        for (int key = 0; key < 12; ++key) user::HitKey(VirtualKey::End);
        for (int key = 0; key < 12; ++key) user::HitKey(VirtualKey::Backspace);
        user::Type(text);
        user::HitKey(VirtualKey::Tab);
    });
}

// Chooses the item that many rows below the pop-up's current one (above for a negative count), as a
// user drags through its menu.
inline void ChooseInPopUp(const char* popUp, int rows) {
    constexpr int kMenuRow = 22;
    user::Then([popUp, rows] {
        const Point at = CentreOfDialogObject(popUp);
        user::Drag({at, at + Point(static_cast<int16_t>(rows * kMenuRow / 2), 0),
                    at + Point(static_cast<int16_t>(rows * kMenuRow), 0)});
    });
}

}  // namespace kz::test
