/*
 * Takes one event at a time for a form window and carries it through a fixed path: the floating
 * windows may take it, an open row entry may receive it instead, and otherwise it is dispatched by
 * kind to the window's own form. Handlers do not finish everything themselves. They leave requests
 * in the window's pending fields and set valuesChanged, and EndOfEvent works these off in a set
 * order. The context built for the event is published in the window, and menu commands, activation
 * and value refreshes do their work only while it is there. Internal events carry their answer
 * back in the message.
 */
#include "forms/runtime/events/event_handler.h"

#include <algorithm>
#include <cstdlib>

#include "api/plugin_windows.h"
#include "db/engine/flush_process.h"
#include "db/files/structure_file.h"
#include "editors/users/access.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/process_hooks.h"
#include "forms/runtime/browser/browser_forms.h"
#include "forms/runtime/browser/no_screen.h"
#include "forms/runtime/drawing/changed_values.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/events/edit_menu.h"
#include "forms/runtime/events/idle.h"
#include "forms/runtime/events/keys.h"
#include "forms/runtime/events/method_state.h"
#include "forms/runtime/events/mouse.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "forms/runtime/windows/opening.h"
#include "forms/runtime/windows/pages.h"
#include "forms/runtime/windows/record_entry.h"
#include "forms/runtime/windows/row_full_form.h"
#include "forms/runtime/windows/update.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/menus/application_menu.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/events/floating_filter.h"
#include "shell/processes/process_record.h"
#include "shell/processes/quit.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/startup/user_environment.h"

namespace kz {

// Depth of form events being handled: 0 outside them, 1 inside one, 2 when a handler sends or
// causes another.
int32_t FormEventNesting = 0;
// The window that drawing and object work use. ObjectWorkScope points it at a form's window for a
// stretch of work and puts the former one back.
WindowRecord* ProcessWindow = nullptr;
KZ_SWITCHED_GLOBAL(ProcessWindow, Cleared);

namespace {

namespace kind = form_window_event;

constexpr int16_t kFormKeysList = 150;

// Command and the first character of that item ask for the cache to be written at once.
bool IsCacheFlushKey(uint8_t character) {
    // The list is read on each call, and an empty string turns the shortcut off. The key is folded
    // to upper case here and the caller folds the typed character, so an item starting with 'a'
    // (97) becomes 'A' (65) and matches either case. Call this only with a folded character.
    const PString255 keys = toolbox::GetIndexedString(kFormKeysList, 1);
    if (keys.empty()) return false;
    uint8_t key = static_cast<uint8_t>(keys[0]);
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 32);
    return character == key;
}

constexpr int16_t K(EventKind what) {
    return static_cast<int16_t>(what);
}

bool HasScreen() {
    return !CurrentProcess->isWebProcess;
}

int16_t LastPageOf(const FormWindow& window) {
    // Without form objects the answer is 0, so a requested page, which is at least 1, is refused.
    return window.formObjects != nullptr ? ObjectAs<FormHeader>(window.formObjects).lastPage : 0;
}

bool IsBuilt(const FormWindow& window) {
    // A count of -1 means that the form is not set up yet; 0 is a built form without included
    // lists. Handlers that touch the form's objects test this first.
    return window.includedListCount != -1;
}

bool RowEntryActive(const FormWindow& window) {
    // True for a row of an included list opened in the full form and for the window's own record
    // shown there. While it holds, ordinary events belong to that entry and not to this form.
    return window.rowEntryAreaIndex != 0 || window.ownRecordInFullForm;
}

// Kinds that reach the window itself even while a row is entered in the full form.
bool IsLifecycleKind(EventKind what) {
    return what == kind::kOpen || what == kind::kClose || what == kind::kBeginRecord ||
           what == kind::kLeaveRecord;
}

// Makes the window the one that drawing and object work use, with its scroll offsets and clip.
class ObjectWorkScope {
public:
    // Without a screen only the drawing offset is set. Otherwise the port must be made current
    // before the clip, because ClipRect acts on the current port.
    explicit ObjectWorkScope(FormWindow& window) : savedWindow_(ProcessWindow), offset_(window) {
        if (!HasScreen()) return;
        ProcessWindow = window.window;
        if (window.window != nullptr) toolbox::SetPort(window.window);
        toolbox::ClipRect(window.formArea);
        CurrentFormState().drawRect = window.formArea;
    }
    // Only the default window and the offsets are put back. The port, its clip and drawRect stay
    // as this scope set them, so code that follows must not count on their earlier values.
    ~ObjectWorkScope() { ProcessWindow = savedWindow_; }
    ObjectWorkScope(const ObjectWorkScope&) = delete;
    ObjectWorkScope& operator=(const ObjectWorkScope&) = delete;

private:
    WindowRecord* savedWindow_;
    ScopedDrawOffset offset_;
};

void EraseUnbuiltWindow(FormWindow& window) {
    if (window.window == nullptr) return;
    // BeginUpdate and EndUpdate are needed even though the window is merely erased: they empty the
    // update region, and without them the Toolbox would report the same update again and again.
    toolbox::BeginUpdate(window.window);
    toolbox::ClipRect(window.window->portRect);
    toolbox::EraseRect(window.window->portRect);
    toolbox::EndUpdate(window.window);
}

void HandleUpdate(FormWindow& window, FormEventContext& context) {
    if (!IsBuilt(window)) return EraseUnbuiltWindow(window);
    const ObjectWorkScope scope(window);
    // While the form draws, drawn is false, so an event handled meanwhile leaves updatePending
    // alone in HandleOwnFormEvent. The former value returns when drawing ends, and the postponed
    // invalidation can then go ahead.
    const ScopedValue drawing(window.drawn, false);
    HandleUpdateEvent(context);
}

// A dialog's form waits for its answer, as its process does, unless it is one of the event loop's
// modeless dialogs.
bool AwaitsAnAnswer(const FormWindow& window) {
    return window.dialogContext != nullptr && window.window != nullptr &&
           window.window->kind != kModelessDialogWindowKind;
}

// The form's own bar takes every choice when each form has a window of its own.
bool IsOfFormMenuBar(const FormWindow& window, int16_t menu) {
    if (StructureSettings.windowPerForm) return true;
    if (window.formMenuBar == 0) return false;
    // The sign of the bar number is ignored, so -3 looks up bar 3. A bar that is not in use owns
    // no menu.
    const UserMenuBar* bar = FindMenuBarInUse(std::abs(window.formMenuBar));
    return bar != nullptr && std::ranges::any_of(bar->menus, [menu](const UserMenu* each) {
               return each->menuId == menu;
           });
}

// Whether the front window is one the process has in front of this one: its second window or a
// window of its stack.
bool ProcessWindowInFront(const FormWindow& window) {
    const WindowPtr front = toolbox::FrontWindow();
    return front != nullptr && front != window.window &&
           GetWindowProcess(front) == CurrentProcessNumber;
}

void HandleKey(FormWindow& window, FormEventContext& context) {
    // The order of the tests matters. The cache shortcut comes before the built test and so works
    // while the form is still being set up. A key typed while another window of the process is in
    // front is spent on bringing this window forward and is not entered.
    window.pendingKey = 0;
    uint8_t character = context.event.Character();
    if (character >= 'a' && character <= 'z') character = static_cast<uint8_t>(character - 32);
    if ((context.event.modifiers & kCommandKey) != 0 && IsCacheFlushKey(character)) {
        DiscardResult(RequestCacheFlushAndWait(), "a failure is raised as an error");
        return;
    }
    if (!IsBuilt(window)) return;
    if (ProcessWindowInFront(window)) {
        toolbox::SelectWindow(window.window);
        return;
    }
    const ObjectWorkScope scope(window);
    if (IsUntypableKey(context.event)) return TellOfUntypableKey(context);
    HandleFormKey(context);
}

void HandleMayAccept(FormWindow& window, FormEventContext& context) {
    const ObjectWorkScope scope(window);
    // The entry is left first, so the record is checked only after the object being entered has
    // let go of its value. A refusal there skips the check, and so does a cancelled window, which
    // needs no valid record. The answer is 1 for refused and 0 for accepted, whatever message came
    // in.
    bool refused = !LeaveEntryObject(LeaveList::Yes, context);
    if (!refused && !window.cancelled) refused = CheckRecordBeforeAccept(window, context);
    context.event.message = refused ? 1 : 0;
}

void HandleClose(FormWindow& window, FormEventContext& context) {
    if (!HasScreen()) {
        CloseFormWindowNoScreen(window, NoScreenClose::Close);
    } else {
        // Close is not routed to a nested entry, so that entry has to be finished here, before the
        // window it depends on is closed.
        if (RowEntryActive(window))
            static_cast<void>(FinishNestedEntry(NestedClose::Close, context));
        const ObjectWorkScope scope(window);
        CloseFormWindow(window);
    }
    // Nothing is left to refresh once the window is closed.
    window.valuesChanged = false;
}

void HandleLeaving(FormWindow& window, FormEventContext& context) {
    NotifyAreasOfRecordChange(context);
    const ObjectWorkScope scope(window);
    SendPageUnloadToPluginAreas(context);
}

void HandleIdle(FormWindow& window, FormEventContext& context) {
    // A window that is in front but whose scroll bar is still inactive has not been activated. It
    // gets an activate event of its own, through the full handler, before the idle work. A
    // suspended application is left out, since its front window is rightly inactive.
    if (HasScreen() && window.window != nullptr && toolbox::FrontWindow() == window.window &&
        window.vScrollBar != nullptr && (*window.vScrollBar)->hilite == kInactiveControl &&
        !ApplicationSuspended) {
        EventRecord activate = MakeWindowEvent(EventKind::Activate, window.window, 0x81);
        HandleFormWindowEvent(window, activate);
    }
    const ObjectWorkScope scope(window);
    RunFormWindowIdle(context);
}

void HandleActivate(FormWindow& window, FormEventContext& context) {
    // A window that is not built cannot be activated yet, but it still gets its idle work.
    if (IsBuilt(window)) ActivateFormWindow(window, context.event);
    const ObjectWorkScope scope(window);
    RunFormWindowIdle(context);
}

void HandleOpen(FormWindow& window, FormEventContext& context) {
    if (!HasScreen()) return PrepareFormWindowOffscreen(window, OffscreenPreparation::Open);
    const ObjectWorkScope scope(window);
    OpenFormWindow(context);
    // A window whose set-up is done is built, included lists or not.
    if (window.opened && window.includedListCount < 0) window.includedListCount = 0;
}

// A row being entered in the full form is closed first.
void HandleLeaveRecord(FormWindow& window, FormEventContext& context) {
    if (RowEntryActive(window)) static_cast<void>(FinishNestedEntry(NestedClose::Close, context));
    const ObjectWorkScope scope(window);
    LeaveRecord(context);
    window.valuesChanged = false;
}

void HandleRedrawChanged(FormWindow& window) {
    // Unlike RefreshFormValues, this passes the page's objects in every case, leaves the automatic
    // buttons alone and does not clear valuesChanged.
    const ObjectWorkScope scope(window);
    RedrawFormValues(window.pageObjects, window.tableFields, window.record.get(),
                     window.entryObject, window.entryText, window.tableNumber, &window);
}

void Dispatch(FormWindow& window, FormEventContext& context) {
    EventRecord& event = context.event;
    // The kind is compared as a number so that the Toolbox's kinds and the internal ones share one
    // switch. A kind without a case, such as kApplyPending, does nothing here and serves only to
    // run the end-of-event work.
    switch (static_cast<int16_t>(event.what)) {
        case K(EventKind::MouseDown):
            if (IsBuilt(window)) {
                const ObjectWorkScope scope(window);
                HandleFormMouseDown(context);
            }
            break;
        case K(EventKind::KeyDown):
        case K(EventKind::AutoKey): HandleKey(window, context); break;
        case K(EventKind::Update): HandleUpdate(window, context); break;
        case K(EventKind::Activate):
        case K(kind::kActivateToo): HandleActivate(window, context); break;
        case K(kind::kOpen): HandleOpen(window, context); break;
        case K(kind::kClose): HandleClose(window, context); break;
        case K(kind::kIdle): HandleIdle(window, context); break;
        case K(kind::kMayAccept): HandleMayAccept(window, context); break;
        case K(kind::kBeginRecord): {
            const ObjectWorkScope scope(window);
            BeginRecord(context);
            break;
        }
        case K(kind::kLeaveRecord): HandleLeaveRecord(window, context); break;
        case K(kind::kTakeValues):
            SyncFormRecordValues(window.tableFields, window.record.get(), context);
            BeginFormDisplay(window.pageObjects, window.record.get());
            break;
        case K(kind::kRedrawChanged): HandleRedrawChanged(window); break;
        case K(kind::kOutsideCall): {
            const ObjectWorkScope scope(window);
            RunOutsideCallEvent(context);
            break;
        }
        case K(kind::kEndEntry): {
            const ObjectWorkScope scope(window);
            event.message = ValidateEntryObject(context) ? 1 : 0;
            break;
        }
        case K(kind::kRelayout): {
            const ObjectWorkScope scope(window);
            RelayoutForm(context, ResizeEvent::RunNow);
            break;
        }
        case K(kind::kMenuCommand): HandleFormMenuCommand(window, event.message); break;
        case K(kind::kLeaving): HandleLeaving(window, context); break;
        case K(kind::kApplyPost): ApplyFormPost(context); break;
        case K(kind::kApplyRequest): ApplyRequestBody(context); break;
        default: break;
    }
}

// The target of a focus request: a field object on the requested field and table, or a variable
// object of the requested name and element, that may take the entry; else the object asked for.
Handle ChooseFocusTarget(FormWindow& window, FormEventContext& context) {
    // A field request wins over a name, and a name over an object. A field or name that finds no
    // willing object answers null and does not fall through to the next sort of request;
    // ApplyFocusRequest then just leaves the entry.
    if (window.pendingFocusField != 0) {
        for (Handle object = window.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).kind != FormObjectKind::Field) continue;
            const FieldObject& field = ObjectAs<FieldObject>(object);
            if (field.field != window.pendingFocusField) continue;
            const int16_t requested = window.pendingFocusTable;
            // Table 0 on either side stands for the window's own table. In a window of table 3, a
            // request for table 0 matches objects of table 0 or 3, and a request for 3 matches the
            // same two; a request for table 5 matches only objects that name table 5.
            const bool tableMatches =
                requested == field.table ||
                (field.table == 0 && (requested == 0 || requested == window.tableNumber)) ||
                (requested == 0 && field.table == window.tableNumber);
            if (tableMatches &&
                CanTakeEntryFocus(window.tableFields, object, FocusBy::Click, context)) {
                return object;
            }
        }
        return nullptr;
    }
    if (!window.pendingFocusName.empty()) {
        for (Handle object = window.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).kind != FormObjectKind::Active) continue;
            const ActiveObject& active = ObjectAs<ActiveObject>(object);
            if (CompareNamesByReference(active.variableName, window.pendingFocusName) !=
                TextOrder::Equal) {
                continue;
            }
            // Index 0 accepts any element, so the first object of that name that can take the
            // entry is chosen. Index 2 accepts only the object whose runIndex is 2.
            if (active.runIndex != window.pendingFocusIndex && window.pendingFocusIndex != 0) {
                continue;
            }
            if (CanTakeEntryFocus(window.tableFields, object, FocusBy::Click, context)) {
                return object;
            }
        }
        return nullptr;
    }
    return window.pendingFocusObject;
}

void ApplyFocusRequest(FormWindow& window, FormEventContext& context) {
    // The target is chosen while the request is still intact. The request is then cleared before
    // any entry work, so that a new one made during that work is not wiped out. The table and
    // index may stay, as they are read only together with a field or a name.
    Handle target = ChooseFocusTarget(window, context);
    window.pendingFocusObject = nullptr;
    window.pendingLeaveEntry = false;
    window.pendingFocusField = 0;
    window.pendingFocusName = {};
    if (window.entryObject != nullptr && !KeepValueAfterDataChange(window.entryObject, context)) {
        return;
    }
    // No target means that the entry is only to be left: either that alone was asked for, or the
    // requested object was not found or cannot take the entry.
    if (target == nullptr) {
        static_cast<void>(LeaveEntryObject(LeaveList::Yes, context));
        return;
    }
    if (target == window.entryObject || !LeaveEntryObject(LeaveList::Yes, context)) return;
    EnterObject(window.tableFields, window.record, target, context);
    ScrollEntryIntoView(context);
    // Variables, fields of table 0 and fields of the window's table count as its own. In a window
    // of table 3, a field of table 5 is treated as part of an included list.
    const bool ownTable = ObjectOf(target).kind != FormObjectKind::Field ||
                          ObjectAs<FieldObject>(target).table == 0 ||
                          ObjectAs<FieldObject>(target).table == window.tableNumber;
    // The rest of the entry runs as if the object had been clicked. The made event carries a code
    // in place of a position, so its point must not be taken for a place in the window. The real
    // event returns afterwards; otherwise its message, which is the answer to the sender, would be
    // lost.
    const ScopedValue click(
        context.event,
        EventRecord{.what = EventKind::MouseDown,
                    .where = Point{0, ownTable ? kClickEntryObject : kClickEntryList}});
    HandleObjectClick(context);
}

void ApplyPendingSelection(FormWindow& window) {
    // Equal ends are valid and place the insertion point: 4 and 4 put it after the fourth
    // character, while 2 and 5 select the third to the fifth. A request with its end before its
    // start, or without an entry text, is dropped, and both ends go back to -1, which means none.
    if (window.pendingSelEnd >= window.pendingSelStart && window.entryText != nullptr) {
        toolbox::TextEditSetSelection(window.pendingSelStart, window.pendingSelEnd,
                                      window.entryText);
    }
    window.pendingSelStart = window.pendingSelEnd = -1;
}

void EndOfEvent(FormWindow& window, FormEventContext& context) {
    // The kind is kept because the focus work puts another event into the context for a while, and
    // the tests below must still see the one that arrived.
    const EventKind what = context.event.what;
    if (window.pendingPage >= 1 && !window.leavingEntry) {
        // The request is taken out before the entry is left, so an event handled on the way does
        // not act on it again. With a last page of 3, a request for page 2 is followed and one for
        // page 5 is dropped. Without a screen the page changes with no entry to leave.
        const int16_t page = std::exchange(window.pendingPage, int16_t{-1});
        if (page <= LastPageOf(window) &&
            (!HasScreen() || LeaveEntryObject(LeaveList::Yes, context))) {
            GoToPage(page, context);
            window.valuesChanged = true;
        }
    }
    // A page request that could not be followed is forgotten, not kept for the next event.
    window.pendingPage = -1;
    if (!HasScreen() || what == kind::kOpen) return;
    const ObjectWorkScope scope(window);
    if (window.invalPending && window.window != nullptr) {
        window.invalPending = false;
        toolbox::InvalidateRect(window.window->portRect);
    }
    // An update or an internal request leaves the drop waiting for a later event. The flag falls
    // before delivery, so that a nested event cannot deliver the same drop twice. In query mode
    // the drop is discarded.
    if (window.dropPending && !IsFormRequest(what) && what != EventKind::Update) {
        window.dropPending = false;
        const ScopedValue delivering(window.deliveringDrop, true);
        if (!window.queryMode) DeliverPendingDrop(context);
    }
    // This is worked out after the drop is delivered, so a focus request made by the drop's method
    // is honoured in the same event.
    const bool focusRequested = window.pendingFocusObject != nullptr || window.pendingLeaveEntry ||
                                window.pendingFocusField != 0 || !window.pendingFocusName.empty();
    if (focusRequested && !window.leavingEntry && what != EventKind::Update) {
        ApplyFocusRequest(window, context);
    }
    ApplySplitterMoves(window);
    // The window's pointer is cleared before the moves are destroyed, so nothing finds them
    // afterwards. They must be applied first.
    DestroySplitterMoves(std::exchange(window.disposableObject, nullptr));
    // The selection follows the focus change because it applies to the text of the object that
    // then has the entry. Done earlier, it would land in the object being left.
    if (window.pendingSelStart >= 0 && what != EventKind::Update) ApplyPendingSelection(window);
    if (what != EventKind::Update) RunDeferredErrorMethod();
    // The refresh comes last, so that one pass covers what the page change, the drop, the focus
    // change and the error method altered.
    if (window.valuesChanged) RefreshFormValues(window);
}

bool SuppressesEndOfEvent(EventKind what) {
    // After these kinds the window's pending requests are left as they are; when a record begins,
    // they wait for the next event that does the end work.
    return what == kind::kClose || what == kind::kBeginRecord || what == kind::kLeaveRecord;
}

// With a screen the window's port is current and clipped to the form; an event of the toolbox
// goes first to the floating windows, unless a row's full form has the entry. True when they
// took it.
bool OfferToFloatingWindows(FormWindow& window, FormEventContext& context) {
    if (!HasScreen()) return false;
    bool taken = false;
    if (window.window != nullptr) toolbox::SetPort(window.window);
    if (IsToolboxEvent(context.event.what) && HasFloatingForms() && !RowEntryActive(window)) {
        const ScopedValue floatingTarget(ProcessWindow, window.window);
        taken = FilterFloatingWindowEvent(context.event, FloatingFilterTarget());
    }
    // The clip is set after the floating windows had their turn, so the form starts from its own
    // area whatever they did with it.
    toolbox::ClipRect(window.formArea);
    return taken;
}

// The event in the window's own form: dispatched, then what the end of an event does, a pending
// update and a pending resize.
void HandleOwnFormEvent(FormWindow& window, FormEventContext& context) {
    const EventKind what = context.event.what;
    if (what != kind::kOpen && HasScreen()) {
        // The origin puts the form's row 0 just below the top band when one is shown, since the
        // band takes the rows from -kBannerHeight to 0. Setting it for each event matters because
        // mouse points and drawing are both in these coordinates.
        toolbox::SetOrigin(-window.originH, window.topBandShown ? -kBannerHeight : 0);
        if (window.editMenuStale && window.opened) UpdateEditMenu(window);
    }
    window.previousEditMenuStale = window.editMenuStale;
    // Handling an event can change what the Edit menu should offer, so the menu is marked for
    // rebuilding at the next event. The mark that held before is kept beside it.
    window.editMenuStale = true;
    Dispatch(window, context);
    // While methods of this window are running, the requests stay pending and are worked off by an
    // event that ends after the methods have.
    if (!SuppressesEndOfEvent(what) && IsBuilt(window) && !window.methodsRunning) {
        EndOfEvent(window, context);
    }
    if (window.updatePending && window.drawn && HasScreen()) {
        window.updatePending = false;
        if (window.window != nullptr) toolbox::InvalidateRect(window.window->portRect);
    }
    if (context.resizePending) RunResizeEvent(context);
}

}  // namespace

bool QuitIsPending() {
    return CurrentProcess->abortRequested || QuitSequenceRunning || UserEnvironmentIsLeaving();
}

// The scoped values make nesting work: each call publishes its own window, context and depth, and
// leaving it by any path brings back those of the outer event.
void HandleFormWindowEvent(FormWindow& window, EventRecord& event) {
    FormProcessState& state = CurrentFormState();
    const ScopedValue current(state.currentFormWindow, &window);
    const ScopedValue inEvent(state.inFormEvent, true);
    const ScopedValue nesting(FormEventNesting, FormEventNesting + 1);
    // Assigning the value to itself changes nothing now; its purpose is to put ProcessWindow back
    // at the end, however the handlers moved it.
    const ScopedValue<WindowRecord*> defaultWindow(ProcessWindow, ProcessWindow);
    // The rows and bands drawn on the way move the drawing offsets; the caller finds its own.
    const ScopedDrawOffset offsets;
    // Both fields describe this one event, so leftovers from an earlier one are cleared before
    // anything can set them.
    window.valuesChanged = false;
    window.lastMenuCommand = 0;

    FormEventContext context{.window = &window,
                             .event = event,
                             .tableFields = window.tableFields,
                             .record = window.record};
    const ScopedValue published(window.eventContext, &context);
    const bool taken = OfferToFloatingWindows(window, context);
    const EventKind what = context.event.what;
    // With a row open in the full form, an idle event goes to that entry, while a close event
    // still reaches this form, whose handler ends the entry itself. Before the window has opened,
    // ordinary events take the routed branch and are dropped there.
    const bool routed = (RowEntryActive(window) || !window.opened) && !window.fullFormBusy &&
                        !IsLifecycleKind(what);
    if (taken && what != kind::kIdle) {
        // The floating layer had it.
    } else if (routed) {
        if (window.opened && IsBuilt(window)) RouteToNestedEntry(context);
    } else {
        HandleOwnFormEvent(window, context);
    }
    if (QuitIsPending() && !window.quitPending) {
        window.done = window.cancelled = true;
    }
    // Handlers write their answer into the context's event, so it is handed back to the sender's
    // record here.
    event.message = context.event.message;
}

void ActivateFormWindow(FormWindow& window, const EventRecord& event) {
    WindowRecord* const target = event.Window();
    if (target == nullptr || target != window.window) return;
    // Activation needs the context of an event in progress, so a call from outside
    // HandleFormWindowEvent has no effect.
    if (window.eventContext == nullptr) return;
    toolbox::SetPort(window.window);
    const Activation activation =
        (event.modifiers & kActivating) != 0 ? Activation::Activate : Activation::Deactivate;
    ActivateForm(activation, *window.eventContext,
                 event.what == EventKind::Activate ? ActivationEvents::Yes : ActivationEvents::No);
}

void HandleFormMenuCommand(FormWindow& window, int32_t choice) {
    constexpr int16_t kNotedMenu = 444;
    // The high half is the menu and the low half the item: 0x00050002 is item 2 of menu 5.
    const auto menu = static_cast<int16_t>(choice >> 16);
    if (menu == kNotedMenu) {
        window.lastMenuCommand = static_cast<uint32_t>(choice);
        return;
    }
    if (menu <= 0) return;  // no menu, so nothing was chosen
    // The application and Help menus are the shell's in every loop, a form's included.
    if (HandleAppMenuChoice(MenuChoice::FromPacked(choice))) return;
    // A plug-in window in front takes the Edit menu and the plug-in menus.
    if (ExternalWindowMenuCommand(choice)) return;
    if (window.eventContext == nullptr) return;
    FormEventContext& context = *window.eventContext;
    if (menu != kEditMenuId && ProcessWindowInFront(window)) toolbox::SelectWindow(window.window);
    if (menu == kEditMenuId || menu == kEditMenuAlternative) {
        return HandleEditMenuCommand(menu, static_cast<int16_t>(choice & 0xFFFF), context);
    }
    const bool pluginMenu = menu >= 0x2000 && menu <= 0x20FF;
    if (pluginMenu) return;
    // The item is looked up before the test for a waiting dialog, because even there the code must
    // know whether it is Quit.
    const MenuItemDefinition* item = FindUserMenuItem(MenuChoice::FromPacked(choice));
    if (AwaitsAnAnswer(window)) {
        // An alert, the error window or a modal dialog holds the user until it is answered: the
        // user's items run nothing meanwhile, though Quit still asks to leave, which answers it.
        window.lastMenuCommand = static_cast<uint32_t>(choice);
        if (item != nullptr && item->Quits()) HandleUserMenuChoice(MenuChoice::FromPacked(choice));
        return;
    }
    SyncFormRecordValues(window.tableFields, window.record.get(), context);
    // The value being entered has to be accepted before a menu method may run; if it is refused,
    // the choice is dropped. In query mode the user's items run nothing.
    if (window.queryMode || !ValidateEntryObject(context)) return;
    if (item == nullptr || item->Quits() || !IsOfFormMenuBar(window, menu)) {
        // Quit and the items of other bars do what they do over the background window: a quit
        // asks the user environment to leave, which ends this form as cancelled on the way out.
        window.lastMenuCommand = static_cast<uint32_t>(choice);
        return HandleUserMenuChoice(MenuChoice::FromPacked(choice));
    }
    // Two rights are needed, that of the menu item and that of the method it runs, and they are
    // reported differently.
    if (!CurrentUserInGroup(item->accessGroup)) return ReportAccessDenied();
    // Method numbers count from 1, so method 3 is element 2 of the table. A number beyond the
    // table runs nothing.
    const auto number = static_cast<size_t>(item->method);
    if (number > ProjectMethodTable.size()) return;
    if (!CurrentUserInGroup(ProjectMethodTable[number - 1].accessGroup)) {
        return RaiseRuntimeError(kMethodAccessErrorItem, kAccessDenied);
    }
    if (item->startsProcess) {
        return StartMenuMethodProcess(item->method, MenuChoice::FromPacked(choice));
    }
    if (window.window != nullptr) toolbox::SelectWindow(window.window);
    // The choice is held in the process while the method runs and the former one returns
    // afterwards, so a choice made during a nested event does not replace it for good.
    const ScopedValue noted(CurrentProcess->menuChoice, choice);
    RunProjectMethodAsFormEvent(window, static_cast<int16_t>(item->method), FormEvent::MenuItem,
                                context);
}

int32_t SendFormWindowEvent(FormWindow& window, EventKind what, int32_t message) {
    EventRecord event{.what = what, .message = message};
    HandleFormWindowEvent(window, event);
    // Kinds that give no answer return the message unchanged. A kMayAccept sent with 0 comes back
    // as 1 when the record is refused.
    return event.message;
}

void RefreshFormValues(FormWindow& window) {
    if (RowEntryActive(window) || window.eventContext == nullptr) return;
    FormEventContext& context = *window.eventContext;
    const ObjectWorkScope scope(window);
    BeginFormDisplay(window.pageObjects, window.record.get());
    const bool buttonsChanged = UpdateAutomaticButtons(window.pageObjects, context);
    // The page's objects are passed along only if a button changed. The flag is cleared last, so
    // that changes marked by the refresh itself do not ask for another one.
    RedrawFormValues(buttonsChanged ? window.pageObjects : nullptr, window.tableFields,
                     window.record.get(), window.entryObject, window.entryText, window.tableNumber,
                     &window);
    window.valuesChanged = false;
}

}  // namespace kz
