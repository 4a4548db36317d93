// Importing records into a table and exporting its current selection, in one of the formats of
// text, or with the settings of the import and export editor.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/engine/numbers.h"
#include "platform/handle.h"

namespace kz {

struct ImportExportSession;

enum class ExchangeFormat : int16_t { DelimitedText = 0, Dif = 2, Sylk = 3 };

// The document is named by an engine path; an empty one is asked for. Errors are raised. OK is 1
// only when the transfer ran. Can yield.
void ImportFromFile(std::string_view path, TableNumber table, ExchangeFormat format);
void ExportToFile(std::string_view path, TableNumber table, ExchangeFormat format);

// The same in any format, with the settings kept in a BLOB, which is rewritten after the run;
// null for none, and then the columns follow the table's fields. With `showEditor` the editor
// shows and may change the settings first. True when the session ran to its end. Can yield.
bool RunImportWithEditor(std::string_view path, TableNumber table, Handle settings,
                         bool showEditor);
bool RunExportWithEditor(std::string_view path, TableNumber table, Handle settings,
                         bool showEditor);

}  // namespace kz
