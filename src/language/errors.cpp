/*
 * Turns an error code into a pending value in ErrorVariable and, where due, a notice with message,
 * detail and place. The raising functions go through Raise, which either defers the error to the
 * process's error method or lets Show build the notice. Show offers it to the presenter or the
 * error window and falls back to standard error when neither displayed it.
 */
#include "language/errors.h"

#include <algorithm>

#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/call_frames.h"
#include "language/code/code_text.h"
#include "language/runtime/activation.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/dialogs/system_dialogs.h"
#include "shell/processes/switched_globals.h"

namespace kz {
namespace {

constexpr int16_t kSyntaxErrorListId = 29;
constexpr int16_t kUsageErrorListId = 35;
constexpr int16_t kRuntimeErrorListId = 91;
constexpr int kUsageErrorBase = 1000;

// As the debugger names it: a database method, a trigger or a form's method by what it belongs to.
std::string NameOfMethod(const MethodContext& context) {
    // Falls back from the call frame's name to the project method table, then to the bare number:
    // method 12 found in neither becomes "#12".
    if (const PString255 name = CallFrameName(context); !name.empty()) return name.ToString();
    const auto method =
        std::ranges::find(ProjectMethodTable, context.methodNumber, &ProjectMethod::codeId);
    if (method != ProjectMethodTable.end()) return method->name.ToString();
    return "#" + std::to_string(context.methodNumber);
}

// An error in a formula is placed at the line of the method that runs the formula.
void AddPlace(ErrorNotice& notice) {
    // Without a call or its source the notice keeps no place. Lines count from 1, hence the
    // subtraction when indexing the source.
    const Activation* call = FindLocalsOwner(0);
    if (call == nullptr || call->routine->source.empty()) return;
    notice.line = call->CurrentLine();
    notice.lineText = DetokenizeCode(call->routine->source[notice.line - 1], call->fields);
    if (call->routine->kind == RoutineKind::Method) notice.method = NameOfMethod(*call);
}

void Show(int16_t code, std::string message, std::string_view detail) {
    // Only the display is suppressed here; a raised error is already in ErrorVariable by now.
    if (!CurrentLanguageState().errorsShown) return;
    ErrorNotice notice{.code = code, .message = std::move(message), .detail = std::string(detail)};
    AddPlace(notice);
    // The window may run methods of its own, which would not start with the error pending.
    const int16_t pending = std::exchange(ErrorVariable, 0);
    const bool shown =
        CurrentErrorPresenter != nullptr ? CurrentErrorPresenter(notice) : ShowErrorWindow(notice);
    if (!shown) WriteNoticeToStandardError(notice);
    // Put back whatever methods run by the window left there, so that the code that failed still
    // finds its error pending.
    ErrorVariable = pending;
}

// Answers whether the error has yet to be shown.
bool Raise(int16_t code) {
    // Set in both cases, so callers can test for the error whether it is shown or deferred. An
    // error raised inside the error method is shown instead of being deferred to that same method.
    // There is one deferred slot: a later error replaces an earlier one.
    ErrorVariable = code;
    LanguageProcessState& state = CurrentLanguageState();
    if (state.errorMethod.empty() || state.inErrorMethod) return true;
    state.deferredError = code;
    return false;
}

}  // namespace

int16_t ErrorVariable = 0;
KZ_SWITCHED_GLOBAL(ErrorVariable, ErrorState);

ErrorPresenter CurrentErrorPresenter = nullptr;

std::string GetSyntaxErrorText(SyntaxError error) {
    const auto number = static_cast<int16_t>(error);
    return GetIndStringCached(number < 0 ? kUsageErrorListId : kSyntaxErrorListId,
                              static_cast<int16_t>(std::abs(number)))
        .ToString();
}

void RaiseSyntaxError(SyntaxError error, PStringView detail) {
    const int number = static_cast<int>(error);
    // Negative members are usage errors and are moved above the base: -5 gives code 1005 and text
    // item 5 of the usage list, while 5 stays code 5 and takes item 5 of the syntax list.
    const auto code = static_cast<int16_t>(number < 0 ? kUsageErrorBase - number : number);
    if (Raise(code)) Show(code, GetSyntaxErrorText(error), detail);
}

void RaiseRuntimeError(RuntimeErrorItem item, ResultCode code) {
    RaiseErrorWithText(item, code, {});
}

void RaiseErrorWithText(RuntimeErrorItem item, ResultCode code, PStringView text) {
    if (Raise(code)) ShowErrorWithText(item, code, text);
}

void RaiseRecordError(RuntimeErrorItem item, ResultCode code, int table, int32_t record) {
    RaiseErrorWithText(item, code,
                       FieldTokenText(FieldToken::Of(table)) + " #" + std::to_string(record));
}

void RaiseNotAvailable() {
    RaiseRuntimeError(kNotAvailableErrorItem, kNotAvailable);
}

void ShowErrorMessage(RuntimeErrorItem item, ResultCode code) {
    ShowErrorWithText(item, code, {});
}

// Bypasses Raise: ErrorVariable is not set and no error method is given the error, but the
// process's errorsShown still applies.
void ShowErrorWithText(RuntimeErrorItem item, ResultCode code, PStringView text) {
    Show(code, GetIndStringCached(kRuntimeErrorListId, item).ToString(), text);
}

void StackFullAlert() {
    RaiseRuntimeError(kStackErrorItem, kStackFull);
    // Assigned after raising, so that nothing done while showing the error can leave another value
    // here.
    LastError = kStackFull;
}

// Code 5 with detail "x" reads "error 5: message (x)"; a zero code drops the prefix.
std::string NoticeMessage(const ErrorNotice& notice) {
    std::string text;
    if (notice.code != 0) text = "error " + std::to_string(notice.code) + ": ";
    text += notice.message;
    if (!notice.detail.empty()) text += " (" + notice.detail + ")";
    return text;
}

std::string NoticePlace(const ErrorNotice& notice) {
    // A formula's notice has a line but no method name, so it gets no place prefix.
    if (notice.method.empty()) return {};
    return notice.method + ":" + std::to_string(notice.line) + ": ";
}

// A name or value in a notice may come from a browser: its control characters are written as '_',
// so that it can neither forge a line nor send the terminal a command.
std::string WithoutControlCharacters(std::string text) {
    for (char& character : text) {
        // Where char is signed, bytes from 0x80 up would compare as negative and be replaced too;
        // the cast keeps accented characters.
        const auto code = static_cast<unsigned char>(character);
        constexpr unsigned char kSpace = 0x20;
        constexpr unsigned char kDelete = 0x7F;
        if (code < kSpace || code == kDelete) character = '_';
    }
    return text;
}

void WriteNoticeToStandardError(const ErrorNotice& notice) {
    // The two parts are cleaned separately because the line break joining them would itself become
    // '_'.
    std::string text = WithoutControlCharacters(NoticePlace(notice) + NoticeMessage(notice));
    if (!notice.lineText.empty()) text += "\n    " + WithoutControlCharacters(notice.lineText);
    WriteToStandardError(text);
}

void WriteNoticeToStandardError(PStringView message) {
    WriteNoticeToStandardError(ErrorNotice{.message = std::string(message)});
}

}  // namespace kz
