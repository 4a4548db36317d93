// Importing records into a table and exporting its current selection, in one of the formats of
// text, or with the editor of settings.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/engine/numbers.h"
#include "platform/handle.h"

namespace kz {

enum class ExchangeFormat : int16_t { DelimitedText = 0, Dif = 2, Sylk = 3 };

// The document is named by an engine path. Errors are raised. Can yield.
void RunImportSession(std::string_view path, TableNumber table, ExchangeFormat format);
void RunExportSession(std::string_view path, TableNumber table, ExchangeFormat format);

// The same with the settings kept in a BLOB, which the editor may rewrite; null for none. True
// when the session ran to its end. Can yield.
bool RunImportWithEditor(std::string_view path, TableNumber table, Handle settings,
                         bool showEditor);
bool RunExportWithEditor(std::string_view path, TableNumber table, Handle settings,
                         bool showEditor);

}  // namespace kz
