// The table that links four-character file types to extensions and descriptions, gathered from
// the 'ExtW' resources of the open resource files and handed to the file layer. Descriptions are
// kept in the Windows character set, unless the two-byte tables are in use.
#pragma once

#include <span>
#include <string_view>

#include "platform/four_char_code.h"
#include "platform/toolbox/files.h"

namespace kz {

// Rebuilds the table from every 'ExtW' resource, then the types that the program registered with
// the layer (before the first build, or since, in place of the table built), and registers it.
void RebuildFileTypeTable();

// Built on first use.
std::span<const FileTypeRow> GetFileTypeTable();

// False when the type has no row.
bool FindFileTypeEntry(FourCharCode type, FileTypeRow& entry);

// The extension of a row has at most three characters.
constexpr size_t kLongestTypeExtension = 3;

// Appends a row for a type that has none, and registers the table again. An existing row stays.
// The extension is cut to three characters and the description to 31.
void AddFileTypeRow(FourCharCode type, std::string_view extension, std::string_view description);

}  // namespace kz
