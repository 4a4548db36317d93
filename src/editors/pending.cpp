// Stand-ins for what is declared but not written yet.
#include "editors/formula_editor.h"
#include "editors/process_hooks.h"
#include "editors/query_editors.h"
#include "editors/table_titles.h"
#include "editors/tips.h"
#include "editors/users/access.h"
#include "editors/users/login.h"
#include "editors/users_dialog.h"
#include "language/errors.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"

namespace kz {

bool PassModuleActive = false;

bool RunFormulaEditor(const FieldArray*, Handle, int16_t, int16_t, FormulaFiles, FourCharCode) {
    RaiseNotAvailable();
    return false;
}

// No module is ever found.
ResultCode PasswordModule() {
    const OwnedHandle named(ResFileReadCopy(kPasswordModuleType, 0));
    return ByteReader(HandleBytes(named.get())).I16() != 0 ? kWrongPasswordModule : kNoError;
}
PString80 PassModuleGetUserName(int16_t) {
    return {};
}
LoginResult Login(LoginOccasion) {
    return LoginResult::NobodyToAsk;
}
void GrantFullAccessToEveryone() {}

WindowRecord* ToolBarWindow = nullptr;
WindowRecord* ToolTipWindow = nullptr;

WindowRecord* ShowToolBar() {
    return nullptr;
}
void HideToolBar() {}
void DrawToolBar() {}
void ToolBarIdle() {}
void ToolBarSeeEvent(EventRecord&) {}
void ClickToolBar(EventRecord&) {}
void CloseToolTip() {}
bool UserMayUseDesignerTools() {
    return false;
}
void ReleaseEditorGlobals() {}
void CloseUsersModule() {}
// Without users, passwords are off.
bool CurrentUserInGroup(int32_t) {
    return true;
}
// Nor does any group guard quitting, and nobody is ever refused.
bool MayLeaveUserEnvironment() {
    return true;
}
void ShowAccessDeniedAlert() {}

std::span<const TableTitle> TableTitles() {
    return {};
}
void RunUsersDialogText(void*, int16_t, PStringView, int32_t) {
    RaiseNotAvailable();
}

void ShowTipOfTheDay(std::string_view, bool) {
    RaiseNotAvailable();
}

bool RunOrderByEditor(TableNumber) {
    RaiseNotAvailable();
    return false;
}

std::optional<std::vector<QueryLine>> RunQueryEditor(TableNumber, const std::vector<QueryLine>&) {
    RaiseNotAvailable();
    return std::nullopt;
}

void RunIndexedSearchDialog(TableNumber) {
    RaiseNotAvailable();
}

}  // namespace kz
