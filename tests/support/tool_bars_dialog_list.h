// The check list of the tool bars dialog, as a test or a trial finds it to work it: the list lies
// in the palette of the form's plug-in area, inside its scroller. Header only: the trials link the
// engine and nothing of the tests.
#pragma once

#include "api/bridge/controller/form_controller.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/lists/check_list_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz::test {

// The palette of the dialog's first plug-in area, once the area has made it; else null.
inline FloatingPalette* FirstAreaPalette(DialogContext& dialog) {
    const Handle form = dialog.formWindow != nullptr ? dialog.formWindow->formObjects : nullptr;
    if (form == nullptr || ObjectOf(form).kind != FormObjectKind::Header) return nullptr;
    for (const FormPage& page : FormPages(form)) {
        for (Handle object = page.first; object != nullptr; object = ObjectOf(object).next) {
            if (ObjectOf(object).kind == FormObjectKind::Active &&
                ObjectAs<ActiveObject>(object).objectType == active_type::kPluginArea) {
                return FindAreaPane(ObjectAs<ActiveObject>(object).areaReference);
            }
            if (object == page.last) break;
        }
    }
    return nullptr;
}

// The check list of the tool bars dialog in front, with its dialog; null while there is none.
inline CheckListPane* FrontToolBarsList(DialogContext*& dialog) {
    dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr || dialog->dialogName.View() != "ToolbarsUser") return nullptr;
    FloatingPalette* palette = FirstAreaPalette(*dialog);
    auto* scroller =
        palette != nullptr ? dynamic_cast<ScrollerPane*>(palette->GetContent()) : nullptr;
    return scroller != nullptr
               ? dynamic_cast<CheckListPane*>(scroller->GetContent(WhichContent::Shown))
               : nullptr;
}

inline CheckListPane* FrontToolBarsList() {
    DialogContext* dialog = nullptr;
    return FrontToolBarsList(dialog);
}

// The middle of the check of row `row`, from 1, in global coordinates.
inline Point CheckOfRow(const CheckListPane& list, int row) {
    int32_t h = 0;
    int32_t v = 0;
    list.GetScreenOrigin(h, v);
    const int16_t height = list.GetRowHeight();
    return {static_cast<int16_t>(v + height * (row - 1) + height / 2),
            static_cast<int16_t>(h + CheckListPane::kCheckColumnWidth / 2)};
}

}  // namespace kz::test
