// How a scripted user works the new-chart dialog in front: its pages, and the rows of its list of
// fields, double-clicked or dragged onto a data target.
#pragma once

#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "platform/toolbox/windows.h"

namespace kz::test {

inline DialogContext& FrontDialog() {
    return *DialogOfWindow(toolbox::FrontWindow());
}

// The middle of a row of a list of the front dialog, in global coordinates.
inline Point RowOf(const char* list, int row) {
    constexpr int kRowHeight = 15;
    const Point centre = CentreOfDialogObject(list);
    const Rect rect = GetDialogVariableObjectRect(FrontDialog(), list);
    const int top = centre.v - rect.Height() / 2;
    return {static_cast<int16_t>(top + 1 + (row - 1) * kRowHeight + kRowHeight / 2), centre.h};
}

inline void DoubleClickField(int row) {
    user::Then([row] { user::DoubleClick(RowOf("vListF", row)); });
}

inline void DragField(int row, const char* target) {
    user::Then([row, target] {
        const Point from = RowOf("vListF", row);
        const Point to = CentreOfDialogObject(target);
        user::Drag({from, {static_cast<int16_t>(from.v + 6), from.h}, to});
    });
}

// A tab of the strip: 1 the types, 2 the styles, 3 the data. Their middles from the strip's left.
inline Point TabPoint(int tab) {
    static constexpr int kTabMiddles[] = {18, 55, 92};
    constexpr int kTabMiddleDown = 10;
    const Point centre = CentreOfDialogObject("vTab");
    const Rect rect = GetDialogVariableObjectRect(FrontDialog(), "vTab");
    return {static_cast<int16_t>(centre.v - rect.Height() / 2 + kTabMiddleDown),
            static_cast<int16_t>(centre.h - rect.Width() / 2 + kTabMiddles[tab - 1])};
}

inline void ShowTab(int tab) {
    user::Then([tab] { user::Click(TabPoint(tab)); });
}

}  // namespace kz::test
