// The close of a form window on screen (its close event): the close methods, the remembered
// position, and the release of what the form's set-up made.
#include <cstdlib>
#include <utility>

#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/process_hooks.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/record_entry.h"
#include "forms/runtime/windows/row_full_form.h"
#include "forms/runtime/windows/window_positions.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/process_record.h"

namespace kz {

namespace {

void KeepWindowPosition(FormWindow& window) {
    if (RememberWindowPositions <= 0 || window.window == nullptr || window.formResourceId == 0) {
        return;
    }
    RememberWindowPosition(window.formResourceId, PositionUser(),
                           window.window->contentRegion.Bounds());
}

void CloseEntry(FormWindow& window) {
    if (window.entryText != nullptr)
        toolbox::TextEditDispose(std::exchange(window.entryText, nullptr));
    if (window.entryStyles != nullptr)
        toolbox::DisposeHandle(std::exchange(window.entryStyles, nullptr));
    window.entryObject = nullptr;
    window.seenEntryObject = nullptr;
}

// What the form's set-up made, in the reverse order of its making.
void ReleaseFormSetUp(FormWindow& window, FormEventContext& context) {
    if (window.formMenuBar != 0) ReleaseMenuBar(std::abs(window.formMenuBar));
    window.formMenuBar = 0;
    PrepareFullFormSwitch(context);
    FreeEnteredTextCopy(context);
    CloseEntry(window);
    DisposeFormWindow(std::exchange(window.nestedEntry, nullptr));
    // The plug-in areas of the form are released with it; a list's rows share one form, which
    // the list itself closes.
    if (!window.listMode) CloseFormObjects(window.formObjects);
    if (window.vScrollBar != nullptr && window.window != nullptr &&
        (*window.vScrollBar)->owner == window.window) {
        toolbox::DisposeControl(std::exchange(window.vScrollBar, nullptr));
        if (window.hScrollBar != nullptr)
            toolbox::DisposeControl(std::exchange(window.hScrollBar, nullptr));
    }
    TearDownIncludedListAreas(window);
    DetachHostedLists(window.pageObjects, context);
    DisposeFormCodeList(window.formCodeList, window.formCodeCount);
    DisposeFormCodeList(window.tableCodeList, window.tableCodeCount);
    // The process's list layout must not keep this form's objects: the next list that the process
    // opens would be measured from them, nor run their method. A list still open below takes its
    // own back when it is refreshed.
    ListDisplayState& list = CurrentFormState().list;
    if (window.listMode || list.listForm == window.formObjects) {
        list.listForm = nullptr;
        list.formMethodNumber = 0;
    }
    if (window.formObjects != nullptr) DisposeFormObjectList(window.formObjects);
    window.formObjects = nullptr;
    window.pageObjects = nullptr;
    if (window.window != nullptr) toolbox::ClipRect(window.windowRect);
}

// Gives the scheduler back the update and click procedures that the opening replaced, unless a
// window opened since has put its own in their place.
void GiveBackWindowProcedures(FormWindow& window) {
    if (window.window == nullptr || !toolbox::IsWindow(window.window)) return;
    const SchedulerWindowEntry* entry = FindSchedulerWindow(window.window);
    if (entry != nullptr && entry->update.data == &window) {
        static_cast<void>(SetWindowUpdateProc(window.window, window.updateHook));
    }
    if (entry != nullptr && entry->click.data == &window) {
        static_cast<void>(SetWindowClickProc(window.window, window.clickHook));
    }
    window.updateHook = {};
    window.clickHook = {};
}

}  // namespace

void CloseFormWindow(FormWindow& window) {
    window.drawn = false;
    RefreshWindowRecord(window);
    // A form that never opened ran no methods, and gets no close event either.
    if (window.opened && window.tableFields != nullptr) {
        RunFormEventMethods(*window.tableFields, window.record, window.formNumber,
                            window.formNumber, window.recordNumber, window.tableNumber,
                            FormEvent::Close);
    }
    if (!CurrentProcess->isWebProcess) KeepWindowPosition(window);
    FormProcessState& state = CurrentFormState();
    if (!CurrentProcess->inDialog && !window.tableAlreadyShown && window.tableNumber > 0) {
        state.tablesShownInForms.reset(static_cast<size_t>(window.tableNumber));
    }
    FormEventContext* context = window.eventContext;
    if (window.opened && context != nullptr) ReleaseFormSetUp(window, *context);
    if (!CurrentProcess->inDialog && window.previousDefaultWindow != nullptr) {
        ProcessWindow = window.previousDefaultWindow;
    }
    if (window.listMode && context != nullptr) BuildUserSet(*context);
    if (window.window != nullptr) {
        toolbox::SetOrigin(0, 0);
        if (window.updatePending) toolbox::InvalidateRect(window.window->portRect);
    }
    window.updatePending = false;
    GiveBackWindowProcedures(window);
    window.timerPeriod = 0;
    DestroySplitterMoves(std::exchange(window.disposableObject, nullptr));
}

}  // namespace kz
