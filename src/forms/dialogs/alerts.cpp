// The message forms of the language, run as modal dialogs. Where no user can answer, the message
// goes to standard error and a question is answered no.
#include "language/alerts.h"

#include <string>

#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/errors.h"

namespace kz {
namespace {

constexpr const char* kMessageVariable = "mess0";

enum class Answer { Accepted, Refused, NobodyAsked };

Answer AskWithForm(PStringView form, PStringView message) {
    if (!DialogCanBeAnswered()) return Answer::NobodyAsked;
    DialogContext* const context = NewDialogContext();
    if (context == nullptr) return Answer::NobodyAsked;
    if (!message.empty()) SetDialogVariableString(*context, kMessageVariable, message);
    DialogContext* const dialog = OpenFormDialog(form, {}, context);
    if (dialog == nullptr) {
        DisposeDialogContext(context);
        return Answer::NobodyAsked;
    }
    DialogRound round;
    while (!round.ended) round = RunDialogModal(*dialog);
    CloseFormDialog(dialog);
    return round.cancelled ? Answer::Refused : Answer::Accepted;
}

void WriteToStandardError(PStringView message) {
    WriteNoticeToStandardError({.message = std::string(message)});
}

}  // namespace

void ShowAttentionAlert(PStringView message) {
    if (AskWithForm("attention", message) == Answer::NobodyAsked) WriteToStandardError(message);
}

bool ShowConfirmAlert(PStringView message) {
    const Answer answer = AskWithForm("daccord", message);
    if (answer == Answer::NobodyAsked) WriteToStandardError(message);
    return answer == Answer::Accepted;
}

bool ConfirmAreYouSure() {
    return AskWithForm("areyousur", {}) == Answer::Accepted;
}

}  // namespace kz
