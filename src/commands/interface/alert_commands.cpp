// Talking to the user from a method: an alert with one button, a confirmation with two and a
// request for a text, each a built-in form run as a modal dialog. Where nobody can answer, an alert
// goes to standard error and a question is answered no.
#include <string>

#include "commands/command_handlers.h"
#include "commands/interface/dialog_requests.h"
#include "debugger/process_hooks.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/errors.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr const char* kAlertForm = "runAlert";
constexpr const char* kConfirmForm = "doconfirm";
constexpr const char* kRequestForm = "Ask2";
constexpr const char* kMessageVariable = "mess0";
constexpr const char* kAnswerVariable = "Ent0";
constexpr const char* kAcceptButton = "bOK";
constexpr const char* kCancelButton = "bCancel";
constexpr size_t kLongestButtonTitle = 80;

struct ButtonTitles {
    PString255 accept;
    PString255 cancel;
};

ButtonTitles ButtonTitlesFrom(Frame frame, int first) {
    ButtonTitles titles;
    if (const auto accept = GetOptionalParamText(frame, first)) {
        titles.accept.Assign(accept->substr(0, kLongestButtonTitle));
    }
    if (const auto cancel = GetOptionalParamText(frame, first + 1)) {
        titles.cancel.Assign(cancel->substr(0, kLongestButtonTitle));
    }
    return titles;
}

enum class Outcome { Accepted, Cancelled, NobodyAsked };

// Over document windows the user may move a message out of the way; over a modal window it
// stays where it opens.
DialogWindowKind MessageWindowKind() {
    return GetWindowLayer(toolbox::FrontWindow()) < WindowLayer::Modal ? DialogWindowKind::Movable
                                                                       : DialogWindowKind::Modal;
}

// Runs the form with its variables set by `prepare` until a round ends it, then lets `collect`
// read them. The port and the debugger's window are as the method left them afterwards.
template <typename Prepare, typename Collect>
Outcome RunMessageForm(PStringView form, const ButtonTitles& titles, Prepare prepare,
                       Collect collect) {
    HideDebuggerWindow();
    if (!DialogCanBeAnswered()) return Outcome::NobodyAsked;
    const ScopedPort port;
    DialogContext* const context = NewDialogContext();
    if (context == nullptr) return Outcome::NobodyAsked;
    prepare(*context);
    DialogContext* const dialog = OpenFormDialog(form, {.kind = MessageWindowKind()}, context);
    if (dialog == nullptr) {
        DisposeDialogContext(context);
        return Outcome::NobodyAsked;
    }
    if (!titles.accept.empty()) {
        SetDialogObjectTitle(*dialog, kAcceptButton, MatchBy::Variable, titles.accept);
    }
    if (!titles.cancel.empty()) {
        SetDialogObjectTitle(*dialog, kCancelButton, MatchBy::Variable, titles.cancel);
    }
    DialogRound round;
    while (!round.ended) round = RunDialogModal(*dialog);
    if (!round.cancelled) collect(*dialog);
    CloseFormDialog(dialog);
    return round.cancelled ? Outcome::Cancelled : Outcome::Accepted;
}

Outcome RunMessageForm(PStringView form, PStringView message, const ButtonTitles& titles) {
    return RunMessageForm(
        form, titles,
        [&](DialogContext& context) {
            SetDialogVariableString(context, kMessageVariable, message);
        },
        [](DialogContext&) {});
}

void ShowAlert(Frame frame) {
    const PStringView message = GetParamText(frame, parameters::Alert::kMessage);
    if (RunMessageForm(kAlertForm, message,
                       ButtonTitlesFrom(frame, parameters::Alert::kFirstButton)) ==
        Outcome::NobodyAsked) {
        WriteNoticeToStandardError(message);
    }
}

void RunConfirmDialog(Frame frame) {
    CurrentProcess->okFlag = 0;
    const PStringView message = GetParamText(frame, parameters::RunConfirmDialog::kMessage);
    const Outcome outcome =
        RunMessageForm(kConfirmForm, message,
                       ButtonTitlesFrom(frame, parameters::RunConfirmDialog::kAcceptButton));
    if (outcome == Outcome::NobodyAsked) WriteNoticeToStandardError(message);
    CurrentProcess->okFlag = outcome == Outcome::Accepted ? 1 : 0;
    SyncOKVariable();
}

void RunRequestDialog(Frame frame) {
    CurrentProcess->okFlag = 0;
    const ButtonTitles titles =
        ButtonTitlesFrom(frame, parameters::RunRequestDialog::kAcceptButton);
    PString255 answer(
        GetOptionalParamText(frame, parameters::RunRequestDialog::kDefaultAnswer).value_or(""));
    const bool accepted = RunRequest(GetParamText(frame, parameters::RunRequestDialog::kMessage),
                                     answer, titles.accept, titles.cancel);
    CurrentProcess->okFlag = accepted ? 1 : 0;
    SetResultText(frame, accepted ? answer.View() : std::string_view());
    SyncOKVariable();
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::Alert, ShowAlert},
    {Command::RunConfirmDialog, RunConfirmDialog},
    {Command::RunRequestDialog, RunRequestDialog},
};

}  // namespace

bool RunRequest(PStringView message, PString255& answer, PStringView acceptTitle,
                PStringView cancelTitle) {
    ButtonTitles titles;
    titles.accept.Assign(acceptTitle);
    titles.cancel.Assign(cancelTitle);
    const Outcome outcome = RunMessageForm(
        kRequestForm, titles,
        [&](DialogContext& context) {
            SetDialogVariableString(context, kMessageVariable,
                                    message.substr(0, kLongestRequestText));
            SetDialogVariableString(context, kAnswerVariable, answer);
        },
        [&](DialogContext& dialog) {
            answer.Assign(GetDialogVariableString(dialog, kAnswerVariable)
                              .View()
                              .substr(0, kLongestRequestText));
        });
    return outcome == Outcome::Accepted;
}

std::span<const CommandHandlerEntry> AlertCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
