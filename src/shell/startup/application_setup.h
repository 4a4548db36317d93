// The parts of the engine's start-up state that outlast every structure: where the preference file
// lives, and the flush of every volume that holds a file of the open database.
#pragma once

namespace kz {

// Names the preference file and puts it in the settings folder, where its resources are made when
// missing. The file itself is opened whenever a preference is read or written.
void InitPreferencesAndFolders();

}  // namespace kz
