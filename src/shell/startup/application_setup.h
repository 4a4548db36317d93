// The parts of the engine's start-up state that outlast every structure: where the preference file
// lives, and the flush of every volume that holds a file of the open database.
#pragma once

namespace kz {

// Names the preference file and puts it in the settings folder, where its resources are made when
// missing. The file itself is opened whenever a preference is read or written. A resource file
// named by the program's settings files list, in the settings folder or else in the default
// folder, is opened for reading in front of the program's own, so that its resources take
// precedence.
void InitPreferencesAndFolders();

// The program's replacements of the layer's routines, once, before the first window: every
// control tracking goes through the throttle that keeps an action from running on behalf of
// another process.
void InstallStartupHooks();

// Whether the string routines take their two-byte paths. The host's only script is Roman, so
// they do not, unless the program's resource 'Scrp' 128, of exactly one byte, asks for them.
void ReadScriptSettings();

// The engine's globals that do not wait for a structure: the interface fonts from the program's
// settings, the semaphores, the routine that frees cached data when memory runs short, the
// environment's menu bars, the shared cache of list icons, the wildcard of text comparisons and
// the system event log's source.
// Once, from the main routine, after the background window exists.
void InitApplication();

}  // namespace kz
