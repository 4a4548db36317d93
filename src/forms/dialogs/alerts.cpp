// The message forms of the language, run as modal dialogs. Where no user can answer, the message
// goes to standard error and a question is answered no.
#include "language/alerts.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/errors.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

constexpr const char* kMessageVariablePrefix = "mess";

enum class Answer { Accepted, Refused, NobodyAsked };

// The form's variables "mess0", "mess1" and so on take the messages in order.
Answer AskWithForm(PStringView form, std::initializer_list<PStringView> messages) {
    if (!DialogCanBeAnswered()) return Answer::NobodyAsked;
    DialogContext* const context = NewDialogContext();
    if (context == nullptr) return Answer::NobodyAsked;
    int number = 0;
    for (const PStringView message : messages) {
        const PString31 variable(std::string(kMessageVariablePrefix) + std::to_string(number++));
        if (!message.empty()) SetDialogVariableString(*context, variable, message);
    }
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

}  // namespace

void ShowAttentionAlert(PStringView message) {
    if (AskWithForm("attention", {message}) == Answer::NobodyAsked)
        WriteNoticeToStandardError(message);
}

void ShowAttentionAlertApart(PStringView processName, PStringView message) {
    const PString31 name(processName);
    for (ProcessNumber number = 1; number <= ProcessCount; ++number) {
        const ProcessRecord* process = FindLiveProcess(number);
        if (process != nullptr && process->name == name) return;
    }
    constexpr int kOneSliceWithoutWaiting = -1;
    constexpr int32_t kOutOfTheLists = -kDefaultStackSize;
    static_cast<void>(NewProcess([text = PString255(message)] { ShowAttentionAlert(text); },
                                 kOneSliceWithoutWaiting, kOutOfTheLists, name));
}

bool ShowConfirmAlert(PStringView message) {
    const Answer answer = AskWithForm("daccord", {message});
    if (answer == Answer::NobodyAsked) WriteNoticeToStandardError(message);
    return answer == Answer::Accepted;
}

bool ShowErrorWindow(const ErrorNotice& notice) {
    // A process that serves a browser has no window to show, and a request must not wait for a
    // user at the program's screen.
    if (CurrentProcess != nullptr && CurrentProcess->isWebProcess) return false;
    const std::string message = NoticeMessage(notice);
    // The alert shows the place on a line of its own, without the separator before the message.
    constexpr std::string_view kBeforeMessage = ": ";
    std::string place = NoticePlace(notice);
    if (place.ends_with(kBeforeMessage)) place.resize(place.size() - kBeforeMessage.size());
    return AskWithForm("s_mess", {message, place, notice.lineText}) != Answer::NobodyAsked;
}

bool ConfirmAreYouSure() {
    return AskWithForm("areyousur", {}) == Answer::Accepted;
}

}  // namespace kz
