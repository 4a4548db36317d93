// Running dialogs: packages open forms as dialogs through the engine's form-dialog service, run
// them modally, enter their variables and close them. A dialog is named by the address of its
// context, which must be one that these selectors handed out and that has not been closed; any
// other answers -1 and changes nothing.
#include <algorithm>
#include <memory>
#include <vector>

#include "api/entry/dialogs/block_dialogs.h"
#include "api/entry/selector_table.h"
#include "api/plugin_process_state.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/result_code.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"

namespace kz {

PluginProcessState::~PluginProcessState() {
    for (DialogContext* dialog : dialogs) {
        const bool open = dialog->formWindow != nullptr && dialog->formWindow->window != nullptr;
        if (!open) DisposeDialogContext(dialog);
    }
}

namespace {

// The dialogs handed out to packages in the running process and not closed since.
std::vector<DialogContext*>& LiveDialogs() {
    return CurrentProcess->plugins->dialogs;
}

int32_t HandOutDialog(DialogContext* dialog) {
    if (dialog == nullptr) return 0;
    if (std::ranges::find(LiveDialogs(), dialog) == LiveDialogs().end()) {
        LiveDialogs().push_back(dialog);
    }
    return Ref32<void>(static_cast<void*>(dialog)).Value();
}

void ForgetDialog(DialogContext* dialog) {
    std::erase(LiveDialogs(), dialog);
    PluginProcessState& state = *CurrentProcess->plugins;
    std::erase_if(state.userLongs, [&](const auto& entry) { return entry.first == dialog; });
    std::erase_if(state.modeless, [&](const auto& entry) { return entry.dialog == dialog; });
    std::erase_if(state.windowOwners, [&](const auto& entry) { return entry.dialog == dialog; });
    std::erase_if(state.optionBytes, [&](const auto& entry) { return entry.dialog == dialog; });
}

}  // namespace

DialogContext* BlockDialog(EntryParamBlock& block) {
    auto* dialog = static_cast<DialogContext*>(Ref32<void>::FromValue(block.number1).Get());
    if (dialog != nullptr && std::ranges::find(LiveDialogs(), dialog) != LiveDialogs().end()) {
        return dialog;
    }
    block.result = KZResultNoSuchSelector;
    return nullptr;
}

namespace {

void EpDialogNew(EntryParamBlock& block) {
    block.number1 = HandOutDialog(NewDialogContext());
    if (block.number1 == 0) block.result = kMemoryFull;
}

DialogWindowKind BlockWindowKind(int16_t kind) {
    switch (static_cast<DialogWindowKind>(kind)) {
        case DialogWindowKind::Plain:
        case DialogWindowKind::WithToolBar:
        case DialogWindowKind::Movable: return static_cast<DialogWindowKind>(kind);
        default: return DialogWindowKind::Modal;
    }
}

// The form named at 10, in the context at 284 when one is given, else in a new one. Yields while
// the form's open event runs.
void EpDialogOpen(EntryParamBlock& block) {
    DialogContext* context = nullptr;
    if (block.number4 != 0) {
        EntryParamBlock probe = block;
        probe.number1 = block.number4;
        context = BlockDialog(probe);
        if (context == nullptr) {
            block.result = KZResultNoSuchSelector;
            return;
        }
    }
    DialogWindowOptions options{.kind = BlockWindowKind(block.integer)};
    // A plain dialog stays open beside the process's other windows, which must be able to come
    // in front of it: it is an ordinary window, not one of the modal layer.
    if (options.kind == DialogWindowKind::Plain) options.definition = kDocumentWindow;
    DialogContext* dialog = OpenFormDialog(BlockName(block).View(), options, context);
    block.number1 = HandOutDialog(dialog);
    if (dialog == nullptr) block.result = KZResultNoSuchSelector;
}

// A dialog that never opened has no window to close.
void EpDialogClose(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    ForgetDialog(dialog);
    // A dialog that is still entered is left first, the latest entry first.
    std::vector<EnteredDialog>& entered = CurrentProcess->plugins->entered;
    for (auto entry = entered.rbegin(); entry != entered.rend(); ++entry) {
        if (entry->dialog == dialog) LeaveDialogContext(*dialog, *entry->entry);
    }
    std::erase_if(entered, [&](const EnteredDialog& entry) { return entry.dialog == dialog; });
    CloseFormDialog(dialog);
}

}  // namespace

// The package's procedure of the innermost run of the dialog in the running process, which is
// the process that runs it.
bool OfferEventToPackage(DialogContext& dialog, EventRecord& event, PStringView object,
                         FormEvent formEvent, int32_t) {
    const auto& running = CurrentProcess->plugins->eventProcedures;
    const auto found = std::ranges::find(running.rbegin(), running.rend(), &dialog,
                                         &std::pair<DialogContext*, void*>::first);
    if (found == running.rend()) return false;
    const auto procedure = reinterpret_cast<KZDialogEventProcedure>(found->second);
    KZEventRecord offered = ToEntryEvent(event);
    const PString31 name(object);
    const bool handled = procedure(Ref32<void>(static_cast<void*>(&dialog)).Value(), &offered,
                                   name.Stored(), static_cast<int32_t>(formEvent)) != 0;
    event = FromEntryEvent(offered);
    return handled;
}

namespace {

// With the address of an event procedure at number2, every event is offered to it first. Yields.
void EpDialogRun(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    if (dialog->formWindow == nullptr || dialog->formWindow->window == nullptr) {
        block.result = KZResultNoSuchSelector;
        return;
    }
    void* const procedure = Ref32<void>::FromValue(block.number2).Get();
    DialogRound round;
    if (procedure == nullptr) {
        round = RunDialogModal(*dialog);
    } else {
        auto& running = CurrentProcess->plugins->eventProcedures;
        running.emplace_back(dialog, procedure);
        round = RunDialogModalFiltered(*dialog, OfferEventToPackage);
        running.pop_back();
    }
    BlockAlpha(block).Assign(round.object.View());
    block.flag1 = round.cancelled ? 1 : 0;
    block.flag2 = round.ended ? 1 : 0;
}

// The dialog's variables become the process's current ones until 216 is called with the record
// that 276 receives.
void EpDialogEnterContext(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    auto entry = std::make_unique<DialogEntryRecord>();
    EnterDialogContext(*dialog, *entry);
    block.number2 = Ref32<void>(static_cast<void*>(entry.get())).Value();
    CurrentProcess->plugins->entered.push_back({dialog, std::move(entry)});
}

void EpDialogLeaveContext(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    std::vector<EnteredDialog>& entered = CurrentProcess->plugins->entered;
    const auto* record =
        static_cast<DialogEntryRecord*>(Ref32<void>::FromValue(block.number2).Get());
    const auto found = std::ranges::find_if(entered, [&](const EnteredDialog& entry) {
        return entry.dialog == dialog && entry.entry.get() == record;
    });
    if (record == nullptr || found == entered.end()) {
        block.result = KZResultNoSuchSelector;
        return;
    }
    LeaveDialogContext(*dialog, *found->entry);
    entered.erase(found);
}

void EpDialogGetWindow(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    WindowRecord* window = dialog->formWindow != nullptr ? dialog->formWindow->window : nullptr;
    block.number2 = Ref32<void>(static_cast<void*>(window)).Value();
}

// Only a dialog that a package holds is answered.
void EpDialogFromWindow(EntryParamBlock& block) {
    block.number1 = 0;
    auto* window = static_cast<WindowRecord*>(Ref32<void>::FromValue(block.number2).Get());
    for (DialogContext* dialog : LiveDialogs()) {
        if (window != nullptr && dialog->formWindow != nullptr &&
            dialog->formWindow->window == window) {
            block.number1 = Ref32<void>(static_cast<void*>(dialog)).Value();
        }
    }
}

void EpDialogGotoPage(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) {
        GotoDialogPage(*dialog, static_cast<int16_t>(block.number2));
    }
}

void EpDialogGetPage(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) block.number2 = GetDialogCurrentPage(*dialog);
}

// The size of an open dialog's window, which the form follows as it would a resize by the user.
// The size is remembered with the place, as for a window the user resized.
void EpDialogSizeWindow(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    FormWindow* window = dialog->formWindow;
    if (window == nullptr || window->window == nullptr) {
        block.result = KZResultNoSuchSelector;
        return;
    }
    const auto fits = [](int32_t length) { return length >= 1 && length <= INT16_MAX; };
    if (!fits(block.number2) || !fits(block.number3)) {
        block.result = kBadParameter;
        return;
    }
    toolbox::SizeWindow(window->window, static_cast<int16_t>(block.number2),
                        static_cast<int16_t>(block.number3), NewArea::Invalidated);
    {
        const DialogEntered entered(*dialog);
        static_cast<void>(SendFormWindowEvent(*window, form_window_event::kRelayout));
    }
    SaveDialogWindowRect(*dialog);
}

// The owner comes with the tick it was given at, the current one unless the package names one; an
// owner of 0 leaves the tick as it was.
void EpSetDialogWindowOwner(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    std::vector<DialogWindowOwner>& owners = CurrentProcess->plugins->windowOwners;
    auto found = std::ranges::find(owners, dialog, &DialogWindowOwner::dialog);
    if (found == owners.end()) found = owners.insert(owners.end(), {.dialog = dialog});
    found->owner = block.number2;
    if (block.number2 == 0) return;
    found->since = block.number3 != 0 ? block.number3 : static_cast<int32_t>(toolbox::TickCount());
}

// The last drag and drop between the dialog's objects, as its form window recorded it: the
// source's element and process with the target's element, the variables of both objects and the
// point where the mouse let go.
void EpDialogGetEventInfo(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    const DialogDragInfo drag = GetDialogDragInfo(*dialog);
    block.number2 = drag.sourceElement;
    block.number3 = drag.targetElement;
    block.number4 = drag.sourceProcess;
    block.longint = drag.dropPoint;
    BlockAlpha(block).Assign(drag.sourceName.View());
    BlockName(block).Assign(drag.targetName.View());
}

// A block without a dialog sets nothing and is no error.
template <uint8_t DialogOptionBytes::*Option>
void SetDialogOptionByte(EntryParamBlock& block) {
    if (block.number1 == 0) return;
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    std::vector<DialogOptionBytes>& options = CurrentProcess->plugins->optionBytes;
    auto found = std::ranges::find(options, dialog, &DialogOptionBytes::dialog);
    if (found == options.end()) found = options.insert(options.end(), {.dialog = dialog});
    (*found).*Option = static_cast<uint8_t>(block.number2);
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpDialogNew, EpDialogNew},
    {KZEpDialogOpen, EpDialogOpen},
    {KZEpDialogClose, EpDialogClose},
    {KZEpDialogRun, EpDialogRun},
    {KZEpDialogEnterContext, EpDialogEnterContext},
    {KZEpDialogLeaveContext, EpDialogLeaveContext},
    {KZEpDialogGotoPage, EpDialogGotoPage},
    {KZEpDialogGetPage, EpDialogGetPage},
    {KZEpDialogGetEventInfo, EpDialogGetEventInfo},
    {KZEpDialogFromWindow, EpDialogFromWindow},
    {KZEpDialogGetWindow, EpDialogGetWindow},
    {KZEpDialogSetFlagA, SetDialogOptionByte<&DialogOptionBytes::first>},
    {KZEpDialogSetFlagB, SetDialogOptionByte<&DialogOptionBytes::second>},
    {KZEpDialogSizeWindow, EpDialogSizeWindow},
    {KZEpSetDialogWindowOwner, EpSetDialogWindowOwner},
};

}  // namespace

std::span<const SelectorEntry> DialogRunSelectors() {
    return kSelectors;
}

}  // namespace kz
