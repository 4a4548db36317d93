// What the scheduler and the quit sequence ask of the forms: the windows a process's methods
// opened, the look of form windows once the highlighting changed, the floating forms, and the
// globals of the form runtime.
#include <algorithm>

#include "commands/screen/process_windows.h"
#include "forms/form_process_state.h"
#include "forms/process_hooks.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/events/idle.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/record_entry.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"

namespace kz {

void CloseProcessWindowsDownTo(int level) {
    const int kept = std::max(level, 0);
    while (ProcessWindowDepth() > kept) {
        // The entry is taken off first, so that closing cannot find it again.
        WindowRecord* const window = CurrentProcessWindow();
        PopProcessWindow();
        if (window == nullptr || !toolbox::IsWindow(window)) continue;
        toolbox::DisposeWindow(window);
        if (ProcessWindow == window) {
            WindowRecord* const below = CurrentProcessWindow();
            ProcessWindow = below != nullptr ? below : CurrentProcess->ownWindow;
        }
    }
}

// The scroll bars of a form window are dimmed while its window is not highlighted.
void RefreshWindowStates() {
    for (FormWindow* form : LiveFormWindowsSnapshot()) {
        WindowRecord* const window = form->window;
        if (window == nullptr || !toolbox::IsWindow(window) || !window->visible) continue;
        const ControlPart look = window->hilited ? kNoControlPart : kInactiveControl;
        for (const ControlHandle bar : {form->vScrollBar, form->hScrollBar}) {
            if (bar != nullptr) toolbox::HighlightControl(bar, look);
        }
        for (const IncludedListArea& area : form->includedListAreas) {
            if (area.scrollBar != nullptr) toolbox::HighlightControl(area.scrollBar, look);
        }
    }
}

// A drop-down list does not stay open behind another application.
void NotifySuspend() {
    CloseDropDownOnClick(nullptr);
}

bool HasFloatingForms() {
    const std::vector<FormWindow*> forms = LiveFormWindowsSnapshot();
    return std::ranges::any_of(forms, [](const FormWindow* form) {
        return form->window != nullptr && toolbox::IsWindow(form->window) &&
               GetWindowLayer(form->window) == WindowLayer::Tool;
    });
}

void* FloatingFilterTarget() {
    FormWindow* const form = CurrentFormState().currentFormWindow;
    if (!IsLiveFormWindow(form)) return nullptr;
    if (form->dialogContext != nullptr) return form;
    return form->entryObject;
}

void ReleaseFormGlobals() {
    PendingGotoField = {};
    RedrawAllRequestMask = 0;
    ListContextTable = 0;
    DrawingRows = false;
    EntryComplete = false;
    LastEntryDeleted = false;
}

}  // namespace kz
