// What the dialog calls share.
#pragma once

#include <string>

#include "platform/toolbox/controls/control_parts.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {

// Static text as shown, with ^0 to ^3 replaced.
std::string SubstituteParameters(std::string_view text);

bool IsButtonItem(const DialogItem& item);
bool CanTakeFocus(const DialogItem& item);
// The item's control, if it has one that can be pressed now.
ControlHandle PressableControl(DialogPtr dialog, int item);

void DrawDialogItem(DialogPtr dialog, int item);
// Shows a hidden dialog drawn already, so that it needs no update.
void ShowDrawn(DialogPtr dialog);

// The button "Cancel", else "No", else the only one or the first that is not the default. Items
// count from 1.
template <typename Items>
int SafeAnswer(const Items& items, int defaultItem) {
    std::vector<int> buttons;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].type == DialogItemType::Button) buttons.push_back(static_cast<int>(i) + 1);
    }
    for (const std::string_view name : {"Cancel", "No"}) {
        for (const int button : buttons) {
            if (TbEqualText(ShowTitle(items[button - 1].text).text, name)) return button;
        }
    }
    if (buttons.size() == 1) return buttons.front();
    for (const int button : buttons) {
        if (button != defaultItem) return button;
    }
    return kNoItem;
}

}  // namespace kz
