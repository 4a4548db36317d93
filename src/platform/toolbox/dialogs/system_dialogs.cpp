/*
 * Opens movable dialogs in front of all windows and runs them until a hit ends them.
 * NewCenteredDialog finds the place and leaves the opening to NewDialogAt; RunSystemDialog passes
 * each item hit to the caller's function, which returns true to finish. Mac Roman text can also be
 * written to standard error, as UTF-8.
 */
#include "platform/toolbox/dialogs/system_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "platform/toolbox/character_sets.h"

namespace kz {

DialogPtr NewDialogAt(std::string_view title, Point topLeft, Point size,
                      const DialogItemList& items) {
    const DialogTemplate window{
        .bounds = {topLeft.v, topLeft.h, topLeft.v + size.v, topLeft.h + size.h},
        .definition = kMovableDialogWindow,
        .title = std::string(title)};
    return TbNewDialog(window, items, nullptr, kInFrontOfAll);
}

DialogPtr NewCenteredDialog(std::string_view title, Point size, const DialogItemList& items) {
    const Rect screen = TbGetGrayRgn().Bounds();
    const int left = screen.left + std::max(0, (screen.Width() - size.h) / 2);
    // A third of the spare height goes above; a dialog too large for the screen starts at its
    // edge.
    const int top = screen.top + std::max(0, (screen.Height() - size.v) / 3);
    return NewDialogAt(title, Point(top, left), size, items);
}

int RunSystemDialog(DialogPtr dialog, const std::function<bool(int item)>& ends,
                    const ModalFilter& filter) {
    const ScopedNoYield noYield;
    TbSelectWindow(dialog);
    for (;;) {
        // Tested before each wait, as handling a hit may have closed the dialog.
        if (TbDialogFromWindow(dialog) == nullptr) return kNoItem;
        const int item = TbModalDialog(filter);
        if (item == kNoItem || ends(item)) return item;
    }
}

void WriteToStandardError(std::string_view text) {
    const std::string shown = MacRomanToUtf8(text);
    std::fprintf(stderr, "%s\n", shown.c_str());
    std::fflush(stderr);
}

}  // namespace kz
