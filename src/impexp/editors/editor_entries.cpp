#include "impexp/editors/editor_entries.h"

#include "impexp/editors/transfer_dialogs.h"

namespace kz {

bool ShowImportEditor(ImportExportSession& session, ByteVector& bytes, ImportedFile& file) {
    ImportDialog dialog(session, bytes, file);
    return dialog.RunModal();
}

bool ShowExportEditor(ImportExportSession& session) {
    ExportDialog dialog(session);
    return dialog.RunModal();
}

}  // namespace kz
