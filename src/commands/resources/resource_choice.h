// Where a command that takes no resource file looks for resources.
#pragma once

namespace kz {

// Makes the resource file that methods opened last current, or the structure's when they opened
// none; look-ups then search the whole chain. The caller keeps and restores the current file.
void UseDefaultResFile();

}  // namespace kz
