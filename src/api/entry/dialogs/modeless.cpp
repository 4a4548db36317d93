// Dialogs that stay open beside the process's other windows. A package makes an open dialog
// modeless with a procedure of its own; the process's event loop offers each event to its
// modeless dialogs (360), and the procedure runs the event through the dialog (385) and closes it
// (359) when it is done. Each dialog also keeps one long of the package's, which the class library
// uses to find its controller again.
#include <algorithm>
#include <vector>

#include "api/entry/dialogs/block_dialogs.h"
#include "api/entry/selector_table.h"
#include "api/plugin_process_state.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/result_code.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"

namespace kz {

namespace {

PluginProcessState& State() {
    return *CurrentProcess->plugins;
}

int32_t DialogValue(DialogContext* dialog) {
    return Ref32<void>(static_cast<void*>(dialog)).Value();
}

WindowRecord* WindowOf(const DialogContext& dialog) {
    return dialog.formWindow != nullptr ? dialog.formWindow->window : nullptr;
}

void EpDialogSetUserLong(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    auto& longs = State().userLongs;
    std::erase_if(longs, [&](const auto& entry) { return entry.first == dialog; });
    longs.emplace_back(dialog, block.number2);
}

void EpDialogGetUserLong(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    const auto& longs = State().userLongs;
    const auto found = std::ranges::find(longs, dialog, &std::pair<DialogContext*, int32_t>::first);
    block.number2 = found != longs.end() ? found->second : 0;
}

// Only an open dialog can be left open.
void EpDialogRunModeless(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    void* const procedure = Ref32<void>::FromValue(block.number2).Get();
    if (WindowOf(*dialog) == nullptr || procedure == nullptr) {
        block.result = KZResultNoSuchSelector;
        return;
    }
    auto& modeless = State().modeless;
    std::erase_if(modeless, [&](const auto& entry) { return entry.first == dialog; });
    modeless.emplace_back(dialog, procedure);
}

// Closing forgets the dialog, and with it its place in the modeless list. Yields while the form's
// close event runs.
void EpDialogCloseModeless(EntryParamBlock& block) {
    if (BlockDialog(block) == nullptr) return;
    FindSelector(KZEpDialogClose)(block);
}

// Clicks go to the dialog whose window they hit and keys to the front one; null events reach
// every dialog, for its timers, but are never used up, so the loop's own idle work still runs.
bool IsOfferedTo(const DialogContext& dialog, const EventRecord& event) {
    WindowRecord* window = WindowOf(dialog);
    if (window == nullptr) return false;
    switch (event.what) {
        case EventKind::MouseDown:
        case EventKind::MouseUp: return TbFindWindow(event.where).window == window;
        case EventKind::KeyDown:
        case EventKind::AutoKey:
        case EventKind::KeyUp: return TbFrontWindow() == window;
        case EventKind::Update:
        case EventKind::Activate: return event.Window() == window;
        case EventKind::Null: return true;
        default: return false;
    }
}

void EpDialogDispatchEvent(EntryParamBlock& block) {
    auto* record = static_cast<KZEventRecord*>(block.reference.Get());
    block.number2 = 0;
    if (record == nullptr) {
        block.result = kBadParameter;
        return;
    }
    const EventRecord event = FromEntryEvent(*record);
    // A procedure may close its dialog, or another, so the list is walked as it was.
    const std::vector<std::pair<DialogContext*, void*>> modeless = State().modeless;
    for (const auto& [dialog, procedure] : modeless) {
        if (std::ranges::find(State().modeless, dialog, &std::pair<DialogContext*, void*>::first) ==
            State().modeless.end())
            continue;
        if (!IsOfferedTo(*dialog, event)) continue;
        const bool used = reinterpret_cast<KZModelessDialogProcedure>(procedure)(
                              DialogValue(dialog), record) != 0;
        if (used && event.what != EventKind::Null) {
            block.number2 = 1;
            return;
        }
    }
}

// One event through the dialog, with the package's procedure offered each form event. Yields.
void EpDialogDoEvent(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    auto* record = static_cast<KZEventRecord*>(Ref32<void>::FromValue(block.number3).Get());
    if (record == nullptr || WindowOf(*dialog) == nullptr) {
        block.result = kBadParameter;
        return;
    }
    EventRecord event = FromEntryEvent(*record);
    FormWindow& window = *dialog->formWindow;
    window.done = false;
    window.cancelled = false;
    PString31 object;
    bool stop = false;
    void* const procedure = Ref32<void>::FromValue(block.number2).Get();
    bool belonged = false;
    if (procedure == nullptr) {
        belonged = DialogDoEvent(*dialog, event, object, stop, nullptr);
    } else {
        auto& running = State().eventProcedures;
        running.emplace_back(dialog, procedure);
        belonged = DialogDoEvent(*dialog, event, object, stop, OfferEventToPackage);
        std::erase(running, std::pair<DialogContext*, void*>(dialog, procedure));
    }
    *record = ToEntryEvent(event);
    BlockAlpha(block).Assign(object.View());
    block.longint = belonged ? 1 : 0;
    block.integer = stop || window.done ? 1 : 0;
    block.flag1 = window.cancelled ? 1 : 0;
    block.flag2 = window.done ? 1 : 0;
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpDialogSetUserLong, EpDialogSetUserLong},
    {KZEpDialogGetUserLong, EpDialogGetUserLong},
    {KZEpDialogRunModeless, EpDialogRunModeless},
    {KZEpDialogCloseModeless, EpDialogCloseModeless},
    {KZEpDialogDispatchEvent, EpDialogDispatchEvent},
    {KZEpDialogDoEvent, EpDialogDoEvent},
};

}  // namespace

std::span<const SelectorEntry> ModelessDialogSelectors() {
    return kSelectors;
}

}  // namespace kz
