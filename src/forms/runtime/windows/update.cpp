#include "forms/runtime/windows/update.h"

#include <algorithm>

#include "api/plugin_areas.h"
#include "db/engine/table_state.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/lists/record_list.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/events/edit_menu.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "kz/plugin.h"
#include "platform/ref32.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/text_edit.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/shims/windows.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/form_views.h"

namespace kz {

namespace {

// The form window that registered itself for a window's updates, if any.
FormWindow* FormWindowShownIn(const WindowRecord* window) {
    const SchedulerWindowEntry* entry = FindSchedulerWindow(window);
    if (entry == nullptr || entry->update.procedure != &FormUpdateHook) return nullptr;
    auto* formWindow = static_cast<FormWindow*>(entry->update.data);
    return IsLiveFormWindow(formWindow) ? formWindow : nullptr;
}

void EmptyUpdate(WindowPtr window) {
    toolbox::BeginUpdate(window);
    toolbox::EndUpdate(window);
}

// An update for another window than the form's: the window it belongs to draws it.
void PassUpdateOn(WindowPtr target, EventRecord& event) {
    if (target == ClipboardWindow()) {
        DrawClipboardWindow();
        return;
    }
    FormWindow* owner = FormWindowShownIn(target);
    if (owner == nullptr) {
        if (FindSchedulerWindow(target) != nullptr) EmptyUpdate(target);
        return;
    }
    if (owner->drawn) {
        HandleFormWindowEvent(*owner, event);
    } else {
        owner->updatePending = true;
    }
}

// The rows' area ends with the last whole row; what is left of the room above the footer band
// shows the list's ground, as the room right of the rows does.
void PaintGroundBelowRows(const FormWindow& window, const Rect& updateBounds) {
    const Rect below = Rect(window.formArea.bottom, window.formArea.left, window.listFooterRect.top,
                            window.formArea.right)
                           .Intersection(updateBounds);
    if (below.IsEmpty()) return;
    const Handle form = CurrentFormState().list.listForm;
    const bool header = form != nullptr && ObjectOf(form).kind == FormObjectKind::Header;
    const ScopedClip clip(below);
    const ScopedPen pen;
    PaintLookBackground(below, header ? ObjectAs<FormHeader>(form).lookDrawer : nullptr);
}

void DrawListUpdate(FormEventContext& context, const Rect& updateBounds) {
    FormWindow& window = *context.window;
    if (window.methodsRunning) window.listRedraw = true;
    if (!ShowsHostedView(window)) {
        // Drawing the rows goes through the table's current record. When another window of the
        // process is in front, that window's record is put back as it was.
        const bool behind = toolbox::FrontWindow() != window.window && window.tableNumber > 0;
        TableState* table = behind ? &TableStateOf(window.tableNumber) : nullptr;
        const LoadedRecord saved =
            table != nullptr ? static_cast<LoadedRecord&>(*table) : LoadedRecord{};
        const uint32_t savedStamp = table != nullptr ? table->recordStamp : 0;
        if (table != nullptr) static_cast<LoadedRecord&>(*table) = LoadedRecord{};
        RedrawRecordList(window.tableNumber, window.formArea);
        if (table != nullptr) {
            static_cast<LoadedRecord&>(*table) = saved;
            table->recordStamp = savedStamp;
        }
        PaintGroundBelowRows(window, updateBounds);
    }
    if (ShowsHostedView(window) || window.listFooterBottom <= window.listFooterTop) return;
    // The footer band is drawn once, at the bottom of the window, below the rows and above the
    // scroll bar and the control panel.
    const int top = window.listFooterRect.top;
    const Rect strip{static_cast<int16_t>(top), window.windowRect.left, window.windowRect.bottom,
                     window.windowRect.right};
    if (strip.Intersection(updateBounds).IsEmpty()) return;
    const ScopedClip clip(strip);
    const int shift = top - window.listFooterTop;
    const ScopedValue<int16_t> scrollH(window.scrollH, int16_t{0});
    const ScopedValue<int16_t> scrollV(window.scrollV, static_cast<int16_t>(-shift));
    const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, updateBounds);
    DrawFormPage(context);
}

void DrawInputUpdate(FormEventContext& context, const Rect& updateBounds) {
    FormWindow& window = *context.window;
    {
        const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, updateBounds);
        if (!updateBounds.Intersection(window.formArea).IsEmpty()) DrawFormPage(context);
    }
    toolbox::ClipRect(window.formArea);
    DrawEntryHighlight(context);
    toolbox::ClipRect(window.windowRect);
    if (!ShowsHostedView(window) && window.windowRect.left < 0) {
        const Rect strip{window.windowRect.top, window.windowRect.left, window.windowRect.bottom,
                         0};
        toolbox::EraseRect(strip.Intersection(updateBounds));
    }
}

}  // namespace

void HandleUpdateEvent(FormEventContext& context) {
    FormWindow& window = *context.window;
    WindowPtr target = context.event.Window();
    if (target != window.window) {
        PassUpdateOn(target, context.event);
        return;
    }
    if (DrawMinimizedWindowIcon(target)) return;

    const bool drawn = window.drawn;
    window.drawn = false;
    const ScopedPort onWindow(target);
    toolbox::BeginUpdate(target);
    toolbox::SetOrigin(-window.originH, -BannerHeight(context));
    // Between the begin and the end of the update, the visible region is what must be drawn.
    const Rect updateBounds = target->visibleRegion.Bounds();
    toolbox::ClipRect(window.windowRect);
    const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, window.formArea);
    RefreshWindowRecord(window);

    if (window.listMode) {
        DrawListUpdate(context, updateBounds);
    } else {
        DrawInputUpdate(context, updateBounds);
    }
    DrawFormControls(context);
    DrawInfoBanner(context);
    toolbox::ClipRect(target->portRect);
    toolbox::EndUpdate(target);
    window.updatePending = false;
    window.drawn = drawn;
}

void FitWindowToForm(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.window == nullptr) return;
    const Rect& port = window.window->portRect;
    const auto fit = [](bool follows, int formSize, int current, int minimum, int maximum) {
        if (!follows) return formSize;
        return std::min(std::max(current, minimum), maximum);
    };
    const int width = fit(window.widthFollowsWindow, window.formSize.Width(), port.Width(),
                          window.formLimits[0], window.formLimits[2]);
    const int height = fit(window.heightFollowsWindow, window.formSize.Height(), port.Height(),
                           window.formLimits[1], window.formLimits[3]);
    if (width != port.Width() || height != port.Height()) {
        toolbox::SizeWindow(window.window, width, height, NewArea::Invalidated);
    }
}

bool UpdateEditMenu(FormWindow& window) {
    if (window.window == nullptr || FindActiveWindow() != window.window) return false;
    const MenuHandle edit = toolbox::GetMenuHandle(kEditMenuId);
    if (edit == nullptr) return false;
    const auto enable = [edit](int item, bool on = true) {
        if (on) {
            toolbox::EnableMenuItem(edit, item);
        } else {
            toolbox::DisableMenuItem(edit, item);
        }
    };
    const auto disable = [&enable](int item) { enable(item, false); };
    enable(kEditUndo, window.undoAvailable);
    if (window.entryObject != nullptr && IsPluginAreaObject(window.entryObject)) {
        // The area is handed the menu to set the items itself, in an event of its own: the one
        // it was sent last (a click, a key) must not reach it again.
        for (int item = kEditUndo; item <= kEditSelectAll; ++item) enable(item);
        // The area sets the items itself; it must not see the last event that it was sent again.
        CurrentAreaEvent =
            AreaEvent{.what = kAreaAdjustMenusEvent, .message = Ref32<MenuRecord*>(edit).Value()};
        const ScopedDrawOffset offset(window);
        const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, window.formArea);
        const auto menu = static_cast<int32_t>(Ref32<void>(static_cast<void*>(edit)).Value());
        CurrentAreaEvent = AreaEvent{.what = KZAreaAdjustMenus, .message = menu};
        SendPluginAreaEvent(window.entryObject, AreaEventKind::Current);
    } else if (window.entryObject != nullptr && window.entryText != nullptr) {
        const TextEditRecord& text = **window.entryText;
        const bool selection = text.selStart != text.selEnd;
        enable(kEditCut, selection);
        enable(kEditCopy, selection);
        enable(kEditPaste, toolbox::GetScrap(nullptr, "TEXT"_code) > 0);
        enable(kEditClear);
        enable(kEditSelectAll);
    } else if (window.entryObject != nullptr) {
        enable(kEditPaste, toolbox::GetScrap(nullptr, "PICT"_code) > 0);
        enable(kEditCut);
        enable(kEditCopy);
        enable(kEditClear);
        enable(kEditSelectAll);
    } else {
        for (int item = kEditCut; item <= kEditClear; ++item) disable(item);
        enable(kEditSelectAll, window.listMode);
    }
    const bool front = IsFrontFormWindow(window.window);
    if (front) enable(kEditShowClipboard);
    return front;
}

}  // namespace kz
