#include "shell/startup/application_setup.h"

#include "db/files/close_database.h"
#include "db/files/structure_file.h"
#include "foundation/last_error.h"
#include "foundation/resources.h"
#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/paths.h"
#include "shell/preferences.h"
#include "shell/resources/companion_files.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

constexpr int16_t kFileNames = 2;
constexpr int kPreferenceFileName = 1;

}  // namespace

void InitPreferencesAndFolders() {
    PreferenceFile.name = GetIndStringCached(kFileNames, kPreferenceFileName);
    const auto [code, folder] = WorkingDirectoryOf(host::HomeFolder());
    PreferenceFile.folder = code == kNoError ? folder : kDefaultVolume;
    if (PreferenceFile.name.View().empty()) return;

    const std::string usual = DefaultFolder();
    if (SetDefaultFolder(host::HomeFolder()) != kNoError) return;
    CreateRsrResourceFile(PreferenceFile.name);
    (void)SetDefaultFolder(usual);
}

// Every sync of a volume syncs every file that the program has open or has written, so the
// volumes of the log and the data segments need no flush of their own.
void FlushAllVolumes() {
    LastError = TbFlushVol(kDefaultVolume);
    if (StructureOpen) LastError = TbFlushVol(StructureFolder);
}

}  // namespace kz
