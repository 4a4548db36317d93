/*
 * Connects process bodies and the quit sequence to the language's variables and methods, mostly
 * acting on whichever process is current.
 */
#include "language/process_hooks.h"

#include "db/files/structure.h"
#include "language/code/vocabulary.h"
#include "language/compiled_code.h"
#include "language/errors.h"
#include "language/process_state.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

constexpr const char* kFieldDelimiterName = "FLDdelimit";
constexpr const char* kRecordDelimiterName = "RECdelimit";

int32_t NumberInVariable(PStringView name, int32_t otherwise) {
    const ValueCell& value = GetProcessVariableValue(name);
    // An unset or text variable thus falls back to the caller's default, such as a tab for the
    // field delimiter.
    return value.IsNumber() ? GetValueCellLong(value) : otherwise;
}

}  // namespace

Delimiters GetImportExportDelimiters() {
    return {NumberInVariable(kFieldDelimiterName, Delimiters{}.field),
            NumberInVariable(kRecordDelimiterName, Delimiters{}.record)};
}

void SetImportExportDelimiters(Delimiters delimiters) {
    SetProcessLongVariable(kFieldDelimiterName, delimiters.field);
    SetProcessLongVariable(kRecordDelimiterName, delimiters.record);
}

void ShareVariablesIfCompiled() {
    ProcessRecord* first = FindLiveProcess(1);
    // The first process already owns the table to be shared, and outside compiled mode each
    // process keeps its own.
    if (!CompiledMode || first == nullptr || first == CurrentProcess) return;
    LanguageProcessState& state = CurrentLanguageState();
    // Assigning the shared pointer may free the process's former table, so the raw pointer must be
    // set again straight afterwards or it would dangle.
    state.ownVariables = first->language->ownVariables;
    state.variables = state.ownVariables.get();
}

void RunHandlerMethod(PStringView name) {
    // An error code left by earlier code must not be taken for one from this method.
    ErrorVariable = 0;
    RunProjectMethodByName(name);
}

bool HasExitMethod() {
    return HasDatabaseMethod(DatabaseMethod::Exit);
}

void RunExitMethodCode() {
    ErrorVariable = 0;
    RunDatabaseMethod(DatabaseMethod::Exit);
}

void ReleaseLanguageGlobals() {
    InterprocessVariables().Clear();
    ProjectMethodTable.clear();
    DatabaseMethodTable = {};
    ClearConstants();
}

}  // namespace kz
