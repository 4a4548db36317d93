// The parts of the engine's start-up state that outlast every structure: where the preference file
// lives, and the flush of every volume that holds a file of the open database.
#pragma once

namespace kz {

// Names the preference file and puts it in the settings folder, where its resources are made when
// missing. The file itself is opened whenever a preference is read or written.
void InitPreferencesAndFolders();

// The engine's globals that do not wait for a structure: the interface fonts from the program's
// settings, the semaphores, the environment's menu bars, the wildcard of text comparisons and the
// system event log's source. Once, from the main routine, after the background window exists.
void InitApplication();

}  // namespace kz
