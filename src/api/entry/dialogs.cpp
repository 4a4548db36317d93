// Dialogs and value cells: packages run forms as dialogs through the engine's form-dialog service,
// and read and set the dialogs' variables by name. A dialog is named by the address of its
// context, which must be one that these selectors handed out and that has not been closed; any
// other answers -1 and changes nothing.
#include <algorithm>
#include <vector>

#include "api/entry/selector_table.h"
#include "api/entry/value_cells.h"
#include "api/plugin_process_state.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/text/collation.h"
#include "platform/result_code.h"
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
}

// The dialog at 272; null after setting -1 when it is not one of those handed out.
DialogContext* BlockDialog(EntryParamBlock& block) {
    auto* dialog = static_cast<DialogContext*>(Ref32<void>::FromValue(block.number1).Get());
    if (dialog != nullptr && std::ranges::find(LiveDialogs(), dialog) != LiveDialogs().end()) {
        return dialog;
    }
    block.result = KZResultNoSuchSelector;
    return nullptr;
}

// The dialog's variable or object named at 310.
PString31 ObjectName(EntryParamBlock& block) {
    return PString31(BlockAlpha(block).View());
}

// Runs the operation on the block's dialog, when it is one, with the name at 310.
template <typename Operation>
void WithDialog(EntryParamBlock& block, Operation operation) {
    if (DialogContext* dialog = BlockDialog(block)) operation(*dialog, ObjectName(block));
}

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
    const DialogWindowOptions options{.kind = BlockWindowKind(block.integer)};
    DialogContext* dialog = OpenFormDialog(BlockName(block).View(), options, context);
    block.number1 = HandOutDialog(dialog);
    if (dialog == nullptr) block.result = KZResultNoSuchSelector;
}

// A dialog that never opened has no window to close.
void EpDialogClose(EntryParamBlock& block) {
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    ForgetDialog(dialog);
    CloseFormDialog(dialog);
}

// A round of the dialog, until an object returns control. An event procedure of the package's is
// not offered here.
void EpDialogRun(EntryParamBlock& block) {
    if (block.number2 != 0) return AnswerNotAvailable(block);
    DialogContext* dialog = BlockDialog(block);
    if (dialog == nullptr) return;
    if (dialog->formWindow == nullptr || dialog->formWindow->window == nullptr) {
        block.result = KZResultNoSuchSelector;
        return;
    }
    const DialogRound round = RunDialogModal(*dialog);
    BlockAlpha(block).Assign(round.object.View());
    block.flag1 = round.cancelled ? 1 : 0;
    block.flag2 = round.ended ? 1 : 0;
}

void EpDialogGetValue(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        if (ValueCell* cell = TargetCell(block, block.reference.Value())) {
            HandOutCopy(GetDialogVariableValue(dialog, name), *cell);
        }
    });
}

void EpDialogSetValue(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        std::optional<OwnedValue> copy = CopyOfSourceCell(block, block.reference.Value());
        if (copy) SetDialogVariableValue(dialog, name, copy->Release(), OldValue::Clear);
    });
}

// A scalar variable read into the block's slot for it, or set from there.
template <auto Slot, auto Get>
void GetScalar(EntryParamBlock& block) {
    WithDialog(block,
               [&](DialogContext& dialog, PStringView name) { block.*Slot = Get(dialog, name); });
}

template <auto Slot, auto Set>
void SetScalar(EntryParamBlock& block) {
    WithDialog(block,
               [&](DialogContext& dialog, PStringView name) { Set(dialog, name, block.*Slot); });
}

KZDate GetDate(DialogContext& dialog, PStringView name) {
    const Date date = GetDialogVariableDate(dialog, name);
    return {date.day, date.month, date.year};
}

void SetDate(DialogContext& dialog, PStringView name, KZDate date) {
    SetDialogVariableDate(dialog, name, {date.day, date.month, date.year});
}

void EpDialogGetText(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        BlockName(block).Assign(GetDialogVariableString(dialog, name).View());
    });
}

void EpDialogSetText(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogVariableString(dialog, name, BlockName(block).View());
    });
}

void EpNamesEqual(EntryParamBlock& block) {
    block.flag1 =
        CompareNamePStrings(BlockName(block).View(), BlockAlpha(block).View()) == TextOrder::Equal
            ? 1
            : 0;
}

void EpDialogClearVariables(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) dialog->variables->Clear();
}

// 226 has the objects take their variables' values; 227 redraws those whose variables changed.
void EpDialogBeginChanges(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) RefreshDialogObjectValues(*dialog);
}

void EpDialogEndChanges(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) RedrawChangedDialogObjects(*dialog);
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

void EpDialogGetFocusObject(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) {
        BlockName(block).Assign(GetDialogFocusObjectName(*dialog).View());
    }
}

// A cell that the engine filled for the package, freed and made undefined. One that holds handles
// the engine does not know is left alone.
void EpClearValueCell(EntryParamBlock& block) {
    ValueCell* cell = OutsideCellAt(block.number1);
    if (cell == nullptr || !IsSoundOutsideCell(*cell)) {
        block.result = kBadParameter;
        return;
    }
    ClearValueCell(*cell);
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpDialogNew, EpDialogNew},
    {KZEpDialogOpen, EpDialogOpen},
    {KZEpDialogClose, EpDialogClose},
    {KZEpDialogRun, EpDialogRun},
    {KZEpDialogEnableButton, AnswerNotAvailable},
    {KZEpDialogGetValue, EpDialogGetValue},
    {KZEpDialogSetValue, EpDialogSetValue},
    {KZEpDialogGetLong, GetScalar<&EntryParamBlock::longint, GetDialogVariableLong>},
    {KZEpDialogSetLong, SetScalar<&EntryParamBlock::longint, SetDialogVariableLong>},
    {KZEpDialogGetReal, GetScalar<&EntryParamBlock::real, GetDialogVariableReal>},
    {KZEpDialogSetReal, SetScalar<&EntryParamBlock::real, SetDialogVariableReal>},
    {KZEpDialogGetText, EpDialogGetText},
    {KZEpDialogSetText, EpDialogSetText},
    {KZEpDialogSetPicture, AnswerNotAvailable},
    {KZEpNamesEqual, EpNamesEqual},
    {KZEpDialogEnterContext, AnswerNotAvailable},
    {KZEpDialogLeaveContext, AnswerNotAvailable},
    {KZEpDialogGetArrayReal, AnswerNotAvailable},
    {KZEpDialogGetArrayText, AnswerNotAvailable},
    {KZEpDialogGetArrayLong, AnswerNotAvailable},
    {KZEpDialogBindAreaProc, AnswerNotAvailable},
    {KZEpDialogGetObjectRect, AnswerNotAvailable},
    {KZEpDialogFillArrayFromResource, AnswerNotAvailable},
    {KZEpDialogFillArrayWithTables, AnswerNotAvailable},
    {KZEpDialogFillArrayWithFields, AnswerNotAvailable},
    {KZEpDialogBeginChanges, EpDialogBeginChanges},
    {KZEpDialogEndChanges, EpDialogEndChanges},
    {KZEpDialogNewStringArray, AnswerNotAvailable},
    {KZEpDialogSetArrayText, AnswerNotAvailable},
    {KZEpDialogSetDate, SetScalar<&EntryParamBlock::date, SetDate>},
    {KZEpDialogGetDate, GetScalar<&EntryParamBlock::date, GetDate>},
    {KZEpDialogShowByVariable, AnswerNotAvailable},
    {KZEpDialogGotoPage, EpDialogGotoPage},
    {KZEpDialogGetPage, EpDialogGetPage},
    {KZEpDialogBuildStructureList, AnswerNotAvailable},
    {KZEpDialogDisposeList, AnswerNotAvailable},
    {KZEpDialogGetEventInfo, AnswerNotAvailable},
    {KZEpDialogGetListSelection, AnswerNotAvailable},
    {KZEpDialogNewLongArray, AnswerNotAvailable},
    {KZEpDialogSetArrayNumber, AnswerNotAvailable},
    {KZEpDialogFillArrayFromText, AnswerNotAvailable},
    {KZEpDialogArraySize, AnswerNotAvailable},
    {KZEpDialogArrayDelete, AnswerNotAvailable},
    {KZEpDialogRedrawObject, AnswerNotAvailable},
    {KZEpDialogNewPictureArray, AnswerNotAvailable},
    {KZEpDialogSetArrayPicture, AnswerNotAvailable},
    {KZEpDialogAppendPictureResources, AnswerNotAvailable},
    {KZEpFormulaEditor, AnswerNotAvailable},
    {KZEpAlert, AnswerNotAvailable},
    {KZEpConfirm, AnswerNotAvailable},
    {KZEpDialogSetEnterable, AnswerNotAvailable},
    {KZEpDialogSetMinimum, AnswerNotAvailable},
    {KZEpDialogSetMaximum, AnswerNotAvailable},
    {KZEpDialogSetUserLong, AnswerNotAvailable},
    {KZEpDialogGetUserLong, AnswerNotAvailable},
    {KZEpDialogSetObjectProperty, AnswerNotAvailable},
    {KZEpDialogFromWindow, EpDialogFromWindow},
    {KZEpDialogGetWindow, EpDialogGetWindow},
    {KZEpDialogSelectListField, AnswerNotAvailable},
    {KZEpDialogSetTextHandle, AnswerNotAvailable},
    {KZEpDialogGetTextHandle, AnswerNotAvailable},
    {KZEpDialogNewRealArray, AnswerNotAvailable},
    {KZEpDialogSetArrayReal, AnswerNotAvailable},
    {KZEpDialogSetEntryFilter, AnswerNotAvailable},
    {KZEpDialogSetDisplayFormat, AnswerNotAvailable},
    {KZEpDialogNewTextArray, AnswerNotAvailable},
    {KZEpDialogSetArrayTextHandle, AnswerNotAvailable},
    {KZEpDialogGetArrayTextHandle, AnswerNotAvailable},
    {KZEpDialogClearVariables, EpDialogClearVariables},
    {KZEpDialogShowByName, AnswerNotAvailable},
    {KZEpDialogSetTime, SetScalar<&EntryParamBlock::longint, SetDialogVariableTime>},
    {KZEpDialogGetTime, GetScalar<&EntryParamBlock::longint, GetDialogVariableTime>},
    {KZEpDialogSetObjectTitle, AnswerNotAvailable},
    {KZEpDialogRevertObjectTitle, AnswerNotAvailable},
    {KZEpDialogRunModeless, AnswerNotAvailable},
    {KZEpDialogCloseModeless, AnswerNotAvailable},
    {KZEpDialogDispatchEvent, AnswerNotAvailable},
    {KZEpDialogFilterEvent, AnswerNotAvailable},
    {KZEpDialogDoEvent, AnswerNotAvailable},
    {KZEpDialogMoveObject, AnswerNotAvailable},
    {KZEpDialogSetFlagA, AnswerNotAvailable},
    {KZEpDialogSetFlagB, AnswerNotAvailable},
    {KZEpDialogNextModeless, AnswerNotAvailable},
    {KZEpDialogSizeWindow, AnswerNotAvailable},
    {KZEpDialogArrayFindLong, AnswerNotAvailable},
    {KZEpDialogArrayFindReal, AnswerNotAvailable},
    {KZEpDialogGetFocusObject, EpDialogGetFocusObject},
    {KZEpDialogSetObjectWords, AnswerNotAvailable},
    {KZEpAsk, AnswerNotAvailable},
    {KZEpSetDialogWindowOwner, AnswerNotAvailable},
    {KZEpClearValueCell, EpClearValueCell},
    {KZEpDialogGotoObject, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> DialogSelectors() {
    return kSelectors;
}

}  // namespace kz
