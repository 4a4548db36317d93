// What opening and closing a database ask of the folders above it, which implement these.
#pragma once

#include <cstdint>

namespace kz {

// The plug-in host.

// Reads the list of package files from the structure, loads the packages of the package folders,
// and checks that their resource ids differ. Can yield.
void LoadPackages();
// Once the data file is open: reads the hot links and the environment of the class library, and
// sends selector -1 to every package. Can yield.
void InitialisePackages();
// Adds one to the structure's use counter (api/packages/structure_resources.h). Does not yield.
void CountStructureUse();

// The built-in commands.

// The table of the resource files that methods open. Closing them is part of closing the database.
void NewLanguageResFileTable();
void CloseLanguageResFiles();

// The debugger.

// The break points and catches that the structure has stored.
void LoadDebugLists();
// Sizes the record of changed fields of every process for the tables of the structure.
void BuildFieldChangeWordsOfAllProcesses();

// The forms.

// From the preference 'offs'.
void LoadOffscreenMode();

// The dialog toolkit.

// The byte of the structure's 'Look' resource.
void SelectCurrentLook(uint8_t setting);

// The web server.

void ReadWebSettings();
// Whether the user is told that there is no network component.
enum class WebStartReport { Quiet, Alert };
// True when the server runs afterwards. Yields.
bool StartWebServer(WebStartReport report);

}  // namespace kz
