// The small dialogs that a package shows without a form of its own: an alert, a confirmation and a
// request for a line of text.
#include <optional>

#include "api/entry/selector_table.h"
#include "commands/interface/dialog_requests.h"
#include "editors/formula_editor.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "platform/result_code.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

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

// The text of a formula in the package's handle at 266, edited in place with the fields of table 0
// (none for 0 itself) to choose from; cancelling leaves it as it was. number1 is 1 when the user
// accepted. Yields.
void EpFormulaEditor(EntryParamBlock& block) {
    constexpr int16_t kGenericFormulaMode = 3;
    if (block.table != 0 && !CheckEntryTable(block)) return;
    Handle text = LiveHandleFromValue(block.reference.Value());
    if (text == nullptr) {
        block.result = kBadParameter;
        return;
    }
    ErrorVariable = 0;
    const bool accepted = EditFormulaText(block.table, kGenericFormulaMode, text);
    block.number1 = accepted ? 1 : 0;
    if (ErrorVariable != 0) block.result = ErrorVariable;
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

constexpr SelectorEntry kSelectors[] = {
    {KZEpFormulaEditor, EpFormulaEditor},
    {KZEpAlert, EpAlert},
    {KZEpConfirm, EpConfirm},
    {KZEpAsk, EpAsk},
};

}  // namespace

std::span<const SelectorEntry> MessageDialogSelectors() {
    return kSelectors;
}

}  // namespace kz
