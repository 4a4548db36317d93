/*
 * Runs a form dialog for a controller object, which gets the dialog's events through its On...
 * methods. Both ways of opening go through OpenForm; a modal dialog is then driven round by round
 * in RunModalLoop, while a modeless one gets its events one at a time in ModelessEventProc. The
 * context's controller pointer leads the static event procedures back to the object. The
 * controller owns the context, and dialog_ is null once making or opening it has failed. The
 * remaining functions pass area events to a pane, place a dialog in the frame and wrap its window.
 */
#include "forms/dialogs/dialog_controller.h"

#include <algorithm>

#include "api/plugin_areas.h"
#include "db/files/structure_format.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/form_object.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/event_contexts.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/win32/frame_area.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz {
namespace {

// Items 1 to 7 of the Edit menu go to the form window of a non-modal dialog.
constexpr int16_t kLastEditItem = 7;

}  // namespace

// When memory runs out dialog_ stays null; the opening, running and object methods test for that,
// so construction itself reports nothing.
DialogController::DialogController(PStringView formName) : formName_(formName) {
    dialog_ = NewDialogContext();
    if (dialog_ != nullptr) dialog_->controller = this;
}

DialogController::~DialogController() {
    if (dialog_ == nullptr) return;
    // Unhooked first, so that an event procedure reached during the close finds no controller
    // instead of calling into an object that is being destroyed.
    dialog_->controller = nullptr;
    // A dialog that never opened has no window to close, and is only freed.
    if (dialog_->notYetOpened) {
        DisposeDialogContext(dialog_);
    } else {
        CloseFormDialog(dialog_);
    }
}

bool DialogController::OpenModal(PStringView formName) {
    Rect rect;
    GetDefaultRect(rect);
    return OpenForm(formName, rect, DialogWindowKind::Modal, definition_, CloseBox::None);
}

bool DialogController::OpenModeless(PStringView formName) {
    Rect rect;
    GetDefaultRect(rect);
    if (!OpenForm(formName, rect, DialogWindowKind::Plain, definition_, CloseBox::Shown))
        return false;
    const WindowPtr window = dialog_->formWindow->window;
    window->kind = kModelessDialogWindowKind;
    // From here the window's events arrive in ModelessEventProc, which deletes the controller when
    // the dialog is done. A controller opened this way must therefore be allocated with new, and
    // its creator must not delete it after that.
    RegisterEventContext(dialog_, window, ModelessEventProc);
    return true;
}

bool DialogController::OpenForm(PStringView formName, const Rect& rect, DialogWindowKind kind,
                                int16_t definition, CloseBox closeBox) {
    // A controller opens one dialog in its life: a second call fails because the context is no
    // longer unopened, and a call after a failed opening fails because dialog_ is null.
    if (dialog_ == nullptr || !dialog_->notYetOpened || !IsDialogName(formName)) return false;
    if (const Handle form = toolbox::GetNamedResource(kFormType, formName)) {
        dialog_->formId = toolbox::GetResourceInfo(form).id;
    }
    // The layer applies to the next window made, so it has to be set before OpenFormDialog makes
    // it.
    if (kind == DialogWindowKind::Modal) SetNextWindowLayer(WindowLayer::Modal);
    // OnLoad runs while there is no window yet, and can give the variables their first values.
    // OnOpened runs when the window exists, between a refresh of the object values and a redraw
    // that shows what it changed.
    OnLoad();
    const DialogWindowOptions options{.bounds = rect,
                                      .kind = kind,
                                      .definition = definition,
                                      .closeBox = closeBox == CloseBox::Shown};
    if (OpenFormDialog(formName, options, dialog_) == nullptr) {
        // The context stays unopened; without a form there is no dialog to run.
        dialog_->controller = nullptr;
        // The failed opening leaves the context with this controller, so it is freed here; the
        // null pointer then keeps the destructor from freeing it again.
        DisposeDialogContext(dialog_);
        dialog_ = nullptr;
        return false;
    }
    RefreshDialogObjectValues(*dialog_);
    OnOpened();
    RedrawChangedDialogObjects(*dialog_);
    return true;
}

// Each pass runs the dialog until a round returns, then gives the round's object to OnObjectEvent.
// The result is that of the last handler call, or 0 when the dialog was cancelled: a handler that
// returns 5 on acceptance gives 5, and the same 5 after a cancel gives 0.
int32_t DialogController::RunModalLoop() {
    if (dialog_ == nullptr || dialog_->notYetOpened) return 0;
    PString31 object;
    int32_t result = 0;
    bool cancelled = false;
    bool done = false;
    while (!done) {
        keyRound_ = false;
        // A cancel that the handler refused in an earlier round must not count in this one.
        dialog_->formWindow->cancelled = false;
        const DialogRound round = RunDialogModalFiltered(*dialog_, DialogEventProc);
        object = round.object;
        // IsClickedObject reads the name through this pointer while the handlers run. It points to
        // a local variable, so it is cleared before the loop's function returns.
        clickedName_ = &object;
        cancelled = round.cancelled;
        done = round.ended;
        const int16_t page = GetDialogCurrentPage(*dialog_);
        if (done) {
            // The handler receives done by reference. Setting it to false keeps the dialog open,
            // and the loop goes on with another round.
            result = OnObjectEvent(page, object, cancelled, done);
            // The handler may keep the dialog open, and then shows what it changed.
            if (done) {
                OnClose(cancelled);
            } else {
                RedrawChangedDialogObjects(*dialog_);
            }
        } else if (!keyRound_ && !object.empty()) {
            RefreshDialogObjectValues(*dialog_);
            result = OnObjectEvent(page, object, cancelled, done);
            RedrawChangedDialogObjects(*dialog_);
        }
        // With the connection gone no user can end the dialog, so the loop ends by itself and
        // counts as cancelled.
        if (CurrentProcess->connectionLost) {
            cancelled = true;
            done = true;
        }
    }
    clickedName_ = nullptr;
    return cancelled ? 0 : result;
}

bool DialogController::OnFormEvent(EventRecord& /*event*/, PStringView /*object*/,
                                   FormEvent formEvent, int32_t /*extra*/) {
    if (formEvent == FormEvent::Key) keyRound_ = true;
    if (formEvent == FormEvent::MenuItem && dialog_ != nullptr) {
        const int32_t choice = dialog_->menuChoice;
        // The choice is split into its halves: 0x00020003 gives menu 2, item 3. No modifiers are
        // known here, so 0 is passed.
        OnMenuCommand(static_cast<int16_t>(choice >> 16), static_cast<int16_t>(choice & 0xFFFF), 0);
    }
    return true;
}

int32_t DialogController::OnObjectEvent(int16_t /*page*/, PStringView /*object*/,
                                        bool /*cancelled*/, bool& /*done*/) {
    // With done left as it was, a round that ended the dialog goes on to close it.
    return 0;
}

// A return of 0 can mean that the form did not open, that the user cancelled or that the handler
// returned 0.
int32_t DialogController::DoModal() {
    if (!OpenModal(formName_)) return 0;
    return RunModalLoop();
}

bool DialogController::IsClickedObject(PStringView name) const {
    return clickedName_ != nullptr && NameEqualsCString(*clickedName_, name);
}

void DialogController::EnableObject(PStringView variable, Availability availability) {
    if (dialog_ == nullptr) return;
    const bool enabled = availability == Availability::Enabled;
    // An object that already has the wanted state is left untouched.
    if (IsDialogVariableEnabled(*dialog_, variable) != enabled) {
        EnableDialogVariable(*dialog_, variable, enabled);
    }
}

void DialogController::SetObjectEnterable(PStringView variable, bool enterable) {
    if (dialog_ != nullptr) SetDialogEnterable(*dialog_, variable, enterable);
}

PString255 DialogController::GetObjectText(PStringView variable) {
    if (dialog_ == nullptr) return {};
    const FormWindow& window = *dialog_->formWindow;
    // While the user is typing in the object, the text edit record is read in place of the
    // variable, so the answer includes what has been typed so far. Text beyond kMaxPStringLength
    // bytes is cut off.
    if (window.entryText != nullptr && window.entryObject != nullptr &&
        ObjectOf(window.entryObject).kind == FormObjectKind::Active &&
        NameEqualsCString(ObjectAs<ActiveObject>(window.entryObject).variableName, variable)) {
        const Handle text = toolbox::TextEditGetText(window.entryText);
        const std::span<uint8_t> bytes = HandleBytes(text);
        return PString255(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                           std::min(bytes.size(), kMaxPStringLength)));
    }
    return GetDialogVariableString(*dialog_, variable);
}

void DialogController::SetObjectVisible(PStringView name, MatchBy match, bool hidden) {
    if (dialog_ == nullptr) return;
    if (match == MatchBy::ObjectName) return ShowDialogObjectsNamed(*dialog_, name, !hidden);
    ShowDialogObjects(*dialog_, name, !hidden);
}

bool DialogController::DialogEventProc(DialogContext& dialog, EventRecord& event,
                                       PStringView object, FormEvent formEvent, int32_t extra) {
    if (dialog.controller == nullptr) return false;
    return dialog.controller->OnFormEvent(event, object, formEvent, extra);
}

// Handles one event of a modeless dialog. A click in the menu bar is dealt with first and goes no
// further; other events go to the form, and OnObjectEvent is called when the form reports a stop.
void DialogController::ModelessEventProc(DialogContext* dialog, EventRecord& event) {
    DialogController* const controller = dialog->controller;
    if (controller == nullptr) return;
    if (event.what == EventKind::MouseDown &&
        toolbox::FindWindow(event.where).part == WindowPart::MenuBar) {
        const MenuChoice choice = MenuSelectFromEvent(event);
        if (!choice) return;
        if (choice.menuId == kEditMenuId && choice.item >= 1 && choice.item <= kLastEditItem) {
            // The menu id goes in the high half and the item in the low, the same packing as
            // menuChoice. Item 8 and above fall through to OnMenuCommand.
            return DoDialogEditCommand(*dialog, int32_t{choice.menuId} << 16 | choice.item);
        }
        return controller->OnMenuCommand(choice.menuId, choice.item, event.modifiers);
    }
    PString31 object;
    bool stop = false;
    (void)DialogDoEvent(*dialog, event, object, stop, DialogEventProc);
    FormWindow& window = *dialog->formWindow;
    if (stop) {
        RefreshDialogObjectValues(*dialog);
        // The handler works on a copy of the window's flag, written back afterwards, so it can
        // both end the dialog and keep it open.
        bool done = window.done;
        (void)controller->OnObjectEvent(GetDialogCurrentPage(*dialog), object, window.cancelled,
                                        done);
        window.done = done;
        RedrawChangedDialogObjects(*dialog);
    }
    // The destructor closes the dialog and so ends the context and its form window. This must stay
    // the last step, since dialog, window and controller are all unusable after it.
    if (window.done) delete controller;
}

// Turns an event on a pair of lists into an action: a double click in the source adds, Backspace
// or Delete in the destination removes, and a drop on the destination gives the dragged row. The
// result counts only when the answer is true, because a refused drop may already have stored a row
// in it.
bool DialogController::DispatchObjectEvent(const EventRecord& event, PStringView object,
                                           FormEvent formEvent, PStringView sourceList,
                                           PStringView destinationList, ListAction& result) const {
    result = {};
    const bool inSource = NameEqualsCString(object, sourceList);
    const bool inDestination = NameEqualsCString(object, destinationList);
    switch (formEvent) {
        case FormEvent::Click:
        case FormEvent::Key: {
            const bool key = event.what == EventKind::KeyDown || event.what == EventKind::AutoKey;
            const auto character = static_cast<uint8_t>(event.message & 0xFF);
            // Clicks share this case with keys, so the event record decides: a mouse click ends
            // here with false.
            if (!key || !inDestination) return false;
            if (character != key::kBackspace && character != key::kDelete) return false;
            result = {.action = kRemoveElement, .inDestination = true};
            return true;
        }
        case FormEvent::DoubleClick:
            if (!inSource) return false;
            result.action = kAddElement;
            return true;
        case FormEvent::Drop: {
            if (!inDestination || dialog_ == nullptr || dialog_->formWindow == nullptr)
                return false;
            const FormWindow& window = *dialog_->formWindow;
            result.action = window.dropSourceRow;
            const Handle source = window.dropSourceObject;
            // A drop counts only when it comes from an active object of this same window; a row
            // number from another window would mean nothing here.
            if (window.dropSourceWindow != &window || source == nullptr ||
                ObjectOf(source).kind != FormObjectKind::Active) {
                return false;
            }
            const PStringView dragged = ObjectAs<ActiveObject>(source).variableName.View();
            // Row 4 dragged from the source gives action 4 with inDestination false. The same row
            // dragged within the destination gives 4 with inDestination true, which tells the
            // caller to move it.
            if (NameEqualsCString(dragged, sourceList)) return true;
            if (!NameEqualsCString(dragged, destinationList)) return false;
            result.inDestination = true;
            return true;
        }
        default: return false;
    }
}

constexpr int16_t ToolboxCode(EventKind kind) {
    return static_cast<int16_t>(kind);
}

void PaneAreaProcedure(AreaEvent& event, void* item) {
    constexpr int32_t kHandled = 301;
    // The item must have been stored as a PaneBase pointer, because a cast from void* does not
    // adjust a pointer to a derived class. Where the sender needs an answer, it is left in
    // event.message.
    auto& pane = *static_cast<PaneBase*>(item);
    const auto modifiers = static_cast<EventModifiers>(event.modifiers);
    switch (event.what) {
        case ToolboxCode(EventKind::Null): (void)pane.Idle(); break;
        case ToolboxCode(EventKind::MouseDown):
        case ToolboxCode(EventKind::MouseUp):
            pane.Click(event.where, modifiers, event.what == ToolboxCode(EventKind::MouseUp));
            event.message = kHandled;
            break;
        case ToolboxCode(EventKind::KeyDown):
        case ToolboxCode(EventKind::AutoKey):
            (void)pane.HandleKey(static_cast<uint8_t>(event.message & 0xFF), modifiers);
            event.message = kHandled;
            break;
        case ToolboxCode(EventKind::Update):
            // The pane takes over the area's current place before it draws. The frame change
            // itself redraws nothing, since DrawSelf follows at once.
            pane.SetFrame(event.area, FrameRedraw::None);
            pane.DrawSelf();
            break;
        case kAreaCursorEvent:
            pane.AdjustCursor(event.where, modifiers);
            event.message = kHandled;
            break;
        case kAreaQueryEvent: event.message = kAreaTakesEvents; break;
        case kAreaFocusGainedEvent: pane.FocusChanged(FocusChange::Gained); break;
        case kAreaFocusLostEvent: pane.FocusChanged(FocusChange::Lost); break;
        default: break;  // the load and the rest ask nothing of the item
    }
}

// Centres the dialog across the frame but puts it above the middle, with a third of the spare
// height over it. In a frame of 1000 by 700 at the origin, a dialog of 400 by 300 gets left 300
// and top 400 / 3 + 20 = 153. One 660 high would get top 33, so the minimum of 60 applies.
Rect CenterDialogRect(int16_t width, int16_t height) {
    constexpr int kTitleBarAndMargin = 60;
    const Rect frame = GetFrameContentRect();
    const int left = frame.left + (frame.Width() - width) / 2;
    const int top =
        std::max(frame.top + (frame.Height() - height) / 3 + 20, frame.top + kTitleBarAndMargin);
    return Rect(top, left, top + height, left + width);
}

FormDialogWindow::FormDialogWindow(DialogContext& dialog) {
    // A context whose window has not been opened, or is no longer a window, leaves this object
    // unattached.
    if (dialog.formWindow != nullptr && toolbox::IsWindow(dialog.formWindow->window)) {
        DiscardResult(
            AttachWindow(dialog.formWindow->window),
            "a window that cannot be attached leaves the dialog without one, which it checks");
    }
}

}  // namespace kz
