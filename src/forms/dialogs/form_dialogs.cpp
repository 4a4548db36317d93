/*
 * Opens forms as dialog windows, runs their event rounds and closes them again. The two open
 * functions find the form's resource and its method code and hand over to BuildFormDialog, which
 * loads the objects, places and makes the window, and sends the open event. The caller then runs
 * rounds, as many as it likes; a round returns once an object is named, the window is resized or
 * the dialog ends. CloseFormDialog stores the window's place and frees everything. In a process
 * that serves a browser no window is made, and rounds wait for requests instead of events.
 * OpenDialogs holds the built dialogs, and the procedures that run during a round work through
 * fields of the form window.
 */
#include "forms/dialogs/form_dialogs.h"

#include <algorithm>
#include <vector>

#include "db/files/structure_format.h"
#include "editors/process_hooks.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/process_hooks.h"
#include "forms/runtime/browser/browser_forms.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/text_references.h"
#include "foundation/window/event_contexts.h"
#include "language/process_state.h"
#include "platform/byte_io.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/win32/frame_area.h"
#include "shell/win32/native_windows.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/services/small_services.h"
#include "ui/toolkit/text/style_sheets.h"

namespace kz {
namespace {

constexpr FourCharCode kRememberedPlaceType = "x001"_code;
// Must match the bytes that WriteRect produces, because SaveDialogWindowRect sizes the stored
// handle to this number and then copies the written rectangle into it.
constexpr int32_t kRememberedPlaceSize = 8;
// The window kind of a modal dialog's window.
constexpr int16_t kModalDialogWindowKind = 9;
// Ticks a round sleeps between events, unless the dialog's timer is faster.
constexpr uint32_t kRoundSleep = 3;

// The dialogs whose window has been built, until they close.
std::vector<DialogContext*>& OpenDialogs() {
    static std::vector<DialogContext*> dialogs;
    return dialogs;
}

bool IsOpenDialog(const DialogContext* dialog) {
    // Only the pointer is compared; the dialog itself is not read.
    return std::ranges::find(OpenDialogs(), dialog) != OpenDialogs().end();
}

// --- The window's place

std::optional<Rect> ReadRememberedPlace(PStringView dialogName) {
    if (!OpenPreferenceFile()) return std::nullopt;
    std::optional<Rect> place;
    {
        // The inner block ends before the preference file is closed, so the previous current
        // resource file is back in place by then.
        const CurrentResourceFileScope current(PreferenceFileRef);
        if (const Handle stored =
                toolbox::GetNamedResourceInCurrentFile(kRememberedPlaceType, dialogName)) {
            ByteReader reader(HandleBytes(stored));
            const Rect rect = reader.ReadRect();
            // A record too short for a whole rectangle counts as no remembered place, not as a
            // partly filled one.
            if (reader.Ok()) place = rect;
        }
    }
    ClosePreferenceFile();
    return place;
}

struct WindowPlace {
    Rect bounds;   // where the window is made, at the form's size
    Rect resized;  // the size it takes once the form is open; empty for none
};

// Works in three steps: choose the top left corner, make the bounds at the form's own size, and
// work out a second size to be applied after opening. A corner comes from the options, else from
// the remembered place, else from centring.
WindowPlace PlaceWindow(const FormHeader& form, FormWindowSize size, const DialogContext& dialog,
                        const DialogWindowOptions& options, int16_t consumedLimit) {
    const Rect frame = GetFrameContentRect();
    Rect wanted = options.bounds;
    Rect resized = options.bounds;
    bool remembered = false;
    // Bounds given by the caller win over the remembered place. Modal dialogs are left out here
    // just as SaveDialogWindowRect leaves them out.
    if (wanted.IsEmpty() && dialog.windowKind != DialogWindowKind::Modal) {
        if (const std::optional<Rect> place = ReadRememberedPlace(dialog.dialogName)) {
            wanted = *place;
            remembered = !wanted.IsEmpty();
        }
    }
    // An empty rectangle whose right edge is kPlaceAsGiven keeps its top left corner and is not
    // centred.
    if (wanted.IsEmpty() && wanted.right != kPlaceAsGiven) {
        const int left = frame.left + (frame.Width() - size.width) / 2;
        // Centred across and about a third of the way down. In an 800 by 600 frame at 0,0, a form
        // of 300 by 200 gets left 250 and top (600 - 200 - 20) / 3 + 20 = 146. The rectangle stays
        // empty here; its size is added below.
        const int top = frame.top + (frame.Height() - size.height - 20) / 3 + 20;
        wanted = Rect(top, left, top, left);
    }
    if (remembered) {
        // The user's remembered size counts only along a side that the form lets them change. A
        // 300 by 200 form with fixed height, remembered at 400 by 300, comes back at 400 by 200.
        const bool keepWidth = !form.resizable || form.fixedWidth;
        const bool keepHeight = !form.resizable || form.fixedHeight;
        const int width = keepWidth ? size.width : wanted.Width();
        const int height = keepHeight ? size.height : wanted.Height();
        resized = Rect(wanted.top, wanted.left, wanted.top + height, wanted.left + width);
    }
    // The window is made at the form's size even when another size is wanted, so the form opens
    // with its own layout and OpenWindow's later resize goes through a relayout.
    wanted = Rect(wanted.top, wanted.left, wanted.top + size.height, wanted.left + size.width);
    if (remembered) CenterRectIfOffscreen(wanted, frame);
    // CenterRectIfOffscreen may have moved the bounds, so the second rectangle is shifted to the
    // same corner.
    resized = resized.IsEmpty()
                  ? Rect{}
                  : resized.Moved(wanted.left - resized.left, wanted.top - resized.top);
    // The limit replaces one side only; the other keeps the remembered or given size, or the
    // form's own if there was none.
    if (consumedLimit == kMinimumWidthLimit && form.minWidth > 0) {
        if (resized.IsEmpty()) resized = wanted;
        resized.right = static_cast<int16_t>(resized.left + form.minWidth);
    } else if (consumedLimit == kMinimumHeightLimit && form.minHeight > 0) {
        if (resized.IsEmpty()) resized = wanted;
        resized.bottom = static_cast<int16_t>(resized.top + form.minHeight);
    }
    // An equal size is reported as empty, which spares OpenWindow a resize and a relayout that
    // would change nothing.
    const bool resizeDue = !resized.IsEmpty() && (resized.Width() != wanted.Width() ||
                                                  resized.Height() != wanted.Height());
    return {wanted, resizeDue ? resized : Rect{}};
}

PString255 WindowTitle(const FormHeader& form, PStringView title) {
    PString255 shown(form.name.View());
    // A name that starts with a colon is resolved as an indexed string reference. A lone colon is
    // too short for one and stays as it is.
    if (shown.size() > 1 && shown.View().front() == ':') ResolveIndexedStringRef(shown);
    // The caller's title is only a fallback for a form without a name of its own.
    if (shown.empty() && !ServesBrowser()) shown = PString255(title);
    return shown;
}

WindowPtr MakeWindow(const FormHeader& form, const DialogWindowOptions& options, const Rect& bounds,
                     PStringView title) {
    int16_t definition = options.definition;
    // A modal dialog in a document style is lifted to the modal layer, and the layer is only
    // raised, never lowered. When the front window is already on that layer or above, the dialog
    // box style is used instead.
    if (options.kind == DialogWindowKind::Modal &&
        (definition == kDocumentWindow || definition == kZoomDocumentWindow)) {
        if (GetNextWindowLayer() < WindowLayer::Modal) SetNextWindowLayer(WindowLayer::Modal);
        if (GetWindowLayer(toolbox::FrontWindow()) >= WindowLayer::Modal)
            definition = kDialogBoxWindow;
    }
    // The window is made hidden, so the open event and any resize are done before OpenWindow shows
    // it.
    const WindowPtr window = NewWindowOnScreen(nullptr, bounds, WindowTitle(form, title), false,
                                               definition, kInFrontOfAll, options.closeBox, 0);
    if (window == nullptr) return nullptr;
    // A non-modal dialog's window becomes one of the event loop's non-modal dialogs only when it
    // joins them; until then its process gets its events.
    if (options.kind == DialogWindowKind::Modal) window->kind = kModalDialogWindowKind;
    toolbox::SetPort(window);
    return window;
}

// The form window's fields that a dialog gives it; the rest keep their defaults.
void PrepareFormWindow(FormWindow& window, int16_t codeId) {
    window.tableFields = nullptr;
    window.tableNumber = 1;
    window.currentPage = 0;
    window.hasNextRecord = false;
    window.hasPreviousRecord = false;
    window.entryMode = true;  // a dialog takes entry; it has no record to save or delete
    window.dialogEventProcedure = nullptr;
    window.formCodeId = codeId;
    // The old list is freed first, because the fields are overwritten below when the dialog has
    // code.
    DisposeFormCodeList(window.formCodeList, window.formCodeCount);
    if (codeId != 0) {
        LoadFormCodeList(codeId);
        window.formCodeList = LoadedCodeList;
        window.formCodeCount = LoadedCodeCount;
        // The list now belongs to the form window. Clearing the globals leaves it a single owner.
        LoadedCodeList = nullptr;
        LoadedCodeCount = 0;
        // A list that did not load resets the id, so a nonzero id means that the window has a code
        // list.
        if (window.formCodeList == nullptr) window.formCodeId = 0;
    }
}

void OpenWindow(DialogContext& dialog, const DialogWindowOptions& options, const Rect& resized) {
    FormWindow& window = *dialog.formWindow;
    const WindowRecord* const previous = ProcessWindow;
    // Code that runs during the open event finds the dialog's window as the process's window; the
    // former one is put back at the end.
    if (!ServesBrowser()) ProcessWindow = window.window;
    ApplyDialogStyles(dialog);
    (void)SendFormWindowEvent(window, form_window_event::kOpen);
    // The window is tested again here and below because handling an event may have closed it.
    if (!resized.IsEmpty() && window.window != nullptr) {
        toolbox::SizeWindow(window.window, resized.Width(), resized.Height(), NewArea::Invalidated);
        (void)SendFormWindowEvent(window, form_window_event::kRelayout);
    }
    // Showing comes last, so the user sees the form at its final size and not the steps towards
    // it.
    if (!options.stayHidden && !ServesBrowser() && window.window != nullptr) {
        toolbox::ShowWindow(window.window);
        toolbox::SelectWindow(window.window);
    }
    ProcessWindow = const_cast<WindowRecord*>(previous);
}

// --- Rounds

// Whether a window activation event is one of the window events that a dialog takes only for its
// own window, as update and activate events are.
enum class WindowActivation : bool { AnyWindow, OwnWindow };

// Update and activate events, and window activations when asked, are the dialog's only when they
// name its window.
bool BelongsToDialog(const DialogContext& dialog, const EventRecord& event,
                     WindowActivation activation) {
    if (ServesBrowser()) return true;
    const bool windowEvent =
        event.what == EventKind::Update || event.what == EventKind::Activate ||
        (activation == WindowActivation::OwnWindow && event.what == EventKind::WindowActivation);
    // Mouse, key and idle events pass whichever window they name; only the window events above are
    // tied to the dialog's own window.
    return !windowEvent || event.Window() == dialog.formWindow->window;
}

// The round loops ask this before each wait, and a process that is being aborted leaves them with
// the dialog ended and cancelled.
bool RoundMustEnd() {
    return CurrentProcess->abortRequested;
}

uint32_t RoundSleep(const FormWindow& window) {
    const int32_t period = window.timerPeriod;
    // A period of 1 to 3 ticks is no longer than the normal sleep, so the round does not sleep at
    // all, nor does it for -1. A period of 60, or 0, sleeps the usual 3 ticks.
    return period == -1 || (period >= 1 && period <= 3) ? 0 : kRoundSleep;
}

bool HandleOneEvent(DialogContext& dialog, EventRecord& event, PString31& object, bool& stop,
                    DialogEventProcedure procedure, WindowActivation activation) {
    // When the event is refused, object and stop keep the values that the caller gave them.
    if (!BelongsToDialog(dialog, event, activation)) return false;
    const DialogEntered entered(dialog);
    FormWindow& window = *dialog.formWindow;
    window.dialogEventProcedure = procedure;
    // The window points at the caller's event for the length of this call only. Both fields are
    // reset below, so that no later event runs the procedure or reads an event that is gone.
    window.dialogEvent = procedure != nullptr ? &event : nullptr;
    {
        const ScopedPort port(window.window);
        // Cleared for each event, so a name found afterwards was set while this very event was
        // handled.
        window.clickedObjectName.Clear();
        // The caller's record itself is changed, so after the call it reads Idle and no longer
        // Null.
        if (event.what == EventKind::Null) event.what = EventKind::Idle;
        HandleFormWindowEvent(window, event);
    }
    window.dialogEventProcedure = nullptr;
    window.dialogEvent = nullptr;
    object = window.clickedObjectName;
    // An ended dialog that names no object does not set stop by itself here; DialogFilterEvent
    // reports the done flag separately.
    stop = !object.empty() || window.cancelled;
    return true;
}

// The update of another form window of the running process, which a filtered round draws on the
// way: an outer dialog's with its own variables in place.
void ServeOtherUpdate(EventRecord& event) {
    // Windows of other processes are left to them.
    if (GetWindowProcess(event.Window()) != CurrentProcessNumber) return;
    FormWindow* const other = FindFormWindowOf(event.Window());
    if (other == nullptr) return;
    // A form window that is no dialog has no variables to enter, so it is handled as it is.
    if (other->dialogContext == nullptr) return HandleFormWindowEvent(*other, event);
    const DialogEntered entered(*other->dialogContext);
    HandleFormWindowEvent(*other, event);
}

// In a process that serves a browser a round waits for the browser's requests instead of events:
// the dialog's page is rendered for it, and the form posted from that page is applied to the
// dialog. A process whose browser cannot answer (one that is no web context) ends the dialog
// cancelled.
DialogRound RunBrowserRound(DialogContext& dialog) {
    FormWindow& window = *dialog.formWindow;
    // Both flags may be left from an earlier round, since a dialog can run several in a row.
    window.done = false;
    window.cancelled = false;
    PString31 object;
    bool stop = false;
    while (!stop) {
        if (RoundMustEnd() || !BrowserCanAnswer()) {
            window.done = true;
            window.cancelled = true;
            break;
        }
        const DialogEntered entered(dialog);
        // While the request is awaited and applied, this form window is the process's current one.
        // The scope ends with each turn, which restores the previous window.
        const ScopedValue current(CurrentFormState().currentFormWindow, &window);
        window.clickedObjectName.Clear();
        const int16_t request = WaitForBrowserRequest();
        if (request == browser_request::kConnectionLost) {
            window.done = true;
            window.cancelled = true;
            break;
        }
        // Requests of other kinds send the form nothing; the loop just waits again unless an
        // object was named or the dialog ended meanwhile.
        if (request == browser_request::kPostedForm) {
            SendFormWindowEvent(window, form_window_event::kApplyPost);
        } else if (request == browser_request::kBody || request == browser_request::kBodyToo) {
            SendFormWindowEvent(window, form_window_event::kApplyRequest);
        }
        object = window.clickedObjectName;
        // An accept by the page's own accept button names no object.
        stop = !object.empty() || window.cancelled || window.done;
    }
    return {.object = object, .ended = window.done, .cancelled = window.cancelled};
}

DialogRound RunRound(DialogContext& dialog, DialogEventProcedure procedure) {
    if (ServesBrowser()) return RunBrowserRound(dialog);
    FormWindow& window = *dialog.formWindow;
    window.done = false;
    window.cancelled = false;
    PString31 object;
    bool stop = false;
    EventRecord event;
    while (!stop) {
        // Tested on each turn, because the event just handled may have closed the window or
        // aborted the process. Waiting on would then never end, so the dialog counts as cancelled.
        if (RoundMustEnd() || window.window == nullptr || !DialogCanBeAnswered()) {
            window.done = true;
            window.cancelled = true;
            break;
        }
        // The user may resize the window while the event is awaited, or the form while it is
        // handled.
        const Rect before = window.window->portRect;
        // Without an event the record is emptied, so nothing of the previous event is handled
        // twice. HandleOneEvent then passes it on as an idle event.
        if (!toolbox::WaitNextEvent(kEveryEvent, event, RoundSleep(window))) event = {};
        if (event.what == EventKind::Update && event.Window() != window.window) {
            if (procedure != nullptr) ServeOtherUpdate(event);
            // The foreign update is replaced, not skipped, so the dialog still gets its idle turn.
            event = {.what = EventKind::Idle};
        }
        HandleOneEvent(dialog, event, object, stop, procedure, WindowActivation::AnyWindow);
        // Compared after the event was handled, so both ways of resizing are caught. The round
        // then returns under kResizedRoundName, which replaces the name of an object clicked in
        // the same turn, and the caller can adapt and run the next round.
        if (window.window != nullptr && window.window->portRect != before) {
            object = PString31(kResizedRoundName);
            stop = true;
        }
    }
    // The record as it was last handled: foreign updates and null events appear here as Idle.
    LastDialogEvent = event;
    return {.object = object, .ended = window.done, .cancelled = window.cancelled};
}

// --- The list choice

struct ListChoiceRound {
    const DialogListChoice* choice = nullptr;
};
// The event procedure has no parameter for the caller's data, so the running choice is passed
// through here. It is set only while RunDialogWithListChoice runs.
ListChoiceRound ActiveListChoice;

bool ListChoiceEvent(DialogContext& dialog, EventRecord& event, PStringView object,
                     FormEvent formEvent, int32_t /*extra*/) {
    const DialogListChoice* const choice = ActiveListChoice.choice;
    if (choice == nullptr) return false;
    FormWindow& window = *dialog.formWindow;
    if (formEvent == FormEvent::DoubleClick && NameEqualsCString(object, choice->list)) {
        // Naming the list makes HandleOneEvent stop the round, and done reports the dialog as
        // ended. The Tab key below ends it the same way with cancelled set, so a caller tells the
        // two apart by that flag and not by the object.
        window.clickedObjectName = choice->list;
        window.done = true;
        return true;
    }
    // Tab cancels whichever object the key was meant for; the name is not compared here.
    if (formEvent == FormEvent::Key && choice->tabCancels && event.Character() == key::kTab) {
        window.clickedObjectName = choice->list;
        window.done = true;
        window.cancelled = true;
        return true;
    }
    return false;
}

}  // namespace

bool ServesBrowser() {
    return CurrentProcess->isWebProcess;
}

bool DialogCanBeAnswered() {
    if (ServesBrowser()) return BrowserCanAnswer();
    EventRecord waiting;
    // EventAvailable only looks at the queue, so a waiting click or key is still there for the
    // round's own WaitNextEvent.
    return toolbox::UserCanAnswer() || toolbox::EventAvailable(kMouseAndKeyMask, waiting);
}

// --- Opening

FormWindowSize GetDialogWindowSize(Handle form, const DialogContext* dialog) {
    const FormHeader& header = ObjectAs<FormHeader>(form);
    // Only a positive limit chooses an object; for 2 the name pattern is "Limit2:@". The object's
    // right and bottom edges plus 3 give the size, so edges at 297 and 197 make a window of 300 by
    // 200. Without such an object the form's own size applies.
    if (dialog != nullptr && dialog->sizeLimit > 0) {
        const PString31 pattern("Limit" + std::to_string(dialog->sizeLimit) + ":@");
        if (const Handle limit = FindObjectByName(form, pattern)) {
            const Rect rect = GetFormObjectRect(limit);
            return {static_cast<int16_t>(rect.right + 3), static_cast<int16_t>(rect.bottom + 3)};
        }
    }
    FormWindowSize size{header.width, header.height};
    // A width or height below 1 means that the form leaves that side to its objects. Just the
    // missing side is measured, from the objects of page 1.
    if (size.width >= 1 && size.height >= 1) return size;
    const Handle chain = GetPageObjects(form, 1);
    if (size.height < 1) size.height = static_cast<int16_t>(GetObjectsMaxBottom(chain));
    if (size.width < 1) size.width = static_cast<int16_t>(GetObjectsMaxRight(chain));
    (void)GetPageObjects(form, 0);
    return size;
}

FormWindowSize GetFormWindowSizeByLimit(const FormWindow& window, int16_t limit) {
    // The size function reads nothing but the limit from the context, so a bare one is enough.
    DialogContext probe;
    probe.sizeLimit = limit;
    return GetDialogWindowSize(window.formObjects, &probe);
}

// Turns a form into an open dialog, in the caller's context or in a new one. A failure returns
// null and frees a new context, while a context from the caller stays with the caller.
DialogContext* BuildFormDialog(PStringView title, PStringView dialogName, int16_t formId,
                               int16_t codeId, const DialogWindowOptions& options,
                               DialogContext* context) {
    if (CurrentLookDrawer == nullptr) SelectCurrentLook(kDefaultLookCode);
    DialogContext* const dialog = context != nullptr ? context : NewDialogContext();
    // A context can be opened once; one that already carries an open form is refused.
    if (dialog == nullptr || dialog->formWindow == nullptr || !dialog->notYetOpened) {
        if (context == nullptr) DisposeDialogContext(dialog);
        return nullptr;
    }
    const DialogEntered entered(*dialog);
    const StyleSheetTable* const sheets = SelectDialogStyleSheets(formId);
    const ResourceFileRef home = LoadForm(formId);
    SetStyleSheetTable(sheets);
    Handle form = LoadedFormObjects;
    // The loaded list now belongs to this function, and later to the form window. The global is
    // cleared so that nothing else frees it.
    LoadedFormObjects = nullptr;
    if (form == nullptr || ObjectOf(form).kind != FormObjectKind::Header) {
        DisposeFormObjectList(form);
        if (context == nullptr) DisposeDialogContext(dialog);
        return nullptr;
    }

    // A negative limit is a single request for the form's minimum width or height. It is taken out
    // here and passed to PlaceWindow, while a positive one stays and selects the size in
    // GetDialogWindowSize.
    const int16_t consumedLimit = dialog->sizeLimit < 0 ? dialog->sizeLimit : 0;
    if (consumedLimit != 0) dialog->sizeLimit = 0;
    dialog->refreshLevel = kNoRefreshLevel;
    dialog->formId = formId;
    dialog->windowKind = options.kind;
    dialog->notYetOpened = false;
    // Without a home file from LoadForm the context keeps the file that the opening function put
    // there.
    if (home != 0) dialog->resourceFile = home;
    // Set before PlaceWindow, which looks up the remembered place under this shortened name;
    // SaveDialogWindowRect stores it under the same one.
    dialog->dialogName = PString31(dialogName.substr(0, kMaxDialogNameLength));
    FormWindow& window = *dialog->formWindow;
    window.formObjects = form;

    Rect resized;
    if (ServesBrowser()) {
        // No window is made for a browser. The process's own window is borrowed, so
        // CloseFormDialog does not dispose of it.
        window.window = ProcessWindow;
    } else {
        const FormHeader& header = ObjectAs<FormHeader>(form);
        const WindowPlace place =
            PlaceWindow(header, GetDialogWindowSize(form, dialog), *dialog, options, consumedLimit);
        window.window = MakeWindow(header, options, place.bounds, title);
        resized = place.resized;
        if (window.window == nullptr) {
            // The list is detached from the form window before it is freed, so disposing of the
            // context cannot reach it again. The flag goes back as well, and the caller may try
            // the same context once more.
            window.formObjects = nullptr;
            DisposeFormObjectList(form);
            dialog->notYetOpened = true;
            if (context == nullptr) DisposeDialogContext(dialog);
            return nullptr;
        }
    }
    PrepareFormWindow(window, codeId);
    // Registered before the open event is sent, so that code running in it can already find the
    // dialog through DialogOfWindow.
    OpenDialogs().push_back(dialog);
    OpenWindow(*dialog, options, resized);
    return dialog;
}

DialogContext* OpenFormDialog(PStringView formName, const DialogWindowOptions& options,
                              DialogContext* context) {
    if (!IsDialogName(formName)) return nullptr;
    const Handle resource = toolbox::GetNamedResource(kFormType, formName);
    if (resource == nullptr) return nullptr;
    const ResourceInfo info = toolbox::GetResourceInfo(resource);
    const ResourceFileRef home = toolbox::HomeResourceFile(resource);
    int16_t codeId = 0;
    {
        const CurrentResourceFileScope current(home);
        // Only the file that holds the form is searched. Code with the same id in another open
        // file belongs to a different form and must not be attached.
        if (toolbox::GetResourceInCurrentFile(kMethodCodeType, info.id) != nullptr)
            codeId = info.id;
    }
    // The form's file stays the current one while the dialog is built, so resources are looked up
    // there first.
    const CurrentResourceFileScope current(home);
    if (context != nullptr) context->resourceFile = home;
    return BuildFormDialog(formName, formName, info.id, codeId, options, context);
}

DialogContext* OpenFormDialogInChain(PStringView formName, PStringView title,
                                     const DialogWindowOptions& options, DialogContext* context) {
    if (!IsDialogName(formName)) return nullptr;
    const Handle resource = toolbox::GetNamedResource(kFormType, formName);
    if (resource == nullptr) return nullptr;
    const ResourceInfo info = toolbox::GetResourceInfo(resource);
    // Here the code may come from any file in the resource chain, unlike in OpenFormDialog. The
    // search must run before the current file changes below, as it starts from the current file.
    const int16_t codeId = toolbox::GetResource(kMethodCodeType, info.id) != nullptr ? info.id : 0;
    const CurrentResourceFileScope current(toolbox::HomeResourceFile(resource));
    // The scope above has just made the form's file current, so this records the form's home file.
    if (context != nullptr) context->resourceFile = toolbox::CurrentResourceFile();
    return BuildFormDialog(title, formName, info.id, codeId, options, context);
}

// --- Rounds

DialogRound RunDialogModal(DialogContext& dialog) {
    return RunRound(dialog, nullptr);
}

DialogRound RunDialogModalFiltered(DialogContext& dialog, DialogEventProcedure procedure) {
    return RunRound(dialog, procedure);
}

DialogRound RunDialogWithListChoice(DialogContext& dialog, const DialogListChoice& choice) {
    // An event in this round may open another dialog with its own list choice. Saving the outer
    // one lets its round go on correctly afterwards.
    const ListChoiceRound outer = ActiveListChoice;
    ActiveListChoice.choice = &choice;
    const DialogRound round = RunRound(dialog, ListChoiceEvent);
    ActiveListChoice = outer;
    return round;
}

bool DialogHandleEvent(DialogContext& dialog, EventRecord& event, PString31& object, bool& stop) {
    // Window activations of other windows are refused here too, so the caller can pass them
    // elsewhere when this returns false.
    return HandleOneEvent(dialog, event, object, stop, nullptr, WindowActivation::OwnWindow);
}

bool DialogDoEvent(DialogContext& dialog, EventRecord& event, PString31& object, bool& stop,
                   DialogEventProcedure procedure) {
    return HandleOneEvent(dialog, event, object, stop, procedure, WindowActivation::AnyWindow);
}

bool DialogFilterEvent(DialogContext& dialog, EventRecord& event, DialogEventProcedure procedure,
                       bool& done) {
    PString31 object;
    bool stop = false;
    const bool belonged =
        HandleOneEvent(dialog, event, object, stop, procedure, WindowActivation::AnyWindow);
    // Read even when the event did not belong to the dialog, so the caller always gets the current
    // state.
    done = dialog.formWindow->done;
    return belonged;
}

// --- Closing

void SaveDialogWindowRect(DialogContext& dialog) {
    const WindowPtr window = dialog.formWindow->window;
    if (ServesBrowser() || dialog.windowKind == DialogWindowKind::Modal || window == nullptr)
        return;
    // The name is the key under which the place is stored, so a dialog without one remembers
    // nothing.
    if (!IsDialogName(dialog.dialogName) || dialog.dialogName.empty()) return;
    const Rect rect = GetWindowRestoredRect(window);
    ByteWriter writer;
    writer.WriteRect(rect);
    if (!OpenPreferenceFile()) return;
    {
        const CurrentResourceFileScope current(PreferenceFileRef);
        if (const Handle stored =
                toolbox::GetNamedResourceInCurrentFile(kRememberedPlaceType, dialog.dialogName)) {
            // An existing record is resized before the copy, so a stored record of another length
            // is replaced by a full one. If that fails, the old record stays as it was.
            if (toolbox::SetHandleSize(stored, kRememberedPlaceSize) == kNoError) {
                std::ranges::copy(writer.View(), HandleBytes(stored).begin());
                toolbox::MarkResourceChanged(stored);
                toolbox::WriteResource(stored);
            }
        } else if (const Handle fresh = NewHandleFrom(writer.View())) {
            toolbox::AddResource(fresh, kRememberedPlaceType,
                                 toolbox::UniqueResourceIdInCurrentFile(kRememberedPlaceType),
                                 dialog.dialogName);
            // Once added, the handle belongs to the resource file. Only after a failed add is it
            // still ours to free.
            if (toolbox::ResourceError() != kNoError) toolbox::DisposeHandle(fresh);
        }
        toolbox::UpdateResourceFile(PreferenceFileRef);
    }
    ClosePreferenceFile();
}

// Undoes BuildFormDialog step by step, and the order matters: the place is read and the close
// event sent while the window and the variables still exist. A context that was never opened is
// just freed.
void CloseFormDialog(DialogContext* dialog) {
    if (dialog == nullptr) return;
    if (!IsOpenDialog(dialog)) return DisposeDialogContext(dialog);
    UnregisterEventContext(dialog);
    // From here on DialogOfWindow no longer finds the dialog, so nothing that runs during closing
    // can reach it by its window.
    std::erase(OpenDialogs(), dialog);
    FormWindow& window = *dialog->formWindow;
    {
        const DialogEntered entered(*dialog);
        const ScopedPort port(ServesBrowser() ? nullptr : window.window);
        SaveDialogWindowRect(*dialog);
        (void)SendFormWindowEvent(window, form_window_event::kClose);
        // Cleared after the close event, whose code may still read the variables, and while the
        // dialog is still entered.
        dialog->variables->Clear();
    }
    CloseDialogDisplays(*dialog);
    const WindowPtr shown = window.window;
    // The field is emptied before the window goes, so the form window never points at a disposed
    // one.
    window.window = nullptr;
    DisposeFormObjectList(window.formObjects);
    if (!ServesBrowser() && toolbox::IsWindow(shown)) toolbox::DisposeWindow(shown);
    DisposeDialogContext(dialog);
}

// --- The window

void SetDialogSizeLimit(DialogContext& dialog, int16_t limit, bool objectsFollow) {
    // Before opening, the limit is only noted; BuildFormDialog applies it, negative values
    // included.
    if (dialog.notYetOpened) {
        dialog.sizeLimit = limit;
        return;
    }
    FormWindow& window = *dialog.formWindow;
    if (window.window == nullptr) return;
    dialog.sizeLimit = limit;
    const FormWindowSize size = GetDialogWindowSize(window.formObjects, &dialog);
    toolbox::SizeWindow(window.window, size.width, size.height, NewArea::Invalidated);
    const bool follow = window.resizeObjects;
    // The relayout would move and stretch the objects along with the window. The setting is
    // switched off for this one event and put back afterwards.
    if (!objectsFollow) window.resizeObjects = false;
    {
        const DialogEntered entered(dialog);
        (void)SendFormWindowEvent(window, form_window_event::kRelayout);
    }
    window.resizeObjects = follow;
}

DialogContext* DialogOfWindow(const WindowRecord* window) {
    // A form window may hold a null window itself, and a null argument would otherwise match it.
    if (window == nullptr) return nullptr;
    for (DialogContext* dialog : OpenDialogs()) {
        if (dialog->formWindow->window == window) return dialog;
    }
    return nullptr;
}

void ShowDialogWindow(WindowRecord* window, bool show) {
    if (!toolbox::IsWindow(window)) return;
    if (!show) return toolbox::HideWindow(window);
    toolbox::ShowWindow(window);
    toolbox::SelectWindow(window);
}

void ShowHiddenDialog(DialogContext& dialog) {
    if (!ServesBrowser()) ShowDialogWindow(dialog.formWindow->window, true);
}

void SetDialogTimer(DialogContext& dialog, int32_t period, uint32_t startTick) {
    FormWindow& window = *dialog.formWindow;
    window.timerPeriod = period;
    // A start tick of 0 means now. Stopping the timer with a period of 0 leaves the last tick
    // untouched.
    if (period != 0) window.timerLast = startTick != 0 ? startTick : toolbox::TickCount();
}

int16_t SendModelessDialogEvent(WindowRecord* window, const EventRecord& event) {
    // Dispatching takes an event that it may change, so the caller's stays as it was. The contexts
    // are chosen from the event alone; the window argument has no influence, and the result is 0
    // in every case.
    EventRecord copy = event;
    (void)DispatchEventToContexts(copy);
    (void)window;
    return 0;
}

// Splits one length-prefixed string off the front and returns the bytes behind it, so calls can be
// chained over a packed list. The bytes 3, a, b, c, 7 give the text "abc" and a rest that starts
// at 7. Empty input gives an empty text and an empty rest.
std::span<const uint8_t> UnpackPStringToC(std::span<const uint8_t> packed, std::string& text) {
    text.clear();
    if (packed.empty()) return packed;
    text = PStringView::InField(packed);
    return packed.subspan(1 + text.size());
}

}  // namespace kz
