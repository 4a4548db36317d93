// The settings of an import or export as one byte stream: the body of a settings document and of
// the settings BLOB of the language's commands. Numbers are in the writer's order, which a mark
// says (2 little-endian, 1 big-endian); strings are a 32-bit count, then for a count above 0 a
// 32-bit encoding and the characters with a terminating zero unit.
//
//   version code 4, layout version 2 (1), byte-order mark 1, table 2, format kind 1, saved input
//   form 2, form number 2, delimiter notation 1, the alpha, number and date pads, field and record
//   delimiters and end-of-file text 4 each (up to 3 characters, then zeros), reserved 1, platform
//   1, convert characters 1, use form 1, reserved 2, all records 1, advanced options 1, create
//   table 1, write title 1, column titles 1, line numbers 1, first line 4, title text (8-bit
//   string), array mode 1, import mode 2, new table name (8-bit string), file name (16-bit string)
//
// then, unless the table is 0, a 16-bit count of columns, each: table 2, field 2, the variable's
// name (8-bit string) only when the field is 0, type 1, width 2, format text (8-bit string),
// format number 2. Nothing here yields.
#pragma once

#include <string>

#include "impexp/formats/spreadsheet_formats.h"
#include "impexp/transfer_session.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

enum class TransferDirection : uint8_t { Import, Export };

// The file type of a settings document, and the extension that gives it on this host.
constexpr FourCharCode kSettingsDocumentType = "KZST"_code;
constexpr std::string_view kSettingsDocumentExtension = "KZS";

// The export columns of an export, the import columns of an import. This platform writes its
// numbers little-endian; the order of another writer is there for its files.
std::string WriteTransferSettings(const ImportExportSession& session, TransferDirection direction,
                                  ByteOrder order = ByteOrder::Little);

enum class SettingsRead : uint8_t {
    Read,
    // Of another layout version: nothing was changed.
    OtherVersion,
};

// Replaces the session's settings field by field; a stream that ends early leaves the fields
// after that point as they were. An export's columns are replaced by the stored ones; an import's
// existing columns are rebound in order, and surplus entries append empty columns. Columns that
// name a table or field the structure lacks are bound to nothing.
SettingsRead ReadTransferSettings(ImportExportSession& session, ByteSpan bytes,
                                  TransferDirection direction);

// Writes the settings as a document, replacing any. The layer's codes.
[[nodiscard]] ResultCode SaveSettingsDocument(const ImportExportSession& session,
                                              TransferDirection direction, PStringView path);
// Reads a document that Save wrote. kNotThisFormat, changing nothing, for a file of another type;
// kBadParameter for a stream of another layout version.
[[nodiscard]] ResultCode LoadSettingsDocument(ImportExportSession& session,
                                              TransferDirection direction, PStringView path);

}  // namespace kz
