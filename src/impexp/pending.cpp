// Stand-ins for what is declared but not written yet.
#include "impexp/sessions.h"
#include "language/errors.h"

namespace kz {

bool RunImportWithEditor(std::string_view, TableNumber, Handle, bool) {
    RaiseNotAvailable();
    return false;
}
bool RunExportWithEditor(std::string_view, TableNumber, Handle, bool) {
    RaiseNotAvailable();
    return false;
}

}  // namespace kz
