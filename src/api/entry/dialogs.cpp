// Dialogs and value cells: packages run forms as dialogs through the engine's form-dialog service,
// and read and set the dialogs' variables by name. A dialog is named by the address of its
// context, which must be one that these selectors handed out and that has not been closed; any
// other answers -1 and changes nothing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "api/entry/block_dialogs.h"
#include "api/entry/selector_table.h"
#include "api/entry/value_cells.h"
#include "api/plugin_process_state.h"
#include "commands/interface/dialog_requests.h"
#include "db/engine/numbers.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/dialog_arrays.h"
#include "foundation/window/object_extras.h"
#include "language/alerts.h"
#include "language/text/collation.h"
#include "language/values/arrays.h"
#include "platform/four_char_code.h"
#include "platform/result_code.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"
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
    std::erase_if(state.modeless, [&](const auto& entry) { return entry.first == dialog; });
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

// Arrays held in the dialog's variables. An element number that is negative or past the end
// appends where the service says so.
template <void (*Make)(DialogContext&, PStringView)>
void NewArray(EntryParamBlock& block) {
    WithDialog(block, [](DialogContext& dialog, PStringView name) { Make(dialog, name); });
}

// Texts of up to 80 characters.
void NewStringArray(DialogContext& dialog, PStringView name) {
    SetDialogFixedStringArrayEmpty(dialog, name, kMaxAlphaLength + 1);
}

void EpDialogSetArrayText(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogArrayText(dialog, name, block.number2, BlockName(block).View());
    });
}

// The handles of texts and pictures stay the caller's, and must be the engine's.
template <void (*Set)(DialogContext&, PStringView, int32_t, Handle)>
void SetArrayHandle(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const Handle handle = LiveHandleFromValue(block.reference.Value());
        if (handle == nullptr) {
            block.result = kEmptyHandle;
            return;
        }
        Set(dialog, name, block.number2, handle);
    });
}

void EpDialogSetArrayNumber(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogArrayLong(dialog, name, block.number2, block.number3);
    });
}

void EpDialogSetArrayReal(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogArrayReal(dialog, name, block.number2, block.real);
    });
}

// A copy of element 276 of the array variable, which the reader owns; undefined when there is
// none.
template <typename Read>
void ReadElement(EntryParamBlock& block, Read read) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const ValueCell variable = GetDialogVariableValue(dialog, name);
        OwnedValue element;
        if (!variable.IsArray() ||
            GetArrayElement(AsArray(variable), block.number2, *element) != ElementResult::Done) {
            element = OwnedValue();
        }
        read(*element);
    });
}

void EpDialogGetArrayReal(EntryParamBlock& block) {
    ReadElement(block, [&](const ValueCell& element) { block.real = GetValueCellReal(element); });
}

void EpDialogGetArrayLong(EntryParamBlock& block) {
    ReadElement(block,
                [&](const ValueCell& element) { block.number3 = GetValueCellLong(element); });
}

void EpDialogGetArrayText(EntryParamBlock& block) {
    ReadElement(block, [&](const ValueCell& element) {
        BlockName(block).Assign(GetValueCellText(element).substr(0, kMaxPStringLength));
    });
}

// The whole text of the element, into the package's handle at the reference slot, which stays its
// own. An element that does not exist reads as an empty text.
void EpDialogGetArrayTextHandle(EntryParamBlock& block) {
    const Handle target = LiveHandleFromValue(block.reference.Value());
    if (target == nullptr) {
        block.result = kEmptyHandle;
        return;
    }
    ReadElement(block, [&](const ValueCell& element) {
        const std::string_view text = GetValueCellText(element);
        if (const ResultCode error = TbSetHandleSize(target, static_cast<int32_t>(text.size()))) {
            block.result = error;
            return;
        }
        if (!text.empty()) std::memcpy(*target, text.data(), text.size());
    });
}

void EpDialogArraySize(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const ValueCell variable = GetDialogVariableValue(dialog, name);
        block.number2 = variable.IsArray() ? variable.array.count : -1;
    });
}

void EpDialogArrayDelete(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        DeleteDialogArrayElements(dialog, name, block.number2, block.number3);
    });
}

template <typename MakeValue>
void FindElement(EntryParamBlock& block, MakeValue make) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const ValueCell variable = GetDialogVariableValue(dialog, name);
        const OwnedValue value = make();
        block.number2 =
            variable.IsArray() ? FindArrayElement(AsArray(variable), *value, block.number2) : -1;
    });
}

void EpDialogArrayFindLong(EntryParamBlock& block) {
    FindElement(block, [&] { return OwnedValue::OfLongint(block.longint); });
}

void EpDialogArrayFindReal(EntryParamBlock& block) {
    FindElement(block, [&] { return OwnedValue::OfReal(block.real); });
}

// From a menu, a list of strings or a list of texts; other resource types change nothing.
void EpDialogFillArrayFromResource(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const auto type = static_cast<FourCharCode>(block.number2);
        const auto id = static_cast<int16_t>(block.number3);
        if (type == "MENU"_code) FillDialogArrayFromMenu(dialog, name, id);
        if (type == "STR#"_code) FillDialogArrayFromStringList(dialog, name, id);
        if (type == "TXT#"_code) FillDialogArrayFromTextList(dialog, name, id);
    });
}

StructureView BlockStructureView(const EntryParamBlock& block) {
    return block.number4 == KZVirtualStructure ? StructureView::Virtual : StructureView::Real;
}

void EpDialogFillArrayWithTables(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        FillDialogArrayWithTableNames(dialog, name, BlockStructureView(block));
    });
}

// The table is a place in the view that the block names: the table titles' when it is the
// virtual one and the application gives titles.
bool CheckViewTable(EntryParamBlock& block) {
    const size_t titles = TableTitles().size();
    if (BlockStructureView(block) == StructureView::Real || titles == 0) {
        return CheckEntryTable(block);
    }
    if (block.table >= 1 && size_t(block.table) <= titles) return true;
    block.result = KZResultBadTable;
    return false;
}

// The four bytes at number2 list, up to the first zero, the types of the fields left out.
std::vector<FieldType> ExcludedFieldTypes(const EntryParamBlock& block) {
    uint8_t listed[sizeof block.number2];
    std::memcpy(listed, &block.number2, sizeof listed);
    std::vector<FieldType> types;
    for (const uint8_t type : listed) {
        if (type == 0) break;
        types.push_back(static_cast<FieldType>(type));
    }
    return types;
}

void EpDialogFillArrayWithFields(EntryParamBlock& block) {
    if (!CheckViewTable(block)) return;
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        FillDialogArrayWithFieldNames(dialog, name, block.table, BlockStructureView(block),
                                      ExcludedFieldTypes(block));
    });
}

// The items of a text in a handle that stays the caller's, split as number2 says.
void EpDialogFillArrayFromText(EntryParamBlock& block) {
    const auto split = static_cast<TextSplit>(block.number2);
    if (split < TextSplit::Lines || split > TextSplit::FirstLineFields) {
        block.result = kBadParameter;
        return;
    }
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const Handle text = LiveHandleFromValue(block.reference.Value());
        if (text == nullptr) {
            block.result = kEmptyHandle;
            return;
        }
        FillDialogArrayFromText(dialog, name, text, split);
    });
}

// The variable's objects.
void EpDialogEnableButton(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        EnableDialogVariable(dialog, name, block.flag1 == 1);
    });
}

void EpDialogSetEnterable(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogEnterable(dialog, name, block.flag1 == 1);
    });
}

void EpDialogSetEntryFilter(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogEntryFilter(dialog, name, BlockName(block).View());
    });
}

void EpDialogSetDisplayFormat(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogDisplayFormat(dialog, name, BlockName(block).View());
    });
}

void EpDialogSetObjectTitle(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogObjectTitle(dialog, name,
                             block.flag1 == 1 ? MatchBy::Variable : MatchBy::ObjectName,
                             BlockName(block).View());
    });
}

void EpDialogRevertObjectTitle(EntryParamBlock& block) {
    WithDialog(block, [](DialogContext& dialog, PStringView name) {
        RevertDialogObjectTitle(dialog, name);
    });
}

void EpDialogShowByVariable(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        ShowDialogObjects(dialog, name, block.number2 == 1);
    });
}

void EpDialogShowByName(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        ShowDialogObjectsNamed(dialog, name, block.number2 == 1);
    });
}

void EpDialogSetObjectWords(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogObjectWords(dialog, name, static_cast<int16_t>(block.number2),
                             static_cast<int16_t>(block.number3));
    });
}

void EpDialogGotoObject(EntryParamBlock& block) {
    WithDialog(block,
               [](DialogContext& dialog, PStringView name) { GotoDialogObject(dialog, name); });
}

// Texts that a package passes by address are length-prefixed and lie in its own memory, which the
// engine cannot confirm; only a null address is refused.
uint8_t* CallerText(int32_t slot) {
    return static_cast<uint8_t*>(Ref32<void>::FromValue(slot).Get());
}

std::optional<PString255> CallerMessage(EntryParamBlock& block) {
    const uint8_t* text = CallerText(block.number1);
    if (text == nullptr) {
        block.result = kBadParameter;
        return std::nullopt;
    }
    return PString255(PStringView::At(text));
}

// A button title that the package may leave out; empty keeps the dialog's own.
PString255 OptionalTitle(int32_t slot) {
    const uint8_t* text = CallerText(slot);
    return text != nullptr ? PString255(PStringView::At(text)) : PString255();
}

// Asks the user for a line: the prompt at the address in number1, the answer at the address in
// number2 (the default on entry, room for kLongestRequestText characters, the user's text on
// return when accepted), and button titles at number3 and number4. flag1 is 1 when accepted.
// Yields.
void EpAsk(EntryParamBlock& block) {
    const uint8_t* prompt = CallerText(block.number1);
    uint8_t* answer = CallerText(block.number2);
    if (prompt == nullptr || answer == nullptr) {
        block.result = kBadParameter;
        return;
    }
    const PStringRef answerRoom(answer, kLongestRequestText);
    PString255 typed(answerRoom.View());
    const bool accepted = RunRequest(PStringView::At(prompt), typed, OptionalTitle(block.number3),
                                     OptionalTitle(block.number4));
    block.flag1 = accepted ? 1 : 0;
    if (accepted) answerRoom.Assign(typed.View().substr(0, kLongestRequestText));
}

// Both wait for the user, and yield meanwhile.
void EpAlert(EntryParamBlock& block) {
    if (const auto message = CallerMessage(block)) ShowAttentionAlert(*message);
}

void EpConfirm(EntryParamBlock& block) {
    if (const auto message = CallerMessage(block)) {
        block.number2 = ShowConfirmAlert(*message) ? 1 : 0;
    }
}

// The least or greatest value that the variable's enterable objects take: 276 is the kind (1 a
// real and 11 a time at 288, 4 a date at 298, 5 none).
template <BoundSide Side>
void SetBound(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        EntryBound bound;
        switch (static_cast<ValueType>(block.number2)) {
            case ValueType::Real:
            case ValueType::Time:
                bound.type = static_cast<ValueType>(block.number2);
                std::memcpy(bound.value, &block.real, sizeof block.real);
                break;
            case ValueType::Date: {
                bound.type = ValueType::Date;
                const Date date{block.date.day, block.date.month, block.date.year};
                std::memcpy(bound.value, &date, sizeof date);
                break;
            }
            case ValueType::Undefined: break;
            default: return;
        }
        SetDialogObjectBound(dialog, name, Side, bound);
    });
}

// A rectangle at an address of the package's, which the engine cannot confirm; only a null one is
// refused.
KZRect* CallerRect(EntryParamBlock& block) {
    auto* rect = static_cast<KZRect*>(Ref32<void>::FromValue(block.number2).Get());
    if (rect == nullptr) block.result = kBadParameter;
    return rect;
}

// Of the object of that name, or else of the first that shows the variable of that name.
// The object named at 310, or else the one that shows that variable, is drawn again with the
// dialog's next update.
void EpDialogRedrawObject(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        if (dialog.formWindow == nullptr || dialog.formWindow->window == nullptr) return;
        Rect rect = GetDialogObjectRect(dialog, name);
        if (rect.IsEmpty()) rect = GetDialogVariableObjectRect(dialog, name);
        const ScopedPort port(dialog.formWindow->window);
        TbInvalRect(rect);
    });
}

void EpDialogGetObjectRect(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        KZRect* out = CallerRect(block);
        if (out == nullptr) return;
        Rect rect = GetDialogObjectRect(dialog, name);
        if (rect.IsEmpty()) rect = GetDialogVariableObjectRect(dialog, name);
        *out = {rect.top, rect.left, rect.bottom, rect.right};
    });
}

void EpDialogMoveObject(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const KZRect* in = CallerRect(block);
        if (in != nullptr)
            MoveDialogObject(dialog, name, Rect(in->top, in->left, in->bottom, in->right));
    });
}

// Texts and pictures from a handle of the package's, which stays its own: the variable takes a
// copy.
template <void (*Set)(DialogContext&, PStringView, Handle)>
void SetFromHandle(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const Handle handle = LiveHandleFromValue(block.reference.Value());
        if (handle == nullptr) {
            block.result = kEmptyHandle;
            return;
        }
        const Handle copy = TbHandToHand(handle);
        if (copy == nullptr) {
            block.result = kMemoryFull;
            return;
        }
        Set(dialog, name, copy);
    });
}

// A new handle of the package's; 0 for an empty text or a variable of another type.
void EpDialogGetTextHandle(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        block.reference =
            Ref32<void>(static_cast<void*>(GetDialogVariableTextHandle(dialog, name)));
    });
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
    {KZEpDialogEnableButton, EpDialogEnableButton},
    {KZEpDialogGetValue, EpDialogGetValue},
    {KZEpDialogSetValue, EpDialogSetValue},
    {KZEpDialogGetLong, GetScalar<&EntryParamBlock::longint, GetDialogVariableLong>},
    {KZEpDialogSetLong, SetScalar<&EntryParamBlock::longint, SetDialogVariableLong>},
    {KZEpDialogGetReal, GetScalar<&EntryParamBlock::real, GetDialogVariableReal>},
    {KZEpDialogSetReal, SetScalar<&EntryParamBlock::real, SetDialogVariableReal>},
    {KZEpDialogGetText, EpDialogGetText},
    {KZEpDialogSetText, EpDialogSetText},
    {KZEpDialogSetPicture, SetFromHandle<SetDialogVariablePicture>},
    {KZEpNamesEqual, EpNamesEqual},
    {KZEpDialogEnterContext, EpDialogEnterContext},
    {KZEpDialogLeaveContext, EpDialogLeaveContext},
    {KZEpDialogGetArrayReal, EpDialogGetArrayReal},
    {KZEpDialogGetArrayText, EpDialogGetArrayText},
    {KZEpDialogGetArrayLong, EpDialogGetArrayLong},
    {KZEpDialogBindAreaProc, AnswerNotAvailable},
    {KZEpDialogGetObjectRect, EpDialogGetObjectRect},
    {KZEpDialogFillArrayFromResource, EpDialogFillArrayFromResource},
    {KZEpDialogFillArrayWithTables, EpDialogFillArrayWithTables},
    {KZEpDialogFillArrayWithFields, EpDialogFillArrayWithFields},
    {KZEpDialogBeginChanges, EpDialogBeginChanges},
    {KZEpDialogEndChanges, EpDialogEndChanges},
    {KZEpDialogNewStringArray, NewArray<NewStringArray>},
    {KZEpDialogSetArrayText, EpDialogSetArrayText},
    {KZEpDialogSetDate, SetScalar<&EntryParamBlock::date, SetDate>},
    {KZEpDialogGetDate, GetScalar<&EntryParamBlock::date, GetDate>},
    {KZEpDialogShowByVariable, EpDialogShowByVariable},
    {KZEpDialogGotoPage, EpDialogGotoPage},
    {KZEpDialogGetPage, EpDialogGetPage},
    {KZEpDialogBuildStructureList, AnswerNotAvailable},
    {KZEpDialogDisposeList, AnswerNotAvailable},
    {KZEpDialogGetEventInfo, AnswerNotAvailable},
    {KZEpDialogGetListSelection, AnswerNotAvailable},
    {KZEpDialogNewLongArray, NewArray<SetDialogLongArrayEmpty>},
    {KZEpDialogSetArrayNumber, EpDialogSetArrayNumber},
    {KZEpDialogFillArrayFromText, EpDialogFillArrayFromText},
    {KZEpDialogArraySize, EpDialogArraySize},
    {KZEpDialogArrayDelete, EpDialogArrayDelete},
    {KZEpDialogRedrawObject, EpDialogRedrawObject},
    {KZEpDialogNewPictureArray, NewArray<SetDialogPictureArrayEmpty>},
    {KZEpDialogSetArrayPicture, SetArrayHandle<SetDialogArrayPicture>},
    {KZEpDialogAppendPictureResources, AnswerNotAvailable},
    {KZEpFormulaEditor, AnswerNotAvailable},
    {KZEpAlert, EpAlert},
    {KZEpConfirm, EpConfirm},
    {KZEpDialogSetEnterable, EpDialogSetEnterable},
    {KZEpDialogSetMinimum, SetBound<BoundSide::Minimum>},
    {KZEpDialogSetMaximum, SetBound<BoundSide::Maximum>},
    {KZEpDialogSetObjectProperty, AnswerNotAvailable},
    {KZEpDialogFromWindow, EpDialogFromWindow},
    {KZEpDialogGetWindow, EpDialogGetWindow},
    {KZEpDialogSelectListField, AnswerNotAvailable},
    {KZEpDialogSetTextHandle, SetFromHandle<SetDialogVariableText>},
    {KZEpDialogGetTextHandle, EpDialogGetTextHandle},
    {KZEpDialogNewRealArray, NewArray<SetDialogRealArrayEmpty>},
    {KZEpDialogSetArrayReal, EpDialogSetArrayReal},
    {KZEpDialogSetEntryFilter, EpDialogSetEntryFilter},
    {KZEpDialogSetDisplayFormat, EpDialogSetDisplayFormat},
    {KZEpDialogNewTextArray, NewArray<SetDialogTextArrayEmpty>},
    {KZEpDialogSetArrayTextHandle, SetArrayHandle<SetDialogArrayTextHandle>},
    {KZEpDialogGetArrayTextHandle, EpDialogGetArrayTextHandle},
    {KZEpDialogClearVariables, EpDialogClearVariables},
    {KZEpDialogShowByName, EpDialogShowByName},
    {KZEpDialogSetTime, SetScalar<&EntryParamBlock::longint, SetDialogVariableTime>},
    {KZEpDialogGetTime, GetScalar<&EntryParamBlock::longint, GetDialogVariableTime>},
    {KZEpDialogSetObjectTitle, EpDialogSetObjectTitle},
    {KZEpDialogRevertObjectTitle, EpDialogRevertObjectTitle},
    {KZEpDialogFilterEvent, AnswerNotAvailable},
    {KZEpDialogMoveObject, EpDialogMoveObject},
    {KZEpDialogSetFlagA, AnswerNotAvailable},
    {KZEpDialogSetFlagB, AnswerNotAvailable},
    {KZEpDialogNextModeless, AnswerNotAvailable},
    {KZEpDialogSizeWindow, AnswerNotAvailable},
    {KZEpDialogArrayFindLong, EpDialogArrayFindLong},
    {KZEpDialogArrayFindReal, EpDialogArrayFindReal},
    {KZEpDialogGetFocusObject, EpDialogGetFocusObject},
    {KZEpDialogSetObjectWords, EpDialogSetObjectWords},
    {KZEpAsk, EpAsk},
    {KZEpSetDialogWindowOwner, AnswerNotAvailable},
    {KZEpClearValueCell, EpClearValueCell},
    {KZEpDialogGotoObject, EpDialogGotoObject},
};

}  // namespace

std::span<const SelectorEntry> DialogSelectors() {
    return kSelectors;
}

}  // namespace kz
