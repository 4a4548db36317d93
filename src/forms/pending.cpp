// Stand-ins for what is declared but not written yet.

#include "db/engine/queries/related_lookup.h"
#include "forms/dialog_variables.h"
#include "forms/form_dialogs.h"
#include "forms/form_objects.h"
#include "forms/form_runtime.h"
#include "forms/form_window.h"
#include "forms/front_window.h"
#include "forms/opening_hooks.h"
#include "forms/process_hooks.h"
#include "forms/runtime/form_window.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/switched_globals.h"

namespace kz {

// No form dialog opens without a window yet, so none can take an event.
int16_t SendModelessDialogEvent(WindowRecord*, const EventRecord&) {
    return 0;
}

// Until form windows exist, no process shows a form.
LookDrawer RunningFormLook() {
    return nullptr;
}
FormWindow* RunningFormWindow() {
    return nullptr;
}

// No built-in form can be shown until the forms load, so every dialog is a missing form.
DialogContext* OpenFormDialog(PStringView) {
    return nullptr;
}
DialogRound RunDialogModal(DialogContext&) {
    RaiseNotAvailable();
    return DialogRound{.ended = true, .cancelled = true};
}
void CloseFormDialog(DialogContext*) {}
DialogRound RunDialogWithListChoice(DialogContext&, const DialogListChoice&) {
    RaiseNotAvailable();
    return DialogRound{.ended = true, .cancelled = true};
}
void SetDialogHierList(DialogContext&, PStringView, HierList*) {}
void SetDialogObjectEnabled(DialogContext&, PStringView, bool) {}

void DrawRecordInFrontWindow(TableNumber) {
    RaiseNotAvailable();
}
void SetDialogVariableString(DialogContext&, PStringView, PStringView) {}
PString255 GetDialogVariableString(DialogContext&, PStringView) {
    return {};
}
int32_t GetDialogVariableLong(DialogContext&, PStringView) {
    return 0;
}

std::vector<FormObjectMethod> ListFormObjectMethods(FieldArray&, int) {
    return {};
}

void CloseProcessWindowsDownTo(int) {}
void HandleWindowActivationEvent(const EventRecord&) {}
void RefreshWindowStates() {}
void NotifySuspend() {}
bool HasFloatingForms() {
    return false;
}
void* FloatingFilterTarget() {
    return nullptr;
}
void ReleaseFormGlobals() {}

std::optional<bool> FormAllowsFront(const WindowRecord*) {
    return std::nullopt;
}
ValueCell GetDialogVariableValue(DialogContext&, PStringView) {
    return {};
}
void SetDialogVariableValue(DialogContext&, PStringView, const ValueCell&, OldValue) {
    RaiseNotAvailable();
}

void ShowAttentionAlert(PStringView message) {
    WriteNoticeToStandardError({.message = std::string(message)});
}
bool ShowConfirmAlert(PStringView) {
    return false;
}
bool ConfirmAreYouSure() {
    return false;
}

}  // namespace kz
