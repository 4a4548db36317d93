// Stand-ins for what is declared but not written yet.
#include "impexp/sessions.h"
#include "language/errors.h"

namespace kz {

bool ShowImportEditor(ImportExportSession&) {
    RaiseNotAvailable();
    return false;
}
bool ShowExportEditor(ImportExportSession&) {
    RaiseNotAvailable();
    return false;
}

}  // namespace kz
