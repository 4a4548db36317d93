// Resource calls that leave their result in LastError, and the string lists that hold every
// message of the engine.
#pragma once

#include <cstdint>

#include "foundation/last_error.h"
#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

// String lists that several subsystems read, each taking the items it needs.
// The small texts of the program: the names, separators and formats of the debugger's windows,
// the title of the menu of display formats, the notice of a record list cut short.
constexpr int16_t kProgramTextsList = 852;
// What is said about processes: why one stopped (the stop reason plus 1: items 1, 2, 4 and 5)
// and the heading of the pop-up menu of processes (item 3).
constexpr int16_t kProcessTextsList = 870;

// Whether the resource file is brought up to date at once.
enum class FileUpdate { Later, Now };

// In the Toolbox's resource files.
Handle GetResourceChecked(FourCharCode type, int16_t id);
[[nodiscard]] ResultCode AddResourceChecked(Handle data, FourCharCode type, int16_t id,
                                            PStringView name);
[[nodiscard]] ResultCode ChangeAndWriteResource(Handle resource, FileUpdate update);

// In the engine's own resource files. FileUpdate::Now writes the file that holds the resource.
[[nodiscard]] ResultCode MarkResourceChanged(Handle resource, FileUpdate update);
int16_t NewUniqueResourceId(FourCharCode type);

// Item `index`, counted from 1, of a 'STR#' list; empty when the list or the item is missing.
// Reading a list in order costs one step for each item.
PString255 GetIndStringCached(int16_t listId, int16_t index);

// An item of a loaded package's theme list; empty when the list or the item is missing.
PString80 PackageTextListItem(int16_t packageNumber, int16_t index);

}  // namespace kz
