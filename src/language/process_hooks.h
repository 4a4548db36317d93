// What the process bodies and the quit sequence ask of the language.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

// These act on the running process.

// The character codes in the variables FLDdelimit and RECdelimit.
struct Delimiters {
    int32_t field = '\t';
    int32_t record = '\r';
};

// A variable that holds no number counts as its default.
Delimiters GetImportExportDelimiters();
void SetImportExportDelimiters(Delimiters delimiters);
inline void SetDefaultDelimiters() {
    SetImportExportDelimiters({});
}

// In a compiled structure, gives up the process's own variables for those of the first process.
void ShareVariablesIfCompiled();
// Clears ErrorVariable and runs the project method, if there is one of that name. Yields.
void RunHandlerMethod(PStringView name);

bool HasExitMethod();
// Runs the database's exit method at the top of the running process. Yields.
void RunExitMethodCode();

// At quit: the interprocess variables and the loaded methods.
void ReleaseLanguageGlobals();

}  // namespace kz
