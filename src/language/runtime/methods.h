// Running methods and formulas. Everything that runs code can yield. A failure is raised and left
// in ErrorVariable; code does not start while that is set.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "language/code/method_code.h"
#include "language/runtime/method_context.h"
#include "language/values/value_cell.h"

namespace kz {

struct ProjectMethod {
    PString31 name;
    int16_t codeId = 0;       // Its 'CCKZ' resource in the structure.
    int16_t accessGroup = 0;  // 0 for everyone.
    bool hidden = false;      // Left out of the editors' lists.

    // Supplied for a method that has no resource.
    std::optional<CodeList> code;
    std::shared_ptr<const Routine> translation;
};

// Method n is row n - 1. Filled when a structure opens; call ForgetTranslatedCode after a change.
extern std::vector<ProjectMethod> ProjectMethodTable;

// From 1; 0 when there is none.
int FindMethodByName(PStringView name);

// Drops every translation. For when methods, constants, commands or plug-in routines have changed.
void ForgetTranslatedCode();

// The lines of a 'CCKZ' resource of the structure. None when it is missing or damaged.
std::optional<CodeList> LoadMethodCode(int16_t codeId);

// The values of $1, $2 and so on. The method works on copies.
using MethodArguments = std::span<const ValueCell>;

// Runs a form, object, trigger or database method, and answers with its $0. The caller pushes the
// frame of the call chain.
OwnedValue ExecuteMethod(const CodeList& code, int16_t codeId, const MethodSetting& setting = {},
                         MethodArguments arguments = {});

// The same for a method that is a resource of the structure, which is read and translated once.
OwnedValue ExecuteStoredMethod(int16_t codeId, const MethodSetting& setting = {},
                               MethodArguments arguments = {}, OwnedValue result = {});

// Checks the method's access group, pushes its frame and runs it in the setting of the running
// method, if there is one. `result` is what $0 starts as.
OwnedValue RunProjectMethod(int number, MethodArguments arguments = {}, OwnedValue result = {});
// The same with no setting, for the method that a process, a menu item or a request starts.
OwnedValue RunTopLevelMethod(int number, MethodArguments arguments = {}, OwnedValue result = {});
// False when there is no such method.
bool RunProjectMethodByName(PStringView name);

// The methods that the engine runs by itself, numbered as the elements of DatabaseMethodTable
// from 1. The stored structures and the debugger see these numbers.
enum class DatabaseMethod { Startup = 1, Exit = 2, WebConnection = 5, WebAuthentication = 7 };

bool HasDatabaseMethod(DatabaseMethod method);
// Does nothing, and answers `result`, when the structure has no such method.
OwnedValue RunDatabaseMethod(DatabaseMethod method, MethodArguments arguments = {},
                             OwnedValue result = {});

// Runs the process's error-handling method for the error in ErrorVariable, if it has one and the
// error is a failure. True when that ran and did not abort; ErrorVariable is then 0.
bool RunErrorHandlingMethod();

// A project method's frame is told to the debugger's call chain only when the chain is looked at
// while the method runs, so that a call costs the chain nothing. The chain calls this before it
// is read or changed: it records the frames of the running calls that it has not been told of,
// from the bottom, and the changes of the calls that ran unseen. Does not yield.
void RecordPendingCallFrames();

enum class FormulaUse { Expression, Statement };

// Runs one line. It sees the locals and parameters of the running method, and an error in it is
// left for that method's statement to deal with. A statement or a failure answers undefined.
OwnedValue EvaluateFormula(const MethodCode& code, FormulaUse use, const MethodSetting& setting);
// In the setting of the running method.
OwnedValue EvaluateFormula(const MethodCode& code, FormulaUse use = FormulaUse::Expression);
// In that setting, but for the current record of another table.
OwnedValue EvaluateFormulaInTable(const MethodCode& code, FormulaUse use, int table);

}  // namespace kz
