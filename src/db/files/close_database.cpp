/*
 * Takes the open database down in a fixed order: language resources, data file, log, structure
 * file, and then the globals that describe them. The log is let go only after the data file is
 * closed or abandoned, and StructureOpen turns false last.
 */
#include "db/files/close_database.h"

#include "db/engine/data_file.h"
#include "db/files/database_parameters.h"
#include "db/files/log/log_file.h"
#include "db/files/open_structure.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "foundation/resources.h"
#include "language/alerts.h"

namespace kz {
namespace {}  // namespace

bool StructureOpen = false;

void CloseDatabaseFiles() {
    CloseLanguageResFiles();
    // A failed close does not stop the rest: the user is told and the data file is abandoned.
    if (CloseDataFile() != kNoError) {
        ShowAttentionAlert(GetIndStringCached(kOpenProblemList, kChangesLostItem));
        AbandonDataFile();
    }
    ReleaseLogFile();
    if (StructureResourceFile != kNoResFile) {
        DiscardResult(ResFileCloseFile(StructureResourceFile),
                      "the structure is closing; its changes were written by the update before");
    }
    ForgetStructure();
    ForgetDatabaseParameters();
    UserTables = {};
    StructureResourceFile = kNoResFile;
    StructureFolder = kDefaultVolume;
    StructureFileName.Clear();
    StructureIsReadOnly = false;
    StructureOpen = false;
}

}  // namespace kz
