// Dialogs that stay open beside the process's other windows. A package makes an open dialog
// modeless with a procedure of its own; the process's event loop offers each event to its
// modeless dialogs (360), and the procedure runs the event through the dialog (385) and closes it
// (359) when it is done. Each dialog also keeps one long of the package's, which the class library
// uses to find its controller again.
#include <algorithm>
#include <optional>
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
    std::erase_if(modeless, [&](const auto& entry) { return entry.dialog == dialog; });
    modeless.push_back({.dialog = dialog,
                        .procedure = procedure,
                        .options = static_cast<int16_t>(block.number3),
                        .windowOptions = block.number4});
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
        case EventKind::MouseUp: return toolbox::FindWindow(event.where).window == window;
        case EventKind::KeyDown:
        case EventKind::AutoKey:
        case EventKind::KeyUp: return toolbox::FrontWindow() == window;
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
    const std::vector<ModelessDialog> modeless = State().modeless;
    for (const ModelessDialog& entry : modeless) {
        if (std::ranges::find(State().modeless, entry.dialog, &ModelessDialog::dialog) ==
            State().modeless.end())
            continue;
        if (!IsOfferedTo(*entry.dialog, event)) continue;
        const bool used = reinterpret_cast<KZModelessDialogProcedure>(entry.procedure)(
                              DialogValue(entry.dialog), record) != 0;
        if (used && event.what != EventKind::Null) {
            block.number2 = 1;
            return;
        }
    }
}

// The event at 280 through the open dialog, by `pass`, with the package's procedure at 276, when
// there is one, offered each form event; the record takes back what the dialog made of it.
// Answers whether the event was the dialog's, or none after setting the result. Yields.
template <typename Pass>
std::optional<bool> PassEventToDialog(EntryParamBlock& block, DialogContext& dialog, Pass pass) {
    auto* record = static_cast<KZEventRecord*>(Ref32<void>::FromValue(block.number3).Get());
    if (record == nullptr || WindowOf(dialog) == nullptr) {
        block.result = kBadParameter;
        return std::nullopt;
    }
    EventRecord event = FromEntryEvent(*record);
    FormWindow& window = *dialog.formWindow;
    window.done = false;
    window.cancelled = false;
    void* const procedure = Ref32<void>::FromValue(block.number2).Get();
    bool belonged = false;
    if (procedure == nullptr) {
        belonged = pass(event, nullptr);
    } else {
        auto& running = State().eventProcedures;
        running.emplace_back(&dialog, procedure);
        belonged = pass(event, OfferEventToPackage);
        std::erase(running, std::pair<DialogContext*, void*>(&dialog, procedure));
    }
    *record = ToEntryEvent(event);
    return belonged;
}

// One event through the dialog, answering the object that it hit. Yields.
void EpDialogDoEvent(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    PString31 object;
    bool stop = false;
    const std::optional<bool> belonged =
        PassEventToDialog(block, *dialog, [&](EventRecord& event, DialogEventProcedure procedure) {
            return DialogDoEvent(*dialog, event, object, stop, procedure);
        });
    if (!belonged) return;
    const FormWindow& window = *dialog->formWindow;
    BlockAlpha(block).Assign(object.View());
    block.longint = *belonged ? 1 : 0;
    block.integer = stop || window.done ? 1 : 0;
    block.flag1 = window.cancelled ? 1 : 0;
    block.flag2 = window.done ? 1 : 0;
}

// The same, answering only whether the event was the dialog's and whether the dialog is done.
// Update and activate events of other windows are left to them. Yields.
void EpDialogFilterEvent(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    bool done = false;
    const std::optional<bool> belonged =
        PassEventToDialog(block, *dialog, [&](EventRecord& event, DialogEventProcedure procedure) {
            return DialogFilterEvent(*dialog, event, procedure, done);
        });
    if (!belonged) return;
    block.flag2 = *belonged ? 1 : 0;
    block.flag1 = done || dialog->formWindow->done ? 1 : 0;
}

// The modeless dialog after the one at 272, the first for 0, with its procedure and options; all
// 0 after the last, and for a dialog that is not modeless.
void EpDialogNextModeless(EntryParamBlock& block) {
    const std::vector<ModelessDialog>& modeless = State().modeless;
    auto next = modeless.begin();
    if (block.number1 != 0) {
        next = std::ranges::find_if(modeless, [&](const ModelessDialog& each) {
            return DialogValue(each.dialog) == block.number1;
        });
        if (next != modeless.end()) ++next;
    }
    const ModelessDialog found = next != modeless.end() ? *next : ModelessDialog{};
    block.number1 = found.dialog != nullptr ? DialogValue(found.dialog) : 0;
    block.number2 = Ref32<void>(found.procedure).Value();
    block.number3 = found.options;
    block.number4 = found.windowOptions;
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpDialogSetUserLong, EpDialogSetUserLong},
    {KZEpDialogGetUserLong, EpDialogGetUserLong},
    {KZEpDialogRunModeless, EpDialogRunModeless},
    {KZEpDialogCloseModeless, EpDialogCloseModeless},
    {KZEpDialogDispatchEvent, EpDialogDispatchEvent},
    {KZEpDialogDoEvent, EpDialogDoEvent},
    {KZEpDialogFilterEvent, EpDialogFilterEvent},
    {KZEpDialogNextModeless, EpDialogNextModeless},
};

}  // namespace

std::span<const SelectorEntry> ModelessDialogSelectors() {
    return kSelectors;
}

}  // namespace kz
