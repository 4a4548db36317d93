// Stand-ins for what is declared but not written yet.
#include "language/process_hooks.h"

namespace kz {

void SetDefaultDelimiters() {}
void ShareVariablesIfCompiled() {}
void SetProcessLongVariable(PStringView, int32_t) {}
void RunHandlerMethod(PStringView) {}
bool HasExitMethod() {
    return false;
}
void RunExitMethodCode() {}
void ReleaseLanguageGlobals() {}

}  // namespace kz
