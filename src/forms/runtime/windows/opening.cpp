/*
 * Opens a form in a window, begins a record in it and leaves the record again. The opening first
 * puts the window's working state to starting values, then gets the form's objects, takes page,
 * geometry and bands from them, runs the load methods, and last makes the controls and places the
 * entry. Beginning a record repeats the value and method steps on the loaded form, with the scroll
 * of an input form back at 0. The steps hand their results on through the FormWindow, so their
 * order matters. Methods may change the record, so it is taken again after they run and copied to
 * the context.
 */
#include "forms/runtime/windows/opening.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "commands/screen/process_windows.h"
#include "db/engine/process_state.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "editors/users/access.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/lists/list_value_cache.h"
#include "forms/process_hooks.h"
#include "forms/runtime/browser/no_screen.h"
#include "forms/runtime/drawing/changed_values.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/entry_text.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "forms/runtime/windows/pages.h"
#include "forms/runtime/windows/row_full_form.h"
#include "forms/text_references.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/process_record.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/panels/form_panels.h"

namespace kz {

namespace {

// Messages of the opening.
constexpr int16_t kFormMessages = 91;
constexpr int16_t kFormNotLoadedItem = 14;
constexpr int16_t kListMessages = 160;
constexpr int16_t kNoFormItem = 1;
constexpr int16_t kTitleMessages = 33;
constexpr int16_t kInputTitleItem = 9;
// Left in ErrorVariable by ReportFormNotLoaded, after the alert.
constexpr ResultCode kFormNotLoaded = -9988;
constexpr RuntimeErrorItem kTableAccessErrorItem = 22;

// Room a shown bar takes from the form area. The bar itself is 16 pixels wide and reaches one
// pixel past the window's edge: in a port 400 wide the form area ends at 385 and the bar runs from
// 385 to 401.
constexpr int kScrollBarInset = 15;

bool InDialogMode(const FormWindow& window) {
    return window.dialogContext != nullptr;
}

// True for a dialog too when it is neither a list nor a query, so code meant for record entry
// alone must also test InDialogMode.
bool IsInputForm(const FormWindow& window) {
    return !window.listMode && !window.queryMode;
}

// A window without a positive table number, such as one on a subtable, gets the table that owns
// its fields. Without fields the result is 0, so callers test it before they use it as a table.
TableNumber OwningTable(const FormWindow& window) {
    if (window.tableNumber > 0) return window.tableNumber;
    return window.tableFields != nullptr ? GetOwningTableNumber(*window.tableFields) : 0;
}

// Looks the form up by the window's form number, which must have been chosen by then. Callers have
// to expect null: a window may have no fields, or its fields no form list.
const FormListEntry* FormEntryOf(const FormWindow& window) {
    if (window.tableFields == nullptr || window.tableFields->formList == nullptr) return nullptr;
    return window.tableFields->formList->Find(window.formNumber);
}

// Without a window this is the default rectangle, so that the geometry steps and the comparisons
// of ports need no test of their own.
Rect PortRect(const FormWindow& window) {
    return window.window != nullptr ? window.window->portRect : Rect{};
}

// ---- Working state, before the form is looked for

void StartWorkingState(FormWindow& window) {
    // Runs before the form is looked for, so that a window whose form can't be shown still ends
    // with defined values.
    window.invalPending = false;
    window.updatePending = false;
    window.formLimitWord = 205;
    // A form opened while its process is being aborted starts with the quit already pending.
    window.quitPending = CurrentProcess->abortRequested;
    window.includedListAreas.clear();
    if (window.listMode) CaptureListDisplayState(window.listState[0]);
    window.drawn = false;
    if (window.window != nullptr) {
        // Both hooks carry the address of this FormWindow, so it must not move or go away while
        // they are installed. They are in place from here on, long before the form can be drawn;
        // the drawn mark stays false until SetUpLoadedForm ends.
        window.updateHook = SetWindowUpdateProc(window.window, {FormUpdateHook, &window});
        window.clickHook = SetWindowClickProc(window.window, {FormClickHook, &window});
    }
    window.dropPending = false;
    window.deliveringDrop = false;
    // The size that later growth is measured from. SetUpLoadedForm puts the form's design size
    // here instead when the objects follow the window.
    window.formSize = PortRect(window);
    window.resizeObjects = false;
    window.dialogCallback = nullptr;
    window.widthFollowsWindow = true;
    window.heightFollowsWindow = true;
    window.frontReady = true;
    // Smallest width and height, then largest width and height. These wide limits hold until
    // TakeFormHeader puts the form's own in their place.
    window.formLimits[0] = 0;
    window.formLimits[1] = 0;
    window.formLimits[2] = 32000;
    window.formLimits[3] = 32000;
    window.pendingFocusObject = nullptr;
    window.pendingLeaveEntry = false;
    window.previousScrollH = window.previousScrollV = 0;
    window.savedScrollH = window.savedScrollV = 0;
    window.previousEntryObject = nullptr;
    window.timerPeriod = 0;
    window.timerLast = 0;
}

void TakeProcessState(FormWindow& window) {
    // A dialog gets neutral values here and returns early, which also keeps an object chain that
    // was put in the window beforehand; OpenFormWindow loads the form only when there is none.
    if (InDialogMode(window)) {
        window.subrecordPathAtOpen = {};
        window.hadTransaction = false;
        window.recordStampSeen = 0;
        return;
    }
    window.formObjects = nullptr;
    if (window.tableFields != nullptr && window.subtableNode == nullptr) {
        // The window keeps a pointer to the node, not a copy, and looks it up only when none was
        // given.
        window.subtableNode = &FindSubtableNode(*window.tableFields);
    }
    SaveSubrecordPath(window.subrecordPathAtOpen);
    // These marks tell how things stood at opening, so they are taken before any method of the
    // form has run.
    window.hadTransaction = CurrentDatabaseState().transaction != nullptr;
    const TableNumber table = OwningTable(window);
    if (IsTableNumber(table)) {
        window.recordStampSeen = static_cast<int32_t>(TableStateOf(table).recordStamp);
    }
}

void ClearMarks(FormWindow& window) {
    window.done = false;
    window.editMenuStale = true;
    window.cancelled = false;
    window.rowEntryAreaIndex = 0;
    window.pendingFocusField = 0;
    window.pendingFocusTable = 0;
    window.pendingFocusName = {};
    // For the selection and the page, -1 means that nothing is pending. 0 would not do, since it
    // is a real text position; the later steps test pendingPage for being below 0.
    window.pendingSelStart = -1;
    window.pendingSelEnd = -1;
    window.pendingPage = -1;
    if (window.listMode && IsTableNumber(window.tableNumber)) {
        TableState& state = TableStateOf(window.tableNumber);
        // A list opens with no row highlighted. The stamp goes up along with the change, so that a
        // holder of the old stamp can tell that the set is another one.
        state.highlighted.Clear();
        ++state.highlightStamp;
    }
    window.seenPortRect = {40, 40, 300, 450};
    window.paletteGrowLimits = {0, 0, 70, 100};
}

// ---- Finding the form and checking who may see it

void EndCancelled(FormWindow& window) {
    // The window ends as if the user had cancelled it: done and cancelled are both set, while
    // opened stays false, so nothing further is drawn by OpenFormWindow.
    window.opened = false;
    window.done = true;
    window.cancelled = true;
}

// The form of the window, loaded into the window; false (after telling why) when there is none,
// the user may not see it or it does not load.
bool FindAndLoadForm(FormEventContext& context) {
    FormWindow& window = *context.window;
    window.includedListCount = -1;
    // 0 means that no form was chosen. The subtable's form is tried first, then the default in the
    // form list, so a window with number 0, no subtable form and a default input form of 3 opens
    // form 3. A number set by the caller is kept.
    if (window.formNumber == 0 && window.subtableNode != nullptr) {
        window.formNumber =
            window.listMode ? window.subtableNode->outputForm : window.subtableNode->inputForm;
    }
    if (window.formNumber == 0 && window.tableFields != nullptr &&
        window.tableFields->formList != nullptr) {
        const TableFormList& list = *window.tableFields->formList;
        window.formNumber = window.listMode ? list.defaultOutputForm : list.defaultInputForm;
    }
    const FormListEntry* entry = FormEntryOf(window);
    if (entry == nullptr) {
        ShowAttentionAlert(toolbox::GetIndexedString(kListMessages, kNoFormItem).View());
        return false;
    }
    // The group is tested before the form is loaded, so a refused user leaves no loaded objects
    // behind that would have to be disposed of.
    if (!CurrentUserInGroup(entry->accessGroup)) {
        ReportAccessDenied();
        return false;
    }
    const TableNumber table = OwningTable(window);
    // An input form also needs the right to load records of its table. Lists and queries are not
    // stopped here, and the error names the record that was to be shown.
    if (IsInputForm(window) && IsTableNumber(table) &&
        !CurrentUserInGroup(TableRowOf(table).access.load)) {
        RaiseRecordError(kTableAccessErrorItem, kAccessDenied, table, window.recordNumber);
        return false;
    }
    window.formResourceId = entry->formId;
    // LoadForm gives its result in the global LoadedFormObjects, where null means failure.
    LoadForm(entry->formId);
    if (LoadedFormObjects == nullptr) {
        ReportFormNotLoaded(context);
        return false;
    }
    // The window takes the chain over and the global goes back to null, so that a single place
    // holds it and the next load starts clear.
    window.formObjects = std::exchange(LoadedFormObjects, nullptr);
    return true;
}

// ---- Setting the loaded form up

void TakeFormHeader(FormWindow& window) {
    // The first object of the chain is the form's header, so the chain must not be null here. A
    // nonzero fixed width or height stops that side from following the window.
    const auto& header = ObjectAs<FormHeader>(window.formObjects);
    window.widthFollowsWindow = header.fixedWidth == 0;
    window.heightFollowsWindow = header.fixedHeight == 0;
    window.formLimits[0] = header.minWidth;
    window.formLimits[1] = header.minHeight;
    window.formLimits[2] = header.maxWidth;
    window.formLimits[3] = header.maxHeight;
    window.resizeObjects = header.resizable != 0;
}

void NoteTableShown(FormWindow& window) {
    // Marked as already shown so that leaving the dialog clears no table's bit.
    if (InDialogMode(window)) {
        window.tableAlreadyShown = true;
        return;
    }
    const TableNumber table = OwningTable(window);
    if (table <= 0) return;
    auto& shown = CurrentFormState().tablesShownInForms;
    // The bit is read before it is set, because LeaveRecord clears it only if it was off at this
    // point. With table 4 already shown by an outer form, an inner form finds the bit on and
    // leaves it on for the outer one.
    window.tableAlreadyShown = shown.test(static_cast<size_t>(table));
    shown.set(static_cast<size_t>(table));
}

void SetUpGeometry(FormWindow& window) {
    Rect port = PortRect(window);
    // Form coordinate 0 is the left edge of both rectangles, even where the port's origin has been
    // moved to make room for a panel.
    port.left = 0;
    window.windowRect = port;
    window.formArea = port;
    // A list decides on its bars when it is laid out for its selection.
    window.vScrollBarParked = window.hScrollBarParked = PageFitsPort(window);
    // The parked marks must be decided before the bars are asked for. With a port 400 wide and 300
    // high and both bars shown, the form area ends at 385 and 285; windowRect keeps the full port,
    // since the bars are placed by it.
    if (ShowsVerticalBar(window)) {
        window.formArea.right = static_cast<int16_t>(window.formArea.right - kScrollBarInset);
    }
    if (ShowsHorizontalBar(window)) {
        window.formArea.bottom = static_cast<int16_t>(window.formArea.bottom - kScrollBarInset);
    }
    const FormListEntry* entry = FormEntryOf(window);
    if (window.listMode && entry != nullptr) {
        // The list gives up the height between the two markers at the bottom of its form area:
        // with markers at 40 and 60, a bottom of 285 becomes 265.
        window.listFooterTop = entry->markers.headerBottom;
        window.listFooterBottom = entry->markers.detailBottom;
        window.formArea.bottom = static_cast<int16_t>(
            window.formArea.bottom - (window.listFooterBottom - window.listFooterTop));
    } else {
        // An input form has no bands, so these limits, which go to PrepareActiveObjects, lie far
        // outside any usual page.
        window.listFooterTop = -1000;
        window.listFooterBottom = 32000;
    }
}

void PrepareBands(FormEventContext& context) {
    FormWindow& window = *context.window;
    // Starts as the whole form area; for a list it shrinks to a strip at the bottom, as high as
    // the distance between the two markers.
    window.listFooterRect = window.formArea;
    if (window.listMode) {
        window.listFooterRect.top = static_cast<int16_t>(
            window.formArea.bottom - (window.listFooterBottom - window.listFooterTop));
    }
    window.bandArea = window.listFooterRect;
    bool noButton = true;
    const ActiveObjectReset reset =
        InDialogMode(window) ? ActiveObjectReset::Keep : ActiveObjectReset::Reset;
    // The first pass makes the controls and also reports through noButton, which decides on the
    // hosted view just below.
    PrepareActiveObjects(window.pageObjects, window.areaControls, window.areaControlCount,
                         window.listFooterTop, window.listFooterBottom, &noButton, reset,
                         ReuseControls::No, &window);
    window.hasHostedView = noButton && !InDialogMode(window);
    if (window.listMode) {
        // The geometry is computed between the two passes, as the objects have to be prepared
        // again once the bands are known. The second pass reuses the controls, or they would be
        // made twice, and passes null for noButton so that the first answer stands.
        ComputeListGeometry(window, ListGeometry::Full);
        PrepareActiveObjects(window.pageObjects, window.areaControls, window.areaControlCount,
                             window.listFooterTop, window.listFooterBottom, nullptr, reset,
                             ReuseControls::Yes, &window);
    }
}

// A form shown as a dialog keeps its window's title, unless that is still the name the process's
// window was made with, which means nothing to users: the form's title, else its table's name,
// takes its place.
void TitleOverProcessName(FormWindow& window) {
    const WindowPtr target = window.window;
    if (target == nullptr || target != CurrentProcess->ownWindow || window.formObjects == nullptr) {
        return;
    }
    // A title given by a method stands, and so does a title that no longer matches the process's
    // name, as someone has changed it since.
    if (!TitleGivenByMethod(target).empty() ||
        target->title.View() != CurrentProcess->name.View()) {
        return;
    }
    PString255 title(ObjectOf(window.formObjects).name);
    // A name that starts with a colon refers to an indexed string. It is resolved before the test
    // for an empty title, so a reference that yields nothing falls back to the table's name.
    if (title.View().starts_with(':')) ResolveIndexedStringRef(title);
    const TableNumber table = OwningTable(window);
    if (title.View().empty() && IsTableNumber(table)) title = PString255(TableName(table));
    if (!title.View().empty()) SetWindowTitleIfChanged(target, title);
}

void SetWindowTitle(FormWindow& window) {
    // Lists, query forms and dialogs leave the title alone here.
    if (!IsInputForm(window) || InDialogMode(window)) return;
    if (window.keepTitle) return TitleOverProcessName(window);
    const TableNumber table = OwningTable(window);
    if (window.window == nullptr || !IsTableNumber(table)) return;
    // A title given by a method comes before the one built from the message.
    if (const PStringView given = TitleGivenByMethod(window.window); !given.empty()) {
        return SetWindowTitleIfChanged(window.window, given);
    }
    PString255 title = toolbox::GetIndexedString(kTitleMessages, kInputTitleItem);
    const std::string_view text = title.View();
    // The first '^' stands for the table's name: "Entry in ^." for the table Orders gives "Entry
    // in Orders." A text without the mark gets the name added at its end, with no space put
    // between.
    const size_t mark = text.find('^');
    std::string made = mark == std::string_view::npos
                           ? std::string(text) + std::string(TableName(table))
                           : std::string(text.substr(0, mark)) + std::string(TableName(table)) +
                                 std::string(text.substr(mark + 1));
    SetWindowTitleIfChanged(window.window, PString255(made));
}

void LoadCodeLists(FormWindow& window) {
    if (InDialogMode(window) || window.tableFields == nullptr) return;
    window.tableCodeId = window.tableFields->codeResourceId;
    LoadFormCodeList(window.tableCodeId);
    // The loader leaves list and count in globals, so this pair must be taken before the form's
    // list is loaded below, or the table's list would be lost.
    window.tableCodeList = std::exchange(LoadedCodeList, nullptr);
    window.tableCodeCount = std::exchange(LoadedCodeCount, int16_t{0});
    const FormListEntry* entry = FormEntryOf(window);
    window.formCodeId = entry != nullptr ? entry->codeId : 0;
    LoadFormCodeList(window.formCodeId);
    window.formCodeList = std::exchange(LoadedCodeList, nullptr);
    window.formCodeCount = std::exchange(LoadedCodeCount, int16_t{0});
    if (window.listMode) {
        // The header's and each row's display events run the output form's method.
        CurrentFormState().list.formMethodNumber = window.formCodeId;
        // Replaces the state captured in StartWorkingState, which was taken before the method
        // number was known.
        CaptureListDisplayState(window.listState[0]);
    }
}

// The record the window shows once the methods have run: a subrecord or a list takes its own
// path again, an input form the table's current record.
void TakeRecordAgain(FormWindow& window) {
    if (InDialogMode(window)) return;
    // A method may have loaded another record, and the one held by the window would then be stale.
    // Callers copy window.record to the context right after this, so that both name the same
    // record.
    if (window.subrecordEntry || window.listMode) {
        RefreshWindowRecord(window);
    } else if (IsTableNumber(window.tableNumber)) {
        window.record = TableStateOf(window.tableNumber).record;
    }
}

void RunLoadMethods(FormEventContext& context) {
    FormWindow& window = *context.window;
    // Window depth and printing state are noted before any method runs, since CleanUpAfterMethods
    // goes back to them; the two functions belong together as a pair. A window that is neither a
    // dialog nor has table fields runs no method.
    window.savedWindowDepth = static_cast<int16_t>(ProcessWindowDepth());
    window.printingAtOpen = IsPrintingOwner();
    if (InDialogMode(window)) {
        RunDialogLoadMethods(window.formObjects, window.formCodeList, window.formCodeCount,
                             window.formCodeId, &window);
    } else if (window.tableFields != nullptr) {
        RunFormLoadMethods(*window.tableFields, window.record, window.formNumber,
                           window.recordNumber, window.tableNumber, window.pageObjects, &window);
    }
}

// Methods run by the load event may print and open windows; the form keeps neither.
void CleanUpAfterMethods(FormWindow& window) {
    EndPrintingUnlessKept(window);
    // With a depth of 2 noted and two more windows opened by the methods, the depth is 4 and the
    // upper two are closed.
    CloseProcessWindowsDownTo(window.savedWindowDepth);
}

void ShowFirstValues(FormEventContext& context) {
    FormWindow& window = *context.window;
    // A query form shows no record, so it runs no load methods and gets no first values.
    if (window.queryMode) return;
    CurrentFormState().drawRect = window.formArea;
    BeginFormDisplay(window.pageObjects, window.record.get());
    RunLoadMethods(context);
    // Runs after the methods, so that the objects show what these assigned. Defaults are Off,
    // because an input form opening on page 1 had them in TakeLoadedForm, and they must not cover
    // values set since.
    InitFormObjectValues(window.tableFields, window.record.get(), window.formObjects,
                         NewRecordDefaults::Off, PluginLoadFlag::Off, ObjectSetUp::Everything);
    TakeRecordAgain(window);
    context.record = window.record;
    CleanUpAfterMethods(window);
    // The global drawing offsets go to 0 together with the scroll, so that the values below are
    // drawn where the unscrolled form has them.
    DrawOffsetH = 0;
    DrawOffsetV = 0;
    window.scrollH = 0;
    window.scrollV = 0;
    RedrawFormValues(window.pageObjects, window.tableFields, window.record.get(), nullptr, nullptr,
                     window.tableNumber, &window);
    if (window.window != nullptr) {
        // Invalidation acts on the current port, so the window's port is made current for this
        // call.
        const ScopedPort port(window.window);
        toolbox::InvalidateRect(window.window->portRect);
    }
}

// A panel at the left moves the port's origin: the window's rectangles, which the scroll bars are
// placed by, are taken to the new coordinates. Their left edges stay at the form's 0.
void FollowOrigin(FormWindow& window, const Rect& portBefore) {
    // For a panel 100 wide, a port from 0 to 400 becomes one from -100 to 300. dh is then -100, so
    // the right edges move from 400 to 300 while the left ones stay at 0: the form has lost the
    // panel's width.
    const Rect port = PortRect(window);
    const int dh = port.left - portBefore.left;
    const int dv = port.top - portBefore.top;
    if (dh == 0 && dv == 0) return;
    for (Rect* rect : {&window.windowRect, &window.formArea}) {
        const int16_t left = rect->left;
        *rect = rect->Moved(dh, dv);
        rect->left = left;
    }
}

void MakeScrollBars(FormWindow& window) {
    if (window.window == nullptr) return;
    const Rect& area = window.windowRect;
    const int maxBottom = GetObjectsMaxBottom(window.pageObjects);
    const int maxRight = GetObjectsMaxRight(window.pageObjects);
    const bool bothShown = ShowsVerticalBar(window) && ShowsHorizontalBar(window);
    // With both bars shown, each stops short of the corner where they would meet. For a window
    // rectangle of 400 by 300 the vertical bar ends at 286 and the horizontal one at 386; a bar
    // alone runs to 301 or 401.
    const int corner = bothShown ? -14 : 1;
    const Rect vertical = ShowsVerticalBar(window) ? Rect(area.top - 1, area.right - 15,
                                                          area.bottom + corner, area.right + 1)
                                                   : kParkedScrollBar;
    const Rect horizontal = ShowsHorizontalBar(window)
                                ? Rect(area.bottom - 15, -1, area.bottom + 1, area.right + corner)
                                : kParkedScrollBar;
    // A page smaller than the form area gives a negative extent, which becomes 0, so the bar can't
    // move. The upper bound keeps the value within 16 bits.
    const auto range = [](int extent) {
        return static_cast<int16_t>(std::clamp(extent, 0, 32767));
    };
    // The range is what reaches past the form area: objects down to 700 with an area ending at 285
    // give a maximum of 415. The control is made even when its bar is parked, so that it can be
    // moved into view later without being created.
    window.vScrollBar =
        toolbox::NewControl(window.window, vertical, "", ControlShown::Yes, 0, 0,
                            range(maxBottom - window.formArea.bottom), kScrollBar, 0);
    // The form area is in the port's coordinates as they are now, which a panel at the left has
    // already moved by its width.
    window.hScrollBar = toolbox::NewControl(window.window, horizontal, "", ControlShown::Yes, 0, 0,
                                            range(maxRight - window.formArea.right), kScrollBar, 0);
}

void SetUpControls(FormEventContext& context) {
    FormWindow& window = *context.window;
    ShowPageControls(window, window.currentPage);
    // The origin is put to 0 and the port noted before the panel is made, because FollowOrigin
    // works out the shift by comparing the port before and after.
    window.originH = 0;
    const Rect portBefore = PortRect(window);
    if (window.hasHostedView) {
        LayOutHostedView(context);
        CreateFormWindowPanel(window);
    } else {
        DisposeFormWindowPanel(window);
    }
    FollowOrigin(window, portBefore);
    // A panel at the left narrows the room the page has.
    FitFormAreaToPage(window);
    // The bars come last: both the panel and the fitting above change the rectangles and the
    // choice of bars that they are made from.
    MakeScrollBars(window);
    if (window.listMode) {
        window.scrollH = 0;
        // Puts the lower marker 15 pixels above the window's bottom edge. With the marker at 60
        // and the bottom at 300 the scroll is -225, and 60 less -225 is 285.
        window.scrollV =
            static_cast<int16_t>(window.listFooterBottom + 15 - window.windowRect.bottom);
    } else {
        window.scrollH = 0;
        window.scrollV = 0;
    }
}

// The window takes the form's header, its first page and its geometry; an input form's objects
// take their first values.
void TakeLoadedForm(FormEventContext& context) {
    FormWindow& window = *context.window;
    const FormListEntry* entry = FormEntryOf(window);
    // 0 means that the form brings no menu bar; a dialog leaves the current one in place.
    window.formMenuBar = InDialogMode(window) || entry == nullptr ? 0 : entry->menuBar;
    TakeFormHeader(window);
    NoteTableShown(window);
    // Made once and kept, so opening again with the same FormWindow does not replace it.
    if (window.nestedEntry == nullptr) window.nestedEntry = NewFormWindow();
    window.opened = true;
    window.recordTouched = window.record != nullptr && window.record->changed.test(0);
    // A page already chosen is kept. The page must be settled here, since the objects of the page,
    // and from them the geometry and the bars, depend on it.
    if (window.currentPage == 0)
        window.currentPage = InDialogMode(window) ? window.requestedPage : 1;
    window.pageObjects = GetPageObjects(window.formObjects, window.currentPage);
    SetUpGeometry(window);
    BuildEntryEndingKeys(context);
    FitDialogButtons(window);
    if (IsInputForm(window) && window.currentPage == 1) {
        // This call asks for the plug-ins to be loaded; the later ones in ShowFirstValues and
        // BeginRecord pass Off.
        InitFormObjectValues(window.tableFields, window.record.get(), window.formObjects,
                             NewRecordDefaults::On, PluginLoadFlag::On, ObjectSetUp::Everything);
    }
    ResetFormVariables(window.formObjects);
    PrepareBands(context);
}

// The form is shown with no entry yet: its buttons, menu bar, title, lists, values and controls.
void ShowLoadedForm(FormEventContext& context) {
    FormWindow& window = *context.window;
    // There is no entry until StartFormEntry, so the buttons are updated below for a form in which
    // nothing is being entered.
    window.entryObject = nullptr;
    window.entryList = nullptr;
    window.entryText = nullptr;
    UpdateAutomaticButtons(window.pageObjects, context);
    RedrawEntryPluginArea(context);
    // The number may be negative; its sign is dropped before the bar is asked for.
    if (window.formMenuBar != 0) AcquireMenuBar(std::abs(window.formMenuBar));
    if (window.listMode && IsTableNumber(window.tableNumber)) {
        // A list begins with no current record held, as its rows show the records of the
        // selection.
        UnloadCurrentRecord(window.tableNumber);
    }
    SetWindowTitle(window);
    // Must come before the values are shown: for a list it sets the form method's number that the
    // display events run.
    LoadCodeLists(window);
    ShowFirstValues(context);
    SetUpControls(context);
}

// An input form places the entry, unless a page change is on its way; a query form keeps one
// text to each field; a list is laid out.
void StartFormEntry(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (IsInputForm(window)) {
        // Placing the entry on a page about to be replaced would be wasted, and it is left to the
        // page change.
        if (window.pendingPage < 0) ChooseEntryObject(context);
        UpdateAutomaticButtons(window.pageObjects, context);
    } else if (window.queryMode && window.tableFields != nullptr) {
        // One slot for each field of the table, all null: nothing has been entered to search for
        // yet.
        window.queryFieldValues.assign(static_cast<size_t>(window.tableFields->FieldCount()),
                                       nullptr);
    } else if (window.listMode && !window.resizeObjects) {
        // A list whose objects follow the window is not laid out here, as SetUpLoadedForm has just
        // done it.
        RelayoutForm(context, ResizeEvent::Deferred);
    }
}

void SetUpLoadedForm(FormEventContext& context) {
    FormWindow& window = *context.window;
    TakeLoadedForm(context);
    ShowLoadedForm(context);
    window.rowEntryAreaIndex = 0;
    std::fill(std::begin(window.relatedTables), std::end(window.relatedTables), uint8_t{0});
    BuildPageAreas(context);
    if (window.resizeObjects && !InDialogMode(window)) {
        const auto& header = ObjectAs<FormHeader>(window.formObjects);
        // The objects still lie as they were designed, so the size to grow from is the form's own,
        // not the port's. A form designed 300 wide in a port of 400 has grown by 100.
        // StartFormEntry comes after this, so the entry is placed on objects already moved.
        window.formSize = Rect(0, 0, header.height, header.width);
        RelayoutForm(context, ResizeEvent::Deferred);
    }
    StartFormEntry(context);
    UpdateWindowKeyFocus(context);
    // Set last, when objects, controls and entry all exist.
    window.drawn = true;
}

// ---- Beginning a record

void ClearRecordMarks(FormWindow& window) {
    // pendingPage is not among the marks cleared here: BeginRecord still reads it to see whether a
    // page change is waiting.
    window.dropPending = false;
    window.deliveringDrop = false;
    window.recordModified = false;
    window.seenEntryObject = nullptr;
    window.areaUpdateStamp = 0;
    window.pendingDraw = false;
    window.pendingFocusObject = nullptr;
    window.pendingLeaveEntry = false;
    window.undoAvailable = false;
    window.hierListEditing = false;
    window.objectEdited = true;
    window.frontReady = true;
    window.done = false;
    window.cancelled = false;
    window.rowEntryAreaIndex = 0;
    window.fullFormBusy = false;
    window.ownRecordInFullForm = false;
    window.previousEntryObject = nullptr;
}

void ResetScrollingForRecord(FormEventContext& context) {
    FormWindow& window = *context.window;
    window.previousScrollH = window.scrollH;
    window.previousScrollV = window.scrollV;
    if (!IsInputForm(window)) return;
    // The old scroll is saved before it is set to 0, because ApplyScrollToControls moves the
    // controls by the difference. With scrollV at 120 they move down by 120; in the other order
    // the difference would be 0 and they would stay behind. A list returned above and keeps its
    // scroll.
    window.savedScrollH = window.scrollH;
    window.savedScrollV = window.scrollV;
    window.scrollH = 0;
    window.scrollV = 0;
    ApplyScrollToControls(context);
    if (window.vScrollBar != nullptr) toolbox::SetControlValue(window.vScrollBar, 0);
    if (window.hScrollBar != nullptr) toolbox::SetControlValue(window.hScrollBar, 0);
}

// The rows of every included list start over for the record shown.
void RecountIncludedLists(FormEventContext& context) {
    FormWindow& window = *context.window;
    for (IncludedListArea& area : window.includedListAreas) {
        // The former record's rows mean nothing for the new one, so the current row becomes -1,
        // for none, and the cached column values are disposed of.
        area.currentRecord = nullptr;
        area.currentRow = -1;
        area.firstVisibleRow = 0;
        DisposeListColumnCaches(area.columnCaches);
        // The rows are the selection of a related table or, when there is none, the selected
        // subrecords of the area's object.
        const TableNumber related = RelatedTableOfArea(area);
        const int count = related != 0 ? TableStateOf(related).selection.Count()
                                       : CountSelectedSubrecords(area.object, context);
        // The row count is a 16-bit number, so a selection of 50000 shows as 32000 rows.
        area.rowCount = static_cast<int16_t>(std::clamp(count, 0, 32000));
        if (area.scrollBar != nullptr) {
            // The value goes to 0 before the maximum changes, so that it never lies above a
            // smaller maximum.
            toolbox::SetControlValue(area.scrollBar, 0);
            toolbox::SetControlMaximum(area.scrollBar, area.rowCount);
        }
    }
}

}  // namespace

// Used for dialogs and table forms alike. The error variable is set after the alert, so a method
// that asked for the form can test it.
void ReportFormNotLoaded(FormEventContext&) {
    ShowAttentionAlert(toolbox::GetIndexedString(kFormMessages, kFormNotLoadedItem).View());
    ErrorVariable = kFormNotLoaded;
}

void OpenFormWindow(FormEventContext& context) {
    FormWindow& window = *context.window;
    // These three come before the form is loaded: TakeProcessState clears the object chain of a
    // window that is not a dialog, and would drop a form loaded earlier.
    StartWorkingState(window);
    TakeProcessState(window);
    ClearMarks(window);
    if (InDialogMode(window)) {
        // A dialog may come with its objects already made; they are then used as they are. A
        // dialog passes neither the form list nor the access checks of FindAndLoadForm.
        if (window.formObjects == nullptr) {
            LoadForm(window.dialogContext->formId);
            window.formObjects = std::exchange(LoadedFormObjects, nullptr);
        }
        if (window.formObjects == nullptr) {
            ReportFormNotLoaded(context);
            return EndCancelled(window);
        }
    } else if (!FindAndLoadForm(context)) {
        return EndCancelled(window);
    }
    context.tableFields = window.tableFields;
    context.record = window.record;
    SetUpLoadedForm(context);
    // What the opening itself has put into the form does not count as a change.
    window.valuesChanged = false;
    // An update asked for during the opening is drawn now that the form is complete. With a page
    // above 1 pending the request is dropped, since page 1 would be drawn just to be replaced; -1,
    // no page pending, draws.
    if (window.updatePending && window.opened) {
        if (window.pendingPage <= 1) {
            DrawFormPage(context);
        } else {
            window.updatePending = false;
        }
    }
}

void BeginRecord(FormEventContext& context) {
    FormWindow& window = *context.window;
    ClearRecordMarks(window);
    // Noted before the methods run, since they may resize the window; compared at the end to see
    // whether a new layout is needed.
    const Rect portAtStart = PortRect(window);
    if (!InDialogMode(window)) NoteTableShown(window);
    ResetScrollingForRecord(context);
    // These lines just drop the references. LeaveRecord is what disposes of the entry's text, so
    // it has to have run for the record before.
    window.entryObject = nullptr;
    window.entryList = nullptr;
    window.entryText = nullptr;
    RedrawEntryPluginArea(context);
    context.tableFields = window.tableFields;
    context.record = window.record;

    if (IsInputForm(window)) {
        // Defaults for a new record are given only when the record's changed bit 0 is set; a
        // window without a record counts as untouched.
        const bool touched = window.record != nullptr && window.record->changed.test(0);
        InitFormObjectValues(window.tableFields, window.record.get(), window.formObjects,
                             touched ? NewRecordDefaults::On : NewRecordDefaults::Off,
                             PluginLoadFlag::Off, ObjectSetUp::Everything);
        BeginFormDisplay(window.pageObjects, window.record.get());
    }
    ResetFormVariables(window.formObjects);
    UpdateAutomaticButtons(window.pageObjects, context);

    RunLoadMethods(context);
    // Record first, then context, then clean-up: the steps below read both the window's record and
    // the context's.
    TakeRecordAgain(window);
    context.record = window.record;
    CleanUpAfterMethods(window);
    RedrawEntryPluginArea(context);

    if (IsInputForm(window)) {
        // Counted after the methods, which may have changed the selections that the lists show.
        RecountIncludedLists(context);
        RedrawFormValues(window.pageObjects, window.tableFields, window.record.get(), nullptr,
                         nullptr, window.tableNumber, &window);
        if (window.hasHostedView) ResetHostedView(context);
        UpdateFormWindowPanel(window);
        ResetTextScrollBars(context);
        window.pendingFocusObject = FirstEntryObject(context, EntryChainScope::CurrentPageFirst);
        // Without an enterable object, or with a page change waiting, no entry is placed.
        if (window.pendingFocusObject != nullptr && window.pendingPage < 0) {
            ChooseEntryObject(context);
        }
        UpdateAutomaticButtons(window.pageObjects, context);
    }
    window.valuesChanged = false;
    if (PortRect(window) != portAtStart) {
        RelayoutForm(context, ResizeEvent::Deferred);
        if (window.window != nullptr) toolbox::InvalidateRect(window.window->portRect);
    }
    // Taken after the layout, which may need the former size to tell how far the window has grown.
    window.formSize = PortRect(window);
}

void LeaveRecord(FormEventContext& context) {
    FormWindow& window = *context.window;
    // A plug-in area is left through LeaveEntryObject while it is still the entry. The result is
    // ignored, as the record is left whatever the area answers.
    if (IsPluginAreaObject(window.entryObject)) {
        [[maybe_unused]] const bool left = LeaveEntryObject(LeaveList::No, context);
    }
    if (window.entryText != nullptr) {
        // While a hierarchical list is edited, the text is given up by releasing the hosted area;
        // disposing of it here as well would free it twice. In either case the pointer is cleared,
        // so nothing below can use it.
        if (window.hierListEditing) {
            ReleaseHostedArea(window.entryObject);
        } else {
            toolbox::TextEditDispose(window.entryText);
        }
        window.entryText = nullptr;
    }
    // The Close event's methods must see the record as it is now, so it is refreshed before they
    // run.
    RefreshWindowRecord(window);
    if (window.tableFields != nullptr) {
        RunFormEventMethods(*window.tableFields, window.record, window.formNumber,
                            window.formNumber, window.recordNumber, window.tableNumber,
                            FormEvent::Close);
    }
    // The counterpart of NoteTableShown: the bit is cleared only if it was off before this window
    // set it.
    if (!InDialogMode(window) && !window.tableAlreadyShown) {
        const TableNumber table = OwningTable(window);
        if (table > 0) CurrentFormState().tablesShownInForms.reset(static_cast<size_t>(table));
    }
    FreeEnteredTextCopy(context);
    CloseFormObjects(window.formObjects);
    window.pageObjects = GetPageObjects(window.formObjects, window.currentPage);
}

// No value means that lines can't be counted for this object, and the caller leaves its bar alone.
// 0 is a real answer: an active object of a countable type whose variable holds no text.
std::optional<int> CountObjectTextLines(Handle object, const FieldArray* fields,
                                        const RecordBuffer* values) {
    const FormObject& record = ObjectOf(object);
    if (record.kind == FormObjectKind::Field) {
        const auto& field = static_cast<const FieldObject&>(record);
        // A field that names its own table is read from that table's current record, not from the
        // fields and values passed in; with table 0 the passed ones are used.
        if (field.table != 0 && IsTableNumber(field.table)) {
            fields = &TableFields(field.table);
            values = TableStateOf(field.table).record.get();
        }
        if (fields == nullptr || values == nullptr || !fields->HasField(field.field) ||
            fields->Field(field.field).type != FieldType::Text) {
            return std::nullopt;
        }
        return CountTextLines(FieldValueText(GetRecordFieldValue(*values, field.field)), field.rect,
                              field.font, field.size, field.style);
    }
    if (record.kind != FormObjectKind::Active) return std::nullopt;
    const auto& active = static_cast<const ActiveObject&>(record);
    if (active.objectType != active_type::kEnterable &&
        active.objectType != active_type::kNonEnterable) {
        return std::nullopt;
    }
    const OwnedValue value = GetObjectVariable(object);
    if (value->type != ValueType::Text) return 0;
    return CountTextLines(GetValueCellText(*value), active.rect, active.font, active.size,
                          active.style);
}

void ResetTextScrollBars(FormEventContext& context) {
    FormWindow& window = *context.window;
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        const ControlHandle bar = ObjectScrollBar(object);
        // Objects without a scroll bar are passed over, and so are those whose lines can't be
        // counted, which keep their bar's range and position.
        if (bar == nullptr) continue;
        const std::optional<int> lines =
            CountObjectTextLines(object, window.tableFields, window.record.get());
        if (!lines) continue;
        // The range is the number of lines in the new text, and the bar goes back to the top: a
        // text of 12 lines gives a maximum of 12 and a value of 0.
        toolbox::SetControlMaximum(bar, *lines);
        toolbox::SetControlValue(bar, 0);
    }
}

}  // namespace kz
