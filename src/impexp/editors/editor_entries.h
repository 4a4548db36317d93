// The import and export editors as the transfer's entries show them. Both run modally in the
// calling process and answer whether the user accepted. Yields.
#pragma once

#include "platform/byte_io.h"

namespace kz {

struct ImportExportSession;
struct ImportedFile;

// Over a session whose file was read into `bytes` (empty when none could be) and `file`. The user
// may choose another file, which replaces both and the session's file name; when accepted, `file`
// holds the records as the session's settings read them.
bool ShowImportEditor(ImportExportSession& session, ByteVector& bytes, ImportedFile& file);
bool ShowExportEditor(ImportExportSession& session);

}  // namespace kz
