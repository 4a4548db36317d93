/*
 * Sets up form windows for a process that has no screen, and takes them down again. Preparation
 * makes an invisible window, resets the entry state, finds and loads the form and its code, picks
 * the page and ends with the load methods. The loaders leave their results in variables shared by
 * the process, from which the window takes them over. A page change closes the window partially
 * and prepares it again: form and code lists stay on the FormWindow, while the invisible window is
 * made anew. Failures are reported through the window's flags, which the close reads to decide
 * whether the Close methods run.
 */
#include "forms/runtime/browser/no_screen.h"

#include <algorithm>
#include <utility>

#include "db/engine/records/transactions.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "editors/users/access.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/events/method_state.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/pages.h"
#include "language/errors.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/windows/window_utilities.h"

namespace kz {

namespace {

constexpr Rect kInvisibleBounds{50, 50, 300, 300};
constexpr RuntimeErrorItem kFormAccessErrorItem = 22;
constexpr int kButtonTitleMargin = 20;

bool InDialogMode() {
    return CurrentProcess->inDialog;
}

// The first preparation forgets any form and notes what the window opens from.
void NoteOpening(FormWindow& window) {
    window.formObjects = nullptr;
    // The path is read by exchanging it for an empty one, so it has to be put back at once.
    const std::vector<int16_t> path = ExchangeSubtablePath({});
    ExchangeSubtablePath(path);
    window.subrecordPathAtOpen = {};
    // At most six levels are noted: a path of eight gives depth 6, and only its first six fields
    // are copied.
    window.subrecordPathAtOpen.depth = static_cast<int16_t>(std::min<size_t>(path.size(), 6));
    std::copy_n(path.begin(), window.subrecordPathAtOpen.depth, window.subrecordPathAtOpen.fields);
    window.subtableNode = &FindSubtableNode(*window.tableFields);
    window.transactionNoteCopy = InTransaction();
    if (window.tableNumber > 0) {
        window.recordStampSeen = static_cast<int32_t>(TableStateOf(window.tableNumber).recordStamp);
    }
}

// A form set on the subtable node wins over the table's default, and 0 means none is set. With
// outputForm 0 and defaultOutputForm 3, a list window gets form 3.
int16_t ChosenForm(const FormWindow& window) {
    const SubtableNode& node = FindSubtableNode(*window.tableFields);
    const TableFormList& forms = *window.tableFields->formList;
    if (window.listMode) return node.outputForm != 0 ? node.outputForm : forms.defaultOutputForm;
    return node.inputForm != 0 ? node.inputForm : forms.defaultInputForm;
}

// With opened false, the close skips the Close methods. The invisible window stays in
// window.window until that close disposes of it.
void EndUnopened(FormWindow& window) {
    window.done = window.cancelled = true;
    window.opened = false;
}

// Loads the form, unless the user's groups keep it from them, which is an error as on screen.
bool LoadWindowForm(FormWindow& window, const FormListEntry& entry) {
    // Checked before loading, so a refused user's window never receives the form.
    if (!CurrentUserInGroup(entry.accessGroup)) {
        RaiseRuntimeError(kFormAccessErrorItem, kAccessDenied);
        return false;
    }
    window.formResourceId = entry.formId;
    LoadForm(entry.formId);
    // Taking the chain leaves the shared variable null, so the window alone is left to dispose of
    // it.
    window.formObjects = std::exchange(LoadedFormObjects, nullptr);
    if (window.formObjects == nullptr) return false;
    window.formMenuBar = entry.menuBar;
    return true;
}

// Both code lists arrive through the same shared variables, so the table's list must be taken
// before the form's is loaded over it.
void LoadWindowCode(FormWindow& window, const FormListEntry& entry) {
    window.tableCodeId = window.tableFields->codeResourceId;
    LoadFormCodeList(window.tableCodeId);
    window.tableCodeList = std::exchange(LoadedCodeList, nullptr);
    window.tableCodeCount = std::exchange(LoadedCodeCount, int16_t{0});
    window.formCodeId = entry.codeId;
    LoadFormCodeList(window.formCodeId);
    window.formCodeList = std::exchange(LoadedCodeList, nullptr);
    window.formCodeCount = std::exchange(LoadedCodeCount, int16_t{0});
    InitPluginAreasOfForm(window);
}

// Gives the button the title, widening it to the left when the title does not fit. Answers by how
// many pixels it grew.
int FitButton(Handle object, PStringView title) {
    // The width is measured in the current port, which the caller must have set; font, size and
    // style have to be the button's own before StringWidth runs.
    ActiveObject& button = ObjectAs<ActiveObject>(object);
    toolbox::SetTextFont(button.font);
    toolbox::SetTextSize(button.size);
    toolbox::SetTextFace(static_cast<TextFace>(button.style));
    button.format = PString255(title.substr(0, std::min<size_t>(title.size(), 80)));
    const int wanted = toolbox::StringWidth(button.format) + kButtonTitleMargin;
    // The right edge stays put. For a button from 100 to 160 and a title 70 wide, wanted is 90,
    // grown is 30 and left becomes 70. A shorter title never shrinks the button.
    const int grown = wanted - button.rect.Width();
    if (grown <= 0) return 0;
    button.rect.left = static_cast<int16_t>(button.rect.right - wanted);
    return grown;
}

// The record list that the page shows runs the output form's method for its header and each row,
// and is measured from its own first row and left edge.
void GiveListContextTheForm(FormWindow& window) {
    ListDisplayState& list = CurrentFormState().list;
    list.formMethodNumber = window.formCodeId;
    list.formMethodCode = window.formCodeList;
    list.formMethodWord = window.formCodeCount;
    list.listForm = window.formObjects;
    list.vScroll = 0;
    list.hScroll = 0;
    // Captured after the assignments, so that slot 0 includes this form, its method and the zero
    // scroll.
    CaptureListDisplayState(window.listState[0]);
}

// The process's list context must not keep a closed list's form or method.
void TakeFormFromListContext(const FormWindow& window) {
    ListDisplayState& list = CurrentFormState().list;
    // Another list may have taken over the context since; its form must then stay.
    if (list.listForm != window.formObjects) return;
    list.listForm = nullptr;
    list.formMethodNumber = 0;
    list.formMethodCode = nullptr;
    list.formMethodWord = 0;
}

// The window starts each preparation with no entry, no pending end and no rows in the full form.
void ResetOffscreenEntry(FormWindow& window) {
    window.pendingFocusObject = nullptr;
    window.pendingLeaveEntry = false;
    window.done = window.cancelled = false;
    window.pendingPage = -1;
    window.leavingEntry = false;
    // A window without a record counts as untouched.
    window.recordTouched = window.record != nullptr && window.record->changed.test(0);
    window.entryObject = nullptr;
    window.entryList = nullptr;
    window.includedListCount = 0;
    window.lastMenuCommand = 0;
    window.ownRecordInFullForm = false;
    window.rowEntryAreaIndex = 0;
}

// The table's form that the window shows, loaded at the opening. Null when the table has no such
// form or it could not be loaded.
const FormListEntry* LoadTableForm(FormWindow& window, bool first) {
    if (window.tableFields == nullptr || window.tableFields->formList == nullptr) return nullptr;
    if (first) NoteOpening(window);
    if (window.listMode) CaptureListDisplayState(window.listState[1]);
    // Chosen only while the number is 0, so a number already set, such as the one from the
    // opening, survives a page change.
    if (window.formNumber == 0) window.formNumber = ChosenForm(window);
    if (window.queryMode)
        window.queryFieldValues.assign(window.tableFields->descriptors.size(), {});
    const FormListEntry* entry = window.tableFields->formList->Find(window.formNumber);
    if (entry == nullptr) return nullptr;
    if (first && !LoadWindowForm(window, *entry)) return nullptr;
    return entry;
}

// The variables of buttons and boxes exist, at 0, before the load methods run, as on screen: a
// method that disables one finds it.
void RunOffscreenLoadMethods(FormWindow& window, bool first, bool dialog) {
    // Skipped on a page change, which would otherwise lose the values the variables hold by then.
    if (first) {
        ResetFormVariables(window.formObjects);
        GiveThirdStates(window.formObjects);
    }
    if (dialog) {
        RunDialogLoadMethods(window.formObjects, window.formCodeList, window.formCodeCount,
                             window.formCodeId, &window);
    } else {
        RunFormLoadMethods(*window.tableFields, window.record, window.formNumber,
                           window.recordNumber, window.tableNumber, window.pageObjects, &window);
    }
}

}  // namespace

void PrepareFormWindowOffscreen(FormWindow& window, OffscreenPreparation preparation) {
    const bool first = preparation == OffscreenPreparation::Open;
    const bool dialog = InDialogMode();
    // Made before the checks that can fail, so an unopened window also has one to dispose of.
    window.window =
        NewWindowOnScreen(nullptr, kInvisibleBounds, "", false, 0, kInFrontOfAll, false, 0);
    // Must precede those checks: it clears done and cancelled, which EndUnopened sets.
    ResetOffscreenEntry(window);
    // A dialog's form is loaded by the dialog service, and belongs to no table.
    const FormListEntry* entry = nullptr;
    if (!dialog) {
        entry = LoadTableForm(window, first);
        if (entry == nullptr) return EndUnopened(window);
    }
    if (window.formObjects == nullptr) return EndUnopened(window);
    window.opened = true;

    if (window.currentPage == 0) window.currentPage = 1;
    const std::span<FormPage> pages = FormPages(window.formObjects);
    // Index 0 is not a page to show, so three entries allow pages 1 and 2. A page out of range
    // undoes the opened flag set above.
    if (static_cast<size_t>(window.currentPage) >= pages.size()) return EndUnopened(window);
    window.pageObjects = pages[static_cast<size_t>(window.currentPage)].first;
    FitDialogButtons(window);
    // Works on the page's own chain, before GetPageObjects replaces it with the ordered one.
    PrepareChoiceLists(window.pageObjects);
    window.pageObjects = GetPageObjects(window.formObjects, window.currentPage);
    // Has to come before the list context is filled, which copies the form's code list from the
    // window.
    if (entry != nullptr && first) LoadWindowCode(window, *entry);
    window.disposableObject = nullptr;
    if (window.listMode && !dialog) GiveListContextTheForm(window);
    RunOffscreenLoadMethods(window, first, dialog);
}

void FitDialogButtons(FormWindow& window) {
    if (!InDialogMode() || window.formObjects == nullptr) return;
    const Handle accept = FindObjectByName(window.formObjects, "bOK");
    const Handle cancel = FindObjectByName(window.formObjects, "bCancel");
    // FitButton measures text in the current port and changes its font; the previous port returns
    // when the scope ends.
    const ScopedPort port(window.window);
    int grown = 0;
    if (accept != nullptr && !window.okTitle.empty()) grown = FitButton(accept, window.okTitle);
    if (cancel == nullptr) return;
    // The move comes before the button's own fitting. If "bOK" grew by 30, a "bCancel" from 200 to
    // 260 goes to 170 to 230; a title that needs 75 then sets its left to 155.
    if (grown > 0) {
        ActiveObject& button = ObjectAs<ActiveObject>(cancel);
        button.rect = button.rect.Moved(-grown, 0);
    }
    if (!window.cancelTitle.empty()) FitButton(cancel, window.cancelTitle);
}

void CloseFormWindowNoScreen(FormWindow& window, NoScreenClose close) {
    RefreshWindowRecord(window);
    // Runs on a page change as well as on a real close. A dialog without a table has no
    // tableFields to dereference and is skipped.
    if (window.opened && window.tableFields != nullptr) {
        RunFormEventMethods(*window.tableFields, window.record, window.formNumber,
                            window.formNumber, window.recordNumber, window.tableNumber,
                            FormEvent::Close);
    }
    if (close == NoScreenClose::Close) {
        // The plug-in areas are told while the form's objects still exist.
        SendCloseToPluginAreasOfForm(window);
        // Compares the list's form with window.formObjects, so it must run before that is disposed
        // of and cleared.
        if (window.listMode) TakeFormFromListContext(window);
        if (window.formObjects != nullptr) {
            GetPageObjects(window.formObjects, 0);
            DisposeFormObjectList(window.formObjects);
        }
        window.formObjects = nullptr;
        window.pageObjects = nullptr;
        DisposeFormCodeList(window.tableCodeList, window.tableCodeCount);
        DisposeFormCodeList(window.formCodeList, window.formCodeCount);
    }
    // The member is null before the window goes, so a repeated close does not dispose of it twice.
    // A page change comes here too, since the next preparation makes a new window.
    if (window.window != nullptr) toolbox::DisposeWindow(std::exchange(window.window, nullptr));
}

}  // namespace kz
